// The itinerary as lines to compare: from the text kwroute prints (UTF-8)
// and from the route screen, so a test can check that both say the same.
#pragma once

#include <cstddef>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kw::test {

// The text without its trailing blanks.
inline std::string RTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The entry lines of a printed itinerary: every line after the four header
// lines, without trailing blanks.
inline std::vector<std::string> ItineraryTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (n > 4) lines.push_back(RTrim(line));
  return lines;
}

// Rows 2.. of a screen snapshot (anything with Cells(x, y, n) giving UTF-8),
// columns 1..78, as the itinerary lines. A place line keeps column 0 blank in
// the file as on the screen (whose column 0 holds the scroll arrows); a pause
// or overnight line starts with its text in the file and at column 1 on the
// screen.
template <class Screen>
std::vector<std::string> ItineraryScreenLines(const Screen& s, std::size_t count) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string cells = s.Cells(1, 2 + static_cast<int>(i), 78);
    const bool marker = cells.find("Pause --") != std::string::npos || cells.find("Übernachtung") != std::string::npos;
    lines.push_back(RTrim(marker ? cells : " " + cells));
  }
  return lines;
}

// An itinerary line as a traveller reads it: a place with its kilometres, or
// a pause with the kilometres of the last place before it.
struct ListLine {
  bool pause = false;
  std::string name;  // the place's name, or the pause's minutes
  int km = 0;
};

// The place and pause lines of itinerary lines (UTF-8, the default columns).
inline std::vector<ListLine> ListLines(const std::vector<std::string>& lines) {
  static const std::regex place(R"re(^ *\d+:\d\d +(\d+)km   (.*?)(  .*)?\r?$)re");
  static const std::regex pause(R"re(^ *-- (\d+) min Pause --\s*$)re");
  std::vector<ListLine> out;
  int km = 0;
  for (const std::string& line : lines) {
    std::smatch m;
    if (std::regex_match(line, m, place)) {
      km = std::stoi(m[1]);
      out.push_back({false, RTrim(m[2]), km});
    } else if (std::regex_match(line, m, pause)) {
      out.push_back({true, m[1], km});
    }
  }
  return out;
}

// The places shown twice in a row and the pauses that follow a pause at the
// same stop, as text for a test's message; empty when there are none.
inline std::string TwiceInARow(const std::vector<ListLine>& lines) {
  std::string faults;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].pause && !lines[i - 1].pause && lines[i].name == lines[i - 1].name)
      faults += lines[i].name + " twice at " + std::to_string(lines[i].km) + " km; ";
    if (!lines[i].pause) continue;
    for (std::size_t k = i; k-- > 0 && lines[k].km == lines[i].km;)
      if (lines[k].pause) faults += "pause of " + lines[i].name + " min after one of " + lines[k].name + " min; ";
  }
  return faults;
}

}  // namespace kw::test
