/*
 * Routes over small maps written to a temporary directory and compares the exit code, standard
 * output and standard error of kwroute with expected text. FixedMap turns the place and road
 * tables into map records, the fixture writes them anew for each test, and Run passes the
 * arguments to RunKwroute with an environment that points to that directory. Itineraries are
 * checked against golden files or against a second run. Argument parsing is also tested without a
 * map, and the last tests start the executable through the shell. As no two tests share a
 * directory, a test may add settings files or overwrite the map.
 */
#include "tools/kwroute/kwroute.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "map/map_writer.h"
#include "map/place_names.h"
#include "settings/settings_file.h"
#include "text/cp437.h"
#include "text/text.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace kw {
namespace {

// The small fixed map of these tests: Hamburg north to Vejle over the A7 and
// the border, Hamburg east over Lübeck and the ferry to Kopenhagen, an island
// without roads and a hallig reached only on foot.
struct Road {
  // The two ends have no direction: FixedMap enters the road at both. The spelling must be that of
  // kPlaces, or the lookup of the id throws.
  const char* from;
  const char* to;
  std::uint16_t length;
  // Copied unchanged into both connections. Tests depend on two of the values: --avoid=faehre has
  // to leave out the ferry's 25, and the hallig has to be out of reach because its one road has
  // type 27.
  RoadType type;
  const char* name;
};

// The order here is free, since FixedMap sorts the names before it numbers them. Helgoland occurs
// in no road, which makes it the place that cannot be reached.
const std::vector<const char*> kPlaces = {
    "Hamburg", "Quickborn", "A7/A23 Dreieck Holstein", "Neumünster+", "Rendsburg", "Grenzübergang Ellund",
    "Kolding$Süd", "Kolding$Nord", "Vejle", "Lübeck", "Puttgarden+", "Rodby", "Kopenhagen", "Helgoland",
    "Hallig", "Husum"};

// The order of the rows decides the order of a place's connections: Hamburg gets the one to
// Quickborn first and the one to Lübeck second.
const std::vector<Road> kRoads = {
    {"Hamburg", "Quickborn", 3000, 0, "A7"},
    {"Quickborn", "A7/A23 Dreieck Holstein", 2000, 0, "A7"},
    {"A7/A23 Dreieck Holstein", "Neumünster+", 4000, 0, "A7"},
    {"Neumünster+", "Rendsburg", 3000, 0, "A7"},
    {"Rendsburg", "Grenzübergang Ellund", 6000, 1, "A7"},
    {"Grenzübergang Ellund", "Kolding$Süd", 7000, 5, "E45"},
    {"Kolding$Süd", "Kolding$Nord", 500, 13, "E45/A7"},
    {"Kolding$Nord", "Vejle", 2500, 15, "Vejlevej"},
    {"Hamburg", "Lübeck", 6000, 1, "A1"},
    {"Lübeck", "Puttgarden+", 7000, 10, "B207/E47"},
    {"Puttgarden+", "Rodby", 1900, 25, "Fähre"},
    {"Rodby", "Kopenhagen", 15000, 5, "E47"},
    {"Husum", "Hallig", 800, 27, "Fußweg"},
    {"Rendsburg", "Husum", 7500, 15, "B202"},
};

// The places in index order, with the roads in both directions.
std::vector<MapWriterPlace> FixedMap() {
  std::vector<std::string> names;
  // The conversion comes before the sort because CompareIndexNames has to compare the names in the
  // form in which they are written to the map.
  for (const char* n : kPlaces) names.push_back(Utf8ToCp437(std::string_view(n)));
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CompareIndexNames(a, b) < 0; });
  std::map<std::string, PlaceId> id;
  // Place ids start at 1, so the place with id k is places[k - 1]. A name listed twice in kPlaces
  // would keep the id of its last entry alone.
  for (std::size_t i = 0; i < names.size(); ++i) id[names[i]] = static_cast<PlaceId>(i + 1);
  std::vector<MapWriterPlace> places(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) places[i].name = names[i];
  for (const Road& r : kRoads) {
    const std::string a = Utf8ToCp437(std::string_view(r.from));
    const std::string b = Utf8ToCp437(std::string_view(r.to));
    const std::string road = Utf8ToCp437(std::string_view(r.name));
    // The row Hamburg, Quickborn, 3000 gives Hamburg a connection to Quickborn's id and Quickborn
    // one to Hamburg's, with the same length, type and name. Writing one direction alone would
    // change which places can be reached on the way back.
    places[id.at(a) - 1].connections.push_back({id.at(b), r.length, r.type, road});
    places[id.at(b) - 1].connections.push_back({id.at(a), r.length, r.type, road});
  }
  return places;
}

