// The imported maps against the road graph the importer read: shortest
// distances and fastest travel times between places, by a plain Dijkstra
// on the graph and by the program's route search and kwroute on the map, are
// equal within the rounding of 10 m per connection.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <queue>
#include <string>
#include <vector>

#include "kwmap/import/osm_import.h"
#include "kwmap/map_check.h"
#include "map/map_file.h"
#include "route/route_search.h"
#include "map/place_names.h"
#include "text/cp437.h"
#include "search/map_place_source.h"
#include "search/place_search.h"
#include "settings/settings.h"
#include "support/temp_dir.h"
#include "tools/kwroute/kwroute.h"

namespace kw {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::string Extract(const char* name) { return std::string(KW_SOURCE_DIR) + "/data/osm/" + name; }

// Shortest paths on the graph from one node, by metres or by 1/100 minute at
// the given speeds, remembering how each node was reached.
struct GraphPaths {
  std::vector<double> cost;
  std::vector<std::uint32_t> from;
};

GraphPaths Dijkstra(const OsmRoadGraph& g, const SpeedTable& speeds, std::uint32_t source, bool byTime) {
  std::vector<std::vector<std::pair<std::uint32_t, double>>> out(g.nodes.size());
  for (const OsmGraphEdge& e : g.edges) {
    const std::uint8_t v = speeds.kmh[e.roadType];
    if (v == 0 || e.roadType == kRoadTypeClosed) continue;
    // A ferry is charged its 20 minutes on top; the extracts have none
    // longer than one segment.
    const double w = byTime ? e.metres * 6.0 / v + (e.roadType == kRoadTypeFerry ? 2000.0 : 0.0) : e.metres;
    if (e.forward) out[e.from].push_back({e.to, w});
    if (e.backward) out[e.to].push_back({e.from, w});
  }
  GraphPaths p{std::vector<double>(g.nodes.size(), kInfinity), std::vector<std::uint32_t>(g.nodes.size(), 0)};
  using Item = std::pair<double, std::uint32_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> heap;
  p.cost[source] = 0;
  p.from[source] = source;
  heap.push({0.0, source});
  while (!heap.empty()) {
    const auto [c, u] = heap.top();
    heap.pop();
    if (c > p.cost[u]) continue;
    for (const auto& [v, w] : out[u]) {
      if (c + w < p.cost[v]) {
        p.cost[v] = c + w;
        p.from[v] = u;
        heap.push({c + w, v});
      }
    }
  }
  return p;
}

struct ImportedMap {
  test::TempDir dir;
  OsmImportResult result;
  MapFile map;
  Settings settings;
  RouteState state;
  std::vector<bool> isPlaceNode;  // graph nodes that are places of the map

  bool Load(const char* extract, const OsmImportOptions& options) {
    if (!ImportOsmFile(Extract(extract), options, result)) {
      ADD_FAILURE() << result.error;
      return false;
    }
    std::string error;
    if (!WriteDraftFile(result.map, dir.Path("kwdata.MAP"), error)) {
      ADD_FAILURE() << error;
      return false;
    }
    if (OpenMapFile(map, dir.Path("kwdata")) != MapOpenStatus::kOk) {
      ADD_FAILURE() << "cannot open the imported map";
      return false;
    }
    LoadMapIndex(map);
    DefaultSettings(settings);
    PrepareRouteTables(state, map);
    isPlaceNode.assign(result.graph.nodes.size(), false);
    for (std::int64_t n : result.placeNode)
      if (n >= 0) isPlaceNode[static_cast<std::size_t>(n)] = true;
    return true;
  }

  // Connections on the route the last search found to `d`.
  std::size_t MapLegs(PlaceId d) const {
    std::size_t legs = 0;
    for (PlaceId p = d; state.Predecessor[p] != 0; p = state.Predecessor[p]) ++legs;
    return legs;
  }

