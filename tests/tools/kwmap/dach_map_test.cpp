#include "kwmap/dach_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "kwmap/coordinates_check.h"
#include "kwmap/dach_terrain.h"
#include "kwmap/map_check.h"
#include "kwmap/map_text.h"
#include "kwmap/substitution_source.h"
#include "map/map_file.h"
#include "route/route_search.h"
#include "map/place_names.h"
#include "text/cp437.h"
#include "search/substitution.h"
#include "text/text.h"
#include "settings/settings.h"

namespace kw {
namespace {

// Reads a file below the source directory unchanged, in binary mode. A file that can't be opened
// gives an empty string, which shows up later as a refused list or a failed comparison.
std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(KW_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Expected names are written in UTF-8 here, but the map stores code page 437, so each literal with
// an umlaut has to pass through this before it is compared.
std::string Cp(std::u8string_view s) { return Utf8ToCp437(s); }

// Generating the map is done once for the whole suite, and all tests share the result through
// static pointers. A test that changed the draft or the bytes would affect those that run after
// it.
class BundledMap : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tsv_ = new std::string(ReadSource("data/towns-dach.tsv"));
    map_ = new DraftMap;
    stats_ = new DachStats;
    std::string error;
    // The outcome is kept in ok_ because a failed EXPECT here doesn't stop the tests from
    // starting.
    ok_ = GenerateDachDraft(*tsv_, *map_, *stats_, error);
    EXPECT_TRUE(ok_) << error;
    bytes_ = new std::vector<std::uint8_t>;
    EXPECT_TRUE(EncodeDraft(*map_, *bytes_, error)) << error;
  }
  static void TearDownTestSuite() {
    delete tsv_;
    delete map_;
    delete stats_;
    delete bytes_;
  }
  // A fatal failure in SetUp skips the test body, so no test works on a draft whose generation
  // failed.
  void SetUp() override { ASSERT_TRUE(ok_); }

  // A place's own record: its name bare, signposted ("Köln+") or, for a town
  // split into parts, its first part ("Köln$1+").
  static bool IsFirstPart(const std::string& stored) {
    // Only the part after '$' decides: "Köln$1+" gives "$1+" and counts, "Köln$2" gives "$2" and
    // doesn't. A name without '$' is never split and is its own first part.
    const std::size_t dollar = stored.find('$');
    if (dollar == std::string::npos) return true;
    const std::string suffix = stored.substr(dollar);
    return suffix == "$1" || suffix == "$1+";
  }
  // Finds a place by the name shown to the user, in code page 437, and returns its number counted
  // from 1, or 0 if there is none. Later parts of a split town are passed over, so "Berlin" leads
  // to "Berlin$1+" and not to "Berlin$2".
  static PlaceId FindTown(std::string_view shown) {
    for (std::size_t k = 0; k < map_->size(); ++k)
      if (IsFirstPart((*map_)[k].name) && DisplayName((*map_)[k].name) == shown) return static_cast<PlaceId>(k + 1);
    return 0;
  }
  // The test for 0 comes first because place k sits at index k - 1. A town that wasn't found
  // therefore counts as not signposted.
  static bool Signposted(PlaceId k) { return k != 0 && (*map_)[k - 1].name.back() == '+'; }

