// The route display screen on the virtual console: header and column titles,
// the itinerary lines as the batch router prints them, scrolling by keys and
// mouse, continuing the route with a pause or an overnight stay, dropping the
// continuation again, and leaving the screen.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "output/ui/route_screen.h"
#include "route/route_search.h"
#include "search/map_place_source.h"
#include "settings/settings_file.h"
#include "settings/ui/output_options_dialog.h"
#include "settings/ui/pause_dialog.h"
#include "shell/screen_fixture.h"
#include "support/screen_picture.h"
#include "support/itinerary_lines.h"
#include "tools/kwroute/kwroute.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

WindowPos Pos(WindowLayout& layout, WindowSlot slot) { return {layout.bytes[SlotOffset(slot)], layout.bytes[SlotOffset(slot) + 1]}; }

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// "Ort 01" .. "Ort 60" in a row along the B1, 10 km apart.
std::vector<MapWriterPlace> Chain(int n) {
  std::vector<MapWriterPlace> places;
  for (int k = 1; k <= n; ++k) {
    MapWriterPlace p{"Ort " + TwoDigits(k), {}};
    if (k > 1) p.connections.push_back({static_cast<PlaceId>(k - 1), 1000, 10, "B1"});
    if (k < n) p.connections.push_back({static_cast<PlaceId>(k + 1), 1000, 10, "B1"});
    places.push_back(p);
  }
  return places;
}

class RouteScreenTest : public ScreenTest {
 protected:
  // Searches start -> destination without a screen, then shows the route.
  void Show(PlaceId start, PlaceId destination) {
    ASSERT_TRUE(RouteSearch(state->map, state->settings, screen.weights, state->route, start, destination));
    const MapPlaceSource places(state->map);
    PlaceSelection selection{places, state->settings.search, state->mapBaseName + ".CHG", state->settings.windows,
                             state->quitRequested};
    services.confirmQuit = [this] {
      return AskYesNo(h.tk(), Pos(state->settings.windows, WindowSlot::kAskYesNo), "Programm beenden ?", "Programm beenden", "Weiter machen");
    };
    RouteScreenContext context{state->map, state->settings, screen.weights, state->route, state->quitRequested,
                               selection, services};
    ShowRoute(h.tk(), context, start, destination);
  }

  PlaceId Find(std::u8string_view name) {
    const MapPlaceSource places(state->map);
    auto table = std::make_unique<CandidateTable>();
    const PlaceQuery q =
        ResolvePlaceQuery(Utf8ToCp437(name), places, state->settings.search, state->mapBaseName + ".CHG", *table, {});
    EXPECT_EQ(q.outcome, PlaceQueryOutcome::kFound);
    return q.place;
  }

  // The entry lines kwroute prints for the same places, without its header.
  std::vector<std::string> KwrouteLines(const std::vector<std::string>& stops) {
    std::vector<std::string> args = {"--utf8", "MAP=" + state->mapBaseName};
    args.insert(args.end(), stops.begin(), stops.end());
    KwrouteOutput out;
    // The map is open here with its lock, as in the program; kwroute opens it
    // for itself, so it is closed for that time.
    FreeMapTables(state->map);
    CloseMapFile(state->map);
    const int rc = RunKwroute(args, [](std::string_view) { return std::optional<std::string>{}; }, dir.path(), out);
    OpenMap(state->mapBaseName);
    EXPECT_EQ(rc, 0) << out.err;
    return ItineraryTextLines(out.out);
  }

  void UseChain() {
    LoadMap(Chain(60));
    state->settings.output.compressPlaces = false;
    state->settings.output.showPauses = false;
  }

  // The place name in the first entry row.
  static std::string TopName(const Snapshot& s) { return s.Cells(20, 2, 6); }
};

