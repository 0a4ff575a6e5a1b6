// The column editor on video page 2: its boxes and bands, the presets, the
// style marks, moving boxes between the lines and off them, the sorting on
// Return, and tables from a damaged configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "output/line_layout.h"
#include "output/ui/column_editor.h"
#include "shell/screen_fixture.h"
#include "support/itinerary_lines.h"
#include "support/waiting_screen.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

class ColumnEditorTest : public ScreenTest {
 protected:
  bool Edit() { return EditColumnLayout(h.tk(), columns()); }
  ColumnTable& columns() { return state->settings.columns; }
};

TEST_F(ColumnEditorTest, TheBoxesOfTheStartLayout) {
  h.Keys({kKeyF1, kKeyEsc});
  EXPECT_FALSE(Edit());
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, "Ausgabekonfiguration");
  // The shown columns on row 17 one column right of their position, the
  // hidden ones on rows 1, 4, 7, 10 from column 1.
  EXPECT_EQ(s.Cells(2, 17, 8), "min ges ");
  EXPECT_EQ(s.Cells(12, 17, 7), "km ges ");
  EXPECT_EQ(s.Cells(21, 17, 8), "Ortsname");
  EXPECT_EQ(s.Cells(63, 17, 6), Screen(u8"Straße"));
  EXPECT_EQ(s.Cells(1, 1, 7), "km     ");
  EXPECT_EQ(s.Cells(1, 4, 3), "min");
  EXPECT_EQ(s.Cells(1, 7, 4), "km/h");
  EXPECT_EQ(s.Cells(1, 10, 8), "Richtung");
  EXPECT_EQ(s.Attr(2, 17), 0x2F);
  // The bands white on blue, the rest black on light grey, no menu bar.
  EXPECT_EQ(s.Attr(0, 16), 0x1F);
  EXPECT_EQ(s.Attr(0, 22), 0x1F);
  EXPECT_EQ(s.Attr(0, 19), 0x70);
  EXPECT_EQ(s.Attr(79, 17), 0x70);
  EXPECT_EQ(RTrim(s.Cells(10, 0, 70)), "");
  EXPECT_EQ(RTrim(s.Row(24)), " F1 Hilfe  F Fett  U Unterstreichen  Return Benutzen  Esc Abbruch  Tab/←→↑↓ Feld");
  EXPECT_EQ(columns(), ColumnLayout1);
  // Back on the page shown before, with close boxes again.
  EXPECT_EQ(h.tk().activePage, 0);
  EXPECT_TRUE(h.tk().options.closeBox);
}

TEST_F(ColumnEditorTest, PresetsTakeEffectOnReturnOnly) {
  h.Keys({'2', kKeyReturn});
  EXPECT_TRUE(Edit());
  EXPECT_EQ(columns(), ColumnLayout2);
  h.Keys({'1', kKeyF1, kKeyEsc});
  EXPECT_FALSE(Edit());
  EXPECT_EQ(columns(), ColumnLayout2);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].Cells(2, 17, 7), "min ges");
}

TEST_F(ColumnEditorTest, StyleMarksOfTheActiveBox) {
  // The box of the first entry ("min ges", columns 2..9 of row 17) is active.
  h.Keys({'f', kKeyF1, 'u', kKeyF1, 'F', kKeyF1, 'U', 'U', kKeyReturn});
  EXPECT_TRUE(Edit());
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(snaps[0].Cells(2, 17, 8), "min gesF");
  EXPECT_EQ(snaps[0].Attr(9, 17), 0x2E);
  EXPECT_EQ(snaps[1].Cells(2, 17, 8), "min geUF");
  EXPECT_EQ(snaps[2].Cells(2, 17, 8), "min gesU");
  ColumnTable expected = ColumnLayout1;
  expected.entries[0].style = kStyleUnderlined;
  EXPECT_EQ(columns(), expected);
}

TEST_F(ColumnEditorTest, BoxesMovedOffTheFirstLineLeaveOnlySecondLineColumns) {
  columns() = ColumnLayout2;
  // Row 17 holds the place (box from column 2), time (43), km (54) and road
  // (64). The first box is active and is dragged at once; the others are
  // clicked first and then dragged, each to its own row above the bands.
  h.console().Drag(5, 16, 5, 1);
  for (const auto& [x, to] : std::vector<std::pair<int, int>>{{45, 4}, {56, 7}, {66, 10}}) {
    Then([this, x] { h.Click(x, 16); });
    Then([this, x, to] { h.console().Drag(x, 16, x, to); });
  }
  Then([this] { h.Keys({kKeyF1, kKeyReturn}); });
  EXPECT_TRUE(Edit());
  ASSERT_FALSE(snaps.empty());
  EXPECT_EQ(snaps.back().Cells(2, 2, 8), "Ortsname");
  const auto& e = columns().entries;
  EXPECT_EQ(e[0], (ColumnEntry{88, 0, 5}));
  EXPECT_EQ(e[1], (ColumnEntry{99, 0, 4}));
  EXPECT_EQ(e[2], (ColumnEntry{109, 0, 6}));
  EXPECT_EQ(e[3], (ColumnEntry{119, 0, 7}));
  std::multiset<int> hiddenKinds;
  for (std::size_t i = 4; i < 8; ++i) {
    EXPECT_EQ(e[i].position, kColumnHidden);
    hiddenKinds.insert(e[i].kind);
  }
  EXPECT_EQ(hiddenKinds, (std::multiset<int>{0, 1, 2, 3}));
  EXPECT_EQ(e[8], (ColumnEntry{255, 0, 8}));
  EXPECT_EQ(e[9], (ColumnEntry{255, 0, 8}));
}

