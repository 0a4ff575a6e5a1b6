// Pieces the screen's source files share: frame glyphs, the mouse guard for
// screen updates, rectangles, and the helpers one concern calls in another.
// Used only by screen_*.cpp.
#pragma once

#include <cstdint>

#include "ui/event.h"
#include "ui/screen.h"

namespace kw::screen_detail {

constexpr unsigned char kBlankChar = ' ';
// Attribute of a blanked key-hint row.
constexpr std::uint8_t kHintRowAttr = AttrOf(palette::kHintRow);

struct FrameGlyphs {
  unsigned char horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};
constexpr FrameGlyphs kSingle{0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9};
constexpr FrameGlyphs kDouble{0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC};
constexpr unsigned char kArrowUp = 0x18;
constexpr unsigned char kArrowDown = 0x19;
constexpr unsigned char kCloseBoxMark = 0xFE;

// Hides the mouse pointer for the duration of a screen update.
class MouseHidden {
 public:
  explicit MouseHidden(Toolkit& tk) : tk_(tk) { HideMouse(tk_); }
  ~MouseHidden() { ShowMouse(tk_); }
  MouseHidden(const MouseHidden&) = delete;
  MouseHidden& operator=(const MouseHidden&) = delete;

 private:
  Toolkit& tk_;
};

struct Rect {
  int x1, y1, x2, y2;
};

inline Rect RectOf(const Window& w) { return Rect{w.x1, w.y1, w.x2, w.y2}; }

inline PageState& PageAt(Toolkit& tk, int p) { return tk.pages[static_cast<std::size_t>(p)]; }

// Recomposes one screen cell of page from background and windows.
void ComposeCellOn(Toolkit& tk, int page, int x, int y);
// Stores the current attribute into the output window or the bare page.
void SaveCurrentAttr(Toolkit& tk);

// Stores the cursor into the output window, so it is found again when the
// window becomes the output window once more.
void SaveCursor(Toolkit& tk);

}  // namespace kw::screen_detail
