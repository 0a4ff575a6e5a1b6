// Extracts with more places than a map may have: the importer leaves out
// cycle paths and footways, then thins out the lowest class from the
// segments farthest from the higher roads, so that the map comes as near to
// the limit as it can, keeps every higher road and stays one network.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include "kwmap/import/osm_import.h"
#include "kwmap/map_check.h"
#include "map/map_file.h"
#include "digest.h"
#include "kwmap/import/osm_info.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

// A grid of side x side crossings of residential streets, 111 m by about
// 107 m apart, cut into ways of ten crossings. Through its middle row runs
// a primary road from Westend to Ostend, down one column a secondary road
// from Nordheim to Suedheim (or, with `secondaryEvery`, a secondary road
// along every such row and column besides). With `footways`, a footway runs
// from every crossing to the middle of its cell and on to the next cell's.
// With `gap`, the way of the secondary road that would cross the primary
// road is a residential street, so the higher roads are three networks;
// with `streetsOnly` there are no higher roads.
struct Grid {
  int side = 24;
  int secondaryEvery = 0;
  bool footways = false;
  bool gap = false;
  bool streetsOnly = false;

  std::string Xml() const {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n";
    const auto node = [&x](long id, double lat, double lon, const std::string& tags = "") {
      char at[80];
      std::snprintf(at, sizeof at, "lat=\"%.7f\" lon=\"%.7f\"", lat, lon);
      x << "<node id=\"" << id << "\" " << at << (tags.empty() ? "/>\n" : ">" + tags + "</node>\n");
    };
    const auto id = [this](int i, int j) { return static_cast<long>(i * side + j + 1); };
    const auto lat = [](double i) { return 50.0 + 0.001 * i; };
    const auto lon = [](double j) { return 11.0 + 0.0015 * j; };
    for (int i = 0; i < side; ++i)
      for (int j = 0; j < side; ++j) node(id(i, j), lat(i), lon(j));
    const auto village = [](const char* name) {
      return std::string("<tag k=\"place\" v=\"village\"/><tag k=\"name\" v=\"") + name + "\"/>";
    };
    const int middle = side / 2, column = side / 3;
    node(900001, lat(middle), lon(0), village("Westend"));
    node(900002, lat(middle), lon(side - 1), village("Ostend"));
    node(900003, lat(side - 1), lon(column), village("Nordheim"));
    node(900004, lat(0), lon(column), village("Suedheim"));
    const long midBase = 1000000;
    if (footways)
      for (int i = 0; i + 1 < side; ++i)
        for (int j = 0; j + 1 < side; ++j) node(midBase + id(i, j), lat(i + 0.5), lon(j + 0.5));
    long way = 1;
    const auto wayOf = [&](const std::vector<long>& nodes, const std::string& tags) {
      x << "<way id=\"" << way++ << "\">";
      for (long n : nodes) x << "<nd ref=\"" << n << "\"/>";
      x << tags << "</way>\n";
    };
    const auto highway = [](const char* kind) { return std::string("<tag k=\"highway\" v=\"") + kind + "\"/>"; };
    for (int line = 0; line < side; ++line)
      for (int start = 0; start + 1 < side; start += 10) {
        std::vector<long> row, col;
        for (int k = start; k <= std::min(start + 10, side - 1); ++k) {
          row.push_back(id(line, k));
          col.push_back(id(k, line));
        }
        const bool secondary = secondaryEvery > 0 && line % secondaryEvery == 0;
        const char* rowKind = streetsOnly ? "residential"
                              : line == middle ? "primary"
                              : secondary      ? "secondary"
                                               : "residential";
        wayOf(row, highway(rowKind));
        const bool crossesMiddle = start <= middle && middle <= start + 10;
        const bool higher = !streetsOnly && (secondary || (line == column && !(gap && crossesMiddle)));
        wayOf(col, highway(higher ? "secondary" : "residential"));
      }
    if (footways)
      for (int i = 0; i + 1 < side; ++i)
        for (int j = 0; j + 1 < side; ++j) {
          wayOf({id(i, j), midBase + id(i, j)}, highway("footway"));
          if (j + 2 < side) wayOf({midBase + id(i, j), midBase + id(i, j + 1)}, highway("footway"));
        }
    x << "</osm>\n";
    return x.str();
  }
};

