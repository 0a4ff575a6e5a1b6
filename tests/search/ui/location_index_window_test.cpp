// The location index on the virtual console: its drawing, the quick search
// on typed letters and on the alphabet block, the cursor keys, the scroll
// column, taking a place by buttons and menu, and the search dialog with its
// input modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "map/place_names.h"
#include "search/ui/index_quick_search.h"
#include "search/ui/input_mode.h"
#include "search/ui/location_index_window.h"
#include "shell/screen_fixture.h"
#include "support/screen_picture.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

// The index window's inner origin on the screen (default column 1, row 2).
constexpr int kWx = 1;
constexpr int kWy = 2;

// A place source that counts the names read, so that a test sees how far a
// search walks.
class CountingSource final : public PlaceNameSource {
 public:
  explicit CountingSource(const PlaceNameSource& inner) : inner_(inner) {}
  std::uint16_t PlaceCount() const override { return inner_.PlaceCount(); }
  ShortStr<kMaxPlaceName> DisplayNameOf(PlaceId k) const override {
    ++reads;
    return inner_.DisplayNameOf(k);
  }
  void NamesOf(PlaceId k, PlaceNames& out) const override { inner_.NamesOf(k, out); }
  mutable int reads = 0;

 private:
  const PlaceNameSource& inner_;
};

// Names in index order: the CP437 forms of the UTF-8 texts, sorted as the
// map stores them.
std::vector<std::string> IndexOrder(const std::vector<std::string>& utf8) {
  std::vector<std::string> names;
  for (const std::string& n : utf8) names.push_back(Utf8ToCp437(n));
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CompareIndexNames(a, b) < 0; });
  return names;
}

MemoryPlaceSource Source(const std::vector<std::string>& names) {
  std::vector<std::string_view> views(names.begin(), names.end());
  return MemoryPlaceSource::FromNames(views);
}

// Numbered names "Ort 00001" .. in index order.
std::vector<std::string> Numbered(std::string_view stem, int count, int first = 1) {
  std::vector<std::string> names;
  char digits[16];
  for (int i = 0; i < count; ++i) {
    std::snprintf(digits, sizeof digits, "%05d", first + i);
    names.push_back(std::string(stem) + digits);
  }
  return names;
}

const std::vector<std::string> kSmall = {
    "Aachen", "A7 Dreieck Hamburg-Nordwest", "Berlin", "Bonn", "Bremen", "Hamburg", "München", "Nürnberg",
    "E45 Kreuz Nürnberg", "Zell",
};

class LocationIndexTest : public ScreenTest {
 protected:
  explicit LocationIndexTest(int rows = 25) : ScreenTest(80, rows) {}

  void UsePlaces(const std::vector<std::string>& names) {
    names_ = names;
    places_ = std::make_unique<MemoryPlaceSource>(Source(names_));
  }

  PlaceId Run(std::string_view prefix = "", bool offerStart = true, bool offerDestination = true) {
    const std::string cp = Utf8ToCp437(prefix);
    PlaceSelection sel{*places_, state->settings.search, "", state->settings.windows, state->quitRequested, &services};
    LocationIndexContext ctx{sel, flags, state->settings.placeKeys, state->quitRequested, information};
    return LocationIndexWindow(h.tk(), ctx, {cp, offerStart, offerDestination}, isStart);
  }

