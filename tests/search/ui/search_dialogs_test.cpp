// The dialogs of the place search on the virtual console: the search options
// with their six switches, the places stored on the letter keys, and the
// search options reached from the restriction step of the selection list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/place_search.h"
#include "search/ui/location_index_window.h"
#include "search/ui/place_keys_dialog.h"
#include "search/ui/search_options_dialog.h"
#include "search/ui/selection_list_window.h"
#include "shell/screen_fixture.h"
#include "support/screen_picture.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/menu.h"

namespace kw::test {
namespace {

// ---- search options: window at its default (3, 3) ----

constexpr int kOx = 3;
// The window's content starts at (3, 3); its frame lies one row above, so the title and the close
// box are looked for on kOy - 1.
constexpr int kOy = 3;

// A test first queues its keys, then runs the dialog with Edit, which works them off before it
// returns. F1 in the script leaves a snapshot of the screen at that moment, read afterwards with
// Snap(0); Esc or Return after it closes the dialog.
class SearchOptionsTest : public ScreenTest {
 protected:
  // True when the dialog was accepted, false when it was left; the switches are read from and
  // written back to the settings of the fixture's state.
  bool Edit() { return EditSearchOptions(h.tk(), state->settings.search, state->settings.windows); }
  SearchOptions& options() { return state->settings.search; }
};

TEST_F(SearchOptionsTest, ShowsTheSixSwitchesAsTheyAre) {
  // Both values are the opposite of what the fixture starts with, so the [J] for street names and
  // the [N] for partial words below must come from the options passed in.
  options().streetNames = true;
  options().partialWords = false;
  h.Keys({kKeyF1, kKeyEsc});
  EXPECT_FALSE(Edit());
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.topic, "Suchoptionen");
  EXPECT_NE(s.Row(kOy - 1).find(" Suchoptionen "), std::string::npos);
  const std::vector<std::u8string_view> rows = {
      u8"[J] Textersetzungsdatei benutzen", u8"[N] nach Teilworten suchen",  u8"[J] Fehlerkorrektur versuchen",
      u8"[J] Straßennamen suchen",          u8"[J] Jokerzeichen benutzen",   u8"[N] Groß-/Kleinschreibung beachten"};
  // The boxes stand on every second row: i = 0 gives row 5, i = 5 gives row 15. "[J] " takes the
  // four cells from kOx + 3, so the label begins at kOx + 7, and in all six labels this first
  // letter is the hot key.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int y = kOy + 2 + 2 * static_cast<int>(i);
    const std::string expected = Screen(rows[i]);
    // The width is counted on the decoded text, not on the string's own length, because cells are
    // compared here.
    EXPECT_EQ(s.Cells(kOx + 3, y, static_cast<int>(Snapshot::Decode(expected).size())), expected) << i;
    // The hot-key letter light green, the rest white, on cyan.
    EXPECT_EQ(s.Attr(kOx + 7, y), 0x3A) << i;
    EXPECT_EQ(s.Attr(kOx + 8, y), 0x3F) << i;
  }
  // This is the J or N between the brackets of the second box, yellow on cyan; the focus is still
  // on the first box.
  EXPECT_EQ(s.Attr(kOx + 4, kOy + 4), 0x3E);
  EXPECT_EQ(s.Cells(kOx + 2, kOy + 15, 8), "   OK   ");
  EXPECT_EQ(s.Cells(kOx + 20, kOy + 15, 9), " Abbruch ");
  // A find result of 0 also proves that the hints begin in column 0, not merely that they are
  // present.
  EXPECT_EQ(s.Row(24).find(" F1 Hilfe  Return Benutzen  Esc Abbruch "), 0u);
  // Esc left the switches alone.
  EXPECT_TRUE(options().streetNames);
  EXPECT_FALSE(options().partialWords);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(SearchOptionsTest, UpDownAndAltLettersReachEverySwitch) {
  // Up on the first box does nothing; Space toggles "Textersetzung"; Down,
  // Space "Teilworte"; four Downs reach the last box and a fifth stays
  // there, Space "Groß/Klein"; Alt+S, Alt+F, Alt+J toggle their boxes;
  // Alt+T, Alt+N, Alt+G only move the focus.
  h.Keys({kKeyUp, ' ', kKeyDownE0, ' ', kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, ' '});
  // With these keys each of the six boxes has had exactly one Space. The last three letters get
  // none, so a hot key that toggled as well as moved would flip its box back and fail the
  // comparison. Return is then pressed on a check box and still accepts.
  h.Keys({kKeyAltS, ' ', kKeyAltF, ' ', kKeyAltJ, ' ', kKeyAltT, kKeyAltN, kKeyAltG, kKeyReturn});
  EXPECT_TRUE(Edit());
  // All six fields are set, each to the opposite of its starting value, so the comparison does not
  // depend on the defaults of SearchOptions.
  SearchOptions expected;
  expected.useSubstitutionFile = false;
  expected.partialWords = false;
  expected.errorCorrection = false;
  expected.streetNames = true;
  expected.wildcards = false;
  expected.caseSensitive = true;
  EXPECT_EQ(options(), expected);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(SearchOptionsTest, UpAndDownDoNotReachTheButtons) {
  // Down five times and Up once from the last box: on "Jokerzeichen".
  h.Keys({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyUpE0, ' ', kKeyReturn});
  // Five Downs lead from the first box to the sixth, a further one stays there, and Up lands on
  // the fifth. If Down went on to the buttons, Up would only come back to the sixth box, and Space
  // would change caseSensitive instead of wildcards.
  EXPECT_TRUE(Edit());
  EXPECT_FALSE(options().wildcards);
  EXPECT_FALSE(options().caseSensitive);
}

// One way of closing the dialog. The name becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct ExitCase {
  std::string name;
  std::vector<std::uint16_t> keys;  // after Space toggled the first box
  // Both the expected result of Edit and whether the toggled switches are kept.
  bool accepted;
};

class SearchOptionsExit : public SearchOptionsTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SearchOptionsExit, AcceptsOrLeavesTheSwitchesAlone) {
  const ExitCase& c = GetParam();
  // Turns off the first two boxes, which both start on, and leaves the focus on the second; the
  // Tab counts of the cases start from there.
  h.Keys({' ', kKeyDown, ' '});
  for (std::uint16_t k : c.keys) h.Keys({k});
  EXPECT_EQ(Edit(), c.accepted);
  // Accepted means the switch is now off, left means it is still on, hence the negation.
  EXPECT_EQ(options().useSubstitutionFile, !c.accepted);
  EXPECT_EQ(options().partialWords, !c.accepted);
  // The column is in the settings after either way out, even when the switches were discarded.
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kSearchOptions), kOx);
  EXPECT_FALSE(h.ScriptRanOut());
}

