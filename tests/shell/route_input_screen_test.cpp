// The route input screen on the virtual console: its window, sliders and
// percentages, the buttons, the search of both places, the "Problem" box and
// the quit question.
#include <gtest/gtest.h>

#include "shell/confirm_quit.h"
#include "shell/program_services.h"
#include "shell/route_input_screen.h"
#include "shell/screen_fixture.h"
#include "support/screen_picture.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

// Window (13, 8) .. (67, 18) on a 25-row screen: window cell (x, y) is screen
// cell (13 + x, 8 + y).
constexpr int kWx = 13;
constexpr int kWy = 8;

const std::vector<MapWriterPlace> kSmallMap = {
    {"Aachen", {{3, 7000, 0, "A4"}}},
    {"Bonn", {{3, 3000, 0, "A555"}}},
    {"Köln", {{1, 7000, 0, "A4"}, {2, 3000, 0, "A555"}}},
    {"Zell", {}},
};

class RouteInputScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    std::vector<MapWriterPlace> places = kSmallMap;
    places[2].name = Utf8ToCp437(std::u8string_view(u8"Köln"));
    LoadMap(places);
    FillProgramServices(services, h.tk(), *state, screen);
  }
  void Run() { outcome = RouteInputScreen(h.tk(), *state, screen, services); }
  std::optional<RouteInputOutcome> outcome;
};

TEST_F(RouteInputScreenTest, DrawsTheDesktopTheWindowAndItsControls) {
  h.Keys({kKeyF1, kKeyEsc, 'j'});
  Run();
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.topic, "Startort");
  // Desktop, menu bar, the grey row above the key hints, the key hints.
  EXPECT_EQ(s.Cells(0, 1, 3), Screen(u8"▒▒▒"));
  EXPECT_EQ(s.Attr(0, 1), 0x07);
  EXPECT_EQ(s.Cells(0, 0, 30), " System                Karte  ");
  EXPECT_EQ(s.Cells(0, 23, 80), std::string(80, ' '));
  EXPECT_EQ(s.Attr(5, 23), 0x87);
  EXPECT_EQ(s.Cells(0, 24, 78), Screen(u8" F1 Hilfe  F4 Index  F5 Konfig.  F6 Straßen  F7 Information  F9 Suche starten "));
  // The window: title, labels, sliders, percentages, buttons.
  EXPECT_EQ(s.Cells(kWx - 1, kWy - 1, 57),
            Screen(u8"╔[■]══════════════ Eingabe der Strecke ═════════════════╗"));
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 1, 10), "Startort: ");
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 2, 9), "Zielort: ");
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 4, 17), "Typ der Strecke: ");
  EXPECT_EQ(s.Cells(kWx + 19, kWy + 4, 5), "Zeit:");
  EXPECT_EQ(s.Cells(kWx + 19, kWy + 5, 8), "Strecke:");
  EXPECT_EQ(s.Cells(kWx + 19, kWy + 6, 7), "Kosten:");
  EXPECT_EQ(s.Cells(kWx + 30, kWy + 4, 13), Screen(u8"┌──────────■┐"));
  EXPECT_EQ(s.Cells(kWx + 30, kWy + 5, 13), Screen(u8"├■──────────┤"));
  EXPECT_EQ(s.Cells(kWx + 30, kWy + 6, 13), Screen(u8"└■──────────┘"));
  EXPECT_EQ(s.Cells(kWx + 47, kWy + 4, 5), "100 %");
  EXPECT_EQ(s.Cells(kWx + 47, kWy + 5, 5), "  0 %");
  EXPECT_EQ(s.Cells(kWx + 47, kWy + 6, 5), "  0 %");
  EXPECT_EQ(s.Cells(kWx + 3, kWy + 9, 15), " Suche starten ");
  EXPECT_EQ(s.Cells(kWx + 26, kWy + 9, 7), " Index ");
  EXPECT_EQ(s.Cells(kWx + 42, kWy + 9, 9), Screen(u8" Löschen "));
  // Yellow on blue; buttons yellow on green.
  EXPECT_EQ(s.Attr(kWx + 1, kWy + 1), 0x1E);
  EXPECT_EQ(s.Attr(kWx + 47, kWy + 4), 0x1E);
  EXPECT_EQ(s.Attr(kWx + 4, kWy + 9), 0x2E);
  // "Index" opens the location index: in the button's colours.
  EXPECT_EQ(s.Attr(kWx + 27, kWy + 9), 0x2E);
  EXPECT_EQ(outcome, RouteInputOutcome::kQuit);
}

