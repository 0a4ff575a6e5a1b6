// The selection list on the virtual console: its title, the candidates in
// score order, choosing with keys and the mouse, the ways out, and the
// restriction step that keeps or deletes what matches a further text.
#include <gtest/gtest.h>

#include <memory>

#include "search/place_search.h"
#include "search/ui/selection_list_window.h"
#include "shell/screen_fixture.h"
#include "support/screen_picture.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

// In index order.
const std::vector<std::string_view> kNames = {
    "Bad Aibling", "Bad Ems", "Bad Ems Nord", "Bad Kreuznach", "Bad Nauheim", "Bad Tölz",
    "Baden", "Bonn", "Essen", "Kreuzau", "Nauort",
};

std::vector<std::string_view> Cp437Names() {
  static std::vector<std::string> storage;
  storage.clear();
  for (std::string_view n : kNames) storage.push_back(Utf8ToCp437(n));
  return {storage.begin(), storage.end()};
}

class SelectionListTest : public ScreenTest {
 protected:
  SelectionListTest() : places(MemoryPlaceSource::FromNames(Cp437Names())) {}

  // The place chosen, 0 when none answers the query, -1 when the list was
  // left without a choice.
  int Select(std::string_view query) {
    PlaceSelection sel{places, state->settings.search, "", state->settings.windows, state->quitRequested};
    const SelectedPlace selected = SelectPlace(h.tk(), sel, query);
    switch (selected.outcome) {
      case SelectOutcome::kChosen: return selected.place;
      case SelectOutcome::kNotFound: return 0;
      case SelectOutcome::kLeft: break;
    }
    return -1;
  }

  // What the engine finds for the query (narrowed by `restriction` when it
  // is given), in the order the list shows it.
  std::vector<std::string> Candidates(std::string_view query, bool* substitutes = nullptr,
                                      std::string_view restriction = {}, bool deleteMatches = false) {
    auto table = std::make_unique<CandidateTable>();
    const PlaceQuery q = ResolvePlaceQuery(query, places, state->settings.search, "", *table, {});
    EXPECT_EQ(q.outcome, PlaceQueryOutcome::kChoose);
    if (substitutes != nullptr) *substitutes = AreSubstituteProposals(*table);
    if (!restriction.empty()) RestrictCandidates(*table, restriction, deleteMatches, places, state->settings.search);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < table->count; ++i)
      out.push_back(Cp437ToUtf8Bytes(places.DisplayNameOf(table->slots[i].place).view()));
    return out;
  }

  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
  }

  MemoryPlaceSource places;
};

TEST_F(SelectionListTest, AnExactNameNeedsNoList) {
  EXPECT_EQ(Select("bad ems"), 2);
  EXPECT_EQ(Select("Bonn"), 8);
  EXPECT_EQ(Select("Xqxqxq"), 0);
  EXPECT_TRUE(snaps.empty());
  EXPECT_FALSE(h.ScriptRanOut());
}

// The list's places, with a clock that runs 10 ms per place scored.
class SlowPlaces final : public PlaceNameSource {
 public:
  SlowPlaces(const MemoryPlaceSource& places, VirtualConsole& console) : places_(places), console_(console) {}
  std::uint16_t PlaceCount() const override { return places_.PlaceCount(); }
  ShortStr<kMaxPlaceName> DisplayNameOf(PlaceId k) const override { return places_.DisplayNameOf(k); }
  void NamesOf(PlaceId k, PlaceNames& out) const override { places_.NamesOf(k, out); }
  std::uint16_t ScoreOf(PlaceId k, std::string_view query, const SearchOptions& options) const override {
    console_.AdvanceTime(10);
    return places_.ScoreOf(k, query, options);
  }

 private:
  const MemoryPlaceSource& places_;
  VirtualConsole& console_;
};

TEST_F(SelectionListTest, TheMessageAndTheDotsReachTheScreenWhileTheScanRuns) {
  SlowPlaces slow(places, h.console());
  PlaceSelection sel{slow, state->settings.search, "", state->settings.windows, state->quitRequested};
  h.console().AdvanceTime(1000);
  const int before = h.console().FlushCount();
  // One place answers after the full scan of 11 places (110 ms): the
  // caller's message is shown before the scan, the dots at most every 50 ms
  // while it runs.
  EXPECT_EQ(SelectPlace(h.tk(), sel, "nauor").place, 11);
  const int flushes = h.console().FlushCount() - before;
  EXPECT_GE(flushes, 3);
  EXPECT_LE(flushes, 4);
  EXPECT_TRUE(snaps.empty());
}

