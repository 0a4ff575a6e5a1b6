#include "platform/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/cp437.h"

namespace kw {

namespace {
FatalHandler g_fatal_handler = nullptr;
bool g_in_fatal_handler = false;
}  // namespace

FatalHandler SetFatalHandler(FatalHandler handler) {
  FatalHandler previous = g_fatal_handler;
  g_fatal_handler = handler;
  return previous;
}

void DefaultFatalHandler(std::string_view message_cp437, int exit_code) {
  // Line ends in the message are kept as such; everything else is shown as
  // the PC would show it.
  std::string out = Cp437TextToUtf8Bytes(message_cp437);
  out += '\n';
  std::fflush(stdout);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  std::exit(exit_code);
}

void FatalStop(std::string_view message_cp437, int exit_code) {
  // A handler that stops the program again (through a nested FatalStop)
  // falls through to the default one instead of looping.
  if (g_fatal_handler != nullptr && !g_in_fatal_handler) {
    g_in_fatal_handler = true;
    g_fatal_handler(message_cp437, exit_code);
    g_in_fatal_handler = false;
  }
  DefaultFatalHandler(message_cp437, exit_code);
}

}  // namespace kw
