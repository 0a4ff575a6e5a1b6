/*
 * Turns console input into Event records and carries out the toolkit's standard reaction to them.
 * PollEvent takes one input from the pending slot, the wheel, the keyboard or the mouse, in that
 * order, and lets hooks and window routing rewrite it into something more specific; WaitEvent
 * repeats this until something happens. The caller then passes the event to DispatchEvent, which
 * acts on windows or controls and blanks the kinds it has used up. Both record their result in the
 * shared lastEvent. Mouse positions start as screen cells and become relative to the active window
 * partway through PollEvent.
 */
#include "ui/event.h"

#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

// Flushes from KeyPressed are spaced this far apart, so a long computation
// that polls the keyboard often still shows its progress without spending
// its time comparing screens.
constexpr int kPollFlushIntervalMs = 50;

// Makes one press yield one event: without the wait, the next poll would find the button still
// down and report it again.
void WaitForRelease(Toolkit& tk) {
  for (;;) {
    const MouseState m = tk.console.ReadMouse();
    if (m.buttons == 0) return;
    // A key while a button seems held means the release was lost (outside
    // the terminal, for example); the key must not wait behind it.
    if (tk.console.KeyWaiting()) return;
    tk.console.Wait(-1);
  }
}

void RouteMouseToWindows(Toolkit& tk, Event& ev) {
  PageState& ps = tk.ActivePageState();
  Window* active = tk.activeWindow;
  // Walks from the back of the list, the topmost window, so the first one covering the cell
  // decides. If the active window is not switchable, other windows are skipped and the search goes
  // on below them.
  for (auto it = ps.windows.rbegin(); it != ps.windows.rend(); ++it) {
    Window* w = it->get();
    if (!w->Covers(ev.x, ev.y)) continue;
    if (w == active) {
      // An exact comparison: left together with another button is not a frame action and stays a
      // plain evMouse.
      if (ev.buttons != kMouseLeft) return;
      if (ev.y == w->y1 - 1) {
        if (w->closeBox && ev.x >= w->x1 && ev.x <= w->x1 + 2) {
          ev = Event{};
          ev.kind = evCloseBox;
        } else if (w->dragByFrame) {
          ev = Event{};
          ev.kind = evDragWindow;
        }
      } else if (w->scrollArrows && ev.x == w->x2 + 1 && ev.y >= w->y1 && ev.y <= w->y2) {
        // Both tests read ev before it is reset. With y1 = 5 and y2 = 15, row 5 gives flag 0, row
        // 15 gives flag 1, and the rows between give evNone, so the click is swallowed. In a
        // window one row high, up wins.
        const bool up = ev.y == w->y1;
        const bool down = ev.y == w->y2;
        ev = Event{};
        if (up || down) {
          ev.kind = evScrollArrow;
          ev.flag = up ? 0 : 1;
        }
      }
      return;
    }
    if (active && active->switchable) {
      ev = Event{};
      ev.kind = evSwitchWindow;
      ev.window = w;
      return;
    }
  }
}

// A waiting wheel notch as an evWheel event for the active window, wherever
// the pointer is (the window does not change, as with the arrow keys), its
// cell relative to the window's inner origin; the focused control may turn
// it into its own scroll event.
bool WheelEvent(Toolkit& tk, Event& ev) {
  ConsoleInput notch;
  if (!tk.console.TakeWheel(notch)) return false;
  ev = Event{};
  ev.kind = evWheel;
  ev.flag = notch.down ? 1 : 0;
  // Without an active window the cell stays in screen coordinates.
  ev.x = static_cast<std::int16_t>(notch.x - (tk.activeWindow ? tk.activeWindow->x1 : 0));
  ev.y = static_cast<std::int16_t>(notch.y - (tk.activeWindow ? tk.activeWindow->y1 : 0));
  Control* head = ControlListHead(tk).get();
  if (head && tk.hooks.controlMouse) tk.hooks.controlMouse(tk, *head, ev);
  return true;
}

}  // namespace

Event Event::Key(std::uint16_t code) {
  Event ev;
  ev.kind = evKey;
  ev.code = code;
  const auto low = static_cast<std::uint8_t>(code & 0xFF);
  // Code 0x1E61 gives ch 0x61, while 0x48E0 gives ch 0, so a cursor key is not mistaken for a
  // character.
  ev.ch = low == 0xE0 ? 0 : low;
  return ev;
}

Event& PendingEvent(Toolkit& tk) { return tk.events.pendingEvent; }
Event& LastEvent(Toolkit& tk) { return tk.events.lastEvent; }

