// A small screen built from the toolkit alone, driven through tmux by
// controls_menus.sh: a menu bar (opened with Alt+letter or the mouse), an input
// dialog, a message box and a yes/no question that ends the program.
#include <cstdio>
#include <string>

#include "text/cp437.h"
#include "settings/settings.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/terminal/terminal_console.h"
#include "ui/keys.h"

namespace {

using namespace kw;

// The remembered position at offset of layout, as the dialogs take it.
WindowPos Pos(WindowLayout& layout, WindowSlot slot) {
  return {layout.bytes[SlotOffset(slot)], layout.bytes[SlotOffset(slot) + 1]};
}

// The desktop's status rows, read by the test script.
void Status(Toolkit& tk, int row, const std::string& text) {
  std::string line = text;
  line.resize(60, ' ');
  SetColors(tk, 15, 1);
  WriteAt(tk, 2, row, line);
}

std::string AskName(Toolkit& tk, const std::string& proposal) {
  OpenWindow(tk, 10, 6, 60, 10, 15, 3, "Eingabe");
  AddKeyHint(tk, "Return", "Fertig", kKeyReturn);
  AddKeyHint(tk, "Esc", "Abbruch", kKeyEsc);
  GotoXY(tk, 1, 1);
  WriteText(tk, "Ort: ");
  SetColors(tk, 14, 1);
  Control* line = NewInputLine(tk, 40, 40, DefaultCharset(), proposal);
  (void)line;
  std::string result;
  for (;;) {
    Event ev;
    GetEvent(tk, ev);
    if (ev.kind == evInputDone || ev.kind == evCloseBox) break;
    DispatchEvent(tk, ev);
  }
  RemoveControl(tk, result);
  CloseWindow(tk);
  return result;
}

// Runs the screen until the user quits; gives the last name entered.
std::string RunDemo(Console& console) {
  Toolkit tk(console);
  InitToolkit(tk);
  InstallToolkitParts(tk);
  tk.errorThreshold = kLevelFatal;
  WindowLayout layout;
  layout.Store(WindowSlot::kAskYesNo, 19, 16);

  SetColors(tk, 15, 1);
  ClearScreen(tk, ' ');
  MenuBar bar = MenuTemplate;
  bar.alwaysShown = true;
  bar.buttonMask = 7;
  bar.menus[0].title = "~Datei";
  bar.menus[0].items[0] = "~Name eingeben";
  bar.menus[0].items[1] = "~Beenden      Alt+X";
  bar.menus[1].title = "~Hilfe";
  bar.menus[1].items[0] = "~Info";
  SetMenuBar(tk, bar);
  AddKeyHint(tk, "Alt+X", "Ende", kKeyAltX);
  Status(tk, 3, "Bereit");

  std::string name = "Bonn";
  for (;;) {
    Event ev;
    GetEvent(tk, ev);
    bool quit = false;
    if (ev.kind == evMenu) {
      Status(tk, 3, "Menue " + std::to_string(ev.menu) + " Punkt " + std::to_string(ev.item));
      if (ev.menu == 1 && ev.item == 1) {
        const std::string typed = AskName(tk, name);
        if (typed != "\x1b") name = typed;
        Status(tk, 4, "Ort: " + name);
      } else if (ev.menu == 1 && ev.item == 2) {
        quit = true;
      } else if (ev.menu == 2 && ev.item == 1) {
        ShowMessage(tk, kMessageInfo, "Toolkit-Probe");
        Event wait;
        GetEvent(tk, wait);
        CloseWindow(tk);
      }
    } else if (ev.kind == evKey && ev.code == kKeyAltX) {
      quit = true;
    } else {
      DispatchEvent(tk, ev);
    }
    if (quit) {
      const bool yes =
          AskYesNo(tk, Pos(layout, WindowSlot::kAskYesNo), "Programm beenden ?", "Programm beenden", "Weiter machen");
      Status(tk, 5, yes ? "Antwort: Ja" : "Antwort: Nein");
      if (yes) break;
    }
  }
  RemoveMenuBar(tk);
  ShutdownScreen(tk);
  return name;
}

}  // namespace

int main() {
  std::string name;
  {
    auto console = TerminalConsole::Open();
    if (!console) {
      std::fputs("no terminal\n", stderr);
      return 2;
    }
    name = RunDemo(*console);
  }
  // The terminal is the user's again: the line stays on the main screen.
  std::printf("ENDE %s\n", Cp437ToUtf8Bytes(name).c_str());
  return 0;
}