  // The place name at a list row of a snapshot, without trailing blanks.
  static std::string NameAt(const Snapshot& s, int row) {
    std::string t = s.Cells(kWx + 1, kWy + row, 41);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  std::string Name(PlaceId k) const { return Cp437ToUtf8Bytes(places_->DisplayNameOf(k).view()); }
  // The place number of a UTF-8 name.
  PlaceId Id(std::string_view utf8) const {
    for (PlaceId k = 1; k <= places_->PlaceCount(); ++k)
      if (Name(k) == utf8) return k;
    ADD_FAILURE() << "no place " << utf8;
    return 0;
  }

  std::vector<std::string> names_;
  std::unique_ptr<MemoryPlaceSource> places_;
  WindowOpenFlags flags;
  std::function<bool(std::string_view)> information;
  bool isStart = true;
};

TEST_F(LocationIndexTest, DrawsTheListTheScrollColumnAndTheAlphabet) {
  UsePlaces(IndexOrder(kSmall));
  information = [](std::string_view name) { return name == "Bonn"; };
  services.roadConnections = [](std::string_view) {};
  services.placeInformation = [](std::string_view) {};
  h.Keys({kKeyF1, kKeyEsc});
  EXPECT_EQ(Run(), 0);
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.topic, "Index");
  EXPECT_NE(s.Row(kWy - 1).find(" Ortsindex "), std::string::npos);
  // Fewer places than rows: the list starts at place 1 and the rows below
  // the last place are blank.
  for (PlaceId k = 1; k <= 10; ++k) EXPECT_EQ(NameAt(s, k - 1), Name(k)) << k;
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 10, 42), std::string(42, ' '));
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 20, 42), std::string(42, ' '));
  // Black on light grey; the cursor row (place 1) light blue.
  EXPECT_EQ(s.Attr(kWx + 1, kWy + 1), 0x70);
  EXPECT_EQ(s.Attr(kWx + 1, kWy), 0x79);
  // The "i" beside the place with an information page.
  const int bonn = Id("Bonn") - 1;
  EXPECT_EQ(s.Cells(kWx + 42, kWy + bonn, 1), "i");
  EXPECT_EQ(s.Cells(kWx + 42, kWy + bonn + 1, 1), " ");
  // Scroll column: up arrows above the blank middle row 10, down arrows below.
  EXPECT_EQ(s.Cells(kWx + 43, kWy, 1), Screen(u8"↑"));
  EXPECT_EQ(s.Cells(kWx + 43, kWy + 9, 1), Screen(u8"↑"));
  EXPECT_EQ(s.Cells(kWx + 43, kWy + 10, 1), " ");
  EXPECT_EQ(s.Cells(kWx + 43, kWy + 11, 1), Screen(u8"↓"));
  EXPECT_EQ(s.Cells(kWx + 43, kWy + 20, 1), Screen(u8"↓"));
  EXPECT_EQ(s.Cells(kWx + 45, kWy, 13), "ABCDEFGHIJKLM");
  EXPECT_EQ(s.Cells(kWx + 45, kWy + 1, 13), "NOPQRSTUVWXYZ");
  EXPECT_EQ(s.Cells(kWx + 45, kWy + 2, 13), Screen(u8"<────────────"));
  // Buttons at column 45.
  EXPECT_EQ(s.Cells(kWx + 45, kWy + 4, 10), "  Suchen  ");
  EXPECT_EQ(s.Cells(kWx + 45, kWy + 8, 10), " Startort ");
  EXPECT_EQ(s.Cells(kWx + 45, kWy + 13, 10), " Zielort  ");
  EXPECT_EQ(s.Cells(kWx + 45, kWy + 18, 9), " Abbruch ");
  for (std::u8string_view hint : {u8"F1 Hilfe", u8"F4 Suchen", u8"F6 Straßen", u8"F7 Informationen", u8"Esc Abbruch"})
    EXPECT_NE(s.Row(24).find(Screen(hint)), std::string::npos);
  for (std::string_view menu : {"System", "Karte", "Position"}) EXPECT_NE(s.Row(0).find(menu), std::string::npos);
  // The window is gone, the flag cleared, the column remembered.
  EXPECT_FALSE(flags.indexOpen);
  EXPECT_EQ(h.Row(kWy).find("Aachen"), std::string::npos);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(LocationIndexTest, TypedLettersMoveTheCursorAndARefusedLetterChangesNothing) {
  UsePlaces(IndexOrder(kSmall));
  // "b", "r": Bremen with "Br" in white; "x" is refused.
  h.Type(u8"br").Keys({kKeyF1}).Type(u8"x").Keys({kKeyF1, kKeyEsc});
  Run();
  const int bremen = Id("Bremen") - 1;
  for (const Snapshot* s : {&Snap(0), &Snap(1)}) {
    EXPECT_EQ(NameAt(*s, bremen), "Bremen");
    EXPECT_EQ(s->Attr(kWx + 1, kWy + bremen), 0x7F);
    EXPECT_EQ(s->Attr(kWx + 2, kWy + bremen), 0x7F);
    EXPECT_EQ(s->Attr(kWx + 3, kWy + bremen), 0x79);
  }
  EXPECT_EQ(Snap(1).rows, Snap(0).rows);
  EXPECT_EQ(Snap(1).attrs, Snap(0).attrs);
}

TEST_F(LocationIndexTest, TheTextCursorStandsAfterTheTypedPrefixInTheCursorRow) {
  UsePlaces(IndexOrder(kSmall));
  h.Type(u8"br").Keys({kKeyF1, kKeyEsc});
  HideCursor(h.tk());
  Run();
  const int bremen = Id("Bremen") - 1;
  EXPECT_EQ(Snap(0).cursorX, kWx + 3);
  EXPECT_EQ(Snap(0).cursorY, kWy + bremen);
  // Shown there, although the caller had hidden it; hidden again after.
  EXPECT_TRUE(Snap(0).cursorShown);
  EXPECT_TRUE(h.console().CursorHidden());
}

TEST_F(LocationIndexTest, TheJunctionPrefixIsSkippedAndThePrefixLightsUpAfterIt) {
  UsePlaces(IndexOrder(kSmall));
  // "hamburg-" passes over "Hamburg" to the junction place, whose road
  // number and junction word do not count.
  h.Type(u8"hamburg-").Keys({kKeyF1, kKeyEsc});
  Run();
  const int junction = Id("A7 Dreieck Hamburg-Nordwest") - 1;
  const Snapshot& s = Snap(0);
  EXPECT_EQ(NameAt(s, junction), "A7 Dreieck Hamburg-Nordwest");
  // "A7 Dreieck " light blue, "Hamburg-" white, the rest light blue.
  EXPECT_EQ(s.Attr(kWx + 1, kWy + junction), 0x79);
  EXPECT_EQ(s.Attr(kWx + 11, kWy + junction), 0x79);
  EXPECT_EQ(s.Attr(kWx + 12, kWy + junction), 0x7F);
  EXPECT_EQ(s.Attr(kWx + 19, kWy + junction), 0x7F);
  EXPECT_EQ(s.Attr(kWx + 20, kWy + junction), 0x79);
}

TEST_F(LocationIndexTest, APrefixOpensTheIndexAtItsPlaceAndTheStartortButtonTakesIt) {
  UsePlaces(IndexOrder(kSmall));
  h.Keys({kKeyReturn});
  EXPECT_EQ(Run("Nürnberg"), Id("Nürnberg"));
  EXPECT_TRUE(isStart);
}

struct TakeCase {
  std::string name;
  std::vector<std::uint16_t> keys;
  bool startOnEntry;
  bool takenAsStart;
};

class TakingAPlace : public LocationIndexTest, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(TakingAPlace, ReturnsItsNameAndWhichButton) {
  const TakeCase& c = GetParam();
  UsePlaces(IndexOrder(kSmall));
  isStart = c.startOnEntry;
  h.Type(u8"mü");
  for (std::uint16_t k : c.keys) h.Keys({k});
  EXPECT_EQ(Run(), Id("München"));
  EXPECT_EQ(isStart, c.takenAsStart);
  EXPECT_FALSE(h.ScriptRanOut());
}

