// The road connections window as the program reaches it: from the route
// input screen, with the walked path shown as a route on the next video page
// through the route display, the remembered search dropped afterwards, and the
// window-open flags when the route display leads on to the location index.
#include <gtest/gtest.h>

#include <vector>

#include "route/route_search.h"
#include "shell/program_services.h"
#include "shell/route_input_screen.h"
#include "shell/screen_fixture.h"
#include "text/text.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw::test {
namespace {

const std::vector<MapWriterPlace> kMap = {
    {"Aue", {{2, 99, 21, "K1"}, {3, 100, 28, "B2"}, {5, 250, 15, "L7"}}},
    {"Berg", {{1, 99, 21, "K1"}, {3, 500, 10, "B2"}, {5, 250, 15, "L7"}}},
    {"Dorf", {{1, 100, 28, "B2"}, {2, 500, 10, "B2"}, {4, 1000, 25, "F1"}}},
    {"Insel", {{3, 1000, 25, "F1"}}},
    {"Weg", {{1, 250, 15, "L7"}, {2, 250, 15, "L7"}}},
};

class RoadConnectionsScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    LoadMap(kMap);
    PrepareRouteTables(state->route, state->map);
    FillProgramServices(services, h.tk(), *state, screen);
  }
  // The first entry rows of the itinerary: the place column from 20 on.
  static std::string PlaceAt(const Snapshot& s, int row) {
    std::string t = s.Cells(20, row, 20);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
};

TEST_F(RoadConnectionsScreenTest, F6WalksThreeRoadsAndF9ShowsTheWalkAsARoute) {
  // Ctrl+F6 on the typed start: the window starts at once. Berg, Dorf (the
  // second row), Insel (the third): three roads.
  h.Type(u8"Aue").Keys(
      {kKeyCtrlF6, kKeyReturn, kKeyDown, kKeyReturn, kKeyDown, kKeyDown, kKeyReturn, kKeyF1, kKeyF9, kKeyF1});
  h.Keys({kKeyEsc, kKeyF1, kKeyEsc, kKeyF1, kKeyEsc, 'j'});
  const RouteInputOutcome outcome = RouteInputScreen(h.tk(), *state, screen, services);
  EXPECT_EQ(outcome, RouteInputOutcome::kQuit);
  ASSERT_EQ(snaps.size(), 4u);
  EXPECT_EQ(snaps[0].Cells(31, 19, 9), " 16.0 km ");
  // Each road's minutes at its type's speed, the ferry 20 more.
  const auto& kmh = state->settings.speeds.kmh;
  auto minutes = [](int length, int speed) { return (12 * length + 10 * speed) / (20 * speed); };
  const int time = minutes(99, kmh[21]) + minutes(500, kmh[10]) + minutes(1000, kmh[25]) + 20;
  EXPECT_EQ(snaps[0].Cells(51, 19, 11), "Zeit: " + MinutesToClock(time));
  EXPECT_EQ(snaps[1].topic, "Ausgabe");
  EXPECT_EQ(PlaceAt(snaps[1], 2), "Aue");
  EXPECT_EQ(PlaceAt(snaps[1], 3), "Berg");
  EXPECT_EQ(PlaceAt(snaps[1], 4), "Dorf");
  EXPECT_EQ(PlaceAt(snaps[1], 5), "Insel");
  // Back on the first page with the neighbour window, then the input
  // screen with its menu bar.
  EXPECT_EQ(snaps[2].topic, Screen(u8"Straßenverbindungen"));
  EXPECT_NE(snaps[2].Row(12).find("benachbarte Orte"), std::string::npos);
  EXPECT_EQ(snaps[3].topic, "Startort");
  EXPECT_EQ(snaps[3].Cells(0, 0, 30), " System                Karte  ");
  EXPECT_EQ(ActivePage(h.tk()), 0);
  EXPECT_EQ(state->route.lastSearch.start, 0);
  EXPECT_FALSE(screen.openWindows.connectionsOpen);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RoadConnectionsScreenTest, AWalkedLoopDropsOutAndTheCallersPlacesComeBack) {
  ASSERT_TRUE(RouteSearch(state->map, state->settings, {100, 0, 0}, state->route, 3, 2));
  ASSERT_NE(state->route.lastSearch.start, 0);
  state->start = 3;
  state->destination = 2;
  h.Keys({kKeyF1, kKeyEsc});
  // Aue, Berg, Weg, Berg: Berg keeps the way of its first visit.
  const std::vector<PlaceId> walked = {1, 2, 5, 2};
  services.showWalkedPath(walked);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(PlaceAt(snaps[0], 2), "Aue");
  EXPECT_EQ(PlaceAt(snaps[0], 3), "Berg");
  EXPECT_EQ(PlaceAt(snaps[0], 4), "");
  EXPECT_EQ(state->route.lastSearch.start, 0);
  EXPECT_EQ(state->start, 3);
  EXPECT_EQ(state->destination, 2);
  EXPECT_EQ(ActivePage(h.tk()), 0);
  // A later search from the same start works afresh.
  ASSERT_TRUE(RouteSearch(state->map, state->settings, {100, 0, 0}, state->route, 3, 1));
  EXPECT_EQ(state->route.Predecessor[1], 2);
}

