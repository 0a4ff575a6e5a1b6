// A test bench for screens and dialogs on the virtual console: a toolkit with
// the controls, menus and key hints installed, a script of keys and clicks
// queued before the dialog runs, and the screen read back afterwards. When
// the script runs out while something still waits for input, the console
// answers with Esc (and releases held buttons), so a dialog always ends;
// ScriptRanOut() tells a test that this happened.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ui/event.h"
#include "ui/toolkit.h"
#include "ui/virtual/virtual_console.h"

namespace kw {

class UiHarness {
 public:
  explicit UiHarness(int columns = 80, int rows = 25);
  ~UiHarness();
  UiHarness(const UiHarness&) = delete;
  UiHarness& operator=(const UiHarness&) = delete;

  Toolkit& tk() { return tk_; }
  VirtualConsole& console() { return console_; }

  // ---- script ----
  UiHarness& Keys(std::initializer_list<std::uint16_t> codes);
  // Every character of the UTF-8 text as its CP437 key.
  UiHarness& Type(std::u8string_view text);
  // Press and release at a screen cell.
  UiHarness& Click(int x, int y, std::uint8_t buttons = kMouseLeft);
  UiHarness& Press(int x, int y, std::uint8_t buttons = kMouseLeft);
  UiHarness& Move(int x, int y, std::uint8_t buttons = kMouseLeft);
  UiHarness& Release(int x, int y);
  // One notch of the mouse wheel with the pointer at a screen cell.
  UiHarness& Wheel(int x, int y, bool down);

  // ---- running ----
  // One PollEvent: evNone when the input was used up by something that
  // gives no event.
  Event Poll();
  // One GetEvent: the event as the window's loop sees it, before dispatching.
  Event Next();
  // GetEvent and DispatchEvent: the event as it comes back from dispatching.
  Event NextDispatched();
  // Events dispatched until the script is used up; returns the events as
  // they came back from DispatchEvent, evNone ones left out.
  std::vector<Event> DispatchAll();
  bool ScriptRanOut() const { return console_.ExhaustedWaits() > 0; }

  // ---- screen ----
  // Row y of the displayed page as UTF-8.
  std::string Row(int y) const { return console_.Row(y); }
  // count cells of row y from column x, as UTF-8.
  std::string Cells(int x, int y, int count) const;
  std::uint8_t AttrAt(int x, int y) const { return console_.AttrAt(x, y); }
  unsigned char CharAt(int x, int y) const { return console_.CharAt(x, y); }

  // Help requests that reached the help hook: key, topic and keyboard-overview
  // section.
  struct HelpCall {
    std::uint16_t key = 0;
    std::string topic;
    int section = 0;
  };
  const std::vector<HelpCall>& HelpCalls() const { return helpCalls_; }

 private:
  VirtualConsole console_;
  Toolkit tk_;
  std::vector<HelpCall> helpCalls_;
};

}  // namespace kw
