#include "shell/map_open_window.h"

#include <string>

#include "program/startup.h"
#include "ui/controls.h"
#include "ui/event.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

Control* OpenMapOpenFailureWindow(Toolkit& tk, MapOpenStatus status) {
  OpenWindow(tk, 10, 10, 70, 14, 14, 4, "Fehler");
  GotoXY(tk, 0, 1);
  WriteCentred(tk, kMsgMapOpenFailed);
  GotoXY(tk, 0, 2);
  WriteCentred(tk, MapOpenFailureText(status));
  Control* retry = NewButton(tk, 3, 3, "Nochmal versuchen");
  NewButton(tk, 30, 3, "Programm beenden");
  SetFocus(tk, retry);
  return retry;
}

bool RunMapOpenFailureWindow(Toolkit& tk, const Control* retry) {
  bool again = false;
  for (;;) {
    Event ev;
    GetEvent(tk, ev);
    if (ev.kind == evCloseBox) break;
    if (ev.kind == evButton) {
      again = ev.control == retry;
      break;
    }
    DispatchEvent(tk, ev);
  }
  while (FocusedControl(tk) != nullptr) DropControl(tk);
  CloseWindow(tk);
  return again;
}

bool AskRetryMapOpen(Toolkit& tk, MapOpenStatus status) {
  const Control* retry = OpenMapOpenFailureWindow(tk, status);
  return RunMapOpenFailureWindow(tk, retry);
}

}  // namespace kw