INSTANTIATE_TEST_SUITE_P(
    ByButtonsAndMenu, TakingAPlace,
    ::testing::Values(TakeCase{"StartortButton", {kKeyReturn}, true, true},
                      TakeCase{"ZielortButtonHasTheFocus", {kKeyReturn}, false, false},
                      TakeCase{"TabToZielort", {kKeyTab, kKeyReturn}, true, false},
                      TakeCase{"MenuStartort", {kKeyAltK, 's'}, false, true},
                      TakeCase{"MenuZielort", {kKeyAltK, 'z'}, true, false}),
    [](const auto& param) { return param.param.name; });

// The pull-down gives an item chosen by its letter even while it is
// switched off; a start or destination the index does not offer is not
// taken that way either.
TEST_F(LocationIndexTest, SwitchedOffTakeItemsTakeNothing) {
  UsePlaces(IndexOrder(kSmall));
  h.Type(u8"b").Keys({kKeyAltK, 'z', kKeyEsc});
  EXPECT_EQ(Run("", true, false), 0);
  h.Type(u8"b").Keys({kKeyAltK, 's', kKeyEsc});
  EXPECT_EQ(Run("", false, true), 0);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(LocationIndexTest, TheZielortButtonByMouseTakesTheDisplayName) {
  UsePlaces(IndexOrder({"Hamburg$2", "Soest+", "Zell"}));
  h.Type(u8"so");
  Then([this] { h.Click(kWx + 47, kWy + 13); });
  EXPECT_EQ(Run(), 2);
  EXPECT_FALSE(isStart);
  EXPECT_EQ(Name(2), "Soest");
}

TEST_F(LocationIndexTest, EscTheAbbruchButtonAndTheCloseBoxTakeNothing) {
  UsePlaces(IndexOrder(kSmall));
  h.Type(u8"b").Keys({kKeyEsc});
  EXPECT_EQ(Run(), 0);
  Then([this] { h.Click(kWx + 47, kWy + 18); });
  EXPECT_EQ(Run(), 0);
  stages.clear();
  Then([this] { h.Click(kWx + 1, kWy - 1); });
  EXPECT_EQ(Run(), 0);
}

TEST_F(LocationIndexTest, BackspaceToEmptyPutsTheCursorOnPlaceOne) {
  UsePlaces(IndexOrder(kSmall));
  h.Type(u8"br").Keys({kKeyBackspace, kKeyF1, kKeyBackspace, kKeyReturn});
  EXPECT_EQ(Run(), 1);
  // One Backspace: "b" still holds the cursor on Berlin.
  EXPECT_EQ(Snap(0).Attr(kWx + 1, kWy + Id("Berlin") - 1), 0x7F);
  EXPECT_EQ(Snap(0).Attr(kWx + 2, kWy + Id("Berlin") - 1), 0x79);
}

TEST_F(LocationIndexTest, DelFirstGoesToPlaceOneAndTwiceTogglesBetweenTwoPositions) {
  UsePlaces(IndexOrder(kSmall));
  h.Keys({kKeyDel, kKeyReturn});
  EXPECT_EQ(Run("Zell"), 1);
  // End, then Del: back to place 1; Del again: place N.
  h.Keys({kKeyEnd, kKeyDel, kKeyReturn});
  EXPECT_EQ(Run(), 1);
  h.Keys({kKeyEnd, kKeyDel, kKeyDel, kKeyReturn});
  EXPECT_EQ(Run(), 10);
  h.Keys({kKeyDown, kKeyDown, kKeyDel, kKeyDelE0, kKeyDel, kKeyReturn});
  EXPECT_EQ(Run(), 2);
}

struct KeyCase {
  std::string name;
  std::string prefix;
  std::vector<std::uint16_t> keys;
  int place;  // the place taken by Return afterwards
};

class CursorKeys : public LocationIndexTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CursorKeys, MoveTheCursorWithinTheIndex) {
  const KeyCase& c = GetParam();
  UsePlaces(Numbered("Ort ", 500));
  for (std::uint16_t k : c.keys) h.Keys({k});
  h.Keys({kKeyReturn});
  EXPECT_EQ(Run(c.prefix), c.place);
}

// 25 rows: a page is 20 places, the cursor row is row 10 of the list.
INSTANTIATE_TEST_SUITE_P(
    Keys, CursorKeys,
    ::testing::Values(KeyCase{"Down", "", {kKeyDown, kKeyDownE0}, 3},
                      KeyCase{"UpLimited", "", {kKeyUp, kKeyUpE0}, 1},
                      KeyCase{"PageDown", "", {kKeyPgDn, kKeyPgDnE0}, 41},
                      KeyCase{"PageUp", "Ort 00100", {kKeyPgUp, kKeyPgUpE0}, 60},
                      KeyCase{"End", "", {kKeyEnd}, 500},
                      KeyCase{"EndForms", "", {kKeyEndE0, kKeyUp, kKeyCtrlPgDnE0}, 500},
                      KeyCase{"Home", "Ort 00300", {kKeyHome}, 1},
                      KeyCase{"HomeForms", "Ort 00300", {kKeyHomeE0, kKeyDown, kKeyCtrlPgUpE0}, 1},
                      KeyCase{"PageTopAndBottom", "Ort 00100", {kKeyCtrlHomeE0}, 90},
                      KeyCase{"PageBottom", "Ort 00100", {kKeyCtrlEndE0}, 110},
                      KeyCase{"AltDown", "", {kKeyAltDown, kKeyAltDown}, 201},
                      KeyCase{"AltUpLimited", "Ort 00150", {kKeyAltUp, kKeyAltUp}, 1},
                      KeyCase{"DownLimited", "", {kKeyEnd, kKeyDown, kKeyPgDn}, 500}),
    [](const auto& param) { return param.param.name; });

