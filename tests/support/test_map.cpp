/*
 * Writes a map for a test and returns its path without the extension, recording a test failure if
 * writing fails. Also offers a fatal-error handler that prints to stderr.
 */
#include "support/test_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/fatal.h"
#include "text/cp437.h"

namespace kw::test {

std::string WriteTestMap(const TempDir& dir, std::string_view base_name,
                         const std::vector<MapWriterPlace>& places) {
  const std::string base = dir.Path(base_name);
  const MapWriteResult r = WriteMapFile(base + ".MAP", places);
  EXPECT_TRUE(r.ok()) << DescribeMapWriteError(r);
  return base;
}

namespace {
void StderrFatalHandler(std::string_view message_cp437, int exit_code) {
  const std::string text = Cp437TextToUtf8Bytes(message_cp437) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  // Flushed by hand because _exit skips stdio cleanup, atexit handlers and destructors.
  std::fflush(stderr);
  ::_exit(exit_code);
}
}  // namespace

void InstallStderrFatalHandler() { SetFatalHandler(&StderrFatalHandler); }

}  // namespace kw::test