// Buttons yellow on green with their shadows dark grey on the window's blue;
// "Index" dark grey on green while there is no location index to open.
constexpr std::initializer_list<ColourLetter> kButtonRowLegend = {{'y', 0x1E}, {'B', 0x2E}, {'s', 0x18}, {'d', 0x28}};

TEST_F(RouteInputScreenTest, TheButtonRowInColours) {
  h.Keys({kKeyF1, kKeyEsc, 'j'});
  Run();
  EXPECT_EQ(ColourPicture(Snap(0), {kWx + 1, kWy + 9, 52, 2}, kButtonRowLegend), R"(
yyBBBBBBBBBBBBBBBsyyyyyyyBBBBBBBsyyyyyyyyBBBBBBBBBsy
yyysssssssssssssssyyyyyyyysssssssyyyyyyyyysssssssssy
)");
}

TEST_F(RouteInputScreenTest, WithoutALocationIndexItsButtonIsGreyed) {
  services.locationIndex = nullptr;
  h.Keys({kKeyF1, kKeyEsc, 'j'});
  Run();
  EXPECT_EQ(ColourPicture(Snap(0), {kWx + 1, kWy + 9, 52, 2}, kButtonRowLegend), R"(
yyBBBBBBBBBBBBBBBsyyyyyyydddddddsyyyyyyyyBBBBBBBBBsy
yyysssssssssssssssyyyyyyyysssssssyyyyyyyyysssssssssy
)");
}

TEST_F(RouteInputScreenTest, ShiftF9AndItsMenuItemSwapStartAndDestination) {
  // Typed names are swapped as they stand, found or not; the menu item
  // (Karte, 6) swaps them back.
  h.Keys({'A', 'a', 'c', 'h', kKeyTab, 'Z', 'e', kKeyShiftF9, kKeyF1});
  h.Keys({kKeyAltK, 'r'});
  h.Keys({kKeyF1, kKeyEsc, 'j'});
  Run();
  EXPECT_EQ(TextPicture(Snap(0), {kWx + 1, kWy + 1, 20, 2}), R"(
Startort: Ze
Zielort: Aach
)");
  EXPECT_EQ(TextPicture(Snap(1), {kWx + 1, kWy + 1, 20, 2}), R"(
Startort: Aach
Zielort: Ze
)");
}

