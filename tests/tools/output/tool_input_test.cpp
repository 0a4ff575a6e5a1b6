// What the tools read from names on their command line: a FIFO, a directory
// or a huge (sparse) file is refused at once with its reason, never waited on
// or read for long.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

struct Result {
  int code = -1;
  std::string err;
};

// At most 20 seconds: a tool that waits on a FIFO is ended and fails the test.
Result RunTool(const kw::test::TempDir& dir, const std::string& command) {
  const std::string err = dir.Path("stderr.txt");
  const int status = std::system(("timeout -k 1 20 " + command + " >/dev/null 2>" + err + " </dev/null").c_str());
  std::ifstream in(err, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str()};
}

TEST(ToolInputs, KwhelpDumpRefusesSpecialAndOversizedFiles) {
  struct Case {
    const char* what;
    bool (*make)(const kw::test::TempDir& dir);
    const char* says;
  };
  const Case cases[] = {
      {"a FIFO", [](const kw::test::TempDir& d) { return ::mkfifo(d.Path("H.IDX").c_str(), 0644) == 0; },
       "not a regular file"},
      {"a directory", [](const kw::test::TempDir& d) { return d.MakeDirectory("H.IDX"); }, "is a directory"},
      {"a sparse file of 3 GB",
       [](const kw::test::TempDir& d) {
         return d.WriteFile("H.IDX", "") && ::truncate(d.Path("H.IDX").c_str(), off_t{3} << 30) == 0;
       },
       "is larger than"},
  };
  for (const Case& c : cases) {
    kw::test::TempDir dir;
    ASSERT_TRUE(dir.WriteFile("H.HLP", "x"));
    ASSERT_TRUE(c.make(dir)) << c.what;
    const Result r = RunTool(dir, std::string(KWHELP_EXE) + " dump " + dir.Path("H"));
    EXPECT_EQ(r.code, 1) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
  }
}

}  // namespace
