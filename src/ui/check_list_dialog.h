// A dialog of check boxes, one per row with a hotkey letter (drawn light
// green, Alt with the letter moves the focus to its box), and the buttons
// "  OK  " and "Abbruch". Return, "  OK  " and Return on a box accept; Esc,
// "Abbruch", Esc on a box and the close box cancel. The up and down keys move
// between the boxes. An installed menu bar is taken off the top row while the
// dialog is open; the key hints are F1 Hilfe, Return Benutzen, Esc Abbruch.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kw {

struct Toolkit;

struct CheckListRow {
  char letter = 0;            // the hotkey letter, first of the row's text
  std::string_view rest{};    // the text after it (CP437)
  std::uint16_t altKey = 0;   // Alt with the letter
  bool ticked = false;        // in: the state shown; out: the state accepted
};

struct CheckListDialog {
  int x = 0;  // the window's inner rectangle, as OpenWindow takes it
  int y = 0;
  int width = 0;
  int height = 0;
  std::string_view title{};
  std::string_view helpTopic{};
  int buttonRow = 0;
};

// Runs the dialog with the boxes on rows 2, 4, ...; true when the user
// accepted, and then each row's `ticked` is the state of its box. The
// window's inner top left corner as it was left (it may have been dragged)
// comes back in `x` and `y`.
bool RunCheckListDialog(Toolkit& tk, const CheckListDialog& dialog, std::span<CheckListRow> rows, int& x, int& y);

}  // namespace kw
