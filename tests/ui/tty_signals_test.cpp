// The controlling terminal given back on every signal that ends the program:
// a child process takes a pseudo terminal as its controlling terminal, opens
// it the way the program does and receives the signal; the terminal must
// then be back in its saved settings with the leave sequence sent, and the
// child must have ended by that very signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <string>

#include "ui/terminal/tty.h"

namespace kw {
namespace {

struct Outcome {
  bool ended = false;
  int signal = 0;
  std::string written;    // everything the child sent to the terminal
  bool canonical = false;  // the terminal's settings after the child ended
  bool echo = false;
};

std::string Drain(int master) {
  std::string out;
  std::array<char, 4096> buf{};
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
    const ssize_t n = ::read(master, buf.data(), buf.size());
    if (n <= 0) break;
    out.append(buf.data(), static_cast<std::size_t>(n));
  }
  return out;
}

// Runs a child that opens the terminal and then gets `sig` (or ignores it
// first when `ignoredBefore`, then ends with exit code 7).
bool RunChild(int sig, bool ignoredBefore, Outcome& o) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return false;
  const char* name = ::ptsname(master);
  if (name == nullptr) return false;
  const std::string slaveName = name;
  // The parent keeps the slave open so the settings can be read afterwards.
  const int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
  if (slave < 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::setsid();
    const int own = ::open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
    if (own < 0) ::_exit(90);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (ignoredBefore) ::signal(sig, SIG_IGN);
    if (tty::Open(false) < 0) ::_exit(91);
    ::raise(sig);
    ::_exit(7);
  }
  int status = 0;
  // Reads while waiting so the child never blocks on a full terminal.
  std::string written;
  for (;;) {
    written += Drain(master);
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    pollfd p{master, POLLIN, 0};
    ::poll(&p, 1, 20);
  }
  written += Drain(master);
  o.ended = true;
  o.signal = WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
  o.written = written;
  termios t{};
  ::tcgetattr(slave, &t);
  o.canonical = (t.c_lflag & ICANON) != 0;
  o.echo = (t.c_lflag & ECHO) != 0;
  ::close(slave);
  ::close(master);
  return true;
}

TEST(TtySignals, EverySignalThatEndsTheProgramRestoresTheTerminalFirst) {
  const std::array signals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2,  SIGALRM, SIGPIPE,
                              SIGXCPU, SIGXFSZ, SIGTRAP, SIGSYS,    SIGVTALRM, SIGPROF, SIGPOLL, SIGRTMIN,
                              SIGRTMAX};
  for (const int sig : signals) {
    Outcome o;
    if (!RunChild(sig, false, o)) GTEST_SKIP() << "no pseudo terminals here";
    EXPECT_EQ(o.signal, sig) << "signal " << sig;
    const std::size_t enter = o.written.find(tty::EnterSequence());
    ASSERT_NE(enter, std::string::npos) << "signal " << sig;
    EXPECT_NE(o.written.find(tty::LeaveSequence(), enter), std::string::npos) << "signal " << sig;
    EXPECT_TRUE(o.canonical) << "signal " << sig;
    EXPECT_TRUE(o.echo) << "signal " << sig;
  }
}

TEST(TtySignals, ASignalIgnoredAtTheStartStaysIgnored) {
  for (const int sig : {SIGHUP, SIGPIPE, SIGUSR1}) {
    Outcome o;
    if (!RunChild(sig, true, o)) GTEST_SKIP() << "no pseudo terminals here";
    EXPECT_EQ(o.signal, -7) << "signal " << sig;
  }
}

}  // namespace
}  // namespace kw