TEST_F(LocationIndexTest, TheWheelMovesTheCursorThreePlacesANotchLikeTheArrows) {
  UsePlaces(Numbered("Ort ", 100));
  h.Keys({kKeyF1});
  h.Wheel(kWx + 5, kWy + 3, true).Keys({kKeyF1});
  h.Wheel(kWx + 5, kWy + 3, false).Wheel(70, 1, false).Keys({kKeyF1, kKeyReturn});
  EXPECT_EQ(Run("Ort 00050"), 47);
  const ScreenArea rows{kWx + 1, kWy + 8, 10, 5};
  EXPECT_EQ(TextPicture(Snap(0), rows), R"(
Ort 00048
Ort 00049
Ort 00050
Ort 00051
Ort 00052
)");
  // Down: three places on, the cursor stays on the middle row.
  EXPECT_EQ(TextPicture(Snap(1), rows), R"(
Ort 00051
Ort 00052
Ort 00053
Ort 00054
Ort 00055
)");
  EXPECT_EQ(Snap(1).Attr(kWx + 1, kWy + 10), 0x79);
  // Two notches up, the second with the pointer outside the window.
  EXPECT_EQ(NameAt(Snap(2), 10), "Ort 00047");
}

TEST_F(LocationIndexTest, TheTopRowKeepsTheCursorInTheMiddleExceptNearTheEnds) {
  UsePlaces(Numbered("Ort ", 100));
  h.Keys({kKeyF1, kKeyEnd, kKeyF1, kKeyEsc});
  Run("Ort 00050");
  // Place 50 on the middle row 10, place 40 on top.
  EXPECT_EQ(NameAt(Snap(0), 0), "Ort 00040");
  EXPECT_EQ(NameAt(Snap(0), 10), "Ort 00050");
  // The opening prefix "Ort 00050" is the typed part, in white.
  EXPECT_EQ(Snap(0).Attr(kWx + 9, kWy + 10), 0x7F);
  EXPECT_EQ(Snap(0).Attr(kWx + 10, kWy + 10), 0x79);
  // At the end the last place is on the last row.
  EXPECT_EQ(NameAt(Snap(1), 20), "Ort 00100");
  EXPECT_EQ(NameAt(Snap(1), 0), "Ort 00080");
  EXPECT_EQ(Snap(1).Attr(kWx + 1, kWy + 20), 0x79);
  EXPECT_EQ(Snap(1).Attr(kWx + 1, kWy + 10), 0x70);
}

TEST_F(LocationIndexTest, TheAlphabetBlockTypesLettersAndItsLastRowEmptiesThePrefix) {
  UsePlaces(IndexOrder(kSmall));
  // "B", then "R" from the block: Bremen. The "<" row empties the prefix
  // (the cursor stays); with the prefix empty, "Z" goes to Zell.
  Then([this] { h.Click(kWx + 46, kWy).Click(kWx + 49, kWy + 1); });
  Then([this] { h.Click(kWx + 50, kWy + 2); });
  Then([this] { h.Click(kWx + 57, kWy + 1); });
  Then([this] { h.Keys({kKeyReturn}); });
  EXPECT_EQ(Run(), Id("Zell"));
  const int bremen = Id("Bremen") - 1;
  EXPECT_EQ(Snap(1).Attr(kWx + 2, kWy + bremen), 0x7F);
  EXPECT_EQ(Snap(1).Attr(kWx + 3, kWy + bremen), 0x79);
  // After "<": still on Bremen, nothing white.
  EXPECT_EQ(Snap(2).Attr(kWx + 1, kWy + bremen), 0x79);
}

TEST_F(LocationIndexTest, AClickOnANameMovesTheCursorThere) {
  UsePlaces(IndexOrder(kSmall));
  Then([this] { h.Click(kWx + 10, kWy + 3); });
  Then([this] { h.Keys({kKeyReturn}); });
  EXPECT_EQ(Run(), 4);
}

struct ScrollCase {
  int rows;
  int row;   // window row of the click in the scroll column
  int step;  // expected cursor step
};

class ScrollColumn : public ScreenTest, public ::testing::WithParamInterface<ScrollCase> {
 protected:
  ScrollColumn() : ScreenTest(80, GetParam().rows) {}
};

TEST_P(ScrollColumn, EveryRowStepsByItsAmount) {
  const ScrollCase& c = GetParam();
  const std::vector<std::string> names = Numbered("Ort ", 30000);
  const MemoryPlaceSource places = Source(names);
  WindowOpenFlags flags;
  PlaceSelection sel{places, state->settings.search, "", state->settings.windows, state->quitRequested, &services};
  LocationIndexContext ctx{sel, flags, state->settings.placeKeys, state->quitRequested, {}};
  Then([this, &c] { h.Click(kWx + 43, kWy + c.row); });
  Then([this] { h.Keys({kKeyReturn}); });
  bool isStart = true;
  EXPECT_EQ(LocationIndexWindow(h.tk(), ctx, {"Ort 15000", true, true}, isStart), 15000 + c.step);
}

