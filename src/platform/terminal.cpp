/*
 * Maps each standard stream to its file descriptor and asks the system whether that is a terminal
 * and how large its window is.
 */
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace kw {

namespace {

int Descriptor(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput: return STDIN_FILENO;
    case StandardStream::kOutput: return STDOUT_FILENO;
    case StandardStream::kError: return STDERR_FILENO;
  }
  return -1;
}

}  // namespace

bool IsTerminal(StandardStream stream) { return ::isatty(Descriptor(stream)) != 0; }

std::optional<TerminalCells> TerminalWindowSize(StandardStream stream) {
  winsize ws{};
  // A terminal may answer successfully with 0 columns or rows; that counts as an unknown size.
  if (::ioctl(Descriptor(stream), TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
  return TerminalCells{ws.ws_col, ws.ws_row};
}

}  // namespace kw