TEST_F(ColumnEditorTest, AHiddenBoxMovedOntoTheSecondLineIsSortedIn) {
  // "Richtung" (inner origin (1, 10)) to inner column 30 of row 21.
  h.Click(3, 9);
  Then([this] { h.console().Drag(3, 9, 32, 20); });
  Then([this] { h.Keys({kKeyReturn}); });
  EXPECT_TRUE(Edit());
  const ColumnTable expected{{{{1, 0, 2}, {11, 0, 1}, {20, 0, 0}, {62, 0, 3}, {110, 0, 7}, {255, 0, 5}, {255, 0, 6},
                               {255, 0, 4}, {255, 0, 8}, {255, 0, 8}}}};
  EXPECT_EQ(columns(), expected);
}

TEST_F(ColumnEditorTest, AHiddenBoxDroppedOnTheFirstLineIsStoredOneColumnLeft) {
  // "Richtung" (inner origin (1, 10)) dragged by its frame to inner column 40
  // of row 17: position 39.
  h.Click(3, 9);
  Then([this] { h.console().Drag(3, 9, 42, 16); });
  Then([this] { h.Keys({kKeyReturn}); });
  EXPECT_TRUE(Edit());
  const ColumnTable expected{{{{1, 0, 2}, {11, 0, 1}, {20, 0, 0}, {39, 0, 7}, {62, 0, 3}, {255, 0, 5}, {255, 0, 6},
                               {255, 0, 4}, {255, 0, 8}, {255, 0, 8}}}};
  EXPECT_EQ(columns(), expected);
}

// Keys instead of the mouse: Tab and Shift+Tab choose a box in table order,
// the arrows move it, past the columns other boxes of the line hold.
struct KeyMove {
  const char* what;
  std::vector<std::uint16_t> keys;
  ColumnTable expected;
};

void PrintTo(const KeyMove& m, std::ostream* os) { *os << m.what; }

class ColumnEditorKeys : public ColumnEditorTest, public ::testing::WithParamInterface<KeyMove> {};

TEST_P(ColumnEditorKeys, ChooseAndMoveABox) {
  for (const std::uint16_t key : GetParam().keys) h.Keys({key});
  h.Keys({kKeyReturn});
  EXPECT_TRUE(Edit());
  EXPECT_EQ(columns(), GetParam().expected);
  EXPECT_FALSE(h.ScriptRanOut());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ColumnEditorKeys,
    ::testing::Values(
        KeyMove{"Tab Tab Shift+Tab: the second box two columns right",
                {kKeyTab, kKeyTab, kKeyShiftTab, kKeyRightE0, kKeyRight},
                {{{{1, 0, 2}, {13, 0, 1}, {20, 0, 0}, {62, 0, 3}, {255, 0, 4}, {255, 0, 5}, {255, 0, 6},
                   {255, 0, 7}, {255, 0, 8}, {255, 0, 8}}}}},
        KeyMove{"the last box (hidden) down to the first line, then the second",
                {kKeyShiftTab, kKeyDownE0, 'f', kKeyDown},
                {{{{1, 0, 2}, {11, 0, 1}, {20, 0, 0}, {62, 0, 3}, {81, 1, 7}, {255, 0, 5}, {255, 0, 6},
                   {255, 0, 4}, {255, 0, 8}, {255, 0, 8}}}}},
        KeyMove{"left past the column of the first box",
                {kKeyTab, kKeyLeftE0, kKeyLeftE0, kKeyLeftE0, kKeyLeftE0, kKeyLeftE0, kKeyLeftE0, kKeyLeftE0,
                 kKeyLeftE0, kKeyLeftE0, kKeyLeftE0},
                {{{{0, 0, 1}, {1, 0, 2}, {20, 0, 0}, {62, 0, 3}, {255, 0, 4}, {255, 0, 5}, {255, 0, 6},
                   {255, 0, 7}, {255, 0, 8}, {255, 0, 8}}}}},
        KeyMove{"up from the first line: off the lines, below the hidden boxes",
                {kKeyUpE0, kKeyUp},
                {{{{11, 0, 1}, {20, 0, 0}, {62, 0, 3}, {255, 0, 2}, {255, 0, 4}, {255, 0, 5}, {255, 0, 6},
                   {255, 0, 7}, {255, 0, 8}, {255, 0, 8}}}}}));

