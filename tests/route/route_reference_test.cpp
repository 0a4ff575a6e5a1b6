// The search against a plain copy of the search as it was before it decoded
// the map's connections in advance: the same heap discipline, but every place
// read from the map file with ReadPlace when it is settled, and the
// connection costs rounded on the spot. Both run the same sequence of
// searches (fresh, continued, answered at once, cancelled and resumed, reset,
// road types changed in between) and must leave the whole BestCost and
// Predecessor tables equal after every one, and settle the same places in the
// same order. Ties are common on these maps (zero-length links), so any
// change of the heap's order of equal keys shows up as another predecessor.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kwmap/synthetic_map.h"
#include "route/route_search.h"
#include "route_test_map.h"
#include "settings/settings.h"

namespace kw {
namespace {

using test::Road;
using test::TestMap;

// The plain search, with tables of its own.
struct ReferenceState {
  PlaceId lastStart = 0;
  RouteWeights lastWeights{100, 0, 0};
  SpeedTable lastSpeeds;
  CostFactors lastCosts;
  std::vector<std::int32_t> bestCost;
  std::vector<PlaceId> predecessor;
  std::vector<std::uint32_t> entry;
  std::vector<std::int32_t> key;
  std::size_t size = 0;
  std::vector<PlaceId> settled;  // in the order of settling, over all calls
};

void ReferenceInsert(ReferenceState& r, PlaceId place, PlaceId from, std::int32_t cost) {
  r.bestCost[place] = kCostQueued;
  std::size_t p = r.size++;
  while (p > 0) {
    const std::size_t parent = (p - 1) / 2;
    if (r.key[parent] <= cost) break;
    r.entry[p] = r.entry[parent];
    r.key[p] = r.key[parent];
    p = parent;
  }
  r.entry[p] = std::uint32_t{place} | (std::uint32_t{from} << 16);
  r.key[p] = cost;
}

PlaceId ReferenceExtract(ReferenceState& r) {
  for (;;) {
    const std::uint32_t top = r.entry[0];
    const std::int32_t topKey = r.key[0];
    const std::size_t size = --r.size;
    if (size > 0) {
      const std::uint32_t moving = r.entry[size];
      const std::int32_t movingKey = r.key[size];
      std::size_t p = 0;
      for (;;) {
        std::size_t child = 2 * p + 1;
        if (child >= size) break;
        if (child + 1 < size && r.key[child + 1] < r.key[child]) ++child;
        if (r.key[child] >= movingKey) break;
        r.entry[p] = r.entry[child];
        r.key[p] = r.key[child];
        p = child;
      }
      r.entry[p] = moving;
      r.key[p] = movingKey;
    }
    const auto place = static_cast<PlaceId>(top & 0xFFFFu);
    if (r.bestCost[place] > topKey) {
      r.bestCost[place] = topKey;
      r.predecessor[place] = static_cast<PlaceId>(top >> 16);
      return place;
    }
    if (size == 0) return 0;
  }
}

void ReferenceQueue(ReferenceState& r, const MapFile& map, const EdgeWeights& weights, PlaceId from) {
  const Place place = ReadPlace(map, from);
  for (const Connection& c : place.connections) {
    if (c.neighbour == 0 || r.bestCost[c.neighbour] < kCostQueued || !RoadTypeUsable(weights, c.roadType)) continue;
    ReferenceInsert(r, c.neighbour, from, AddCosts(r.bestCost[from], ConnectionCost(weights, c)));
  }
}

// Cancels at the given 1-based poll (0: never) and records what is settled.
class Script : public RouteSearchObserver {
 public:
  explicit Script(int cancelAt) : cancelAt_(cancelAt) {}
  bool CancelRequested() override { return ++polls_ == cancelAt_; }
  void PlaceSettled(PlaceId place, std::int32_t) override { settled.push_back(place); }
  std::vector<PlaceId> settled;