// The path is fixed when the tests are built, so an updating run overwrites the same files that
// later runs compare with.
std::string GoldenDir() { return std::string(KW_SOURCE_DIR) + "/tests/tools/kwroute/golden/"; }

// Gives an empty string for a file that cannot be opened, so a missing golden file shows up as a
// difference in ExpectGolden. Binary mode keeps the \r\n line ends as they are.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class KwrouteTest : public ::testing::Test {
 protected:
  test::TempDir dir;

  void SetUp() override { test::WriteTestMap(dir, "kwdata", FixedMap()); }

  // The lookup holds its own copy of the path and can outlive this call. It answers nothing for
  // other names, so variables set on the machine do not come through it.
  EnvironmentLookup Environment() const {
    const std::string d = dir.path();
    return [d](std::string_view name) -> std::optional<std::string> {
      if (name == "KWDIR" || name == "KWMAP" || name == "KWCONFIG") return d;
      return std::nullopt;
    };
  }

  int Run(const std::vector<std::string>& args, KwrouteOutput& out) const {
    return RunKwroute(args, Environment(), dir.path(), out);
  }

  // Compares standard output with a golden file; KW_UPDATE_GOLDEN=1 writes it.
  void ExpectGolden(const std::vector<std::string>& args, const std::string& golden) const {
    KwrouteOutput out;
    // A fatal assertion leaves this function but not the test that called it, so GoldenItineraries
    // goes on with its remaining cases.
    ASSERT_EQ(Run(args, out), 0) << out.err;
    EXPECT_EQ(out.err, "");
    const std::string path = GoldenDir() + golden;
    if (const char* update = std::getenv("KW_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
      // The temporary stream is closed at the end of this statement, before ReadAll opens the
      // file. An updating run therefore compares the output with what it has just written.
      std::ofstream(path, std::ios::binary) << out.out;
    }
    EXPECT_EQ(out.out, ReadAll(path)) << golden;
  }
};

TEST_F(KwrouteTest, GoldenItineraries) {
  struct Case {
    std::vector<std::string> args;
    const char* golden;
  };
  const std::vector<Case> cases = {
      // Compressed: the junction, the signposted place, the border and the
      // road changes stay; the two Kolding places are one.
      {{"Hamburg", "Vejle"}, "hamburg_vejle.txt"},
      {{"Z+", "A+", "Hamburg", "Vejle"}, "hamburg_vejle_all_precise.txt"},
      {{"--utf8", "Hamburg", "Vejle"}, "hamburg_vejle_utf8.txt"},
      // Ferry with its 20 minutes, pauses by the default table, the cost analysis.
      {{"--cost", "Hamburg", "Kopenhagen"}, "hamburg_kopenhagen_cost.txt"},
      {{"--weights=0,100,0", "p-", "Hamburg", "Kopenhagen"}, "hamburg_kopenhagen_distance.txt"},
      // Continuations: a pause at Vejle and the way back, an overnight stay.
      {{"Hamburg", "Vejle", "+30", "Rendsburg"}, "hamburg_vejle_pause_rendsburg.txt"},
      {{"Hamburg", "Vejle", "+700", "Kopenhagen", "Husum"}, "hamburg_vejle_overnight_kopenhagen_husum.txt"},
      {{"Hamburg", "Hamburg"}, "hamburg_hamburg.txt"},
  };
  for (const Case& c : cases) ExpectGolden(c.args, c.golden);
}

