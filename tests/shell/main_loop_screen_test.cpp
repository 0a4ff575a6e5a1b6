// The user's whole way through the program on the bundled map, on the
// virtual console: both places typed, the sliders set with the mouse and the
// keyboard, the route searched and read, continued with a pause, the
// continuation dropped, a new route with a selection list, and the end with
// the quit question.
#include <gtest/gtest.h>

#include <sstream>

#include "program/main_loop.h"
#include "shell/program_screens.h"
#include "shell/screen_fixture.h"
#include "support/itinerary_lines.h"
#include "tools/kwroute/kwroute.h"
#include "ui/event.h"

namespace kw::test {
namespace {

constexpr std::uint16_t kF9 = 0x4300;
constexpr std::uint16_t kRight = 0x4D00;
constexpr int kWx = 13;  // the route input window's inner origin
constexpr int kWy = 8;

class MainLoopScreenTest : public ScreenTest {
 protected:
  void SetUp() override { LoadBundledMap(); }

  std::vector<std::string> KwrouteLines(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--utf8", "MAP=" + state->mapBaseName};
    all.insert(all.end(), args.begin(), args.end());
    FreeMapTables(state->map);
    CloseMapFile(state->map);
    KwrouteOutput out;
    const int rc = RunKwroute(all, [](std::string_view) { return std::optional<std::string>{}; }, dir.path(), out);
    OpenMap(state->mapBaseName);
    EXPECT_EQ(rc, 0) << out.err;
    return ItineraryTextLines(out.out);
  }
};

TEST_F(MainLoopScreenTest, FromTheFirstRouteToTheEnd) {
  const std::vector<std::string> first = KwrouteLines({"--weights=67,33,0", "Hamburg", "Muenchen"});
  const std::vector<std::string> continued =
      KwrouteLines({"--weights=67,33,0", "Hamburg", "Muenchen", "+30", "Salzburg"});

  h.Type(u8"Hamburg").Keys({keys::kTab}).Type(u8"Muenchen").Keys({keys::kF1});
  // The time slider at 2 with the mouse: a click focuses it, the next moves it.
  Then([this] { h.Click(kWx + 33, kWy + 4).Click(kWx + 33, kWy + 4); });
  // The distance slider at 1 by keys; then the search.
  Then([this] { h.Keys({keys::kDown, keys::kHome, kRight, keys::kF1, kF9}); });
  // On the route screen: continue to Salzburg with a pause of 30 minutes.
  Then([this] { h.Keys({keys::kReturn}).Type(u8"Salzburg").Keys({keys::kTab}).Type(u8"30").Keys({kF9}); });
  // Drop it again: Del opens the dialog, Esc leaves it; Esc asks for a new route.
  Then([this] { h.Keys({keys::kDel, keys::kF1, keys::kEsc, keys::kF1, keys::kEsc}); });
  // The input screen again: "Löschen" with the mouse.
  Then([this] { h.Click(kWx + 44, kWy + 9); });
  // An ambiguous start: the selection list.
  Then([this] { h.Type(u8"Bad Harz").Keys({keys::kTab}).Type(u8"Hamburg").Keys({kF9}); });
  Then([this] { h.Keys({keys::kReturn}); });
  // Alt+X on the route screen: "Weiter machen", then the end from the input
  // screen with Esc and "Programm beenden" by click.
  Then([this] { h.Keys({keys::kAltX, keys::kF1, 'n'}); });
  Then([this] { h.Keys({keys::kEsc, keys::kEsc, keys::kF1}); });
  Then([this] { h.Click(29, 19); });

  RunMainLoop(*state, ProgramScreens(h.tk(), screen));

  std::vector<std::string> topics;
  for (const Snapshot& s : snaps) topics.push_back(s.topic);
  const std::vector<std::string> expectedTopics = {
      "Zielort", Screen(u8"Schnellster/Kürzester/Billigster Weg"), Screen(u8"Schnellster/Kürzester/Billigster Weg"),
      "Ausgabe", "Ausgabe", "Weiterfahren", "Ausgabe", "Startort", "Startort", "Ortsliste", "Ausgabe",
      "Programmende", "Ausgabe", "Programmende"};
  ASSERT_EQ(topics, expectedTopics);

  // The sliders: 2/0/0 by mouse, then 2/1/0.
  EXPECT_EQ(snaps[1].Cells(kWx + 47, kWy + 4, 5), "100 %");
  EXPECT_EQ(snaps[1].Cells(kWx + 30, kWy + 4, 13), Screen(u8"┌──■────────┐"));
  EXPECT_EQ(snaps[2].Cells(kWx + 47, kWy + 4, 5), " 67 %");
  EXPECT_EQ(snaps[2].Cells(kWx + 47, kWy + 5, 5), " 33 %");
  // The first route, as kwroute prints it with these weights.
  EXPECT_NE(snaps[3].Row(1).find("67% Zeit, 33% Strecke, 0% Kosten"), std::string::npos);
  EXPECT_EQ(ItineraryScreenLines(snaps[3], first.size()), first);
  // Continued with the pause.
  EXPECT_EQ(ItineraryScreenLines(snaps[4], continued.size()), continued);
  EXPECT_TRUE(snaps[4].Shows("-- 30 min Pause --"));
  // Dropped again.
  EXPECT_EQ(ItineraryScreenLines(snaps[6], first.size()), first);
  // The input screen shows the last search and its weights.
  EXPECT_EQ(snaps[7].Cells(kWx + 11, kWy + 1, 8), Screen(u8"München "));
  EXPECT_EQ(snaps[7].Cells(kWx + 10, kWy + 2, 9), "Salzburg ");
  EXPECT_EQ(snaps[7].Cells(kWx + 47, kWy + 4, 5), " 67 %");
  EXPECT_EQ(snaps[8].Cells(kWx + 11, kWy + 1, 41), std::string(41, ' '));
  // The selection list over the input screen.
  EXPECT_TRUE(snaps[9].Shows("Orte gefunden:"));
  EXPECT_TRUE(snaps[9].Shows("Bad Harzburg"));
  // The route from the place chosen.
  EXPECT_TRUE(snaps[10].Shows("Bad Harzburg"));
  EXPECT_TRUE(snaps[10].Shows("Hamburg"));
  EXPECT_TRUE(snaps[11].Shows("Programm beenden ?"));
  EXPECT_TRUE(snaps[12].Shows("Bad Harzburg"));
  EXPECT_TRUE(state->quitRequested);
  EXPECT_EQ(state->start, -1);
}

TEST_F(MainLoopScreenTest, EscStopsTheSearchAndF9ResumesIt) {
  // The search reads the keys waiting while it runs: Esc stops it after its
  // first step, and the input screen comes back with both names (as the map
  // shows them) and the focus on the start.
  h.Type(u8"Hamburg").Keys({keys::kTab}).Type(u8"Muenchen").Keys({kF9, keys::kEsc, keys::kF1, kF9});
  Then([this] { h.Keys({keys::kEsc, keys::kEsc, 'j'}); });
  RunMainLoop(*state, ProgramScreens(h.tk(), screen));
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].topic, "Startort");
  EXPECT_EQ(snaps[0].Cells(kWx + 11, kWy + 1, 8), "Hamburg ");
  EXPECT_EQ(snaps[0].Cells(kWx + 10, kWy + 2, 8), Screen(u8"München "));
  EXPECT_FALSE(snaps[0].Shows("Weg wird bestimmt"));
  // The second search went on from where the first stopped.
  EXPECT_EQ(snaps[1].topic, "Ausgabe");
  EXPECT_TRUE(snaps[1].Shows(Screen(u8"München")));
  EXPECT_EQ(snaps[1].Cells(20, 2, 7), "Hamburg");
}

TEST_F(MainLoopScreenTest, AnUnreachablePlaceLeadsBackToTheInput) {
  // Every road closed: nothing is reachable from Hamburg.
  state->settings.speeds = SpeedTable{};
  h.Type(u8"Hamburg").Keys({keys::kTab}).Type(u8"Muenchen").Keys({kF9});
  // The message waits for one event (the F1 the empty script gives), then
  // the input screen is back.
  Then([this] { h.Keys({keys::kF1}); });
  Then([this] { h.Keys({keys::kEsc, 'j'}); });
  RunMainLoop(*state, ProgramScreens(h.tk(), screen));
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].topic, "Ort nicht erreichbar");
  EXPECT_TRUE(snaps[0].Shows("Ort ist nicht erreichbar"));
  EXPECT_EQ(snaps[1].topic, "Startort");
  EXPECT_TRUE(snaps[1].Shows("Eingabe der Strecke"));
  EXPECT_FALSE(snaps[1].Shows("Ort ist nicht erreichbar"));
  EXPECT_EQ(state->start, -1);
}

}  // namespace
}  // namespace kw::test