TEST_F(RouteInputScreenTest, AbsentWindowsAreDisabledInTheMenus) {
  services.loadNewMap = nullptr;
  services.roadConnections = nullptr;
  services.placeInformation = nullptr;
  // Alt+K opens "Karte"; the menu is looked at while it waits for a key, then
  // left with Esc. F1 is a help key again on the screen behind it.
  h.Keys({kKeyAltK});
  std::string menuText;
  std::string menuColours;
  std::string hints;
  h.console().onScriptEnd = [&] {
    menuText = TextPicture(h.console(), {22, 1, 25, 8});
    menuColours = ColourPicture(h.console(), {22, 1, 25, 8},
                                {{'y', 0x1E}, {'g', 0x1A}, {'d', 0x18}, {'Y', 0x2E}, {'G', 0x2A}});
    hints = TextPicture(h.console(), {0, 24, 80, 1});
    h.Keys({kKeyEsc, kKeyF1, kKeyEsc, 'j'});
  };
  Run();
  EXPECT_EQ(menuText, Picture(u8R"(
┌───────────────────────┐
│Neue Karte laden     F3│
│Ortsindex            F4│
│Straßenverbindungen  F6│
│Informationen        F7│
│Suche starten        F9│
│Rückweg        Shift+F9│
└───────────────────────┘
)"));
  // The items of the absent windows dark grey on blue and without their
  // hotkey letter (light green); the others yellow. The first item, where
  // the menu opens, is not highlighted while it is switched off.
  EXPECT_EQ(menuColours, R"(
yyyyyyyyyyyyyyyyyyyyyyyyy
ydddddddddddddddddddddddy
ygyyyyyyyyyyyyyyyyyyyyyyy
ydddddddddddddddddddddddy
ydddddddddddddddddddddddy
ygyyyyyyyyyyyyyyyyyyyyyyy
ygyyyyyyyyyyyyyyyyyyyyyyy
yyyyyyyyyyyyyyyyyyyyyyyyy
)");
  EXPECT_EQ(hints, Picture(u8R"(
 F1 Hilfe  F4 Index  F5 Konfig.  F9 Suche starten
)"));
  // The screen is back with its window, and the start line still has the
  // focus.
  EXPECT_EQ(Snap(0).topic, "Startort");
  EXPECT_EQ(outcome, RouteInputOutcome::kQuit);
}

TEST_F(RouteInputScreenTest, KeysAndMenuItemsOfAbsentWindowsDoNothing) {
  services.locationIndex = nullptr;
  services.searchOptions = nullptr;
  services.placeKeys = nullptr;
  services.speedDialog = nullptr;
  services.costDialog = nullptr;
  services.roadConnections = nullptr;
  services.placeInformation = nullptr;
  services.placeInformationAtOnce = nullptr;
  services.loadNewMap = nullptr;
  services.configurationMenu = nullptr;
  services.screenModeDialog = nullptr;
  services.saveConfiguration = nullptr;
  services.loadConfiguration = nullptr;
  h.Type(u8"Bonn");
  h.Keys({kKeyF1});
  // F3, F4, Ctrl+F4, F5, F7, Ctrl+F7, F8, Shift+F8, Shift+F4, Shift+F5,
  // Alt+#, Alt+F2, Alt+F3.
  h.Keys({kKeyF3, kKeyF4, kKeyCtrlF4, kKeyF5, kKeyF7, kKeyCtrlF7, kKeyF8, kKeyShiftF8, kKeyShiftF4, kKeyShiftF5,
          kKeyAltHash, kKeyAltF2, kKeyAltF3});
  // The switched-off items, each chosen by its letter in its pull-down
  // (Alt+K, Alt+O), which a letter does even for a disabled item.
  h.Keys({kKeyAltK, 'l', kKeyAltK, 'o', kKeyAltK, 't', kKeyAltK, 'i'});
  h.Keys({kKeyAltO, 'o', kKeyAltO, 't', kKeyAltO, 'b', kKeyAltO, 'f', kKeyAltO, 's',
          kKeyAltO, 'l'});
  h.Keys({kKeyF1, kKeyEsc, 'j'});
  Run();
  ASSERT_EQ(snaps.size(), 2u) << "no other window asked for help";
  EXPECT_EQ(Snap(0).Cells(kWx + 11, kWy + 1, 4), "Bonn");
  EXPECT_EQ(Snap(1).topic, "Startort");
  EXPECT_EQ(Snap(1).rows, Snap(0).rows);
  EXPECT_EQ(Snap(1).attrs, Snap(0).attrs);
  EXPECT_EQ(outcome, RouteInputOutcome::kQuit);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RouteInputScreenTest, TheConfigurationKeysAndItemsOpenTheirWindows) {
  std::vector<std::string> calls;
  services.loadNewMap = [&] { calls.push_back("map"); };
  services.configurationMenu = [&] { calls.push_back("menu"); };
  services.screenModeDialog = [&] {
    calls.push_back("mode");
    return false;
  };
  services.saveConfiguration = [&] { calls.push_back("save"); };
  services.loadConfiguration = [&] { calls.push_back("load"); };
  h.Keys({kKeyF3, kKeyF5, kKeyAltHash, kKeyAltF2, kKeyAltF3});
  h.Keys({kKeyAltK, 'l', kKeyAltO, 'b', kKeyAltO, 'f', kKeyAltO, 's', kKeyAltO, 'l'});
  h.Keys({kKeyEsc, 'j'});
  Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"map", "menu", "mode", "save", "load", "map", "mode", "menu", "save",
                                             "load"}));
  EXPECT_EQ(outcome, RouteInputOutcome::kQuit);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RouteInputScreenTest, KeysAndMenuItemsOpenTheServicesThereAre) {
  std::vector<std::string> calls;
  services.programInfo = [&] { calls.push_back("info"); };
  services.keyboardOverview = [&](int section) { calls.push_back("overview " + std::to_string(section)); };
  services.searchOptions = [&] { calls.push_back("options"); };
  services.roadAvoidance = [&] { calls.push_back("avoid"); };
  services.roadConnections = [&](std::string_view name) { calls.push_back("roads " + Cp437ToUtf8Bytes(name)); };
  services.placeInformation = [&](std::string_view name) { calls.push_back("place " + Cp437ToUtf8Bytes(name)); };
  h.Type(u8"Bonn").Keys({kKeyShiftF1});
  // F10, Shift+F5, F6, Ctrl+F6, F7, Ctrl+F7 on the start line.
  h.Keys({kKeyF10, kKeyShiftF5, kKeyF6, kKeyCtrlF6, kKeyF7, kKeyCtrlF7});
  // The same windows from the menus; Ctrl+F6 with the focus on the sliders
  // has no line to name.
  h.Keys({kKeyAltS, 't', kKeyAltS, 'i', kKeyAltK, 't', kKeyAltK, 'i', kKeyAltO, 'o', kKeyAltO, 'm', kKeyTab,
          kKeyTab, kKeyCtrlF6});
  h.Keys({kKeyEsc, 'j'});
  Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"info", "options", "roads ", "roads Bonn", "place ", "place Bonn",
                                             "overview 1", "info", "roads ", "place ", "options", "avoid", "roads "}));
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(Snap(0).key, kKeyShiftF1);
  EXPECT_EQ(Snap(0).section, 1);
  EXPECT_EQ(outcome, RouteInputOutcome::kQuit);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RouteInputScreenTest, TheLocationIndexFillsTheLineItWasLeftFor) {
  std::vector<std::string> requests;
  std::vector<LocationIndexChoice> answers = {{1, true}, {3, false}, {0, false}};
  services.locationIndex = [&](const LocationIndexRequest& r) {
    requests.push_back(std::string(r.prefix) + (r.offerDestination ? " both" : " one") +
                       (r.isStart ? " start" : " destination"));
    const LocationIndexChoice answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  };
  // Ctrl+F4 on the start line "Aa" -> Aachen as the start; F4 on the
  // destination line -> Köln as the destination; the "Index" button (the
  // destination line keeps the focus) with nothing taken changes nothing; F9.
  h.Type(u8"Aa").Keys({kKeyCtrlF4, kKeyTab, kKeyF4});
  Then([this] { h.Click(kWx + 28, kWy + 9); });
  Then([this] { h.Keys({kKeyF9}); });
  Run();
  EXPECT_EQ(requests, (std::vector<std::string>{"Aa both start", " both destination", " both destination"}));
  EXPECT_EQ(outcome, RouteInputOutcome::kRoute);
  EXPECT_EQ(state->start, 1);
  EXPECT_EQ(state->destination, 3);
}