// Code 3 stands for a name that does not lead to one place, code 4 for places that are known but
// have no route between them. "Ko" fits Kolding$Süd, Kolding$Nord and Kopenhagen; the first two
// share the name before the $ and are listed as one line with their number.
TEST_F(KwrouteTest, PlacesThatAreNotFoundOrNotUnique) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"Hamburg", "Qqqqqqqqqqqqqqqqq"}, 3, "Qqqqqqqqqqqqqqqqq nicht gefunden\n"},
      {{"Ko", "Hamburg"}, 3, "Startort nicht eindeutig: Ko\n  Kolding (2 Orte)\n  Kopenhagen\n"},
      {{"Hamburg", "Ko"}, 3, "Zielort nicht eindeutig: Ko\n  Kolding (2 Orte)\n  Kopenhagen\n"},
      {{"Hamburg", "Vejle", "Ko"}, 3, "2. Ziel nicht eindeutig: Ko\n  Kolding (2 Orte)\n  Kopenhagen\n"},
      {{"Hamburg", "Helgoland"}, 4, "Ort ist nicht erreichbar\n"},
      {{"Hamburg", "Hallig"}, 4, "Ort ist nicht erreichbar\n"},
      {{"Hamburg", "Vejle", "Helgoland"}, 4, "Ort ist nicht erreichbar\n"},
  };
  for (const Case& c : cases) {
    KwrouteOutput out;
    EXPECT_EQ(Run(c.args, out), c.code) << c.args[1];
    EXPECT_EQ(out.err, c.err) << c.args[1];
    // This holds for a later leg too: with Hamburg, Vejle, Helgoland the first leg has a route,
    // yet no part of it may be printed.
    EXPECT_EQ(out.out, "") << c.args[1];
  }
}

TEST_F(KwrouteTest, AvoidedClassesAreLeftOutAndNamedInTheHeader) {
  KwrouteOutput plain;
  ASSERT_EQ(Run({"--utf8", "Hamburg", "Vejle"}, plain), 0) << plain.err;
  KwrouteOutput avoiding;
  ASSERT_EQ(Run({"--utf8", "--avoid=faehre", "Hamburg", "Vejle"}, avoiding), 0) << avoiding.err;
  // Only the weights line differs: the route to Vejle takes no ferry.
  const std::string weights = "        (100% Zeit, 0% Strecke, 0% Kosten)\n";
  // The text ends with a bare \n, which matches because of --utf8; the CP437 output ends its lines
  // with \r\n. The assertion has to come before replace, which throws when given npos as the
  // position.
  const std::size_t at = plain.out.find(weights);
  ASSERT_NE(at, std::string::npos) << plain.out;
  std::string expected = plain.out;
  expected.replace(at, weights.size(), "        (100% Zeit, 0% Strecke, 0% Kosten; ohne Fähre)\n");
  EXPECT_EQ(avoiding.out, expected);

  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  const std::vector<Case> cases = {
      // Only the ferry leads to Kopenhagen, only motorways leave Hamburg.
      {{"--avoid=faehre", "Hamburg", "Kopenhagen"}, 4,
       "Ort ist nicht erreichbar\nNur über gemiedene Straßen erreichbar (ohne Fähre)\n"},
      {{"--avoid=autobahn,faehre", "Hamburg", "Vejle", "Kopenhagen"}, 4,
       "Ort ist nicht erreichbar\nNur über gemiedene Straßen erreichbar (ohne Autobahn, Fähre)\n"},
      // The hallig is out of reach whatever is avoided: no hint.
      {{"--avoid=faehre", "Hamburg", "Hallig"}, 4, "Ort ist nicht erreichbar\n"},
  };
  // The hint in the second line is due only where a route exists once the avoided classes are
  // allowed again, so the ferry cases have it and the hallig does not.
  for (const Case& c : cases) {
    KwrouteOutput out;
    EXPECT_EQ(Run(c.args, out), c.code) << c.args[1];
    EXPECT_EQ(out.err, c.err) << c.args[1];
  }
  KwrouteOutput bad;
  EXPECT_EQ(Run({"--avoid=maut", "Hamburg", "Vejle"}, bad), kKwrouteBadOptions);
  EXPECT_NE(bad.err.find("FEHLER: Falsche Straßenklassen: --avoid=maut"), std::string::npos) << bad.err;
}