std::size_t PlaceNamed(const DraftMap& map, std::string_view name) {
  for (std::size_t k = 0; k < map.size(); ++k)
    if (map[k].name == name) return k + 1;
  ADD_FAILURE() << "no place " << name;
  return 0;
}

// The places reached from `from` over connections whose road type is below
// `belowType` (all of them by default).
std::vector<bool> Reached(const DraftMap& map, std::size_t from, int belowType = 256) {
  std::vector<bool> seen(map.size() + 1, false);
  if (from == 0) return seen;
  std::queue<std::size_t> todo;
  todo.push(from);
  seen[from] = true;
  while (!todo.empty()) {
    const std::size_t p = todo.front();
    todo.pop();
    for (const DraftConnection& c : map[p - 1].connections)
      if (c.roadType < belowType && !seen[c.neighbour]) {
        seen[c.neighbour] = true;
        todo.push(c.neighbour);
      }
  }
  return seen;
}

// The map is one network, sound for the format, and the roads of the
// classes above `thinnedClass` join Westend to the places named all by
// themselves.
void ExpectOneNetworkWithTheHigherRoads(const OsmImportResult& r, int thinnedClass,
                                        const std::vector<const char*>& names) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(EncodeDraft(r.map, bytes, error)) << error;
  const MapCheckReport report = CheckMapBytes(bytes);
  EXPECT_TRUE(report.faults.empty()) << report.faults.front();
  const std::vector<bool> all = Reached(r.map, 1);
  for (std::size_t k = 1; k <= r.map.size(); ++k) ASSERT_TRUE(all[k]) << "place " << k << " cut off";
  if (names.empty()) return;
  const std::vector<bool> higher = Reached(r.map, PlaceNamed(r.map, "Westend"), thinnedClass * 5);
  for (const char* name : names)
    EXPECT_TRUE(higher[PlaceNamed(r.map, name)]) << name << " not on the higher roads";
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// About 21,000 crossings: the full limit, through the command, twice.
TEST(OsmPlaceLimit, GridOverTheLimitKeepsTheNearestStreets) {
  Grid grid;
  grid.side = 145;
  const std::string xml = grid.Xml();
  OsmImportResult r;
  ASSERT_TRUE(ImportOsmBytes(xml, OsmImportOptions{}, r)) << r.error;
  EXPECT_LE(r.map.size(), kMaxPlaces);
  EXPECT_GE(r.map.size() * 1000, kMaxPlaces * 995) << r.map.size();
  EXPECT_GT(r.stats.placesBeforeRaise, 21000u);
  EXPECT_FALSE(r.stats.classRaised);
  EXPECT_FALSE(r.stats.pathsDropped);
  EXPECT_TRUE(r.stats.classThinned);
  EXPECT_EQ(r.stats.lowestClass, kOsmClassNebenstrasse);
  EXPECT_GT(r.stats.thinnedWaysLeftOut, 0u);
  EXPECT_LT(r.stats.thinnedWaysLeftOut + r.stats.thinnedWaysCut, r.stats.thinnedWays);
  ExpectOneNetworkWithTheHigherRoads(r, kOsmClassNebenstrasse, {"Ostend", "Nordheim", "Suedheim"});

  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("grid.osm", xml));
  std::string input = dir.Path("grid.osm");
  std::string summary;
  for (const char* name : {"ONE.MAP", "TWO.MAP"}) {
    std::string output = dir.Path(name);
    std::vector<char*> args = {input.data(), const_cast<char*>("-o"), output.data()};
    std::ostringstream err;
    ASSERT_EQ(RunOsmImport(args, err), 0) << err.str();
    summary = err.str();
  }
  EXPECT_EQ(ReadAll(dir.Path("ONE.MAP")), ReadAll(dir.Path("TWO.MAP")));
  EXPECT_EQ(ReadAll(dir.Path("ONE.GEO")), ReadAll(dir.Path("TWO.GEO")));
  EXPECT_FALSE(ReadAll(dir.Path("ONE.MAP")).empty());
  const std::string line = std::string("Nebenstraße: ") + std::to_string(r.stats.thinnedWaysLeftOut) + " of " +
                           std::to_string(r.stats.thinnedWays) + " ways left out";
  EXPECT_NE(summary.find(line), std::string::npos) << summary;
  EXPECT_NE(summary.find("to stay within 16383 places"), std::string::npos) << summary;
  EXPECT_NE(summary.find("more than 16383"), std::string::npos) << summary;
}

