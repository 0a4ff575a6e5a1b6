/*
 * Asks the yes/no question before quitting, at the position remembered in the window layout.
 */
#include "shell/confirm_quit.h"

#include "ui/dialogs.h"

namespace kw {

bool ConfirmQuit(Toolkit& tk, WindowLayout& layout) {
  return AskYesNo(tk, {layout.bytes[kAskYesNoPosition], layout.bytes[kAskYesNoPosition + 1]},
                  "Programm beenden ?", "Programm beenden", "Weiter machen");
}

}  // namespace kw