TEST_F(KwrouteTest, ControlBytesOfNamesReachOnlyACp437FileUnchanged) {
  // A hostile map: a place name with an escape sequence and a bell, a road
  // name with a line break.
  test::TempDir hostile;
  // The name holds the terminal sequence that clears the screen and the bell. The hexadecimal
  // escape \x1B ends at the bracket, which is not a hexadecimal digit.
  const std::string evil = "Ev\x1B[2Jil\x07";
  std::vector<MapWriterPlace> places(2);
  places[0].name = "Alpha";
  places[1].name = evil;
  // The ids are written by hand here: Alpha is 1 and the other name 2, which works because the
  // places are already listed in index order.
  places[0].connections.push_back({2, 1000, 0, "A\r\nB"});
  places[1].connections.push_back({1, 1000, 0, "A\r\nB"});
  test::WriteTestMap(hostile, "kwdata", places);
  const std::string d = hostile.path();
  const EnvironmentLookup env = [d](std::string_view name) -> std::optional<std::string> {
    if (name == "KWDIR" || name == "KWMAP" || name == "KWCONFIG") return d;
    return std::nullopt;
  };
  KwrouteOutput file;
  // Neither --utf8 nor toTerminal is set, so this is the run whose output must carry the names
  // byte for byte. It also serves as the reference for the number of lines below.
  ASSERT_EQ(RunKwroute({"Alpha", "Ev\x1B[2Jil\x07"}, env, d, file), 0) << file.err;
  EXPECT_NE(file.out.find(evil), std::string::npos) << file.out;
  EXPECT_NE(file.out.find("A\r\nB"), std::string::npos) << file.out;
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool terminal;
  };
  const std::string typed = "Ev\x1B[2Jil\x07";
  for (const Case& c : {Case{"--utf8", {"--utf8", "Alpha", typed}, false}, Case{"terminal", {"Alpha", typed}, true},
                        Case{"terminal --utf8", {"--utf8", "Alpha", typed}, true}}) {
    KwrouteOutput out;
    // An input inside the output structure: it has to be set before the run, as it decides how the
    // text is written.
    out.toTerminal = c.terminal;
    ASSERT_EQ(RunKwroute(c.args, env, d, out), 0) << out.err;
    // Only the line ends are control bytes; the names show their glyphs.
    for (const char ch : out.out)
      EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n') << c.what << ": " << int{ch};
    // Bytes 0x1B and 0x07 have the CP437 glyphs U+2190 and U+2022. The rest of the sequence,
    // "[2J", is ordinary text and stays.
    EXPECT_NE(out.out.find("Ev\u2190[2Jil\u2022"), std::string::npos) << c.what << ": " << out.out;
    // The carriage return and line feed in the road name become one glyph each. The text thus has
    // one line feed fewer than the CP437 file, and the count below adds it back with + 1.
    EXPECT_NE(out.out.find("A\u266A\u25D9B"), std::string::npos) << c.what << ": " << out.out;
    // The line structure is that of the CP437 file.
    EXPECT_EQ(std::count(out.out.begin(), out.out.end(), '\n') + 1,
              std::count(file.out.begin(), file.out.end(), '\n')) << c.what;
  }
  // A name on standard error shows its glyphs too.
  KwrouteOutput ambiguous;
  EXPECT_EQ(RunKwroute({"Alpha", "\x1B\x07"}, env, d, ambiguous), 3);
  for (const char ch : ambiguous.err) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n') << int{ch};
}

