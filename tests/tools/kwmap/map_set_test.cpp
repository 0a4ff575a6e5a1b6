// A map and its coordinates are replaced as a set: a build that fails on a
// full disk, or that is killed while it writes, leaves the old pair whole;
// and `check` tells coordinates left newer by an interrupted replacement from
// damaged ones.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

constexpr const char* kOldText =
    "place\t-\tAdorf an der langen Strasse\t50.1\t8.1\n"
    "both\t-\tBedorf am See mit Namen\t1.5\t3\t-\tB 1 Langstrasse\n"
    "place\t-\tBedorf am See mit Namen\t50.11\t8.1\n";
constexpr const char* kNewText =
    "place\t-\tCedorf hinter dem grossen Wald\t51.1\t9.1\n"
    "both\t-\tDedorf an der Furt\t2.5\t3\t-\tL 7 Waldweg\n"
    "place\t-\tDedorf an der Furt\t51.12\t9.1\n";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ShellRun {
  int status = 0;
  std::string out;
};

ShellRun Shell(const kw::test::TempDir& dir, const std::string& command) {
  const std::string out = dir.Path("out.txt");
  const int status = std::system(("bash -c '" + command + "' >" + out + " 2>&1").c_str());
  return {status, Slurp(out)};
}

std::set<std::string> Entries(const kw::test::TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (name != "out.txt") names.insert(name);
  }
  return names;
}

class MapSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.WriteFile("alt.txt", kOldText));
    ASSERT_TRUE(dir.WriteFile("neu.txt", kNewText));
    ASSERT_EQ(Shell(dir, Build("alt.txt")).status, 0);
    oldMap = dir.ReadFile("K.MAP");
    oldGeo = dir.ReadFile("K.GEO");
    ASSERT_FALSE(oldMap.empty());
    ASSERT_FALSE(oldGeo.empty());
    // The limit lets the coordinates be written whole, and the map not.
    ASSERT_LT(oldGeo.size() + 4, kLimit);
    ASSERT_GT(oldMap.size(), kLimit);
  }
  std::string Build(const std::string& text) const {
    return std::string(KWMAP_EXE) + " build " + dir.Path(text) + " -o " + dir.Path("K.MAP");
  }
  static constexpr std::size_t kLimit = 60;
  kw::test::TempDir dir;
  std::string oldMap, oldGeo;
};

TEST_F(MapSet, AFullDiskLeavesTheOldPairWholeAndNoTemporaryFile) {
  // A file size limit with SIGXFSZ ignored: the write fails as on a full disk.
  // Its messages pass through a pipe, which the limit does not cut.
  const ShellRun r = Shell(dir, "trap \"\" XFSZ; prlimit --fsize=" + std::to_string(kLimit) + " " + Build("neu.txt") +
                                    " 2>&1 | cat; exit ${PIPESTATUS[0]}");
  ASSERT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(WEXITSTATUS(r.status), 1) << r.out;
  EXPECT_NE(r.out.find("the old map and its files are kept"), std::string::npos) << r.out;
  EXPECT_EQ(dir.ReadFile("K.MAP"), oldMap);
  EXPECT_EQ(dir.ReadFile("K.GEO"), oldGeo);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"K.GEO", "K.MAP", "alt.txt", "neu.txt"}));
  const ShellRun check = Shell(dir, std::string(KWMAP_EXE) + " check " + dir.Path("K.MAP"));
  EXPECT_EQ(check.status, 0) << check.out;
}

TEST_F(MapSet, AKilledBuildLeavesTheOldPairWhole) {
  // The size limit's signal ends the process in the middle of its writes as
  // kill -9 does: no handler, no clean-up.
  const ShellRun r =
      Shell(dir, "exec prlimit --core=0 --fsize=" + std::to_string(kLimit) + " " + Build("neu.txt"));
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_EQ(dir.ReadFile("K.MAP"), oldMap);
  EXPECT_EQ(dir.ReadFile("K.GEO"), oldGeo);
  const ShellRun check = Shell(dir, std::string(KWMAP_EXE) + " check " + dir.Path("K.MAP"));
  EXPECT_EQ(check.status, 0) << check.out;
  // Later builds are not disturbed by what the killed one left behind.
  ASSERT_EQ(Shell(dir, Build("neu.txt")).status, 0);
  EXPECT_EQ(Shell(dir, std::string(KWMAP_EXE) + " check " + dir.Path("K.MAP")).status, 0);
}