TEST_F(RouteScreenTest, ShiftF9ShowsTheWayBackAtOnceAndItsItemEndsTheRouteMenu) {
  UseChain();
  // The way back of 2 -> 5; then, from the menu, the way back of that. Keys
  // waiting during a search belong to the search, so each step is fed in
  // once the screen waits again.
  std::string menu;
  h.Keys({kKeyShiftF9});
  Then([this, &menu] {
    h.Keys({kKeyAltT});
    h.console().onScriptEnd = [this, &menu] {
      menu = TextPicture(h.console(), {21, 1, 25, 9});
      h.Keys({'r'});
    };
  });
  Then([this] { h.Keys({kKeyEsc}); });
  Show(2, 5);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(TextPicture(snaps[0], {0, 2, 80, 4}), R"(
  0:00        0km   Ort 05                                    B1
  0:06       10km   Ort 04                                    B1
  0:13       20km   Ort 03                                    B1
  0:20       30km   Ort 02
)");
  EXPECT_EQ(menu, Picture(u8R"(
┌───────────────────────┐
│Neue Strecke     Esc   │
│Weiter fahren    Return│
│Teilstrecke neu  Entf  │
│Kostenanalyse    F4    │
│Karte zeigen     K     │
│Rückweg        Shift+F9│
│Zwischenziel     Einfg │
└───────────────────────┘
)"));
  EXPECT_EQ(TextPicture(snaps[1], {0, 2, 80, 4}), R"(
  0:00        0km   Ort 02                                    B1
  0:06       10km   Ort 03                                    B1
  0:13       20km   Ort 04                                    B1
  0:20       30km   Ort 05
)");
  // The last search is the way back's way back.
  EXPECT_EQ(state->route.lastSearch.start, 2);
  EXPECT_EQ(state->route.lastSearch.destination, 5);
}

TEST_F(RouteScreenTest, EinfgPutsAFurtherStopIntoTheLegAtTheTopAndKeepsThePauses) {
  // Ort A - Ort B directly, or over Ort C; Ort B - Ort D.
  LoadMap({{"Ort A", {{2, 1000, 10, "B1"}, {3, 1500, 10, "B3"}}},
           {"Ort B", {{1, 1000, 10, "B1"}, {3, 1500, 10, "B3"}, {4, 1000, 10, "B1"}}},
           {"Ort C", {{1, 1500, 10, "B3"}, {2, 1500, 10, "B3"}}},
           {"Ort D", {{2, 1000, 10, "B1"}}}});
  state->settings.output.compressPlaces = false;
  state->settings.output.showPauses = false;
  // A - B, on to D after 30 minutes at B; then Ort C into the first leg.
  h.Keys({kKeyReturn}).Type(u8"Ort D").Keys({kKeyTab, '3', '0', kKeyF9});
  Then([this] { h.Keys({kKeyIns}).Type(u8"Ort C").Keys({kKeyF9}); });
  Then([this] { h.Keys({kKeyEsc}); });
  Show(1, 2);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(TextPicture(snaps[0], {0, 2, 80, 5}), R"(
  0:00        0km   Ort A                                     B1
  0:06       10km   Ort B
                        -- 30 min Pause --
  0:36       10km   Ort B                                     B1
  0:43       20km   Ort D
)");
  EXPECT_EQ(TextPicture(snaps[1], {0, 2, 80, 6}), R"(
  0:00        0km   Ort A                                     B3
  0:10       15km   Ort C                                     B3
  0:20       30km   Ort B
                        -- 30 min Pause --
  0:50       30km   Ort B                                     B1
  0:56       40km   Ort D
)");
}

TEST_F(RouteScreenTest, HeaderColumnTitlesAndKeyHints) {
  UseChain();
  h.Keys({kKeyF1, kKeyEsc});
  Show(1, 5);
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, "Ausgabe");
  EXPECT_EQ(TextPicture(s, {0, 0, 80, 8}), R"(
 System               Strecke                  Optionen
  h:min      km     100% Zeit, 0% Strecke, 0% Kosten
  0:00        0km   Ort 01                                    B1
  0:06       10km   Ort 02                                    B1
  0:13       20km   Ort 03                                    B1
  0:20       30km   Ort 04                                    B1
  0:26       40km   Ort 05

)");
  EXPECT_EQ(TextPicture(s, {0, 23, 80, 2}), R"(

 F1 Hilfe  F4 Kosten  P Drucken  Ret Weiter  Esc Neueingabe  K Plan
)");
  // The bar yellow on blue with the hotkey letters light green; the
  // itinerary black on light grey.
  EXPECT_EQ(ColourPicture(s, {0, 0, 80, 3}, {{'y', 0x1E}, {'g', 0x1A}, {'b', 0x70}}), R"(
ygyyyyyyyyyyyyyyyyyyyyygyyyyyyyyyyyyyyyyyyyyyyygyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
)");
  EXPECT_EQ(RTrim(s.Cells(0, 1, 80)), "  h:min      km     100% Zeit, 0% Strecke, 0% Kosten");
  EXPECT_EQ(s.Attr(3, 1), 0x70);
  EXPECT_EQ(s.Cells(0, 0, 8), " System ");
  EXPECT_NE(s.Row(0).find(" Strecke "), std::string::npos);
  EXPECT_NE(s.Row(0).find(" Optionen "), std::string::npos);
  EXPECT_EQ(RTrim(s.Row(24)), " F1 Hilfe  F4 Kosten  P Drucken  Ret Weiter  Esc Neueingabe  K Plan");
  EXPECT_EQ(RTrim(s.Cells(0, 2, 80)), "  0:00        0km   Ort 01                                    B1");
  EXPECT_EQ(RTrim(s.Cells(0, 6, 80)), "  0:26       40km   Ort 05");
  EXPECT_EQ(RTrim(s.Cells(0, 7, 80)), "");
  // A route shorter than the screen has no arrows.
  EXPECT_EQ(s.Cells(0, 1, 1), " ");
  EXPECT_EQ(s.Cells(0, 23, 1), " ");
  EXPECT_EQ(s.Cells(79, 23, 1), " ");
  EXPECT_FALSE(state->quitRequested);
}

