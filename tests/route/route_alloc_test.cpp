// The route search runs once per request over thousands of places, with its
// tables made when the map is loaded: it must not touch the heap itself. This
// binary counts every allocation made while a flag is set.
#include <gtest/gtest.h>

#include <vector>

#include "kwmap/synthetic_map.h"
#include "route/route_search.h"
#include "route_test_map.h"
#include "settings/settings.h"
#include "support/allocation_counter.h"

namespace kw {
namespace {

// Cancels at a scripted poll and counts what it is told.
class CancelAt : public RouteSearchObserver {
 public:
  int cancelAtPoll = 0;  // 1-based; 0 never
  int polls = 0;
  int settled = 0;
  int unreachable = 0;
  bool CancelRequested() override { return cancelAtPoll != 0 && ++polls == cancelAtPoll; }
  void PlaceSettled(PlaceId, std::int32_t) override { ++settled; }
  void DestinationUnreachable(PlaceId) override { ++unreachable; }
};

struct Step {
  const char* what;
  PlaceId start;
  PlaceId destination;
  RouteWeights weights;
  int cancelAtPoll;
  bool found;
};

TEST(RouteSearchAllocation, PreparedSearchesAllocateNothing) {
  ASSERT_TRUE(test::CounterSeesAnAllocation());

  SyntheticMapOptions options;
  options.seed = 99;
  options.placeCount = 2000;
  const DraftMap draft = GenerateSyntheticDraft(options);
  // Place 2001 has no roads at all: the search from it settles only itself.
  std::vector<test::Road> roads = test::RoadsOfDraft(draft);
  test::TestMap t(draft.size() + 1, roads);
  ASSERT_TRUE(t.ok()) << t.error();
  MapFile& map = t.map();
  Settings settings;
  DefaultSettings(settings);
  RouteState state;
  PrepareRouteTables(state, map);

  const PlaceId last = static_cast<PlaceId>(draft.size());
  const PlaceId island = static_cast<PlaceId>(draft.size() + 1);
  const Step steps[] = {
      {"fresh search", 1, last, {100, 0, 0}, 0, true},
      {"nearer destination, answered at once", 1, 2, {100, 0, 0}, 0, true},
      {"other weights, from scratch", 1, last, {0, 100, 0}, 0, true},
      {"cancelled early", 7, last, {30, 30, 40}, 5, false},
      {"resumed after the cancel", 7, last, {30, 30, 40}, 0, true},
      {"unreachable island", 1, island, {100, 0, 0}, 0, false},
      {"from the island", island, 1, {100, 0, 0}, 0, false},
      {"start is the destination", 3, 3, {100, 0, 0}, 0, true},
  };
  for (const Step& s : steps) {
    CancelAt observer;
    observer.cancelAtPoll = s.cancelAtPoll;
    test::allocationCount = 0;
    test::countAllocations = true;
    const bool found = RouteSearch(map, settings, s.weights, state, s.start, s.destination, observer);
    test::countAllocations = false;
    EXPECT_EQ(found, s.found) << s.what;
    EXPECT_EQ(test::allocationCount, 0) << s.what;
  }
  // The searches did real work: every reachable place was settled once for
  // the unreachable island.
  CancelAt observer;
  ResetLastSearch(state);
  test::countAllocations = true;
  EXPECT_FALSE(RouteSearch(map, settings, RouteWeights{100, 0, 0}, state, 1, island, observer));
  test::countAllocations = false;
  EXPECT_EQ(test::allocationCount, 0);
  EXPECT_EQ(observer.unreachable, 1);
  EXPECT_GE(observer.settled, 1000);
}

}  // namespace
}  // namespace kw