TEST_F(RouteInputScreenTest, TheProgramsIndexOptionsAndPlaceKeysWindowsOpenFromHere) {
  // F4: the location index, its "Startort" button focused for the start
  // line; "k" finds Köln, Tab and Return take it as the destination.
  h.Keys({kKeyF4, kKeyF1}).Type(u8"k").Keys({kKeyTab, kKeyReturn});
  // Shift+F4: the places on keys; "Bonn" on A, Return.
  h.Keys({kKeyShiftF4, kKeyF1}).Type(u8"Bonn").Keys({kKeyReturn});
  // Shift+F5: the search options; Space switches off the substitution file.
  h.Keys({kKeyShiftF5, kKeyF1, ' ', kKeyReturn});
  // "Optionen": "Tasten speichern" and "Suchoptionen", both left with Esc;
  // "Karte": "Ortsindex", left with Esc.
  h.Keys({kKeyAltO, 't', kKeyF1, kKeyEsc, kKeyAltO, 'o', kKeyF1, kKeyEsc, kKeyAltK, 'o', kKeyF1, kKeyEsc});
  h.Keys({kKeyF1, kKeyEsc, 'j'});
  Run();
  ASSERT_EQ(snaps.size(), 7u);
  EXPECT_EQ(Snap(0).topic, "Index");
  EXPECT_TRUE(Snap(0).Shows("Ortsindex"));
  EXPECT_EQ(Snap(1).topic, "Orte auf Tasten speichern");
  EXPECT_EQ(Snap(2).topic, "Suchoptionen");
  EXPECT_EQ(Snap(3).topic, "Orte auf Tasten speichern");
  EXPECT_EQ(Snap(3).Cells(4 + 3, 3 + 1, 4), "Bonn");
  EXPECT_EQ(Snap(4).topic, "Suchoptionen");
  EXPECT_EQ(Snap(4).Cells(3 + 3, 3 + 2, 3), "[N]");
  EXPECT_EQ(Snap(5).topic, "Index");
  // Back on the screen: the destination line holds Köln.
  EXPECT_EQ(Snap(6).topic, "Startort");
  EXPECT_EQ(Snap(6).Cells(kWx + 10, kWy + 2, 4), Screen(u8"Köln"));
  EXPECT_EQ(state->settings.placeKeys.names[0].view(), "Bonn");
  EXPECT_FALSE(state->settings.search.useSubstitutionFile);
  EXPECT_FALSE(screen.openWindows.indexOpen);
  EXPECT_EQ(outcome, RouteInputOutcome::kQuit);
}

