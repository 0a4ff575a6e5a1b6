// Names from the command line reach a terminal with their control bytes made
// visible: a file name holding ESC [ 2 J does not clear the user's screen,
// whichever tool echoes it. Each tool runs in a terminal of its own (script).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

// What the terminal received from `command`, which finds the name in $KW_NAME.
std::string InTerminal(const kw::test::TempDir& dir, const std::string& command) {
  const std::string out = dir.Path("typescript.txt");
  const std::string line = "script -qec '" + command + "' /dev/null >" + out + " 2>&1 </dev/null";
  [[maybe_unused]] const int status = std::system(line.c_str());
  std::ifstream in(out, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ToolTerminalOutput, ControlBytesOfNamesAreShownNotSent) {
  kw::test::TempDir dir;
  const std::string name = dir.Path("x\x1b[2Jy\x07z");
  ASSERT_EQ(::setenv("KW_NAME", name.c_str(), 1), 0);
  const std::string map = std::string(KW_MAP_DIR) + "/kwdata";
  const std::pair<const char*, std::string> runs[] = {
      {"kwmap check", std::string(KWMAP_EXE) + " check \"$KW_NAME.MAP\""},
      {"kwmap dump", std::string(KWMAP_EXE) + " dump \"$KW_NAME.MAP\""},
      {"kwmap build", std::string(KWMAP_EXE) + " build \"$KW_NAME.txt\" -o \"$KW_NAME.MAP\""},
      {"kwhelp dump", std::string(KWHELP_EXE) + " dump \"$KW_NAME\""},
      {"kwhelp check", std::string(KWHELP_EXE) + " check \"$KW_NAME\""},
      {"kwroute", std::string("KWMAP=") + KW_MAP_DIR + " " + KWROUTE_EXE + " Hamburg \"$KW_NAME\""},
  };
  for (const auto& [what, command] : runs) {
    const std::string seen = InTerminal(dir, command);
    EXPECT_NE(seen.find("x\xE2\x86\x90[2Jy"), std::string::npos) << what << " names the file: " << seen;
    EXPECT_EQ(seen.find("\x1b[2J"), std::string::npos) << what;
    EXPECT_EQ(seen.find('\x07'), std::string::npos) << what;
  }
  ::unsetenv("KW_NAME");
}

}  // namespace