TEST_F(RouteScreenTest, KeysAndMenuItemsOfAbsentWindowsDoNothing) {
  UseChain();
  h.Keys({kKeyPgDn, kKeyF1});
  // F5, F10, F7, Shift+F8, Alt+P; Del in both forms before any
  // continuation; plain Ctrl+PgUp and Ctrl+PgDn.
  h.Keys({kKeyF5, kKeyF10, kKeyF7, kKeyShiftF8, kKeyAltP, kKeyDel, CursorBlockForm(kKeyDel), kKeyCtrlPgUp,
          kKeyCtrlPgDn});
  // The switched-off items, each chosen by its letter in its pull-down
  // (Alt+S, Alt+T, Alt+O), which a letter does even for a disabled item.
  h.Keys({kKeyAltS, 'i', kKeyAltS, 't'});
  h.Keys({kKeyAltT, 't'});
  h.Keys({kKeyAltO, 'a', kKeyAltO, 'p', kKeyAltO, 'k', kKeyAltO, 'd'});
  h.Keys({kKeyF1, kKeyEsc});
  Show(1, 60);
  ASSERT_EQ(snaps.size(), 2u) << "no other window asked for help";
  EXPECT_EQ(TopName(snaps[0]), "Ort 22");
  EXPECT_EQ(snaps[1].topic, "Ausgabe");
  EXPECT_EQ(snaps[1].rows, snaps[0].rows);
  EXPECT_EQ(snaps[1].attrs, snaps[0].attrs);
  EXPECT_FALSE(state->quitRequested);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RouteScreenTest, ShiftF8AndItsItemOpenTheCostWindowAndRebuildTheScreen) {
  UseChain();
  // The stand-in for the cost window switches to the two-line layout, which
  // shows once the display is built again.
  int calls = 0;
  services.costDialog = [&] {
    ++calls;
    state->settings.columns = calls == 1 ? ColumnLayout2 : ColumnLayout1;
  };
  h.Keys({kKeyShiftF8, kKeyF1, kKeyAltO, 'k', kKeyF1, kKeyEsc});
  Show(1, 5);
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(snaps.size(), 2u);
  // Two rows per entry after the first call, one again after the second.
  EXPECT_NE(snaps[0].Cells(0, 3, 80), snaps[1].Cells(0, 3, 80));
  EXPECT_EQ(snaps[0].FindRow("Ort 02"), 4);
  EXPECT_EQ(RTrim(snaps[1].Cells(0, 3, 80)), "  0:06       10km   Ort 02                                    B1");
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RouteScreenTest, ScrollsByKeys) {
  UseChain();
  h.Keys({kKeyF1, kKeyPgDn, kKeyF1, kKeyPgDn, kKeyF1, kKeyHome, kKeyF1, kKeyEnd, kKeyF1,
          kKeyPgUp, kKeyF1, kKeyAltUp, kKeyF1, kKeyAltDown, kKeyF1, kKeyUp, kKeyF1,
          CursorBlockForm(kKeyDown), kKeyF1, kKeyCtrlPgUpE0, kKeyF1, kKeyCtrlPgDnE0, kKeyF1, kKeyCtrlPgUp, kKeyF1,
          kKeyEsc});
  Show(1, 60);
  ASSERT_EQ(snaps.size(), 13u);
  const std::vector<std::string> tops = {"Ort 01", "Ort 22", "Ort 40", "Ort 01", "Ort 40", "Ort 20", "Ort 10",
                                         "Ort 20", "Ort 19", "Ort 20", "Ort 01", "Ort 40", "Ort 40"};
  for (std::size_t i = 0; i < tops.size(); ++i) EXPECT_EQ(TopName(snaps[i]), tops[i]) << "snapshot " << i;
  // At the top only the down arrows, on a middle page both, on the last
  // page only the up arrows.
  EXPECT_EQ(snaps[0].Cells(0, 1, 1), " ");
  EXPECT_EQ(snaps[0].Cells(0, 23, 1), Screen(u8"↓"));
  EXPECT_EQ(snaps[0].Cells(79, 23, 1), Screen(u8"↓"));
  EXPECT_EQ(snaps[1].Cells(0, 1, 1), Screen(u8"↑"));
  EXPECT_EQ(snaps[1].Cells(79, 1, 1), Screen(u8"↑"));
  EXPECT_EQ(snaps[1].Cells(79, 23, 1), Screen(u8"↓"));
  EXPECT_EQ(snaps[2].Cells(0, 1, 1), Screen(u8"↑"));
  EXPECT_EQ(snaps[2].Cells(79, 23, 1), " ");
  // The last page ends with the destination and a blank row.
  EXPECT_EQ(snaps[2].Cells(20, 22, 6), "Ort 60");
  EXPECT_EQ(RTrim(snaps[2].Cells(0, 23, 80)), "");
}

