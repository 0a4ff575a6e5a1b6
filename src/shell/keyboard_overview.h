// The keyboard overview (Shift+F1): a full page of the keys that work in one
// of the program's ten main windows. It is drawn on a video page of its own,
// so the window that asked for it stays untouched underneath; any key or
// click returns to that window, F1 shows the help page on the overview.
#pragma once

#include <string_view>
#include <vector>

namespace kw {

struct Toolkit;

inline constexpr int kOverviewSectionCount = 10;

// One line of a section below its title: screen column and row, the text
// (CP437) and whether it is a column header (red) or an entry (black).
struct OverviewLine {
  int column = 0;
  int row = 0;
  std::string_view text;
  bool header = false;
};

// The name of a section 1..10 ("bei der Eingabe" ...); empty for any other
// number.
std::string_view OverviewSectionName(int section);

// The headers and entries of a section; empty for a number outside 1..10.
std::vector<OverviewLine> OverviewLines(int section);

// Shows the section and waits for a key or a click. A number outside 1..10
// shows nothing.
void KeyboardOverview(Toolkit& tk, int section);

}  // namespace kw
