// The road connections window on the virtual console: the search window and
// its ways out, the neighbour window with its rows, the texts of the walked
// path's sums (1 km bounds), stepping back, the road type edit and what it
// writes into the map file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "map/map_file.h"
#include "platform/file.h"
#include "route/route_search.h"
#include "search/map_place_source.h"
#include "search/ui/edit_road_type.h"
#include "route/ui/road_connections_window.h"
#include "shell/screen_fixture.h"
#include "support/screen_picture.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw::test {
namespace {

// Places in index order. Aue has all four slots: Berg at 990 m on a minor
// road, Dorf at 1.0 km on a closed road, Insel 10 km by ferry, Weg 2.5 km on
// a country road; Weg leads on to Berg, so Berg can be reached without the
// direct road.
const std::vector<MapWriterPlace> kMap = {
    {"Aue", {{2, 99, 21, "K1"}, {3, 100, 28, "B2"}, {4, 1000, 25, std::string(u8"Fähre"_cp)}, {5, 250, 15, "L7"}}},
    {"Berg", {{1, 99, 21, "K1"}, {3, 500, 10, "B2"}, {5, 250, 15, "L7"}}},
    {"Dorf", {{1, 100, 28, "B2"}, {2, 500, 10, "B2"}}},
    {"Insel", {{1, 1000, 25, std::string(u8"Fähre"_cp)}}},
    {"Weg", {{1, 250, 15, "L7"}, {2, 250, 15, "L7"}}},
};

// The neighbour window's inner origin on a 25-row screen: (1, 13).
constexpr int kNx = 1;
constexpr int kNy = 13;
// The search window's inner origin: (30, 4).
constexpr int kSx = 30;
// The frame lies one cell outside the inner origin, so pictures of this window start at (29, 3).
// Row 5 holds the button, and the 30 cells from column 16 beside it hold the state text.
constexpr int kSy = 4;

// Keys are queued in h before Run, because the window consumes them while it runs and returns when
// it closes. Each F1 in a script leaves one snapshot in snaps, so the tests check snaps.size()
// before indexing into it. The flags and the edit context are reached by reference: a test may
// replace a callback after SetUp and the window uses the new one.
class RoadConnectionsTest : public ScreenTest {
 protected:
  // The order matters: the selection needs the place source, and the road connections context
  // needs both the selection and the edit context. The map is loaded first because all of them
  // refer to state->map.
  void SetUp() override {
    LoadMap(map_);
    state->settings.speeds.kmh[21] = 60;
    // Speed 0 is what makes a road closed for the sums and for the route search; the road type's
    // label alone would not.
    state->settings.speeds.kmh[28] = 0;
    // 10 km at 20 km/h are 30 minutes, and a ferry adds 20 more, which gives the 50 minutes per
    // crossing expected below.
    state->settings.speeds.kmh[25] = 20;
    state->settings.speeds.kmh[15] = 100;
    state->settings.speeds.kmh[10] = 100;
    places_ = std::make_unique<MapPlaceSource>(state->map);
    selection_ = std::make_unique<PlaceSelection>(PlaceSelection{*places_, state->settings.search, "",
                                                                 state->settings.windows, state->quitRequested,
                                                                 &services, &flags});
    // The callback just counts. It does not clear any route state, so a test that searches again
    // has to reset its own RouteState.
    edit_ = std::make_unique<RoadTypeEditContext>(
        RoadTypeEditContext{state->map, state->settings.windows, [this] { ++resets; }});
    context_ = std::make_unique<RoadConnectionsContext>(RoadConnectionsContext{
        state->map, *selection_, state->settings.speeds, state->settings.placeKeys, flags, state->quitRequested,
        *edit_});
    // The span is copied into a vector of its own, so the checks after Run do not depend on how
    // long the window keeps its path.
    context_->showWalkedPath = [this](std::span<const PlaceId> p) { shown.emplace_back(p.begin(), p.end()); };
  }

  // With startAtOnce the name is searched without a Return, so the first scripted key already
  // reaches the neighbour window or the selection list. With false the search window waits with
  // the name in its line.
  void Run(std::string_view name, bool startAtOnce = true) {
    RoadConnectionsWindow(h.tk(), *context_, name, startAtOnce);
  }

  // Cells of neighbour window row y from window column x.
  static std::string N(const Snapshot& s, int x, int y, int n) { return s.Cells(kNx + x, kNy + y, n); }
  // Strips blanks at both ends only. A string of nothing but blanks is emptied by the first loop,
  // and substr(0) then returns an empty string.
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
  }
  // Reads the file from disk and not the tables in state->map, so the tests see what was really
  // written.
  std::string MapBytes() const { return dir.ReadFile("testmap.MAP"); }

