/*
 * Swaps the caller's open message window for a "Problem" box at the position kept in the layout,
 * and waits there for the user's acknowledgement.
 */
#include "search/ui/not_found_box.h"

#include <string>

#include "settings/ui/window_position.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace kw {

void NotFoundBox(Toolkit& tk, WindowLayout& layout, Control* inputLine) {
  CloseWindow(tk);
  const int x = layout.Column(WindowSlot::kNotFound);
  const int y = layout.Row(WindowSlot::kNotFound);
  OpenWindow(tk, x, y, x + 60, y + 2, palette::kProblemWindow, "Problem");
  GotoXY(tk, 0, 1);
  // Without an input line the text before " nicht gefunden" is empty.
  WriteCentred(tk, (inputLine != nullptr ? inputLine->Input().text : std::string()) + " nicht gefunden");
  WaitAcknowledge(tk, PositionAt(layout, WindowSlot::kNotFound),
                  "Suchoptionen");
  if (inputLine != nullptr) SetFocus(tk, inputLine);
}

}  // namespace kw