// Tab x5 from the second box reaches "  OK  ", x6 "Abbruch".
INSTANTIATE_TEST_SUITE_P(
    Ways, SearchOptionsExit,
    ::testing::Values(ExitCase{"ReturnOnABox", {kKeyReturn}, true}, ExitCase{"EscOnABox", {kKeyEsc}, false},
                      ExitCase{"ReturnOnOk", {kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyReturn}, true},
                      ExitCase{"ReturnOnAbbruch",
                               {kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyReturn}, false},
                      ExitCase{"EscOnOk", {kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyEsc}, false}),
    [](const auto& param) { return param.param.name; });

TEST_F(SearchOptionsTest, TheButtonsAndTheCloseBoxByMouse) {
  h.Keys({' '});
  // The click is a later step, so the Space before it has already reached the dialog. Column kOx +
  // 4 lies inside the OK button, which covers kOx + 2 to kOx + 9.
  Then([this] { h.Click(kOx + 4, kOy + 15); });
  EXPECT_TRUE(Edit());
  EXPECT_FALSE(options().useSubstitutionFile);
  // Each round starts with no steps left from the one before.
  stages.clear();
  h.Keys({' '});
  Then([this] { h.Click(kOx + 22, kOy + 15); });
  EXPECT_FALSE(Edit());
  stages.clear();
  // The first round stored this switch as off, so Space turns it on in the dialog only, and
  // closing by the frame must not store that.
  h.Keys({' '});
  Then([this] { h.Click(kOx + 1, kOy - 1); });
  EXPECT_FALSE(Edit());
  EXPECT_FALSE(options().useSubstitutionFile);
}