  // A copy of kMap for each test. A derived fixture can add places in its constructor, since SetUp
  // writes the map only after construction.
  std::vector<MapWriterPlace> map_ = kMap;
  WindowOpenFlags flags;
  int resets = 0;
  std::vector<std::vector<PlaceId>> shown;
  std::unique_ptr<MapPlaceSource> places_;
  std::unique_ptr<PlaceSelection> selection_;
  std::unique_ptr<RoadTypeEditContext> edit_;
  std::unique_ptr<RoadConnectionsContext> context_;
};

// Lengths count units of 10 m: 99 is 990 m, 100 is the first value shown in km, and 65535 is
// 655.35 km, rounded to 655.4. Times are in minutes, so 65 is 1:05, and -1 stands for a way that
// cannot be driven.
TEST(WalkedPath, TextsOfLengthsSumsAndRoadTypes) {
  EXPECT_EQ(ConnectionLengthText(99), "  990 m  ");
  EXPECT_EQ(ConnectionLengthText(100), "  1.0 km ");
  EXPECT_EQ(ConnectionLengthText(0), "    0 m  ");
  EXPECT_EQ(ConnectionLengthText(65535), "655.4 km ");
  EXPECT_EQ(WalkedDistanceText(99), "  990 m    ");
  EXPECT_EQ(WalkedDistanceText(100), "  1.0 km   ");
  EXPECT_EQ(WalkedTimeText(65), "Zeit:  1:05            ");
  EXPECT_EQ(WalkedTimeText(-1), "Zeit: nicht erreichbar");
  // The types sit at the edges of the label ranges: 4 and 5, 14 and 15 fall on different sides.
  // Labels are right-aligned to 13 characters, counted in CP437, where ß and ä take one byte each.
  // Type 29 lies past the last label and gives an empty text.
  const std::vector<std::pair<RoadType, std::string>> labels = {
      {0, "   (Autobahn)"},   {4, "   (Autobahn)"},    {5, "(Schnellstr.)"},  {14, " (Bundesstr.)"},
      {15, Utf8ToCp437(" (Landstraße)")}, {24, Utf8ToCp437("(Nebenstraße)")}, {25, Utf8ToCp437("      (Fähre)")},
      {26, "     (Radweg)"},  {27, Utf8ToCp437("     (Fußweg)")},  {28, "     GESPERRT"},  {29, ""},
  };
  for (const auto& [type, label] : labels) EXPECT_EQ(RoadTypeLabel(type), label) << int(type);
}

