// What the program's standard streams are connected to: whether each is a
// terminal, and the size of the terminal window on standard output.
#pragma once

#include <optional>

namespace kw {

enum class StandardStream { kInput, kOutput, kError };

// Whether the stream is connected to a terminal.
bool IsTerminal(StandardStream stream);

struct TerminalCells {
  int columns = 0;
  int rows = 0;
};

// The character cells of the terminal window the stream is connected to;
// nullopt when it is no terminal or the terminal does not give its size.
std::optional<TerminalCells> TerminalWindowSize(StandardStream stream);

}  // namespace kw