TEST_F(SearchOptionsTest, TheMenuBarIsTakenOffWhileTheDialogIsOpen) {
  MenuBar bar = MenuTemplate;
  bar.alwaysShown = true;
  bar.menus[0].title = "~Datei";
  bar.menus[0].items[0] = "~Ende";
  SetMenuBar(h.tk(), bar);
  // Without a visible bar to begin with, its absence in the snapshot below would prove nothing.
  ASSERT_NE(h.Row(0).find("Datei"), std::string::npos);
  h.Keys({kKeyF1, kKeyEsc});
  Edit();
  EXPECT_EQ(Snap(0).Row(0).find("Datei"), std::string::npos);
  // Snap(0) shows the screen while the dialog was open, h.Row the screen as it is now, with the
  // bar drawn again.
  EXPECT_NE(h.Row(0).find("Datei"), std::string::npos);
  EXPECT_EQ(h.tk().menuBar, &bar);
  // The toolkit keeps a pointer to the local bar, so it has to be detached before bar goes out of
  // scope.
  RemoveMenuBar(h.tk());
}

// ---- places on keys: window at its default (4, 3) ----

constexpr int kKx = 4;
// The letters stand in two columns of 13 rows, A to M at kKx + 1 and N to Z at kKx + 36, from kKy
// + 1 down. X, the eleventh of its column, is on kKy + 11.
constexpr int kKy = 3;

// Place ids count from 1 in this order, so 3 is Bonn and 4 is Zell.
const std::vector<std::string_view> kPlaces = {"Aachen", "Berlin", "Bonn", "Zell"};

class PlaceKeysTest : public ScreenTest {
 protected:
  // Index 1 is the letter B, so each test starts with Berlin stored there and, as the tests rely
  // on, nothing on A.
  PlaceKeysTest() : places(MemoryPlaceSource::FromNames(kPlaces)) {
    state->settings.placeKeys.names[1] = std::string_view("Berlin");
  }
  bool Edit() {
    // The context is built anew for each run, so a test sets flags and services before it calls
    // Edit.
    PlaceKeysContext ctx{state->settings.placeKeys, state->settings.windows, places, flags, &services};
    return EditPlaceKeys(h.tk(), ctx);
  }
  // Takes small letters from 'a' to 'z' only; anything else would index outside the 26 names.
  std::string Key(char letter) const {
    return state->settings.placeKeys.names[static_cast<std::size_t>(letter - 'a')].str();
  }
  MemoryPlaceSource places;
  WindowOpenFlags flags;
};

TEST_F(PlaceKeysTest, ShowsTheLettersAndTheStoredNames) {
  // The service is there for the F4 hint expected below; F4 itself is not pressed, so the empty
  // choice is never used.
  services.locationIndex = [](const LocationIndexRequest&) { return LocationIndexChoice{}; };
  h.Keys({kKeyF1, kKeyEsc});
  EXPECT_FALSE(Edit());
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.topic, "Orte auf Tasten speichern");
  EXPECT_NE(s.Row(kKy - 1).find(" Orte auf Tasten speichern "), std::string::npos);
  EXPECT_EQ(s.Cells(kKx + 1, kKy + 1, 2), "A ");
  EXPECT_EQ(s.Cells(kKx + 1, kKy + 13, 1), "M");
  EXPECT_EQ(s.Cells(kKx + 36, kKy + 1, 1), "N");
  EXPECT_EQ(s.Cells(kKx + 36, kKy + 13, 1), "Z");
  EXPECT_EQ(s.Attr(kKx + 1, kKy + 1), 0x3A);
  EXPECT_EQ(s.Cells(kKx + 3, kKy + 2, 7), "Berlin ");
  EXPECT_EQ(s.Attr(kKx + 4, kKy + 2), 0x1E);
  EXPECT_EQ(s.Attr(kKx + 40, kKy + 13), 0x1E);
  EXPECT_EQ(s.Cells(kKx + 5, kKy + 15, 15), "       OK      ");
  EXPECT_EQ(s.Row(24).find(" F1 Hilfe  F4 Index  Return Benutzen  Esc Abbruch "), 0u);
  EXPECT_EQ(Key('b'), "Berlin");
}