TEST_F(ColumnEditorTest, TwoBoxesOnOneColumnAreRefused) {
  // "km ges" (inner column 12) dragged by its frame nine columns right, onto
  // the column of "Ortsname": it goes back, and a message says why.
  std::string message;
  h.Click(13, 16);
  Then([&] {
    h.console().Drag(13, 16, 22, 16);
    h.console().onScriptEnd = [&] {
      for (int y = 0; y < 25; ++y)
        if (h.Row(y).find("Die Spalte ist schon belegt.") != std::string::npos) message = h.Row(y);
      h.Keys({kKeyEsc, kKeyF1, kKeyReturn});
    };
  });
  EXPECT_TRUE(Edit());
  EXPECT_NE(message, "");
  ASSERT_FALSE(snaps.empty());
  EXPECT_EQ(snaps.back().Cells(12, 17, 6), "km ges");
  EXPECT_EQ(columns(), ColumnLayout1);
}

TEST_F(ColumnEditorTest, TenHiddenBoxesOfUnknownKindStayOnTheScreen) {
  for (ColumnEntry& c : columns().entries) c = {255, 9, 200};
  h.Keys({kKeyF1, kKeyReturn});
  EXPECT_TRUE(Edit());
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  // Unknown kinds count as the last kind ("Richtung"); eight boxes one below
  // the other, the last two beside them.
  for (int row = 1; row <= 22; row += 3) EXPECT_EQ(s.Cells(1, row, 8), "Richtung") << row;
  EXPECT_EQ(s.Cells(41, 1, 8), "Richtung");
  EXPECT_EQ(s.Cells(41, 4, 8), "Richtung");
  EXPECT_EQ(RTrim(s.Row(24)), " F1 Hilfe  F Fett  U Unterstreichen  Return Benutzen  Esc Abbruch  Tab/←→↑↓ Feld");
  for (const ColumnEntry& c : columns().entries) EXPECT_EQ(c, (ColumnEntry{255, 0, 7}));
}

TEST_F(ColumnEditorTest, BoxesAtTheScreenEdgesKeepTheirPositions) {
  columns() = ColumnTable{{{{79, 0, 1}, {80, 0, 4}, {255, 0, 8}, {255, 0, 8}, {255, 0, 8}, {255, 0, 8},
                            {255, 0, 8}, {255, 0, 8}, {255, 0, 8}, {255, 0, 8}}}};
  const ColumnTable before = columns();
  h.Keys({kKeyF1, kKeyReturn});
  EXPECT_TRUE(Edit());
  ASSERT_EQ(snaps.size(), 1u);
  // "km ges" at position 79 is drawn at the right edge, "km" at position 80
  // from column 1: no frame leaves the screen.
  EXPECT_EQ(snaps[0].Cells(72, 17, 6), "km ges");
  EXPECT_EQ(snaps[0].Cells(1, 21, 2), "km");
  EXPECT_EQ(columns(), before);
}

TEST_F(ColumnEditorTest, TheHintLineAndABoxAsPictures) {
  const WaitingScreen shot = ScreenWhileWaiting(h, {0, 15, 40, 4}, [&] { Edit(); },
                                                {{'.', 0x70}, {'b', 0x1F}, {'G', 0x2F}, {'Y', 0x2E}, {'g', 0x1A},
                                                 {'y', 0x1E}, {'-', 0x10}});
  EXPECT_EQ(shot.text, Picture(u8R"(

 ╔════════╗┌───────┐┌───────────────────
 ║min ges ║│km ges ││Ortsname
 ╚════════╝└───────┘└───────────────────
)"));
  EXPECT_EQ(shot.colours, R"(
........................................
bGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
bGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
bGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
)");
  EXPECT_EQ(shot.hints, Picture(u8R"(
 F1 Hilfe  F Fett  U Unterstreichen  Return Benutzen  Esc Abbruch  Tab/←→↑↓ Feld
)"));
  EXPECT_EQ(shot.hintColours, R"(
ggggyyyyyygggyyyyygggyyyyyyyyyyyyyyyggggggggyyyyyyyyygggggyyyyyyyyggggggggggyyyy
)");
  EXPECT_EQ(shot.cursor, "2,17 16-17");
}

TEST_F(ColumnEditorTest, ThePictureOfTheRefusal) {
  // The active box "min ges" dragged by its frame onto the column of "km ges".
  h.console().Drag(3, 16, 13, 16);
  EXPECT_EQ(ScreenWhileWaiting(h, kMessageBoxArea, [&] { Edit(); }, {{'.', 0x70}, {'b', 0x1F}, {'G', 0x2F}, {'r', 0x4F}}),
            MessageBoxPicture(u8"║           Die Spalte ist schon belegt.            ║", '?'));
}

}  // namespace
}  // namespace kw::test
