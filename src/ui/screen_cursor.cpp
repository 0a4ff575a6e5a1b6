#include "ui/screen.h"

#include <algorithm>

#include "ui/errors.h"
#include "ui/screen_internal.h"

namespace kw {

using namespace screen_detail;

namespace screen_detail {

// Stores the cursor into the output window, so it is found again when the
// window becomes the output window once more.
void SaveCursor(Toolkit& tk) {
  if (!tk.outputWindow) return;
  int x = 0, y = 0;
  GetXY(tk, x, y);
  tk.outputWindow->cursorX = static_cast<std::int16_t>(x);
  tk.outputWindow->cursorY = static_cast<std::int16_t>(y);
}

}  // namespace screen_detail

// ---- cursor ----

void GotoXY(Toolkit& tk, int x, int y) {
  if (tk.outputWindow) {
    x += tk.outputWindow->x1;
    y += tk.outputWindow->y1;
  }
  if (x < 0 || y < 0) return;
  tk.console.SetCursor(tk.writePage, x, y);
}

void GetXY(Toolkit& tk, int& x, int& y) {
  x = tk.console.CursorX(tk.writePage);
  y = tk.console.CursorY(tk.writePage);
  if (tk.outputWindow) {
    x -= tk.outputWindow->x1;
    y -= tk.outputWindow->y1;
  }
}

int WhereX(Toolkit& tk) {
  int x = 0, y = 0;
  GetXY(tk, x, y);
  return x;
}

int WhereY(Toolkit& tk) {
  int x = 0, y = 0;
  GetXY(tk, x, y);
  return y;
}

void HideCursor(Toolkit& tk) {
  // Only a visible cursor's shape is remembered, so hiding twice and then
  // showing once brings the cursor back.
  if (tk.cursorVisible) {
    tk.cursorTop = tk.console.CursorTop();
    tk.cursorBottom = tk.console.CursorBottom();
  }
  tk.console.SetCursorShape(static_cast<std::uint8_t>(0x20), tk.cursorBottom);
  tk.cursorVisible = false;
}

void ShowCursor(Toolkit& tk) {
  tk.console.SetCursorShape(tk.cursorTop, tk.cursorBottom);
  tk.cursorVisible = true;
}

bool CursorShown(const Toolkit& tk) { return tk.cursorVisible; }

void SetCursorShape(Toolkit& tk, int top, int bottom) {
  // A terminal is a VGA: the scan lines are used as they are.
  tk.cursorTop = static_cast<std::uint8_t>(top & 0x1F);
  tk.cursorBottom = static_cast<std::uint8_t>(bottom & 0x1F);
  if (tk.cursorVisible) tk.console.SetCursorShape(tk.cursorTop, tk.cursorBottom);
}

}  // namespace kw
