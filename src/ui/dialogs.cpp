#include "ui/dialogs.h"

#include <algorithm>

#include "text/cp437.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw {

namespace {

constexpr int kWhite = 15;
constexpr int kCyan = 3;

// F1 and Alt+F1 go to the help hook; returns whether ev was one of them.
bool DialogHelp(Toolkit& tk, Event& ev, std::string_view topic) {
  if (ev.kind != evKey || (ev.code != kKeyF1 && ev.code != kKeyAltF1)) return false;
  HelpKey(tk, ev, topic);
  ev = Event{};
  return true;
}

void StorePosition(Toolkit& tk, WindowPos pos) {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  GetWindowRect(tk, x1, y1, x2, y2);
  pos.column = static_cast<std::uint8_t>(std::clamp(x1, 0, 255));
  pos.row = static_cast<std::uint8_t>(std::clamp(y1, 0, 255));
}

void CloseStoring(Toolkit& tk, WindowPos pos) {
  StorePosition(tk, pos);
  CloseWindow(tk);
}

}  // namespace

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
  OpenWindow(tk, 15, r - 7, 65, r - 5, kWhite, style & 0x0F, "");
  GotoXY(tk, (50 - static_cast<int>(text.size())) / 2, 1);
  WriteText(tk, text);
  EnableCloseBox(tk);
}

void WaitAcknowledge(Toolkit& tk, WindowPos pos, std::string_view helpTopic) {
  const Window* w = ActiveWindow(tk);
  for (;;) {
    Event ev;
    GetEvent(tk, ev);
    if (DialogHelp(tk, ev, helpTopic)) continue;
    if (ev.kind == evCloseBox) break;
    DispatchEvent(tk, ev);
    if (ev.kind == evKey) break;
    if (ev.kind == evMouse && w && ev.x >= -1 && ev.x <= w->Width() && ev.y >= -1 &&
        ev.y <= w->Height())
      break;
  }
  StorePosition(tk, pos);
  CloseWindow(tk);
}

bool AskYesNo(Toolkit& tk, WindowPos pos, std::string_view question, std::string_view yesHint,
              std::string_view noHint) {
  const int x = pos.column;
  const int y = pos.row;
  OpenWindow(tk, x, y, x + 38, y + 4, kWhite, kCyan, "");
  GotoXY(tk, 0, 1);
  WriteCentred(tk, question.substr(0, 36));
  Control* yes = NewButton(tk, 8, 3, "  ~Ja  ");
  Control* no = NewButton(tk, 22, 3, " ~Nein ");
  AddKeyHint(tk, "J", yesHint.substr(0, 20), 'j');
  AddKeyHint(tk, "N", noHint.substr(0, 20), 'n');
  SetFocus(tk, yes);
  bool result = false;
  for (;;) {
    Event ev;
    GetEvent(tk, ev);
    if (ev.kind == evCloseBox) break;
    if (ev.kind == evButton) {
      result = ev.control == yes;
      break;
    }
    if (ev.kind == evKey) {
      const std::uint16_t code = ev.code;
      if (code == kKeyEsc || code == 'N' || code == 'n') break;
      if (code == 'J' || code == 'j') {
        result = true;
        break;
      }
      const std::uint16_t pad = PadForm(code);
      if (pad == kKeyLeft && FocusedControl(tk) == no) {
        SetFocus(tk, yes);
        continue;
      }
      if (pad == kKeyRight && FocusedControl(tk) == yes) {
        SetFocus(tk, no);
        continue;
      }
      if (DialogHelp(tk, ev, "Programmende")) continue;
    }
    DispatchEvent(tk, ev);
  }
  CloseStoring(tk, pos);
  return result;
}

