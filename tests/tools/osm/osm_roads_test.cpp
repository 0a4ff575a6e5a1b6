// How way tags become road types, directions and road names.
#include "kwmap/import/osm_roads.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "map/map_file.h"
#include "text/cp437.h"

namespace kw {
namespace {

using Tags = std::map<std::string, std::string>;

// Calls InterpretWay with a lookup into `tags`. A key that is not in the map reads as an empty
// view, so a missing tag and a tag with an empty value look the same to the interpreter. Without
// further arguments the way lies outside a built-up area and the import options have their
// defaults.
OsmRoad Interpret(const Tags& tags, bool inArea = false, OsmImportOptions options = {}) {
  return InterpretWay(
      [&tags](std::string_view key) -> std::string_view {
        // A std::map with the default comparison finds only by its own key type, so the view is
        // copied into a string for the lookup.
        const auto it = tags.find(std::string(key));
        // The view points at the string inside `tags`, not at a copy. It stays valid because
        // `tags` outlives the InterpretWay call.
        return it == tags.end() ? std::string_view() : std::string_view(it->second);
      },
      inArea, options);
}

// The expected numbers up to 24 are five types for each class (motorway from 0, trunk 5, primary
// 10, secondary 15, the smaller roads 20) plus a grade from 0 to 4. A primary road with a limit of
// 70 has class 2 and grade 2: 2 * 5 + 2 = 12. Above them, 25 is a ferry, 26 a way for bicycles and
// 27 one for walkers. The grade depends on the class as well as on the limit: 120 gives grade 1 on
// a motorway but grade 0 on a primary road.
TEST(OsmRoadsTest, RoadTypesFromClassAndGrade) {
  struct Case {
    Tags tags;
    bool inArea;
    int roadType;
  };
  // Tags outrank the land use: a secondary road inside an area is 18 without a limit, but 16 as
  // soon as source:maxspeed says it is rural.
  const std::vector<Case> cases = {
      // Class from the highway value; without a limit the usual grade.
      {{{"highway", "motorway"}}, false, 0},
      {{{"highway", "motorway"}, {"maxspeed", "120"}}, false, 1},
      {{{"highway", "motorway"}, {"maxspeed", "none"}}, false, 0},
      {{{"highway", "motorway"}, {"maxspeed", "80"}}, false, 2},
      {{{"highway", "trunk"}}, false, 6},
      {{{"highway", "trunk"}, {"maxspeed", "130"}}, false, 5},
      {{{"highway", "primary"}}, false, 11},
      {{{"highway", "primary"}, {"maxspeed", "120"}}, false, 10},
      {{{"highway", "primary"}, {"maxspeed", "70"}}, false, 12},
      {{{"highway", "secondary"}, {"maxspeed", "100"}}, false, 16},
      {{{"highway", "tertiary"}}, false, 21},
      {{{"highway", "unclassified"}, {"maxspeed", "DE:rural"}}, false, 21},
      // Links take the class of their road and are slow without a limit.
      {{{"highway", "motorway_link"}}, false, 2},
      {{{"highway", "primary_link"}}, false, 12},
      {{{"highway", "trunk_link"}, {"maxspeed", "100"}}, false, 6},
      // Built-up areas: by tag, by land use, residential streets.
      {{{"highway", "primary"}, {"maxspeed", "50"}, {"source:maxspeed", "DE:urban"}}, false, 13},
      {{{"highway", "primary"}, {"maxspeed", "DE:urban"}}, false, 13},
      {{{"highway", "secondary"}}, true, 18},
      {{{"highway", "secondary"}, {"maxspeed", "30"}}, true, 19},
      {{{"highway", "secondary"}, {"maxspeed", "70"}}, true, 17},
      {{{"highway", "secondary"}, {"source:maxspeed", "DE:rural"}}, true, 16},
      {{{"highway", "residential"}}, false, 23},
      {{{"highway", "residential"}, {"maxspeed", "30"}}, false, 24},
      {{{"highway", "residential"}, {"maxspeed", "AT:zone:30"}}, false, 24},
      {{{"highway", "living_street"}}, false, 24},
      // A motorway is never a town road by land use alone.
      {{{"highway", "motorway"}}, true, 0},
      // Ferries, cycle paths and footways.
      {{{"route", "ferry"}}, false, 25},
      {{{"highway", "cycleway"}}, false, 26},
      {{{"highway", "path"}, {"bicycle", "designated"}}, false, 26},
      {{{"highway", "path"}}, false, 27},
      {{{"highway", "footway"}}, false, 27},
      {{{"highway", "pedestrian"}}, false, 27},
      {{{"highway", "steps"}}, false, 27},
      // A road closed to motor vehicles stays for bicycles, or for walkers.
      {{{"highway", "residential"}, {"motor_vehicle", "no"}}, false, 26},
      {{{"highway", "residential"}, {"vehicle", "no"}}, false, 27},
      {{{"highway", "residential"}, {"access", "destination"}}, false, 23},
      {{{"highway", "unclassified"}, {"access", "no"}, {"motorcar", "yes"}}, false, 21},
  };
  for (const Case& c : cases) {
    const OsmRoad r = Interpret(c.tags, c.inArea);
    std::string label;
    // The map is sorted by key, so the label lists the tags alphabetically and not in the order of
    // the table row.
    for (const auto& [k, v] : c.tags) label += k + "=" + v + " ";
    // The road type is only of interest for a way that became a road, so a wrong verdict ends the
    // test here and the remaining rows do not run.
    ASSERT_EQ(r.verdict, OsmWayVerdict::kRoad) << label;
    EXPECT_EQ(static_cast<int>(r.roadType), c.roadType) << label;
  }
}

// A verdict other than kRoad gives the reason why a way is left out. The same tag can lead to
// different results: motor_vehicle=no turns a residential street into a bicycle road in the test
// above, while a ferry with it is dropped as kNoAccess.
TEST(OsmRoadsTest, WaysLeftOutAndWhy) {
  struct Case {
    Tags tags;
    OsmImportOptions options;
    OsmWayVerdict verdict;
  };
  // Each set of options changes one field of the defaults, so a different verdict can only come
  // from that field. With the defaults, service roads and tracks stay out and paths are imported.
  OsmImportOptions service;
  service.serviceRoads = true;
  OsmImportOptions tracks;
  tracks.tracks = true;
  OsmImportOptions noPaths;
  noPaths.paths = false;
  OsmImportOptions primaryUp;
  // The limit includes the class it names: primary is still a road, and secondary is the first one
  // reported as kBelowClass.
  primaryUp.lowestClass = kOsmClassBundesstrasse;
  const std::vector<Case> cases = {
      {{{"building", "yes"}}, {}, OsmWayVerdict::kNotARoad},
      {{{"highway", "bridleway"}}, {}, OsmWayVerdict::kNotForCars},
      {{{"highway", "construction"}}, {}, OsmWayVerdict::kNotForCars},
      {{{"highway", "service"}}, {}, OsmWayVerdict::kServiceOrTrack},
      {{{"highway", "service"}}, service, OsmWayVerdict::kRoad},
      {{{"highway", "track"}}, {}, OsmWayVerdict::kServiceOrTrack},
      {{{"highway", "track"}}, tracks, OsmWayVerdict::kRoad},
      {{{"highway", "footway"}}, noPaths, OsmWayVerdict::kNotForCars},
      {{{"highway", "secondary"}}, primaryUp, OsmWayVerdict::kBelowClass},
      {{{"highway", "primary"}}, primaryUp, OsmWayVerdict::kRoad},
      {{{"highway", "residential"}, {"access", "private"}}, {}, OsmWayVerdict::kNoAccess},
      {{{"highway", "footway"}, {"access", "no"}}, {}, OsmWayVerdict::kNoAccess},
      {{{"route", "ferry"}, {"motor_vehicle", "no"}}, {}, OsmWayVerdict::kNoAccess},
      {{{"highway", "pedestrian"}, {"area", "yes"}}, {}, OsmWayVerdict::kArea},
      {{{"highway", "primary"}, {"oneway", "reversible"}}, {}, OsmWayVerdict::kReversible},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const auto& [k, v] : c.tags) label += k + "=" + v + " ";
    EXPECT_EQ(Interpret(c.tags, false, c.options).verdict, c.verdict) << label;
  }
}

// Forward is the order in which the way lists its nodes, so oneway=-1 leaves only backward.
// Motorways and roundabouts are one-way without a oneway tag, and an explicit oneway=no opens a
// motorway in both directions. For a cycleway, oneway:bicycle wins over oneway.
TEST(OsmRoadsTest, Directions) {
  struct Case {
    Tags tags;
    bool forward, backward;
  };
  const std::vector<Case> cases = {
      {{{"highway", "primary"}}, true, true},
      {{{"highway", "primary"}, {"oneway", "yes"}}, true, false},
      {{{"highway", "primary"}, {"oneway", "1"}}, true, false},
      {{{"highway", "primary"}, {"oneway", "-1"}}, false, true},
      {{{"highway", "primary"}, {"oneway", "no"}}, true, true},
      {{{"highway", "motorway"}}, true, false},
      {{{"highway", "motorway"}, {"oneway", "no"}}, true, true},
      {{{"highway", "residential"}, {"junction", "roundabout"}}, true, false},
      {{{"highway", "cycleway"}, {"oneway", "yes"}}, true, false},
      {{{"highway", "cycleway"}, {"oneway", "yes"}, {"oneway:bicycle", "no"}}, true, true},
      // Walkers may go both ways on a one-way footway.
      {{{"highway", "footway"}, {"oneway", "yes"}}, true, true},
      {{{"route", "ferry"}, {"oneway", "yes"}}, true, false},
  };
  for (const Case& c : cases) {
    const OsmRoad r = Interpret(c.tags);
    std::string label;
    for (const auto& [k, v] : c.tags) label += k + "=" + v + " ";
    EXPECT_EQ(r.forward, c.forward) << label;
    EXPECT_EQ(r.backward, c.backward) << label;
  }
}

// A ref wins over a name, loses its blanks and has its semicolons turned into slashes: "B 85;B 22"
// becomes "B85/B22". Without a ref the name is used, and without either the result is empty,
// except that a ferry gets a general word. nameIsRef tells the two sources apart.
TEST(OsmRoadsTest, RoadNames) {
  struct Case {
    Tags tags;
    std::string name;  // UTF-8
    bool isRef;
  };
  const std::vector<Case> cases = {
      {{{"highway", "motorway"}, {"ref", "A 9"}}, "A9", true},
      {{{"highway", "primary"}, {"ref", "B 2"}, {"name", "Hauptstraße"}}, "B2", true},
      {{{"highway", "primary"}, {"ref", "B 85;B 22"}}, "B85/B22", true},
      {{{"highway", "secondary"}, {"ref", "St 2183"}}, "St2183", true},
      {{{"highway", "trunk"}, {"ref", "S5"}}, "S5", true},
      {{{"highway", "residential"}, {"name", "Bahnhofstraße"}}, "Bahnhofstraße", false},
      // Cut to 16 characters.
      {{{"highway", "residential"}, {"name", "Dr.-Gschmeidler-Straße"}}, "Dr.-Gschmeidler-", false},
      {{{"highway", "residential"}}, "", false},
      {{{"route", "ferry"}}, "Fähre", false},
      {{{"route", "ferry"}, {"name", "Rollfähre"}}, "Rollfähre", false},
  };
  for (const Case& c : cases) {
    const OsmRoad r = Interpret(c.tags);
    // The stored name is in code page 437, one byte for each character, while the table is UTF-8.
    // The limit of 16 therefore counts characters, and an umlaut takes one place, not two.
    EXPECT_EQ(Cp437ToUtf8Bytes(r.name), c.name);
    EXPECT_EQ(r.nameIsRef, c.isRef) << c.name;
  }
}

// kNone means that there is expressly no limit, kUnknown that the value says nothing usable; an
// empty value is kUnknown. Miles are converted and rounded: 30 * 1.609 = 48.3 gives 48. From the
// list "70;50" the result is 50.
TEST(OsmRoadsTest, MaxspeedValues) {
  using Kind = OsmSpeedLimit::Kind;
  struct Case {
    const char* value;
    Kind kind;
    int kmh;
  };
  const std::vector<Case> cases = {
      {"50", Kind::kKmh, 50},         {"50 km/h", Kind::kKmh, 50},   {"30 mph", Kind::kKmh, 48},
      {"none", Kind::kNone, 0},       {"DE:motorway", Kind::kNone, 0}, {"DE:urban", Kind::kKmh, 50},
      {"AT:rural", Kind::kKmh, 100},  {"DE:zone30", Kind::kKmh, 30}, {"AT:zone:30", Kind::kKmh, 30},
      {"walk", Kind::kKmh, 7},        {"70;50", Kind::kKmh, 50},     {"signals", Kind::kUnknown, 0},
      {"", Kind::kUnknown, 0},        {"fast", Kind::kUnknown, 0},   {"50 knots", Kind::kUnknown, 0},
  };
  for (const Case& c : cases) {
    const OsmSpeedLimit l = ParseMaxspeed(c.value);
    EXPECT_EQ(l.kind, c.kind) << c.value;
    // The speed counts only for kKmh; the zeros in the other rows just fill the column and are not
    // compared.
    if (c.kind == Kind::kKmh) {
      EXPECT_EQ(l.kmh, c.kmh) << c.value;
    }
  }
}

// Letters that code page 437 has are kept and the others are replaced, so in one word the ó can
// stay while its neighbours lose their marks. A name with no character that can be written becomes
// empty, so callers must expect an empty result. The length is not cut here: "Neustift an der
// Donau" keeps its 21 characters, unlike the road names above.
TEST(OsmRoadsTest, NamesAreCleanedForTheMap) {
  struct Case {
    const char* in;
    const char* out;  // UTF-8 of the CP437 result
  };
  const std::vector<Case> cases = {
      {"Bindlach", "Bindlach"},
      {"Neustift an der Donau", "Neustift an der Donau"},
      // '$' and a trailing '+' mean something in stored names.
      {"Cash$Point", "CashSPoint"},
      {"Plus+", "Plus"},
      {"A+B", "A+B"},
      // Characters outside code page 437 are written as near as it allows:
      // base letters, plain quotes and dashes; control characters go.
      {"Łódź", "Lódz"},
      {"l\u2019Aldosa de Canillo", "l'Aldosa de Canillo"},
      {"\u201EZum L\u00f6wen\u201C", "\"Zum L\u00f6wen\""},
      {"Nord\u2013S\u00fcd \u2014 Ost\u2011West", "Nord-S\u00fcd - Ost-West"},
      {"Vand\u0153uvres", "Vandoeuvres"},
      {"Bucure\u0219ti Bucure\u015fti", "Bucuresti Bucuresti"},
      {"\u00C1rborg \u00DEingvellir \u0141eba \u0150rs\u00e9g", "Arborg Thingvellir Leba Orség"},
      {"Zero\u200Bwidth\u00A0space\u2026", "Zerowidth space..."},
      {"\u4E2D\u6587", ""},
      {"Tab\there", "Tab here"},
      {"  blanks  ", "blanks"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUtf8Bytes(CleanName(c.in)), c.out) << c.in;
}

}  // namespace
}  // namespace kw
