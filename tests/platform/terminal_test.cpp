/*
 * Checks what the terminal queries report when standard input and output are a pseudo terminal and
 * when they are a pipe. StandardStreamsOn swaps the process's own streams, Look asks its three
 * questions while they are swapped, and the answers are kept in Seen. The expectations run only
 * after the scope has closed, so that a failure is printed on the real output and not into the
 * terminal or pipe under test.
 */
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace kw {
namespace {

// Puts `fd` in place of standard input and output for the lifetime of the
// object and gives the original streams back afterwards.
class StandardStreamsOn {
 public:
  // The originals are duplicated before dup2 replaces them, so the destructor can restore them; fd
  // itself stays open and is the caller's to close.
  explicit StandardStreamsOn(int fd) : in_(::dup(STDIN_FILENO)), out_(::dup(STDOUT_FILENO)) {
    ::dup2(fd, STDIN_FILENO);
    ::dup2(fd, STDOUT_FILENO);
  }
  ~StandardStreamsOn() {
    ::dup2(in_, STDIN_FILENO);
    ::dup2(out_, STDOUT_FILENO);
    ::close(in_);
    ::close(out_);
  }
  StandardStreamsOn(const StandardStreamsOn&) = delete;
  StandardStreamsOn& operator=(const StandardStreamsOn&) = delete;

 private:
  int in_;
  int out_;
};

struct Seen {
  bool input = false;
  bool output = false;
  std::optional<TerminalCells> size;
};

Seen Look() {
  return {IsTerminal(StandardStream::kInput), IsTerminal(StandardStream::kOutput),
          TerminalWindowSize(StandardStream::kOutput)};
}

TEST(Terminal, APseudoTerminalIsATerminalOfItsWindowSize) {
  // O_NOCTTY keeps the pseudo terminal from becoming the controlling terminal of the test process.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) GTEST_SKIP() << "no pseudo terminals here";
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  winsize ws{};
  ws.ws_col = 132;
  ws.ws_row = 43;
  ASSERT_EQ(::ioctl(master, TIOCSWINSZ, &ws), 0);
  Seen sized;
  Seen unsized;
  {
    StandardStreamsOn streams(slave);
    sized = Look();
    ws.ws_col = 0;
    ws.ws_row = 0;
    ::ioctl(master, TIOCSWINSZ, &ws);
    unsized = Look();
  }
  ::close(slave);
  ::close(master);
  EXPECT_TRUE(sized.input);
  EXPECT_TRUE(sized.output);
  ASSERT_TRUE(sized.size.has_value());
  EXPECT_EQ(sized.size->columns, 132);
  EXPECT_EQ(sized.size->rows, 43);
  // A terminal that does not know its size says so instead of 0 x 0.
  EXPECT_TRUE(unsized.output);
  EXPECT_FALSE(unsized.size.has_value());
}

TEST(Terminal, APipeIsNoTerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  Seen seen;
  {
    StandardStreamsOn streams(fds[1]);
    seen = Look();
  }
  ::close(fds[0]);
  ::close(fds[1]);
  EXPECT_FALSE(seen.input);
  EXPECT_FALSE(seen.output);
  EXPECT_FALSE(seen.size.has_value());
}

}  // namespace
}  // namespace kw
