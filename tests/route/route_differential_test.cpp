// The search against a plain textbook Dijkstra over the same connections and
// the same integer connection costs, on many generated maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "kwmap/synthetic_map.h"
#include "route/route_search.h"
#include "route_test_map.h"
#include "settings/settings.h"

namespace kw {
namespace {

using test::Road;
using test::TestMap;

// Marks a place without a route. Nothing is ever added to it, since only places with a finite cost
// enter the queue.
constexpr std::int64_t kInfinite = std::numeric_limits<std::int64_t>::max();

// Shortest costs from `start` with a std::priority_queue and 64-bit sums.
std::vector<std::int64_t> ReferenceCosts(std::size_t placeCount, const std::vector<Road>& roads,
                                         const EdgeWeights& weights, PlaceId start) {
  // Place numbers start at 1, so entry 0 stays empty here and in the cost table.
  std::vector<std::vector<std::pair<PlaceId, std::int64_t>>> out(placeCount + 1);
  for (const Road& r : roads) {
    // Types from 28 up are dropped before the table is asked, so such a road stays closed whatever
    // speed its type has.
    if (r.roadType >= 28 || !weights.usable[r.roadType]) continue;
    out[r.from].emplace_back(r.to, ConnectionCost(weights, r.length, r.roadType));
  }
  std::vector<std::int64_t> cost(placeCount + 1, kInfinite);
  using Item = std::pair<std::int64_t, PlaceId>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  cost[start] = 0;
  queue.emplace(0, start);
  while (!queue.empty()) {
    const auto [c, p] = queue.top();
    queue.pop();
    // The queue cannot lower a key, so an improved place is queued again. Queued at 900 and then
    // at 700, it is expanded at 700, and the entry with 900 is skipped here.
    if (c != cost[p]) continue;
    for (const auto& [n, w] : out[p]) {
      // The strict comparison keeps connections of cost 0 from queueing places round a loop for
      // ever.
      if (c + w < cost[n]) {
        cost[n] = c + w;
        queue.emplace(cost[n], n);
      }
    }
  }
  return cost;
}

// Random connections: any place to any place (self and parallel roads
// included), or, with `hubs`, mostly to a handful of places.
std::vector<Road> RandomRoads(std::mt19937& rng, std::size_t placeCount, bool hubs) {
  std::vector<Road> roads;
  std::uniform_int_distribution<int> degree(0, 4);
  std::uniform_int_distribution<std::size_t> place(1, placeCount);
  // Hubs are places 1 to 5. On a map of 3 places the limit drops to 3, so that no road leads
  // outside the map.
  std::uniform_int_distribution<std::size_t> hub(1, std::min<std::size_t>(placeCount, 5));
  std::uniform_int_distribution<int> length(0, 5000);  // short enough that no sum saturates
  // Includes 28, so some roads are closed to both searches.
  std::uniform_int_distribution<int> type(0, 28);
  std::bernoulli_distribution toHub(0.6);
  for (std::size_t from = 1; from <= placeCount; ++from) {
    const int n = degree(rng);
    for (int i = 0; i < n; ++i) {
      const std::size_t to = hubs && toHub(rng) ? hub(rng) : place(rng);
      roads.push_back(Road{static_cast<PlaceId>(from), static_cast<PlaceId>(to),
                           static_cast<std::uint16_t>(length(rng)), static_cast<RoadType>(type(rng))});
    }
  }
  return roads;
}

struct Scenario {
  std::string name;
  DraftMap draft;
};

// The checks use ASSERT macros, which leave only the helper they stand in, so each test asks
// HasFatalFailure after the call.
class RouteDifferentialTest : public ::testing::Test {
 protected:
  // Searches every destination from `start` in a random order, then checks
  // every place against the reference.
  void CheckAllDestinations(MapFile& map, const std::vector<Road>& roads, const Settings& settings,
                            RouteWeights weights, PlaceId start, std::mt19937& rng) {
    const std::size_t n = map.placeCount;
    EdgeWeights edgeWeights;
    // The reference works with these rounded integer costs, which is why costs are compared for
    // equality and not within a tolerance.
    BuildEdgeWeights(settings.speeds, settings.costs, weights, edgeWeights);
    const std::vector<std::int64_t> expected = ReferenceCosts(n, roads, edgeWeights, start);

    std::vector<PlaceId> order;
    for (std::size_t p = 1; p <= n; ++p) order.push_back(static_cast<PlaceId>(p));
    std::shuffle(order.begin(), order.end(), rng);
    // One state serves all destinations, so a later search can continue the earlier work or find
    // its answer already there. The shuffled order mixes the two.
    RouteState state;
    for (PlaceId d : order) {
      const bool found = RouteSearch(map, settings, weights, state, start, d);
      ASSERT_EQ(found, expected[d] != kInfinite) << "destination " << d;
      if (found) {
        ASSERT_EQ(state.BestCost[d], expected[d]) << "destination " << d;
      }
    }

    // Cheapest usable connection from each place to each neighbour.
    std::vector<std::vector<std::pair<PlaceId, std::int64_t>>> out(n + 1);
    for (const Road& r : roads) {
      if (r.roadType >= 28 || !edgeWeights.usable[r.roadType]) continue;
      out[r.from].emplace_back(r.to, ConnectionCost(edgeWeights, r.length, r.roadType));
    }
    // Parallel roads may join the same two places, so the minimum counts. Without a connection the
    // result is kInfinite, which no difference of two costs can equal.
    auto cheapest = [&](PlaceId from, PlaceId to) {
      std::int64_t best = kInfinite;
      for (const auto& [m, w] : out[from]) {
        if (m == to) best = std::min(best, w);
      }
      return best;
    };

    for (std::size_t p = 1; p <= n; ++p) {
      if (expected[p] == kInfinite) {
        // An unreachable place must not even be marked as queued after all the searches.
        ASSERT_EQ(state.BestCost[p], kCostUnreached) << "place " << p;
        continue;
      }
      ASSERT_EQ(state.BestCost[p], expected[p]) << "place " << p;
      // Back along Predecessor to the start, each step over a connection
      // whose cost is the difference of the two places' costs.
      std::int64_t sum = 0;
      // Counted because costs alone would not reveal a loop: round a ring of connections of cost 0
      // every difference is right, and the walk would not end.
      std::size_t steps = 0;
      PlaceId at = static_cast<PlaceId>(p);
      while (at != start) {
        const PlaceId from = state.Predecessor[at];
        // Predecessor 0 belongs to the start alone, so meeting it earlier means the chain is
        // broken.
        ASSERT_NE(from, 0) << "chain of " << p << " breaks at " << at;
        // Settled costs lie below kCostQueued. The check keeps a queued or unreached mark from
        // being used as a cost in the subtraction.
        ASSERT_LT(state.BestCost[from], kCostQueued);
        const std::int64_t step = cheapest(from, at);
        // With 1200 at `from` and 1800 at `at`, the cheapest connection between them must cost
        // 600. A dearer parallel road in its place would show up here.
        ASSERT_EQ(state.BestCost[at] - state.BestCost[from], step) << from << " -> " << at;
        sum += step;
        at = from;
        ASSERT_LE(++steps, n) << "chain of " << p << " loops";
      }
      ASSERT_EQ(state.Predecessor[start], 0);
      ASSERT_EQ(sum, state.BestCost[p]) << "place " << p;
    }
  }
};

TEST_F(RouteDifferentialTest, SyntheticMapsGiveTheReferenceCosts) {
  std::mt19937 rng(4711);
  Settings settings;
  DefaultSettings(settings);
  // Time, distance and cost each decide alone once, then all three together.
  const RouteWeights weightsList[] = {{100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {40, 30, 30}};
  for (std::size_t size : {40u, 600u, 3000u}) {
    SyntheticMapOptions options;
    options.seed = size * 7 + 1;
    options.placeCount = size;
    const DraftMap draft = GenerateSyntheticDraft(options);
    // The starts are drawn from 1 to `size`, so the draft must have exactly that many places.
    ASSERT_EQ(draft.size(), size);
    const std::vector<Road> roads = test::RoadsOfDraft(draft);
    TestMap t(draft);
    ASSERT_TRUE(t.ok()) << t.error();
    std::uniform_int_distribution<std::size_t> pick(1, size);
    for (const RouteWeights& w : weightsList) {
      SCOPED_TRACE(::testing::Message() << size << " places, weights " << int{w.timePercent} << "/"
                                        << int{w.distancePercent} << "/" << int{w.costPercent});
      CheckAllDestinations(t.map(), roads, settings, w, static_cast<PlaceId>(pick(rng)), rng);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(RouteDifferentialTest, RandomGraphsAndSettingsGiveTheReferenceCosts) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 24; ++round) {
    // Starts at 1, so a map whose only place is both start and destination can occur.
    const std::size_t size = std::uniform_int_distribution<std::size_t>(1, 400)(rng);
    const bool hubs = round % 3 == 0;
    const std::vector<Road> roads = RandomRoads(rng, size, hubs);
    TestMap t(size, roads);
    ASSERT_TRUE(t.ok()) << t.error();

    Settings settings;
    DefaultSettings(settings);
    std::uniform_int_distribution<int> speed(0, 255);
    std::bernoulli_distribution off(0.15);
    // Speed 0 turns a road type off. About 15 % of the types are switched off on purpose, and a
    // drawn speed can be 0 as well.
    for (auto& kmh : settings.speeds.kmh) kmh = off(rng) ? 0 : static_cast<std::uint8_t>(speed(rng));
    // Factors are not negative here, because the reference is only right when no connection has a
    // negative cost.
    std::uniform_real_distribution<double> factor(0.0, 3.0);
    for (auto& f : settings.costs.factor) f = Real48::FromDouble(factor(rng));
    std::uniform_int_distribution<int> percent(0, 100);
    // The three shares are drawn independently and need not add up to 100. Braces evaluate from
    // left to right, so the draws keep a fixed order.
    const RouteWeights w{static_cast<std::uint8_t>(percent(rng)), static_cast<std::uint8_t>(percent(rng)),
                         static_cast<std::uint8_t>(percent(rng))};
    const auto start = static_cast<PlaceId>(std::uniform_int_distribution<std::size_t>(1, size)(rng));
    SCOPED_TRACE(::testing::Message() << "round " << round << ", " << size << " places, start " << start);
    CheckAllDestinations(t.map(), roads, settings, w, start, rng);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace kw