TEST_F(RoadConnectionsScreenTest, TheFlagsNestThroughTheContinuationAndTheIndex) {
  std::vector<bool> seen;
  int roadCalls = 0;
  services.locationIndex = [&](const LocationIndexRequest&) {
    seen.push_back(screen.openWindows.connectionsOpen);
    // The road connections are open already: asking for them again does
    // nothing.
    services.roadConnections("Berg");
    ++roadCalls;
    return LocationIndexChoice{};
  };
  // F9 in the neighbour window, Return on the route: "Strecke fortsetzen",
  // F4 there, Esc three times and the neighbour window's Esc.
  h.Keys({kKeyF9, kKeyReturn, kKeyF4, kKeyF1, kKeyEsc, kKeyEsc, kKeyEsc});
  services.roadConnections("Aue");
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_EQ(roadCalls, 1);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].topic, "Weiterfahren");
  EXPECT_FALSE(screen.openWindows.connectionsOpen);
  EXPECT_FALSE(h.ScriptRanOut());
  // A window already marked open is not opened again.
  screen.openWindows.connectionsOpen = true;
  h.Keys({kKeyF1});
  services.roadConnections("Aue");
  EXPECT_EQ(snaps.size(), 1u);
}

// Two parts of one town with roads of their own.
const std::vector<MapWriterPlace> kTownParts = {
    {"Aue", {{2, 100, 21, "K1"}}},
    {"Dorf$1", {{1, 100, 21, "K1"}, {3, 150, 23, "Ring"}}},
    {"Dorf$2", {{2, 150, 23, "Ring"}, {4, 300, 10, "B2"}}},
    {"Zell", {{3, 300, 10, "B2"}}},
};

class TownPartsScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    LoadMap(kTownParts);
    PrepareRouteTables(state->route, state->map);
    FillProgramServices(services, h.tk(), *state, screen);
  }
};

TEST_F(TownPartsScreenTest, F6InTheIndexShowsTheRoadsOfTheEntrysOwnPart) {
  // F4 on the input screen: the index at Aue; down to the second part of
  // Dorf and F6: its neighbours are Dorf's first part and Zell, not Aue.
  h.Keys({kKeyF4, kKeyDown, kKeyDown, kKeyF6, kKeyF1, kKeyEsc, kKeyF1, kKeyEsc, kKeyEsc, 'j'});
  const RouteInputOutcome outcome = RouteInputScreen(h.tk(), *state, screen, services);
  EXPECT_EQ(outcome, RouteInputOutcome::kQuit);
  ASSERT_GE(snaps.size(), 2u);
  // The index tells the parts apart by their roads.
  EXPECT_TRUE(snaps[0].Shows("Dorf K1, Ring"));
  EXPECT_TRUE(snaps[0].Shows("Dorf Ring, B2"));
  std::string neighbours;
  for (int row = 12; row <= 20; ++row) neighbours += snaps[0].Row(row) + "\n";
  EXPECT_NE(neighbours.find("benachbarte Orte"), std::string::npos) << neighbours;
  EXPECT_NE(neighbours.find("Zell"), std::string::npos) << neighbours;
  EXPECT_NE(neighbours.find("B2"), std::string::npos) << neighbours;
  EXPECT_EQ(neighbours.find("Aue"), std::string::npos) << neighbours;
  // Back in the index on the same entry.
  EXPECT_EQ(snaps[1].topic, "Index");
  EXPECT_FALSE(h.ScriptRanOut());
}

}  // namespace
}  // namespace kw::test
