#include <algorithm>
#include <utility>

#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/screen.h"

namespace kw {

using namespace control_detail;

namespace {

constexpr std::uint8_t kButtonFg = 14;      // yellow
constexpr std::uint8_t kButtonBg = 2;       // green
constexpr std::uint8_t kButtonHotkey = 10;  // light green
constexpr std::uint8_t kShadowFg = 8;       // dark grey

// The cell at window position (x, y) of the output window, or of the screen
// when there is none.
Cell CellAt(Toolkit& tk, int x, int y) {
  const Window* w = tk.outputWindow;
  if (w) {
    if (x < 0 || y < 0 || x >= w->Width() || y >= w->Height()) return MakeCell(' ', TextAttr(tk));
    return w->contents[static_cast<std::size_t>(y * w->Width() + x)];
  }
  return tk.console.GetCell(tk.writePage, x, y);
}

void ShadowCell(Toolkit& tk, int x, int y, unsigned char glyph) {
  const std::uint8_t under = CellAttr(CellAt(tk, x, y));
  SetTextAttr(tk, static_cast<std::uint8_t>((under & 0xF0) | kShadowFg));
  WriteAt(tk, x, y, std::string(1, static_cast<char>(glyph)));
}

}  // namespace

Control* NewButton(Toolkit& tk, int x, int y, std::string_view captionText) {
  std::string caption(captionText.substr(0, 30));
  const std::size_t tilde = caption.find('~');
  if (tilde != std::string::npos) caption.erase(tilde, 1);
  RequireMemory(tk, static_cast<std::int64_t>(sizeof(Control)));
  ControlPtr owned = MakeControl(ButtonData{});
  Control* c = owned.get();
  c->x = static_cast<std::int16_t>(x);
  c->y = static_cast<std::int16_t>(y);
  c->width = static_cast<std::uint8_t>(caption.size() + 2);
  c->fg = kButtonFg;
  c->bg = kButtonBg;
  auto& d = c->Button();
  d.hotkeyColor = kButtonHotkey;

  const std::uint8_t saved = TextAttr(tk);
  UseColors(tk, *c);
  if (tilde == std::string::npos || tilde >= caption.size()) {
    WriteAt(tk, x, y, " " + caption + " ");
  } else {
    const int p = static_cast<int>(tilde) + 1;
    WriteAt(tk, x, y, " " + caption.substr(0, tilde));
    SetTextColor(tk, d.hotkeyColor);
    WriteAt(tk, x + p, y, caption.substr(tilde, 1));
    UseColors(tk, *c);
    WriteAt(tk, x + p + 1, y, caption.substr(tilde + 1) + " ");
  }
  // The shadow lies in the row below and the cell to the right; a button on
  // the last row of its window has none.
  if (y < WindowHeight(tk) - 1) {
    for (int col = x + 1; col <= x + c->width; ++col) ShadowCell(tk, col, y + 1, 0xDF);
    ShadowCell(tk, x + c->width, y, 0xDC);
  }
  SetTextAttr(tk, saved);
  LinkControl(tk, std::move(owned));
  return c;
}

namespace control_detail {

void BlankButton(Toolkit& tk, Control& c) {
  const std::uint8_t shadowAttr = CellAttr(CellAt(tk, c.x + c.width, c.y));
  SetTextAttr(tk, shadowAttr);
  const std::string blanks(static_cast<std::size_t>(c.width) + 1, ' ');
  WriteAt(tk, c.x, c.y, blanks);
  WriteAt(tk, c.x, c.y + 1, blanks);
}

}  // namespace control_detail

}  // namespace kw