  static inline std::string* tsv_ = nullptr;
  static inline DraftMap* map_ = nullptr;
  static inline DachStats* stats_ = nullptr;
  static inline std::vector<std::uint8_t>* bytes_ = nullptr;
  static inline bool ok_ = false;
};

TEST_F(BundledMap, PassesTheCheckAndIsConnectedByCar) {
  const MapCheckReport r = CheckMapBytes(*bytes_);
  // The streamed text is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(r.faults.empty()) << r.faults.front();
  EXPECT_EQ(r.oneWay, 0u);
  // Reaching as many places by car as the map holds means that no town, junction or border
  // crossing is cut off from the rest.
  EXPECT_EQ(r.reachableByCar, map_->size());
  EXPECT_LE(map_->size(), kDraftMaxPlaces);
}

TEST_F(BundledMap, HoldsEveryPlaceOfTheListWithAnUnambiguousName) {
  EXPECT_EQ(stats_->rows, 10903u);
  EXPECT_EQ(stats_->mergedDistricts, 566u);
  EXPECT_EQ(stats_->towns, 10903u - 566u);
  std::map<std::string, int> shown;
  for (const DraftPlace& p : *map_) {
    EXPECT_LE(p.name.size(), 40u);
    if (IsFirstPart(p.name)) ++shown[DisplayName(p.name).str()];
  }
  for (const auto& [name, count] : shown) EXPECT_EQ(count, 1) << Cp437ToUtf8Bytes(name);
  // Every town of the list (less the districts) is a place of the map.
  const std::size_t towns = static_cast<std::size_t>(std::count_if(map_->begin(), map_->end(), [](const DraftPlace& p) {
    return IsFirstPart(p.name) && p.name.rfind(Cp(u8"Grenzübergang "), 0) != 0 &&
           !(p.name.size() > 2 && (p.name[0] == 'A' || p.name[0] == 'S') && p.name[1] >= '0' && p.name[1] <= '9');
  }));
  // With the ports and stations of the ferries and trains that the list lacks.
  EXPECT_EQ(stats_->extraPlaces, 7u);
  EXPECT_EQ(towns, stats_->towns + stats_->extraPlaces);
}

TEST_F(BundledMap, NamesFollowTheMapConventions) {
  const std::vector<std::u8string_view> towns = {
      u8"München", u8"Köln", u8"Frankfurt am Main", u8"Frankfurt (Oder)", u8"Wien", u8"Genf",
      u8"Vandoeuvres",              // the œ of Vandœuvres has no code page 437 code
      u8"Neustadt",                 // Neustadt an der Weinstraße: far the largest Neustadt
      u8"Neustadt (Hessen)",        // the other places of a shared name carry their Land
      u8"Zell (Tirol)", u8"Zell (Kanton LU)",
      u8"Asendorf (bei Buchholz)",  // the addition is shortened, never the name
  };
  // The name is copied into a std::string for the message because standard streams don't print
  // char8_t text.
  for (const auto name : towns) EXPECT_NE(FindTown(Cp(name)), 0) << std::string(name.begin(), name.end());
  // Towns of 50,000 and more are signposted, smaller ones not.
  for (const std::u8string_view name : {u8"München", u8"Köln", u8"Wien", u8"Genf", u8"Frankfurt (Oder)", u8"Neustadt"})
    EXPECT_TRUE(Signposted(FindTown(Cp(name)))) << std::string(name.begin(), name.end());
  // A missing town would also count as not signposted; these three are in the list above, whose
  // loop has already required them to exist.
  for (const std::u8string_view name : {u8"Vandoeuvres", u8"Zell (Tirol)", u8"Neustadt (Hessen)"})
    EXPECT_FALSE(Signposted(FindTown(Cp(name)))) << std::string(name.begin(), name.end());

  const std::vector<std::u8string_view> stored = {
      u8"Berlin$1+", u8"Berlin$2",  // a city with many roads: every part suffixed, the '+' last
      u8"A2/A9 Kreuz Berlin$1", u8"A2/A9 Kreuz Berlin$2", u8"A1/A7 Kreuz Hamburg$1",
      u8"A3/A7 Kreuz Würzburg$1", u8"A7 Flensburg", u8"Grenzübergang Kiefersfelden",
  };
  // Stored names are compared whole here, suffix included, since the placing of "$1" and '+' is
  // itself under test.
  std::set<std::string> names;
  for (const DraftPlace& p : *map_) names.insert(p.name);
  for (const auto name : stored) EXPECT_TRUE(names.count(Cp(name))) << std::string(name.begin(), name.end());
  // Once a city is split, no record may keep the unsplit name, with or without the '+'.
  EXPECT_FALSE(names.count("Berlin+"));
  EXPECT_FALSE(names.count("Berlin"));
  // Two places of one name in one Land are told apart by the nearest town.
  std::size_t by_town = 0;
  // rfind with position 0 matches only at the start of the name, and each true result adds 1 to
  // the count.
  for (const std::string& n : names) by_town += n.rfind("Altdorf (bei ", 0) == 0;
  EXPECT_GE(by_town, 4u);
}

TEST_F(BundledMap, UsesEveryKindOfRoad) {
  std::set<int> types;
  std::set<std::pair<std::string, std::string>> ferries;
  for (std::size_t k = 0; k < map_->size(); ++k)
    for (const DraftConnection& c : (*map_)[k].connections) {
      types.insert(c.roadType);
      if (c.roadType == 25)
        ferries.insert({DisplayName((*map_)[k].name).str(), DisplayName((*map_)[c.neighbour - 1].name).str()});
    }
  // Exactly the ferries and trains of the link table, both ways.
  std::set<std::pair<std::string, std::string>> links;
  for (const dach::Link& l : dach::kLinks) {
    if (l.kind == dach::LinkKind::kRoad) continue;
    links.insert({Utf8ToCp437(l.from), Utf8ToCp437(l.to)});
    links.insert({Utf8ToCp437(l.to), Utf8ToCp437(l.from)});
  }
  EXPECT_EQ(ferries, links);
  for (const auto& [from, to] : std::vector<std::pair<std::u8string_view, std::u8string_view>>{
           {u8"Friedrichshafen", u8"Romanshorn"}, {u8"Glückstadt", u8"Wischhafen"}, {u8"Cuxhaven", u8"Helgoland"},
           {u8"Täsch", u8"Zermatt"}, {u8"Niebüll", u8"Westerland"}})
    EXPECT_TRUE(ferries.count({Cp(from), Cp(to)})) << std::string(from.begin(), from.end());
  for (const int t : {0, 1, 6, 10, 11, 13, 14, 16, 18, 21, 23, 25, 26, 27, 28}) EXPECT_TRUE(types.count(t)) << t;
}

// Generates a second map from the same list text and compares the encoded bytes, which would
// reveal any dependence on leftover state or on an unstable order.
TEST_F(BundledMap, IsTheSameOnEveryRun) {
  DraftMap again;
  DachStats stats;
  std::string error;
  ASSERT_TRUE(GenerateDachDraft(*tsv_, again, stats, error));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodeDraft(again, bytes, error));
  EXPECT_EQ(bytes, *bytes_);
}