TEST_F(KwrouteTest, ArgumentsThatAreNotUtf8AreNamedInTheError) {
  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  // The message names the offending bytes and keeps the rest of the argument. 0xC3 opens a
  // two-byte character, but "u" cannot continue it, so 0xC3 alone is shown. 0xE2 0x82 is a
  // three-byte character without its last byte, and both bytes are shown. The last case requires
  // this check to win over --help.
  const std::vector<Case> cases = {
      {{"Hamburg", "\xFF"}, "\\xFF"},
      {{"Hamb\xC3urg", "Vejle"}, "Hamb\\xC3urg"},
      {{"Hamburg", "Vej\xE2\x82le"}, "Vej\\xE2\\x82le"},
      {{"Hamburg", "\xC0\xAF"}, "\\xC0\\xAF"},  // overlong
      {{"--help", "\xFF"}, "\\xFF"},
  };
  for (const Case& c : cases) {
    KwrouteOutput out;
    EXPECT_EQ(Run(c.args, out), 2) << c.named;
    // Compares the first line and leaves open what follows it. If there were no line end, npos + 1
    // would wrap to 0 and the comparison would fail on an empty string.
    EXPECT_EQ(out.err.substr(0, out.err.find('\n') + 1), "FEHLER: Kein UTF-8: " + c.named + "\n") << out.err;
    EXPECT_EQ(out.out, "");
  }
  // Valid UTF-8 stays welcome.
  KwrouteOutput ok;
  EXPECT_EQ(Run({"Hamburg", "L\u00fcbeck"}, ok), 0) << ok.err;
}

TEST_F(KwrouteTest, TwoDashesEndTheOptionsSoNamesLikeOptionsArePlaces) {
  test::TempDir odd;
  std::vector<MapWriterPlace> places(2);
  places[0].name = "A1";
  places[1].name = "Z1";
  places[0].connections.push_back({2, 1000, 0, "K1"});
  places[1].connections.push_back({1, 1000, 0, "K1"});
  test::WriteTestMap(odd, "kwdata", places);
  const std::string d = odd.path();
  const EnvironmentLookup env = [d](std::string_view name) -> std::optional<std::string> {
    if (name == "KWDIR" || name == "KWMAP" || name == "KWCONFIG") return d;
    return std::nullopt;
  };
  KwrouteOutput out;
  ASSERT_EQ(RunKwroute({"--", "Z1", "A1"}, env, d, out), 0) << out.err;
  EXPECT_NE(out.out.find("   nach A1\r\n"), std::string::npos) << out.out;
  // Without them "Z1" is the program's switch and a place is missing.
  KwrouteOutput without;
  EXPECT_EQ(RunKwroute({"Z1", "A1"}, env, d, without), 2);
}

// The map stores this place as "Neumünster+". The typed name needs neither the plus sign nor the
// right case, the Ü included, and the header prints the name without the sign.
TEST_F(KwrouteTest, ExactNamesAndCaseAreFound) {
  KwrouteOutput a;
  KwrouteOutput b;
  ASSERT_EQ(Run({"hamburg", "NEUMÜNSTER"}, a), 0) << a.err;
  ASSERT_EQ(Run({"Hamburg", "Neumünster"}, b), 0) << b.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out.find(Utf8ToCp437(std::string_view("   nach Neumünster\r\n"))), std::string::npos) << a.out;
}

TEST_F(KwrouteTest, SubstitutionFileBesideTheMap) {
  KwrouteOutput before;
  // This run comes before the file is written, so the success further down can be due to nothing
  // but the rule.
  EXPECT_EQ(Run({"Hamburg", "KBH"}, before), 3);
  // The name to be replaced fills a field of 40 characters, here 3 letters and 37 spaces, and the
  // replacement starts right after it. The 0x1A at the end is the DOS end-of-file mark.
  ASSERT_TRUE(dir.WriteFile("kwdata.CHG", "kbh" + std::string(37, ' ') + "kopenhagen\r\n\x1A"));
  KwrouteOutput withRule;
  ASSERT_EQ(Run({"Hamburg", "KBH"}, withRule), 0) << withRule.err;
  KwrouteOutput plain;
  ASSERT_EQ(Run({"Hamburg", "Kopenhagen"}, plain), 0) << plain.err;
  EXPECT_EQ(withRule.out, plain.out);
  // With the file switched off the rule is not used.
  KwrouteOutput off;
  EXPECT_EQ(Run({"E-", "Hamburg", "KBH"}, off), 3);
}

