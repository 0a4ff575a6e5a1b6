/*
 * Lets the user choose between trying a map again and ending the program, both for a map that
 * cannot be opened and for a damaged one. The two cases differ only in the three text rows: each
 * builds the same window and gets its retry button back. That pointer is then passed to one shared
 * modal loop, which uses it to tell the two buttons apart, removes the controls, closes the window
 * and returns the answer.
 */
#include "shell/map_open_window.h"

#include <optional>
#include <string>

#include "program/startup.h"
#include "ui/controls.h"
#include "ui/event.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

enum class RetryCommand { kRetry };

// The window "Fehler" with its message on rows 0 to 2 and its two buttons.
Control* OpenRetryWindow(Toolkit& tk, std::string_view row0, std::string_view row1, std::string_view row2) {
  OpenWindow(tk, 10, 10, 70, 14, palette::kProblemWindow, "Fehler");
  GotoXY(tk, 0, 0);
  WriteCentred(tk, row0);
  GotoXY(tk, 0, 1);
  WriteCentred(tk, row1);
  GotoXY(tk, 0, 2);
  WriteCentred(tk, row2);
  Control* retry = NewButton(tk, 3, 3, "Nochmal versuchen");
  NewButton(tk, 30, 3, "Programm beenden");
  SetFocus(tk, retry);
  return retry;
}

}  // namespace

Control* OpenMapOpenFailureWindow(Toolkit& tk, MapOpenStatus status) {
  return OpenRetryWindow(tk, "", kMsgMapOpenFailed, MapOpenFailureText(status));
}

Control* OpenDamagedMapWindow(Toolkit& tk, std::string_view fault, std::string_view reason) {
  return OpenRetryWindow(tk, fault, reason, "");
}

bool RunMapOpenFailureWindow(Toolkit& tk, const Control* retry) {
  // "Nochmal versuchen" tries again; the other button and the close box end
  // the program. Everything else goes to the buttons.
  const CommandTable<RetryCommand> commands{.buttons = {{retry, RetryCommand::kRetry}}};
  // Empty means undecided. The settle test reports a result once a value is there, and the
  // dereference at the end relies on it.
  std::optional<bool> again;
  RunModalLoop(tk, ModalLoop{.handle =
                                 [&](Event& ev) {
                                   // The retry button must be tested first: the next branch takes
                                   // any remaining button event as a refusal, so swapping the two
                                   // would turn a retry into an end.
                                   if (commands.Find(ev)) again = true;
                                   else if (ev.kind == evCloseBox || ev.kind == evButton) again = false;
                                   else return EventUse::kPass;
                                   return EventUse::kTaken;
                                 },
                             .settle = [&] { return again.has_value(); }});
  while (FocusedControl(tk) != nullptr) DropControl(tk);
  CloseWindow(tk);
  return *again;
}

bool AskRetryMapOpen(Toolkit& tk, MapOpenStatus status) {
  const Control* retry = OpenMapOpenFailureWindow(tk, status);
  return RunMapOpenFailureWindow(tk, retry);
}

}  // namespace kw

namespace kw {

bool AskRetryDamagedMap(Toolkit& tk, std::string_view fault, std::string_view reason) {
  const Control* retry = OpenDamagedMapWindow(tk, fault, reason);
  return RunMapOpenFailureWindow(tk, retry);
}

}  // namespace kw
