// The itinerary as lines to compare: from the text kwroute prints (UTF-8)
// and from the route screen, so a test can check that both say the same.
#pragma once

#include <cstddef>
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

}  // namespace kw::test
