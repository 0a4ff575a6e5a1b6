// The route search on the screen: the progress window, Esc and resuming, and
// the message for a place that cannot be reached.
#include <gtest/gtest.h>

#include "route/ui/progress_window.h"
#include "shell/screen_fixture.h"
#include "support/screen_picture.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

// Aachen - Bonn - Köln in a row, Zell on its own.
const std::vector<MapWriterPlace> kPlaces = {
    {"Aachen", {{2, 9000, 10, "B1"}}},
    {"Bonn", {{1, 9000, 10, "B1"}, {3, 3000, 10, "B9"}}},
    {"Koeln", {{2, 3000, 10, "B9"}}},
    {"Zell", {}},
};

class ProgressWindowTest : public ScreenTest {
 protected:
  void SetUp() override { LoadMap(kPlaces); }
  bool Search(PlaceId from, PlaceId to) {
    return RouteSearchOnScreen(h.tk(), state->map, state->settings, RouteWeights{100, 0, 0}, state->route, from, to);
  }
};

TEST_F(ProgressWindowTest, ShowsBothPlacesTheHintAndTheCostReached) {
  // The first key is dropped by the search; the second, F1, is its help key.
  h.Keys({'x', kKeyF1});
  EXPECT_TRUE(Search(1, 3));
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, "Berechnung");
  // Inner rectangle (15, 17) .. (65, 20) on a 25-row screen, white on grey.
  EXPECT_EQ(s.Cells(15, 17, 51), "                 Weg wird bestimmt                 ");
  EXPECT_EQ(s.Cells(15, 18, 51), "                    von Aachen                     ");
  EXPECT_EQ(s.Cells(15, 19, 51), "                    nach Koeln                     ");
  EXPECT_EQ(s.Cells(34, 20, 13), "<ESC> Abbruch");
  EXPECT_EQ(s.Attr(20, 17), 0x7F);
  // Bonn, 90 km away on a road of 90 km/h, has been settled at 60 minutes.
  EXPECT_EQ(s.Cells(15, 20, 3), "60 ");
  // No close box: the top frame is plain.
  EXPECT_EQ(s.Cells(14, 16, 4), Screen(u8"╔═══"));
  // The window is gone afterwards.
  EXPECT_EQ(h.Row(17).find("Weg wird bestimmt"), std::string::npos);
}

TEST_F(ProgressWindowTest, TheWindowIsShownAtOnceAndTheCountAtMostEvery50Ms) {
  RouteProgressWindow window(h.tk(), state->map);
  h.console().AdvanceTime(1000);
  int flushes = h.console().FlushCount();
  window.SearchStarted(1, 3);
  EXPECT_GT(h.console().FlushCount(), flushes);
  window.SettlingStarted();
  flushes = h.console().FlushCount();
  // Settled places 20 ms apart, each followed by the search's poll: the
  // count reaches the screen every third place, when 50 ms have passed.
  for (int k = 0; k < 6; ++k) {
    h.console().AdvanceTime(20);
    window.PlaceSettled(2, 100 * (k + 1));
    EXPECT_FALSE(window.CancelRequested());
  }
  EXPECT_EQ(h.console().FlushCount() - flushes, 2);
  EXPECT_EQ(h.CharAt(15, 20), '6');
  EXPECT_EQ(h.CharAt(16, 20), ' ');
  window.SearchFinished(true);
}

TEST_F(ProgressWindowTest, EscCancelsAndTheSameSearchResumes) {
  h.Keys({kKeyEsc});
  EXPECT_FALSE(Search(1, 3));
  EXPECT_EQ(state->route.lastSearch.start, 1);
  // Cancelled after its first step: the start is settled, Köln is not.
  EXPECT_LT(state->route.BestCost[1], 0x7FFFFFFE);
  EXPECT_GE(state->route.BestCost[3], 0x7FFFFFFE);
  EXPECT_TRUE(Search(1, 3));
  EXPECT_EQ(state->route.Predecessor[3], 2);
  EXPECT_EQ(state->route.Predecessor[2], 1);
}

TEST_F(ProgressWindowTest, AnUnreachablePlaceIsReported) {
  // Keys waiting while the search runs belong to the search; F1 reaches the
  // message when the script has run dry.
  Then([] {});
  EXPECT_FALSE(Search(1, 4));
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, "Ort nicht erreichbar");
  const int row = s.FindRow("Ort ist nicht erreichbar");
  EXPECT_EQ(row, 18);
  EXPECT_EQ(s.Attr(30, row), 0x4F);
  // The message stands over the progress window, whose frame shows below it.
  EXPECT_EQ(s.Cells(14, 21, 1), Screen(u8"└"));
  EXPECT_EQ(h.Row(18).find("nicht erreichbar"), std::string::npos);
}

TEST_F(ProgressWindowTest, AnUnreachablePlaceSaysWhenOnlyAvoidedRoadsLeadThere) {
  // Zell joined to Aachen by a Nebenstraße only: avoiding minor roads cuts
  // it off, avoiding motorways does not.
  std::vector<MapWriterPlace> places = kPlaces;
  places[3].connections.push_back({1, 500, 21, "K1"});
  places[0].connections.push_back({4, 500, 21, "K1"});
  LoadMap(places);
  state->route.avoid.minorRoads = true;
  Then([] {});
  EXPECT_FALSE(Search(1, 4));
  state->route.avoid = RoadAvoidance{.motorways = true};
  Then([] {});
  EXPECT_TRUE(Search(1, 4));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(TextPicture(snaps[0], {15, 17, 51, 3}), R"(

             Ort ist nicht erreichbar
           (nur über gemiedene Straßen)
)");
}

TEST_F(ProgressWindowTest, AnUnreachablePlaceWithoutAnyRoadGetsNoHint) {
  state->route.avoid.minorRoads = true;
  Then([] {});
  EXPECT_FALSE(Search(1, 4));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(TextPicture(snaps[0], {15, 17, 51, 3}), R"(

             Ort ist nicht erreichbar

)");
}

}  // namespace
}  // namespace kw::test