// 25 rows: list rows 0..20, middle row 10; 28 rows: rows 0..23, middle 12.
INSTANTIATE_TEST_SUITE_P(
    Rows25, ScrollColumn,
    ::testing::Values(ScrollCase{25, 0, -10000}, ScrollCase{25, 1, -2000}, ScrollCase{25, 2, -1000},
                      ScrollCase{25, 3, -500}, ScrollCase{25, 4, -300}, ScrollCase{25, 5, -100},
                      ScrollCase{25, 6, -60}, ScrollCase{25, 7, -20}, ScrollCase{25, 8, -10}, ScrollCase{25, 9, -1},
                      ScrollCase{25, 10, 0}, ScrollCase{25, 11, 1}, ScrollCase{25, 12, 10}, ScrollCase{25, 13, 20},
                      ScrollCase{25, 14, 60}, ScrollCase{25, 15, 100}, ScrollCase{25, 16, 300},
                      ScrollCase{25, 17, 500}, ScrollCase{25, 18, 1000}, ScrollCase{25, 19, 2000},
                      ScrollCase{25, 20, 10000}));
INSTANTIATE_TEST_SUITE_P(
    Rows28, ScrollColumn,
    ::testing::Values(ScrollCase{28, 0, -10000}, ScrollCase{28, 1, -3000}, ScrollCase{28, 2, -1500},
                      ScrollCase{28, 3, -750}, ScrollCase{28, 4, -400}, ScrollCase{28, 5, -200},
                      ScrollCase{28, 6, -150}, ScrollCase{28, 7, -80}, ScrollCase{28, 8, -40},
                      ScrollCase{28, 9, -15}, ScrollCase{28, 10, -5}, ScrollCase{28, 11, -1}, ScrollCase{28, 12, 0},
                      ScrollCase{28, 13, 1}, ScrollCase{28, 14, 5}, ScrollCase{28, 15, 15}, ScrollCase{28, 16, 40},
                      ScrollCase{28, 17, 80}, ScrollCase{28, 18, 200}, ScrollCase{28, 19, 300},
                      ScrollCase{28, 20, 500}, ScrollCase{28, 21, 1000}, ScrollCase{28, 22, 2000},
                      ScrollCase{28, 23, 10000}));

TEST_F(LocationIndexTest, TheBottomMostDownArrowJumps10000PlacesLimitedToTheEnd) {
  UsePlaces(Numbered("Ort ", 12000));
  Then([this] { h.Click(kWx + 43, kWy + 20); });
  Then([this] { h.Keys({kKeyReturn}); });
  EXPECT_EQ(Run("Ort 00005"), 10005);
  stages.clear();
  Then([this] { h.Click(kWx + 43, kWy + 20); });
  Then([this] { h.Keys({kKeyReturn}); });
  EXPECT_EQ(Run("Ort 03000"), 12000);
}

TEST_F(LocationIndexTest, F6AndF7ReachTheOtherWindowsOnlyWhileTheyAreNotOpen) {
  UsePlaces(IndexOrder(kSmall));
  std::vector<std::string> calls;
  services.roadConnections = [&](std::string_view name) { calls.push_back("roads " + Cp437ToUtf8Bytes(name)); };
  services.placeInformation = [&](std::string_view name) { calls.push_back("place " + Cp437ToUtf8Bytes(name)); };
  services.programInfo = [&] { calls.push_back("info"); };
  services.searchOptions = [&] { calls.push_back("options"); };
  h.Type(u8"bo").Keys({kKeyF6, kKeyCtrlF6, kKeyF7, kKeyCtrlF7, kKeyF10, kKeyF5, kKeyEsc});
  Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"roads Bonn", "roads Bonn", "place Bonn", "place Bonn", "info",
                                             "options"}));
  // With the road connections open: no F6 hint, F6 does nothing; without
  // the services neither F6 nor F7 is offered.
  calls.clear();
  flags.connectionsOpen = true;
  h.Type(u8"bo").Keys({kKeyF1, kKeyF6, kKeyEsc});
  Run();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Snap(0).Row(24).find(Screen(u8"Straßen")), std::string::npos);
  EXPECT_NE(Snap(0).Row(24).find("F7 Informationen"), std::string::npos);
  EXPECT_TRUE(flags.connectionsOpen);
  services = ProgramServices{};
  flags.connectionsOpen = false;
  h.Keys({kKeyF1, kKeyF6, kKeyF7, kKeyEsc});
  Run();
  EXPECT_EQ(Snap(1).Row(24).find(" F1 Hilfe  F4 Suchen  Esc Abbruch "), 0u);
}

TEST_F(LocationIndexTest, F7MovesTheCursorToTheInformationPageLeftLast) {
  UsePlaces(IndexOrder(kSmall));
  std::vector<std::string> calls;
  // The information window starts at once with Bonn; the user follows links
  // and leaves the page of Bremen last.
  services.placeInformationAtOnce = [&](std::string_view name) {
    calls.push_back(Cp437ToUtf8Bytes(name));
    return std::string("Bremen");
  };
  h.Type(u8"bo").Keys({kKeyF7, kKeyF1, kKeyEsc});
  Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"Bonn"}));
  const int bremen = Id("Bremen") - 1;
  EXPECT_EQ(NameAt(Snap(0), bremen), "Bremen");
  // The cursor row is drawn light blue, with the name as the typed prefix in
  // white.
  EXPECT_EQ(Snap(0).Attr(kWx + 1, kWy + bremen), 0x7F);
  EXPECT_EQ(Snap(0).Attr(kWx + 6, kWy + bremen), 0x7F);
}

