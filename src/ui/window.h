// Windows and video pages: the records the toolkit keeps for every framed
// window and for each of the eight pages with its stack of up to 20 windows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "text/short_str.h"
#include "ui/console.h"

namespace kw {

// Controls, key hints and menu bars are records of the controls and menus
// code; windows and pages own their control and key-hint lists through the
// lists' heads.
struct Control;
struct KeyHint;
struct MenuBar;

// Owners of a whole control list and a whole key-hint list, given by their
// heads; each deleter releases every record of its list (they are defined
// with the records, in controls.cpp and keyhints.cpp).
struct ControlListDeleter {
  void operator()(Control* head) const;
};
struct KeyHintListDeleter {
  void operator()(KeyHint* head) const;
};
using ControlPtr = std::unique_ptr<Control, ControlListDeleter>;
using KeyHintPtr = std::unique_ptr<KeyHint, KeyHintListDeleter>;

inline constexpr int kWindowsPerPage = 20;
inline constexpr std::size_t kMaxTitle = 40;

struct Window {
  // Inner rectangle in screen cells; the frame lies one cell outside.
  std::uint8_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // (x2 - x1 + 1) * (y2 - y1 + 1) cells, row-major.
  std::vector<Cell> contents;
  // The window's current attribute while another window is the output window.
  std::uint8_t textAttr = 7;
  // Attribute of frame, title, close box and scroll arrows.
  std::uint8_t frameAttr = 7;
  // Window-relative cursor, saved while another window is the output window.
  std::int16_t cursorX = 0, cursorY = 0;
  // The title as shown: at most 40 characters, padded with one blank on each
  // side when it is shorter than the frame.
  ShortStr<kMaxTitle + 2> title;
  bool closeBox = true;
  bool scrollArrows = false;
  bool dragByFrame = true;
  bool switchable = true;
  // The window keeps the text cursor where it put it: waiting for an event
  // does not move it to the focused control (a list drawn by the window
  // itself shows its own typing position).
  bool ownCursor = false;
  // Head of the control list (the focused control) and of the key-hint list.
  ControlPtr controls;
  KeyHintPtr keyHints;

  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
  // True when the cell lies under the window or its frame.
  bool Covers(int x, int y) const {
    return x >= x1 - 1 && x <= x2 + 1 && y >= y1 - 1 && y <= y2 + 1;
  }
};

struct PageState {
  // Stacking order: windows[0] is the bottom, windows.back() the top.
  std::vector<std::unique_ptr<Window>> windows;
  // Copy of the page taken when its first window was created (empty = none).
  std::vector<Cell> background;
  std::uint8_t screenAttr = 7;
  std::uint8_t border = 0;
  Window* outputWindow = nullptr;
  Window* activeWindow = nullptr;
  // The screen may differ from the composition of background and windows.
  bool dirty = false;
  // Blink setting of the page: off means attribute bit 7 selects a bright
  // background.
  bool blink = false;
  ControlPtr desktopControls;
  KeyHintPtr desktopKeyHints;

  bool HasBackground() const { return !background.empty(); }
  Window* Top() const { return windows.empty() ? nullptr : windows.back().get(); }
  // Slot index of win (0 = bottom) or -1.
  int SlotOf(const Window* win) const;
};

// Options copied into every window created afterwards.
struct WindowOptions {
  bool closeBox = true;
  bool scrollArrows = false;
  bool dragByFrame = true;
  bool switchable = true;
};

// One entry per OpenWindow, undone by the matching CloseWindow.
struct WindowContext {
  bool switchable = true;
  bool cursorVisible = true;
  int cursorX = 0;
  int cursorY = 0;
  MenuBar* menuBar = nullptr;
};

}  // namespace kw