// The name is found at once, so F1 already takes its snapshot with the neighbour window in front.
// The picture covers rows 3 to 11 and ends just above that window's frame in row 12, so nothing of
// the search window is hidden in it.
TEST_F(RoadConnectionsTest, TheSearchWindowBehindTheNeighboursNoLongerSaysItIsSearching) {
  h.Keys({kKeyF1, kKeyEsc});
  Run("Aue");
  ASSERT_EQ(snaps.size(), 1u);
  // The search window, inactive behind the neighbour window: the state line
  // right of the button is blank again, white on cyan.
  EXPECT_EQ(TextPicture(snaps[0], {kSx - 1, kSy - 1, 51, 9}), Picture(u8R"(
┌────────────── Straßenverbindungen ──────────────┐
│                                                 │
│       Anzeigen aller Straßenverbindungen        │
│                                                 │
│ Ort: Aue                                        │
│                                                 │
│  Anzeigen ▄                                     │
│  ▀▀▀▀▀▀▀▀▀▀                                     │
└─────────────────────────────────────────────────┘
)"));
  EXPECT_EQ(ColourPicture(snaps[0], {kSx + 16, kSy + 5, 30, 1}, {{'w', 0x3F}}), R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwww
)");
}

// Row 0 holds the current place, rows 1 to 4 the connections in slot order with their details from
// column 40, and row 6 the sums. Nothing has been walked yet, so distance and time are zero.
TEST_F(RoadConnectionsTest, TheNeighbourWindowListsTheConnections) {
  h.Keys({kKeyF1, kKeyEsc});
  Run("Aue");
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, Screen(u8"Straßenverbindungen"));
  EXPECT_EQ(s.section, 0);
  EXPECT_NE(s.Row(kNy - 1).find("benachbarte Orte"), std::string::npos);
  EXPECT_EQ(Trim(N(s, 0, 0, 78)), "Aue");
  EXPECT_EQ(s.Attr(kNx + 38, kNy), 0x3F);
  EXPECT_EQ(Trim(N(s, 0, 1, 40)), "Berg");
  EXPECT_EQ(Trim(N(s, 0, 4, 40)), "Weg");
  EXPECT_EQ(N(s, 40, 1, 38), Screen(u8"  990 m  K1              (Nebenstraße)"));
  EXPECT_EQ(N(s, 40, 2, 38), "  1.0 km B2                   GESPERRT");
  EXPECT_EQ(N(s, 40, 3, 38), Screen(u8" 10.0 km Fähre                 (Fähre)"));
  EXPECT_EQ(N(s, 40, 4, 38), Screen(u8"  2.5 km L7               (Landstraße)"));
  EXPECT_EQ(s.Attr(kNx + 41, kNy + 1), 0x38);  // dark grey on cyan
  EXPECT_EQ(N(s, 0, 6, 16), "Bisheriger Weg: ");
  EXPECT_EQ(N(s, 30, 6, 11), "    0 m    ");
  EXPECT_EQ(N(s, 50, 6, 11), "Zeit:  0:00");
  EXPECT_NE(s.Row(24).find(Screen(u8"F8 Bearbeiten  F9 Ausgabe  Entf Zurück  Esc Abbruch")), std::string::npos);
  // Esc closed both windows.
  EXPECT_EQ(h.Row(kNy - 1).find("benachbarte Orte"), std::string::npos);
  EXPECT_EQ(h.Row(kSy - 1).find(Screen(u8"Straßenverbindungen")), std::string::npos);
  // The single Esc must have been enough to leave both windows, with no key wanted beyond the end
  // of the script.
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RoadConnectionsTest, WalkingStepsBackAndSumsTheWay) {
  // Berg (990 m), back with Entf, Entf again at the first place, then Dorf
  // over the closed road, back to Aue over it and on by ferry to Insel.
  h.Keys({kKeyReturn, kKeyF1, kKeyDel, kKeyF1, kKeyDelE0, kKeyF1});
  // The cursor stands on the first row after each step. Down and Return go to Dorf, Return on
  // Dorf's first row goes back to Aue, and two Downs reach the ferry in row 3. That makes 100 +
  // 100 + 1000 units, or 12.0 km.
  h.Keys({kKeyDown, kKeyReturn, kKeyF1, kKeyReturn, kKeyDown, kKeyDown, kKeyReturn, kKeyF1});
  // Three steps back remove Insel, Aue and Dorf, which leaves the first place with sums of zero.
  // The closed road is then no longer part of the way, so the time can be counted again.
  h.Keys({kKeyDel, kKeyDel, kKeyDel, kKeyDown, kKeyDown, kKeyReturn, kKeyReturn, kKeyF1, kKeyEsc});
  Run("aue");
  ASSERT_EQ(snaps.size(), 6u);
  EXPECT_EQ(Trim(N(snaps[0], 0, 0, 78)), "Berg");
  EXPECT_EQ(N(snaps[0], 30, 6, 11), "  990 m    ");
  EXPECT_EQ(N(snaps[0], 50, 6, 11), "Zeit:  0:01");
  // Snapshot 1 follows the step back from Berg, snapshot 2 a further Del at the first place. Both
  // must look the same, because the first place is not removed.
  for (const std::size_t i : {1u, 2u}) {
    EXPECT_EQ(Trim(N(snaps[i], 0, 0, 78)), "Aue") << i;
    EXPECT_EQ(N(snaps[i], 30, 6, 11), "    0 m    ") << i;
  }
  EXPECT_EQ(Trim(N(snaps[3], 0, 0, 78)), "Dorf");
  EXPECT_EQ(N(snaps[3], 30, 6, 11), "  1.0 km   ");
  EXPECT_EQ(N(snaps[3], 50, 6, 22), "Zeit: nicht erreichbar");
  EXPECT_EQ(Trim(N(snaps[4], 0, 0, 78)), "Insel");
  EXPECT_EQ(N(snaps[4], 30, 6, 11), " 12.0 km   ");
  // The ferry itself can be used, but a closed road earlier on the way keeps the whole sum
  // unreachable.
  EXPECT_EQ(N(snaps[4], 50, 6, 22), "Zeit: nicht erreichbar");
  // Back to Aue, then the ferry twice: 50 minutes each way.
  EXPECT_EQ(Trim(N(snaps[5], 0, 0, 78)), "Aue");
  EXPECT_EQ(N(snaps[5], 30, 6, 11), " 20.0 km   ");
  // 23 cells are compared, trailing blanks included: the shorter time must also cover the place
  // where "nicht erreichbar" stood.
  EXPECT_EQ(N(snaps[5], 50, 6, 23), "Zeit:  1:40            ");
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RoadConnectionsTest, AfterAHundredStepsF9ShowsTheWayFromTheOldestPlaceKept) {
  // The first row of Aue is Berg and the first row of Berg is Aue, so each Return swaps between
  // the two. After an odd number of steps the walk stands at Berg.
  for (int i = 0; i < 101; ++i) h.Keys({kKeyReturn});
  h.Keys({kKeyF1, kKeyF9, kKeyEsc});
  Run("Aue");
  ASSERT_EQ(snaps.size(), 1u);
  // 101 steps of 990 m and one minute each, counted from the first place.
  EXPECT_EQ(Trim(N(snaps[0], 0, 0, 78)), "Berg");
  // 101 steps of 99 units are 9999 units, or 99.99 km, shown rounded as 100.0 km. The sums still
  // include the steps whose places were dropped.
  EXPECT_EQ(N(snaps[0], 30, 6, 11), "100.0 km   ");
  EXPECT_EQ(N(snaps[0], 50, 6, 11), "Zeit:  1:41");
  ASSERT_EQ(shown.size(), 1u);
  // 101 steps visit 102 places, counting the start, and 100 are kept. The third place visited is
  // the oldest one left, and that is Aue again.
  ASSERT_EQ(shown[0].size(), 100u);
  // Aue, Berg, Aue, ...: the first two are forgotten.
  EXPECT_EQ(shown[0].front(), 1);
  EXPECT_EQ(shown[0].back(), 2);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RoadConnectionsTest, ASearchThatFindsNothingKeepsTheWindowOpen) {
  // "Xqxqxq" is not on the map; the window stays for "Weg". Shift+F1 is the
  // keyboard overview's section, F5 the search options.
  int options = 0;
  // Both F5 and Shift+F5 have to end up here, which is why two calls are expected.
  services.searchOptions = [&] { ++options; };
  h.Keys({kKeyShiftF1, kKeyF5, kKeyShiftF5});
  h.Type(u8"Xqxqxq").Keys({kKeyReturn, kKeyF1});
  Then([this] {
    h.Keys({kKeyCtrlLeft});
    h.Type(u8"Weg").Keys({kKeyReturn, kKeyF1, kKeyEsc});
  });
  Run("", false);
  ASSERT_EQ(snaps.size(), 3u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.section, overview::kRoads);
  EXPECT_NE(s.Row(kSy - 1).find(Screen(u8"Straßenverbindungen")), std::string::npos);
  EXPECT_EQ(Trim(s.Cells(kSx, kSy + 1, 49)), Screen(u8"Anzeigen aller Straßenverbindungen"));
  EXPECT_EQ(s.Cells(kSx + 1, kSy + 3, 5), "Ort: ");
  EXPECT_EQ(s.Attr(kSx + 7, kSy + 3), 0x1E);
  EXPECT_NE(s.Row(24).find("F5 Suchoptionen"), std::string::npos);
  EXPECT_EQ(options, 2);
  // This test sets no locationIndex service, and without it the key line must not offer F4.
  EXPECT_EQ(s.Row(24).find("F4 Index"), std::string::npos) << "no index without its window";
  const Snapshot& missing = snaps[1];
  EXPECT_EQ(missing.Cells(kSx + 16, kSy + 5, 30), "      Ort nicht gefunden      ");
  EXPECT_EQ(missing.Attr(kSx + 25, kSy + 5), 0x4F);
  EXPECT_EQ(Trim(N(snaps[2], 0, 0, 78)), "Weg");
  // The flag must be cleared even though one search failed before the window was left.
  EXPECT_FALSE(flags.connectionsOpen);
  EXPECT_FALSE(h.ScriptRanOut());
}

