/*
 * ParseMapText turns tab-separated lines into a DraftMap, and these tests pin down its order, its
 * limits and the start of its errors. A parse either fills the map or fails with an error and
 * leaves it empty. DumpMapText goes the other way, and EncodeDraft turns a draft into the bytes of
 * a map file, so the last test can send a generated map through text and back and compare bytes.
 * Neighbours are place numbers from 1 while the draft is indexed from 0, so neighbour 3 is map[2].
 */
#include "kwmap/map_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwmap/map_check.h"
#include "kwmap/synthetic_map.h"
#include "text/cp437.h"

namespace kw {
namespace {

// Draft names are held in code page 437, so a name with an umlaut must be converted before it goes
// into a hand-built map.
std::string Cp(std::u8string_view s) { return Utf8ToCp437(s); }

TEST(MapText, BuildsTwoWayAndOneWayRoadsAndSortsIntoIndexOrder) {
  // A connection belongs to the last place line above it and may name a place that comes later, as
  // the road under Hamburg+ does. A "-" in the sixth field leaves the road type unnamed, and the
  // road name after it may be missing. One line ends in \r\n to show that both line ends are
  // taken.
  const std::string text =
      "# a small map\n"
      "place\t-\tHamburg+\n"
      "both\t-\tA7 Dreieck Hamburg\t8.5\t13\tBundesstraße Ortschaft\tB4\n"
      "place\t-\tA7 Dreieck Hamburg\n"
      "both\t-\tAachen\t480\t0\t-\tA7/E45\n"
      "place\t-\tAachen\r\n"
      "to\t-\tHamburg+\t655.35\t28\t-\n";
  DraftMap map;
  std::string error;
  ASSERT_TRUE(ParseMapText(text, map, error)) << error;
  // Places sort by their shown names; the junction sorts under its town's
  // name, after the town ("Hamburg" before "A7 Dreieck Hamburg").
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map[0].name, "Aachen");
  EXPECT_EQ(map[1].name, "Hamburg+");
  EXPECT_EQ(map[2].name, "A7 Dreieck Hamburg");

  // Connections follow the order of the text lines that made them. The junction's "both" line
  // stands above Aachen's own "to" line, so the way back comes first.
  ASSERT_EQ(map[0].connections.size(), 2u);
  EXPECT_EQ(map[0].connections[0].neighbour, 3);  // the way back from the junction
  // Lengths are kept in hundredths of a kilometre: 480 becomes 48000, and 655.35 becomes 65535,
  // the largest value of 16 bits.
  EXPECT_EQ(map[0].connections[0].length, 48000);
  EXPECT_EQ(map[0].connections[0].road, "A7/E45");
  EXPECT_EQ(map[0].connections[1].neighbour, 2);
  EXPECT_EQ(map[0].connections[1].length, 65535);
  EXPECT_EQ(map[0].connections[1].roadType, 28);
  EXPECT_EQ(map[0].connections[1].road, "");

  ASSERT_EQ(map[1].connections.size(), 1u);  // the closed road is one-way
  EXPECT_EQ(map[1].connections[0].neighbour, 3);
  EXPECT_EQ(map[1].connections[0].length, 850);
  EXPECT_EQ(map[1].connections[0].roadType, 13);
  EXPECT_EQ(map[1].connections[0].road, "B4");