TEST_F(RouteScreenTest, TheWheelScrollsThreeEntriesANotchLikeTheArrows) {
  UseChain();
  h.Keys({kKeyF1});
  h.Wheel(30, 10, true).Keys({kKeyF1});
  h.Wheel(30, 10, true).Wheel(30, 10, false).Keys({kKeyF1});
  h.Wheel(5, 0, false).Wheel(5, 0, false).Keys({kKeyF1, kKeyEsc});
  Show(1, 60);
  ASSERT_EQ(snaps.size(), 4u);
  const ScreenArea names{20, 2, 6, 4};
  EXPECT_EQ(TextPicture(snaps[0], names), R"(
Ort 01
Ort 02
Ort 03
Ort 04
)");
  EXPECT_EQ(TextPicture(snaps[1], names), R"(
Ort 04
Ort 05
Ort 06
Ort 07
)");
  EXPECT_EQ(TopName(snaps[2]), "Ort 04") << "down and up again";
  EXPECT_EQ(TopName(snaps[3]), "Ort 01") << "up stops at the start, as Up does";
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RouteScreenTest, TwoRowsPerEntryHalveTheSteps) {
  UseChain();
  state->settings.columns = ColumnLayout2;
  h.Keys({kKeyF1, kKeyPgDn, kKeyF1, kKeyAltDown, kKeyF1, kKeyDown, kKeyF1, kKeyEsc});
  Show(1, 60);
  ASSERT_EQ(snaps.size(), 4u);
  // The place in bold (white) from column 1; the second row of an entry
  // holds the leg columns.
  EXPECT_EQ(snaps[0].Cells(1, 2, 6), "Ort 01");
  EXPECT_EQ(snaps[0].Attr(1, 2), 0x7F);
  EXPECT_EQ(snaps[0].Cells(1, 4, 6), "Ort 02");
  // PgDn: (24 - 3) div 2 = 10 entries; Alt+Down: 10 div 2 = 5; Down: 1.
  EXPECT_EQ(snaps[1].Cells(1, 2, 6), "Ort 11");
  EXPECT_EQ(snaps[2].Cells(1, 2, 6), "Ort 16");
  EXPECT_EQ(snaps[3].Cells(1, 2, 6), "Ort 17");
}

TEST_F(RouteScreenTest, ScrollsByMouseOnTheArrowRows) {
  UseChain();
  h.Click(10, 23);
  Then([this] { h.Click(10, 23); });
  Then([this] { h.Click(10, 1); });
  // The right button alone does nothing.
  Then([this] { h.Click(10, 1, kMouseRight); });
  Then([this] { h.Keys({kKeyEsc}); });
  Show(1, 60);
  ASSERT_GE(snaps.size(), 4u);
  EXPECT_EQ(TopName(snaps[0]), "Ort 22");
  EXPECT_EQ(TopName(snaps[1]), "Ort 40");
  EXPECT_EQ(TopName(snaps[2]), "Ort 18");
  EXPECT_EQ(TopName(snaps[3]), "Ort 18");
}

TEST_F(RouteScreenTest, TheMouseContinuesThroughTheMenuAndTheKeyHint) {
  UseChain();
  // "Strecke" by a click on its title, "Weiter fahren" (row 3) by a click.
  h.Click(23, 0).Click(25, 3);
  Then([this] { h.Keys({kKeyEsc}); });
  // The hint "Ret Weiter" on the bottom row.
  Then([this] { h.Click(35, 24); });
  Then([this] { h.Keys({kKeyEsc, kKeyF1, kKeyEsc}); });
  Show(1, 5);
  ASSERT_EQ(snaps.size(), 4u);
  EXPECT_EQ(snaps[0].topic, "Weiterfahren");
  EXPECT_TRUE(snaps[0].Shows("Startort: Ort 01"));
  EXPECT_EQ(snaps[1].topic, "Ausgabe");
  EXPECT_EQ(snaps[2].topic, "Weiterfahren");
  EXPECT_EQ(snaps[3].topic, "Ausgabe");
}

