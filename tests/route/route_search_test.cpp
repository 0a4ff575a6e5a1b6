#include "route/route_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "route_test_map.h"
#include "settings/settings.h"

namespace kw {
namespace {

using test::Road;
using test::TestMap;

// Records what the search tells its progress window, and cancels at a
// scripted poll.
class Recorder : public RouteSearchObserver {
 public:
  int cancelAtPoll = 0;  // 1-based poll that answers "cancel"; 0 never

  int started = 0;
  int settlingStarted = 0;
  int polls = 0;
  int unreachable = 0;
  int finished = 0;
  bool lastFound = false;
  std::vector<PlaceId> settled;
  std::vector<std::int32_t> costs;

  void SearchStarted(PlaceId, PlaceId) override { ++started; }
  void SettlingStarted() override { ++settlingStarted; }
  bool CancelRequested() override { return ++polls == cancelAtPoll; }
  void PlaceSettled(PlaceId place, std::int32_t cost) override {
    settled.push_back(place);
    costs.push_back(cost);
  }
  void DestinationUnreachable(PlaceId) override { ++unreachable; }
  void SearchFinished(bool found) override {
    ++finished;
    lastFound = found;
  }
  void Clear() { *this = Recorder{}; }
};

// Two-way road.
void Both(std::vector<Road>& roads, PlaceId a, PlaceId b, std::uint16_t length, RoadType type) {
  roads.push_back(Road{a, b, length, type});
  roads.push_back(Road{b, a, length, type});
}

class RouteSearchTest : public ::testing::Test {
 protected:
  RouteSearchTest() { DefaultSettings(settings); }

  bool Search(MapFile& map, PlaceId s, PlaceId d, RouteWeights weights = {100, 0, 0}) {
    return RouteSearch(map, settings, weights, state, s, d, recorder);
  }

  // The places from the start to `d` along Predecessor.
  std::vector<PlaceId> Chain(const MapFile& map, PlaceId d) const {
    std::vector<PlaceId> chain;
    for (PlaceId p = d; p != 0 && chain.size() <= map.placeCount; p = state.Predecessor[p]) chain.insert(chain.begin(), p);
    return chain;
  }

