/*
 * Runs the small modal windows that tell the user something or ask for a decision. The dialogs
 * that ask share one path: open a window at the caller's WindowPos, build a table tying keys and
 * buttons to answers, run a modal loop until an answer exists, then store the corner and close. A
 * message box is split instead: ShowMessage opens it at a fixed place, and its caller does the
 * waiting and closing. Order matters at the end: the corner must be read while the window is open,
 * and typed text copied out before it closes.
 */
#include "ui/dialogs.h"

#include <algorithm>
#include <optional>

#include "text/cp437.h"
#include "text/text.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"

namespace kw {

namespace {

// F1 and Alt+F1 go to the help hook; returns whether ev was one of them.
bool DialogHelp(Toolkit& tk, Event& ev, std::string_view topic) {
  // HelpKey would also take Shift+F1; this test leaves that key to the caller as an ordinary key.
  if (ev.kind != evKey || (ev.code != kKeyF1 && ev.code != kKeyAltF1)) return false;
  HelpKey(tk, ev, topic);
  // HelpKey clears just the kind. Resetting the whole record also drops the key code, so nothing
  // later can match on it.
  ev = Event{};
  return true;
}

void StorePosition(Toolkit& tk, WindowPos pos) {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  GetWindowRect(tk, x1, y1, x2, y2);
  // The remembered position is a pair of bytes. Clamping first keeps a window dragged past the
  // edge near it: x1 = -1 is stored as 0, where a bare cast would give 255.
  pos.column = static_cast<std::uint8_t>(std::clamp(x1, 0, 255));
  pos.row = static_cast<std::uint8_t>(std::clamp(y1, 0, 255));
}

void CloseStoring(Toolkit& tk, WindowPos pos) {
  StorePosition(tk, pos);
  CloseWindow(tk);
}

}  // namespace

// With '/' as the separator, "docs/brief.txt" becomes "docs/BRIEF.TXT". Without a separator the
// whole name is converted; after a trailing one nothing is left to convert.
std::string UpperCaseFileName(std::string_view name) {
  std::string out(name);
  const std::size_t slash = out.rfind(kDirSeparator);
  const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
  for (std::size_t i = from; i < out.size(); ++i) out[i] = UpperCaseChar(out[i]);
  return out;
}

void ShowMessage(Toolkit& tk, int style, std::string_view text) {
  text = text.substr(0, 40);
  DisableCloseBox(tk);
  const int r = MaxRow(tk);
  // The box is placed from the bottom up: with MaxRow 24 it spans rows 17 to 19. Only the low four
  // bits of style reach the background colour.
  OpenWindow(tk, 15, r - 7, 65, r - 5, kWhite, style & 0x0F, "");
  // Centres in 50 columns: 40 characters start at column 5, 11 characters at column 19. The cut
  // above keeps the result from going negative.
  GotoXY(tk, (50 - static_cast<int>(text.size())) / 2, 1);
  WriteText(tk, text);
  EnableCloseBox(tk);
}

void WaitAcknowledge(Toolkit& tk, WindowPos pos, std::string_view helpTopic) {
  const Window* w = ActiveWindow(tk);
  bool done = false;
  // A key ends the wait after the toolkit has seen it; so does a click on
  // the window or its frame.
  RunModalLoop(tk, {.handle =
                        [&](Event& ev) {
                          if (DialogHelp(tk, ev, helpTopic)) return EventUse::kTaken;
                          // The close box must not reach DispatchEvent, which would dispose of the
                          // window that the lines after the loop still measure and close.
                          done = ev.kind == evCloseBox;
                          if (done) return EventUse::kTaken;
                          DispatchEvent(tk, ev);
                          // The kind is tested after dispatch, which leaves evKey as it is but
                          // blanks the kinds it uses up. Mouse cells count from the window's inner
                          // origin, so -1 and Width() are the frame columns. With no window at the
                          // start, clicks never end the wait.
                          done = ev.kind == evKey || (ev.kind == evMouse && w && ev.x >= -1 && ev.x <= w->Width() &&
                                                      ev.y >= -1 && ev.y <= w->Height());
                          return EventUse::kTaken;
                        },
                    .settle = [&] { return done; }});
  StorePosition(tk, pos);
  CloseWindow(tk);
}

namespace {

enum class Answer { kYes, kNo };

// Esc belongs to the No row, so backing out of the question counts as No.
CommandRows<Answer> YesNoRows(std::string_view yesHint, std::string_view noHint) {
  return {{
      {Answer::kYes, {'J', 'j'}, {}, {1, "J", yesHint.substr(0, 20), 'j'}},
      {Answer::kNo, {kKeyEsc, 'N', 'n'}, {}, {2, "N", noHint.substr(0, 20), 'n'}},
  }};
}

// Left on the right button goes to the left one, Right on the left button to
// the right one; true when the focus moved.
bool MoveBetweenButtons(Toolkit& tk, const Event& ev, Control* left, Control* right) {
  if (ev.kind != evKey) return false;
  const std::uint16_t pad = PadForm(ev.code);
  // Left on the left button and Right on the right one move nothing and return false, so the key
  // is passed on instead of wrapping round.
  if (pad == kKeyLeft && FocusedControl(tk) == right) SetFocus(tk, left);
  else if (pad == kKeyRight && FocusedControl(tk) == left) SetFocus(tk, right);
  else return false;
  return true;
}

}  // namespace

bool AskYesNo(Toolkit& tk, WindowPos pos, std::string_view question, std::string_view yesHint,
              std::string_view noHint) {
  const int x = pos.column;
  const int y = pos.row;
  OpenWindow(tk, x, y, x + 38, y + 4, palette::kDialog, "");
  GotoXY(tk, 0, 1);
  WriteCentred(tk, question.substr(0, 36));
  Control* yes = NewButton(tk, 8, 3, "  ~Ja  ");
  Control* no = NewButton(tk, 22, 3, " ~Nein ");
  const CommandRows<Answer> rows = YesNoRows(yesHint, noHint);
  rows.AddHints(tk);
  const CommandTable<Answer> commands = rows.Table({{yes, Answer::kYes}, {no, Answer::kNo}});
  SetFocus(tk, yes);
  std::optional<Answer> answer;
  RunModal<Answer>(tk, {.help = [] { return HelpContext{"Programmende", 0}; },
                        .handle =
                            [&](Event& ev) {
                              // Assigned afresh for every event, so one that answers nothing
                              // leaves it empty and the loop goes on. The focus is moved only if
                              // the event was not already an answer.
                              answer = DialogAnswer(commands, ev, Answer::kYes, Answer::kNo);
                              const bool taken = answer.has_value() || MoveBetweenButtons(tk, ev, yes, no);
                              return taken ? EventUse::kTaken : EventUse::kPass;
                            },
                        .settle = [&] { return answer; }});
  CloseStoring(tk, pos);
  // Dereferenced without a test: this relies on RunModal returning only once settle has delivered
  // a value.
  return *answer == Answer::kYes;
}

namespace {

// Callers test for kTake alone; any other result counts as not taking.
enum class Choice { kHelp, kTake, kCancel };

// Waits until the table's commands, the close box or a field left with Return
// or Esc answer the dialog: take or cancel.
Choice TakeOrCancel(Toolkit& tk, const CommandTable<Choice>& commands, std::string_view helpTopic) {
  std::optional<Choice> choice;
  return RunModal<Choice>(tk, {.help = [helpTopic] { return HelpContext{helpTopic, 0}; },
                               .handle =
                                   [&](Event& ev) {
                                     choice = DialogAnswer(commands, ev, Choice::kTake, Choice::kCancel);
                                     return choice.has_value() ? EventUse::kTaken : EventUse::kPass;
                                   },
                               .settle = [&] { return choice; }});
}

}  // namespace

std::optional<std::string> AskFileName(Toolkit& tk, WindowPos pos, std::string_view title,
                                       std::string_view proposal, std::string_view helpTopic) {
  helpTopic = helpTopic.substr(0, 40);
  const int x = pos.column;
  const int y = pos.row;
  OpenWindow(tk, x, y, x + 60, y + 4, palette::kDialog, title.substr(0, 40));
  const CommandRows<Choice> rows = DialogRows(Choice::kHelp, Choice::kTake, "Speichern", Choice::kCancel);
  rows.AddHints(tk);
  const Control* save = NewButton(tk, 8, 3, " Speichern ");
  const Control* cancel = NewButton(tk, 40, 3, "  Abbruch  ");
  const CommandTable<Choice> commands = rows.Table({{save, Choice::kTake}, {cancel, Choice::kCancel}});
  GotoXY(tk, 1, 1);
  WriteText(tk, "Dateiname: ");
  SetColors(tk, palette::kInputField);
  // The field ends at the window's right edge, so that the text and the
  // cursor always stay inside the window.
  const int width = std::min(100, WindowWidth(tk) - WhereX(tk));
  Control* input = NewInputLine(tk, width, 99, DefaultCharset(), proposal);
  SetColors(tk, palette::kDialog);

  const Choice choice = TakeOrCancel(tk, commands, helpTopic);
  // A copy, taken while the input control still exists; input is not touched after the window
  // closes.
  const std::string text = input->Input().text;
  CloseStoring(tk, pos);
  // Both tests are needed: the dialog can end with kTake while the text itself marks the input as
  // cancelled.
  if (choice != Choice::kTake || IsInputCancelled(text)) return std::nullopt;
  return UpperCaseFileName(text);
}

bool ConfirmOverwrite(Toolkit& tk, WindowPos pos, std::string_view name,
                      std::string_view helpTopic) {
  helpTopic = helpTopic.substr(0, 40);
  const int x = pos.column;
  const int y = pos.row;
  OpenWindow(tk, x, y, x + 70, y + 4, palette::kDialog, "Problem");
  const CommandRows<Choice> rows =
      DialogRows(Choice::kHelp, Choice::kTake, u8"Überschreiben"_cp, Choice::kCancel);
  rows.AddHints(tk);
  // Up to 24 characters the name fits into one sentence: 6 + 24 + 18 makes at most 48 characters.
  // Longer names get a line of their own above the rest.
  if (name.size() <= 24) {
    GotoXY(tk, 0, 1);
    WriteCentred(tk, "Datei " + std::string(name) + " existiert bereits");
  } else {
    // Long names lose their beginning, since the file name stands at the end. An 80 character name
    // is shown as "..." plus its last 63, 66 in all, which stays within the window.
    const std::string shown =
        name.size() > 65 ? "..." + std::string(name.substr(name.size() - 63)) : std::string(name);
    GotoXY(tk, 0, 0);
    WriteCentred(tk, shown);
    GotoXY(tk, 0, 1);
    WriteCentred(tk, "existiert bereits");
  }
  const Control* cancel = NewButton(tk, 40, 3, " Abbruch ");
  const Control* overwrite = NewButton(tk, 8, 3, u8"Überschreiben"_cp);
  const CommandTable<Choice> commands = rows.Table({{overwrite, Choice::kTake}, {cancel, Choice::kCancel}});
  const Choice choice = TakeOrCancel(tk, commands, helpTopic);
  CloseStoring(tk, pos);
  return choice == Choice::kTake;
}

// settle is true from the start, so the loop ends with the first event handled. The result of
// DialogHelp is ignored on purpose of that rule: F1 opens help and also ends the wait.
void WaitOneEvent(Toolkit& tk, std::string_view helpTopic) {
  RunModalLoop(tk, {.handle =
                        [&](Event& ev) {
                          DialogHelp(tk, ev, helpTopic);
                          return EventUse::kTaken;
                        },
                    .settle = [] { return true; }});
}

// Closes without storing a position, because ShowMessage computes its place anew on each call.
void ShowErrorUntilEvent(Toolkit& tk, std::string_view text, std::string_view helpTopic) {
  ShowMessage(tk, kMessageError, text);
  WaitOneEvent(tk, helpTopic);
  CloseWindow(tk);
}

void ShowSaveError(Toolkit& tk) { ShowErrorUntilEvent(tk, "Fehler!  Daten nicht abgespeichert!", "Fehler beim Speichern"); }

void StoreWindowPosition(Toolkit& tk, WindowPos pos) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetWindowRect(tk, x1, y1, x2, y2);
  pos.column = static_cast<std::uint8_t>(x1);
  pos.row = static_cast<std::uint8_t>(y1);
}

void CloseDialogWindow(Toolkit& tk, WindowPos pos) {
  while (FocusedControl(tk) != nullptr) DropControl(tk);
  // The position is read after the controls are gone but before CloseWindow, while the window can
  // still be measured.
  StoreWindowPosition(tk, pos);
  CloseWindow(tk);
}

}  // namespace kw
