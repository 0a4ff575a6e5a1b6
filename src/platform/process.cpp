/*
 * Starts child processes with posix_spawn and reduces the end of each to one exit status.
 * RunProgram blocks until its child is gone, while a print job goes through a CommandPipe, used in
 * the order Open, Write, Close. There pid_ marks a child still to be waited for and ok_ remembers
 * whether a write has failed. Both ways end in WaitFor, and both ignore signals through a scoped
 * guard where these would otherwise end this process.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace kw {

namespace {

std::optional<int> WaitFor(pid_t pid) {
  int status = 0;
  // A signal handler can interrupt the wait while the child still runs, so EINTR repeats the call.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  // A child ended by a signal has no exit code, and its status must not pass for 0.
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

// Ignores a signal for the lifetime of the object.
class IgnoredSignal {
 public:
  // Signal dispositions belong to the whole process, so the old one is kept and put back by the
  // destructor.
  explicit IgnoredSignal(int sig) : sig_(sig) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(sig_, &ignore, &old_);
  }
  ~IgnoredSignal() { ::sigaction(sig_, &old_, nullptr); }
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;

 private:
  int sig_;
  struct sigaction old_ {};
};

}  // namespace

std::string ShellProgramFrom(const char* comspec, const char* shell) {
  if (comspec != nullptr && *comspec != '\0') return comspec;
  if (shell != nullptr && *shell != '\0') return shell;
  return "/bin/sh";
}

std::string ShellProgram() { return ShellProgramFrom(std::getenv("COMSPEC"), std::getenv("SHELL")); }

std::optional<int> RunProgram(const std::string& program) {
  // Both guards stand before the spawn, so Ctrl-C at the shared terminal cannot end this process
  // once the child runs.
  IgnoredSignal no_interrupt(SIGINT);
  IgnoredSignal no_quit(SIGQUIT);
  // The child gets the default dispositions back.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // Ignored signals stay ignored across exec; without this flag the set above has no effect and
  // the child would not react to Ctrl-C.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return std::nullopt;
  return WaitFor(pid);
}

std::string PrinterCommandFrom(const char* kwprinter) {
  if (kwprinter != nullptr && *kwprinter != '\0') return kwprinter;
  return "lpr";
}

std::string PrinterCommand() { return PrinterCommandFrom(std::getenv("KWPRINTER")); }

CommandPipe::~CommandPipe() { Close(); }

bool CommandPipe::Open(const std::string& command) {
  Close();
  int fds[2];
  // Close-on-exec keeps the write end out of the child, which would otherwise never see the end of
  // its input. The dup2 copy on standard input does not carry the flag.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char sh[] = "/bin/sh";
  char dash_c[] = "-c";
  char* argv[] = {sh, dash_c, const_cast<char*>(command.c_str()), nullptr};
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    return false;
  }
  pid_ = pid;
  fd_ = fds[1];
  ok_ = true;
  return true;
}

bool CommandPipe::Write(std::string_view bytes) {
  if (fd_ < 0 || !ok_) return false;
  // A command that has gone away must not take the program with it.
  IgnoredSignal no_pipe_signal(SIGPIPE);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok_ = false;
      return false;
    }
    // A pipe may take only part of the bytes: if 4096 of 10000 are accepted, the next round starts
    // at offset 4096.
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool CommandPipe::Close() {
  if (pid_ <= 0) return false;
  // The write end is closed before the wait, because a command that reads to the end of its input
  // would otherwise never finish.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  const auto status = WaitFor(pid_);
  pid_ = -1;
  // A nullopt status compares unequal to 0, so death by a signal counts as failure.
  const bool ok = ok_ && status == 0;
  ok_ = false;
  return ok;
}

bool SendToPrinter(const std::string& command, std::string_view bytes) {
  CommandPipe printer;
  if (!printer.Open(command)) return false;
  const bool written = printer.Write(bytes);
  return printer.Close() && written;
}

}  // namespace kw