TEST_F(RouteScreenTest, TheContinuationWindowReopensWhereItWasDragged) {
  UseChain();
  // Dragged by its top frame two rows up and a few columns to the right.
  h.Keys({kKeyReturn});
  Then([this] { h.console().Drag(40, 7, 45, 5); });
  Then([this] { h.Keys({kKeyEsc, kKeyReturn}); });
  Then([this] { h.Keys({kKeyEsc, kKeyEsc}); });
  Show(1, 5);
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_NE(snaps[0].Row(7).find(" Strecke fortsetzen "), std::string::npos);
  const auto column = [](const Snapshot& s, int row) {
    return static_cast<int>(Snapshot::Decode(s.Row(row)).find(U"Startort: Ort 01"));
  };
  const int x = column(snaps[1], 7);
  EXPECT_GT(x, 14);
  EXPECT_EQ(snaps[1].FindRow(" Strecke fortsetzen "), 5);
  // Reopened at the same place, which the layout keeps.
  EXPECT_EQ(snaps[2].FindRow(" Strecke fortsetzen "), 5);
  EXPECT_EQ(column(snaps[2], 7), x);
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kContinueRoute), x - 1);
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kContinueRoute), 6);
}

TEST_F(RouteScreenTest, ShowsTheLinesTheBatchRouterPrints) {
  LoadBundledMap();
  const std::vector<std::string> expected = KwrouteLines({"Hamburg", "Muenchen"});
  ASSERT_GE(expected.size(), 5u);
  h.Keys({kKeyF1, kKeyEsc});
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(ItineraryScreenLines(snaps[0], expected.size()), expected);
  EXPECT_EQ(RTrim(snaps[0].Cells(0, 2 + static_cast<int>(expected.size()), 80)), "");
}

TEST_F(RouteScreenTest, AFailedContinuationLeavesTheRouteAsItWas) {
  std::vector<MapWriterPlace> places = Chain(5);
  places.push_back({"Zell", {}});
  LoadMap(places);
  state->settings.output.compressPlaces = false;
  // Zell cannot be reached: the message waits for one event (the F1 the
  // empty script gives), then the route is shown again, unchanged.
  h.Keys({kKeyF1, kKeyReturn}).Type(u8"Zell").Keys({kKeyF9});
  Then([this] { h.Keys({kKeyF1}); });
  Then([this] { h.Keys({kKeyEsc}); });
  Show(1, 5);
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(snaps[1].topic, "Ort nicht erreichbar");
  EXPECT_EQ(snaps[2].topic, "Ausgabe");
  EXPECT_EQ(ItineraryScreenLines(snaps[2], 6), ItineraryScreenLines(snaps[0], 6));
  EXPECT_FALSE(snaps[2].Shows("Zell"));
  EXPECT_FALSE(snaps[2].Shows("mit Zwisc"));
}

class ContinueTest : public RouteScreenTest {
 protected:
  void SetUp() override { LoadBundledMap(); }
};

TEST_F(ContinueTest, TheDialogOverTheDimmedItinerary) {
  h.Keys({kKeyReturn, kKeyF1, kKeyEsc, kKeyF1, kKeyEsc});
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_EQ(snaps.size(), 2u);
  const Snapshot& d = snaps[0];
  EXPECT_EQ(d.topic, "Weiterfahren");
  // Window (13, 8) .. (74, 20), yellow on blue.
  EXPECT_NE(d.Row(7).find(" Strecke fortsetzen "), std::string::npos);
  EXPECT_EQ(d.Cells(14, 9, 17), "Startort: Hamburg");
  EXPECT_EQ(d.Cells(14, 11, 18), Screen(u8"Pause in München: "));
  EXPECT_EQ(d.Cells(38, 11, 3), "min");
  EXPECT_EQ(d.Cells(14, 13, 9), "Zielort: ");
  EXPECT_EQ(d.Cells(14, 15, 17), "Typ der Strecke: ");
  EXPECT_EQ(d.Cells(32, 15, 5), "Zeit:");
  EXPECT_EQ(d.Cells(60, 15, 5), "100 %");
  EXPECT_EQ(d.Cells(16, 19, 15), " Suche starten ");
  EXPECT_EQ(d.Attr(14, 9), 0x1E);
  // The itinerary and the top row are dimmed behind it.
  EXPECT_EQ(d.Attr(2, 2), 0x80);
  EXPECT_EQ(d.Attr(2, 0), 0x80);
  EXPECT_NE(d.Row(24).find("F9 Suche starten"), std::string::npos);
  // Esc: the route as it was, in its own colours, with its menu bar.
  const Snapshot& s = snaps[1];
  EXPECT_EQ(s.topic, "Ausgabe");
  EXPECT_EQ(s.Attr(2, 2), 0x70);
  EXPECT_EQ(s.Cells(0, 0, 8), " System ");
  EXPECT_FALSE(s.Shows("mit Zwischenziel"));
}

