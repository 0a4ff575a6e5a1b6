#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "ui/terminal/tty.h"
#include "ui/terminal/tty_internal.h"

namespace kw::tty {

namespace detail {

namespace {

// Every signal whose default action ends the process (the crash signals
// aside): the terminal is restored first, then the signal ends the program
// as it would have.
constexpr std::array kEndSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGPIPE,
                                    SIGXCPU, SIGXFSZ, SIGTRAP, SIGSYS,  SIGVTALRM, SIGPROF, SIGPOLL,
#ifdef SIGSTKFLT
                                    SIGSTKFLT,
#endif
#ifdef SIGPWR
                                    SIGPWR,
#endif
};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<struct sigaction, 5> g_oldCrash{};

void OnEndSignal(int sig) {
  RestoreNow();
  ::signal(sig, SIG_DFL);
  // The signal is blocked while its handler runs; unblocked, the raised one
  // ends the process at once (or when the handler returns).
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

// Installs `handler` for `sig` unless the signal was ignored when the
// program started (nohup, a parent that ignores SIGPIPE): an ignored signal
// stays ignored.
void InstallUnlessIgnored(int sig, void (*handler)(int), struct sigaction* old = nullptr) {
  struct sigaction now {};
  if (::sigaction(sig, nullptr, &now) != 0) return;
  if (old != nullptr) *old = now;
  if (now.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = handler;
  ::sigaction(sig, &sa, nullptr);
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
    RawWrite(g_enter);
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
  for (const int s : kEndSignals) InstallUnlessIgnored(s, OnEndSignal);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) InstallUnlessIgnored(s, OnEndSignal);
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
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

void EndAfterHangUp() {
  RestoreNow();
  ::signal(SIGHUP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGHUP);
  ::_exit(128 + SIGHUP);
}

}  // namespace kw::tty