TEST_F(RouteInputScreenTest, CtrlF4OpensTheIndexAtTheTypedNameWithoutItsJunctionPrefix) {
  // "A4 Zell" on the start line: the index opens at Zell; Return takes it.
  h.Type(u8"A4 Zell").Keys({kKeyCtrlF4, kKeyReturn, kKeyF1, kKeyEsc, 'j'});
  Run();
  EXPECT_EQ(Snap(0).Cells(kWx + 11, kWy + 1, 5), "Zell ");
}

TEST_F(RouteInputScreenTest, WithoutTheQuitQuestionEscEndsAtOnce) {
  services.confirmQuit = nullptr;
  h.Keys({kKeyEsc});
  Run();
  EXPECT_EQ(outcome, RouteInputOutcome::kQuit);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RouteInputScreenTest, TheShowRouteServiceSearchesAndShowsTheRoute) {
  // The search reads keys waiting while it runs, so the display screen gets
  // its keys once it waits.
  Then([this] { h.Keys({kKeyEsc}); });
  services.showRoute(1, 2);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(Snap(0).topic, "Ausgabe");
  EXPECT_TRUE(Snap(0).Shows("Aachen"));
  EXPECT_TRUE(Snap(0).Shows("Bonn"));
  // Place numbers outside the map show nothing and wait for no key.
  const int waits = h.console().ExhaustedWaits();
  services.showRoute(0, 2);
  services.showRoute(1, 0);
  services.showRoute(1, 99);
  EXPECT_EQ(snaps.size(), 1u);
  EXPECT_EQ(h.console().ExhaustedWaits(), waits);
}

struct SliderCase {
  std::vector<std::uint16_t> keys;  // after the focus reached the sliders
  std::string time, distance, cost;
  RouteWeights weights;
};

class SliderPercentages : public RouteInputScreenTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderPercentages, FollowTheKnobs) {
  const SliderCase& c = GetParam();
  // Return, Return: from the start line to the destination line to the sliders.
  h.Keys({kKeyReturn, kKeyReturn});
  for (std::uint16_t k : c.keys) h.Keys({k});
  h.Keys({kKeyF1, kKeyEsc, 'j'});
  Run();
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.topic, Screen(u8"Schnellster/Kürzester/Billigster Weg"));
  EXPECT_EQ(s.Cells(kWx + 47, kWy + 4, 5), c.time);
  EXPECT_EQ(s.Cells(kWx + 47, kWy + 5, 5), c.distance);
  EXPECT_EQ(s.Cells(kWx + 47, kWy + 6, 5), c.cost);
  EXPECT_EQ(screen.weights, c.weights);
}

