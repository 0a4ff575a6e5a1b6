/*
 * Asks whether to end the program, in a yes/no dialog at its remembered position.
 */
#include "shell/confirm_quit.h"

#include "settings/ui/window_position.h"
#include "ui/dialogs.h"

namespace kw {

bool ConfirmQuit(Toolkit& tk, WindowLayout& layout) {
  return AskYesNo(tk, PositionAt(layout, WindowSlot::kAskYesNo),
                  "Programm beenden ?", "Programm beenden", "Weiter machen");
}

}  // namespace kw
