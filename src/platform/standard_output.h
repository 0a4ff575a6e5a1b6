// Whether what a command-line tool wrote to standard output arrived. A full
// disk or a device that refuses the bytes shows only when the stream's buffer
// is flushed, so every tool asks this before it reports success.
#pragma once

#include <cstdio>
#include <iostream>

namespace kw {

// Flushes the C++ and the C stream of standard output; false when either of
// them failed to write anything given to it since the program started.
inline bool StandardOutputWritten() {
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  return flushed && std::ferror(stdout) == 0 && !std::cout.fail();
}

}  // namespace kw