INSTANTIATE_TEST_SUITE_P(
    Sliders, SliderPercentages,
    ::testing::Values(
        // 3/3/3
        SliderCase{{kKeyHome, kKeyRight, kKeyRight, kKeyRight, kKeyDown, kKeyRight, kKeyRight, kKeyRight, kKeyDown,
                   kKeyRight,
                    kKeyRight, kKeyRight},
                   " 33 %", " 33 %", " 33 %", {33, 33, 33}},
        // 2/1/0
        SliderCase{{kKeyHome, kKeyRight, kKeyRight, kKeyDown, kKeyRight}, " 67 %", " 33 %", "  0 %", {67, 33, 0}},
        // 0/0/0
        SliderCase{{kKeyHome}, "  0 %", "  0 %", "  0 %", {0, 0, 0}},
        // 10/0/5
        SliderCase{{kKeyPgDn, kKeyEnd, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft}, " 67 %", "  0 %", " 33 %",
                   {67, 0, 33}}));

TEST_F(RouteInputScreenTest, AClickOnASliderMovesItsKnob) {
  // Row 1 (distance) at position 5: screen column 13 + 30 + 1 + 5. The
  // first click gives the sliders the focus, the second moves the knob.
  h.Click(kWx + 36, kWy + 5).Click(kWx + 36, kWy + 5);
  Then([this] { h.Keys({kKeyEsc, 'j'}); });
  Run();
  EXPECT_EQ(Snap(0).Cells(kWx + 47, kWy + 4, 5), " 67 %");
  EXPECT_EQ(Snap(0).Cells(kWx + 47, kWy + 5, 5), " 33 %");
  EXPECT_EQ(screen.weights, (RouteWeights{67, 33, 0}));
}

TEST_F(RouteInputScreenTest, FindsBothPlacesAndEnds) {
  h.Type(u8"aachen").Keys({kKeyTab}).Type(u8"Bonn").Keys({kKeyF9});
  Run();
  EXPECT_EQ(state->start, 1);
  EXPECT_EQ(state->destination, 2);
  EXPECT_FALSE(h.ScriptRanOut());
  // The window's position went back into the layout.
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kRouteInput), kWx);
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kRouteInput), kWy);
}

TEST_F(RouteInputScreenTest, TheSearchButtonAndTheMenuItemSearchToo) {
  h.Type(u8"Aachen").Keys({kKeyTab}).Type(u8"Zell").Click(kWx + 5, kWy + 9);
  Run();
  EXPECT_EQ(state->start, 1);
  EXPECT_EQ(state->destination, 4);

  state->route.lastSearch.start = 0;
  h.Type(u8"Bonn").Keys({kKeyTab}).Type(u8"Zell");
  // Alt+K, then the fifth item "~Suche starten" by its hotkey letter.
  h.Keys({kKeyAltK, 's'});
  Run();
  EXPECT_EQ(state->start, 2);
  EXPECT_EQ(state->destination, 4);
}

TEST_F(RouteInputScreenTest, TheMouseSearchesThroughTheKeyHintAndTheMenu) {
  // A click on the hint "F9 Suche starten" on the bottom row.
  h.Type(u8"Aachen").Keys({kKeyTab}).Type(u8"Bonn");
  Then([this] { h.Click(static_cast<int>(h.Row(24).find("F9 Suche")) + 3, 24); });
  Run();
  EXPECT_EQ(state->start, 1);
  EXPECT_EQ(state->destination, 2);

  // The menu "Karte" opened by a click on its title, its fifth item
  // "Suche starten" (row 6, under the menu's top frame) chosen by a click.
  state->route.lastSearch.start = 0;
  stages.clear();
  h.Type(u8"Bonn").Keys({kKeyTab}).Type(u8"Zell");
  Then([this] { h.Click(24, 0).Click(26, 6); });
  Run();
  EXPECT_EQ(state->start, 2);
  EXPECT_EQ(state->destination, 4);
}

TEST_F(RouteInputScreenTest, AnEmptyStartOrDestinationOnlyMovesTheFocus) {
  // F9 with nothing typed: the start line keeps the focus. With only the
  // start, the start is found and the destination line gets the focus.
  h.Keys({kKeyF9, kKeyF1}).Type(u8"Bonn").Keys({kKeyF9, kKeyF1, kKeyEsc, 'j'});
  Run();
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].topic, "Startort");
  EXPECT_EQ(snaps[1].topic, "Zielort");
  EXPECT_FALSE(snaps[1].Shows("Startort wird gesucht"));
}

