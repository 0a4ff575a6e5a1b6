#include "platform/fatal.h"

#include <array>
#include <cstdio>
#include <cstdlib>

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
  // The message may say that no memory is left: it is converted through a
  // buffer on the stack, never through the heap. Line ends are kept as such;
  // everything else is shown as the PC would show it.
  std::fflush(stdout);
  std::array<char, 256> chunk{};
  std::size_t used = 0;
  const auto put = [&](char c) {
    if (used == chunk.size()) {
      std::fwrite(chunk.data(), 1, used, stdout);
      used = 0;
    }
    chunk[used++] = c;
  };
  for (const char ch : message_cp437) {
    const auto b = static_cast<unsigned char>(ch);
    const char32_t cp = b == '\r' || b == '\n' || b == '\t' || b == '\f' ? b : kCp437ToUnicode[b];
    if (cp < 0x80) {
      put(static_cast<char>(cp));
    } else if (cp < 0x800) {
      put(static_cast<char>(0xC0 | (cp >> 6)));
      put(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      put(static_cast<char>(0xE0 | (cp >> 12)));
      put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      put(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  put('\n');
  std::fwrite(chunk.data(), 1, used, stdout);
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
