/*
 * Takes the controlling terminal into raw mode with the program's screen and key modes, and gives
 * it back. Open saves the settings and prepares both sequences, then Enter and Leave switch back
 * and forth, with g_entered making repeated calls harmless. The signal handlers share this state
 * and call RestoreNow themselves, so the saved settings and sequences must be ready before they
 * are installed.
 */
#include "ui/terminal/tty.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "ui/terminal/tty_internal.h"

namespace kw::tty {

namespace detail {

void RawWrite(std::string_view s) {
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(g_fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: write() and tcsetattr() only.
void RestoreNow() {
  if (g_fd < 0 || !g_entered) return;
  // Cleared before the write, so a handler that interrupts the restore does not send the leave
  // sequence a second time.
  g_entered = 0;
  RawWrite(g_leave);
  ::tcsetattr(g_fd, TCSANOW, &g_saved);
}

// Starts from the saved settings, so repeated calls give the same result. With ISIG off Ctrl+C
// arrives as a byte instead of SIGINT, and with ICRNL off Return stays distinct from Ctrl+J.
void MakeRaw() {
  termios raw = g_saved;
  raw.c_iflag &= static_cast<tcflag_t>(~(BRKINT | ICRNL | INPCK | ISTRIP | IXON));
  raw.c_cflag |= CS8;
  raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | IEXTEN | ISIG));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(g_fd, TCSANOW, &raw);
}

}  // namespace detail

using namespace detail;

int Open(bool cursorStyles, std::string_view keypadOn, std::string_view keypadOff) {
  if (g_fd >= 0) return g_fd;
  // The keypad goes to application mode after the program's modes and back
  // before the terminal's own are restored.
  g_enterBuf.assign(kEnter);
  g_enterBuf.append(keypadOn);
  g_leaveBuf.assign(keypadOff);
  g_leaveBuf.append(cursorStyles ? kLeaveWithCursorStyle : kLeavePlain);
  // These are views into the buffers, which must not change while the terminal is taken.
  g_enter = g_enterBuf;
  g_leave = g_leaveBuf;
  const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (::tcgetattr(fd, &g_saved) != 0) {
    ::close(fd);
    return -1;
  }
  // Set only once g_saved is filled, since RestoreNow applies g_saved as soon as there is a
  // descriptor and the terminal is entered.
  g_fd = fd;
  // Non-blocking, so a handler cannot hang on a full pipe and TakeResized can read until it is
  // empty. Without a pipe, g_resized still records the resize.
  if (::pipe2(g_wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) g_wake = {-1, -1};
  InstallHandlers();
  Enter();
  return g_fd;
}

void Enter() {
  if (g_fd < 0 || g_entered) return;
  MakeRaw();
  RawWrite(g_enter);
  g_entered = 1;
}

void Leave() { RestoreNow(); }

void TakeForeground() {
  if (g_fd < 0) return;
  const pid_t group = ::getpgrp();
  if (::tcgetpgrp(g_fd) == group) return;
  // A background group that sets the foreground is sent SIGTTOU, which
  // would stop the program.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old {};
  ::sigaction(SIGTTOU, &ignore, &old);
  ::tcsetpgrp(g_fd, group);
  ::sigaction(SIGTTOU, &old, nullptr);
}

bool Entered() { return g_entered != 0; }

void Close() {
  // Must come before the close, as it writes through g_fd.
  RestoreNow();
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
}

void WaitAnyKeyCooked() {
  if (g_fd < 0) return;
  termios now{};
  if (::tcgetattr(g_fd, &now) != 0) return;
  // Based on the current settings with ISIG untouched, so Ctrl+C keeps its usual effect here.
  termios raw = now;
  raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(g_fd, TCSANOW, &raw);
  std::array<char, 64> buf{};
  for (;;) {
    // One read takes up to 64 bytes, so a key that sends several is normally consumed whole; end
    // of input or an error also ends the wait.
    const ssize_t n = ::read(g_fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  ::tcsetattr(g_fd, TCSANOW, &now);
}

bool Size(int& columns, int& rows) {
  winsize ws{};
  if (g_fd < 0 || ::ioctl(g_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  columns = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

void WriteAll(std::string_view bytes) {
  if (g_fd >= 0) RawWrite(bytes);
}

std::string_view EnterSequence() { return g_enter; }
std::string_view LeaveSequence() { return g_leave; }

}  // namespace kw::tty