TEST_F(LocationIndexTest, OpenedFromThePlaceInformationF7TakesThePlaceBackThere) {
  UsePlaces(IndexOrder(kSmall));
  std::vector<std::string> calls;
  services.placeInformation = [&](std::string_view name) { calls.push_back(std::string(name)); };
  flags.placeInfoOpen = true;
  isStart = false;
  h.Type(u8"bo").Keys({kKeyF7});
  EXPECT_EQ(Run(), Id("Bonn"));
  EXPECT_TRUE(isStart);
  EXPECT_TRUE(calls.empty());
  // The information window finds the taken place as a finished input.
  EXPECT_EQ(PendingEvent(h.tk()).kind, evInputDone);
  EXPECT_EQ(PendingEvent(h.tk()).flag, 0);
}

// A town of four parts and a junction, with the roads of their connections,
// between two places of their own.
class TownPartsTest : public LocationIndexTest {
 protected:
  void SetUp() override {
    struct Part {
      const char* name;
      std::vector<const char*> roads;
    };
    const std::vector<Part> parts = {
        {"Alt", {"B2"}},
        {"Dorf$1+", {"B85", "KU18", "B85"}},
        {"Dorf$2", {"Am Bahnhof", "", "Am Bahnhof"}},
        {"Dorf$3", {"Am Bahnhof"}},
        {"Dorf$4", {"", ""}},
        {"Dorf$Nord", {"B85", "Lange Gasse"}},
        {"Zell", {"B2"}},
    };
    std::vector<PlaceNames> places;
    for (const Part& part : parts) {
      PlaceNames p;
      p.name = std::string_view(part.name);
      for (const char* road : part.roads) p.roads[p.roadCount++] = std::string_view(road);
      places.push_back(p);
    }
    places_ = std::make_unique<MemoryPlaceSource>(std::move(places));
  }
};

TEST_F(TownPartsTest, EachPartShowsTheRoadsThatMeetThereAndItsMarkWhereTheyDoNotTellItApart) {
  h.Keys({kKeyF1, kKeyEsc});
  Run();
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = Snap(0);
  // Each road once; parts 2 and 3 have the same roads, part 4 none: their
  // marks tell them apart. Places of their own name show nothing more.
  EXPECT_EQ(NameAt(s, 0), "Alt");
  EXPECT_EQ(NameAt(s, 1), "Dorf B85, KU18");
  EXPECT_EQ(NameAt(s, 2), "Dorf Am Bahnhof (2)");
  EXPECT_EQ(NameAt(s, 3), "Dorf Am Bahnhof (3)");
  EXPECT_EQ(NameAt(s, 4), "Dorf (4)");
  EXPECT_EQ(NameAt(s, 5), "Dorf B85, Lange Gasse");
  EXPECT_EQ(NameAt(s, 6), "Zell");
  // In blue on the list's light grey, after the name's own colour.
  EXPECT_EQ(s.Attr(kWx + 1 + 5, kWy + 1), 0x71);
  EXPECT_EQ(s.Attr(kWx + 1, kWy + 1), 0x70);
}

TEST_F(TownPartsTest, ALongDetailIsCutBeforeTheInformationColumn) {
  places_->places()[1].name = std::string_view("Dorf mit einem sehr langen Namen am Ende$1");
  places_->places()[1].roads[0] = std::string_view("Bundesstrasse 85");
  information = [](std::string_view name) { return name.substr(0, 4) == "Dorf"; };
  h.Keys({kKeyF1, kKeyEsc});
  Run();
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 1, 42), "Dorf mit einem sehr langen Namen am Ende i");
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 2, 42), "Dorf Am Bahnhof (2)                      i");
}

TEST_F(TownPartsTest, F6AndF7ActOnTheEntrysOwnPlace) {
  std::vector<std::string> calls;
  services.roadConnectionsOfPlace = [&](std::uint16_t place) { calls.push_back("roads " + std::to_string(place)); };
  services.roadConnections = [&](std::string_view name) { calls.push_back("by name " + std::string(name)); };
  // The information window shows the town's page, which all its parts share.
  services.placeInformationAtOnce = [&](std::string_view name) {
    calls.push_back("page " + std::string(name));
    return std::string(name);
  };
  // Down to the third part of Dorf: F6 gives its own place, F7 its page and
  // the cursor stays on it.
  h.Keys({kKeyDown, kKeyDown, kKeyDown, kKeyF6, kKeyF7, kKeyF1, kKeyDown, kKeyF6});
  h.Keys({kKeyEsc});
  Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"roads 4", "page Dorf", "roads 5"}));
  ASSERT_GE(snaps.size(), 1u);
  EXPECT_EQ(Snap(0).Attr(kWx + 1, kWy + 3), 0x79) << "the cursor row is the third part's";
}

