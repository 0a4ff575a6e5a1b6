/*
 * Replaces the caller's topmost window with a message box, waits for the acknowledgement and
 * returns the focus to the input line.
 */
#include "search/ui/not_found_box.h"

#include <string>

#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace kw {

void NotFoundBox(Toolkit& tk, WindowLayout& layout, Control* inputLine) {
  CloseWindow(tk);
  const int x = layout.Column(kNotFoundBoxPosition);
  const int y = layout.Row(kNotFoundBoxPosition);
  OpenWindow(tk, x, y, x + 60, y + 2, 14, 4, "Problem");
  GotoXY(tk, 0, 1);
  // Without an input line the message carries no name, and the focus is left alone.
  WriteCentred(tk, (inputLine != nullptr ? inputLine->Input().text : std::string()) + " nicht gefunden");
  WaitAcknowledge(tk, {layout.bytes[kNotFoundBoxPosition], layout.bytes[kNotFoundBoxPosition + 1]},
                  "Suchoptionen");
  if (inputLine != nullptr) SetFocus(tk, inputLine);
}

}  // namespace kw
