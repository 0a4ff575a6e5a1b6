// The kwmap command line: exit codes, refusals that write nothing, and the
// dump/build round trip through files on the bundled map.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs kwmap through the shell with its output discarded and returns its exit code. A program
// ended by a signal gives -1, so a crash is never mistaken for a refusal with code 1 or 2.
int RunKwmap(const std::string& arguments) {
  const std::string command = std::string(KWMAP_EXE) + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Temp(const std::string& name) { return ::testing::TempDir() + "kwmap_cli_" + name; }

// A file that can't be read gives an empty string, so comparing two results doesn't show by itself
// that either file exists.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

TEST(KwmapCli, BadUsageGivesExitCode2) {
  // Usage errors give code 2, while bad input files give 1. The counts 0 and 16384 lie just
  // outside the range of 1 to 16383.
  const std::string cases[] = {"", "frobnicate", "build", "build only-input", "build a -o", "dump",
                               "dump a b", "check", "synthetic -n 0 -o x.MAP", "synthetic -n 16384 -o x.MAP",
                               "synthetic -n 10", "chg", "generate-dach x"};
  for (const std::string& c : cases) EXPECT_EQ(RunKwmap(c), 2) << c;
  EXPECT_EQ(RunKwmap("--help"), 0);
}

TEST(KwmapCli, ASyntheticPlaceCountOutOfRangeNamesTheLimit) {
  for (const std::string count : {"0", "16384", "99999999"}) {
    const std::string err = Temp("synthetic.err");
    const std::string command =
        std::string(KWMAP_EXE) + " synthetic -n " + count + " -o " + Temp("x.MAP") + " >/dev/null 2>" + err;
    // Run directly and not through RunKwmap, because the message on stderr is needed here.
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << count;
    EXPECT_EQ(Slurp(err), "kwmap: synthetic: " + count + " places: a map holds 1 to 16,383 places\n") << count;
  }
}

TEST(KwmapCli, RefusedTextWritesNoMap) {
  const std::string text = Temp("bad.txt"), map = Temp("bad.MAP");
  // A map left by an earlier run would make the check for a missing output fail.
  std::remove(map.c_str());
  // The only declared place is A, yet its road leads to B, so the text can't be built.
  Write(text, "place\t-\tA\nto\t-\tB\t1\t0\t-\n");
  EXPECT_EQ(RunKwmap("build " + text + " -o " + map), 1);
  EXPECT_FALSE(Exists(map));
  EXPECT_EQ(RunKwmap("build " + Temp("missing.txt") + " -o " + map), 1);
  EXPECT_FALSE(Exists(map));
}

TEST(KwmapCli, CheckAndDumpRefuseDamagedMaps) {
  const std::string map = Temp("damaged.MAP");
  // The count 2 is followed by two 4-byte offsets, so the records start at 10 (0x0A) and 12
  // (0x0C). The literal is split before "A" because A and B are hex digits and would extend the
  // \x00 escape. The length 14 is given because the data contains zero bytes.
  Write(map, std::string("\x02\x00\x0A\x00\x00\x00\x0C\x00\x00\x00" "A\0B\0", 14));  // sound
  EXPECT_EQ(RunKwmap("check " + map), 0);
  EXPECT_EQ(RunKwmap("dump " + map), 0);
  Write(map, std::string("\x02\x00\x0A\x00\x00\x00\x0C\x00\x00\x00" "B\0A\0", 14));  // out of order
  EXPECT_EQ(RunKwmap("check " + map), 1);
  // A wrong order is a fault for check, but the records can still be read, so dump succeeds.
  EXPECT_EQ(RunKwmap("dump " + map), 0);
  Write(map, std::string("\x02\x00\x0A\x00\x00\x00\x40\x00\x00\x00" "A\0B\0", 14));  // offset past the end
  EXPECT_EQ(RunKwmap("check " + map), 1);
  // Offset 0x40 is 64, in a file of 14 bytes. There is no record to read there, so dump has to
  // refuse as well.
  EXPECT_EQ(RunKwmap("dump " + map), 1);
  Write(map, "");
  EXPECT_EQ(RunKwmap("check " + map), 1);
  EXPECT_EQ(RunKwmap("check " + Temp("missing.MAP")), 1);
}

TEST(KwmapCli, BundledMapIsCleanAndRoundTripsThroughText) {
  const std::string map = Temp("kwdata.MAP"), text = Temp("kwdata.txt"), again = Temp("again.MAP");
  ASSERT_EQ(RunKwmap("generate-dach " + std::string(KW_SOURCE_DIR) + "/data/towns-dach.tsv -o " + map), 0);
  EXPECT_EQ(RunKwmap("check " + map), 0);
  // dump writes its text to standard output, which RunKwmap would throw away.
  ASSERT_EQ(std::system((std::string(KWMAP_EXE) + " dump " + map + " > " + text).c_str()), 0);
  ASSERT_EQ(RunKwmap("build " + text + " -o " + again), 0);
  const std::string original = Slurp(map);
  // The minimum size keeps the comparison below from passing on two empty results.
  EXPECT_GT(original.size(), 100000u);
  EXPECT_EQ(Slurp(again), original);
  // The map the build put beside the program is this one.
  if (const char* build = std::getenv("KW_BUILD_DIR")) {
    const std::string bundled = std::string(build) + "/data/kwdata.MAP";
    if (Exists(bundled)) {
      EXPECT_EQ(Slurp(bundled), original);
    }
  }
  const std::string chg = Temp("kwdata.CHG");
  EXPECT_EQ(RunKwmap("chg " + std::string(KW_SOURCE_DIR) + "/data/kwdata-chg.txt -m " + map + " -o " + chg), 0);
  EXPECT_NE(Slurp(chg).find("muenchen"), std::string::npos);
}

// A FIFO, a device or a directory where an input file belongs is refused with
// a message at once; reading one would wait for a writer without end (the
// timeout only keeps a failing run from hanging the test).
TEST(KwmapCli, EveryReaderRefusesSpecialFiles) {
  const std::string fifo = Temp("pipe.MAP"), dir = Temp("dir.MAP"), out = Temp("special_out.MAP"),
                    message = Temp("special.err");
  // mkfifo fails if the path already exists, so a pipe from an interrupted run is removed first.
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::mkdir(dir.c_str(), 0700);
  struct Special {
    std::string path;
    std::string says;
  };
  const Special specials[] = {{fifo, "is not a regular file"}, {"/dev/zero", "is not a regular file"},
                              {dir, "is a directory"}};
  const std::string commands[] = {"check IN", "dump IN", "build IN -o OUT", "generate-dach IN -o OUT",
                                  "chg IN -o OUT", "import IN -o OUT"};
  for (const Special& s : specials) {
    // Each command is taken as a copy, since its placeholders are replaced anew for every special
    // file.
    for (std::string c : commands) {
      c.replace(c.find("IN"), 2, s.path);
      if (const std::size_t o = c.find("OUT"); o != std::string::npos) c.replace(o, 3, out);
      std::remove(out.c_str());
      const int status = std::system(("timeout 20 " + std::string(KWMAP_EXE) + " " + c + " >/dev/null 2>" + message).c_str());
      // timeout ends with code 124 when the limit is reached, so a reader that hangs fails this
      // test for code 1.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c;
      EXPECT_NE(Slurp(message).find(s.says), std::string::npos) << c << ": " << Slurp(message);
      // The refusal must come before the output is created; not even an empty file may remain.
      EXPECT_FALSE(Exists(out)) << c;
    }
  }
  std::remove(fifo.c_str());
}

// Sets the generator against the checker: a map of 2000 invented places must have no fault.
TEST(KwmapCli, SyntheticMapsPassTheCheck) {
  const std::string map = Temp("synthetic.MAP");
  ASSERT_EQ(RunKwmap("synthetic -n 2000 -s 5 -o " + map), 0);
  EXPECT_EQ(RunKwmap("check " + map), 0);
}

}  // namespace