struct PauseCase {
  std::string minutes;
  std::string line;  // the line at the old destination
};

class ContinueWithPause : public ContinueTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(ContinueWithPause, AppendsTheLegAndThePause) {
  const PauseCase& c = GetParam();
  const std::vector<std::string> expected = KwrouteLines({"Hamburg", "Muenchen", "+" + c.minutes, "Salzburg"});
  ASSERT_LE(expected.size(), 22u);
  // Return opens the dialog with the focus on the destination; Tab goes on
  // to the pause.
  h.Keys({kKeyReturn}).Type(u8"Salzburg").Keys({kKeyTab});
  for (char ch : c.minutes) h.Keys({static_cast<std::uint16_t>(ch)});
  // Keys waiting during a search belong to the search: what follows F9 is
  // fed in once the screen waits again.
  h.Keys({kKeyF9});
  Then([this] { h.Keys({kKeyEsc}); });
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, "Ausgabe");
  // The place column's title is cut to the column's width.
  EXPECT_EQ(s.Cells(20, 1, 42), "100% Zeit, 0% Strecke, 0% Kosten mit Zwisc");
  EXPECT_EQ(ItineraryScreenLines(s, expected.size()), expected);
  EXPECT_TRUE(s.Shows(Screen(std::u8string_view(reinterpret_cast<const char8_t*>(c.line.data()), c.line.size()))));
}

INSTANTIATE_TEST_SUITE_P(Pauses, ContinueWithPause,
                         ::testing::Values(PauseCase{"30", "-- 30 min Pause --"},
                                           PauseCase{"600", "-- 600 min Pause --"},
                                           PauseCase{"601", "---- Übernachtung ----"}),
                         [](const ::testing::TestParamInfo<PauseCase>& p) { return "Minutes" + p.param.minutes; });

TEST_F(ContinueTest, EveryTownOnceAndNoBreakRightAfterABreak) {
  // Freiburg is left through a second part of the town, and the pause of
  // 60 minutes entered at Nürnberg is the break there: no table pause
  // follows it, and Dresden is reached once.
  h.Keys({kKeyReturn}).Type(u8"Dresden").Keys({kKeyTab, '6', '0', kKeyF9});
  Then([this] { h.Keys({kKeyEsc}); });
  Show(Find(u8"Freiburg"), Find(u8"Nürnberg"));
  ASSERT_EQ(snaps.size(), 1u);
  const std::vector<ListLine> lines = ListLines(ItineraryScreenLines(snaps[0], 22));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.front().name, "Freiburg");
  EXPECT_EQ(lines.back().name, "Dresden");
  EXPECT_EQ(TwiceInARow(lines), "");
  EXPECT_TRUE(snaps[0].Shows("-- 60 min Pause --"));
}

TEST_F(ContinueTest, DelDropsTheContinuationAgain) {
  const std::vector<std::string> first = KwrouteLines({"Hamburg", "Muenchen"});
  h.Keys({kKeyDel, kKeyF1});  // nothing to drop yet: no dialog
  h.Keys({kKeyReturn}).Type(u8"Salzburg").Keys({kKeyF9});
  Then([this] { h.Keys({kKeyDel, kKeyF1, kKeyEsc, kKeyF1, CursorBlockForm(kKeyDel), kKeyF1,
                        kKeyEsc}); });
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(snaps[0].topic, "Ausgabe");
  EXPECT_EQ(ItineraryScreenLines(snaps[0], first.size()), first);
  EXPECT_TRUE(snaps[1].Shows("Salzburg"));
  // Del opens the dialog again from the old destination.
  EXPECT_EQ(snaps[2].topic, "Weiterfahren");
  EXPECT_TRUE(snaps[2].Shows(Screen(u8"Pause in München: ")));
  // Esc there: the route without the dropped part.
  EXPECT_EQ(snaps[3].topic, "Ausgabe");
  EXPECT_EQ(ItineraryScreenLines(snaps[3], first.size()), first);
  EXPECT_FALSE(snaps[3].Shows("Salzburg"));
  EXPECT_FALSE(snaps[3].Shows("mit Zwischenziel"));
  // Nothing left to drop: Del is ignored.
  EXPECT_EQ(snaps[4].topic, "Ausgabe");
}

