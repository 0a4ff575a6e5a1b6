// A console in memory for tests: keys, raw terminal bytes and mouse actions
// are scripted in; the displayed screen is read back as UTF-8 text lines and
// attributes; the cursor position and shape are readable. Time is a counter
// the test advances.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/console.h"
#include "ui/terminal/key_parser.h"

namespace kw {

class VirtualConsole : public Console {
 public:
  // A screen of columns x rows on a device of the given size (by default
  // the same).
  VirtualConsole(int columns = 80, int rows = 25);
  VirtualConsole(int columns, int rows, TerminalSize device);

  // ---- script ----
  void PushKey(std::uint16_t code);
  void PushKeys(std::initializer_list<std::uint16_t> codes);
  // Every character of the UTF-8 text as its CP437 key.
  void PushText(std::u8string_view text);
  // Raw terminal bytes, decoded as the terminal console decodes them.
  void PushBytes(std::string_view bytes);
  void PushMouse(int x, int y, std::uint8_t buttons);
  // Press and release at one cell.
  void Click(int x, int y, std::uint8_t buttons = kMouseLeft);
  // Press at (x0, y0), move to (x1, y1) in one step, release there.
  void Drag(int x0, int y0, int x1, int y1);
  // One notch of the mouse wheel with the pointer at a cell (`down`: towards
  // the user, as the terminal's button 5).
  void Wheel(int x, int y, bool down) { Push(ConsoleInput::Wheel(x, y, down)); }
  void AdvanceTime(std::int64_t ms) { now_ += ms; }

  // ---- screen ----
  // Row y of the displayed page as UTF-8 (every cell one character).
  std::string Row(int y) const;
  std::vector<std::string> Screen() const;
  unsigned char CharAt(int x, int y) const;
  std::uint8_t AttrAt(int x, int y) const;
  int CursorColumn() const { return CursorX(DisplayPage()); }
  int CursorRow() const { return CursorY(DisplayPage()); }

  // Flushes so far, and the screens they showed.
  int FlushCount() const { return flushes_; }
  // Waits that found no scripted input left; the console then answers with
  // a release of held buttons or with `exhaustedKey`.
  int ExhaustedWaits() const { return exhausted_; }
  std::uint16_t exhaustedKey = 27;
  // Called the first time a wait finds no scripted input left (and then
  // cleared), before the console answers: a test reads the screen as it
  // waits there, and input the hook scripts is what the wait gets.
  std::function<void()> onScriptEnd;

  void SetDeviceSize(TerminalSize size) { device_ = size; }
  TerminalSize DeviceSize() const override { return device_; }
  int ColorCount() const override { return 16; }
  void Flush() override;
  std::int64_t NowMs() override { return now_; }
  void Suspend() override { suspended_ = true; }
  void Resume() override { suspended_ = false; }
  void WaitAnyKey() override {}
  bool HasMouse() const override { return true; }
  bool Suspended() const { return suspended_; }

 protected:
  void Pump() override;
  void WaitDevice(int timeout_ms) override;

 private:
  TerminalSize device_;
  std::int64_t now_ = 0;
  KeyParser parser_;
  std::vector<ConsoleInput> decoded_;
  int flushes_ = 0;
  int exhausted_ = 0;
  bool suspended_ = false;
  std::uint8_t scriptedButtons_ = 0;
  int lastX_ = 0;
  int lastY_ = 0;
};

}  // namespace kw