TEST_F(PlaceKeysTest, TheWindowAndItsHintsAsAPicture) {
  services.locationIndex = [](const LocationIndexRequest&) { return LocationIndexChoice{}; };
  h.Keys({kKeyF1, kKeyEsc});
  EXPECT_FALSE(Edit());
  const Snapshot& s = Snap(0);
  // The rectangle starts one cell up and left of the window's origin to take in the frame: 73
  // columns by 19 rows.
  EXPECT_EQ(TextPicture(s, {kKx - 1, kKy - 1, 73, 19}), Picture(u8R"(
╔[■]═══════════════════ Orte auf Tasten speichern ══════════════════════╗
║                                                                       ║
║ A                                  N                                  ║
║ B Berlin                           O                                  ║
║ C                                  P                                  ║
║ D                                  Q                                  ║
║ E                                  R                                  ║
║ F                                  S                                  ║
║ G                                  T                                  ║
║ H                                  U                                  ║
║ I                                  V                                  ║
║ J                                  W                                  ║
║ K                                  X                                  ║
║ L                                  Y                                  ║
║ M                                  Z                                  ║
║                                                                       ║
║            OK      ▄                       Abbruch    ▄               ║
║      ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀                    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀               ║
╚═══════════════════════════════════════════════════════════════════════╝
)"));
  EXPECT_EQ(TextPicture(s, {0, 24, 80, 1}), Picture(u8R"(
 F1 Hilfe  F4 Index  Return Benutzen  Esc Abbruch
)"));
  // Frame and letters on cyan, the lines yellow on blue, the buttons yellow
  // on green with their shadow; on the hint line the keys light green and
  // their texts yellow, on blue.
  const std::initializer_list<ColourLetter> legend = {{'w', 0x3F}, {'g', 0x3A}, {'l', 0x1E}, {'B', 0x2E},
                                                      {'s', 0x38}, {'k', 0x1A}, {'b', 0x10}, {'e', 0x1F}};
  EXPECT_EQ(ColourPicture(s, {kKx - 1, kKy - 1, 73, 3}, legend), R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwgwlllllllllllllllllllllllllllllllwwgwlllllllllllllllllllllllllllllllwww
)");
  EXPECT_EQ(ColourPicture(s, {kKx - 1, kKy + 15, 73, 1}, legend), R"(
wwwwwwBBBBBBBBBBBBBBBswwwwwwwwwwwwwwwwwwwBBBBBBBBBBBBBBBswwwwwwwwwwwwwwww
)");
  // A hint's key colour includes the blank on both sides and its text colour the blank after it: "
  // F1 " is four k, "Hilfe " six l. The four hints fill 50 cells, the rest of the row is empty.
  EXPECT_EQ(ColourPicture(s, {0, 24, 80, 1}, legend), R"(
kkkkllllllkkkkllllllkkkkkkkklllllllllkkkkkllllllllbbbbbbbbbbbbbbbbbbbbbbbbbbbbbe
)");
}

TEST_F(PlaceKeysTest, ReturnStoresEveryLineAndAltXMovesToTheXLine) {
  // "Köln" on A (the focus starts there); Alt+X: the X line, not the end
  // of the program; "Xanten"; Return.
  h.Type(u8"Köln").Keys({kKeyAltX}).Type(u8"Xanten").Keys({kKeyReturn});
  EXPECT_TRUE(Edit());
  // Names are stored in code page 437, so the expected text is converted before comparing.
  EXPECT_EQ(Key('a'), Utf8ToCp437(std::u8string_view(u8"Köln")));
  EXPECT_EQ(Key('x'), "Xanten");
  EXPECT_EQ(Key('b'), "Berlin");
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kPlaceKeys), kKx);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(PlaceKeysTest, EscInAnyLineDiscardsAllEdits) {
  // Three lines are changed, one of them already filled and one in the right column, and Esc comes
  // on the last; none of the changes may be stored.
  h.Type(u8"Aue").Keys({kKeyAltB, kKeyCtrlBackspace}).Type(u8"Bonn").Keys({kKeyAltQ}).Type(u8"Q").Keys({kKeyEsc});
  EXPECT_FALSE(Edit());
  EXPECT_EQ(Key('a'), "");
  EXPECT_EQ(Key('b'), "Berlin");
  EXPECT_EQ(Key('q'), "");
}

TEST_F(PlaceKeysTest, TheButtonsAndTheCloseBox) {
  h.Type(u8"Aue");
  // The two ways that discard come first: A must still be empty after each, and only the OK click
  // at the end fills it.
  Then([this] { h.Click(kKx + 44, kKy + 15); });
  EXPECT_FALSE(Edit());
  EXPECT_EQ(Key('a'), "");
  stages.clear();
  h.Type(u8"Aue");
  Then([this] { h.Click(kKx + 1, kKy - 1); });
  EXPECT_FALSE(Edit());
  EXPECT_EQ(Key('a'), "");
  stages.clear();
  h.Type(u8"Aue");
  Then([this] { h.Click(kKx + 10, kKy + 15); });
  EXPECT_TRUE(Edit());
  EXPECT_EQ(Key('a'), "Aue");
}

TEST_F(PlaceKeysTest, F4AndCtrlF4TakeAPlaceFromTheIndexIntoTheFocusedLine) {
  std::vector<std::string> requests;
  services.locationIndex = [&](const LocationIndexRequest& r) {
    requests.push_back(std::string(r.prefix) + (r.offerDestination ? " both" : " one") +
                       (r.isStart ? " start" : " destination"));
    // The request was recorded just above, so the first call sees size 1 and gives Zell, the
    // second gives Bonn.
    return LocationIndexChoice{static_cast<PlaceId>(requests.size() == 1 ? 4 : 3), true};
  };
  int options = 0;
  services.searchOptions = [&] { ++options; };
  // F4 on the C line: Zell; Ctrl+F4 on the D line with "Bo": Bonn; F5 and
  // Shift+F5 open the search options.
  h.Keys({kKeyAltC, kKeyF4, kKeyAltD}).Type(u8"Bo").Keys({kKeyCtrlF4, kKeyF5, kKeyShiftF5, kKeyReturn});
  EXPECT_TRUE(Edit());
  // The first entry begins with a blank because the C line was empty; the text already typed in D
  // is passed on as the prefix.
  EXPECT_EQ(requests, (std::vector<std::string>{" one start", "Bo one start"}));
  EXPECT_EQ(Key('c'), "Zell");
  // The chosen name replaces the typed "Bo"; it is not appended to it.
  EXPECT_EQ(Key('d'), "Bonn");
  EXPECT_EQ(options, 2);
}

TEST_F(PlaceKeysTest, WhileTheIndexIsOpenF4IsNotOffered) {
  int calls = 0;
  services.locationIndex = [&](const LocationIndexRequest&) {
    ++calls;
    return LocationIndexChoice{1, true};
  };
  // Had either key still reached the service, place 1 would have put Aachen on the A line, which
  // is checked to be empty.
  flags.indexOpen = true;
  h.Keys({kKeyF4, kKeyCtrlF4, kKeyF1, kKeyReturn});
  EXPECT_TRUE(Edit());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Snap(0).Row(24).find("Index"), std::string::npos);
  EXPECT_EQ(Key('a'), "");
}