// Smaller grids under a lower limit: what goes first, and what happens when
// the higher roads alone are too many.
TEST(OsmPlaceLimit, PathsFirstThenTheLowestClassThenTheNext) {
  struct Case {
    const char* what;
    Grid grid;
    std::size_t limit;
    bool pathsDropped;
    bool classRaised;
    bool thinned;
    int lowestClass;
    std::size_t atLeast;  // places
    std::vector<const char*> onHigherRoads;  // joined to Westend by them alone
  };
  const std::vector<const char*> all = {"Ostend", "Nordheim", "Suedheim"};
  const Case cases[] = {
      {"fits as asked", {24, 0, true}, 4000, false, false, false, kOsmClassNebenstrasse, 1000, all},
      {"footways left out", {24, 0, true}, 800, true, false, false, kOsmClassNebenstrasse, 550, all},
      {"streets thinned", {24, 0, false}, 300, false, false, true, kOsmClassNebenstrasse, 270, all},
      {"footways and streets", {24, 0, true}, 300, true, false, true, kOsmClassNebenstrasse, 270, all},
      // Secondary roads along every other row and column make about 150
      // places without the streets: they all stay, and some streets.
      {"streets beside a dense network", {24, 2, false}, 200, false, false, true, kOsmClassNebenstrasse, 180, all},
      // The streets that join the three parts of the higher roads stay
      // first, so Nordheim and Suedheim stay on their secondary road.
      {"higher roads apart", {30, 0, false, true}, 200, false, false, true, kOsmClassNebenstrasse, 180, {"Ostend"}},
      // Without higher roads the streets nearest the middle stay.
      {"streets only", {30, 0, false, false, true}, 150, false, false, true, kOsmClassNebenstrasse, 135, {}},
      // When those are too many still, the streets go and the secondary
      // roads nearest to the primary road stay.
      {"next class thinned", {24, 2, false}, 100, false, true, true, kOsmClassLandstrasse, 90, {"Ostend"}},
  };
  for (const Case& c : cases) {
    OsmImportOptions options;
    options.maxPlaces = c.limit;
    OsmImportResult r;
    ASSERT_TRUE(ImportOsmBytes(c.grid.Xml(), options, r)) << c.what << ": " << r.error;
    EXPECT_LE(r.map.size(), c.limit) << c.what;
    EXPECT_GE(r.map.size(), c.atLeast) << c.what;
    EXPECT_EQ(r.stats.pathsDropped, c.pathsDropped) << c.what;
    EXPECT_EQ(r.stats.classRaised, c.classRaised) << c.what;
    EXPECT_EQ(r.stats.classThinned, c.thinned) << c.what;
    EXPECT_EQ(r.stats.lowestClass, c.lowestClass) << c.what;
    // Thinning ends close below the limit: within 0.5 % of it, or one place
    // where that is less than a place.
    if (c.thinned) {
      EXPECT_GE((r.map.size() + 1) * 1000, c.limit * 995) << c.what << ": " << r.map.size();
    }
    const std::string summary = OsmImportSummary(r.stats);
    EXPECT_EQ(summary.find("cycle paths and footways left out") != std::string::npos, c.pathsDropped) << summary;
    EXPECT_EQ(summary.find("only roads down to Landstraße kept") != std::string::npos, c.classRaised) << summary;
    const std::string thinned = c.lowestClass == kOsmClassNebenstrasse ? "Nebenstraße: " : "Landstraße: ";
    EXPECT_EQ(summary.find(thinned) != std::string::npos, c.thinned) << summary;
    ExpectOneNetworkWithTheHigherRoads(r, c.lowestClass, c.onHigherRoads);
    std::vector<std::int64_t> nodes;  // the OSM nodes the places stand for
    for (std::int64_t n : r.placeNode)
      if (n >= 0) nodes.push_back(r.graph.nodes[static_cast<std::size_t>(n)].osmId);
    const auto isPlace = [&nodes](std::int64_t id) { return std::find(nodes.begin(), nodes.end(), id) != nodes.end(); };
    if (c.grid.streetsOnly) {
      // The middle crossing, none of the corners.
      const long side = c.grid.side;
      EXPECT_TRUE(isPlace(side / 2 * side + side / 2 + 1)) << c.what;
      for (long corner : {1L, side, side * (side - 1) + 1, side * side}) EXPECT_FALSE(isPlace(corner)) << c.what;
    } else if (c.lowestClass == kOsmClassNebenstrasse) {
      // At the ends of the secondary road, which stays whole.
      const auto nodeOf = [&r](const char* name) {
        const std::size_t k = PlaceNamed(r.map, name);
        if (k == 0 || r.placeNode[k - 1] < 0) return std::int64_t{-1};
        return r.graph.nodes[static_cast<std::size_t>(r.placeNode[k - 1])].osmId;
      };
      const int side = c.grid.side, column = side / 3;
      EXPECT_EQ(nodeOf("Suedheim"), column + 1) << c.what;
      EXPECT_EQ(nodeOf("Nordheim"), (side - 1) * side + column + 1) << c.what;
    }
    OsmImportResult again;
    ASSERT_TRUE(ImportOsmBytes(c.grid.Xml(), options, again)) << c.what;
    std::vector<std::uint8_t> one, two;
    std::string error;
    ASSERT_TRUE(EncodeDraft(r.map, one, error) && EncodeDraft(again.map, two, error)) << error;
    EXPECT_EQ(one, two) << c.what;
    // Counted from the highest class down, as for an extract too large for
    // a graph of all its roads: the same map, and the summary says which
    // classes were counted when they were not all.
    options.largeGraphSegments = 1;
    OsmImportResult large;
    ASSERT_TRUE(ImportOsmBytes(c.grid.Xml(), options, large)) << c.what;
    std::vector<std::uint8_t> three;
    ASSERT_TRUE(EncodeDraft(large.map, three, error)) << error;
    EXPECT_EQ(three, one) << c.what;
    const std::string largeSummary = OsmImportSummary(large.stats);
    const bool counted = c.classRaised || (c.pathsDropped && c.thinned);
    const std::string downTo = std::string("the roads down to ") +
                               (c.classRaised ? "Landstraße" : "Nebenstraße") + " alone made ";
    EXPECT_EQ(largeSummary.find(downTo) != std::string::npos, counted) << c.what << "\n" << largeSummary;
    if (!counted) {
      EXPECT_EQ(largeSummary, summary) << c.what;
    }
  }
}