TEST(MapSetImport, AFullDiskLeavesTheOldMapWithItsCoordinatesAndInformationFiles) {
  kw::test::TempDir dir;
  const std::string extract = std::string(KW_SOURCE_DIR) + "/data/osm/krems.osm.gz";
  const std::string import = std::string(KWMAP_EXE) + " import " + extract + " -o " + dir.Path("K.MAP");
  // The old set: the main roads only, with information pages.
  ASSERT_EQ(Shell(dir, import + " --lowest-class bundesstrasse").status, 0);
  std::set<std::string> names = Entries(dir);
  ASSERT_EQ(names, (std::set<std::string>{"K.GEO", "K.HLP", "K.IDX", "K.MAP"}));
  std::string old[4];
  const char* files[4] = {"K.GEO", "K.HLP", "K.IDX", "K.MAP"};
  for (int i = 0; i < 4; ++i) old[i] = dir.ReadFile(files[i]);
  // Every road: its coordinates and pages fit under the limit, its map not.
  const ShellRun r = Shell(dir, "trap \"\" XFSZ; prlimit --fsize=10000 " + import + " 2>&1 | cat; exit ${PIPESTATUS[0]}");
  ASSERT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(WEXITSTATUS(r.status), 1) << r.out;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dir.ReadFile(files[i]), old[i]) << files[i];
  EXPECT_EQ(Entries(dir), names);
  const ShellRun check = Shell(dir, std::string(KWMAP_EXE) + " check " + dir.Path("K.MAP"));
  EXPECT_EQ(check.status, 0) << check.out;
}

TEST_F(MapSet, CheckTellsInterruptedReplacementFromDamage) {
  // What a replacement stopped between its renames leaves: the new
  // coordinates beside the old map, newer than it.
  const std::string newGeo = [this] {
    kw::test::TempDir other;
    EXPECT_TRUE(other.WriteFile("neu.txt", kNewText));
    EXPECT_EQ(std::system((std::string(KWMAP_EXE) + " build " + other.Path("neu.txt") + " -o " + other.Path("N.MAP") +
                           " 2>/dev/null")
                              .c_str()),
              0);
    return other.ReadFile("N.GEO");
  }();
  ASSERT_FALSE(newGeo.empty());
  const utimbuf past{1000000000, 1000000000};
  struct Case {
    const char* what;
    std::string geo;
    bool geoNewer;
    const char* says;
  };
  const Case cases[] = {
      {"newer coordinates of another map", newGeo, true, "newer than the map"},
      {"older coordinates of another map", newGeo, false, "belongs to another map"},
      {"truncated coordinates", oldGeo.substr(0, oldGeo.size() - 3), true, "K.GEO: "},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(dir.WriteFile("K.GEO", c.geo));
    ASSERT_EQ(::utime(dir.Path(c.geoNewer ? "K.MAP" : "K.GEO").c_str(), &past), 0);
    const ShellRun check = Shell(dir, std::string(KWMAP_EXE) + " check " + dir.Path("K.MAP"));
    EXPECT_EQ(WEXITSTATUS(check.status), 1) << c.what;
    EXPECT_NE(check.out.find(c.says), std::string::npos) << c.what << ": " << check.out;
    const bool saysInterrupted = check.out.find("did not finish") != std::string::npos;
    EXPECT_EQ(saysInterrupted, std::string(c.says) == "newer than the map") << c.what << ": " << check.out;
    ASSERT_TRUE(dir.WriteFile("K.MAP", oldMap));
  }
}

}  // namespace