TEST_F(PlaceKeysTest, CtrlOInsertsAStoredNameIntoAnotherLine) {
  h.Keys({kKeyAltC, kKeyCtrlO}).Type(u8"b").Keys({kKeyReturn});
  EXPECT_TRUE(Edit());
  // The letter after Ctrl+O names the key whose place is inserted; taken as text, it would have
  // left "b" on the C line.
  EXPECT_EQ(Key('c'), "Berlin");
}

// ---- the restriction step reaches the search options ----

TEST_F(ScreenTest, TheRestrictionWindowOpensTheSearchOptionsOnF5) {
  // Two of the names answer "bad", so the selection list opens instead of a place being chosen at
  // once.
  const MemoryPlaceSource places = MemoryPlaceSource::FromNames({"Bad Aibling", "Bad Ems", "Bonn"});
  int options = 0;
  services.searchOptions = [&] { ++options; };
  // The list for "bad"; F4: the restriction window; F5; F1 looks; Esc, Esc.
  h.Keys({kKeyF4, kKeyF5, kKeyF1, kKeyEsc, kKeyEsc});
  PlaceSelection sel{places, state->settings.search, "", state->settings.windows, state->quitRequested, &services};
  EXPECT_EQ(SelectPlace(h.tk(), sel, "bad").outcome, SelectOutcome::kLeft);
  EXPECT_EQ(options, 1);
  // F1 came after F5, so this topic shows that the restriction window is still the active one once
  // the options have returned.
  EXPECT_EQ(Snap(0).topic, Screen(u8"Ortsliste einschränken"));
  EXPECT_EQ(Snap(0).Row(24).find(Screen(u8" F1 Hilfe  F5 Optionen  Return Einschränken  Esc Abbruch ")), 0u);
}

}  // namespace
}  // namespace kw::test