TEST_F(LocationIndexTest, AltXAsksAndConfirmedItEndsTheIndex) {
  UsePlaces(IndexOrder(kSmall));
  int asked = 0;
  bool answer = false;
  services.confirmQuit = [&] {
    ++asked;
    return answer;
  };
  h.Keys({kKeyAltX, kKeyEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(state->quitRequested);
  answer = true;
  h.Keys({kKeyAltX});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(state->quitRequested);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(LocationIndexTest, TheMenusReachHelpOverviewAndPositions) {
  UsePlaces(Numbered("Ort ", 100));
  // System: Hilfe, Tastatur; Position: Ende, Anfang, Seite weiter, Letzte
  // Position (back to place 1).
  h.Keys({kKeyAltS, 'h', kKeyAltS, 't', kKeyAltP, 'e', kKeyAltP, 'a', kKeyAltP, 'w', kKeyAltP, 'l', kKeyReturn});
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(Snap(0).topic, "Index");
  EXPECT_EQ(Snap(1).key, kKeyShiftF1);
  EXPECT_EQ(Snap(1).section, 3);
  h.Keys({kKeyShiftF1, kKeyAltP, 'w', kKeyReturn});
  EXPECT_EQ(Run(), 21);
  EXPECT_EQ(Snap(2).section, 3);
}

TEST_F(LocationIndexTest, WithOnlyStartortOfferedThereIsNoZielortButton) {
  UsePlaces(IndexOrder(kSmall));
  isStart = false;
  h.Keys({kKeyF1, kKeyReturn});
  EXPECT_EQ(Run("", true, false), 1);
  EXPECT_TRUE(isStart);
  EXPECT_EQ(Snap(0).Cells(kWx + 45, kWy + 13, 10), std::string(10, ' '));
}

// ---- the quick search on its own ----

TEST(IndexQuickSearch, ASingleLetterWalksBackInStepsOf50) {
  std::vector<std::string> names = Numbered("Lauf ", 100);
  for (const std::string& n : Numbered("Mark ", 2000)) names.push_back(n);
  for (const std::string& n : Numbered("Nord ", 100)) names.push_back(n);
  const MemoryPlaceSource memory = Source(names);
  const CountingSource places(memory);
  IndexCursor cursor;
  IndexQuickSearch(places, cursor, 'm');
  EXPECT_EQ(cursor.place, 101);
  EXPECT_EQ(cursor.prefix.view(), "m");
  // A binary search and a walk of 50-place jumps over 2000 names, not a walk
  // over each of them.
  EXPECT_LT(places.reads, 150);
  // Two letters walk one place at a time.
  places.reads = 0;
  IndexQuickSearch(places, cursor, 'a');
  EXPECT_EQ(cursor.place, 101);
  EXPECT_GT(places.reads, 500);
}

TEST(IndexQuickSearch, CaseAndAccentsDoNotCountAndARefusedLetterIsDropped) {
  const std::vector<std::string> names = IndexOrder(kSmall);
  const MemoryPlaceSource places = Source(names);
  IndexCursor cursor;
  for (char c : std::string("MUN")) IndexQuickSearch(places, cursor, static_cast<unsigned char>(c));
  EXPECT_EQ(Cp437ToUtf8Bytes(places.DisplayNameOf(cursor.place).view()), "München");
  IndexQuickSearch(places, cursor, 'q');
  EXPECT_EQ(cursor.prefix.view(), "MUN");
  EXPECT_EQ(Cp437ToUtf8Bytes(places.DisplayNameOf(cursor.place).view()), "München");
  // Key 0 shortens a prefix that nothing continues until it matches.
  cursor.prefix = std::string_view("Bonnxyz");
  IndexQuickSearch(places, cursor, 0);
  EXPECT_EQ(cursor.prefix.view(), "Bonn");
  cursor.prefix = std::string_view("qqq");
  cursor.place = 7;
  IndexQuickSearch(places, cursor, 0);
  EXPECT_TRUE(cursor.prefix.empty());
  EXPECT_EQ(cursor.place, 7);
  // Backspace to empty: place 1.
  cursor.prefix = std::string_view("B");
  IndexQuickSearch(places, cursor, kKeyBackspace);
  EXPECT_EQ(cursor.place, 1);
}

TEST(IndexQuickSearch, AnEmptyIndexAndAFullPrefixAreHarmless) {
  const MemoryPlaceSource none;
  IndexCursor cursor;
  IndexQuickSearch(none, cursor, 'a');
  EXPECT_EQ(cursor.place, 1);
  const std::vector<std::string> names = {std::string(40, 'a')};
  const MemoryPlaceSource one = Source(names);
  for (int i = 0; i < 45; ++i) IndexQuickSearch(one, cursor, 'a');
  EXPECT_EQ(cursor.prefix.size(), 40u);
  EXPECT_EQ(cursor.place, 1);
}

// ---- the search dialog ----

constexpr int kDx = 30;  // the dialog's inner origin (default 30, 4)
constexpr int kDy = 4;

TEST_F(LocationIndexTest, F4FindsAPlaceAndAnUnknownNameSaysOrtNichtGefunden) {
  UsePlaces(IndexOrder(kSmall));
  // F4, "xqzqx", Return: "Ort nicht gefunden"; F1 looks; Backspace x5, "zell",
  // Return: found, the dialog closes on Zell; Return takes it.
  h.Keys({kKeyF4}).Type(u8"xqzqx").Keys({kKeyReturn, kKeyF1});
  for (int i = 0; i < 5; ++i) h.Keys({kKeyBackspace});
  h.Type(u8"zell").Keys({kKeyReturn, kKeyF1, kKeyReturn});
  EXPECT_EQ(Run(), Id("Zell"));
  ASSERT_EQ(snaps.size(), 2u);
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.topic, "Ort suchen");
  EXPECT_NE(s.Row(kDy - 1).find("Ort im Index suchen"), std::string::npos);
  EXPECT_EQ(s.Cells(kDx + 1, kDy + 1, 10), "Ort: xqzqx");
  EXPECT_EQ(s.Cells(kDx + 9, kDy + 3, 32), "       Ort nicht gefunden       ");
  EXPECT_EQ(s.Attr(kDx + 16, kDy + 3), 0x4F);
  EXPECT_EQ(s.Cells(kDx + 5, kDy + 5, 10), " Optionen ");
  EXPECT_EQ(s.Row(24).find(" F1 Hilfe  F5 Optionen  Return Suche starten  Esc Abbruch "), 0u);
  // Back in the index on Zell, the prefix emptied.
  EXPECT_EQ(Snap(1).topic, "Index");
  EXPECT_EQ(Snap(1).Attr(kWx + 1, kWy + Id("Zell") - 1), 0x79);
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kPlaceSearch), kDx);
}

