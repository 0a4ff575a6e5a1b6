// Place positions in the map text, the coordinates file that `kwmap build`
// writes beside the map, and `kwmap check` and `kwmap dump` reading it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kwmap/coordinates_check.h"
#include "kwmap/map_text.h"
#include "text/cp437.h"
#include "ui/keys.h"

namespace kw {
namespace {

// The text in a fixed order that is not index order.
const char* kText =
    "place\t-\tHamburg\t53.5507300\t9.9930200\n"
    "both\t-\tBremen\t120\t0\t-\tA1\n"
    "both\t-\tLübeck\t65\t10\t-\tB75\n"
    "place\t-\tBremen\t53.0793\t8.8017\n"
    "place\t-\tLübeck\t53.8655\t10.6866\n";

// The code stays -1 when the tool could not be started or was ended by a signal, so it matches
// none of the exit codes the tests expect.
struct KwmapRun {
  int code = -1;
  std::string out;
};

// Runs the tool through the shell and folds standard error into the captured text, so a test finds
// faults and notes in `out` whichever stream they went to. The arguments are not quoted: a path
// with a blank would fall apart into two.
KwmapRun Kwmap(const std::string& arguments) {
  const std::string command = std::string(KWMAP_EXE) + " " + arguments + " 2>&1";
  KwmapRun r;
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  // The output has been read to its end by now. Closing the pipe earlier could end a tool that is
  // still writing with SIGPIPE, and its exit code would be lost.
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The names are the same in every run, so a file from an earlier run may still be there.
std::string Temp(const std::string& name) { return ::testing::TempDir() + "kwmap_geo_" + name; }

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary that is flushed and closed at the end of the statement, so the tool
// started next sees the complete file. Old content is replaced.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// The text lists Hamburg, Bremen, Lübeck, and the parsed map holds Bremen, Hamburg, Lübeck. A
// position left at its place's old slot would therefore show up under the wrong name.
TEST(MapTextPositions, FollowTheirPlacesIntoIndexOrderAndBackIntoText) {
  DraftMap map;
  std::string error;
  ASSERT_TRUE(ParseMapText(kText, map, error)) << error;
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map[0].name, "Bremen");
  EXPECT_EQ(map[0].position, GeoFromDegrees(53.0793, 8.8017));
  EXPECT_EQ(map[1].name, "Hamburg");
  // Positions are whole numbers of ten-millionths of a degree: 53.5507300 becomes 535507300.
  EXPECT_EQ(map[1].position, (GeoPosition{535507300, 99930200}));
  EXPECT_EQ(map[2].position, GeoFromDegrees(53.8655, 10.6866));
  const std::string dump = DumpMapText(map);
  // The dump writes seven decimals whatever the input had, so 53.0793 comes back as 53.0793000 and
  // parsing it again loses nothing.
  EXPECT_NE(dump.find("place\t1\tBremen\t53.0793000\t8.8017000\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("place\t2\tHamburg\t53.5507300\t9.9930200\n"), std::string::npos) << dump;
  DraftMap again;
  ASSERT_TRUE(ParseMapText(dump, again, error)) << error;
  for (std::size_t k = 0; k < map.size(); ++k) EXPECT_EQ(again[k].position, map[k].position);
  // Southern and western positions keep their sign.
  ASSERT_TRUE(ParseMapText("place\t-\tSydney\t-33.8688\t-151.2093\n", map, error)) << error;
  EXPECT_EQ(map[0].position, (GeoPosition{-338688000, -1512093000}));
  EXPECT_NE(DumpMapText(map).find("\t-33.8688000\t-151.2093000\n"), std::string::npos);
}

// The cases cover a wrong number of columns, values just past a limit (90.0000001 is one stored
// step above 90), an eighth decimal that could not be stored, malformed numbers, and texts where
// some places have a position and others none.
TEST(MapTextPositions, RefusesBadOrPartialPositionsWithTheLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"place\t-\tA\t53.5\n", "line 1: a place line is"},
      {"place\t-\tA\t53.5\t9.9\t1\n", "line 1: a place line is"},
      {"place\t-\tA\t90.0000001\t0\n", "line 1: latitude '90.0000001'"},
      {"place\t-\tA\t-91\t0\n", "line 1: latitude"},
      {"place\t-\tA\t0\t180.5\n", "line 1: longitude '180.5'"},
      {"place\t-\tA\t1.12345678\t0\n", "line 1: latitude"},
      {"place\t-\tA\t1,5\t0\n", "line 1: latitude"},
      {"place\t-\tA\t1.\t0\n", "line 1: latitude"},
      {"place\t-\tA\t\t0\n", "line 1: latitude"},
      {"place\t-\tA\t53\t9\nplace\t-\tB\n", "line 2: a position on some place lines only (line 1 has one)"},
      {"place\t-\tA\nplace\t-\tB\nplace\t-\tC\t53\t9\n", "line 3: a position on some place lines only (line 1 has none)"},
  };
  for (const auto& [text, expected] : cases) {
    DraftMap map;
    std::string error;
    EXPECT_FALSE(ParseMapText(text, map, error)) << text;
    // Compares the beginning of the message, so the wording after the expected part is free to
    // change.
    EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
  }
}

TEST(KwmapCoordinates, BuildWritesThemCheckVerifiesThemDumpPrintsThem) {
  const std::string text = Temp("nord.txt"), map = Temp("nord.MAP"), geo = Temp("nord.GEO");
  // Without this, a file left by an earlier run would satisfy the existence check below even if
  // the build wrote nothing.
  std::remove(geo.c_str());
  Write(text, kText);
  ASSERT_EQ(Kwmap("build " + text + " -o " + map).code, 0);
  ASSERT_TRUE(Exists(geo));
  // 36 bytes for three places: 12 ahead of the positions and 8 for each place.
  EXPECT_EQ(Slurp(geo).size(), 12u + 3 * 8);
  const KwmapRun check = Kwmap("check " + map);
  EXPECT_EQ(check.code, 0) << check.out;
  EXPECT_NE(check.out.find("a valid position for each of the 3 places"), std::string::npos) << check.out;
  const KwmapRun dump = Kwmap("dump " + map);
  ASSERT_EQ(dump.code, 0);
  EXPECT_NE(dump.out.find("place\t2\tHamburg\t53.5507300\t9.9930200\n"), std::string::npos) << dump.out;
  // Dump, build: the same map and the same coordinates.
  const std::string again = Temp("nord2.MAP");
  Write(Temp("nord2.txt"), dump.out);
  ASSERT_EQ(Kwmap("build " + Temp("nord2.txt") + " -o " + again).code, 0);
  // Byte equality shows that the dump text carries all that the build needs for both files.
  EXPECT_EQ(Slurp(again), Slurp(map));
  EXPECT_EQ(Slurp(Temp("nord2.GEO")), Slurp(geo));
}

TEST(KwmapCoordinates, CheckRefusesTheCoordinatesOfAnotherMap) {
  const std::string text = Temp("a.txt"), map = Temp("a.MAP"), geo = Temp("a.GEO");
  Write(text, kText);
  ASSERT_EQ(Kwmap("build " + text + " -o " + map).code, 0);
  const std::string sound = Slurp(geo);
  // Another map of three places with other names, and one of two places.
  std::string other = kText;
  // One letter changes and the number of places stays three, so neither the file's size nor its
  // count gives the mismatch away; the checksum over the places has to.
  other.replace(other.find("Hamburg"), 7, "Hamborg");
  Write(Temp("b.txt"), other);
  ASSERT_EQ(Kwmap("build " + Temp("b.txt") + " -o " + Temp("b.MAP")).code, 0);
  Write(Temp("c.txt"), "place\t-\tA\t1\t1\nplace\t-\tB\t2\t2\nboth\t-\tA\t5\t0\t-\n");
  ASSERT_EQ(Kwmap("build " + Temp("c.txt") + " -o " + Temp("c.MAP")).code, 0);
  struct Case {
    std::string bytes;
    std::string fault;
  };
  std::string outside = sound;
  // Overwrites four bytes at offset 12, where the position of place 1 begins. Size and leading
  // bytes stay as built, so the check gets as far as the range of the positions.
  outside.replace(12, 4, std::string("\x01\xE9\xA4\x35", 4));
  const std::vector<Case> cases = {
      {Slurp(Temp("b.GEO")), "place checksum of another map"},
      {Slurp(Temp("c.GEO")), "2 places, the map has 3; it belongs to another map"},
      {sound.substr(0, 20), "file size 20 bytes"},
      {"garbage", "not a coordinates file"},
      {outside, "place 1: position outside"},
  };
  // Each round overwrites the coordinates beside the same unchanged map, so a fault reported comes
  // from the coordinates alone.
  for (const Case& c : cases) {
    Write(geo, c.bytes);
    const KwmapRun check = Kwmap("check " + map);
    EXPECT_EQ(check.code, kKeyCtrlA) << c.fault;
    EXPECT_NE(check.out.find("fault: " + geo + ": " + c.fault), std::string::npos) << check.out;
    // Dump says so and leaves the positions out.
    const KwmapRun dump = Kwmap("dump " + map);
    EXPECT_EQ(dump.code, 0);
    EXPECT_NE(dump.out.find("positions left out"), std::string::npos) << dump.out;
    // The line break directly after the name proves that no position columns follow.
    EXPECT_NE(dump.out.find("place\t2\tHamburg\n"), std::string::npos) << dump.out;
  }
  // Without coordinates the map is as sound as before, with a note.
  std::remove(geo.c_str());
  const KwmapRun check = Kwmap("check " + map);
  EXPECT_EQ(check.code, 0);
  EXPECT_NE(check.out.find("note: no coordinates file " + geo), std::string::npos) << check.out;
}

// A connection may not be shorter than the straight line between its places
// (less 2 % and 100 m) nor longer than three times it and 3 km: a junction
// 11 km by road from its town that sits on the town's centre is a fault.
TEST(KwmapCoordinates, CheckFaultsPositionsThatContradictTheLengths) {
  struct Case {
    const char* what;
    std::string text;
    std::string fault;  // empty: sound
  };
  // A `both` line starts from the place line above it. Bremen stands last, so a connection
  // appended directly runs from Bremen, while a case that adds the junction first makes that the
  // start.
  const std::string places =
      "place\t-\tHamburg\t53.5507300\t9.9930200\n"
      "place\t-\tBremen\t53.0793\t8.8017\n";
  // With Hamburg and Bremen 94.92 km apart, the lower limit is 94.92 * 0.98 - 0.1 = 92.92 km: 80
  // km is a fault, 94 km passes. With both ends on one spot the upper limit is 3 * 0 + 3 = 3 km,
  // so 11 km is a fault; with the junction about 7.9 km out it is near 26.6 km, and 11 km fits.
  const std::vector<Case> cases = {
      {"a junction on its town's centre",
       places + "place\t-\tA1 Kreuz Hamburg\t53.5507300\t9.9930200\n"
                "both\t-\tHamburg\t11\t11\t-\tB4\nboth\t-\tBremen\t120\t0\t-\tA1\n",
       "connection 2 Hamburg -> 3 A1 Kreuz Hamburg: 11.00 km long, its places 0.00 km apart, far longer than the "
       "straight line"},
      {"the junction 8 km out", places + "place\t-\tA1 Kreuz Hamburg\t53.4800\t9.9930200\n"
                                         "both\t-\tHamburg\t11\t11\t-\tB4\n"
                                         "both\t-\tBremen\t120\t0\t-\tA1\n",
       ""},
      {"a road shorter than the line", places + "both\t-\tHamburg\t80\t0\t-\tA1\n",
       "connection 1 Bremen -> 2 Hamburg: 80.00 km long, its places 94.92 km apart, shorter than the straight line"},
      {"a road a little shorter, by rounding", places + "both\t-\tHamburg\t94\t0\t-\tA1\n", ""},
  };
  for (const Case& c : cases) {
    const std::string text = Temp("len.txt"), map = Temp("len.MAP"), geo = Temp("len.GEO");
    Write(text, c.text);
    // The build has to succeed for the contradictory cases too; it is the check that compares
    // positions with lengths.
    ASSERT_EQ(Kwmap("build " + text + " -o " + map).code, 0) << c.what;
    const KwmapRun check = Kwmap("check " + map);
    if (c.fault.empty()) {
      EXPECT_EQ(check.code, 0) << c.what << "\n" << check.out;
      EXPECT_NE(check.out.find("none contradicting a connection's length"), std::string::npos) << check.out;
    } else {
      EXPECT_EQ(check.code, 1) << c.what;
      EXPECT_NE(check.out.find("fault: " + geo + ": " + c.fault), std::string::npos) << c.what << "\n" << check.out;
    }
  }
}

// Coordinates left from the first build would describe three places beside a map of two, and the
// check would then refuse them. The second build writes to the same map path for that reason.
TEST(KwmapCoordinates, ABuildWithoutPositionsRemovesTheOldCoordinates) {
  const std::string text = Temp("d.txt"), map = Temp("d.MAP"), geo = Temp("d.GEO");
  Write(text, kText);
  ASSERT_EQ(Kwmap("build " + text + " -o " + map).code, 0);
  ASSERT_TRUE(Exists(geo));
  Write(text, "place\t-\tHamburg\nplace\t-\tBremen\nboth\t-\tBremen\t120\t0\t-\tA1\n");
  ASSERT_EQ(Kwmap("build " + text + " -o " + map).code, 0);
  EXPECT_FALSE(Exists(geo));
  // A map without coordinates passes the check.
  EXPECT_EQ(Kwmap("check " + map).code, 0);
}

// Reads the maps from the build tree, so they must have been put under data/ there before the test
// runs.
TEST(KwmapCoordinates, TheBundledMapsCarryTheirs) {
  for (const char* name : {"kwdata", "BAYREUTH"}) {
    const std::string base = std::string(KW_BINARY_DIR) + "/data/" + name;
    const KwmapRun check = Kwmap("check " + base + ".MAP");
    EXPECT_EQ(check.code, 0) << check.out;
    // The expected text stops before the number of places, so one string serves both maps.
    EXPECT_NE(check.out.find("coordinates file " + base + ".GEO: a valid position for each of the"), std::string::npos)
        << check.out;
  }
}

}  // namespace
}  // namespace kw
