/*
 * Checks how avoidance options take road types out of a route search. The first tests take the
 * pieces singly: which types a class covers, the speed table with avoided types set to 0, and the
 * conversion of options to and from text. The later ones run real searches on a small map, where
 * the options sit in the RouteState beside the remembered search. The tables must be prepared
 * before a search, and the route is then read back from the predecessors.
 */
#include "route/road_avoidance.h"

#include <gtest/gtest.h>

#include <vector>

#include "route/route_search.h"
#include "route_test_map.h"
#include "text/cp437.h"

namespace kw {
namespace {

using test::Road;
using test::TestMap;

TEST(RoadAvoidance, ClassesCoverTheirRoadTypes) {
  struct Case {
    RoadAvoidance avoid;
    std::vector<RoadType> avoided;
  };
  // The classes overlap: type 2 counts as motorway and as slow road, type 22 as minor and as slow.
  // The order within each row matters, because the types are collected in ascending order and
  // compared as whole vectors.
  const std::vector<Case> cases = {
      {{}, {}},
      {{.motorways = true}, {0, 1, 2, 3, 4}},
      {{.ferries = true}, {25}},
      {{.slowRoads = true}, {2, 7, 12, 17, 22}},
      {{.minorRoads = true}, {20, 21, 22, 23, 24}},
  };
  for (const Case& c : cases) {
    std::vector<RoadType> got;
    for (RoadType t = 0; t <= kMaxRoadType; ++t)
      if (Avoids(c.avoid, t)) got.push_back(t);
    EXPECT_EQ(got, c.avoided) << AvoidanceList(c.avoid);
  }
}

TEST(RoadAvoidance, SearchSpeedsZeroOnlyTheAvoidedTypes) {
  Settings settings;
  DefaultSettings(settings);
  const SpeedTable speeds = SearchSpeeds(settings.speeds, RoadAvoidance{.motorways = true, .ferries = true});
  for (RoadType t = 0; t <= kMaxRoadType; ++t) {
    const bool avoided = t <= 4 || t == kRoadTypeFerry;
    EXPECT_EQ(speeds.kmh[t], avoided ? 0 : settings.speeds.kmh[t]) << int{t};
  }
}

TEST(RoadAvoidance, ListsParseAndPrintBack) {
  struct Case {
    const char* list;
    bool valid;
    const char* printed;
  };
  // Printing uses a fixed order, not that of the input: "Faehre, AUTOBAHN" comes back as
  // "autobahn,faehre". Case and the blank after a comma don't count, but an empty item between
  // commas or at the end rejects the whole list.
  const Case cases[] = {
      {"", true, "keine"},
      {"keine", true, "keine"},
      {"autobahn", true, "autobahn"},
      {"Faehre, AUTOBAHN", true, "autobahn,faehre"},
      {"langsam,nebenstrasse", true, "langsam,nebenstrasse"},
      {"autobahn,,faehre", false, ""},
      {"maut", false, ""},
      {"autobahn,", false, ""},
  };
  for (const Case& c : cases) {
    const auto avoid = ParseAvoidanceList(c.list);
    ASSERT_EQ(avoid.has_value(), c.valid) << c.list;
    if (avoid) {
      EXPECT_EQ(AvoidanceList(*avoid), c.printed) << c.list;
    }
  }
  const auto umlaut = ParseAvoidanceList(u8"fähre,nebenstraße"_cp);
  ASSERT_TRUE(umlaut.has_value());
  EXPECT_EQ(AvoidanceList(*umlaut), "faehre,nebenstrasse");
}

TEST(RoadAvoidance, HeaderTextNamesTheClasses) {
  EXPECT_EQ(AvoidanceText({}), "");
  EXPECT_EQ(AvoidanceText({.motorways = true, .ferries = true}), std::string(u8"ohne Autobahn, Fähre"_cp));
}

// 1 - 2 - 3 by Autobahn, 1 - 4 - 3 by Landstraße (longer, slower), and 3 - 5
// only by ferry.
std::vector<Road> Roads() {
  // A Road leads one way only, so each link is entered twice. From 1 to 3 the lengths add up to
  // 2000 over place 2 and 3000 over place 4.
  std::vector<Road> roads;
  auto both = [&](PlaceId a, PlaceId b, std::uint16_t length, RoadType type) {
    roads.push_back({a, b, length, type});
    roads.push_back({b, a, length, type});
  };
  both(1, 2, 1000, 0);
  both(2, 3, 1000, 0);
  both(1, 4, 1500, 16);
  both(4, 3, 1500, 16);
  both(3, 5, 500, kRoadTypeFerry);
  return roads;
}

std::vector<PlaceId> Chain(const RouteState& state, PlaceId d) {
  std::vector<PlaceId> chain;
  // Walks back from the destination until predecessor 0, which marks the start. The limit of 10
  // ends the loop even if the predecessors formed a circle.
  for (PlaceId p = d; p != 0 && chain.size() < 10; p = state.Predecessor[p]) chain.insert(chain.begin(), p);
  return chain;
}

TEST(RoadAvoidance, TheSearchLeavesAvoidedClassesOutAndForgetsTheSearchWhenTheyChange) {
  TestMap t(5, Roads());
  ASSERT_TRUE(t.ok()) << t.error();
  Settings settings;
  DefaultSettings(settings);
  const SpeedTable before = settings.speeds;
  RouteState state;
  PrepareRouteTables(state, t.map());

  ASSERT_TRUE(RouteSearch(t.map(), settings, {100, 0, 0}, state, 1, 3));
  EXPECT_EQ(Chain(state, 3), (std::vector<PlaceId>{1, 2, 3}));

  // Same start and weights, avoidance switched on: computed afresh.
  state.avoid.motorways = true;
  // Place 3 was settled by the search before, so a continued search would answer at once with the
  // old way over 2.
  ASSERT_TRUE(RouteSearch(t.map(), settings, {100, 0, 0}, state, 1, 3));
  EXPECT_EQ(Chain(state, 3), (std::vector<PlaceId>{1, 4, 3}));
  EXPECT_EQ(settings.speeds, before);

  // Motorways stay avoided too. Place 3 can still be reached over 4, but 5 hangs on the ferry
  // alone.
  state.avoid.ferries = true;
  EXPECT_FALSE(RouteSearch(t.map(), settings, {100, 0, 0}, state, 1, 5));
  EXPECT_TRUE(AvoidingMakesUnreachable(state.graph, settings.speeds, state.avoid, 1, 5));
  EXPECT_FALSE(AvoidingMakesUnreachable(state.graph, settings.speeds, RoadAvoidance{.ferries = true}, 1, 3));

  state.avoid = RoadAvoidance{};
  ASSERT_TRUE(RouteSearch(t.map(), settings, {100, 0, 0}, state, 1, 5));
  EXPECT_EQ(Chain(state, 5), (std::vector<PlaceId>{1, 2, 3, 5}));
}

TEST(RoadAvoidance, ReachabilityFollowsOneWayRoadsOfUsableTypes) {
  std::vector<Road> roads = {{1, 2, 100, 0}, {2, 3, 100, kRoadTypeClosed}, {1, 4, 100, kRoadTypeFootpath}};
  TestMap t(4, roads);
  ASSERT_TRUE(t.ok()) << t.error();
  Settings settings;
  DefaultSettings(settings);
  RouteState state;
  PrepareRouteTables(state, t.map());
  EXPECT_TRUE(Reachable(state.graph, settings.speeds, 1, 2));
  EXPECT_FALSE(Reachable(state.graph, settings.speeds, 1, 3));
  EXPECT_FALSE(Reachable(state.graph, settings.speeds, 1, 4));  // footpath: speed 0
  EXPECT_FALSE(Reachable(state.graph, settings.speeds, 2, 1));  // one-way
}

}  // namespace
}  // namespace kw
