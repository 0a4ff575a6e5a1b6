// The one way engine code ends the program on a condition it cannot survive
// (a faulty map file, an input/output error on the map, too little memory).
// The message goes through a replaceable handler: by default it is written to
// standard output as UTF-8 and the program exits with the given code; the UI
// installs its own handler that restores the terminal first.
#pragma once

#include <string_view>

namespace kw {

// A handler receives the message in code page 437 (may span several lines,
// separated by '\n', without a final line end) and the exit code. A handler
// is expected not to return; if it does, the default behaviour follows.
using FatalHandler = void (*)(std::string_view message_cp437, int exit_code);

// Installs `handler` (nullptr restores the default) and returns the previous one.
FatalHandler SetFatalHandler(FatalHandler handler);

// Writes the message and its line end to standard output as UTF-8, flushes
// and exits with `exit_code`.
[[noreturn]] void DefaultFatalHandler(std::string_view message_cp437, int exit_code);

[[noreturn]] void FatalStop(std::string_view message_cp437, int exit_code = 1);

}  // namespace kw