std::optional<std::string> AskFileName(Toolkit& tk, WindowPos pos, std::string_view title,
                                       std::string_view proposal, std::string_view helpTopic) {
  helpTopic = helpTopic.substr(0, 40);
  const int x = pos.column;
  const int y = pos.row;
  OpenWindow(tk, x, y, x + 60, y + 4, kWhite, kCyan, title.substr(0, 40));
  AddKeyHint(tk, "F1", "Hilfe", kKeyF1);
  AddKeyHint(tk, "Return", "Speichern", kKeyReturn);
  AddKeyHint(tk, "Esc", "Abbruch", kKeyEsc);
  Control* save = NewButton(tk, 8, 3, " Speichern ");
  NewButton(tk, 40, 3, "  Abbruch  ");
  GotoXY(tk, 1, 1);
  WriteText(tk, "Dateiname: ");
  SetColors(tk, 14, 1);
  // The field ends at the window's right edge, so that the text and the
  // cursor always stay inside the window.
  const int width = std::min(100, WindowWidth(tk) - WhereX(tk));
  Control* input = NewInputLine(tk, width, 99, DefaultCharset(), proposal);
  SetColors(tk, kWhite, kCyan);

  bool accepted = false;
  for (;;) {
    Event ev;
    PollEvent(tk, ev);
    if (ev.kind == evNone) {
      tk.console.Wait(-1);
      continue;
    }
    if (ev.kind == evCloseBox) break;
    if (ev.kind == evButton) {
      accepted = ev.control == save;
      break;
    }
    if (ev.kind == evInputDone) {
      accepted = ev.flag == 0;
      break;
    }
    if (ev.kind == evKey) {
      if (DialogHelp(tk, ev, helpTopic)) continue;
      if (ev.code == kKeyReturn) {
        accepted = true;
        break;
      }
      if (ev.code == kKeyEsc) break;
    }
    DispatchEvent(tk, ev);
  }
  const std::string text = input->Input().text;
  CloseStoring(tk, pos);
  if (!accepted || IsInputCancelled(text)) return std::nullopt;
  return UpperCaseFileName(text);
}

bool ConfirmOverwrite(Toolkit& tk, WindowPos pos, std::string_view name,
                      std::string_view helpTopic) {
  using namespace kw;
  helpTopic = helpTopic.substr(0, 40);
  const int x = pos.column;
  const int y = pos.row;
  OpenWindow(tk, x, y, x + 70, y + 4, kWhite, kCyan, "Problem");
  AddKeyHint(tk, "F1", "Hilfe", kKeyF1);
  AddKeyHint(tk, "Return", u8"Überschreiben"_cp, kKeyReturn);
  AddKeyHint(tk, "Esc", "Abbruch", kKeyEsc);
  if (name.size() <= 24) {
    GotoXY(tk, 0, 1);
    WriteCentred(tk, "Datei " + std::string(name) + " existiert bereits");
  } else {
    const std::string shown =
        name.size() > 65 ? "..." + std::string(name.substr(name.size() - 63)) : std::string(name);
    GotoXY(tk, 0, 0);
    WriteCentred(tk, shown);
    GotoXY(tk, 0, 1);
    WriteCentred(tk, "existiert bereits");
  }
  Control* cancel = NewButton(tk, 40, 3, " Abbruch ");
  Control* overwrite = NewButton(tk, 8, 3, u8"Überschreiben"_cp);
  Control* pressed = nullptr;
  for (;;) {
    Event ev;
    GetEvent(tk, ev);
    if (DialogHelp(tk, ev, helpTopic)) continue;
    if (ev.kind == evKey && ev.code == kKeyReturn) {
      pressed = overwrite;
      break;
    }
    if (ev.kind == evKey && ev.code == kKeyEsc) {
      pressed = cancel;
      break;
    }
    if (ev.kind == evCloseBox) break;
    if (ev.kind == evButton) {
      pressed = ev.control;
      break;
    }
    DispatchEvent(tk, ev);
  }
  CloseStoring(tk, pos);
  return pressed == overwrite;
}

void ShowSaveError(Toolkit& tk) {
  ShowMessage(tk, kMessageError, "Fehler!  Daten nicht abgespeichert!");
  Event ev;
  GetEvent(tk, ev);
  DialogHelp(tk, ev, "Fehler beim Speichern");
  CloseWindow(tk);
}

void StoreWindowPosition(Toolkit& tk, WindowPos pos) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetWindowRect(tk, x1, y1, x2, y2);
  pos.column = static_cast<std::uint8_t>(x1);
  pos.row = static_cast<std::uint8_t>(y1);
}

void CloseDialogWindow(Toolkit& tk, WindowPos pos) {
  while (FocusedControl(tk) != nullptr) DropControl(tk);
  StoreWindowPosition(tk, pos);
  CloseWindow(tk);
}

}  // namespace kw
