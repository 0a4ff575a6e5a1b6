#include "ui/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace kw::tty {

namespace {

// Alternate screen; save and switch on metaSendsEscape so Alt+key arrives
// as Esc + key; modifyOtherKeys for Ctrl+Tab and Ctrl+Return; mouse press,
// drag and release in SGR form; cursor hidden until the first flush.
constexpr std::string_view kEnter =
    "\x1b[?1049h\x1b[?1036s\x1b[?1036h\x1b[>4;1m\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?25l\x1b[0m\x1b[2J";
constexpr std::string_view kLeaveWithCursorStyle =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[>4m\x1b[?1036r\x1b[0 q\x1b[0m\x1b[?25h\x1b[?1049l";
// Without cursor styles the default style need not be restored (and on the
// Linux console the same sequence would set the keyboard lights).
constexpr std::string_view kLeavePlain =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[>4m\x1b[?1036r\x1b[0m\x1b[?25h\x1b[?1049l";

// Everything the signal handlers touch is plain data set up before they are
// installed.
int g_fd = -1;
termios g_saved{};
volatile sig_atomic_t g_entered = 0;
volatile sig_atomic_t g_resized = 0;
std::array<int, 2> g_wake = {-1, -1};
std::string_view g_leave = kLeavePlain;
bool g_handlersInstalled = false;

constexpr std::array<int, 3> kEndSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<struct sigaction, 5> g_oldCrash{};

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
  g_entered = 0;
  RawWrite(g_leave);
  ::tcsetattr(g_fd, TCSANOW, &g_saved);
}

void OnEndSignal(int sig) {
  RestoreNow();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void OnCrashSignal(int sig) {
  RestoreNow();
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
    if (kCrashSignals[i] == sig) ::sigaction(sig, &g_oldCrash[i], nullptr);
  ::raise(sig);
}

// Stopped from outside (SIGTSTP): the shell gets its terminal back while the
// program is stopped, and the program takes it over again when continued.
void OnStop(int) {
  const bool wasEntered = g_entered != 0;
  RestoreNow();
  ::signal(SIGTSTP, SIG_DFL);
  // The signal is blocked while its handler runs; unblocked, the raised one
  // stops the process at once.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);
  // Execution continues here after SIGCONT.
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnStop;
  ::sigaction(SIGTSTP, &sa, nullptr);
  if (wasEntered && g_fd >= 0) {
    termios raw = g_saved;
    raw.c_iflag &= static_cast<tcflag_t>(~(BRKINT | ICRNL | INPCK | ISTRIP | IXON));
    raw.c_cflag |= CS8;
    raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | IEXTEN | ISIG));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(g_fd, TCSANOW, &raw);
    RawWrite(kEnter);
    g_entered = 1;
    // The whole screen is sent again.
    g_resized = 1;
    if (g_wake[1] >= 0) {
      const char c = 'c';
      [[maybe_unused]] const ssize_t n = ::write(g_wake[1], &c, 1);
    }
  }
}

void OnResize(int) {
  g_resized = 1;
  if (g_wake[1] >= 0) {
    const char c = 'w';
    [[maybe_unused]] const ssize_t n = ::write(g_wake[1], &c, 1);
  }
}

void AtExit() { RestoreNow(); }

void InstallHandlers() {
  if (g_handlersInstalled) return;
  g_handlersInstalled = true;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnEndSignal;
  for (const int s : kEndSignals) ::sigaction(s, &sa, nullptr);
  sa.sa_handler = OnCrashSignal;
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) ::sigaction(kCrashSignals[i], &sa, &g_oldCrash[i]);
  struct sigaction wa {};
  sigemptyset(&wa.sa_mask);
  wa.sa_handler = OnResize;
  wa.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &wa, nullptr);
  struct sigaction st {};
  sigemptyset(&st.sa_mask);
  st.sa_handler = OnStop;
  ::sigaction(SIGTSTP, &st, nullptr);
  std::atexit(AtExit);
}

void MakeRaw() {
  termios raw = g_saved;
  raw.c_iflag &= static_cast<tcflag_t>(~(BRKINT | ICRNL | INPCK | ISTRIP | IXON));
  raw.c_cflag |= CS8;
  raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON | IEXTEN | ISIG));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(g_fd, TCSANOW, &raw);
}

}  // namespace

int Open(bool cursorStyles) {
  if (g_fd >= 0) return g_fd;
  g_leave = cursorStyles ? kLeaveWithCursorStyle : kLeavePlain;
  const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (::tcgetattr(fd, &g_saved) != 0) {
    ::close(fd);
    return -1;
  }
  g_fd = fd;
  if (::pipe2(g_wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) g_wake = {-1, -1};
  InstallHandlers();
  Enter();
  return g_fd;
}

void Enter() {
  if (g_fd < 0 || g_entered) return;
  MakeRaw();
  RawWrite(kEnter);
  g_entered = 1;
}

void Leave() { RestoreNow(); }

bool Entered() { return g_entered != 0; }

void Close() {
  RestoreNow();
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
}

void WaitAnyKeyCooked() {
  if (g_fd < 0) return;
  termios now{};
  if (::tcgetattr(g_fd, &now) != 0) return;
  termios raw = now;
  raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(g_fd, TCSANOW, &raw);
  std::array<char, 64> buf{};
  for (;;) {
    const ssize_t n = ::read(g_fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  ::tcsetattr(g_fd, TCSANOW, &now);
}

bool TakeResized() {
  if (!g_resized) return false;
  g_resized = 0;
  if (g_wake[0] >= 0) {
    std::array<char, 32> buf{};
    while (::read(g_wake[0], buf.data(), buf.size()) > 0) {
    }
  }
  return true;
}

int WakeFd() { return g_wake[0]; }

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

std::string_view EnterSequence() { return kEnter; }
std::string_view LeaveSequence() { return g_leave; }

}  // namespace kw::tty
