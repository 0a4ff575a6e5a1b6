// Toolkit events: the event record and its kinds, and the keyboard and mouse
// operations that produce and route them.
#pragma once

#include <cstdint>
#include <string_view>

namespace kw {

struct Toolkit;
struct Window;
struct Control;

enum EventKind : std::uint8_t {
  evNone = 0,
  evKey = 1,
  evMouse = 2,
  evSwitchWindow = 3,
  evCloseBox = 4,
  evScrollArrow = 6,
  evDragWindow = 7,
  evMenu = 9,
  evListScroll = 10,
  evListChosen = 11,
  evListSelect = 12,
  evFocusNext = 13,
  evInputClick = 14,
  evInputDone = 15,
  evCheckDone = 16,
  evCheckToggle = 17,
  evButton = 18,
  evFileScroll = 19,
  evFileSelect = 20,
  evFileChosen = 21,
  evFileDir = 22,
  evSliderClick = 23,
  evSliderKey = 24,
  evWheel = 25,
};

// Lines one notch of the mouse wheel scrolls.
inline constexpr std::uint8_t kWheelLines = 3;

// One event. The fields a kind uses:
//   evKey, evSliderKey: code, ch
//   evListScroll, evFileScroll: code, ch, repeat (a wheel notch scrolls
//     several lines with one event)
//   evMouse: buttons, x, y
//   evWheel: flag (0 away from the user, like Up; 1 towards, like Down), x, y
//   evSwitchWindow: window; evFocusNext, evButton: control
//   evListChosen, evListSelect, evFileSelect, evFileChosen, evFileDir: index, flag
//   evScrollArrow, evInputDone, evCheckDone: flag
//   evMenu: menu, item
//   evInputClick: position, control
//   evSliderClick: row, sliderPosition
// Every field keeps its value type apart, so reading a field of another kind
// gives its default, never a reinterpretation of other bytes.
struct Event {
  EventKind kind = evNone;
  std::uint16_t code = 0;
  std::uint8_t ch = 0;
  std::uint8_t buttons = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  Window* window = nullptr;
  Control* control = nullptr;
  std::uint32_t index = 0;  // an entry number: a file list may hold more than 65,535
  std::uint8_t flag = 0;
  std::uint8_t menu = 0;
  std::uint8_t item = 0;
  std::uint8_t position = 0;
  std::uint16_t row = 0;
  std::uint16_t sliderPosition = 0;
  std::uint8_t repeat = 1;

  // A key event with the char byte derived from the code: the low byte,
  // or 0 when the low byte is the 0xE0 prefix of a cursor-block key.
  static Event Key(std::uint16_t code);
};

// The lines an evWheel scrolls a window that scrolls by itself: negative
// (as Up kWheelLines times) or positive (as Down).
inline int WheelLines(const Event& ev) { return ev.flag == 0 ? -kWheelLines : kWheelLines; }

// The program's wait for an event: WaitEvent.
void GetEvent(Toolkit& tk, Event& ev);
// Places the cursor for the focused control, polls until an event arrives
// (sleeping between polls), then restores the cursor visibility.
void WaitEvent(Toolkit& tk, Event& ev);
// One poll; ev.kind is evNone when nothing happened.
void PollEvent(Toolkit& tk, Event& ev);
// The toolkit's default reaction; consumed events come back as evNone.
void DispatchEvent(Toolkit& tk, Event& ev);
// Event loop of a read-only window: ends on a key, the close box or a click
// on the window, then CloseWindow.
void WaitCloseWindow(Toolkit& tk);

// The event the next PollEvent returns first (kind evNone = empty).
Event& PendingEvent(Toolkit& tk);
// The last event PollEvent returned or DispatchEvent passed on.
Event& LastEvent(Toolkit& tk);

// Calls the help hook for F1, Alt+F1 and Shift+F1 with the window's topic and
// keyboard-overview section and consumes the key; returns whether it did.
bool HelpKey(Toolkit& tk, Event& ev, std::string_view topic, int section = 0);

// Whether a key is waiting; while work runs and polls this, what was drawn
// reaches the screen at most every 50 ms.
bool KeyPressed(Toolkit& tk);
// Progress output while work runs (a count, a dot): shown on the screen if
// the last such flush is at least 50 ms ago, so the work is not slowed by
// sending the screen.
void FlushProgress(Toolkit& tk);
// Shows what was drawn at once (a message that work now begins).
void FlushNow(Toolkit& tk);
// Reads one key (waiting for it) and gives its key code.
std::uint16_t ReadKey(Toolkit& tk);
// Pointer cell (relative to the active window's inner origin while
// mouseRelative is set) and button bits (1 left, 2 right, 4 middle).
void GetMouse(Toolkit& tk, int& x, int& y, int& buttons);
void ShowMouse(Toolkit& tk);
void HideMouse(Toolkit& tk);
bool MouseShown(const Toolkit& tk);

}  // namespace kw
