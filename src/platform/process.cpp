/*
 * Starts other programs and collects their results: one that takes over the terminal while the
 * caller waits, and shell commands that are fed through a pipe. CommandPipe writes to its command
 * with blocking calls and learns the outcome in Close. PrintJob moves its bytes in short steps, so
 * that a caller can do other work between them or cancel. In both classes a pid_ above zero means
 * a child that still has to be waited for, and it is reset once that is done.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace kw {

namespace {

// Yields the exit code, or nullopt when the child was ended by a signal or cannot be waited for. A
// wait interrupted by a signal is simply repeated.
std::optional<int> WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

// Ignores a signal for the lifetime of the object.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int sig) : sig_(sig) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(sig_, &ignore, &old_);
  }
  // Puts back whatever action was in force before, which is why the object must not be copied: a
  // second restore could come too late and undo a newer setting.
  ~IgnoredSignal() { ::sigaction(sig_, &old_, nullptr); }
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;

 private:
  int sig_;
  struct sigaction old_ {};
};

}  // namespace

// An empty variable counts as unset, so COMSPEC="" falls through to SHELL and then to /bin/sh.
std::string ShellProgramFrom(const char* comspec, const char* shell) {
  if (comspec != nullptr && *comspec != '\0') return comspec;
  if (shell != nullptr && *shell != '\0') return shell;
  return "/bin/sh";
}

std::string ShellProgram() { return ShellProgramFrom(std::getenv("COMSPEC"), std::getenv("SHELL")); }

std::optional<int> RunProgram(const std::string& program) {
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
  // Ignored signals stay ignored across exec, and the set filled above takes effect only with this
  // flag.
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

// Must use the same test as PrinterCommandFrom, where null and empty both select "lpr".
bool PrinterIsDefaultFrom(const char* kwprinter) { return kwprinter == nullptr || *kwprinter == '\0'; }
bool PrinterIsDefault() { return PrinterIsDefaultFrom(std::getenv("KWPRINTER")); }

namespace {

// Starts `command` under /bin/sh with its standard input the read end of a
// new pipe and its output and errors going to /dev/null, in a process group
// of its own when asked. On success `fds` is the pipe (both ends still open
// here) and `pid` the shell; on failure nothing is left open.
bool SpawnShellOnPipe(const std::string& command, bool ownProcessGroup, int (&fds)[2], pid_t& pid) {
  // Close-on-exec keeps the child from inheriting the pipe's own descriptors. If it held the write
  // end, it would never see the end of its input. The copy that dup2 makes as standard input lacks
  // the flag and survives.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownProcessGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a group numbered like the child's own pid, which lets PrintJob::Cancel signal
    // the shell and its children together through -pid.
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  char sh[] = "/bin/sh";
  char dash_c[] = "-c";
  char* argv[] = {sh, dash_c, const_cast<char*>(command.c_str()), nullptr};
  pid_t child = -1;
  const int rc = ::posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  pid = child;
  return true;
}

}  // namespace

CommandPipe::~CommandPipe() { Close(); }

// Finishes an earlier command first, waiting for it. The read end is then closed on this side, so
// that a write fails once the command has gone instead of blocking on a full pipe.
bool CommandPipe::Open(const std::string& command) {
  Close();
  int fds[2];
  if (!SpawnShellOnPipe(command, false, fds, pid_)) return false;
  ::close(fds[0]);
  fd_ = fds[1];
  ok_ = true;
  return true;
}

bool CommandPipe::Write(std::string_view bytes) {
  if (fd_ < 0 || !ok_) return false;
  // A command that has gone away must not take the program with it.
  IgnoredSignal no_pipe_signal(SIGPIPE);
  // A pipe may take just part of the bytes, so the loop goes on from what was accepted.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The failure sticks: later writes are refused and Close reports false, whatever the
      // command's exit code.
      ok_ = false;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool CommandPipe::Close() {
  if (pid_ <= 0) return false;
  // The write end must be closed before the wait, since a command that reads to the end of its
  // input would otherwise not finish and both sides would wait forever.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  const auto status = WaitFor(pid_);
  pid_ = -1;
  // A missing status compares unequal to 0, so a command killed by a signal counts as failed.
  const bool ok = ok_ && status == 0;
  ok_ = false;
  return ok;
}

PrintJob::~PrintJob() { Cancel(); }

bool PrintJob::Start(const std::string& command, std::string_view bytes) {
  Cancel();
  int fds[2];
  if (!SpawnShellOnPipe(command, true, fds, pid_)) {
    state_ = State::kFailed;
    return false;
  }
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  // Keeping the read end open lets Finish count unread bytes. It also means that writing after the
  // command has gone raises no SIGPIPE: the pipe just fills up, and Step learns of the end through
  // waitpid.
  probe_ = fds[0];
  fd_ = fds[1];
  bytes_.assign(bytes);
  done_ = 0;
  state_ = State::kRunning;
  return true;
}

// Does one round of work: waits up to waitMs for room, writes what fits, then checks without
// blocking whether the command has ended. Once the job has finished it just returns the result.
PrintJob::State PrintJob::Step(int waitMs) {
  if (state_ != State::kRunning) return state_;
  if (fd_ >= 0) {
    pollfd out{fd_, POLLOUT, 0};
    if (::poll(&out, 1, waitMs) > 0 && (out.revents & POLLOUT) != 0) {
      // With a Linux default pipe of 65536 bytes and a command that has read nothing yet, a job of
      // 100000 bytes leaves 34464 for later steps.
      while (done_ < bytes_.size()) {
        const ssize_t n = ::write(fd_, bytes_.data() + done_, bytes_.size() - done_);
        if (n < 0) break;  // full again (EAGAIN) or interrupted: the next step goes on
        done_ += static_cast<std::size_t>(n);
      }
    }
    // The whole job is in the pipe: the end of the input tells the command
    // that nothing more comes.
    if (done_ == bytes_.size()) {
      ::close(fd_);
      fd_ = -1;
    }
  } else {
    ::poll(nullptr, 0, waitMs);
  }
  int status = 0;
  pid_t ended = ::waitpid(pid_, &status, WNOHANG);
  while (ended < 0 && errno == EINTR) ended = ::waitpid(pid_, &status, WNOHANG);
  // A negative result means the child can no longer be waited for; its exit code is unknown, and
  // Finish(-1) counts that as a failure.
  if (ended == pid_) Finish(status);
  else if (ended < 0) Finish(-1);
  return state_;
}

void PrintJob::Finish(int status) {
  int unread = 0;
  // Exit code 0 alone is not enough. If a command takes 4096 bytes of a 5000-byte job and exits,
  // 904 remain in the pipe and the job failed. A count that cannot be read is treated as unread
  // data.
  if (::ioctl(probe_, FIONREAD, &unread) != 0) unread = 1;
  const bool complete = fd_ < 0 && done_ == bytes_.size() && unread == 0;
  state_ = complete && status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? State::kDone : State::kFailed;
  // From here on Cancel does nothing, so the state just set is kept.
  pid_ = -1;
  if (fd_ >= 0) ::close(fd_);
  ::close(probe_);
  fd_ = -1;
  probe_ = -1;
  bytes_.clear();
}

void PrintJob::Cancel() {
  // Without a running child nothing changes, so the destructor and a new Start can call this at
  // any time.
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGTERM);
  int status = 0;
  // Half a second to end, then it is killed.
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      ::kill(-pid_, SIGKILL);  // what it started and left behind
      Finish(-1);
      return;
    }
    ::poll(nullptr, 0, 10);
  }
  ::kill(-pid_, SIGKILL);
  // SIGKILL cannot be caught or ignored, so this wait may block; it also removes the ended child
  // from the process table.
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  Finish(-1);
}

// Blocks until the job has ended. The 100 ms limit bounds each wait, so the end of the command is
// noticed within about that time once everything is written.
bool SendToPrinter(const std::string& command, std::string_view bytes) {
  PrintJob job;
  if (!job.Start(command, bytes)) return false;
  PrintJob::State state = PrintJob::State::kRunning;
  while ((state = job.Step(100)) == PrintJob::State::kRunning) {
  }
  return state == PrintJob::State::kDone;
}

}  // namespace kw