  // Connections of the map along a graph path: one between each two place nodes.
  std::size_t GraphLegs(const GraphPaths& paths, std::uint32_t source, std::uint32_t target) const {
    std::size_t places = 0;
    for (std::uint32_t v = target;; v = paths.from[v]) {
      if (isPlaceNode[v]) ++places;
      if (v == source) break;
    }
    return places > 0 ? places - 1 : 0;
  }
};

struct Figures {
  std::size_t pairs = 0;
  std::size_t reachable = 0;
  double worstDistance = 0;  // metres
  double worstTime = 0;      // 1/100 minute
};

// Every place of the map without a '$' as start, every place as destination.
Figures CompareAllPairs(ImportedMap& m) {
  Figures f;
  std::uint8_t slowest = 255;
  for (std::size_t t = 0; t < kRoadTypeFerry; ++t)
    if (m.settings.speeds.kmh[t] != 0) slowest = std::min(slowest, m.settings.speeds.kmh[t]);
  const double timePerLeg = 60.0 / slowest + 1.0;  // 10 m at the slowest speed, and the rounding
  const PlaceId n = m.map.placeCount;
  for (PlaceId s = 1; s <= n; ++s) {
    if (m.result.map[s - 1].name.find('$') != std::string::npos || m.result.placeNode[s - 1] < 0) continue;
    const auto source = static_cast<std::uint32_t>(m.result.placeNode[s - 1]);
    const GraphPaths byLength = Dijkstra(m.result.graph, m.settings.speeds, source, false);
    const GraphPaths byTime = Dijkstra(m.result.graph, m.settings.speeds, source, true);
    // All destinations by distance first, then by time, so each search
    // from this start goes on from the one before.
    for (PlaceId d = 1; d <= n; ++d) {
      if (m.result.placeNode[d - 1] < 0) continue;
      const auto target = static_cast<std::uint32_t>(m.result.placeNode[d - 1]);
      ++f.pairs;
      const bool found = RouteSearch(m.map, m.settings, RouteWeights{0, 100, 0}, m.state, s, d);
      EXPECT_EQ(found, byLength.cost[target] < kInfinity)
          << m.result.map[s - 1].name << " -> " << m.result.map[d - 1].name;
      if (!found || byLength.cost[target] == kInfinity) continue;
      ++f.reachable;
      const double metres = 10.0 * m.state.BestCost[d];
      const std::size_t legs = std::max(m.MapLegs(d), m.GraphLegs(byLength, source, target));
      const double offBy = std::abs(metres - byLength.cost[target]);
      f.worstDistance = std::max(f.worstDistance, offBy / static_cast<double>(std::max<std::size_t>(legs, 1)));
      EXPECT_LE(offBy, 10.0 * static_cast<double>(legs) + 1e-6)
          << m.result.map[s - 1].name << " -> " << m.result.map[d - 1].name;
    }
    for (PlaceId d = 1; d <= n; ++d) {
      if (m.result.placeNode[d - 1] < 0) continue;
      const auto target = static_cast<std::uint32_t>(m.result.placeNode[d - 1]);
      const bool found = RouteSearch(m.map, m.settings, RouteWeights{100, 0, 0}, m.state, s, d);
      EXPECT_EQ(found, byTime.cost[target] < kInfinity);
      if (!found || byTime.cost[target] == kInfinity) continue;
      const double minutes100 = m.state.BestCost[d];
      const std::size_t legs = std::max(m.MapLegs(d), m.GraphLegs(byTime, source, target));
      const double timeOff = std::abs(minutes100 - byTime.cost[target]);
      f.worstTime = std::max(f.worstTime, timeOff / static_cast<double>(std::max<std::size_t>(legs, 1)));
      EXPECT_LE(timeOff, timePerLeg * static_cast<double>(legs) + 1e-6)
          << m.result.map[s - 1].name << " -> " << m.result.map[d - 1].name;
    }
  }
  return f;
}

// Distance (km) and time (minutes) of the last line of a kwroute itinerary.
bool LastLine(const std::string& text, double& km, int& minutes) {
  std::size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return false;
  const std::size_t begin = text.rfind('\n', end);
  const std::string line = text.substr(begin == std::string::npos ? 0 : begin + 1, end + 1);
  int h = 0, m = 0;
  if (std::sscanf(line.c_str(), "%d:%d %lfkm", &h, &m, &km) != 3) return false;
  minutes = h * 60 + m;
  return true;
}

// kwroute by place name on the imported map, against the graph from the
// place that the name's exact lookup gives, as kwroute resolves it.
std::size_t CompareKwroute(ImportedMap& m, std::size_t wanted) {
  struct Pair {
    std::string from, to;  // UTF-8
    double metres = 0, minutes100 = 0;
    std::size_t legs = 0, timeLegs = 0;
  };
  std::vector<Pair> pairs;
  const MapPlaceSource names(m.map);
  std::vector<PlaceId> named;
  for (PlaceId k = 1; k <= m.map.placeCount; ++k)
    if (m.result.map[k - 1].name.find('$') == std::string::npos) named.push_back(k);
  for (std::size_t i = 0; i < named.size() && pairs.size() < wanted; ++i) {
    const std::string from = std::string(DisplayName(m.result.map[named[i] - 1].name).view());
    const std::string to = std::string(DisplayName(m.result.map[named[(i * 7 + 3) % named.size()] - 1].name).view());
    const PlaceId s = ExactPlaceLookup(PrepareQuery(from, m.settings.search, "").view(), names, false);
    const PlaceId d = ExactPlaceLookup(PrepareQuery(to, m.settings.search, "").view(), names, false);
    if (s == 0 || d == 0 || s == d || m.result.placeNode[s - 1] < 0 || m.result.placeNode[d - 1] < 0) continue;
    const auto source = static_cast<std::uint32_t>(m.result.placeNode[s - 1]);
    const auto target = static_cast<std::uint32_t>(m.result.placeNode[d - 1]);
    const GraphPaths byLength = Dijkstra(m.result.graph, m.settings.speeds, source, false);
    if (byLength.cost[target] == kInfinity) continue;
    const GraphPaths byTime = Dijkstra(m.result.graph, m.settings.speeds, source, true);
    Pair p{Cp437ToUtf8Bytes(from), Cp437ToUtf8Bytes(to), byLength.cost[target], byTime.cost[target], 0, 0};
    EXPECT_TRUE(RouteSearch(m.map, m.settings, RouteWeights{0, 100, 0}, m.state, s, d));
    p.legs = std::max(m.MapLegs(d), m.GraphLegs(byLength, source, target));
    EXPECT_TRUE(RouteSearch(m.map, m.settings, RouteWeights{100, 0, 0}, m.state, s, d));
    p.timeLegs = std::max(m.MapLegs(d), m.GraphLegs(byTime, source, target));
    pairs.push_back(std::move(p));
  }
  // kwroute opens the map itself, with the lock that keeps other writers out.
  CloseMapFile(m.map);
  const EnvironmentLookup env = [d = m.dir.path()](std::string_view name) -> std::optional<std::string> {
    if (name == "KWDIR" || name == "KWMAP" || name == "KWCONFIG") return d;
    return std::nullopt;
  };
  std::size_t compared = 0;
  for (const Pair& p : pairs) {
    KwrouteOutput shortest;
    if (RunKwroute({"--utf8", "--weights=0,100,0", "A+", "p-", p.from, p.to}, env, m.dir.path(), shortest) != 0) {
      ADD_FAILURE() << p.from << " -> " << p.to << ": " << shortest.err;
      continue;
    }
    double km = 0;
    int minutes = 0;
    EXPECT_TRUE(LastLine(shortest.out, km, minutes)) << shortest.out;
    // The itinerary shows 100 m.
    EXPECT_LE(std::abs(km * 1000.0 - p.metres), 50.0 + 10.0 * static_cast<double>(p.legs))
        << p.from << " -> " << p.to << "\n" << shortest.out;

    KwrouteOutput fastest;
    if (RunKwroute({"--utf8", "--weights=100,0,0", "p-", p.from, p.to}, env, m.dir.path(), fastest) != 0) {
      ADD_FAILURE() << p.from << " -> " << p.to << ": " << fastest.err;
      continue;
    }
    EXPECT_TRUE(LastLine(fastest.out, km, minutes)) << fastest.out;
    // The itinerary shows whole minutes; each connection may be 10 m off at 10 km/h.
    EXPECT_LE(std::abs(minutes * 100.0 - p.minutes100), 100.0 + 7.0 * static_cast<double>(p.timeLegs))
        << p.from << " -> " << p.to << "\n" << fastest.out;
    ++compared;
  }
  return compared;
}

// An extract and the options it is imported with.
struct ImportCase {
  const char* label;
  const char* extract;
  OsmImportOptions options;
};

void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.label; }