void FlushProgress(Toolkit& tk) {
  const std::int64_t now = tk.console.NowMs();
  // After a flush at 1000 ms, a call at 1049 does nothing and one at 1050 flushes.
  if (now - tk.lastPollFlush >= kPollFlushIntervalMs) {
    tk.console.Flush();
    tk.lastPollFlush = now;
  }
}

void FlushNow(Toolkit& tk) {
  tk.console.Flush();
  // Restarts the interval, so a FlushProgress right after this does not send the screen again.
  tk.lastPollFlush = tk.console.NowMs();
}

bool KeyPressed(Toolkit& tk) {
  FlushProgress(tk);
  return tk.console.KeyWaiting();
}

std::uint16_t ReadKey(Toolkit& tk) { return tk.console.NextKey(); }

void GetMouse(Toolkit& tk, int& x, int& y, int& buttons) {
  const MouseState m = tk.console.ReadMouse();
  x = m.x;
  y = m.y;
  buttons = m.buttons;
  // The result can be negative when the pointer is left of or above the window's inner area.
  if (tk.mouse.relative && tk.activeWindow) {
    x -= tk.activeWindow->x1;
    y -= tk.activeWindow->y1;
  }
}

void HideMouse(Toolkit& tk) {
  // The terminal draws its own pointer; the counters keep the nesting that
  // callers and MouseShown rely on.
  if (tk.mouse.hideCounter == 0) ++tk.mouse.driverHideCounter;
  // Two calls give hideCounter 2 but driverHideCounter 1, as only the outermost call raises the
  // latter. The first ShowMouse then leaves the pointer hidden, the second brings both to 0.
  ++tk.mouse.hideCounter;
}

void ShowMouse(Toolkit& tk) {
  if (tk.mouse.hideCounter > 0) --tk.mouse.hideCounter;
  if (tk.mouse.hideCounter == 0 && tk.mouse.driverHideCounter > 0) --tk.mouse.driverHideCounter;
}

bool MouseShown(const Toolkit& tk) { return tk.mouse.driverHideCounter == 0; }

void PollEvent(Toolkit& tk, Event& ev) {
  tk.console.Flush();
  Event& pending = tk.events.pendingEvent;
  if (pending.kind != evNone) {
    // A pending event is returned as it was stored, without passing through hooks or routing. The
    // slot is emptied so that it is delivered once.
    ev = pending;
    pending = Event{};
    tk.events.lastEvent = ev;
    return;
  }
  ev = Event{};
  if (WheelEvent(tk, ev)) {
    tk.events.lastEvent = ev;
    return;
  }
  if (tk.console.KeyWaiting()) {
    ev = Event::Key(tk.console.NextKey());
    // The menu bar sees the key first. Controls get it only if it is still evKey afterwards, and
    // the Ctrl+Tab test below only if they left it alone too.
    if (tk.menuBar && tk.hooks.menuKey) tk.hooks.menuKey(tk, *tk.menuBar, ev);
    if (ev.kind == evKey) {
      Control* head = ControlListHead(tk).get();
      if (head && tk.hooks.controlKey) tk.hooks.controlKey(tk, *head, ev);
    }
    if (ev.kind == evKey && ev.code == kKeyCtrlTab && tk.activeWindow &&
        tk.ActivePageState().windows.size() >= 2 && tk.activeWindow->switchable) {
      // Names the bottom window rather than the one just beneath the active one, so repeated
      // presses can go round the windows.
      Window* bottom = tk.ActivePageState().windows.front().get();
      ev = Event{};
      ev.kind = evSwitchWindow;
      ev.window = bottom;
    }
    tk.events.lastEvent = ev;
    return;
  }
  const MouseState m = tk.console.ReadMouse();
  if (m.buttons != 0) {
    // ev is still empty here; if the hook leaves it evNone, the click is not the menu's and
    // becomes evMouse.
    if (tk.menuBar && tk.hooks.menuMouse) tk.hooks.menuMouse(tk, *tk.menuBar, ev);
    if (ev.kind == evNone) {
      ev.kind = evMouse;
      ev.buttons = m.buttons;
      ev.x = static_cast<std::int16_t>(m.x);
      ev.y = static_cast<std::int16_t>(m.y);
    }
    // A click in the bottom row becomes the key its hint stands for. It skips the window routing
    // below.
    if (ev.kind == evMouse && ev.y == MaxRow(tk)) {
      KeyHint* hints = KeyHintListHead(tk).get();
      if (hints && tk.hooks.keyHintCode) ev = Event::Key(tk.hooks.keyHintCode(tk, *hints, ev.x));
    }
    // Must come before the subtraction below, because windows are compared in screen cells.
    if (ev.kind == evMouse) RouteMouseToWindows(tk, ev);
    if (ev.kind == evMouse) {
      if (tk.activeWindow) {
        ev.x = static_cast<std::int16_t>(ev.x - tk.activeWindow->x1);
        ev.y = static_cast<std::int16_t>(ev.y - tk.activeWindow->y1);
      }
      Control* head = ControlListHead(tk).get();
      if (head && tk.hooks.controlMouse) tk.hooks.controlMouse(tk, *head, ev);
    }
    // Dragging and slider moves go on while the button is held, so these two kinds return at once.
    if (ev.kind != evDragWindow && ev.kind != evSliderClick) WaitForRelease(tk);
  }
  tk.events.lastEvent = ev;
}