TEST(OsmPlaceLimit, TooManyPlacesEvenForTheHighestRoads) {
  OsmImportOptions options;
  options.maxPlaces = 1;
  OsmImportResult r;
  EXPECT_FALSE(ImportOsmBytes(Grid{}.Xml(), options, r));
  EXPECT_NE(r.error.find("too many roads for one map even with motorways only"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("at most 1)"), std::string::npos) << r.error;
  EXPECT_TRUE(r.map.empty());
}

// A land of main roads: `lines` primary roads each way (refs B0.., B10..),
// crossing every `span` nodes, 333 m apart; on the middle node between two
// crossings a village (population 100 + 37k mod 1000, all different), at
// four crossings a town. With `streets`, in every cell two residential
// streets cross, each joining the villages on two opposite edges, and a
// dead-end street leads to the smallest village, Stichdorf, near the first
// crossing. Each road
// between two crossings is two ways, split two nodes after the first
// crossing; a residential area around the first town's crossing makes the
// ways whose middle lies in it built-up, so their grade changes at nodes
// where nothing else does.
struct MainRoads {
  int lines = 6;
  int span = 6;
  bool streets = true;

  static constexpr int kSplit = 2;
  bool IsSplit(long id) const {
    for (int a = 0; a < lines; ++a)
      for (int b = 0; b + 1 < lines; ++b)
        if (id == Id(a * span, b * span + kSplit) || id == Id(b * span + kSplit, a * span)) return true;
    return false;
  }

  int Side() const { return (lines - 1) * span + 1; }
  long Id(int i, int j) const { return static_cast<long>(i) * Side() + j + 1; }
  static int Population(int k) { return 100 + 37 * k % 1000; }

  std::string Xml() const {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n";
    const auto node = [&x](long id, double i, double j, const std::string& tags = "") {
      char at[80];
      std::snprintf(at, sizeof at, "lat=\"%.7f\" lon=\"%.7f\"", 50.0 + 0.003 * i, 11.0 + 0.0045 * j);
      x << "<node id=\"" << id << "\" " << at << (tags.empty() ? "/>\n" : ">" + tags + "</node>\n");
    };
    const auto tag = [](const std::string& k, const std::string& v) {
      return "<tag k=\"" + k + "\" v=\"" + v + "\"/>";
    };
    for (int i = 0; i < Side(); ++i)
      for (int j = 0; j < Side(); ++j) node(Id(i, j), i, j);
    long place = 900000;
    int k = 0;
    const auto village = [&](double i, double j) {
      node(++place, i, j,
           tag("place", "village") + tag("name", "Dorf" + std::to_string(k)) +
               tag("population", std::to_string(Population(k))));
      ++k;
    };
    for (int a = 0; a < lines; ++a)
      for (int b = 0; b + 1 < lines; ++b) {
        village(a * span + 0.1, b * span + span / 2);  // on row a
        village(b * span + span / 2, a * span + 0.1);  // on column a
      }
    for (int a : {1, lines - 2})
      for (int b : {1, lines - 2})
        node(++place, a * span, b * span, tag("place", "town") + tag("name", "Stadt" + std::to_string(a * 10 + b)));
    const long ring = 800000;
    node(ring + 1, span - 2.5, span - 2.5);
    node(ring + 2, span - 2.5, span + 2.5);
    node(ring + 3, span + 2.5, span + 2.5);
    node(ring + 4, span + 2.5, span - 2.5);
    long way = 1;
    const auto wayOf = [&](const std::vector<long>& nodes, const std::string& tags) {
      x << "<way id=\"" << way++ << "\">";
      for (long n : nodes) x << "<nd ref=\"" << n << "\"/>";
      x << tags << "</way>\n";
    };
    wayOf({ring + 1, ring + 2, ring + 3, ring + 4, ring + 1}, tag("landuse", "residential"));
    for (int a = 0; a < lines; ++a)
      for (int b = 0; b + 1 < lines; ++b)
        for (const auto& [t0, t1] : {std::pair{b * span, b * span + kSplit}, std::pair{b * span + kSplit, (b + 1) * span}}) {
          std::vector<long> row, col;
          for (int t = t0; t <= t1; ++t) {
            row.push_back(Id(a * span, t));
            col.push_back(Id(t, a * span));
          }
          wayOf(row, tag("highway", "primary") + tag("ref", "B" + std::to_string(a)));
          wayOf(col, tag("highway", "primary") + tag("ref", "B" + std::to_string(10 + a)));
        }
    if (streets)
      for (int a = 0; a + 1 < lines; ++a)
        for (int b = 0; b + 1 < lines; ++b) {
          std::vector<long> north, east;
          for (int t = a * span; t <= (a + 1) * span; ++t) {
            north.push_back(Id(t, b * span + span / 2));
            east.push_back(Id(b * span + span / 2, t));
          }
          wayOf(north, tag("highway", "residential") + tag("name", "Weg" + std::to_string(a * 10 + b)));
          wayOf(east, tag("highway", "residential") + tag("name", "Gasse" + std::to_string(a * 10 + b)));
        }
    if (streets) {
      node(700001, 0.5, 2.0);
      node(700002, 0.8, 0.8, tag("place", "village") + tag("name", "Stichdorf") + tag("population", "50"));
      wayOf({Id(0, span / 2), 700001, 700002}, tag("highway", "residential") + tag("name", "Stich"));
    }
    x << "</osm>\n";
    return x.str();
  }
};

// More villages on the main roads than the map has places for: the roads
// pass through them and stay whole, every crossing a place and all of them
// joined by the main roads alone, and no place where only the grade changes;
// the places left go to streets nearest the main roads, or, without streets
// (or streets too many for their graph to be made), to the largest villages.
TEST(OsmPlaceLimit, MainRoadsStayWholeThroughTheirVillages) {
  struct Case {
    const char* what;
    bool streets;
    std::size_t limit;
    std::size_t thinnedGraphSegments;
    bool streetsThinned;
    int lowestClass;
  };
  const Case cases[] = {
      {"streets thinned", true, 70, 1'000'000, true, kOsmClassNebenstrasse},
      // No streets to go: every class asked for stays.
      {"largest villages", false, 60, 1'000'000, false, kOsmClassNebenstrasse},
      {"streets too many for their graph", true, 70, 1, false, kOsmClassLandstrasse},
  };
  for (const Case& c : cases) {
    MainRoads land;
    land.streets = c.streets;
    OsmImportOptions options;
    options.maxPlaces = c.limit;
    options.thinnedGraphSegments = c.thinnedGraphSegments;
    OsmImportResult r;
    ASSERT_TRUE(ImportOsmBytes(land.Xml(), options, r)) << c.what << ": " << r.error;
    EXPECT_LE(r.map.size(), c.limit) << c.what;
    EXPECT_GE((r.map.size() + 1) * 1000, c.limit * 995) << c.what << ": " << r.map.size();
    EXPECT_EQ(r.stats.lowestClass, c.lowestClass) << c.what;
    EXPECT_EQ(r.stats.classRaised, c.lowestClass != kOsmClassNebenstrasse) << c.what;
    EXPECT_EQ(r.stats.classThinned, c.streetsThinned) << c.what;
    EXPECT_GT(r.stats.placesPassedThrough, 0u) << c.what;
    const std::string summary = OsmImportSummary(r.stats);
    EXPECT_NE(summary.find("place nodes on the kept roads that the roads only pass through"), std::string::npos)
        << summary;
    ExpectOneNetworkWithTheHigherRoads(r, kOsmClassNebenstrasse, {});
    // A village the roads pass through keeps no dead end: no place is one;
    // but the crossing nearest to it is named after it.
    if (c.streetsThinned) {
      EXPECT_TRUE(std::none_of(r.map.begin(), r.map.end(), [](const DraftPlace& p) { return p.name == "Stichdorf"; }));
      EXPECT_TRUE(std::any_of(r.map.begin(), r.map.end(),
                              [](const DraftPlace& p) { return p.name.rfind("Stichdorf$", 0) == 0; }))
          << c.what;
    }
    for (std::size_t k = 0; k < r.map.size(); ++k) {
      std::vector<std::uint16_t> to;
      for (const DraftConnection& n : r.map[k].connections) to.push_back(n.neighbour);
      std::sort(to.begin(), to.end());
      EXPECT_GE(std::unique(to.begin(), to.end()) - to.begin(), 2) << c.what << ": " << r.map[k].name;
    }
    // Every crossing is a place, and each reaches every other over the main roads.
    std::vector<std::size_t> crossings;
    for (int a = 0; a < land.lines; ++a)
      for (int b = 0; b < land.lines; ++b) {
        const long id = land.Id(a * land.span, b * land.span);
        std::size_t at = 0;
        for (std::size_t k = 0; k < r.map.size(); ++k)
          if (r.placeNode[k] >= 0 && r.graph.nodes[static_cast<std::size_t>(r.placeNode[k])].osmId == id) at = k + 1;
        EXPECT_NE(at, 0u) << c.what << ": no place at crossing " << a << "," << b;
        if (at != 0) crossings.push_back(at);
      }
    ASSERT_FALSE(crossings.empty());
    for (std::size_t k = 0; k < r.map.size(); ++k)
      if (r.placeNode[k] >= 0) {
        EXPECT_FALSE(land.IsSplit(r.graph.nodes[static_cast<std::size_t>(r.placeNode[k])].osmId))
            << c.what << ": " << r.map[k].name;
      }
    for (std::size_t from : crossings) {
      const std::vector<bool> reached = Reached(r.map, from, (kOsmClassBundesstrasse + 1) * 5);
      for (std::size_t to : crossings) EXPECT_TRUE(reached[to]) << c.what << ": " << from << " to " << to;
    }
    // Without streets the villages that are places are the largest.
    if (!c.streetsThinned) {
      int smallestIn = 1 << 30, largestOut = 0;
      for (int k = 0; k < 2 * land.lines * (land.lines - 1); ++k) {
        const std::string name = "Dorf" + std::to_string(k);
        const bool in = std::any_of(r.map.begin(), r.map.end(), [&](const DraftPlace& p) { return p.name == name; });
        (in ? smallestIn : largestOut) =
            in ? std::min(smallestIn, MainRoads::Population(k)) : std::max(largestOut, MainRoads::Population(k));
      }
      EXPECT_GT(smallestIn, largestOut) << c.what;
      EXPECT_LT(smallestIn, 1 << 30) << c.what << ": no village a place";
    }
    // The same map when the classes are counted from the top, and when the
    // graph is not asked for (as by the command).
    options.largeGraphSegments = 1;
    OsmImportResult large;
    ASSERT_TRUE(ImportOsmBytes(land.Xml(), options, large)) << c.what;
    options.keepGraph = false;
    OsmImportResult lean;
    ASSERT_TRUE(ImportOsmBytes(land.Xml(), options, lean)) << c.what;
    std::vector<std::uint8_t> one, two, three;
    std::string error;
    ASSERT_TRUE(EncodeDraft(r.map, one, error) && EncodeDraft(large.map, two, error) &&
                EncodeDraft(lean.map, three, error))
        << error;
    EXPECT_EQ(one, two) << c.what;
    EXPECT_EQ(one, three) << c.what;
  }
  // Within the limit every village is a place and the grade changes where
  // the built-up area ends.
  MainRoads land;
  OsmImportResult r;
  ASSERT_TRUE(ImportOsmBytes(land.Xml(), OsmImportOptions{}, r)) << r.error;
  EXPECT_EQ(r.stats.placesPassedThrough, 0u);
  std::size_t atSplits = 0;
  for (std::int64_t n : r.placeNode)
    if (n >= 0 && land.IsSplit(r.graph.nodes[static_cast<std::size_t>(n)].osmId)) ++atSplits;
  EXPECT_GT(atSplits, 0u);
}

// The maps of the grids above, under their limits, as the importer made them
// when they were recorded: the map, its coordinates and the summary.
TEST(OsmPlaceLimit, GridsGiveTheRecordedMaps) {
  struct Case {
    Grid grid;
    std::size_t limit;
    std::vector<std::string> expected;  // MAP, GEO, summary
  };
  const Case cases[] = {
      {{24, 0, true}, 4000, {"f27436e8bbd2a9dd", "dc439d89b385fe79", "3cd9e9b48cf67952"}},
      {{24, 0, true}, 800, {"ee72372433d2020f", "e62a2060cbcdfc4e", "42f869a6118bec12"}},
      {{24, 0, false}, 300, {"8ff847d0d9269d75", "532e2640ed4fe6d7", "fc0bbac9202e7445"}},
      {{24, 0, true}, 300, {"8ff847d0d9269d75", "532e2640ed4fe6d7", "b74b25cba8ceca50"}},
      {{24, 2, false}, 200, {"7ea32ff98429fd6f", "a6582856b95fdc00", "cb4f260c8f6336ac"}},
      {{30, 0, false, true}, 200, {"8f5e86734d4cc7bb", "52f588a93010c538", "a024e64741b8fb98"}},
      {{30, 0, false, false, true}, 150, {"07da78134c7afbce", "675c702e8849437f", "a0b23fae2fcc6c41"}},
      {{24, 2, false}, 100, {"e0fce4e5d4088655", "f98c859c9658f1ad", "fee5336056ca0320"}},
      {{145, 0, false}, 16383, {"dfd09cb7ca9b8799", "cadc0bdc42f25288", "1a6091f87ecd745d"}},
  };
  for (const Case& c : cases) {
    OsmImportOptions options;
    options.maxPlaces = c.limit;
    OsmImportResult r;
    ASSERT_TRUE(ImportOsmBytes(c.grid.Xml(), options, r)) << r.error;
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteDraftFile(r.map, dir.Path("GRID.MAP"), error)) << error;
    const std::vector<std::string> got = {test::Digest(dir.ReadFile("GRID.MAP")), test::Digest(dir.ReadFile("GRID.GEO")),
                                          test::Digest(OsmImportSummary(r.stats))};
    EXPECT_EQ(got, c.expected) << c.grid.side << " " << c.limit << ": " << ::testing::PrintToString(got) << "\n"
                               << OsmImportSummary(r.stats);
  }
}