TEST_F(BundledMap, DumpThenBuildReproducesItByteForByte) {
  const MapCheckReport r = CheckMapBytes(*bytes_);
  // The text below is made from the map decoded out of the bytes, not from the draft in memory, so
  // decoding has to succeed first.
  ASSERT_TRUE(r.decoded);
  DraftMap rebuilt;
  std::string error;
  ASSERT_TRUE(ParseMapText(DumpMapText(r.map), rebuilt, error)) << error;
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodeDraft(rebuilt, bytes, error)) << error;
  EXPECT_EQ(bytes, *bytes_);
}

TEST_F(BundledMap, SubstitutionsNameItsPlaces) {
  std::vector<SubstitutionRule> rules;
  std::string error;
  ASSERT_TRUE(ParseSubstitutionSource(ReadSource("data/kwdata-chg.txt"), rules, error)) << error;
  EXPECT_EQ(UnknownReplacement(rules, *map_), "");
  std::map<std::string, std::string> by_typed;
  // A typed spelling without a rule yields an empty string from the lookups below and so fails its
  // comparison. If a spelling occurs twice, the later rule counts.
  for (const auto& r : rules) by_typed[r.typed] = r.replacement;
  EXPECT_EQ(by_typed["muenchen"], Cp(u8"München"));
  EXPECT_EQ(by_typed["cologne"], Cp(u8"Köln"));
  EXPECT_EQ(by_typed["vienna"], "Wien");
  EXPECT_EQ(by_typed["nuremberg"], Cp(u8"Nürnberg"));
  EXPECT_EQ(by_typed["geneva"], "Genf");

  // Through the program's own substitution step, a typed spelling becomes the
  // lower-cased name of a place, which the exact lookup then finds.
  const std::string file = EncodeSubstitutionFile(rules);
  std::set<std::string> lowered;
  for (const DraftPlace& p : *map_) {
    // The shown name is lower-cased by the program's own routine, in the same string type as the
    // query, so both sides follow the same rules for umlauts and length.
    ShortStr<kMaxPlaceName> name(DisplayName(p.name).view());
    LowerCaseName(name);
    lowered.insert(name.str());
  }
  for (const char* typed : {"muenchen", "koeln", "cologne", "vienna", "nuremberg", "ffm", "st. gallen", "hh"}) {
    ShortStr<kMaxPlaceName> query(typed);
    ApplySubstitutionText(file, query, false);
    // The query must have changed, which proves that a rule applied; the next check then requires
    // the result to be the name of a place.
    EXPECT_NE(query.str(), typed) << typed;
    EXPECT_TRUE(lowered.count(query.str())) << typed << " -> " << Cp437ToUtf8Bytes(query.str());
  }
}

