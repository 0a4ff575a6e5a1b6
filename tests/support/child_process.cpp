/*
 * Runs a function in a forked child and brings its text back through a pipe. The child first drops
 * root or makes a directory read-only, as the setup asks, then sends one message: 'R' and the
 * function's text, or 'S' and the reason the setup failed. The parent reads to the end of the
 * pipe, reaps the child and splits the message into a ChildRun.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kw::test {

namespace {

constexpr uid_t kNobody = 65534;

std::string Why(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The kernel takes an ID map in a single write, so a short write counts as failure instead of
  // being continued.
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// Empty when the child is set up, else why not.
std::string GiveUpRoot() {
  if (::geteuid() != 0) return {};
  // Groups and gid go before the uid: once setuid has given up root, the process may no longer
  // change them.
  if (::setgroups(0, nullptr) != 0) return Why("setgroups");
  if (::setgid(kNobody) != 0) return Why("setgid");
  if (::setuid(kNobody) != 0) return Why("setuid");
  if (::geteuid() != kNobody) return "still root after setuid";
  return {};
}

std::string MountReadOnly(const std::string& dir) {
  if (::geteuid() == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return Why("unshare(CLONE_NEWNS)");
  } else {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return Why("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
    // The same user inside as outside, so the files keep their owner.
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
      return Why("user namespace map");
  }
  // Nothing mounted here may reach the parent's namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Why("mount private");
  // Binding the directory onto itself makes it a mount point of its own. The read-only flag needs
  // the second call, since a plain bind ignores it.
  if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return Why("mount bind");
  if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    return Why("remount read-only");
  return {};
}

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

ChildRun RunInChild(ChildSetup setup, const std::string& dir, const std::function<std::string()>& body) {
  ChildRun run;
  int fds[2];
  if (::pipe(fds) != 0) {
    run.output = Why("pipe");
    return run;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    run.output = Why("fork");
    ::close(fds[0]);
    ::close(fds[1]);
    return run;
  }
  if (pid == 0) {
    ::close(fds[0]);
    std::string failed;
    if (setup == ChildSetup::kWithoutRoot) failed = GiveUpRoot();
    if (setup == ChildSetup::kReadOnlyMount) failed = MountReadOnly(dir);
    // The first byte tells the parent whether the code ran.
    WriteAll(fds[1], failed.empty() ? "R" + body() : "S" + failed);
    ::close(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  // Reads to the end before waiting: a child whose text overfills the pipe blocks in write until
  // the parent drains it. The end arrives only because the parent has closed its own copy of the
  // write end.
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.ran = !text.empty() && text[0] == 'R';
  run.output = text.empty() ? std::string() : text.substr(1);
  // A body that crashes has sent nothing, so the text is empty and ran is false up to here. With
  // signal 11 the result becomes ran true and output "killed by signal 11".
  if (WIFSIGNALED(status)) {
    run.ran = true;
    run.output += "killed by signal " + std::to_string(WTERMSIG(status));
  }
  return run;
}

}  // namespace kw::test