TEST_F(KwrouteTest, ASubstitutionFileTooLargeToUseIsNamedAndLeftOut) {
  // 20 GB, sparse: only its size is read, and the route is found without it.
  ASSERT_TRUE(dir.WriteFile("kwdata.CHG", "kbh" + std::string(37, ' ') + "kopenhagen\r\n"));
  // off_t{20} makes the shift happen in off_t, where it gives 21474836480; as an int it would
  // overflow. The valid rule stays at the start of the file, so code 3 for KBH below shows that
  // not even the beginning is used.
  ASSERT_EQ(::truncate(dir.Path("kwdata.CHG").c_str(), off_t{20} << 30), 0);
  KwrouteOutput out;
  EXPECT_EQ(Run({"Hamburg", "Vejle", "+10", "Kopenhagen"}, out), 0) << out.err;
  // Comparing the whole error text also requires the message to come just once, although the route
  // has three stops.
  EXPECT_EQ(out.err, "Die Ersetzungsdatei " + dir.Path("kwdata.CHG") + " ist größer als 4 MB und bleibt unbenutzt.\n");
  KwrouteOutput abbreviated;
  EXPECT_EQ(Run({"Hamburg", "KBH"}, abbreviated), 3) << "the rule is not used";
}

TEST_F(KwrouteTest, SettingsFilesAreReadAsAtStartUp) {
  // No usable road type in the global speeds: nothing can be reached.
  ASSERT_TRUE(dir.WriteFile("KW.SPD", std::string(29, '\0')));
  KwrouteOutput zero;
  EXPECT_EQ(Run({"Hamburg", "Vejle"}, zero), 4);
  // The map's own speeds come last and win.
  SpeedTable speeds;
  DefaultSpeedTable(speeds);
  // The file is the bare table with one byte for each speed, without a header.
  std::string bytes(speeds.kmh.begin(), speeds.kmh.end());
  // KW.SPD with its zeros stays in place. The golden itinerary below can therefore come out only
  // if the map's own file replaces those speeds.
  ASSERT_TRUE(dir.WriteFile("kwdata.SPD", bytes));
  KwrouteOutput own;
  ASSERT_EQ(Run({"Hamburg", "Vejle"}, own), 0) << own.err;
  EXPECT_EQ(own.out, ReadAll(GoldenDir() + "hamburg_vejle.txt"));
}

TEST_F(KwrouteTest, ANegativeCostFactorIsRefusedWithItsMessage) {
  // Cost per km -1000 would make long roads pay: refused, and the route is
  // the one of the built-in factors.
  KwrouteOutput plain;
  // With the full weight on cost the factors decide the route, so a factor wrongly taken over
  // would show in the output. This run has to come before KW.KOS is written.
  ASSERT_EQ(Run({"--weights=0,0,100", "--cost", "Hamburg", "Vejle"}, plain), 0) << plain.err;
  CostFactors bad;
  DefaultCostFactors(bad);
  bad.factor[kCostPerKm] = Real48::FromDouble(-1000);
  ASSERT_TRUE(WriteSettingsFile(dir.Path("KW.KOS"), bad));
  KwrouteOutput out;
  // A refused file is no failure: the code stays 0 and the message goes to standard error beside a
  // complete itinerary.
  ASSERT_EQ(Run({"--weights=0,0,100", "--cost", "Hamburg", "Vejle"}, out), 0) << out.err;
  EXPECT_EQ(out.err, "Fehler!  Kostenfaktor negativ in KW.KOS\n");
  EXPECT_EQ(out.out, plain.out);
}

TEST_F(KwrouteTest, MissingMapIsFatal) {
  KwrouteOutput out;
  // The kwdata map of the fixture is still in the directory, so the run must not fall back on it
  // when the option names another map.
  EXPECT_EQ(Run({"MAP=nirgends", "Hamburg", "Vejle"}, out), 1);
  EXPECT_NE(out.err.find("nicht gefunden!"), std::string::npos) << out.err;
  EXPECT_EQ(out.out, "");
}