 private:
  int cancelAt_;
  int polls_ = 0;
};

bool ReferenceSearch(ReferenceState& r, const MapFile& map, const Settings& settings, const RouteWeights& weights,
                     PlaceId s, PlaceId d, int cancelAt) {
  const std::size_t n = map.placeCount;
  if (r.bestCost.size() != n + 1) {
    r.bestCost.assign(n + 1, kCostUnreached);
    r.predecessor.assign(n + 1, 0);
    r.entry.assign(4 * n + 5, 0);
    r.key.assign(4 * n + 5, 0);
    r.lastStart = 0;
  }
  if (s != r.lastStart || !(weights == r.lastWeights) || !(settings.speeds == r.lastSpeeds) ||
      !(settings.costs == r.lastCosts)) {
    std::fill(r.bestCost.begin(), r.bestCost.end(), kCostUnreached);
    std::fill(r.predecessor.begin(), r.predecessor.end(), PlaceId{0});
  }
  bool found = true;
  if (r.bestCost[d] >= kCostQueued) {
    EdgeWeights w;
    BuildEdgeWeights(settings.speeds, settings.costs, weights, w);
    if (r.bestCost[s] == kCostUnreached) {
      r.bestCost[s] = 0;
      r.predecessor[s] = 0;
      r.size = 0;
      ReferenceQueue(r, map, w, s);
    }
    int polls = 0;
    bool cancelled = false;
    do {
      if (++polls == cancelAt) cancelled = true;
      const PlaceId u = r.size == 0 ? PlaceId{0} : ReferenceExtract(r);
      if (u != 0) {
        r.settled.push_back(u);
        ReferenceQueue(r, map, w, u);
      }
      if (r.bestCost[d] >= kCostQueued && r.size == 0) cancelled = true;
    } while (r.bestCost[d] >= kCostQueued && !cancelled);
    found = !cancelled;
  }
  r.lastStart = s;
  r.lastWeights = weights;
  r.lastSpeeds = settings.speeds;
  r.lastCosts = settings.costs;
  return found;
}

// Every mix of the three weights in steps of 10 %, and a few odd ones.
std::vector<RouteWeights> WeightMixes() {
  std::vector<RouteWeights> mixes;
  for (int t = 0; t <= 100; t += 10) {
    for (int d = 0; t + d <= 100; d += 10) {
      mixes.push_back(RouteWeights{static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(d),
                                   static_cast<std::uint8_t>(100 - t - d)});
    }
  }
  mixes.push_back(RouteWeights{0, 0, 0});
  mixes.push_back(RouteWeights{33, 33, 34});
  mixes.push_back(RouteWeights{255, 7, 1});
  return mixes;
}

// Random roads with many ties: a third of them of length 0 (parts of one
// town), the rest of a few lengths only; every road type, ferries and closed
// roads included.
std::vector<Road> TiedRoads(std::mt19937& rng, std::size_t placeCount) {
  std::vector<Road> roads;
  std::uniform_int_distribution<int> degree(0, 4);
  std::uniform_int_distribution<std::size_t> place(1, placeCount);
  std::uniform_int_distribution<std::size_t> near(0, 6);
  std::uniform_int_distribution<int> lengthIndex(0, 5);
  std::uniform_int_distribution<int> type(0, 28);
  const std::uint16_t lengths[] = {0, 0, 100, 100, 250, 1000};
  for (std::size_t from = 1; from <= placeCount; ++from) {
    const int count = degree(rng);
    for (int i = 0; i < count; ++i) {
      // Mostly to nearby numbers, so that the network hangs together.
      std::size_t to = (from + near(rng)) % placeCount + 1;
      if (near(rng) == 0) to = place(rng);
      roads.push_back(Road{static_cast<PlaceId>(from), static_cast<PlaceId>(to), lengths[lengthIndex(rng)],
                           static_cast<RoadType>(type(rng) % 4 == 0 ? type(rng) : 16)});
    }
  }
  return roads;
}

// Connection slots that hold a road, for road type changes.
struct Slot {
  PlaceId place;
  int slot;
};

std::vector<Slot> FilledSlots(MapFile& map) {
  std::vector<Slot> slots;
  for (std::size_t k = 1; k <= map.placeCount; ++k) {
    const Place p = ReadPlace(map, static_cast<PlaceId>(k));
    for (int s = 0; s < static_cast<int>(kMaxConnections); ++s) {
      if (p.connections[static_cast<std::size_t>(s)].neighbour != 0) slots.push_back(Slot{static_cast<PlaceId>(k), s + 1});
    }
  }
  return slots;
}

// Runs `steps` random searches with both and compares after each.
void CompareSequences(MapFile& map, Settings settings, std::mt19937& rng, int steps, bool changeSpeeds) {
  const std::size_t n = map.placeCount;
  const std::vector<RouteWeights> mixes = WeightMixes();
  const std::vector<Slot> slots = FilledSlots(map);
  RouteState state;
  PrepareRouteTables(state, map);
  ReferenceState ref;
  std::uniform_int_distribution<std::size_t> pick(1, n);
  std::uniform_int_distribution<std::size_t> mix(0, mixes.size() - 1);
  std::uniform_int_distribution<int> action(0, 99);
  PlaceId start = 1;
  RouteWeights weights = mixes[0];
  for (int step = 0; step < steps; ++step) {
    const int a = action(rng);
    if (a < 15) start = static_cast<PlaceId>(pick(rng));
    if (a >= 15 && a < 30) weights = mixes[mix(rng)];
    if (a >= 30 && a < 34) {
      ResetLastSearch(state);
      ref.lastStart = 0;
    }
    if (a >= 34 && a < 38 && !slots.empty()) {
      const Slot s = slots[std::uniform_int_distribution<std::size_t>(0, slots.size() - 1)(rng)];
      const auto type = static_cast<RoadType>(std::uniform_int_distribution<int>(0, 28)(rng));
      ASSERT_TRUE(ChangeRoadType(state, map, s.place, s.slot, type));
      EXPECT_EQ(state.lastSearch.start, 0);
      ref.lastStart = 0;
    }
    if (changeSpeeds && a >= 38 && a < 41) {
      // A speed changed without the reset the program makes: the remembered
      // search must still not be continued.
      settings.speeds.kmh[std::uniform_int_distribution<std::size_t>(0, 27)(rng)] =
          static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 200)(rng));
    }
    const auto destination = static_cast<PlaceId>(pick(rng));
    // A third of the searches is cancelled at some poll; the next search from
    // the same start with the same weights continues it.
    const int cancelAt = action(rng) < 33 ? std::uniform_int_distribution<int>(1, static_cast<int>(n))(rng) : 0;
    SCOPED_TRACE(::testing::Message() << "step " << step << ": " << start << " -> " << destination << ", weights "
                                      << int{weights.timePercent} << "/" << int{weights.distancePercent} << "/"
                                      << int{weights.costPercent} << ", cancel at " << cancelAt);
    Script script(cancelAt);
    const std::size_t settledBefore = ref.settled.size();
    const bool found = RouteSearch(map, settings, weights, state, start, destination, script);
    const bool expected = ReferenceSearch(ref, map, settings, weights, start, destination, cancelAt);
    ASSERT_EQ(found, expected);
    ASSERT_EQ(script.settled, std::vector<PlaceId>(ref.settled.begin() + static_cast<std::ptrdiff_t>(settledBefore),
                                                   ref.settled.end()));
    ASSERT_EQ(state.BestCost, ref.bestCost);
    ASSERT_EQ(state.Predecessor, ref.predecessor);
  }
}

