// The program and kwroute under a limit on their address space (ulimit -v):
// every limit ends in the result or in the message that the memory is not
// enough with exit code 1, never in an abort. (A limit too small for the
// loader to map the C library ends before the program: exit code 127.)
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

struct Result {
  int code = -1;  // -1: ended by a signal
  std::string out;
};

[[maybe_unused]] Result UnderLimit(const kw::test::TempDir& dir, int kilobytes, const std::string& command) {
  const std::string out = dir.Path("out.txt");
  const std::string line = "prlimit --core=0 --as=" + std::to_string(kilobytes * 1024) + " " + command +
                           " </dev/null >" + out + " 2>&1";
  const int status = std::system(line.c_str());
  std::ifstream in(out, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str()};
}

TEST(NoMemory, EveryLimitEndsInTheResultOrTheMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#else
  kw::test::TempDir dir;
  struct Tool {
    const char* name;
    std::string command;
    const char* message;
  };
  const Tool tools[] = {
      {"kurswerk", std::string("env -i ") + KURSWERK_EXE, "Laufzeitfehler: Zu wenig Speicherplatz vorhanden"},
      {"kwroute", std::string("env -i KWMAP=") + KW_MAP_DIR + " " + KWROUTE_EXE + " Hamburg Kiel",
       "kwroute: nicht genug Speicher; nichts geschrieben"},
  };
  for (const Tool& tool : tools) {
    int messages = 0;
    for (int kilobytes = 4000; kilobytes <= 40000; kilobytes += 1000) {
      const Result r = UnderLimit(dir, kilobytes, tool.command);
      if (r.code == 127) continue;
      EXPECT_TRUE(r.code == 0 || r.code == 1) << tool.name << " at " << kilobytes << " KB: " << r.code << " " << r.out;
      EXPECT_EQ(r.out.find("terminate called"), std::string::npos) << tool.name << " at " << kilobytes << " KB";
      if (r.out.find(tool.message) != std::string::npos) ++messages;
    }
    EXPECT_GT(messages, 0) << tool.name << ": no limit ran out of memory";
  }
#endif
}

}  // namespace