void WaitEvent(Toolkit& tk, Event& ev) {
  // Saved before placeCursor runs, since the hook may show the cursor. A window with ownCursor
  // keeps its cursor where it put it.
  const bool wasVisible = tk.cursorVisible;
  Control* head = ControlListHead(tk).get();
  const bool ownCursor = tk.activeWindow != nullptr && tk.activeWindow->ownCursor;
  if (head && tk.hooks.placeCursor && !ownCursor) tk.hooks.placeCursor(tk, *head);
  for (;;) {
    PollEvent(tk, ev);
    if (ev.kind != evNone) break;
    tk.console.Wait(-1);
  }
  if (!wasVisible) HideCursor(tk);
}

void GetEvent(Toolkit& tk, Event& ev) { WaitEvent(tk, ev); }

void DispatchEvent(Toolkit& tk, Event& ev) {
  // The reactions may draw in other colours; the caller's attribute is put back afterwards.
  const std::uint8_t saved = tk.attr;
  switch (ev.kind) {
    case evSwitchWindow:
      ActivateWindow(tk, ev.window);
      break;
    case evCloseBox: {
      Window* w = tk.activeWindow;
      if (w) DisposeWindow(tk, w);
      break;
    }
    case evDragWindow:
      DragWindow(tk);
      break;
    default:
      // The range covers the control events 10 to 24. evWheel and evMouse lie outside it and
      // return unchanged.
      if (ev.kind == evKey || (ev.kind >= evListScroll && ev.kind <= evSliderKey)) {
        Control* head = ControlListHead(tk).get();
        if (head && tk.hooks.controlDispatch) tk.hooks.controlDispatch(tk, *head, ev);
      }
      break;
  }
  tk.attr = saved;
  // These kinds are finished here. Results such as evListChosen, evInputDone or evFileChosen, and
  // keys, keep their kind so the caller can act on them.
  switch (ev.kind) {
    case evSwitchWindow: case evCloseBox: case evListScroll: case evListSelect:
    case evInputClick: case evCheckToggle: case evButton: case evFileScroll:
    case evFileSelect: case evFileDir:
      ev.kind = evNone;
      break;
    default:
      break;
  }
  tk.events.lastEvent = ev;
}

void WaitCloseWindow(Toolkit& tk) {
  const Window* w = tk.activeWindow;
  // The size is copied before the loop, so the click test never reads the window after an event
  // has been dispatched.
  const int width = w ? w->Width() : 0;
  const int height = w ? w->Height() : 0;
  bool done = false;
  RunModalLoop(tk, {.handle =
                        [&](Event& ev) {
                          // CloseWindow below names no window. Disposing of this one here first
                          // would leave that call to act on whatever is active afterwards.
                          if (ev.kind != evCloseBox) DispatchEvent(tk, ev);
                          done = ev.kind == evKey || ev.kind == evCloseBox ||
                                 (ev.kind == evMouse && w && ev.x >= -1 && ev.x < width + 1 && ev.y >= -1 &&
                                  ev.y < height + 1);
                          return EventUse::kTaken;
                        },
                    .settle = [&] { return done; }});
  CloseWindow(tk);
}

bool HelpKey(Toolkit& tk, Event& ev, std::string_view topic, int section) {
  if (ev.kind != evKey) return false;
  if (ev.code != kKeyF1 && ev.code != kKeyAltF1 && ev.code != kKeyShiftF1) return false;
  // The code tells the hook which of the three keys was pressed. Without a hook the key is still
  // consumed.
  if (tk.help) tk.help(tk, ev.code, topic, section);
  ev.kind = evNone;
  return true;
}

}  // namespace kw
