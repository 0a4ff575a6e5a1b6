#include "ui/virtual/virtual_console.h"

#include <cstdio>
#include <cstdlib>

#include "text/cp437.h"

namespace kw {

namespace {
// A test whose loop never ends on the keys it gets would otherwise spin for
// ever; it stops loudly instead.
constexpr int kMaxExhaustedWaits = 10000;
}  // namespace

VirtualConsole::VirtualConsole(int columns, int rows) : VirtualConsole(columns, rows, {columns, rows}) {}

VirtualConsole::VirtualConsole(int columns, int rows, TerminalSize device) : device_(device) {
  SetScreenSize(columns, rows);
}

void VirtualConsole::PushKey(std::uint16_t code) { Push(ConsoleInput::Key(code)); }

void VirtualConsole::PushKeys(std::initializer_list<std::uint16_t> codes) {
  for (const auto c : codes) PushKey(c);
}

void VirtualConsole::PushText(std::u8string_view text) {
  // Without the cast a signed char would be sign-extended: ß is 0xE1 in CP437 and would become key
  // code 0xFFE1.
  for (const char c : Utf8ToCp437(text)) PushKey(static_cast<unsigned char>(c));
}

void VirtualConsole::PushBytes(std::string_view bytes) { parser_.Feed(bytes, now_); }

void VirtualConsole::PushMouse(int x, int y, std::uint8_t buttons) {
  scriptedButtons_ = buttons;
  lastX_ = x;
  lastY_ = y;
  Push(ConsoleInput::Mouse(x, y, buttons));
}

void VirtualConsole::Click(int x, int y, std::uint8_t buttons) {
  PushMouse(x, y, buttons);
  PushMouse(x, y, 0);
}

void VirtualConsole::Drag(int x0, int y0, int x1, int y1) {
  PushMouse(x0, y0, kMouseLeft);
  PushMouse(x1, y1, kMouseLeft);
  PushMouse(x1, y1, 0);
}

std::string VirtualConsole::Row(int y) const {
  std::string out;
  if (y < 0 || y >= Rows()) return out;
  for (int x = 0; x < Columns(); ++x) AppendUtf8(out, kCp437ToUnicode[CharAt(x, y)]);
  return out;
}

std::vector<std::string> VirtualConsole::Screen() const {
  std::vector<std::string> rows;
  for (int y = 0; y < Rows(); ++y) rows.push_back(Row(y));
  return rows;
}

unsigned char VirtualConsole::CharAt(int x, int y) const { return CellChar(GetCell(DisplayPage(), x, y)); }
std::uint8_t VirtualConsole::AttrAt(int x, int y) const { return CellAttr(GetCell(DisplayPage(), x, y)); }

void VirtualConsole::Flush() { ++flushes_; }

void VirtualConsole::Pump() {
  decoded_.clear();
  parser_.Decode(now_, decoded_);
  for (const auto& in : decoded_) Push(in);
}

void VirtualConsole::WaitDevice(int timeout_ms) {
  // A prefix the parser holds is resolved by letting its time pass, as a
  // real wait would.
  const int escWait = parser_.TimeoutMs(now_);
  if (escWait >= 0) {
    now_ += escWait;
    Pump();
    if (!QueueEmpty()) return;
  }
  if (timeout_ms >= 0) {
    now_ += timeout_ms;
    return;
  }
  if (onScriptEnd) {
    // Called once: the test looks at the screen as it waits, and may go on
    // with more script.
    const std::function<void()> hook = std::move(onScriptEnd);
    onScriptEnd = nullptr;
    hook();
    Pump();
    if (!QueueEmpty()) return;
  }
  if (++exhausted_ > kMaxExhaustedWaits) {
    std::fputs("virtual console: script exhausted, the program keeps waiting\n", stderr);
    std::abort();
  }
  if (Mouse().buttons != 0) {
    Push(ConsoleInput::Mouse(Mouse().x, Mouse().y, 0));
    return;
  }
  Push(ConsoleInput::Key(exhaustedKey));
}

}  // namespace kw