TEST_F(RouteInputScreenTest, AnUnknownNameShowsTheProblemBoxAndKeepsTheLine) {
  h.Type(u8"Xyzzyq").Keys({kKeyTab}).Type(u8"Bonn").Keys({kKeyF9, kKeyF1, kKeyReturn, kKeyF1,
                                                              kKeyEsc, 'j'});
  Run();
  ASSERT_EQ(snaps.size(), 2u);
  const Snapshot& box = snaps[0];
  EXPECT_EQ(box.topic, "Suchoptionen");
  // The box at (15, 16) .. (75, 18), yellow on red, titled "Problem".
  EXPECT_NE(box.Row(15).find(" Problem "), std::string::npos);
  EXPECT_EQ(box.Cells(14, 15, 1), Screen(u8"╔"));
  const int row = box.FindRow("Xyzzyq nicht gefunden");
  EXPECT_EQ(row, 17);
  EXPECT_EQ(box.Attr(40, 17), 0x4E);
  EXPECT_FALSE(box.Shows("Startort wird gesucht"));
  // Acknowledged: the start line has the focus again and keeps its text.
  EXPECT_EQ(snaps[1].topic, "Startort");
  EXPECT_EQ(snaps[1].Cells(kWx + 11, kWy + 1, 6), "Xyzzyq");
  EXPECT_FALSE(snaps[1].Shows("nicht gefunden"));
  EXPECT_EQ(outcome, RouteInputOutcome::kQuit);
}

TEST_F(RouteInputScreenTest, TheClearButtonEmptiesBothLines) {
  state->route.lastSearch = {1, 2, {0, 100, 0}};
  h.Keys({kKeyF1});
  Then([this] { h.Click(kWx + 44, kWy + 9); });
  Then([this] { h.Keys({kKeyEsc, 'j'}); });
  Run();
  ASSERT_EQ(snaps.size(), 2u);
  // Opened with the last search's names and weights.
  EXPECT_EQ(snaps[0].Cells(kWx + 11, kWy + 1, 7), "Aachen ");
  EXPECT_EQ(snaps[0].Cells(kWx + 10, kWy + 2, 5), "Bonn ");
  EXPECT_EQ(snaps[0].Cells(kWx + 47, kWy + 5, 5), "100 %");
  EXPECT_EQ(snaps[1].topic, "Startort");
  EXPECT_EQ(snaps[1].Cells(kWx + 11, kWy + 1, 41), std::string(41, ' '));
  EXPECT_EQ(snaps[1].Cells(kWx + 10, kWy + 2, 41), std::string(41, ' '));
}

TEST_F(RouteInputScreenTest, EscAsksAndWeiterMachenKeepsTheTexts) {
  h.Type(u8"Aachen").Keys({kKeyEsc, kKeyF1, 'n', kKeyF1, kKeyEsc, 'j'});
  Run();
  ASSERT_EQ(snaps.size(), 2u);
  const Snapshot& q = snaps[0];
  EXPECT_EQ(q.topic, "Programmende");
  EXPECT_TRUE(q.Shows("Programm beenden ?"));
  EXPECT_TRUE(q.Shows("J Programm beenden"));
  EXPECT_TRUE(q.Shows("N Weiter machen"));
  EXPECT_EQ(snaps[1].topic, "Startort");
  EXPECT_EQ(snaps[1].Cells(kWx + 11, kWy + 1, 6), "Aachen");
  EXPECT_FALSE(snaps[1].Shows("Programm beenden ?"));
  EXPECT_EQ(outcome, RouteInputOutcome::kQuit);
}

TEST_F(RouteInputScreenTest, TheCloseBoxAltXAndTheMenuItemAskToo) {
  // Close box: column x1 .. x1 + 2 of the top frame row.
  h.Click(kWx + 1, kWy - 1);
  Then([this] { h.Keys({'n', kKeyAltX, kKeyF1, 'n', kKeyAltS, 'e', kKeyF1, 'j'}); });
  Run();
  ASSERT_GE(snaps.size(), 3u);
  EXPECT_TRUE(snaps[0].Shows("Programm beenden ?"));
  EXPECT_TRUE(snaps[1].Shows("Programm beenden ?"));
  EXPECT_TRUE(snaps[2].Shows("Programm beenden ?"));
  EXPECT_EQ(snaps[2].topic, "Programmende");
  EXPECT_EQ(outcome, RouteInputOutcome::kQuit);
}

