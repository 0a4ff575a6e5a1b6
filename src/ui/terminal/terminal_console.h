// The console of the real program: the controlling terminal in raw mode on
// the alternate screen, drawn by our own writer and read by our own parser.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/console.h"
#include "ui/terminal/key_parser.h"
#include "ui/terminal/screen_writer.h"
#include "ui/terminal/too_small_screen.h"

namespace kw {

class TerminalConsole : public Console {
 public:
  // Takes over the controlling terminal; nullptr when there is none.
  static std::unique_ptr<TerminalConsole> Open();
  ~TerminalConsole() override;

  TerminalSize DeviceSize() const override { return size_; }
  int ColorCount() const override { return colors_; }
  void Flush() override;
  std::int64_t NowMs() override;
  void Suspend() override;
  void Resume() override;
  void WaitAnyKey() override;
  bool HasMouse() const override { return true; }

  // Bytes written by all flushes so far.
  std::uint64_t BytesWritten() const { return bytesWritten_; }

 protected:
  void Pump() override;
  void WaitDevice(int timeout_ms) override;

 private:
  TerminalConsole(int fd, int colors, bool cursorStyles);
  void CheckResize();
  // Feeds every byte the terminal has sent so far to the parser.
  void ReadArrived();
  bool TooSmall() const { return TerminalTooSmall(size_, Columns(), Rows()); }

  int fd_;
  int colors_;
  bool cursorStyles_;
  TerminalSize size_;
  KeyParser parser_;
  ScreenWriter writer_;
  std::uint64_t flushedGeneration_ = 0;
  std::uint64_t bytesWritten_ = 0;
  std::string out_;
  std::vector<Cell> tooSmallCells_;
  std::vector<ConsoleInput> decoded_;
  std::int64_t lastRead_ = -1;
  bool inputReady_ = false;
};

}  // namespace kw