TEST_F(SelectionListTest, ListsTheCandidatesUnderTheirCount) {
  const std::vector<std::string> expected = Candidates("bad");
  ASSERT_GE(expected.size(), 6u);
  h.Keys({kKeyF1, kKeyDown, kKeyReturn});
  const int chosen = Select("bad");
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, "Ortsliste");
  const int n = static_cast<int>(expected.size());
  // Window (31, 22 - n) .. (76, 22): title on its first row, white on cyan.
  const int top = 22 - n;
  EXPECT_EQ(Trim(s.Cells(31, top, 46)), "Es wurden " + std::to_string(n) + " Orte gefunden:");
  EXPECT_EQ(s.Attr(40, top), 0x3F);
  for (int i = 0; i < n; ++i) EXPECT_EQ(Trim(s.Cells(34, top + 1 + i, 42)), expected[static_cast<std::size_t>(i)]);
  // Entries yellow on cyan, the selected first one inverted.
  EXPECT_EQ(s.Attr(36, top + 2), 0x3E);
  EXPECT_EQ(s.Attr(36, top + 1), 0xE3);
  // Key hints.
  EXPECT_NE(s.Row(24).find("Return Auswahl"), std::string::npos);
  EXPECT_NE(s.Row(24).find(Screen(u8"F4 einschränken")), std::string::npos);
  EXPECT_NE(s.Row(24).find("Esc Abbruch"), std::string::npos);
  // Down and Return took the second candidate.
  EXPECT_EQ(Cp437ToUtf8Bytes(places.DisplayNameOf(static_cast<PlaceId>(chosen)).view()), expected[1]);
  // The window is gone and its column remembered.
  EXPECT_EQ(h.Row(top).find("Orte gefunden"), std::string::npos);
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kSelectionList), 31);
}

TEST_F(SelectionListTest, AClickOnTheSelectedEntryChoosesIt) {
  const std::vector<std::string> expected = Candidates("bad");
  const int top = 22 - static_cast<int>(expected.size());
  // The first click selects the third entry, the second chooses it.
  h.Click(40, top + 3).Click(40, top + 3);
  const int chosen = Select("bad");
  EXPECT_EQ(Cp437ToUtf8Bytes(places.DisplayNameOf(static_cast<PlaceId>(chosen)).view()), expected[2]);
}

TEST_F(SelectionListTest, F6AndF7OpenTheWindowsOfTheCurrentPlace) {
  const std::vector<std::string> expected = Candidates("bad");
  ASSERT_GE(expected.size(), 3u);
  std::vector<std::string> calls;
  services.roadConnections = [&](std::string_view name) { calls.push_back("roads " + Cp437ToUtf8Bytes(name)); };
  // The information window is started at once; its answer is not used.
  services.placeInformationAtOnce = [&](std::string_view name) {
    calls.push_back("place " + Cp437ToUtf8Bytes(name));
    return std::string("Bad Aibling");
  };
  // F6, Ctrl+F6 on the first entry, F7 and Ctrl+F7 on the third; F8 does
  // nothing; Esc leaves.
  h.Keys({kKeyF6, kKeyCtrlF6, kKeyDown, kKeyDown, kKeyF7, kKeyCtrlF7, kKeyF8, kKeyEsc});
  PlaceSelection sel{places, state->settings.search, "", state->settings.windows, state->quitRequested, &services};
  EXPECT_EQ(SelectPlace(h.tk(), sel, "bad").outcome, SelectOutcome::kLeft);
  EXPECT_EQ(calls, (std::vector<std::string>{"roads " + expected[0], "roads " + expected[0], "place " + expected[2],
                                             "place " + expected[2]}));
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(SelectionListTest, F6OpensTheRoadsOfTheCandidatesOwnPlace) {
  // Two parts of one town are two candidates of one name: F6 on the second
  // gives its own place, not the first one of the name.
  MemoryPlaceSource parts = MemoryPlaceSource::FromNames({"Dorf$1", "Dorf$2", "Zell"});
  std::vector<int> calls;
  services.roadConnectionsOfPlace = [&](std::uint16_t place) { calls.push_back(place); };
  h.Keys({kKeyDown, kKeyF6, kKeyUp, kKeyF6, kKeyEsc});
  PlaceSelection sel{parts, state->settings.search, "", state->settings.windows, state->quitRequested, &services};
  EXPECT_EQ(SelectPlace(h.tk(), sel, "dor").outcome, SelectOutcome::kLeft);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[0], calls[1]);
  EXPECT_TRUE((calls == std::vector<int>{2, 1}) || (calls == std::vector<int>{1, 2}));
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(SelectionListTest, TheF7HintStandsWhileThereIsAnInformationWindow) {
  Candidates("bad");
  h.Keys({kKeyF1, kKeyEsc});
  PlaceSelection without{places, state->settings.search, "", state->settings.windows, state->quitRequested, &services};
  EXPECT_EQ(SelectPlace(h.tk(), without, "bad").outcome, SelectOutcome::kLeft);
  services.placeInformationAtOnce = [](std::string_view) { return std::string(); };
  h.Keys({kKeyF1, kKeyEsc});
  PlaceSelection with{places, state->settings.search, "", state->settings.windows, state->quitRequested, &services};
  EXPECT_EQ(SelectPlace(h.tk(), with, "bad").outcome, SelectOutcome::kLeft);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].Row(24).find("F7 Info"), std::string::npos);
  EXPECT_NE(snaps[1].Row(24).find(Screen(u8"F4 einschränken  F7 Info  Esc Abbruch")), std::string::npos);
}