TEST_F(ContinueTest, TheSameDestinationAgainSearchesNothing) {
  const std::vector<std::string> first = KwrouteLines({"Hamburg", "Muenchen"});
  h.Keys({kKeyReturn}).Type(u8"Muenchen").Keys({kKeyTab}).Type(u8"30").Keys({kKeyF9});
  Then([this] { h.Keys({kKeyEsc}); });
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(ItineraryScreenLines(snaps[0], first.size()), first);
  EXPECT_FALSE(snaps[0].Shows("30 min Pause"));
}

TEST_F(ContinueTest, AnUnknownDestinationKeepsTheDialog) {
  h.Keys({kKeyReturn}).Type(u8"Xqxqxq").Keys({kKeyF9, kKeyF1, kKeyEsc, kKeyF1, kKeyEsc, kKeyF1,
                                                  kKeyEsc});
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(snaps[0].topic, "Suchoptionen");
  EXPECT_TRUE(snaps[0].Shows("Xqxqxq nicht gefunden"));
  EXPECT_EQ(snaps[1].topic, "Weiterfahren");
  EXPECT_EQ(snaps[2].topic, "Ausgabe");
}

TEST_F(ContinueTest, AltXAsksAndNoShowsTheRouteAgain) {
  h.Keys({kKeyAltX, kKeyF1, 'n', kKeyF1, kKeyAltX, 'j'});
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(snaps[0].Shows("Programm beenden ?"));
  EXPECT_EQ(snaps[1].topic, "Ausgabe");
  EXPECT_TRUE(snaps[1].Shows("Hamburg"));
  EXPECT_TRUE(state->quitRequested);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(ContinueTest, TheDisplayAndTheDialogOpenTheServices) {
  std::vector<std::string> calls;
  services.programInfo = [&] { calls.push_back("info"); };
  services.keyboardOverview = [&](int section) { calls.push_back("overview " + std::to_string(section)); };
  services.searchOptions = [&] { calls.push_back("options"); };
  const PlaceId salzburg = Find(u8"Salzburg");
  services.locationIndex = [&](const LocationIndexRequest& r) {
    calls.push_back("index " + std::string(r.prefix));
    return LocationIndexChoice{salzburg, true};
  };
  // On the display: F10, the items "KW-Info" and "Tastatur" (Alt+S), Shift+F1.
  h.Keys({kKeyF10, kKeyAltS, 'i', kKeyAltS, 't', kKeyShiftF1});
  // In the dialog: Shift+F1 (with the index there: "F4 Index" among the
  // hints, the "Index" button in the button colours), F5, Shift+F5, Ctrl+F4
  // on the typed "Salz", F9.
  h.Keys({kKeyReturn}).Type(u8"Salz").Keys({kKeyShiftF1, kKeyF5, kKeyShiftF5, kKeyCtrlF4, kKeyF9});
  Then([this] { h.Keys({kKeyEsc}); });
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  EXPECT_EQ(calls, (std::vector<std::string>{"info", "info", "overview 2", "options", "options", "index Salz"}));
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(snaps[0].key, kKeyShiftF1);
  EXPECT_EQ(snaps[0].section, 2);
  EXPECT_EQ(snaps[1].key, kKeyShiftF1);
  EXPECT_EQ(snaps[1].section, 10);
  EXPECT_EQ(snaps[1].Row(24).find(" F1 Hilfe  F4 Index  F9 Suche starten  Esc Abbruch "), 0u);
  EXPECT_EQ(snaps[1].Attr(40, 19), 0x2E);
  // The place the index gave replaced the typed text and was searched.
  EXPECT_EQ(snaps[2].topic, "Ausgabe");
  EXPECT_TRUE(snaps[2].Shows("Salzburg"));
}

TEST_F(ContinueTest, EscLeavesForANewRoute) {
  h.Keys({kKeyEsc});
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  EXPECT_FALSE(state->quitRequested);
  EXPECT_FALSE(h.ScriptRanOut());
}


TEST_F(RouteScreenTest, TheOptionKeysAndItemsOpenTheirWindows) {
  UseChain();
  std::vector<std::string> calls;
  services.outputOptions = [&] { calls.push_back("options"); };
  services.pauseTable = [&] { calls.push_back("pauses"); };
  h.Keys({kKeyF5, kKeyF7, kKeyAltO, 'a', kKeyAltO, 'p'});
  // The overnight dialog and the column editor belong to this screen.
  h.Keys({kKeyShiftF7, kKeyF1, kKeyEsc, kKeyAltO, 0x81, kKeyF1, kKeyEsc});
  h.Keys({kKeyShiftF5, kKeyF1, kKeyEsc, kKeyAltO, 'z', kKeyF1, kKeyEsc, kKeyF1, kKeyEsc});
  Show(1, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"options", "pauses", "options", "pauses"}));
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(snaps[0].topic, "Tagesfahrzeit");
  EXPECT_EQ(snaps[1].topic, "Tagesfahrzeit");
  EXPECT_EQ(snaps[2].topic, "Ausgabekonfiguration");
  EXPECT_EQ(snaps[3].topic, "Ausgabekonfiguration");
  EXPECT_EQ(snaps[4].topic, "Ausgabe");
  EXPECT_EQ(RTrim(snaps[4].Row(24)),
            " F1 Hilfe  F4 Kosten  F5 Optionen  P Drucken  Ret Weiter  Esc Neueingabe  K Plan");
  EXPECT_EQ(snaps[4].Cells(0, 0, 8), " System ");
  EXPECT_EQ(state->settings.columns, ColumnLayout1);
  EXPECT_EQ(state->settings.dailyDrivingLimit, kDefaultDailyDrivingLimit);
}