  Settings settings;
  RouteState state;
  Recorder recorder;
};

// A small network: 1 - 2 - 3 - 4 by Landstraße (60 km/h) and a detour
// 1 - 5 - 4 by Autobahn (130 km/h), longer but faster.
std::vector<Road> Network() {
  std::vector<Road> roads;
  Both(roads, 1, 2, 1000, 16);  // 10 km at 60: 1000
  Both(roads, 2, 3, 1000, 16);
  Both(roads, 3, 4, 1000, 16);
  Both(roads, 1, 5, 2600, 0);   // 26 km at 130: 1200
  Both(roads, 5, 4, 1300, 0);   // 13 km at 130: 600
  Both(roads, 4, 6, 600, 16);   // 6 km at 60: 600
  return roads;
}

TEST_F(RouteSearchTest, FindsTheCheapestRouteAndItsChain) {
  TestMap t(6, Network());
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();

  EXPECT_TRUE(Search(map, 1, 6));
  EXPECT_EQ(state.BestCost[6], 1200 + 600 + 600);
  EXPECT_EQ(Chain(map, 6), (std::vector<PlaceId>{1, 5, 4, 6}));
  EXPECT_EQ(state.Predecessor[1], 0);
  EXPECT_EQ(recorder.started, 1);
  EXPECT_EQ(recorder.settlingStarted, 1);
  EXPECT_EQ(recorder.finished, 1);
  EXPECT_TRUE(recorder.lastFound);
  EXPECT_EQ(recorder.unreachable, 0);
  // Settled in order of cost, one poll per step, each reported at its final cost.
  ASSERT_EQ(recorder.settled.size(), recorder.costs.size());
  EXPECT_EQ(recorder.polls, static_cast<int>(recorder.settled.size()));
  for (std::size_t i = 0; i < recorder.settled.size(); ++i) {
    EXPECT_EQ(recorder.costs[i], state.BestCost[recorder.settled[i]]);
    if (i > 0) {
      EXPECT_LE(recorder.costs[i - 1], recorder.costs[i]);
    }
  }
  EXPECT_EQ(recorder.settled.back(), 6);

  // Pure distance prefers the Landstraße: 30 km + 6 km.
  EXPECT_TRUE(Search(map, 1, 6, RouteWeights{0, 100, 0}));
  EXPECT_EQ(state.BestCost[6], 3600);
  EXPECT_EQ(Chain(map, 6), (std::vector<PlaceId>{1, 2, 3, 4, 6}));
}

TEST_F(RouteSearchTest, StartEqualToDestinationTakesOneStep) {
  TestMap t(6, Network());
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  EXPECT_TRUE(Search(map, 4, 4));
  EXPECT_EQ(state.BestCost[4], 0);
  EXPECT_EQ(state.Predecessor[4], 0);
  EXPECT_EQ(Chain(map, 4), (std::vector<PlaceId>{4}));
  EXPECT_EQ(recorder.polls, 1);
  EXPECT_EQ(recorder.settled.size(), 1u);
  EXPECT_EQ(recorder.unreachable, 0);

  // A place without any connection is its own route as well.
  TestMap lonely(2, {});
  ASSERT_TRUE(lonely.ok()) << lonely.error();
  recorder.Clear();
  EXPECT_TRUE(Search(lonely.map(), 2, 2));
  EXPECT_EQ(state.BestCost[2], 0);
  EXPECT_EQ(recorder.settled.size(), 0u);
  EXPECT_EQ(recorder.unreachable, 0);
}

TEST_F(RouteSearchTest, NearerSecondDestinationNeedsNoNewWork) {
  TestMap t(6, Network());
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  ASSERT_TRUE(Search(map, 1, 6));
  recorder.Clear();
  EXPECT_TRUE(Search(map, 1, 5));
  EXPECT_EQ(state.BestCost[5], 1200);
  EXPECT_EQ(Chain(map, 5), (std::vector<PlaceId>{1, 5}));
  EXPECT_EQ(recorder.started, 1);
  EXPECT_EQ(recorder.settlingStarted, 0);
  EXPECT_EQ(recorder.polls, 0);
  EXPECT_TRUE(recorder.settled.empty());
  EXPECT_TRUE(recorder.lastFound);
  EXPECT_EQ(state.lastSearch.destination, 5);
}

TEST_F(RouteSearchTest, FartherSecondDestinationContinuesTheEarlierWork) {
  TestMap t(6, Network());
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  ASSERT_TRUE(Search(map, 1, 2));
  const std::vector<PlaceId> first = recorder.settled;
  recorder.Clear();
  ASSERT_TRUE(Search(map, 1, 6));
  const std::vector<PlaceId> second = recorder.settled;

  // Nothing is settled twice, and together the two calls did what one would.
  for (PlaceId p : second) EXPECT_EQ(std::count(first.begin(), first.end(), p), 0) << p;
  std::vector<PlaceId> both = first;
  both.insert(both.end(), second.begin(), second.end());
  RouteState fresh;
  Recorder once;
  ASSERT_TRUE(RouteSearch(map, settings, RouteWeights{100, 0, 0}, fresh, 1, 6, once));
  EXPECT_EQ(both, once.settled);
  EXPECT_EQ(fresh.BestCost[6], 2400);
  EXPECT_EQ(state.BestCost[6], 2400);
}

TEST_F(RouteSearchTest, ChangedWeightsRecomputeFromScratch) {
  TestMap t(6, Network());
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  ASSERT_TRUE(Search(map, 1, 6));
  recorder.Clear();
  // Place 5 was settled by the first search; with other weights it is
  // searched again, at its new cost.
  EXPECT_TRUE(Search(map, 1, 5, RouteWeights{0, 100, 0}));
  EXPECT_EQ(recorder.settlingStarted, 1);
  EXPECT_FALSE(recorder.settled.empty());
  EXPECT_EQ(state.BestCost[5], 2600);
  EXPECT_EQ(state.BestCost[6], kCostUnreached);  // not settled this time, and not left over
}

TEST_F(RouteSearchTest, ChangedSpeedsRecomputeOnceTheSearchIsReset) {
  TestMap t(6, Network());
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  ASSERT_TRUE(Search(map, 1, 6));
  ASSERT_EQ(Chain(map, 6), (std::vector<PlaceId>{1, 5, 4, 6}));

  // The speed dialog slows the Autobahn down to 30 km/h and drops the
  // remembered search.
  settings.speeds.kmh[0] = 30;
  ResetLastSearch(state);
  EXPECT_EQ(state.lastSearch.start, 0);
  recorder.Clear();
  EXPECT_TRUE(Search(map, 1, 6));
  EXPECT_EQ(recorder.settlingStarted, 1);
  EXPECT_EQ(state.BestCost[6], 3600);
  EXPECT_EQ(Chain(map, 6), (std::vector<PlaceId>{1, 2, 3, 4, 6}));
}

TEST_F(RouteSearchTest, ChangedSpeedsOrFactorsAreNeverReusedEvenWithoutReset) {
  TestMap t(6, Network());
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  ASSERT_TRUE(Search(map, 1, 6));
  settings.speeds.kmh[0] = 30;
  recorder.Clear();
  EXPECT_TRUE(Search(map, 1, 5));
  EXPECT_EQ(recorder.settlingStarted, 1);
  EXPECT_EQ(state.BestCost[5], 2600 * 60 / 30 / 100 * 100);

  ASSERT_TRUE(Search(map, 1, 6, RouteWeights{0, 0, 100}));
  settings.costs.factor[kFuelPrice] = Real48::FromDouble(3.0);
  recorder.Clear();
  EXPECT_TRUE(Search(map, 1, 2, RouteWeights{0, 0, 100}));
  EXPECT_EQ(recorder.settlingStarted, 1);
  // 10 km at 60 km/h: 7 l at 3 DM, divided by 10.
  EXPECT_EQ(state.BestCost[2], 2100);
}

TEST_F(RouteSearchTest, UnusableRoadsMakeADestinationUnreachable) {
  // 1 - 2 by Landstraße; 2 - 3 only by cycle path, 3 - 4 footpath, 2 - 5 a
  // closed road, 2 - 6 a road type the speed table turned off.
  std::vector<Road> roads;
  Both(roads, 1, 2, 1000, 16);
  Both(roads, 2, 3, 100, 26);
  Both(roads, 3, 4, 100, 27);
  Both(roads, 2, 5, 100, 28);
  Both(roads, 2, 6, 100, 9);
  TestMap t(6, roads);
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  settings.speeds.kmh[28] = 100;  // a closed road stays closed whatever its speed
  settings.speeds.kmh[9] = 0;

  for (PlaceId d : {3, 4, 5, 6}) {
    recorder.Clear();
    EXPECT_FALSE(Search(map, 1, d)) << d;
    EXPECT_EQ(recorder.unreachable, 1) << d;
    EXPECT_FALSE(recorder.lastFound);
    EXPECT_EQ(state.BestCost[d], kCostUnreached) << d;
    if (d == 3) {
      EXPECT_EQ(recorder.settled, (std::vector<PlaceId>{2}));
    } else {
      // Everything reachable is settled already: no new work.
      EXPECT_TRUE(recorder.settled.empty()) << d;
      EXPECT_EQ(recorder.polls, 1) << d;
    }
  }
  // A reachable place from the same start is answered at once.
  recorder.Clear();
  EXPECT_TRUE(Search(map, 1, 2));
  EXPECT_EQ(recorder.polls, 0);
  EXPECT_EQ(state.BestCost[2], 1000);

  // With the defaults, every speed 0 makes every other place unreachable.
  settings.speeds = SpeedTable{};
  ResetLastSearch(state);
  recorder.Clear();
  EXPECT_FALSE(Search(map, 1, 2));
  EXPECT_EQ(recorder.unreachable, 1);
  EXPECT_TRUE(recorder.settled.empty());
}

TEST_F(RouteSearchTest, CancelThenResumeWithThePlacesSettledBefore) {
  // A chain 1 - 2 - ... - 8.
  std::vector<Road> roads;
  for (PlaceId p = 1; p < 8; ++p) Both(roads, p, static_cast<PlaceId>(p + 1), 500, 16);
  TestMap t(8, roads);
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();

  for (int cancelAt : {1, 2, 3, 6}) {
    ResetLastSearch(state);
    recorder.Clear();
    recorder.cancelAtPoll = cancelAt;
    EXPECT_FALSE(Search(map, 1, 8)) << cancelAt;
    EXPECT_FALSE(recorder.lastFound);
    EXPECT_EQ(recorder.unreachable, 0);
    // The step that saw the cancel still ran.
    ASSERT_EQ(recorder.settled.size(), static_cast<std::size_t>(cancelAt));
    const std::vector<PlaceId> before = recorder.settled;
    EXPECT_EQ(state.lastSearch.start, 1);

    recorder.Clear();
    EXPECT_TRUE(Search(map, 1, 8)) << cancelAt;
    for (PlaceId p : recorder.settled) EXPECT_EQ(std::count(before.begin(), before.end(), p), 0) << p;
    EXPECT_EQ(before.size() + recorder.settled.size(), 7u);
    EXPECT_EQ(state.BestCost[8], 7 * 500);
    EXPECT_EQ(Chain(map, 8), (std::vector<PlaceId>{1, 2, 3, 4, 5, 6, 7, 8}));
  }
}

TEST_F(RouteSearchTest, ResetLastSearchStartsAfresh) {
  TestMap t(6, Network());
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  ASSERT_TRUE(Search(map, 1, 6));
  const std::vector<PlaceId> first = recorder.settled;
  ResetLastSearch(state);
  recorder.Clear();
  ASSERT_TRUE(Search(map, 1, 6));
  EXPECT_EQ(recorder.settled, first);
  // A different start starts afresh as well.
  recorder.Clear();
  ASSERT_TRUE(Search(map, 6, 1));
  EXPECT_EQ(state.BestCost[1], 2400);
  EXPECT_EQ(state.Predecessor[6], 0);
  EXPECT_EQ(Chain(map, 1), (std::vector<PlaceId>{6, 4, 5, 1}));
}

TEST_F(RouteSearchTest, PreparedTablesAreNotAllocatedAgain) {
  TestMap t(6, Network());
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  state.lastSearch.start = 1;
  PrepareRouteTables(state, map);
  EXPECT_EQ(state.lastSearch.start, 0);
  EXPECT_EQ(state.heap.capacity(), SearchHeapCapacity(6));
  const HeapSlot* slots = state.heap.slots.data();
  // One entry per place and the unused entry 0, every place unreached.
  ASSERT_EQ(state.BestCost.size(), 7u);
  ASSERT_EQ(state.Predecessor.size(), 7u);
  EXPECT_EQ(std::count(state.BestCost.begin(), state.BestCost.end(), kCostUnreached), 7);
  EXPECT_EQ(std::count(state.Predecessor.begin(), state.Predecessor.end(), PlaceId{0}), 7);
  const std::int32_t* costs = state.BestCost.data();
  const PlaceId* predecessors = state.Predecessor.data();
  ASSERT_TRUE(Search(map, 1, 6));
  ASSERT_TRUE(Search(map, 6, 2, RouteWeights{0, 100, 0}));
  EXPECT_EQ(state.heap.slots.data(), slots);
  EXPECT_EQ(state.BestCost.data(), costs);
  EXPECT_EQ(state.Predecessor.data(), predecessors);
  // Preparing again for a map of the same size keeps the tables.
  PrepareRouteTables(state, map);
  EXPECT_EQ(state.BestCost.data(), costs);
  EXPECT_EQ(state.Predecessor.data(), predecessors);
  EXPECT_EQ(state.BestCost[6], kCostUnreached);
}

TEST_F(RouteSearchTest, ASearchOnAnotherMapMakesItsTablesAfresh) {
  TestMap first(6, Network());
  ASSERT_TRUE(first.ok()) << first.error();
  PrepareRouteTables(state, first.map());
  ASSERT_TRUE(Search(first.map(), 1, 6));
  ASSERT_EQ(state.BestCost[2], 1000);

  // Same start and weights on a smaller map whose road 1 - 2 is longer: the
  // earlier search must not be continued.
  std::vector<Road> roads;
  Both(roads, 1, 2, 3000, 16);
  Both(roads, 2, 3, 1000, 16);
  TestMap second(3, roads);
  ASSERT_TRUE(second.ok()) << second.error();
  recorder.Clear();
  EXPECT_TRUE(Search(second.map(), 1, 3));
  EXPECT_EQ(recorder.settlingStarted, 1);
  EXPECT_EQ(state.BestCost.size(), 4u);
  EXPECT_EQ(state.Predecessor.size(), 4u);
  EXPECT_EQ(state.heap.capacity(), SearchHeapCapacity(3));
  EXPECT_EQ(state.BestCost[2], 3000);
  EXPECT_EQ(state.BestCost[3], 4000);
  EXPECT_EQ(Chain(second.map(), 3), (std::vector<PlaceId>{1, 2, 3}));
}

TEST_F(RouteSearchTest, PlaceNumbersOutsideTheMapAreRefused) {
  TestMap t(6, Network());
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  const PlaceId pairs[][2] = {{0, 1}, {1, 0}, {7, 1}, {1, 7}, {0xFFFF, 0xFFFF}};
  for (const auto& pair : pairs) {
    EXPECT_FALSE(Search(map, pair[0], pair[1]));
  }
  EXPECT_EQ(recorder.started, 0);
  EXPECT_EQ(recorder.finished, 0);
  // Nor does a map without an index give anything.
  MapFile none;
  EXPECT_FALSE(Search(none, 1, 1));
}

TEST_F(RouteSearchTest, AllWeightsZeroStillGiveARoute) {
  TestMap t(6, Network());
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  EXPECT_TRUE(Search(map, 1, 6, RouteWeights{0, 0, 0}));
  EXPECT_EQ(state.BestCost[6], 0);
  const std::vector<PlaceId> chain = Chain(map, 6);
  ASSERT_GE(chain.size(), 2u);
  EXPECT_EQ(chain.front(), 1);
  EXPECT_EQ(chain.back(), 6);
}

TEST_F(RouteSearchTest, FerryCarriesItsCharge) {
  // 1 - 2 by a 10 km ferry, or by 65 km of Autobahn (30 minutes).
  std::vector<Road> roads;
  Both(roads, 1, 2, 1000, 25);
  Both(roads, 1, 3, 3250, 0);
  Both(roads, 3, 2, 3250, 0);
  TestMap t(3, roads);
  ASSERT_TRUE(t.ok()) << t.error();
  EXPECT_TRUE(Search(t.map(), 1, 2));
  EXPECT_EQ(state.BestCost[2], 3000);  // the road: the ferry would be 50 minutes
  EXPECT_EQ(state.Predecessor[2], 3);
  ASSERT_TRUE(Search(t.map(), 1, 2, RouteWeights{0, 100, 0}));
  EXPECT_EQ(state.BestCost[2], 1000);
  EXPECT_EQ(state.Predecessor[2], 1);
}

TEST_F(RouteSearchTest, ConvergingRoadsNeedMoreHeapEntriesThanPlaces) {
  // A chain of short roads 1 .. 300, each place also joined to the three
  // far places 301, 302, 303 by long roads: every step queues three more
  // entries that stay queued until the end, far more than the 303 places.
  const PlaceId chainEnd = 300;
  std::vector<Road> roads;
  for (PlaceId p = 1; p <= chainEnd; ++p) {
    if (p < chainEnd) roads.push_back(Road{p, static_cast<PlaceId>(p + 1), 10, 16});
    for (PlaceId far = 301; far <= 303; ++far) {
      roads.push_back(Road{p, far, static_cast<std::uint16_t>(60000 - p * 20 + far), 16});
    }
  }
  TestMap t(303, roads);
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  EXPECT_TRUE(Search(map, 1, 303, RouteWeights{0, 100, 0}));
  // The last place of the chain has the cheapest long roads.
  EXPECT_EQ(state.BestCost[303], 2990 + 60000 - 6000 + 303);
  EXPECT_EQ(state.Predecessor[303], chainEnd);
  EXPECT_EQ(state.BestCost[301], 2990 + 60000 - 6000 + 301);
  EXPECT_EQ(state.Predecessor[301], chainEnd);
}

TEST_F(RouteSearchTest, HugeCostsSaturateAndTheRouteIsStillFound) {
  std::vector<Road> roads;
  for (PlaceId p = 1; p < 5; ++p) Both(roads, p, static_cast<PlaceId>(p + 1), 65535, 24);
  TestMap t(5, roads);
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  settings.costs.factor[kCostPerMinute] = Real48::FromDouble(100000.0);
  EXPECT_TRUE(Search(map, 1, 5, RouteWeights{0, 0, 100}));
  EXPECT_EQ(state.BestCost[5], kMaxCost);
  EXPECT_EQ(Chain(map, 5), (std::vector<PlaceId>{1, 2, 3, 4, 5}));
}

TEST_F(RouteSearchTest, RoadFromTheStartBackToItselfLeavesTheStartAlone) {
  // A loop road at the start must neither queue the start again nor make it
  // its own predecessor, which would leave the route without an end.
  std::vector<Road> roads;
  roads.push_back(Road{2, 2, 300, 16});
  Both(roads, 2, 1, 500, 16);
  Both(roads, 2, 3, 500, 16);
  TestMap t(3, roads);
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  for (PlaceId d : {2, 3, 1}) {
    EXPECT_TRUE(Search(map, 2, d)) << d;
    EXPECT_EQ(state.BestCost[2], 0);
    EXPECT_EQ(state.Predecessor[2], 0);
  }
  EXPECT_EQ(Chain(map, 3), (std::vector<PlaceId>{2, 3}));
  EXPECT_EQ(Chain(map, 1), (std::vector<PlaceId>{2, 1}));
}

TEST_F(RouteSearchTest, NegativeCostsFromAFactorsFileKeepTheChainFinite) {
  // Cost factors loaded from a file may be negative; a road back into the
  // start must not make the start its own predecessor.
  std::vector<Road> roads;
  roads.push_back(Road{1, 1, 500, 16});
  Both(roads, 1, 2, 500, 16);
  Both(roads, 2, 3, 500, 16);
  TestMap t(3, roads);
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  settings.costs.factor[kCostPerKm] = Real48::FromDouble(-10.0);
  EXPECT_TRUE(Search(map, 1, 3, RouteWeights{0, 0, 100}));
  EXPECT_EQ(state.BestCost[1], 0);
  EXPECT_EQ(state.Predecessor[1], 0);
  EXPECT_LT(state.BestCost[3], 0);
  EXPECT_EQ(Chain(map, 3), (std::vector<PlaceId>{1, 2, 3}));
}

}  // namespace
}  // namespace kw
