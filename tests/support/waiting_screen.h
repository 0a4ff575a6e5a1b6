// A dialog's screen as it waits for input: the script runs out, and before
// the console answers (with Esc) a text and a colour picture of an area, the
// same of the key-hint line, and the cursor are taken:
//
//   const WaitingScreen shot = ScreenWhileWaiting(h, {18, 15, 42, 7}, [&] { AskYesNo(...); });
//   EXPECT_EQ(shot.text, Picture(u8R"(
//   ╔[■]═════...
//   )"));
//   EXPECT_EQ(shot.cursor, "28,19 14-15");
//
// The colour letters of the standard legend: '.' light grey on black, 'c'
// white on cyan (a dialog), 's' dark grey on cyan (a button's shadow), 'B'
// yellow on green (a button), 'h' light green on green (a button's hotkey),
// 'g' light green on blue (a hint's label), 'y' yellow on blue (a hint's
// text, an input line), '-' blue (the rest of the hint line), 'r' white on
// red (an error message), 'w' yellow on cyan (a check box), 'l' light green
// on cyan (a hotkey letter).
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "support/screen_picture.h"
#include "support/ui_harness.h"

namespace kw::test {

struct WaitingScreen {
  std::string text;
  std::string colours;
  std::string hints;
  std::string hintColours;
  // "x,y top-bottom" (column, row, shape as scan lines) or "hidden".
  std::string cursor;

  bool operator==(const WaitingScreen&) const = default;
};

// A whole shot in a failing comparison, one picture after the other.
inline void PrintTo(const WaitingScreen& shot, std::ostream* out) {
  *out << "\ntext:" << shot.text << "colours:" << shot.colours << "hints:" << shot.hints
       << "hint colours:" << shot.hintColours << "cursor: " << shot.cursor << "\n";
}

inline WaitingScreen ScreenWhileWaiting(UiHarness& h, ScreenArea area, const std::function<void()>& run,
                                        std::initializer_list<ColourLetter> legend = {
                                            {'.', 0x07}, {'c', 0x3F}, {'s', 0x38}, {'B', 0x2E}, {'h', 0x2A},
                                            {'g', 0x1A}, {'y', 0x1E}, {'-', 0x10}, {'r', 0x4F}, {'w', 0x3E},
                                            {'l', 0x3A}}) {
  WaitingScreen shot;
  h.console().onScriptEnd = [&] {
    const VirtualConsole& con = h.console();
    const int last = static_cast<int>(con.Screen().size()) - 1;
    shot.text = TextPicture(h, area);
    shot.colours = ColourPicture(h, area, legend);
    shot.hints = TextPicture(h, {0, last, 80, 1});
    shot.hintColours = ColourPicture(h, {0, last, 80, 1}, legend);
    shot.cursor = con.CursorHidden() ? "hidden"
                                     : std::to_string(con.CursorColumn()) + "," + std::to_string(con.CursorRow()) +
                                           " " + std::to_string(con.CursorTop()) + "-" +
                                           std::to_string(con.CursorBottom());
  };
  run();
  h.console().onScriptEnd = nullptr;
  return shot;
}

// Where a message box that waits for one event stands: 53 x 5 cells from
// column 14 of row 16.
inline constexpr ScreenArea kMessageBoxArea{14, 16, 53, 5};

// The shot of such a box over kMessageBoxArea: a double frame white on red
// round one text row, `row` (the frame's sides included, so that its blanks
// show), no key hints on a hint line of the colour letter `hintColour`, and
// the cursor hidden.
inline WaitingScreen MessageBoxPicture(std::u8string_view row, char hintColour = '.') {
  const auto inside = static_cast<std::size_t>(kMessageBoxArea.width - 2);
  const std::string blank(inside, ' ');
  std::string border;
  for (std::size_t i = 0; i < inside; ++i) border += Picture(u8"═");
  const std::string side = Picture(u8"║");
  WaitingScreen shot;
  shot.text = "\n" + Picture(u8"╔") + border + Picture(u8"╗") + "\n" + side + blank + side + "\n" + Picture(row) +
              "\n" + side + blank + side + "\n" + Picture(u8"╚") + border + Picture(u8"╝") + "\n";
  shot.colours = "\n";
  for (int y = 0; y < kMessageBoxArea.height; ++y) shot.colours += std::string(static_cast<std::size_t>(kMessageBoxArea.width), 'r') + "\n";
  shot.hints = "\n\n";
  shot.hintColours = "\n" + std::string(80, hintColour) + "\n";
  shot.cursor = "hidden";
  return shot;
}

}  // namespace kw::test
