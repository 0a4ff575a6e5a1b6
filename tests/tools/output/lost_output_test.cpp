// Every tool that writes to standard output ends with an error when that
// output cannot be written (here: /dev/full, which refuses every byte), and
// with success when it can.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

int ExitCode(const std::string& command, const std::string& stdout_target) {
  const std::string line = command + " >" + stdout_target + " 2>/dev/null";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ToolRun {
  const char* what;
  std::string command;
};

TEST(LostOutput, EveryToolFailsWhenStandardOutputCannotBeWritten) {
  const std::string map = std::string(KW_MAP_DIR) + "/kwdata.MAP";
  const std::string kwroute = std::string("KWMAP=") + KW_MAP_DIR + " " + KWROUTE_EXE;
  const ToolRun runs[] = {
      {"kwmap usage", std::string(KWMAP_EXE) + " --help"},
      {"kwmap check", std::string(KWMAP_EXE) + " check " + map},
      {"kwmap dump", std::string(KWMAP_EXE) + " dump " + map},
      {"kwroute usage", kwroute + " --help"},
      {"kwroute route", kwroute + " Hamburg Kiel"},
      {"kurswerk usage", std::string("env -i ") + KURSWERK_EXE + " h"},
      {"kwhelp usage", std::string(KWHELP_EXE) + " --help"},
      {"kwhelp dump", std::string(KWHELP_EXE) + " dump " + std::string(KW_MAP_DIR) + "/../KURSWERK"},
  };
  for (const ToolRun& r : runs) {
    EXPECT_EQ(ExitCode(r.command, "/dev/null"), 0) << r.what;
    EXPECT_NE(ExitCode(r.command, "/dev/full"), 0) << r.what;
  }
}

}  // namespace