TEST(RouteReference, SyntheticMapsEveryWeightMix) {
  Settings settings;
  DefaultSettings(settings);
  for (std::size_t size : {50u, 700u, 2500u}) {
    SyntheticMapOptions options;
    options.seed = size * 3 + 5;
    options.placeCount = size;
    TestMap t(GenerateSyntheticDraft(options));
    ASSERT_TRUE(t.ok()) << t.error();
    MapFile& map = t.map();
    RouteState state;
    PrepareRouteTables(state, map);
    ReferenceState ref;
    std::mt19937 rng(static_cast<unsigned>(size));
    const auto start = static_cast<PlaceId>(std::uniform_int_distribution<std::size_t>(1, size)(rng));
    std::uniform_int_distribution<std::size_t> pick(1, size);
    for (const RouteWeights& w : WeightMixes()) {
      SCOPED_TRACE(::testing::Message() << size << " places, weights " << int{w.timePercent} << "/"
                                        << int{w.distancePercent} << "/" << int{w.costPercent});
      // A fresh search, a cancelled one that is then continued, and further
      // destinations from the same start (continued or answered at once).
      ResetLastSearch(state);
      ref.lastStart = 0;
      for (int i = 0; i < 6; ++i) {
        const auto destination = static_cast<PlaceId>(pick(rng));
        const int cancelAt = i == 1 ? static_cast<int>(size / 3) : 0;
        Script script(cancelAt);
        const std::size_t before = ref.settled.size();
        const bool found = RouteSearch(map, settings, w, state, start, destination, script);
        ASSERT_EQ(found, ReferenceSearch(ref, map, settings, w, start, destination, cancelAt)) << i;
        ASSERT_EQ(script.settled, std::vector<PlaceId>(ref.settled.begin() + static_cast<std::ptrdiff_t>(before),
                                                       ref.settled.end()));
        ASSERT_EQ(state.BestCost, ref.bestCost) << i;
        ASSERT_EQ(state.Predecessor, ref.predecessor) << i;
      }
    }
  }
}

