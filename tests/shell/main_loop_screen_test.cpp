// The user's whole way through the program on the bundled map, on the
// virtual console: both places typed, the sliders set with the mouse and the
// keyboard, the route searched and read, continued with a pause, the
// continuation dropped, a new route with a selection list, and the end with
// the quit question.
#include <gtest/gtest.h>

#include <sstream>

#include "program/main_loop.h"
#include "shell/program_screens.h"
#include "shell/program_services.h"
#include "shell/screen_fixture.h"
#include "support/itinerary_lines.h"
#include "tools/kwroute/kwroute.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

constexpr int kWx = 13;  // the route input window's inner origin
constexpr int kWy = 8;

class MainLoopScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    LoadBundledMap();
    FillProgramServices(services, h.tk(), *state, screen);
  }

  // The main loop on the program's screens; the input screen's last outcome
  // is kept for the test.
  void RunLoop() {
    MainLoopScreens screens = ProgramScreens(h.tk(), screen, services);
    screens.routeInput = [this, input = screens.routeInput](ProgramState& s) {
      lastInput = input(s);
      return *lastInput;
    };
    RunMainLoop(*state, screens);
  }

  std::optional<RouteInputOutcome> lastInput;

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

  h.Type(u8"Hamburg").Keys({kKeyTab}).Type(u8"Muenchen").Keys({kKeyF1});
  // The time slider at 2 with the mouse: a click focuses it, the next moves it.
  Then([this] { h.Click(kWx + 33, kWy + 4).Click(kWx + 33, kWy + 4); });
  // The distance slider at 1 by keys; then the search.
  Then([this] { h.Keys({kKeyDown, kKeyHome, kKeyRight, kKeyF1, kKeyF9}); });
  // On the route screen: continue to Salzburg with a pause of 30 minutes.
  Then([this] { h.Keys({kKeyReturn}).Type(u8"Salzburg").Keys({kKeyTab}).Type(u8"30").Keys({kKeyF9}); });
  // Drop it again: Del opens the dialog, Esc leaves it; Esc asks for a new route.
  Then([this] { h.Keys({kKeyDel, kKeyF1, kKeyEsc, kKeyF1, kKeyEsc}); });
  // The input screen again: "Löschen" with the mouse.
  Then([this] { h.Click(kWx + 44, kWy + 9); });
  // An ambiguous start: the selection list.
  Then([this] { h.Type(u8"Bad Harz").Keys({kKeyTab}).Type(u8"Hamburg").Keys({kKeyF9}); });
  Then([this] { h.Keys({kKeyReturn}); });
  // Alt+X on the route screen: "Weiter machen", then the end from the input
  // screen with Esc and "Programm beenden" by click.
  Then([this] { h.Keys({kKeyAltX, kKeyF1, 'n'}); });
  Then([this] { h.Keys({kKeyEsc, kKeyEsc, kKeyF1}); });
  Then([this] { h.Click(29, 19); });

  RunLoop();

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
  EXPECT_EQ(lastInput, RouteInputOutcome::kQuit);
}

TEST_F(MainLoopScreenTest, EscStopsTheSearchAndF9ResumesIt) {
  // The search reads the keys waiting while it runs: Esc stops it after its
  // first step, and the input screen comes back with both names (as the map
  // shows them) and the focus on the start.
  h.Type(u8"Hamburg").Keys({kKeyTab}).Type(u8"Muenchen").Keys({kKeyF9, kKeyEsc, kKeyF1, kKeyF9});
  Then([this] { h.Keys({kKeyEsc, kKeyEsc, 'j'}); });
  RunLoop();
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
  h.Type(u8"Hamburg").Keys({kKeyTab}).Type(u8"Muenchen").Keys({kKeyF9});
  // The message waits for one event (the F1 the empty script gives), then
  // the input screen is back.
  Then([this] { h.Keys({kKeyF1}); });
  Then([this] { h.Keys({kKeyEsc, 'j'}); });
  RunLoop();
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].topic, "Ort nicht erreichbar");
  EXPECT_TRUE(snaps[0].Shows("Ort ist nicht erreichbar"));
  EXPECT_EQ(snaps[1].topic, "Startort");
  EXPECT_TRUE(snaps[1].Shows("Eingabe der Strecke"));
  EXPECT_FALSE(snaps[1].Shows("Ort ist nicht erreichbar"));
  EXPECT_EQ(lastInput, RouteInputOutcome::kQuit);
}

}  // namespace
}  // namespace kw::test