// The real road distances of data/dach-distances.tsv: from, to (UTF-8 names
// as the map shows them) and km.
struct RealDistance {
  std::string from, to;
  double km = 0;
};

std::vector<RealDistance> ReadRealDistances() {
  std::vector<RealDistance> table;
  std::istringstream lines(ReadSource("data/dach-distances.tsv"));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    RealDistance d;
    std::string km;
    std::getline(fields, d.from, '\t');
    std::getline(fields, d.to, '\t');
    std::getline(fields, km, '\t');
    d.km = std::stod(km);
    table.push_back(d);
  }
  return table;
}

// The largest error of the fastest routes against the table that the map
// is made to hold, in per cent; README and docs/bundled-map.md state it.
constexpr double kDistanceTolerancePercent = 5.0;

// Fastest routes (the program's default speeds and weights 100/0/0) between
// the towns of the distance table come within the tolerance of the real road
// distances; every pair and the worst are printed.
TEST_F(BundledMap, FastestRoutesMatchRealRoadDistances) {
  const std::string path = ::testing::TempDir() + "kwmap_bundled_test.MAP";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes_->data(), 1, bytes_->size(), f), bytes_->size());
    std::fclose(f);
  }
  MapFile file;
  ASSERT_EQ(OpenMapFile(file, path.substr(0, path.size() - 4)), MapOpenStatus::kOk);
  LoadMapIndex(file);
  Settings settings;
  DefaultSettings(settings);
  RouteState state;
  const std::vector<RealDistance> table = ReadRealDistances();
  // Spread over the three countries, short and long.
  EXPECT_GE(table.size(), 40u);
  double worst = 0;
  std::string worst_pair;
  for (const RealDistance& t : table) {
    const PlaceId from = FindTown(Utf8ToCp437(std::string_view(t.from))), to = FindTown(Utf8ToCp437(std::string_view(t.to)));
    ASSERT_NE(from, 0) << t.from;
    ASSERT_NE(to, 0) << t.to;
    ASSERT_TRUE(RouteSearch(file, settings, RouteWeights{100, 0, 0}, state, from, to));
    std::uint32_t units = 0;
    for (PlaceId p = to; p != from;) {
      const PlaceId q = state.Predecessor[p];
      ASSERT_NE(q, 0);
      const Place place = ReadPlace(file, q);
      std::uint32_t leg = 0;
      for (const Connection& c : place.connections)
        if (c.neighbour == p) leg = c.length;  // the later slot counts, as in the itinerary
      units += leg;
      p = q;
    }
    const double km = units / 100.0;
    const double error = (km / t.km - 1) * 100;
    std::printf("  %-28s %-28s %7.1f km, real %4.0f km, %+5.1f %%\n", t.from.c_str(), t.to.c_str(), km, t.km, error);
    if (std::fabs(error) > std::fabs(worst)) {
      worst = error;
      worst_pair = t.from + " - " + t.to;
    }
    EXPECT_LE(std::fabs(error), kDistanceTolerancePercent) << t.from << " - " << t.to;
  }
  std::printf("  worst: %s, %+.1f %% (%zu pairs)\n", worst_pair.c_str(), worst, table.size());
  CloseMapFile(file);
  FreeMapTables(file);
  std::remove(path.c_str());
}