// A map of twelve places, enough for the scan's progress dots.
class RoadConnectionsDotsTest : public RoadConnectionsTest {
 protected:
  // Seven more places join the five of kMap. This has to happen in the constructor, since SetUp
  // writes map_ to the file afterwards. The new places have no connections.
  RoadConnectionsDotsTest() {
    for (const char* name : {"Feld", "Hof", "Kamp", "Mark", "Ried", "Tal", "Wald"}) map_.push_back({name, {}});
  }
};

// Home puts the cursor on the first letter of the name, so dots written at the cursor would
// overwrite it. The 20 cells compared also cover the blanks after the name, where stray dots would
// show.
TEST_F(RoadConnectionsDotsTest, TheSearchProgressDotsLeaveTheTypedNameAlone) {
  h.Type(u8"Xqxqxq").Keys({kKeyHome, kKeyReturn, kKeyF1, kKeyEsc});
  Run("", false);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].Cells(kSx + 1, kSy + 3, 20), "Ort: Xqxqxq         ");
  EXPECT_EQ(snaps[0].Cells(kSx + 16, kSy + 5, 30), "      Ort nicht gefunden      ");
}

TEST_F(RoadConnectionsTest, LeavingTheSelectionListKeepsTheWindowOpen) {
  // Started at once for "Bad": the list of both Bad places, left with Esc.
  OpenMap(WriteTestMap(dir, "liste", {{"Bad Aibling", {{2, 10, 21, ""}}}, {"Bad Ems", {{1, 10, 21, ""}}}}));
  h.Keys({kKeyEsc, kKeyF1, kKeyEsc});
  Run("Bad");
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0].Row(kSy - 1).find(Screen(u8"Straßenverbindungen")), std::string::npos);
  // A list left with Esc is not a failed search: the state text must be blank, neither searching
  // nor "Ort nicht gefunden".
  EXPECT_EQ(snaps[0].Cells(kSx + 16, kSy + 5, 30), std::string(30, ' '));
  EXPECT_EQ(snaps[0].FindRow("benachbarte Orte"), -1);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RoadConnectionsTest, F4PutsTheIndexChoiceIntoTheLineAndEscInTheIndexEmptiesIt) {
  std::vector<std::string> prefixes;
  // Place numbers follow the order of kMap starting at 1, so 4 is Insel. The service reads the
  // variable at each call, which lets the test change the answer between two keys.
  PlaceId answer = 4;
  services.locationIndex = [&](const LocationIndexRequest& r) {
    prefixes.push_back(std::string(r.prefix));
    EXPECT_FALSE(r.offerDestination);
    EXPECT_TRUE(flags.connectionsOpen);
    return LocationIndexChoice{answer, true};
  };
  // F4 takes Insel; Ctrl+F4 starts from it and is left with Esc (place 0):
  // the line is empty.
  h.Keys({kKeyF4, kKeyF1});
  Then([&] {
    // Set only once the first F4 has been handled; set earlier, the first call would return place
    // 0 as well.
    answer = 0;
    h.Keys({kKeyCtrlF4, kKeyF1, kKeyEsc});
  });
  Run("Berg", false);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_NE(snaps[0].Row(24).find("F4 Index"), std::string::npos);
  EXPECT_EQ(Trim(snaps[0].Cells(kSx + 6, kSy + 3, 41)), "Insel");
  EXPECT_EQ(Trim(snaps[1].Cells(kSx + 6, kSy + 3, 41)), "");
  // F4 starts the index with an empty prefix although "Berg" stands in the line, while Ctrl+F4
  // passes on the text of the line.
  EXPECT_EQ(prefixes, (std::vector<std::string>{"", "Insel"}));
  // With the index open already, F4 does nothing and is not offered.
  snaps.clear();
  flags.indexOpen = true;
  h.Keys({kKeyF4, kKeyF1, kKeyEsc});
  Run("Berg", false);
  // Still the two calls of the first run, so the service was not called again.
  EXPECT_EQ(prefixes.size(), 2u);
  EXPECT_EQ(snaps.at(0).Row(24).find("F4 Index"), std::string::npos);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RoadConnectionsTest, AnEditWritesOneByteAndTheNextSearchAvoidsTheClosedRoad) {
  RouteState route;
  PrepareRouteTables(route, state->map);
  // The direct road of 990 m wins over the way by Weg, which is 2.5 km twice. The check shows that
  // the later detour comes from the edit and not from the map.
  ASSERT_TRUE(RouteSearch(state->map, state->settings, {100, 0, 0}, route, 1, 2));
  EXPECT_EQ(route.Predecessor[2], 1);
  const std::string before = MapBytes();
  // F8 on Berg, End (the last type, "gesperrt"), Return, "Ja".
  h.Keys({kKeyF8, kKeyF1, kKeyEnd, kKeyReturn, 'j', kKeyF1, kKeyEsc});
  Run("Aue");
  ASSERT_EQ(snaps.size(), 2u);
  const Snapshot& dialog = snaps[0];
  EXPECT_EQ(dialog.topic, "Bearbeiten der Karte");
  // The dialog's inner origin at (8, 5).
  EXPECT_NE(dialog.Row(4).find("Strecke bearbeiten"), std::string::npos);
  EXPECT_EQ(dialog.Cells(9, 6, 13), "Startort: Aue");
  EXPECT_EQ(dialog.Cells(9, 7, 14), "Zielort:  Berg");
  EXPECT_EQ(dialog.Cells(9, 9, 42), Screen(u8"Bisheriger Streckentyp: Nebenstraße normal"));
  EXPECT_EQ(Trim(dialog.Cells(9, 11, 56)), Screen(u8"Neuer Streckentyp:      ↑    Nebenstraße normal    ↓"));
  EXPECT_EQ(dialog.Attr(9, 6), 0x1E);
  // Redrawn with the new type.
  EXPECT_EQ(N(snaps[1], 40, 1, 38), "  990 m  K1                   GESPERRT");
  EXPECT_EQ(resets, 1);
  const std::string after = MapBytes();
  ASSERT_EQ(after.size(), before.size());
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) changed.push_back(i);
  // "Aue" and its 0 byte, then neighbour and length of slot 1.
  ASSERT_EQ(changed, std::vector<std::size_t>{state->map.OffsetTable[1] + 4 + 4});
  // 0x1c is 28, the closed type, to which SetUp gives speed 0.
  EXPECT_EQ(after[changed[0]], '\x1c');
  // The next search goes round the closed road, over Weg.
  ResetLastSearch(route);
  // With the direct road closed, Berg is reached from Weg, place 5. The record of Aue in the file
  // and the data the search uses must both have the new type.
  ASSERT_TRUE(RouteSearch(state->map, state->settings, {100, 0, 0}, route, 1, 2));
  EXPECT_EQ(route.Predecessor[2], 5);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RoadConnectionsTest, TheEditDialogAsAPicture) {
  // The first Esc closes the dialog and the second the window below it.
  h.Keys({kKeyF8, kKeyF1, kKeyEsc, kKeyEsc});
  Run("Aue");
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(TextPicture(s, {7, 4, 63, 10}), Picture(u8R"(
╔[■]═════════════════ Strecke bearbeiten ═════════════════════╗
║                                                             ║
║ Startort: Aue                                               ║
║ Zielort:  Berg                                              ║
║                                                             ║
║ Bisheriger Streckentyp: Nebenstraße normal                  ║
║                                                             ║
║ Neuer Streckentyp:      ↑    Nebenstraße normal    ↓        ║
║                                                             ║
╚═════════════════════════════════════════════════════════════╝
)"));
  EXPECT_EQ(TextPicture(s, {0, 24, 80, 1}), Picture(u8R"(
 F1 Hilfe  Return Speichern  Esc Abbruch
)"));
  // Yellow on blue, the list too; the hints light green and yellow on blue.
  const std::initializer_list<ColourLetter> legend = {{'y', 0x1E}, {'k', 0x1A}, {'b', 0x10}};
  EXPECT_EQ(ColourPicture(s, {7, 11, 63, 1}, legend), R"(
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
)");
  // Each key name is green together with the blank on either side, and its text is yellow with one
  // blank after it. " F1 " gives four letters k and "Hilfe " six letters y.
  EXPECT_EQ(ColourPicture(s, {0, 24, 80, 1}, legend), R"(
kkkkyyyyyykkkkkkkkyyyyyyyyyykkkkkyyyyyyyybbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
)");
}

TEST_F(RoadConnectionsTest, TheProblemBoxAsAPicture) {
  edit_->check = [](MapFile&) { return RoadTypeWrite::kInUse; };
  // The blank is there only to close the box, so the second snapshot shows the window behind it.
  h.Keys({kKeyF8, kKeyF1, ' ', kKeyF1, kKeyEsc});
  Run("Aue");
  ASSERT_EQ(snaps.size(), 2u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(TextPicture(s, {14, 15, 53, 6}), Picture(u8R"(
╔═══════════════════════════════════════════════════╗
║                                                   ║
║   Die Karte kann jetzt nicht geändert werden:     ║
║ testmap.MAP ändert gerade ein anderes Programm.   ║
║                                                   ║
╚═══════════════════════════════════════════════════╝
)"));
  // White on red, frame and text.
  EXPECT_EQ(ColourPicture(s, {14, 15, 53, 3}, {{'w', 0x4F}}), R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
)");
}

TEST_F(RoadConnectionsTest, CancellingTheEditOrTheQuestionWritesNothing) {
  const std::string before = MapBytes();
  // Esc in the dialog; Return, then "Nein".
  h.Keys({kKeyF8, kKeyEnd, kKeyEsc, kKeyF8, kKeyUp, kKeyReturn, 'n', kKeyF1, kKeyEsc});
  Run("Aue");
  EXPECT_EQ(MapBytes(), before);
  EXPECT_EQ(resets, 0);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(N(snaps[0], 40, 1, 38), Screen(u8"  990 m  K1              (Nebenstraße)"));
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RoadConnectionsTest, TheSameTypeConfirmedIsWrittenAgainAndDropsTheLastSearch) {
  const std::string before = MapBytes();
  // Down selects Dorf, whose road is already closed, and the dialog opens with that type chosen.
  // Confirming it writes the same value: the bytes stay equal, but the reset callback runs,
  // because it follows the write and not a change of value.
  h.Keys({kKeyDown, kKeyF8, kKeyReturn, 'j', kKeyEsc});
  Run("Aue");
  EXPECT_EQ(MapBytes(), before);
  EXPECT_EQ(resets, 1);
}

TEST_F(RoadConnectionsTest, AMapThatRefusesTheWriteKeepsItsTypeAndSaysSo) {
  // The check before the dialog still passes here; only the write itself fails, after the question
  // was answered with yes.
  edit_->write = [](MapFile&, PlaceId, const Place&, int, RoadType) { return RoadTypeWriteResult::kRefused; };
  const std::string before = MapBytes();
  // The first Esc closes the message. The next F1 shows that the row still has its old type.
  h.Keys({kKeyF8, kKeyEnd, kKeyReturn, 'j', kKeyF1, kKeyEsc, kKeyF1, kKeyEsc});
  Run("Aue");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].topic, "Bearbeiten der Karte");
  EXPECT_TRUE(snaps[0].Shows(Screen(u8"Die Karte kann nicht geändert werden.")));
  EXPECT_EQ(N(snaps[1], 40, 1, 38), Screen(u8"  990 m  K1              (Nebenstraße)"));
  EXPECT_EQ(MapBytes(), before);
  EXPECT_EQ(resets, 0);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RoadConnectionsTest, AMapOpenForReadingOnlyIsRefusedBeforeTheChoiceWithItsReason) {
  // The map file open for reading only: F8 says so at once, without the
  // dialog or its question.
  state->map.file = File();
  // An ASSERT, because with a writable file F8 would open the dialog and the rest of the script
  // would no longer fit.
  ASSERT_EQ(state->map.file.Open(dir.Path("testmap.MAP"), FileShare::kReadOnlyDenyWrite), FileStatus::kOk);
  const std::string before = MapBytes();
  h.Keys({kKeyF8, kKeyF1, kKeyEsc, kKeyF1, kKeyEsc});
  Run("Aue");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].topic, "Bearbeiten der Karte");
  EXPECT_TRUE(snaps[0].Shows(Screen(u8"Die Karte kann nicht geändert werden:")));
  EXPECT_TRUE(snaps[0].Shows(Screen(u8"keine Schreibberechtigung für testmap.MAP")));
  EXPECT_FALSE(snaps[0].Shows("Neuer Streckentyp"));
  EXPECT_EQ(N(snaps[1], 40, 1, 38), Screen(u8"  990 m  K1              (Nebenstraße)"));
  EXPECT_EQ(MapBytes(), before);
  EXPECT_EQ(resets, 0);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RoadConnectionsTest, AMapAnotherProgramIsWritingIsRefusedBeforeTheChoice) {
  // Only the check is replaced. The box must therefore come from F8 itself, before a type can be
  // chosen or the question asked.
  edit_->check = [](MapFile&) { return RoadTypeWrite::kInUse; };
  const std::string before = MapBytes();
  h.Keys({kKeyF8, kKeyF1, ' ', kKeyF1, kKeyEsc});
  Run("Aue");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(snaps[0].Shows(Screen(u8"Die Karte kann jetzt nicht geändert werden:")));
  EXPECT_TRUE(snaps[0].Shows(Screen(u8"testmap.MAP ändert gerade ein anderes Programm.")));
  EXPECT_FALSE(snaps[0].Shows(Screen(u8"Änderung speichern ?")));
  EXPECT_FALSE(snaps[1].Shows("Strecke bearbeiten"));
  EXPECT_EQ(MapBytes(), before);
}

