// The key-hint line on the bottom row: the keys a window understands, each
// shown as its label (light green) and text (yellow) on blue, and pressed by
// a click on it. Hints belong to the active window, or to the bare screen of
// the page when no window is active; the newest hint heads the list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/window.h"

namespace kw {

struct Toolkit;

struct KeyHint {
  std::string text;   // at most 30 characters
  std::uint16_t code = 0;
  std::string label;  // at most 10 characters
  KeyHintPtr next;  // the older hints
  int column = 0;     // first screen column of the hint
};

// Adds a hint to the current owner and redraws the line. A hint that would
// start beyond the last screen column raises toolkit error -12 and is kept
// off screen.
void AddKeyHint(Toolkit& tk, std::string_view label, std::string_view text, std::uint16_t code);
// Releases the current owner's hints and blanks the bottom row.
void ClearKeyHints(Toolkit& tk);
// Draws the bottom row from the current owner's hints (while the line is
// enabled and the owner has hints); cursor and attribute are kept.
void DrawKeyHints(Toolkit& tk);
// The key code of the hint with the largest column not greater than x.
std::uint16_t KeyHintCodeAt(const KeyHint& head, int x);

}  // namespace kw