OsmImportOptions WithServiceRoadsAndTracks() {
  OsmImportOptions o;
  o.serviceRoads = true;
  o.tracks = true;
  return o;
}

OsmImportOptions MainRoadsOnly() {
  OsmImportOptions o;
  o.lowestClass = kOsmClassBundesstrasse;
  o.paths = false;
  return o;
}

class OsmCompareTest : public ::testing::TestWithParam<ImportCase> {};

TEST_P(OsmCompareTest, MapRoutesAsTheGraphDoes) {
  ImportedMap m;
  ASSERT_TRUE(m.Load(GetParam().extract, GetParam().options));
  const Figures f = CompareAllPairs(m);
  // Most pairs of places are connected by car.
  EXPECT_GT(f.reachable, f.pairs / 2);
  std::printf("%s: %zu places, %zu pairs, %zu reachable; worst per connection %.2f m, %.2f/100 min\n", GetParam().label,
              static_cast<std::size_t>(m.map.placeCount), f.pairs, f.reachable, f.worstDistance, f.worstTime);
}

TEST_P(OsmCompareTest, KwrouteAgreesWithTheGraph) {
  ImportedMap m;
  ASSERT_TRUE(m.Load(GetParam().extract, GetParam().options));
  EXPECT_GE(CompareKwroute(m, 10), 5u);
}