#ifdef KWROUTE_EXE
// The same table through the batch router on the map the build put beside
// the program: the distance of the itinerary's last line.
TEST_F(BundledMap, BatchRouterFindsTheRealRoadDistances) {
  const char* build = std::getenv("KW_BUILD_DIR");
  if (build == nullptr) build = KW_BINARY_DIR;
  const std::string base = std::string(build) + "/data/kwdata";
  ASSERT_TRUE(std::ifstream(base + ".MAP").good()) << "the bundled map is made by the build";
  struct Trip {
    const char* from;
    const char* to;
    double realKm;
  };
  const std::vector<Trip> trips = {
      {"Hamburg", "München", 780}, {"Berlin", "München", 585}, {"Köln", "Frankfurt am Main", 190},
      {"Hamburg", "Berlin", 290},  {"Wien", "Salzburg", 300},  {"Zürich", "München", 315},
  };
  for (const Trip& t : trips) {
    const std::string command = std::string(KWROUTE_EXE) + " --utf8 MAP=" + base + " '" + t.from + "' '" + t.to + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, got);
    ASSERT_EQ(pclose(pipe), 0) << command << "\n" << text;
    // The last line with a distance is the destination: "  6:51      742km   München".
    double km = -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t at = line.find("km");
      if (at == std::string::npos) continue;
      std::size_t begin = at;
      while (begin > 0 && (std::isdigit(static_cast<unsigned char>(line[begin - 1])) || line[begin - 1] == ',')) --begin;
      if (begin == at) continue;
      std::string number = line.substr(begin, at - begin);
      std::replace(number.begin(), number.end(), ',', '.');
      km = std::stod(number);
    }
    EXPECT_NEAR(km, t.realKm, t.realKm * 0.15) << t.from << " - " << t.to << "\n" << text;
  }
}
#endif

#ifdef KWROUTE_EXE
// Islands and car-free places are reached as in the real world: Helgoland by
// the ferry from Cuxhaven, not by road over Wangerooge; Zermatt by road to
// Täsch and on by the shuttle train, not over the mountains from Evolène.
TEST(BundledMapRoutes, ReachIslandsAndCarFreePlacesAsInTheRealWorld) {
  const char* build = std::getenv("KW_BUILD_DIR");
  if (build == nullptr) build = KW_BINARY_DIR;
  const std::string base = std::string(build) + "/data/kwdata";
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> shown, absent;
  };
  const std::vector<Case> cases = {
      {"Cuxhaven", "Helgoland", {"Cuxhaven", "Fähre", "70km   Helgoland"}, {"Wangerooge", "Jever"}},
      {"Bern", "Zermatt", {"Täsch", "Pendelzug", "Zermatt"}, {"Evolène", "Hérémence"}},
      {"Norden", "Juist", {"Norddeich", "Fähre", "Juist"}, {"Norderney"}},
  };
  for (const Case& c : cases) {
    const std::string command = std::string(KWROUTE_EXE) + " --utf8 MAP=" + base + " '" + c.from + "' '" + c.to + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, got);
    ASSERT_EQ(pclose(pipe), 0) << command << "\n" << text;
    for (const std::string& s : c.shown) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    for (const std::string& s : c.absent) EXPECT_EQ(text.find(s), std::string::npos) << s << "\n" << text;
  }
}
#endif

