// The toolkit's state: pages and their window stacks, the current attribute,
// the cursor, the error status, the event and mouse state, and the console it
// draws on. One Toolkit is made per program (tests make their own).
//
// Controls, menus and key hints plug in through ToolkitHooks: the window and
// event code calls them at the points where a control, a menu bar or a key
// hint has its say, and does nothing there while a hook is empty.
//
// The program starts the toolkit like this:
//   auto console = TerminalConsole::Open();   // nullptr: no terminal
//   Toolkit tk(*console);
//   InitToolkit(tk);
//   InstallToolkitParts(tk);                  // controls, menus, key hints
//   InstallFatalHandler(&tk);                 // engine fatal stops
// A child shell runs between tk.console.Suspend() and tk.console.Resume().
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "ui/console.h"
#include "ui/event.h"
#include "ui/modes.h"
#include "ui/window.h"

namespace kw {

struct ToolkitHooks {
  // ---- controls ----
  // PollEvent with a key event and a focused control: the translation by the
  // control's kind, and Tab / Shift+Tab to evFocusNext. `focused` is the head
  // of the current control list.
  std::function<void(Toolkit&, Control& focused, Event& ev)> controlKey;
  // PollEvent with an evMouse that no window took, coordinates already
  // relative to the active window: the focused control first, then every
  // control of the list.
  std::function<void(Toolkit&, Control& focused, Event& ev)> controlMouse;
  // DispatchEvent for evKey and the kinds 10..24: the focused control's
  // reaction. Consumed keys and evFocusNext come back as evNone.
  std::function<void(Toolkit&, Control& focused, Event& ev)> controlDispatch;
  // Called by WaitEvent before it waits: shows and places the cursor for the
  // focused control.
  std::function<void(Toolkit&, Control& focused)> placeCursor;

  // ---- menus ----
  // PollEvent with a key event while a menu bar is installed: when the code
  // is one of the bar's hotkeys, run the menu and leave its result in ev.
  std::function<void(Toolkit&, MenuBar& bar, Event& ev)> menuKey;
  // PollEvent with a mouse button down while a menu bar is installed: the
  // menu bar's share of the press; may set ev to evMenu. ev is evNone on entry.
  std::function<void(Toolkit&, MenuBar& bar, Event& ev)> menuMouse;
  // Hides (if shown) and uninstalls the installed bar (OpenWindow).
  std::function<void(Toolkit&)> removeMenuBar;
  // Installs a bar again (CloseWindow).
  std::function<void(Toolkit&, MenuBar* bar)> setMenuBar;

  // ---- key hints ----
  // Draws the bottom row from the current owner's hints (DrawKeyHints).
  std::function<void(Toolkit&)> drawKeyHints;
  // The key code of the hint under (or left of) column x of the list.
  std::function<std::uint16_t(Toolkit&, const KeyHint& head, int x)> keyHintCode;
};

struct EventState {
  Event pendingEvent;
  Event lastEvent;
  // 0 normal; 1 next key literal (Ctrl+P); 10 special character (Ctrl+U);
  // 11 place key (Ctrl+O).
  std::uint8_t inputMode = 0;
  // Insert or overwrite in input lines, shared by all input lines.
  bool insertMode = true;
};

struct MouseCounters {
  bool present = false;
  // The toolkit's hide counter: the pointer is shown while it is 0.
  int hideCounter = 1;
  // The driver's own hide counter (MouseShown reports it).
  int driverHideCounter = 1;
  // Mouse coordinates relative to the active window.
  bool relative = true;
};

// How a fatal stop reaches the user: lines on the console after the screen
// was given back, a wait for one key, and the end of the process. Tests
// replace them.
struct FatalOutput {
  // One line of CP437 text; attr 0 means the terminal's normal colours.
  std::function<void(std::string_view cp437, std::uint8_t attr)> line;
  std::function<void()> waitKey;
  std::function<void(int exit_code)> exit;
};

struct Toolkit {
  explicit Toolkit(Console& c);
  ~Toolkit();
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  Console& console;
  std::array<PageState, kVideoPages> pages;
  int activePage = 0;
  int writePage = 0;
  std::uint8_t attr = 7;
  Window* activeWindow = nullptr;
  Window* outputWindow = nullptr;
  bool redrawEnabled = true;
  bool keyHintLineEnabled = true;
  bool cursorVisible = true;
  std::uint8_t cursorTop = 16;
  std::uint8_t cursorBottom = 17;
  WindowOptions options;
  std::vector<WindowContext> contexts;

  // Cached screen size (MaxColumn, MaxRow) and the current mode code.
  int maxColumn = 79;
  int maxRow = 24;
  int screenMode = kDefaultScreenMode;
  AdapterFlags adapter;

  std::int8_t toolkitError = 0;
  std::int8_t errorThreshold = -20;

  EventState events;
  MouseCounters mouse;

  // The installed menu bar and whether it is shown (kept by the menu code).
  MenuBar* menuBar = nullptr;
  bool menuBarShown = false;

  ToolkitHooks hooks;
  // F1 (window topic), Alt+F1 (last help page), Shift+F1 (keyboard overview
  // section of the window, 0 when it has none).
  std::function<void(Toolkit&, std::uint16_t key, std::string_view topic, int section)> help;
  FatalOutput fatal;
  // Largest allocatable block in bytes (LargestFreeBlock unless replaced).
  std::function<std::int64_t()> freeMemory;
  // When KeyPressed last flushed the screen (console clock).
  std::int64_t lastPollFlush = -1000;

  PageState& WritePageState() { return pages[static_cast<std::size_t>(writePage)]; }
  PageState& ActivePageState() { return pages[static_cast<std::size_t>(activePage)]; }
};

// The head of the current control list: the active window's, or the active
// page's desktop list when no window is active.
ControlPtr& ControlListHead(Toolkit& tk);
// The same for key hints.
KeyHintPtr& KeyHintListHead(Toolkit& tk);

}  // namespace kw
