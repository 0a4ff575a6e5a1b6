// The standard dialogs every window may use: a message box, the wait for an
// acknowledgement, a yes/no question, the save-as file name prompt, the
// overwrite question and the message for a failed save. Each dialog except
// ShowMessage opens at a remembered position the caller passes as a WindowPos
// and stores the position back there when it closes, so a dragged dialog
// reopens where it was left. F1 opens the dialog's help topic, Alt+F1 the last help page (through
// the toolkit's help hook).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/palette.h"

namespace kw {

struct Toolkit;

// A remembered window position: the top left corner (column, row) a dialog
// opens at, and where it stores the corner back when it closes. It refers to
// storage the caller keeps (the remembered positions of the settings).
struct WindowPos {
  std::uint8_t& column;
  std::uint8_t& row;
};

// Stores the top left corner of the active window's inner rectangle into pos,
// so that the dialog opens there next time.
void StoreWindowPosition(Toolkit& tk, WindowPos pos);

// Ends a dialog: takes its controls off, stores its window's position into
// pos and closes the window.
void CloseDialogWindow(Toolkit& tk, WindowPos pos);

inline constexpr int kMessageError = kRed;      // white on red
inline constexpr int kMessageInfo = kLightGrey;  // white on light grey

// Opens a message box with text (cut to 40 characters) centred in it; the box
// stays open and the caller closes it with CloseWindow.
void ShowMessage(Toolkit& tk, int style, std::string_view text);

// Waits for a key or a click on the active window (or its frame), then stores
// the window's position into pos and closes it.
void WaitAcknowledge(Toolkit& tk, WindowPos pos, std::string_view helpTopic);

// A question (cut to 36) with the buttons "Ja" and "Nein" and the key hints
// J yesHint, N noHint (cut to 20). True for yes.
bool AskYesNo(Toolkit& tk, WindowPos pos, std::string_view question,
              std::string_view yesHint, std::string_view noHint);

// Asks for a file name under title (cut to 40) with the proposal. Returns the
// name with its last path component upper-cased (empty when the field was left
// empty), or nothing when cancelled.
std::optional<std::string> AskFileName(Toolkit& tk, WindowPos pos, std::string_view title,
                                       std::string_view proposal, std::string_view helpTopic);

// Asks whether the existing file name may be overwritten. True for overwrite.
bool ConfirmOverwrite(Toolkit& tk, WindowPos pos, std::string_view name,
                      std::string_view helpTopic);

// Waits for one event, which is not passed on: the wait of a message box the
// caller has opened (and closes). F1 there opens the page helpTopic, Alt+F1
// the last help page.
void WaitOneEvent(Toolkit& tk, std::string_view helpTopic);

// An error message box (ShowMessage) until one event, then closed; F1 there
// opens the page helpTopic, Alt+F1 the last help page.
void ShowErrorUntilEvent(Toolkit& tk, std::string_view text, std::string_view helpTopic);

// "Fehler!  Daten nicht abgespeichert!" until one event, then closed.
void ShowSaveError(Toolkit& tk);

// The upper-casing AskFileName applies: the last path component only, since
// directories keep their case on this system.
std::string UpperCaseFileName(std::string_view name);

}  // namespace kw
