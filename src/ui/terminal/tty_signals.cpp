#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "ui/terminal/tty.h"
#include "ui/terminal/tty_internal.h"

namespace kw::tty {

namespace detail {

namespace {

constexpr std::array<int, 3> kEndSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<struct sigaction, 5> g_oldCrash{};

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
    MakeRaw();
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

}  // namespace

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

}  // namespace detail

using namespace detail;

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

}  // namespace kw::tty