TEST(KwrouteArgs, Table) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::size_t programOptions;
    std::vector<std::string> stops;
    // One entry for each stop, stored with the stop that follows the pause: in A B +30 C D +601 E
    // the 30 belongs to C and the 601 to E, which gives 0, 0, 30, 0, 601.
    std::vector<std::int32_t> pauses;
  };
  // Names such as Essen and Passau begin with the letter of a switch but must remain places. A
  // pause is valid only between two destinations: not before or right after the start, not at the
  // end, and not twice in a row.
  const std::vector<Case> cases = {
      {{"A", "B"}, true, 0, {"A", "B"}, {0, 0}},
      {{"E+", "-p-", "/Z1", "MAP=x", "kwmap:y", "A", "B"}, true, 5, {"A", "B"}, {0, 0}},
      {{"A", "B", "+30", "C", "D", "+601", "E"}, true, 0, {"A", "B", "C", "D", "E"}, {0, 0, 30, 0, 601}},
      {{"--", "A1", "P+"}, true, 0, {"A1", "P+"}, {0, 0}},
      {{"Essen", "Passau"}, true, 0, {"Essen", "Passau"}, {0, 0}},
      {{"A"}, false, 0, {}, {}},
      {{}, false, 0, {}, {}},
      {{"+30", "A", "B"}, false, 0, {}, {}},
      {{"A", "+30", "B"}, false, 0, {}, {}},
      {{"A", "B", "+30"}, false, 0, {}, {}},
      {{"A", "B", "+30", "+40", "C"}, false, 0, {}, {}},
      {{"--weights=50,50", "A", "B"}, false, 0, {}, {}},
      {{"--weights=101,0,0", "A", "B"}, false, 0, {}, {}},
      {{"--weights=a,b,c", "A", "B"}, false, 0, {}, {}},
      {{"--bogus", "A", "B"}, false, 0, {}, {}},
      {{"A", "", "B"}, false, 0, {}, {}},
  };
  for (const Case& c : cases) {
    const KwrouteArgs r = ParseKwrouteArgs(c.args);
    std::string what;
    // The brackets make an empty argument visible in a failure message: A, "", B is shown as
    // [A][][B].
    for (const auto& a : c.args) what += "[" + a + "]";
    EXPECT_EQ(r.error.empty(), c.ok) << what << " " << r.error;
    if (!c.ok) continue;
    EXPECT_EQ(r.programOptions.size(), c.programOptions) << what;
    std::vector<std::string> stops;
    std::vector<std::int32_t> pauses;
    for (const KwrouteStop& s : r.stops) {
      stops.push_back(s.name);
      pauses.push_back(s.pauseMinutes);
    }
    EXPECT_EQ(stops, c.stops) << what;
    EXPECT_EQ(pauses, c.pauses) << what;
  }
  const KwrouteArgs w = ParseKwrouteArgs({"--weights=20,30,50", "--utf8", "--cost", "A", "B"});
  EXPECT_EQ(w.weights, (RouteWeights{20, 30, 50}));
  EXPECT_TRUE(w.utf8);
  EXPECT_TRUE(w.cost);
}

TEST(KwrouteArgs, GarbageNeverCrashes) {
  // The fixed seed repeats the same arguments in each run with the same library, so a failure can
  // be reproduced.
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> count(0, 8);
  std::uniform_int_distribution<int> length(0, 300);
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> args(static_cast<std::size_t>(count(rng)));
    for (std::string& a : args) {
      // In one round of three the arguments have up to 299 bytes, in the others at most 5, where
      // short forms such as pauses and switches are more likely to come up.
      a.resize(static_cast<std::size_t>(length(rng) % (round % 3 == 0 ? 300 : 6)));
      // Even rounds use the full range of bytes, which is mostly invalid UTF-8. Odd rounds map to
      // 40 to 87, the characters from "(" to "W"; these include + - / : = and the digits, and so
      // get further into the parser.
      for (char& c : a) c = static_cast<char>(byte(rng) % (round % 2 == 0 ? 256 : 48) + (round % 2 == 0 ? 0 : 40));
    }
    const KwrouteArgs r = ParseKwrouteArgs(args);
    // A request for help is accepted without places, so the minimum of two stops applies to the
    // other accepted results.
    if (r.error.empty() && !r.help) {
      EXPECT_GE(r.stops.size(), 2u);
    }
  }
}