TEST_F(RouteInputScreenTest, ConfirmQuitAnswers) {
  h.Keys({'j'});
  EXPECT_TRUE(ConfirmQuit(h.tk(), state->settings.windows));
  h.Keys({'n'});
  EXPECT_FALSE(ConfirmQuit(h.tk(), state->settings.windows));
  h.Keys({kKeyEsc});
  EXPECT_FALSE(ConfirmQuit(h.tk(), state->settings.windows));
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RouteInputScreenTest, CtrlUTypesASpecialCharacterAndMarksTheMode) {
  h.Keys({kKeyCtrlU, kKeyF1, 'a', kKeyF1, kKeyEsc, 'j'});
  Run();
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].Cells(79, 24, 1), Screen(u8"æ"));
  EXPECT_EQ(snaps[1].Cells(kWx + 11, kWy + 1, 1), Screen(u8"å"));
  EXPECT_EQ(snaps[1].Cells(79, 24, 1), " ");
}

TEST_F(RouteInputScreenTest, CtrlOTypesThePlaceStoredOnALetter) {
  state->settings.placeKeys.names[1] = "Bonn";
  h.Keys({kKeyCtrlO, kKeyF1, 'b', kKeyF1, kKeyCtrlO, 'B', kKeyF1, kKeyEsc, 'j'});
  Run();
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(snaps[0].Cells(79, 24, 1), "O");
  EXPECT_EQ(snaps[1].Cells(kWx + 11, kWy + 1, 5), "Bonn ");
  // An upper-case letter is typed as it is.
  EXPECT_EQ(snaps[2].Cells(kWx + 11, kWy + 1, 6), "BonnB ");
}

TEST_F(RouteInputScreenTest, F8AndShiftF8AndTheirItemsOpenTheSpeedAndCostWindows) {
  std::vector<std::string> calls;
  services.speedDialog = [&] { calls.push_back("speeds"); };
  services.costDialog = [&] { calls.push_back("costs"); };
  h.Keys({kKeyF8, kKeyShiftF8, kKeyAltO, 'g', kKeyAltO, 'k', kKeyEsc, 'j'});
  Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"speeds", "costs", "speeds", "costs"}));
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RouteInputScreenTest, ChangedSpeedsMakeTheNextScreenStartEmpty) {
  // A route searched before: the screen opens with its places.
  state->route.lastSearch.start = 1;
  state->route.lastSearch.destination = 2;
  state->route.lastSearch.weights = RouteWeights{50, 50, 0};
  h.Keys({kKeyF1, kKeyEsc, 'j'});
  Run();
  EXPECT_EQ(Snap(0).Cells(kWx + 11, kWy + 1, 6), "Aachen");
  // F8, 100 on the fast motorway, Return: the speeds change and the last
  // search is dropped, so the next screen starts empty with 100/0/0.
  h.Keys({kKeyF8, kKeyCtrlY}).Type(u8"100").Keys({kKeyReturn, kKeyEsc, 'j'});
  Run();
  EXPECT_EQ(state->settings.speeds.kmh[0], 100);
  EXPECT_EQ(state->route.lastSearch.start, 0);
  h.Keys({kKeyF1, kKeyEsc, 'j'});
  Run();
  EXPECT_EQ(Snap(1).Cells(kWx + 11, kWy + 1, 6), "      ");
  EXPECT_EQ(Snap(1).Cells(kWx + 47, kWy + 4, 5), "100 %");
  // The cost window with Esc keeps everything.
  const CostFactors before = state->settings.costs;
  h.Keys({kKeyShiftF8, kKeyF1, kKeyEsc, kKeyEsc, 'j'});
  Run();
  EXPECT_EQ(Snap(2).topic, "Kostenfaktoren");
  EXPECT_EQ(state->settings.costs, before);
  EXPECT_FALSE(h.ScriptRanOut());
}

}  // namespace
}  // namespace kw::test