class OptionsTest : public ContinueTest {
 protected:
  void SetUp() override {
    ContinueTest::SetUp();
    services.outputOptions = [this] {
      EditOutputOptions(h.tk(), state->settings.output, state->settings.windows);
    };
    services.pauseTable = [this] {
      EditPauseTable(h.tk(), {state->settings.pauses, state->settings.windows, state->lastPauseFile, dir.path(),
                              dir.path()});
    };
  }
  // The first lines of a route, as many as the screen shows.
  static std::vector<std::string> FirstPage(std::vector<std::string> lines) {
    if (lines.size() > 22) lines.resize(22);
    return lines;
  }
};

TEST_F(OptionsTest, AllIntermediatePlacesAfterF5) {
  const std::vector<std::string> compressed = KwrouteLines({"Hamburg", "Muenchen"});
  const std::vector<std::string> all = FirstPage(KwrouteLines({"Z+", "Hamburg", "Muenchen"}));
  ASSERT_NE(FirstPage(compressed), all);
  h.Keys({kKeyF5, kKeyAltZ, ' ', kKeyReturn, kKeyF1, kKeyEsc});
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(ItineraryScreenLines(snaps[0], all.size()), all);
  EXPECT_FALSE(state->settings.output.compressPlaces);
}

TEST_F(OptionsTest, APauseTableLoadedWithF7) {
  // Every driving time gets one pause of 50 minutes at 2:00. kwroute reads
  // it as KW.PAU of its configuration directory; the dialog loads the same
  // file.
  PauseTable table;
  for (auto& row : table.rows) row[0] = {50, 4};
  ASSERT_TRUE(WriteSettingsFile(dir.Path("KW.PAU"), table));
  const std::vector<std::string> expected = FirstPage(KwrouteLines({"Hamburg", "Muenchen"}));
  h.Keys({kKeyF7, 'l', kKeyReturn, kKeyReturn, kKeyF1, kKeyEsc});
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(ItineraryScreenLines(snaps[0], expected.size()), expected);
  EXPECT_TRUE(snaps[0].Shows("-- 50 min Pause --"));
  EXPECT_FALSE(snaps[0].Shows("-- 15 min Pause --"));
  EXPECT_EQ(state->settings.pauses, table);
}

TEST_F(OptionsTest, AShorterDayGivesOvernightStays) {
  h.Keys({kKeyShiftF7, kKeyCtrlLeft}).Type(u8"2:00").Keys({kKeyReturn, kKeyF1, kKeyEsc});
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(state->settings.dailyDrivingLimit, 4);
  const int first = snaps[0].FindRow(Screen(u8"---- Übernachtung ----"));
  ASSERT_GT(first, 2);
  // The time starts again after the stay.
  EXPECT_LE(ClockToMinutes(snaps[0].Cells(1, first + 1, 6)), 120);
}

TEST_F(OptionsTest, TheColumnEditorChangesTheLines) {
  h.Keys({kKeyShiftF5, '2', kKeyReturn, kKeyF1, kKeyEsc});
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(state->settings.columns, ColumnLayout2);
  const Snapshot& s = snaps[0];
  // Two rows per entry, the place in bold first; the menu bar is back.
  EXPECT_EQ(s.Cells(1, 2, 7), "Hamburg");
  EXPECT_EQ(s.Attr(1, 2), 0x7F);
  EXPECT_EQ(s.Cells(0, 0, 8), " System ");
  EXPECT_EQ(s.topic, "Ausgabe");
}

}  // namespace
}  // namespace kw::test