  ASSERT_EQ(map[2].connections.size(), 2u);
  EXPECT_EQ(map[2].connections[0].neighbour, 2);
  EXPECT_EQ(map[2].connections[1].neighbour, 1);
}

TEST(MapText, PlacesOfOneTownSortByTheirShownName) {
  // Stored names would put "Ulm$2" after "Ulmen" ('$' sorts late); the index
  // the program searches compares shown names, so both Ulm places come first.
  const std::string text = "place\t-\tUlmen\nplace\t-\tUlm$2\nplace\t-\tUlm+\nplace\t-\tUlm (Baden)\n";
  DraftMap map;
  std::string error;
  ASSERT_TRUE(ParseMapText(text, map, error)) << error;
  ASSERT_EQ(map.size(), 4u);
  // Ulm$2 and Ulm+ are both shown as Ulm, so they come before the longer name Ulm (Baden).
  EXPECT_EQ(map[0].name, "Ulm$2");
  EXPECT_EQ(map[1].name, "Ulm+");
  EXPECT_EQ(map[2].name, "Ulm (Baden)");
  EXPECT_EQ(map[3].name, "Ulmen");
}

struct BadText {
  const char* what;
  std::string text;
  std::string expected;  // the start of the error
};

// Line k of the result is the place "Ort k-1" without roads, so the number of places is also the
// number of the last line.
std::string Places(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "place\t-\tOrt " + std::to_string(i) + "\n";
  return s;
}

TEST(MapText, RefusesTextOutsideTheFormatWithItsLineNumber) {
  const std::string five_roads = "place\t-\tA\n" + Places(5) +
                                 "place\t-\tB\nto\t-\tOrt 0\t1\t0\t-\nto\t-\tOrt 1\t1\t0\t-\n"
                                 "to\t-\tOrt 2\t1\t0\t-\nto\t-\tOrt 3\t1\t0\t-\nto\t-\tOrt 4\t1\t0\t-\n";
  const std::string back_too_many = "place\t-\tHub\nto\t-\tA\t1\t0\t-\nto\t-\tB\t1\t0\t-\n"
                                    "to\t-\tC\t1\t0\t-\nto\t-\tD\t1\t0\t-\n"
                                    "place\t-\tA\nplace\t-\tB\nplace\t-\tC\nplace\t-\tD\nplace\t-\tE\n"
                                    "both\t-\tHub\t1\t0\t-\n";
  const std::vector<BadText> cases = {
      {"five connections", five_roads, "line 12: B would get more than 4 connections"},
      {"way back is a fifth", back_too_many, "line 11: the way back would give Hub more than 4"},
      {"name of 41", "place\t-\t" + std::string(41, 'x') + "\n", "line 1: place name longer than 40"},
      {"road name of 17", "place\t-\tA\nto\t-\tA\t1\t0\t-\t" + std::string(17, 'r') + "\n",
       "line 2: road name longer than 16"},
      {"unknown neighbour", "place\t-\tA\n\nto\t-\tNirgendwo\t1\t0\t-\n", "line 3: unknown neighbour Nirgendwo"},
      {"no CP437 code", "place\t-\tVandœuvres\n", "line 1: place name holds a character without"},
      {"malformed UTF-8", "place\t-\tA\xFF\n", "line 1: place name holds a character without"},
      {"control character", "place\t-\tA\x01" "B\n", "line 1: place name holds a control character"},
      {"too long", "place\t-\tA\nto\t-\tA\t655.36\t0\t-\n", "line 2: length above 655.35 km"},
      {"three decimals", "place\t-\tA\nto\t-\tA\t1.234\t0\t-\n", "line 2: length '1.234' is not"},
      {"negative", "place\t-\tA\nto\t-\tA\t-1\t0\t-\n", "line 2: length '-1' is not"},
      {"road type 29", "place\t-\tA\nto\t-\tA\t1\t29\t-\n", "line 2: road type must be a number from 0 to 28"},
      {"wrong type name", "place\t-\tA\nto\t-\tA\t1\t0\tAutobahn normal\n", "line 2: road type 0 is called 'Autobahn schnell'"},
      {"second place of a name", "place\t-\tA\nplace\t7\tA\n", "line 2: a second place named A"},
      {"connection first", "to\t-\tA\t1\t0\t-\n", "line 1: a connection before the first place"},
      {"unknown kind", "ort\t-\tA\n", "line 1: unknown line kind 'ort'"},
      {"place without number field", "place\tA\n", "line 1: a place line is"},
      {"number not digits", "place\tx1\tA\n", "line 1: the place number must be digits"},
      {"short connection", "place\t-\tA\nto\t-\tA\t1\n", "line 2: a connection line is"},
      {"empty name", "place\t-\t\n", "line 1: empty place name"},
      {"long line", "place\t-\t" + std::string(2000, 'x') + "\n", "line 1: line longer than 1024"},
      {"nothing", "# only a comment\n\n", "no places"},
      {"too many places", Places(16384), "line 16384: more than 16383 places"},
  };
  for (const BadText& c : cases) {
    DraftMap map;
    std::string error;
    EXPECT_FALSE(ParseMapText(c.text, map, error)) << c.what;
    EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << c.what << ": " << error;
    // Places read before the bad line must not stay behind in the map.
    EXPECT_TRUE(map.empty()) << c.what;
  }
}

TEST(MapText, RefusesAnOversizedText) {
  // The text is also one unbroken line, so the exact message shows that the size limit is reported
  // and not the line limit.
  const std::string huge(kMaxMapTextBytes + 1, '#');
  DraftMap map;
  std::string error;
  EXPECT_FALSE(ParseMapText(huge, map, error));
  EXPECT_EQ(error, "the text is larger than 64 MiB");
}

TEST(MapText, AcceptsTheLimitsOfTheFormat) {
  std::string text = "place\t-\t" + std::string(40, 'n') + "\n";
  // The place is joined to itself four times with length 0: the format refuses neither a road to
  // its own place, nor a repeated neighbour, nor a zero length.
  for (int i = 0; i < 4; ++i)
    text += "to\t-\t" + std::string(40, 'n') + "\t0\t" + std::to_string(i) + "\t-\t" + std::string(16, 'r') + "\n";
  // With the long-named place this makes 1 + 16382 = 16383 places, the highest number allowed.
  text += Places(16382);
  DraftMap map;
  std::string error;
  ASSERT_TRUE(ParseMapText(text, map, error)) << error;
  EXPECT_EQ(map.size(), 16383u);
  std::vector<std::uint8_t> bytes;
  // The encoder has to take the same limits, or a text that parses could not be written as a map.
  EXPECT_TRUE(EncodeDraft(map, bytes, error)) << error;
}

TEST(MapText, DumpWritesOneLinePerPlaceAndConnection) {
  DraftMap map(2);
  map[0].name = Cp(u8"Köln+");
  map[0].connections.push_back({2, 1905, 25, Cp(u8"Fähre")});
  map[1].name = "Zons";
  map[1].connections.push_back({1, 7, 0, ""});
  // Neighbour 9 does not exist in a map of two places; the dump shows it as "?" and goes on.
  map[1].connections.push_back({9, 100, 1, "A57"});
  // Lengths come out with two decimals, so 7 is 0.07 and 100 is 1.00. An empty road name still
  // leaves its tab at the end of the line.
  EXPECT_EQ(DumpMapText(map),
            "# KURSWERK map text: 2 places\n"
            "place\t1\tKöln+\n"
            "to\t2\tZons\t19.05\t25\tFährverbindung\tFähre\n"
            "place\t2\tZons\n"
            "to\t1\tKöln+\t0.07\t0\tAutobahn schnell\t\n"
            "to\t9\t?\t1.00\t1\tAutobahn normal\tA57\n");
}

TEST(MapText, DumpThenBuildGivesTheSameBytes) {
  for (const std::uint64_t seed : {1u, 2u, 77u}) {
    SyntheticMapOptions options;
    options.seed = seed;
    options.placeCount = 1500;
    // Some one-way roads are mixed in, so the text has to carry each direction by itself.
    options.oneWayShare = 0.05;
    std::vector<std::uint8_t> original;
    ASSERT_TRUE(GenerateSyntheticMap(options, original));
    const MapCheckReport report = CheckMapBytes(original);
    ASSERT_TRUE(report.decoded);
    DraftMap rebuilt;
    std::string error;
    // ParseMapText sorts the places again, so equal bytes also require that the generated map is
    // already in index order and that the order of connections survives.
    ASSERT_TRUE(ParseMapText(DumpMapText(report.map), rebuilt, error)) << error;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodeDraft(rebuilt, bytes, error)) << error;
    EXPECT_EQ(bytes, original) << "seed " << seed;
  }
}

}  // namespace
}  // namespace kw