// The command imports without the road graph in the result (and gives up
// the nodes' ids for the room): the same maps as with it, on every way the
// reduction goes, the one that counts the junctions of a class in the
// extract too.
TEST(OsmPlaceLimit, WithoutTheGraphTheMapsAreTheSame) {
  struct Case {
    const char* what;
    std::string xml;
    std::size_t limit;
    std::size_t largeGraphSegments;
    std::size_t thinnedGraphSegments;
  };
  MainRoads land;
  const Case cases[] = {
      {"streets thinned", Grid{24, 0, true}.Xml(), 300, 500'000, 1'000'000},
      {"classes counted from the top", Grid{24, 2, false}.Xml(), 100, 1, 1'000'000},
      {"junctions counted in the extract", land.Xml(), 70, 500'000, 1},
  };
  const auto files = [](const OsmImportResult& r) {
    test::TempDir dir;
    std::string error;
    EXPECT_TRUE(WriteDraftFile(r.map, dir.Path("GRID.MAP"), error)) << error;
    return std::vector<std::string>{dir.ReadFile("GRID.MAP"), dir.ReadFile("GRID.GEO"), OsmImportSummary(r.stats)};
  };
  for (const Case& c : cases) {
    OsmImportOptions options;
    options.maxPlaces = c.limit;
    options.largeGraphSegments = c.largeGraphSegments;
    options.thinnedGraphSegments = c.thinnedGraphSegments;
    OsmImportResult with;
    ASSERT_TRUE(ImportOsmBytes(c.xml, options, with)) << c.what << ": " << with.error;
    options.keepGraph = false;
    OsmImportResult without;
    ASSERT_TRUE(ImportOsmBytes(c.xml, options, without)) << c.what << ": " << without.error;
    EXPECT_FALSE(with.graph.nodes.empty()) << c.what;
    EXPECT_TRUE(without.graph.nodes.empty()) << c.what;
    EXPECT_EQ(files(without), files(with)) << c.what;
  }
}

// A large extract is read without the roads of the classes below the first
// one whose roads alone meet at more nodes than the map may have places
// (and whose graph is too large to be thinned out), nor the positions of
// their nodes; should the reduction need such a class after all, the
// extract is read again whole. Either way the map, its coordinates and the
// summary are those of reading everything.
TEST(OsmPlaceLimit, ClassesNoMapKeepsAreNotRead) {
  struct Case {
    const char* what;
    std::string xml;
    std::size_t limit;
    std::size_t nodesKept;  // of the first reading's node table; 0: the whole reading's
  };
  const MainRoads land;
  // The main roads' nodes (their crossings shared) and the residential ring's.
  const auto mainRoadNodes =
      static_cast<std::size_t>(2 * land.lines * land.Side() - land.lines * land.lines + 4);
  const Case cases[] = {
      {"streets left out", land.Xml(), 70, mainRoadNodes},
      {"the class left out thinned", Grid{24, 2, false}.Xml(), 100, 0},
  };
  const auto files = [](const OsmImportResult& r) {
    test::TempDir dir;
    std::string error;
    EXPECT_TRUE(WriteDraftFile(r.map, dir.Path("GRID.MAP"), error)) << error;
    return std::vector<std::string>{dir.ReadFile("GRID.MAP"), dir.ReadFile("GRID.GEO"), OsmImportSummary(r.stats)};
  };
  for (const Case& c : cases) {
    OsmImportOptions options;
    options.maxPlaces = c.limit;
    options.largeGraphSegments = 1;
    options.thinnedGraphSegments = 1;
    options.xmlTwoPassBytes = 0;  // read as a PBF file is: the ways, then the nodes
    options.keepGraph = false;
    OsmImportResult read;
    ASSERT_TRUE(ImportOsmBytes(c.xml, options, read)) << c.what << ": " << read.error;
    options.leaveOutClasses = false;
    OsmImportResult whole;
    ASSERT_TRUE(ImportOsmBytes(c.xml, options, whole)) << c.what << ": " << whole.error;
    EXPECT_EQ(files(read), files(whole)) << c.what;
    const std::size_t kept = c.nodesKept != 0 ? c.nodesKept : whole.stats.nodeTable;
    EXPECT_EQ(read.stats.nodeTable, kept) << c.what;
    if (c.nodesKept != 0) {
      EXPECT_LT(c.nodesKept, whole.stats.nodeTable) << c.what;
    }
  }
}

}  // namespace
}  // namespace kw