TEST_F(SelectionListTest, EscAndTheCloseBoxLeaveWithoutAPlace) {
  h.Keys({kKeyEsc});
  EXPECT_EQ(Select("bad"), -1);
  const int top = 22 - static_cast<int>(Candidates("bad").size());
  h.Click(32, top - 1);
  EXPECT_EQ(Select("bad"), -1);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(SelectionListTest, SubstituteProposalsAreTitledSo) {
  bool substitutes = false;
  const std::vector<std::string> expected = Candidates("bxd emz", &substitutes);
  ASSERT_TRUE(substitutes);
  h.Keys({kKeyF1, kKeyEsc});
  EXPECT_EQ(Select("bxd emz"), -1);
  ASSERT_EQ(snaps.size(), 1u);
  const int top = 22 - static_cast<int>(expected.size());
  EXPECT_EQ(Trim(snaps[0].Cells(31, top, 46)), Screen(u8"Ersatzvorschläge:"));
}

TEST_F(SelectionListTest, RestrictingKeepsWhatMatches) {
  const std::vector<std::string> all = Candidates("bad");
  h.Keys({kKeyF4, kKeyF1}).Type(u8"ems").Keys({kKeyReturn, kKeyF1, kKeyEsc});
  EXPECT_EQ(Select("bad"), -1);
  ASSERT_EQ(snaps.size(), 2u);
  // The restriction window at (10, 15) .. (60, 20).
  const Snapshot& r = snaps[0];
  EXPECT_EQ(r.topic, Screen(u8"Ortsliste einschränken"));
  EXPECT_NE(r.Row(14).find(Screen(u8" Ortsauswahl einschränken ")), std::string::npos);
  EXPECT_EQ(r.Cells(11, 16, 22), Screen(u8"Zusätzlicher Suchtext:"));
  EXPECT_EQ(r.Cells(11, 19, 3), "[N]");
  EXPECT_EQ(r.Cells(15, 19, 22), Screen(u8"gefundene Orte löschen"));
  EXPECT_EQ(r.Attr(12, 17), 0x1E);
  EXPECT_NE(r.Row(24).find(Screen(u8"Return Einschränken")), std::string::npos);
  // Restricted: the places that match "ems", retitled with their count, in
  // the list window that kept its size.
  const Snapshot& s = snaps[1];
  const std::vector<std::string> kept = Candidates("bad", nullptr, "ems", false);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_NE(kept[0].find("Ems"), std::string::npos);
  EXPECT_NE(kept[1].find("Ems"), std::string::npos);
  const int top = 22 - static_cast<int>(all.size());
  EXPECT_EQ(Trim(s.Cells(31, top, 46)), "Es wurden 2 Orte gefunden:");
  EXPECT_EQ(s.Attr(40, top), 0x3E);
  EXPECT_EQ(Trim(s.Cells(34, top + 1, 42)), kept[0]);
  EXPECT_EQ(Trim(s.Cells(34, top + 2, 42)), kept[1]);
  EXPECT_EQ(Trim(s.Cells(34, top + 3, 42)), "");
}

TEST_F(SelectionListTest, RestrictingWithTheBoxCheckedDeletesWhatMatches) {
  const std::vector<std::string> all = Candidates("bad");
  // Tab to the check box, space checks it, Return there accepts.
  h.Keys({kKeyF4}).Type(u8"ems").Keys({kKeyTab, ' ', kKeyReturn, kKeyF1, kKeyEsc});
  EXPECT_EQ(Select("bad"), -1);
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  const int top = 22 - static_cast<int>(all.size());
  const std::vector<std::string> kept = Candidates("bad", nullptr, "ems", true);
  ASSERT_EQ(kept.size(), all.size() - 2);
  for (const std::string& n : kept) EXPECT_EQ(n.find("Ems"), std::string::npos) << n;
  EXPECT_EQ(Trim(s.Cells(31, top, 46)), "Es wurden " + std::to_string(kept.size()) + " Orte gefunden:");
  for (std::size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(Trim(s.Cells(34, top + 1 + static_cast<int>(i), 42)), kept[i]);
}

TEST_F(SelectionListTest, DeletingNothingOnlyRetitlesTheList) {
  bool substitutes = false;
  const std::vector<std::string> all = Candidates("bxd emz", &substitutes);
  ASSERT_TRUE(substitutes);
  h.Keys({kKeyF4}).Type(u8"qqqq").Keys({kKeyTab, ' ', kKeyReturn, kKeyF1, kKeyEsc});
  EXPECT_EQ(Select("bxd emz"), -1);
  ASSERT_EQ(snaps.size(), 1u);
  const int top = 22 - static_cast<int>(all.size());
  EXPECT_EQ(Trim(snaps[0].Cells(31, top, 46)), "Es wurden " + std::to_string(all.size()) + " Orte gefunden:");
}

TEST_F(SelectionListTest, BothWindowsReopenWhereTheyWereDragged) {
  const int top = 22 - static_cast<int>(Candidates("bad").size());
  // The list window dragged by its top frame from column 40 to 30, the
  // restriction window from (20, 14) to (25, 12).
  h.console().Drag(40, top - 1, 30, top - 1);
  Then([this] { h.Keys({kKeyF4}); });
  Then([this] { h.console().Drag(20, 14, 25, 12); });
  Then([this] { h.Keys({kKeyEsc, kKeyEsc}); });
  EXPECT_EQ(Select("bad"), -1);
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kSelectionList), 21);
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kRestriction), 15);
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kRestriction), 13);
}