TEST_P(OsmCompareTest, ImportedMapPassesTheCheck) {
  OsmImportResult result;
  ASSERT_TRUE(ImportOsmFile(Extract(GetParam().extract), GetParam().options, result)) << result.error;
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(EncodeDraft(result.map, bytes, error)) << error;
  const MapCheckReport report = CheckMapBytes(bytes);
  EXPECT_TRUE(report.faults.empty()) << report.faults.front();
  EXPECT_TRUE(report.decoded);
  EXPECT_EQ(report.map.size(), result.stats.places);
  EXPECT_EQ(report.connections, result.stats.connections);
}

// A place typed by its full name is found as itself, not as one of the road
// crossings named after it.
TEST_P(OsmCompareTest, ExactNameFindsThePlaceItself) {
  ImportedMap m;
  ASSERT_TRUE(m.Load(GetParam().extract, GetParam().options));
  const MapPlaceSource names(m.map);
  std::size_t named = 0;
  for (PlaceId k = 1; k <= m.map.placeCount; ++k) {
    const std::string& stored = m.result.map[k - 1].name;
    if (stored.find('$') != std::string::npos) continue;
    ++named;
    const std::string shown(DisplayName(stored).view());
    const PlaceId found = ExactPlaceLookup(PrepareQuery(shown, m.settings.search, "").view(), names, false);
    ASSERT_NE(found, 0) << Cp437ToUtf8Bytes(shown);
    // Two hamlets of one name are both the place itself.
    EXPECT_EQ(m.result.map[found - 1].name, stored) << Cp437ToUtf8Bytes(shown);
  }
  EXPECT_GT(named, 0u);
}

// The map the build ships, made by `kwmap import` from the extract, passes
// `kwmap check` and is the map the importer makes.
TEST(OsmBundledMapTest, BayreuthMapOfTheBuildPassesTheCheck) {
  const std::string map = std::string(KW_BUILD_DIR_PATH) + "/data/BAYREUTH.MAP";
  test::TempDir dir;
  const std::string report = dir.Path("check.txt");
  const int status = std::system((std::string(KWMAP_EXE) + " check " + map + " > " + report).c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string text = dir.ReadFile("check.txt");
  EXPECT_NE(text.find("\nno faults\n"), std::string::npos) << text;

  OsmImportResult result;
  ASSERT_TRUE(ImportOsmFile(Extract("north-bayreuth.osm.gz"), OsmImportOptions{}, result)) << result.error;
  std::vector<std::uint8_t> expected, shipped;
  std::string error;
  ASSERT_TRUE(EncodeDraft(result.map, expected, error)) << error;
  ASSERT_TRUE(ReadWholeFile(map, 1 << 22, shipped, error)) << error;
  EXPECT_EQ(shipped, expected);
}

INSTANTIATE_TEST_SUITE_P(Extracts, OsmCompareTest,
                         ::testing::Values(ImportCase{"Bayreuth", "north-bayreuth.osm.gz", {}},
                                           ImportCase{"Krems", "krems.osm.gz", {}},
                                           ImportCase{"BayreuthAllRoads", "north-bayreuth.osm.gz", WithServiceRoadsAndTracks()},
                                           ImportCase{"KremsAllRoads", "krems.osm.gz", WithServiceRoadsAndTracks()},
                                           ImportCase{"BayreuthMainRoads", "north-bayreuth.osm.gz", MainRoadsOnly()}),
                         [](const ::testing::TestParamInfo<ImportCase>& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace kw
