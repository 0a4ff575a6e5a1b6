/*
 * Paints a disabled button's caption again over the finished button, then restores the text
 * attribute so the caller's colours stay unchanged.
 */
#include "search/ui/index_button.h"

#include "ui/controls.h"
#include "ui/screen.h"

namespace kw {

Control* NewIndexButton(Toolkit& tk, int x, int y, bool enabled) {
  Control* button = NewButton(tk, x, y, "Index");
  if (enabled) return button;
  const std::uint8_t attr = TextAttr(tk);
  SetColors(tk, palette::kDisabledButton);
  WriteAt(tk, x, y, " Index ");
  SetTextAttr(tk, attr);
  return button;
}

}  // namespace kw