TEST_F(LocationIndexTest, TheSearchDialogAsAPicture) {
  UsePlaces(IndexOrder(kSmall));
  h.Keys({kKeyF4}).Type(u8"Zell").Keys({kKeyF1, kKeyEsc, kKeyEsc});
  EXPECT_EQ(Run(), 0);
  const Snapshot& s = Snap(0);
  EXPECT_EQ(TextPicture(s, {kDx - 1, kDy - 1, 51, 9}), Picture(u8R"(
╔[■]═══════════ Ort im Index suchen ══════════════╗
║                                                 ║
║ Ort: Zell                                       ║
║                                                 ║
║                                                 ║
║                                                 ║
║      Optionen ▄     Suche starten ▄             ║
║      ▀▀▀▀▀▀▀▀▀▀     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀             ║
╚═════════════════════════════════════════════════╝
)"));
  EXPECT_EQ(TextPicture(s, {0, 24, 80, 1}), Picture(u8R"(
 F1 Hilfe  F5 Optionen  Return Suche starten  Esc Abbruch
)"));
  // White on cyan, the line yellow on blue, the buttons yellow on green with
  // their shadow; the hints light green and yellow on blue.
  const std::initializer_list<ColourLetter> legend = {{'w', 0x3F}, {'l', 0x1E}, {'B', 0x2E}, {'s', 0x38},
                                                      {'k', 0x1A}, {'b', 0x10}, {'e', 0x1F}};
  EXPECT_EQ(ColourPicture(s, {kDx - 1, kDy, 51, 6}, legend), R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwlllllllllllllllllllllllllllllllllllllllllwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwwwwwBBBBBBBBBBswwwwBBBBBBBBBBBBBBBswwwwwwwwwwwwww
)");
  EXPECT_EQ(ColourPicture(s, {0, 24, 80, 1}, legend), R"(
kkkkllllllkkkklllllllllkkkkkkkkllllllllllllllkkkkkllllllllbbbbbbbbbbbbbbbbbbbbbe
)");
}

TEST_F(LocationIndexTest, TheSearchProgressDotsLeaveTheTypedNameAlone) {
  // The cursor stands inside the name when Return starts the search (Home,
  // Right); the dots of the scan follow the status message instead.
  UsePlaces(IndexOrder(kSmall));
  h.Keys({kKeyF4}).Type(u8"q?edlinburgx").Keys({kKeyHome, kKeyRight, kKeyReturn, kKeyF1, kKeyEsc, kKeyEsc});
  Run();
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.Cells(kDx + 1, kDy + 1, 46), "Ort: q?edlinburgx" + std::string(29, ' '));
  EXPECT_EQ(s.Cells(kDx + 9, kDy + 3, 32), "       Ort nicht gefunden       ");
}

TEST_F(LocationIndexTest, TheSearchDialogButtonsAndEsc) {
  UsePlaces(IndexOrder(kSmall));
  int options = 0;
  services.searchOptions = [&] { ++options; };
  // The " Suchen " button opens the dialog; F5, Shift+F5 and the "Optionen"
  // button open the search options; an empty Return does nothing; Esc
  // leaves the dialog and Esc the index.
  Then([this] { h.Click(kWx + 47, kWy + 4); });
  Then([this] { h.Keys({kKeyF5, kKeyShiftF5, kKeyReturn, kKeyF1}); });
  Then([this] { h.Click(kDx + 7, kDy + 5); });
  Then([this] { h.Keys({kKeyEsc, kKeyF1, kKeyEsc}); });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(options, 3);
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(Snap(1).topic, "Ort suchen");
  EXPECT_EQ(Snap(3).topic, "Ort suchen");
  EXPECT_EQ(Snap(4).topic, "Index");
}

TEST_F(LocationIndexTest, CtrlOTypesTheStoredPlaceWithTheCornerMark) {
  UsePlaces(IndexOrder(kSmall));
  state->settings.placeKeys.names[1] = std::string_view("Berlin");
  // Ctrl+O: "O" in the corner; "b": Berlin; Ctrl+O "B": a "B" typed, since
  // upper case is no place key; Ctrl+O "c" (empty): "c" typed.
  h.Keys({kKeyF4, kKeyCtrlO, kKeyF1}).Type(u8"b").Keys({kKeyF1, kKeyCtrlO}).Type(u8"B").Keys({kKeyCtrlO}).Type(u8"c");
  h.Keys({kKeyF1, kKeyEsc, kKeyEsc});
  Run();
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(Snap(0).Cells(79, 24, 1), "O");
  EXPECT_EQ(Snap(0).Attr(79, 24), 0x1F);
  EXPECT_EQ(Snap(1).Cells(kDx + 6, kDy + 1, 7), "Berlin ");
  EXPECT_EQ(Snap(1).Cells(79, 24, 1), " ");
  EXPECT_EQ(Snap(2).Cells(kDx + 6, kDy + 1, 9), "BerlinBc ");
}

TEST_F(LocationIndexTest, CtrlUTypesSpecialCharactersForOneKey) {
  UsePlaces(IndexOrder(kSmall));
  // Ctrl+U "a" gives "å", Ctrl+U "o" nothing special ("o"), then "a" plain.
  h.Keys({kKeyF4, kKeyCtrlU, kKeyF1}).Type(u8"a").Keys({kKeyCtrlU}).Type(u8"oa").Keys({kKeyF1, kKeyEsc, kKeyEsc});
  Run();
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(Snap(0).Cells(79, 24, 1), Screen(u8"æ"));
  EXPECT_EQ(Snap(1).Cells(kDx + 6, kDy + 1, 4), Screen(u8"åoa "));
  EXPECT_EQ(Snap(1).Cells(79, 24, 1), " ");
}

}  // namespace
}  // namespace kw::test