TEST_F(KwrouteTest, GarbageNamesAreAnsweredNotCrashed) {
  std::mt19937 rng(5);
  // Starts at 1 because a zero byte cannot occur in a command line argument.
  std::uniform_int_distribution<int> byte(1, 255);
  for (int round = 0; round < 20; ++round) {
    // The lengths grow by 7 from 1 to 134 bytes.
    std::string name(static_cast<std::size_t>(1 + round * 7), ' ');
    for (char& c : name) c = static_cast<char>(byte(rng));
    KwrouteOutput out;
    const int code = Run({"Hamburg", name}, out);
    // Random bytes are mostly refused as invalid UTF-8 with 2, but a short name may be valid and
    // get one of the other answers. Code 1 is left out, since the map itself is in order.
    EXPECT_TRUE(code == 0 || code == 2 || code == 3 || code == 4) << code;
  }
}

// The executable itself: exit codes, usage text, and that the itinerary
// reaches standard output unchanged.
class KwrouteBinaryTest : public KwrouteTest {
 protected:
  int RunBinary(const std::string& args, std::string& out) const {
    // The assignments in front of the program hold for this one command. The path stands in single
    // quotes and must not contain one; args is not quoted, so the shell splits it at spaces.
    // Standard error is joined to the pipe, and out receives both streams.
    const std::string cmd = "KWDIR='" + dir.path() + "' KWMAP='" + dir.path() + "' KWCONFIG='" + dir.path() +
                            "' '" KWROUTE_BINARY "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The pipe has been read to its end by now, so the program cannot be stuck on a full pipe
    // while pclose waits for it. Death by a signal gives -1, which no test expects.
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(KwrouteBinaryTest, ExitCodesAndOutput) {
  std::string out;
  EXPECT_EQ(RunBinary("Hamburg Vejle", out), 0);
  EXPECT_EQ(out, ReadAll(GoldenDir() + "hamburg_vejle.txt"));
  // RunBinary appends to the string, so it has to be emptied between runs.
  out.clear();
  EXPECT_EQ(RunBinary("--frobnicate Hamburg Vejle", out), 2);
  EXPECT_NE(out.find("FEHLER: Unbekannte Option: --frobnicate"), std::string::npos) << out;
  EXPECT_NE(out.find("kwroute [Option...] START ZIEL"), std::string::npos) << out;
  out.clear();
  EXPECT_EQ(RunBinary("--help", out), 0);
  EXPECT_EQ(out, KwrouteUsage());
  // The comma of @LAT,LON separates the two numbers; the usage says so.
  EXPECT_NE(out.find("das Komma trennt die beiden Zahlen, ihr Dezimalzeichen ist der Punkt."), std::string::npos);
  out.clear();
  EXPECT_EQ(RunBinary("Hamburg Helgoland", out), 4);
  EXPECT_EQ(out, "Ort ist nicht erreichbar\n");
}

TEST_F(KwrouteBinaryTest, DamagedMapEndsWithItsMessage) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Contents with zero bytes are given with their length, because a string built from the bare
  // literal would end at the first zero.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"no places", std::string("\0\0", 2)},
      {"offset table cut short", std::string("\x05\0\x10\0\0\0", 6)},
      {"garbage", std::string(300, '\xFF')},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(dir.WriteFile("kwdata.MAP", c.bytes));
    std::string out;
    // Code 1 together with the message tells an orderly end from a crash, which would give a
    // different code.
    EXPECT_EQ(RunBinary("Hamburg Vejle", out), 1) << c.what << ": " << out;
    EXPECT_NE(out.find("fehlerhaft"), std::string::npos) << c.what << ": " << out;
  }
}

}  // namespace
}  // namespace kw
