// A small program on the real terminal for the end-to-end tests: two
// overlapping framed windows that can be switched, dragged and closed with
// the mouse. Every other key's code is shown in the bottom row. Keys: q ends
// normally, f stops with a toolkit error (a 21st window), s crashes with
// SIGSEGV.
#include <csignal>
#include <cstdio>
#include <string>

#include "text/cp437.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/screen.h"
#include "ui/terminal/terminal_console.h"

using namespace kw;

int main() {
  auto console = TerminalConsole::Open();
  if (!console) {
    std::fputs("no terminal\n", stderr);
    return 2;
  }
  Toolkit tk(*console);
  InitToolkit(tk);
  InstallFatalHandler(&tk);
  tk.errorThreshold = kLevelFatal;

  SetColors(tk, 7, 0);
  ClearScreen(tk, 0xB1);
  CreateWindow(tk, 5, 3, 40, 12, 15, 1, "Erstes Fenster");
  for (int row = 0; row < 10; ++row) WriteAt(tk, 1, row, u8"Zeile im ersten Fenster: Straße"_cp);
  CreateWindow(tk, 25, 8, 60, 18, 14, 4, "Zweites Fenster");
  WriteAt(tk, 1, 1, u8"Größe 36 x 11, gelb auf rot"_cp);
  ShowMouse(tk);

  for (;;) {
    Event ev;
    GetEvent(tk, ev);
    if (ev.kind == evKey && ev.code == 'q') break;
    if (ev.kind == evKey && ev.code == 'f') {
      for (int i = 0; i < 21; ++i) CreateWindow(tk, 1 + i, 1, 10 + i, 5, 15, 2, "");
    }
    if (ev.kind == evKey && ev.code == 's') std::raise(SIGSEGV);
    if (ev.kind == evKey) {
      // The bottom row belongs to no window: the code is written to the
      // bare screen below them.
      char text[32];
      std::snprintf(text, sizeof text, "Taste 0x%04X ", ev.code);
      Window* out = tk.outputWindow;
      SelectWindow(tk, nullptr);
      WriteAt(tk, 0, MaxRow(tk), text);
      SelectWindow(tk, out);
    }
    if (ev.kind == evCloseBox || ev.kind == evSwitchWindow || ev.kind == evDragWindow) DispatchEvent(tk, ev);
  }
  HideMouse(tk);
  ShutdownScreen(tk);
  InstallFatalHandler(nullptr);
  console.reset();
  std::puts("Ende");
  return 0;
}
