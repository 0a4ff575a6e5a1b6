// The frame of a command-line tool with subcommands: "TOOL COMMAND ARGS...".
// "-h", "--help" and "help" print the usage on standard output (exit 0); no
// command or an unknown one prints it on standard error (exit 2). Running out
// of memory is a message, and whatever a subcommand printed must have arrived:
// a listing or report lost on a full disk is a failure, not a success.
#pragma once

#include <iostream>
#include <new>
#include <span>
#include <string_view>

#include "cli/visible_output.h"
#include "platform/standard_output.h"

namespace kw::cli {

struct Subcommand {
  std::string_view name;
  int (*run)(std::span<char*> args);
};

inline int RunSubcommands(int argc, char** argv, std::string_view tool, std::string_view usage,
                          std::span<const Subcommand> commands) {
  int code = 2;
  // Names from the command line and from files are echoed in messages; on a
  // terminal their control bytes are shown, never sent.
  const VisibleControlsOnTerminal visibleOut(std::cout, STDOUT_FILENO);
  const VisibleControlsOnTerminal visibleErr(std::cerr, STDERR_FILENO);
  try {
    if (argc < 2) {
      std::cerr << usage;
    } else if (const std::string_view command = argv[1];
               command == "-h" || command == "--help" || command == "help") {
      std::cout << usage;
      code = 0;
    } else {
      const std::span<char*> args(argv + 2, static_cast<std::size_t>(argc - 2));
      bool known = false;
      for (const Subcommand& c : commands) {
        if (c.name != command) continue;
        known = true;
        code = c.run(args);
        break;
      }
      if (!known) std::cerr << usage;
    }
  } catch (const std::bad_alloc&) {
    std::cerr << tool << ": not enough memory; nothing written\n";
    return 1;
  }
  if (StandardOutputWritten()) return code;
  std::cerr << tool << ": cannot write to standard output\n";
  return code != 0 ? code : 1;
}

}  // namespace kw::cli