TEST_F(SelectionListTest, KeepingNothingEndsTheListAsCancelled) {
  h.Keys({kKeyF4}).Type(u8"qqqq").Keys({kKeyReturn});
  EXPECT_EQ(Select("bad"), -1);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(SelectionListTest, EscInTheRestrictionLeavesTheListAsItWas) {
  const std::vector<std::string> all = Candidates("bad");
  h.Keys({kKeyF4}).Type(u8"ems").Keys({kKeyEsc, kKeyReturn});
  const int chosen = Select("bad");
  EXPECT_EQ(Cp437ToUtf8Bytes(places.DisplayNameOf(static_cast<PlaceId>(chosen)).view()), all[0]);
}

TEST_F(SelectionListTest, ScrollArrowsPageThroughALongList) {
  std::vector<std::string> storage;
  for (int i = 0; i < 40; ++i) storage.push_back("Ort " + std::string(i < 10 ? "0" : "") + std::to_string(i));
  places = MemoryPlaceSource::FromNames({storage.begin(), storage.end()});
  // 40 candidates in a list of 20 rows: window (31, 2) .. (76, 22), the
  // arrows in its right frame column 77 on rows 2 and 22.
  h.Click(77, 22);
  Then([this] { h.Keys({kKeyReturn}); });
  const int chosen = Select("ort");
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].Cells(77, 2, 1), Screen(u8"↑"));
  EXPECT_EQ(snaps[0].Cells(77, 22, 1), Screen(u8"↓"));
  // PgDn moved the selection one page (19 entries) down.
  EXPECT_EQ(chosen, 20);
}

TEST_F(SelectionListTest, TheWheelMovesTheSelectionThreeEntriesANotch) {
  std::vector<std::string> storage;
  for (int i = 0; i < 40; ++i) storage.push_back("Ort " + std::string(i < 10 ? "0" : "") + std::to_string(i));
  places = MemoryPlaceSource::FromNames({storage.begin(), storage.end()});
  // The list of 20 rows from row 3: seven notches down (21 lines) scroll it
  // by two, one up comes back by three; the pointer may be anywhere.
  for (int k = 0; k < 7; ++k) h.Wheel(40, 10, true);
  h.Wheel(5, 5, false).Keys({kKeyF1, kKeyReturn});
  const int chosen = Select("ort");
  EXPECT_EQ(chosen, 19);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(TextPicture(snaps[0], {34, 3, 8, 3}), R"(
 Ort 02
 Ort 03
 Ort 04
)");
  EXPECT_EQ(snaps[0].Attr(36, 3 + 16), 0xE3) << "entry 19 on the 17th row";
  EXPECT_FALSE(h.ScriptRanOut());
}

}  // namespace
}  // namespace kw::test