TEST_F(RoadConnectionsTest, ARecordChangedInTheFileIsNotWritten) {
  // While the dialog is open another program changes the length of the
  // connection in the file.
  h.Keys({kKeyF8, kKeyF1});
  std::string changedFile;
  Then([&] {
    std::string bytes = MapBytes();
    // 4 bytes of name and 2 of neighbour lead to the first byte of the length, which turns 99 into
    // 98. The type byte two places further on stays as it was.
    bytes[state->map.OffsetTable[1] + 4 + 2] = 98;
    {
      // The inner block closes the stream and so flushes the byte before the dialog goes on and
      // the file is compared.
      std::fstream f(dir.Path("testmap.MAP"), std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(static_cast<std::streamoff>(state->map.OffsetTable[1] + 4 + 2));
      f.put(98);
    }
    changedFile = bytes;
    h.Keys({kKeyEnd, kKeyReturn, 'j', kKeyF1, kKeyEsc, kKeyEsc});
  });
  Run("Aue");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(snaps[1].Shows(Screen(u8"Kartendatei geändert, nichts gespeichert")));
  // The file must equal the other program's version exactly: its length is kept and the new road
  // type is not written.
  EXPECT_EQ(MapBytes(), changedFile);
  EXPECT_EQ(resets, 0);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RoadConnectionsTest, TheWindowIsMarkedOpenWhileItRuns) {
  bool seen = false;
  // F9 calls this while the window is running, the one moment at which the test can see the flag
  // set from inside.
  context_->showWalkedPath = [&](std::span<const PlaceId>) { seen = flags.connectionsOpen; };
  h.Keys({kKeyF9, kKeyEsc});
  Run("Aue");
  EXPECT_TRUE(seen);
  EXPECT_FALSE(flags.connectionsOpen);
  // Opened inside a window that had set it, it leaves it set.
  flags.connectionsOpen = true;
  h.Keys({kKeyEsc});
  Run("Aue");
  // The window puts back the value it found instead of simply clearing it, so an outer window
  // stays marked as open.
  EXPECT_TRUE(flags.connectionsOpen);
}

TEST_F(RoadConnectionsTest, TheSelectionListOffersOnlyTheWindowsThatAreNotOpen) {
  OpenMap(WriteTestMap(dir, "liste", {{"Bad Aibling", {}}, {"Bad Ems", {}}, {"Bonn", {}}}));
  places_ = std::make_unique<MapPlaceSource>(state->map);
  PlaceSelection sel{*places_, state->settings.search, "", state->settings.windows, state->quitRequested, &services,
                     &flags};
  std::vector<std::string> calls;
  // The services only note their calls. The list stays open after them, since each run still ends
  // with Esc as kLeft.
  services.roadConnections = [&](std::string_view name) { calls.push_back("roads " + Cp437ToUtf8Bytes(name)); };
  services.placeInformationAtOnce = [&](std::string_view name) {
    calls.push_back("place " + Cp437ToUtf8Bytes(name));
    return std::string();
  };
  h.Keys({kKeyF1, kKeyF6, kKeyEsc});
  EXPECT_EQ(SelectPlace(h.tk(), sel, "bad").outcome, SelectOutcome::kLeft);
  flags.connectionsOpen = true;
  // With the connections window open, F6 and Ctrl+F6 must both do nothing, while F7 still calls
  // its service.
  h.Keys({kKeyF1, kKeyF6, kKeyCtrlF6, kKeyF7, kKeyEsc});
  EXPECT_EQ(SelectPlace(h.tk(), sel, "bad").outcome, SelectOutcome::kLeft);
  flags.placeInfoOpen = true;
  h.Keys({kKeyF1, kKeyF7, kKeyEsc});
  EXPECT_EQ(SelectPlace(h.tk(), sel, "bad").outcome, SelectOutcome::kLeft);
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_NE(snaps[0].Row(24).find(Screen(u8"F6 Straßen  F7 Info  Esc")), std::string::npos);
  EXPECT_EQ(snaps[1].Row(24).find("F6"), std::string::npos);
  // Without F6 in the key line, F7 is written out as "Information" instead of the short "Info".
  EXPECT_NE(snaps[1].Row(24).find("F7 Information  Esc"), std::string::npos);
  EXPECT_EQ(snaps[2].Row(24).find("F7"), std::string::npos);
  // One call from the first run and one from the second; the keys of windows already open added
  // none.
  EXPECT_EQ(calls, (std::vector<std::string>{"roads Bad Aibling", "place Bad Aibling"}));
}

}  // namespace
}  // namespace kw::test