TEST(RouteReference, SyntheticMapsRandomSequences) {
  for (std::size_t size : {30u, 400u, 3000u}) {
    SyntheticMapOptions options;
    options.seed = size + 11;
    options.placeCount = size;
    options.oneWayShare = 0.2;
    TestMap t(GenerateSyntheticDraft(options));
    ASSERT_TRUE(t.ok()) << t.error();
    Settings settings;
    DefaultSettings(settings);
    std::mt19937 rng(static_cast<unsigned>(size) * 17u);
    SCOPED_TRACE(::testing::Message() << size << " places");
    CompareSequences(t.map(), settings, rng, 200, true);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(RouteReference, RandomTiedMapsRandomSequences) {
  std::mt19937 rng(8080);
  for (int round = 0; round < 30; ++round) {
    const std::size_t size = std::uniform_int_distribution<std::size_t>(1, 600)(rng);
    TestMap t(size, TiedRoads(rng, size));
    ASSERT_TRUE(t.ok()) << t.error();
    Settings settings;
    DefaultSettings(settings);
    if (round % 2 == 1) {
      std::uniform_int_distribution<int> speed(0, 255);
      for (auto& kmh : settings.speeds.kmh) kmh = static_cast<std::uint8_t>(speed(rng) < 30 ? 0 : speed(rng));
      std::uniform_real_distribution<double> factor(0.0, 3.0);
      for (auto& f : settings.costs.factor) f = Real48::FromDouble(factor(rng));
    }
    SCOPED_TRACE(::testing::Message() << "round " << round << ", " << size << " places");
    CompareSequences(t.map(), settings, rng, 120, round % 3 == 0);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(RouteReference, AChangedRoadTypeIsSeenByTheNextSearch) {
  // 1 - 2 - 3 by Landstraße, and a longer way 1 - 4 - 3.
  const std::vector<Road> roads = {{1, 2, 1000, 16}, {2, 3, 1000, 16}, {1, 4, 1500, 16}, {4, 3, 1500, 16}};
  TestMap t(4, roads);
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  Settings settings;
  DefaultSettings(settings);
  RouteState state;
  PrepareRouteTables(state, map);
  ASSERT_TRUE(RouteSearch(map, settings, RouteWeights{100, 0, 0}, state, 1, 3));
  EXPECT_EQ(state.Predecessor[3], 2);
  // Closing 2 -> 3 ("gesperrt") sends the route over 4, in the file and in
  // the search; the edit drops the remembered search.
  ASSERT_TRUE(ChangeRoadType(state, map, 2, 1, kRoadTypeClosed));
  EXPECT_EQ(state.lastSearch.start, 0);
  EXPECT_EQ(ReadPlace(map, 2).connections[0].roadType, kRoadTypeClosed);
  ASSERT_TRUE(RouteSearch(map, settings, RouteWeights{100, 0, 0}, state, 1, 3));
  EXPECT_EQ(state.Predecessor[3], 4);
  // Refused writes change nothing.
  EXPECT_FALSE(ChangeRoadType(state, map, 3, 1, 16));  // place 3 has no connections
  EXPECT_FALSE(ChangeRoadType(state, map, 1, 1, 29));
  // Opening it again brings the short way back.
  ASSERT_TRUE(ChangeRoadType(state, map, 2, 1, 16));
  ASSERT_TRUE(RouteSearch(map, settings, RouteWeights{100, 0, 0}, state, 1, 3));
  EXPECT_EQ(state.Predecessor[3], 2);
}

}  // namespace
}  // namespace kw
