#include "ui/terminal/terminal_console.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>

#include "ui/terminal/terminfo.h"
#include "ui/terminal/too_small_screen.h"
#include "ui/terminal/tty.h"

namespace kw {

std::unique_ptr<TerminalConsole> TerminalConsole::Open() {
  // The capabilities are read from the terminal named by TERM before the
  // terminal is taken over.
  const TerminfoCapabilities caps = ReadTerminfo(STDOUT_FILENO);
  const int fd = tty::Open(caps.cursorStyles, caps.keypadOn, caps.keypadOff);
  if (fd < 0) return nullptr;
  return std::unique_ptr<TerminalConsole>(new TerminalConsole(fd, caps.colors, caps.cursorStyles));
}

TerminalConsole::TerminalConsole(int fd, int colors, bool cursorStyles)
    : fd_(fd), colors_(colors), cursorStyles_(cursorStyles) {
  int c = 0, r = 0;
  // When the size can't be read, size_ keeps its initial value.
  if (tty::Size(c, r)) size_ = {c, r};
}

// The descriptor belongs to tty, which restores the terminal before closing it.
TerminalConsole::~TerminalConsole() { tty::Close(); }

std::int64_t TerminalConsole::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TerminalConsole::CheckResize() {
  if (!tty::TakeResized()) return;
  const bool wasTooSmall = TooSmall();
  int c = 0, r = 0;
  if (tty::Size(c, r)) size_ = {c, r};
  // What arrived before the grown terminal shows the screen again was typed
  // on the message (a busy program reads it only now): it is read and
  // dropped, not taken by the screen.
  if (wasTooSmall && !TooSmall()) {
    ReadArrived();
    parser_.Decode(NowMs(), decoded_);
    decoded_.clear();
  }
  // After every change of size the whole screen (or the message that the
  // terminal is too small) is sent again.
  writer_.Invalidate();
  Touch();
}

void TerminalConsole::Flush() {
  if (!tty::Entered()) return;
  CheckResize();
  if (Generation() == flushedGeneration_) return;
  FrameInput f;
  const int page = DisplayPage();
  if (TooSmall()) {
    // The message takes the whole terminal; grown again, the frame of the
    // other size makes the writer send the whole screen as it is now.
    tooSmallCells_ = TooSmallScreen(size_, Columns(), Rows());
    f.cells = tooSmallCells_.data();
    f.columns = f.visibleColumns = size_.columns;
    f.rows = f.visibleRows = size_.rows;
    f.cursorHidden = true;
  } else {
    f.cells = PageData(page);
    f.columns = Columns();
    f.rows = Rows();
    f.visibleColumns = size_.columns;
    f.visibleRows = size_.rows;
    f.cursorX = CursorX(page);
    f.cursorY = CursorY(page);
    f.cursorHidden = CursorHidden();
  }
  f.cursorTop = CursorTop();
  f.colors = colors_;
  f.cursorStyles = cursorStyles_;
  f.blinking = Blinking();
  out_.clear();
  writer_.Render(f, out_);
  if (!out_.empty()) {
    tty::WriteAll(out_);
    bytesWritten_ += out_.size();
  }
  flushedGeneration_ = Generation();
}

void TerminalConsole::Pump() {
  CheckResize();
  // Long computations ask for keys between every two steps; the terminal is
  // read at most once a millisecond then, unless a wait saw input arrive.
  const std::int64_t now = NowMs();
  if (!inputReady_ && now == lastRead_ && !parser_.Pending()) return;
  inputReady_ = false;
  lastRead_ = now;
  ReadArrived();
  decoded_.clear();
  parser_.Decode(NowMs(), decoded_);
  // While the terminal is too small the user sees only the message: what is
  // typed or clicked then would act on a screen nobody sees.
  if (TooSmall()) return;
  for (const auto& in : decoded_) Push(in);
}

void TerminalConsole::ReadArrived() {
  std::array<char, 4096> buf{};
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
    // A terminal that hung up reports it without input, or input that
    // ends (a read of nothing, or EIO): nothing will ever arrive again.
    if ((p.revents & POLLIN) == 0) {
      if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) tty::EndAfterHangUp();
      break;
    }
    const ssize_t n = ::read(fd_, buf.data(), buf.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n == 0 || (n < 0 && errno == EIO)) tty::EndAfterHangUp();
    if (n < 0) break;
    parser_.Feed(std::string_view(buf.data(), static_cast<std::size_t>(n)), NowMs());
  }
}

void TerminalConsole::WaitDevice(int timeout_ms) {
  const int escWait = parser_.TimeoutMs(NowMs());
  if (escWait >= 0 && (timeout_ms < 0 || escWait < timeout_ms)) timeout_ms = escWait;
  std::array<pollfd, 2> p{{{fd_, POLLIN, 0}, {tty::WakeFd(), POLLIN, 0}}};
  const nfds_t n = tty::WakeFd() >= 0 ? 2 : 1;
  // A hang-up counts as input, so that the next read finds it.
  if (::poll(p.data(), n, timeout_ms) > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0)
    inputReady_ = true;
}

void TerminalConsole::Suspend() { tty::Leave(); }

void TerminalConsole::Resume() {
  // Comes before Enter because changing terminal settings from a background process group normally
  // raises SIGTTOU.
  tty::TakeForeground();
  tty::Enter();
  writer_.Invalidate();
  Touch();
}

void TerminalConsole::WaitAnyKey() { tty::WaitAnyKeyCooked(); }

}  // namespace kw