TEST(DachList, RefusesAMalformedList) {
  // error holds only the beginning of the expected message, so details that follow it are free to
  // vary.
  struct Bad {
    const char* what;
    std::string tsv;
    std::string error;
  };
  const std::string header = "geonameid\tname\tcountry\tfeature_code\tadmin1\tpopulation\tlatitude\tlongitude\n";
  const std::vector<Bad> cases = {
      {"empty", "", "no places in the list"},
      {"header only", header, "no places in the list"},
      {"seven fields", header + "1\tAue\tDE\tPPL\t13\t100\t50.5\n", "line 2: 8 tab-separated fields expected"},
      {"population text", header + "1\tAue\tDE\tPPL\t13\tviele\t50.5\t12.7\n", "line 2: name, population or position"},
      {"position outside", header + "1\tAue\tDE\tPPL\t13\t100\t95\t12.7\n", "line 2: name, population or position"},
      {"population too large", header + "1\tAue\tDE\tPPL\t13\t9223372036854775807\t50.5\t12.7\n",
       "line 2: name, population or position"},
      {"population beyond long", header + "1\tAue\tDE\tPPL\t13\t99999999999999999999999\t50.5\t12.7\n",
       "line 2: name, population or position"},
      {"population negative", header + "1\tAue\tDE\tPPL\t13\t-5\t50.5\t12.7\n", "line 2: name, population or position"},
      {"position not a number", header + "1\tAue\tDE\tPPL\t13\t100\tnan\t12.7\n", "line 2: name, population or position"},
      {"garbage", header + std::string("\x01\x02\x03\xFF\t\t\t\t\t\t\t\n"), "line 2: name, population or position"},
      {"no motorway towns", header + "1\tAue\tDE\tPPL\t13\t100\t50.5\t12.7\n", "motorway A1/E47: no place Heiligenhafen"},
  };
  for (const Bad& c : cases) {
    DraftMap map;
    DachStats stats;
    std::string error;
    EXPECT_FALSE(GenerateDachDraft(c.tsv, map, stats, error)) << c.what;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace kw

namespace kw {
namespace {

TEST_F(BundledMap, EveryPlaceLiesWhereTheTownListPutsIt) {
  for (const DraftPlace& p : *map_) {
    ASSERT_TRUE(p.position.has_value()) << Cp437ToUtf8Bytes(p.name);
    EXPECT_TRUE(GeoPositionValid(*p.position));
    // Germany, Austria, Switzerland and their border crossings.
    EXPECT_GT(LatDegrees(*p.position), 45.5);
    EXPECT_LT(LatDegrees(*p.position), 55.2);
    EXPECT_GT(LonDegrees(*p.position), 5.5);
    EXPECT_LT(LonDegrees(*p.position), 17.5);
  }
  // Every junction and town part lies where its roads' lengths put it.
  EXPECT_EQ(LengthsAgainstPositions(*map_, DraftCoordinates(*map_)), std::vector<std::string>{});
  // A junction lies where its motorway passes the town, about as far from the
  // town's centre as its road to the town is long; a junction or a town part
  // shares no position with a place a road joins it to (towns of the list
  // may: the list gives a few the same position).
  auto generated = [](const std::string& name) {
    return name.find('$') != std::string::npos || name.rfind(Cp(u8"Grenzübergang "), 0) == 0 ||
           (name.size() > 2 && (name[0] == 'A' || name[0] == 'S') && name[1] >= '0' && name[1] <= '9');
  };
  for (std::size_t k = 0; k < map_->size(); ++k)
    for (const DraftConnection& c : (*map_)[k].connections) {
      const DraftPlace& other = (*map_)[c.neighbour - 1];
      if (!generated((*map_)[k].name) && !generated(other.name)) continue;
      EXPECT_NE((*map_)[k].position, other.position)
          << Cp437ToUtf8Bytes((*map_)[k].name) << " - " << Cp437ToUtf8Bytes(other.name);
    }
  const DraftPlace& hamburg = (*map_)[FindTown("Hamburg") - 1];
  for (const DraftConnection& c : hamburg.connections) {
    const DraftPlace& other = (*map_)[c.neighbour - 1];
    if (other.name.rfind("A1/A7 Kreuz Hamburg", 0) != 0) continue;
    const double line = GeoDistanceKm(*hamburg.position, *other.position);
    EXPECT_GT(line, 2.0);
    EXPECT_NEAR(line, c.length / 100.0, c.length / 100.0 * 0.25);
  }
  // Towns at the latitude and longitude of their line in the list.
  for (const std::u8string_view town : {u8"Hamburg", u8"München", u8"Bayreuth", u8"Graz", u8"Zürich"}) {
    const std::string utf8(reinterpret_cast<const char*>(town.data()), town.size());
    const std::size_t at = tsv_->find("\t" + utf8 + "\t");
    ASSERT_NE(at, std::string::npos) << utf8;
    std::istringstream line(tsv_->substr(at + 1, tsv_->find('\n', at) - at - 1));
    std::string field;
    std::vector<std::string> fields;
    while (std::getline(line, field, '\t')) fields.push_back(field);
    ASSERT_EQ(fields.size(), 7u) << utf8;
    const PlaceId k = FindTown(Cp(town));
    ASSERT_NE(k, 0) << utf8;
    EXPECT_EQ((*map_)[k - 1].position, GeoFromDegrees(std::stod(fields[5]), std::stod(fields[6]))) << utf8;
  }
}


// Degrees "lat,lon;..." of the terrain table.
std::vector<std::pair<double, double>> Points(std::string_view text) {
  std::vector<std::pair<double, double>> points;
  std::istringstream in{std::string(text)};
  for (std::string point; std::getline(in, point, ';');)
    points.push_back({std::stod(point.substr(0, point.find(','))), std::stod(point.substr(point.find(',') + 1))});
  return points;
}

bool Cross(std::pair<double, double> p, std::pair<double, double> q, std::pair<double, double> r,
           std::pair<double, double> s) {
  auto side = [](auto a, auto b, auto c) {
    const double v = (b.second - a.second) * (c.first - a.first) - (b.first - a.first) * (c.second - a.second);
    return (v > 0) - (v < 0);
  };
  return side(p, q, r) * side(p, q, s) < 0 && side(r, s, p) * side(r, s, q) < 0;
}

std::pair<double, double> At(const DraftPlace& p) { return {LatDegrees(*p.position), LonDegrees(*p.position)}; }

// No generated road crosses a lake, an estuary or a main crest of the Alps;
// only the motorways and the real links (ferries, trains, pass and tunnel
// roads) do. No town lies in a water. Car-free places have no road at all.
TEST_F(BundledMap, RoadsGoOnlyWhereRoadsAre) {
  std::set<std::string> link_roads;
  for (const dach::Link& l : dach::kLinks) link_roads.insert(Utf8ToCp437(l.road));
  std::vector<std::vector<std::pair<double, double>>> waters, ridges;
  for (const dach::Water& w : dach::kWaters) waters.push_back(Points(w.outline));
  for (const dach::Ridge& r : dach::kRidges) ridges.push_back(Points(r.line));
  for (std::size_t k = 0; k < map_->size(); ++k) {
    const DraftPlace& p = (*map_)[k];
    for (const auto& w : waters) {
      // A point inside a polygon: a ray to the north (a little off the meridian,
      // past the vertices) crosses its outline an odd number of times.
      int crossings = 0;
      for (std::size_t i = 0; i < w.size(); ++i)
        crossings += Cross(At(p), {90.0, At(p).second + 0.000123}, w[i], w[(i + 1) % w.size()]);
      EXPECT_EQ(crossings % 2, 0) << Cp437ToUtf8Bytes(p.name) << " lies in a water";
    }
    for (const DraftConnection& c : p.connections) {
      if (c.roadType < 10 || c.roadType == 25 || link_roads.count(c.road)) continue;
      const DraftPlace& q = (*map_)[c.neighbour - 1];
      for (const auto& w : waters)
        for (std::size_t i = 0; i < w.size(); ++i)
          EXPECT_FALSE(Cross(At(p), At(q), w[i], w[(i + 1) % w.size()]))
              << Cp437ToUtf8Bytes(p.name) << " - " << Cp437ToUtf8Bytes(q.name) << " crosses water";
      for (const auto& r : ridges)
        for (std::size_t i = 0; i + 1 < r.size(); ++i)
          EXPECT_FALSE(Cross(At(p), At(q), r[i], r[i + 1]))
              << Cp437ToUtf8Bytes(p.name) << " - " << Cp437ToUtf8Bytes(q.name) << " crosses a ridge";
    }
  }
  for (const std::string_view name : dach::kCarFree) {
    const PlaceId k = FindTown(Utf8ToCp437(name));
    ASSERT_NE(k, 0) << name;
    ASSERT_FALSE((*map_)[k - 1].connections.empty()) << name;
    for (const DraftConnection& c : (*map_)[k - 1].connections) EXPECT_EQ(c.roadType, 25) << name;
  }
}

}  // namespace
}  // namespace kw
