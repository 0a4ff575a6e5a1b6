// kwroute: prints the itinerary of a route without the screen.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/fatal.h"
#include "platform/path.h"
#include "platform/terminal.h"
#include "text/cp437.h"
#include "tools/kwroute/kwroute.h"

namespace {

// Standard output carries the itinerary, so fatal messages go to standard error.
[[noreturn]] void StderrFatal(std::string_view message, int exitCode) {
  const std::string text = kw::Cp437TextToUtf8Bytes(message) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  std::_Exit(exitCode);
}

// Whether standard output is a terminal, and its size.
kw::KwrouteTerminal StdoutTerminal() {
  kw::KwrouteTerminal t;
  t.isTerminal = ::isatty(STDOUT_FILENO) == 1;
  winsize size{};
  if (t.isTerminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    t.columns = size.ws_col;
    t.rows = size.ws_row;
  }
  return t;
}

// A request for memory that cannot be met ends the run at once with the
// message: nothing has reached standard output yet, and the message needs no
// memory (not even for the exception a failed request would throw).
void OnNoMemory() {
  std::fputs("kwroute: nicht genug Speicher; nichts geschrieben\n", stderr);
  std::_Exit(kw::kKwrouteFatal);
}

}  // namespace

int main(int argc, char** argv) try {
  std::set_new_handler(OnNoMemory);
  kw::SetFatalHandler(StderrFatal);
  std::vector<std::string> args(argv + 1, argv + argc);
  kw::KwrouteOutput output;
  const kw::KwrouteTerminal terminal = StdoutTerminal();
  output.toTerminal = terminal.isTerminal;
  int code = kw::RunKwroute(args, kw::ProcessEnvironment(), kw::ProgramDataDirectory(), output, terminal);
  std::fwrite(output.err.data(), 1, output.err.size(), stderr);
  if (std::fwrite(output.out.data(), 1, output.out.size(), stdout) != output.out.size() || std::fflush(stdout) != 0) {
    std::fputs("kwroute: Ausgabe fehlgeschlagen\n", stderr);
    if (code == 0) code = kw::kKwrouteFatal;
  }
  return code;
} catch (const std::bad_alloc&) {
  // Before or after the run itself: the message needs no memory.
  std::fputs("kwroute: nicht genug Speicher; nichts geschrieben\n", stderr);
  return kw::kKwrouteFatal;
}
