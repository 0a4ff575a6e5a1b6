/*
 * Scripts keys and mouse actions against a pull-down menu bar and the row of key hints, then
 * compares the resulting event or the screen cells with fixed values. Input is queued first; a
 * later poll runs the menu and gives back a single event. Events count menus and items from 1,
 * while the arrays of the bar count from 0. The toolkit holds a pointer to the installed bar and
 * layout writes into it, so tests read results straight from their own bar object.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/cp437.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "support/ui_harness.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace kw {
namespace {

// Both cases of a letter give the same Alt code. The umlauts are written as their CP437 bytes, for
// example 0x84 and 0x8E for the small and capital A umlaut. Digits, the blank and sharp s (0xE1)
// have no Alt code and give 0.
TEST(HotkeyScanCode, LettersAndUmlauts) {
  struct Case {
    char ch;
    std::uint16_t code;
  };
  const Case cases[] = {{'A', kKeyAltA}, {'a', kKeyAltA}, {'Q', kKeyAltQ}, {'y', kKeyAltY}, {'Z', kKeyAltZ},
                        {'S', kKeyAltS}, {'K', kKeyAltK}, {'P', kKeyAltP}, {'X', kKeyAltX}, {'m', kKeyAltM},
                        {'\x84', kKeyAltAe}, {'\x8E', kKeyAltAe}, {'\x94', kKeyAltOe}, {'\x99', kKeyAltOe},
                        {'\x81', kKeyAltUe}, {'\x9A', kKeyAltUe}, {'1', 0}, {' ', 0}, {'\xE1', 0}};
  // Going through unsigned char keeps the printed value readable where char is signed: 0x84 shows
  // as 132, not -124.
  for (const Case& c : cases) EXPECT_EQ(HotkeyScanCode(c.ch), c.code) << int(static_cast<unsigned char>(c.ch));
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bar = MenuTemplate;
    bar.alwaysShown = true;
    bar.buttonMask = 7;
    bar.menus[0].title = "~System";
    bar.menus[0].items[0] = "~Hilfe        F1";
    bar.menus[0].items[1] = "~Tastatur     Shift+F1";
    bar.menus[0].items[2] = "~Programmende Alt+X";
    bar.menus[1].title = "~Karte";
    bar.menus[1].items[0] = "~Laden";
    bar.menus[1].items[1] = "~Bearbeiten";
    bar.menus[1].items[2] = "~Info";
    // One disabled item is enough to show that a letter and the mouse treat it differently: the
    // letter still yields an event, a mouse release does not.
    bar.menus[1].enabled[2] = false;
    bar.menus[2].title = "~Position";
    bar.menus[2].items[0] = "~Start";
    // Installing comes last because it lays out the bar from the titles and items, filling in
    // hotkeys, item counts, end columns and padded titles.
    SetMenuBar(tk(), bar);
  }
  Toolkit& tk() { return h.tk(); }
  UiHarness h;
  MenuBar bar;
};

TEST_F(MenuTest, SetMenuBarLaysOutTitlesAndHotkeys) {
  EXPECT_EQ(bar.menus[0].titleHotkey, kKeyAltS);
  EXPECT_EQ(bar.menus[1].titleHotkey, kKeyAltK);
  EXPECT_EQ(bar.menus[2].titleHotkey, kKeyAltP);
  EXPECT_EQ(bar.menus[3].titleHotkey, -1);
  // Each menu is as wide as its longest item + 2.
  EXPECT_EQ(bar.menus[0].endColumn, 23);
  // "Tastatur     Shift+F1" has 21 visible characters, which gives 23 columns. The string itself
  // is 24 long, since the tilde takes a place in it but none on the screen.
  EXPECT_EQ(bar.menus[0].title, " ~System" + std::string(16, ' '));
  EXPECT_EQ(bar.menus[0].itemCount, 3);
  EXPECT_EQ(bar.menus[0].itemHotkey[2], 'P');
  EXPECT_EQ(bar.menus[1].endColumn, 23 + 12);
  // Menus without a title take no columns, so they repeat the end column of the last used one.
  EXPECT_EQ(bar.menus[9].endColumn, bar.menus[2].endColumn);
  EXPECT_EQ(h.Row(0).substr(0, 8), " System ");
  // Column 0 is the blank before the title, so the hotkey letter is in column 1. The high half of
  // an attribute is the background: 0x1A is light green on blue, 0x1E yellow on blue.
  EXPECT_EQ(h.AttrAt(1, 0), 0x1A) << "hotkey letter light green";
  EXPECT_EQ(h.AttrAt(2, 0), 0x1E);
  // Laying out an installed bar again changes nothing.
  MenuBar copy = bar;
  LayoutMenuBar(copy);
  EXPECT_EQ(copy.menus[0].title, bar.menus[0].title);
  EXPECT_EQ(copy.menus[1].endColumn, bar.menus[1].endColumn);
}

TEST_F(MenuTest, AltLetterOpensTheMenuWithItsFirstItemHighlighted) {
  // Alt+K opens "Karte", Down moves to its second item, Return takes it.
  h.Keys({kKeyAltK, kKeyDown, kKeyReturn});
  const Event ev = h.Next();
  ASSERT_EQ(ev.kind, evMenu);
  EXPECT_EQ(ev.menu, 2);
  EXPECT_EQ(ev.item, 2);
  // The box is gone again.
  EXPECT_EQ(h.Cells(24, 1, 13), std::string(13, ' '));
}

// Records the screen each time the program waits for input, so a test can
// look at a pull-down while it is open.
class SnapshotConsole : public VirtualConsole {
 public:
  std::vector<std::vector<std::string>> screens;
  // Filled together with screens, so the same index in both means the same wait.
  std::vector<std::uint8_t> itemAttrs;  // attribute of cell (2, 2) at each wait

 protected:
  void WaitDevice(int timeout_ms) override {
    // Recorded before the base class waits, because that wait may bring in the Esc that closes the
    // menu.
    screens.push_back(Screen());
    itemAttrs.push_back(AttrAt(2, 2));
    VirtualConsole::WaitDevice(timeout_ms);
  }
};

TEST(MenuOpen, HotkeyOpensWithTheFirstItemHighlighted) {
  SnapshotConsole con;
  Toolkit tk(con);
  InitToolkit(tk);
  InstallToolkitParts(tk);
  MenuBar bar = MenuTemplate;
  bar.alwaysShown = true;
  bar.menus[0].title = "~System";
  bar.menus[0].items[0] = "~Hilfe        F1";
  bar.menus[0].items[1] = "~Programmende Alt+X";
  SetMenuBar(tk, bar);
  con.PushKey(kKeyAltS);  // Alt+S, then the script runs out: Esc
  Event ev;
  PollEvent(tk, ev);
  EXPECT_EQ(ev.kind, evKey);
  EXPECT_EQ(ev.code, 0) << "given up by Esc";
  ASSERT_FALSE(con.screens.empty());
  const std::vector<std::string>& open = con.screens.front();
  std::string line;
  // The line character takes several bytes in UTF-8, so it is appended 18 times as a string. 18 is
  // the length of "Programmende Alt+X", the longest item.
  for (int i = 0; i < 18; ++i) line += "─";
  // rfind with position 0 tests for a prefix. The blank after the corner proves that the box ends
  // after 20 columns.
  EXPECT_EQ(open[1].rfind("┌" + line + "┐ ", 0), 0u) << open[1];
  EXPECT_EQ(open[2].rfind("│Hilfe        F1   │ ", 0), 0u) << open[2];
  EXPECT_EQ(open[3].rfind("│Programmende Alt+X│ ", 0), 0u) << open[3];
  EXPECT_EQ(open[4].rfind("└" + line + "┘ ", 0), 0u) << open[4];
  // Cell (2, 2) holds the second letter of the first item, so the check sees the highlight colour
  // and not that of the hotkey letter.
  EXPECT_EQ(con.itemAttrs.front(), 0x2E) << "yellow on green";
  // Closed again: the rows under the box are back.
  EXPECT_EQ(con.Row(2), std::string(80, ' '));
  RemoveMenuBar(tk);
}

struct LoopCase {
  const char* name;
  std::vector<std::uint16_t> keys;
  EventKind kind;
  int menu;      // evMenu
  int item;      // evMenu
  std::uint16_t code;  // evKey
};

class MenuLoopTest : public MenuTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(MenuLoopTest, KeysInAPullDown) {
  const LoopCase& c = GetParam();
  // The whole script is queued before the poll, as the menu runs its own loop inside it.
  for (auto k : c.keys) h.console().PushKey(k);
  const Event ev = h.Poll();
  EXPECT_EQ(ev.kind, c.kind);
  if (c.kind == evMenu) {
    EXPECT_EQ(ev.menu, c.menu);
    EXPECT_EQ(ev.item, c.item);
  } else {
    EXPECT_EQ(ev.code, c.code);
  }
  // A script that runs dry ends in an Esc of its own. Without this check, a menu that ignored a
  // key could still appear to pass the Esc case.
  EXPECT_FALSE(h.ScriptRanOut());
}

// A plain Esc is swallowed and gives code 0, while F1, Tab and an Alt key without a menu close the
// box and come back as themselves. Movement stops at the ends instead of wrapping: four Downs from
// item 1 of three end on item 3, and Right on the third menu stays there although the array has
// further unused ones. A letter chooses without Return, even for the disabled item.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuLoopTest,
    ::testing::Values(
        LoopCase{"EscGivesUp", {kKeyAltS, kKeyEsc}, evKey, 0, 0, 0},
        LoopCase{"F1GoesToTheWindow", {kKeyAltS, kKeyF1}, evKey, 0, 0, kKeyF1},
        LoopCase{"LetterChoosesAtOnce", {kKeyAltS, 't'}, evMenu, 1, 2, 0},
        LoopCase{"UpperCaseLetter", {kKeyAltS, 'P'}, evMenu, 1, 3, 0},
        LoopCase{"DisabledItemByLetter", {kKeyAltK, 'i'}, evMenu, 2, 3, 0},
        LoopCase{"DownDownReturn", {kKeyAltS, kKeyDown, CursorBlockForm(kKeyDown), kKeyReturn}, evMenu, 1, 3, 0},
        LoopCase{"DownStopsAtLast", {kKeyAltS, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyReturn}, evMenu, 1, 3, 0},
        LoopCase{"UpStopsAtFirst", {kKeyAltS, kKeyUp, kKeyReturn}, evMenu, 1, 1, 0},
        LoopCase{"LeftOnFirstMenu", {kKeyAltS, kKeyLeft, kKeyReturn}, evMenu, 1, 1, 0},
        LoopCase{"RightToNext", {kKeyAltS, kKeyRight, kKeyReturn}, evMenu, 2, 1, 0},
        LoopCase{"RightOnLastUsed", {kKeyAltP, kKeyRight, kKeyReturn}, evMenu, 3, 1, 0},
        LoopCase{"AltLetterSwitches", {kKeyAltS, kKeyAltP, kKeyReturn}, evMenu, 3, 1, 0},
        LoopCase{"OtherAltGoesBack", {kKeyAltS, kKeyAltX}, evKey, 0, 0, kKeyAltX},
        LoopCase{"OtherKeyGoesBack", {kKeyAltS, kKeyTab}, evKey, 0, 0, kKeyTab}),
    [](const ::testing::TestParamInfo<LoopCase>& p) { return std::string(p.param.name); });

TEST_F(MenuTest, ClickOnTitleThenOnItem) {
  // "Karte" starts at column 23, so column 26 is inside its title. Row 1 is the top edge of the
  // box, which puts item n on row n + 1.
  h.Click(26, 0);   // "Karte": the menu stays open on release
  h.Click(26, 3);   // its second item
  const Event ev = h.Poll();
  ASSERT_EQ(ev.kind, evMenu);
  EXPECT_EQ(ev.menu, 2);
  EXPECT_EQ(ev.item, 2);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(MenuTest, PressOnTitleDragToItemRelease) {
  h.Press(3, 0).Move(3, 1).Move(3, 4).Release(3, 4);
  const Event ev = h.Poll();
  ASSERT_EQ(ev.kind, evMenu);
  EXPECT_EQ(ev.menu, 1);
  EXPECT_EQ(ev.item, 3);
}

TEST_F(MenuTest, DraggingAlongTheBarSwitchesMenus) {
  h.Press(3, 0).Move(26, 0).Move(26, 2).Release(26, 2);
  const Event ev = h.Poll();
  ASSERT_EQ(ev.kind, evMenu);
  EXPECT_EQ(ev.menu, 2);
  EXPECT_EQ(ev.item, 1);
}

TEST_F(MenuTest, ReleaseOutsideChoosesNothing) {
  h.Press(3, 0).Move(3, 2).Move(60, 10).Release(60, 10);
  const Event ev = h.Poll();
  EXPECT_NE(ev.kind, evMenu);
}

TEST_F(MenuTest, DisabledItemByMouseGivesNoEvent) {
  // Row 4 is the third item, the one the fixture disables.
  h.Press(26, 0).Move(26, 4).Release(26, 4);
  const Event ev = h.Poll();
  EXPECT_NE(ev.kind, evMenu);
}

TEST_F(MenuTest, OpenWindowRemovesTheBarAndCloseWindowBringsItBack) {
  EXPECT_EQ(h.Row(0).substr(0, 8), " System ");
  OpenWindow(tk(), 10, 5, 40, 10, 15, 3, "Dialog");
  EXPECT_EQ(tk().menuBar, nullptr);
  EXPECT_EQ(h.Row(0).substr(0, 8), std::string(8, ' '));
  h.Keys({kKeyAltS});
  EXPECT_EQ(h.Poll().kind, evKey) << "no menu while the modal window is open";
  CloseWindow(tk());
  // The very same object must come back, not a copy.
  EXPECT_EQ(tk().menuBar, &bar);
  EXPECT_EQ(h.Row(0).substr(0, 8), " System ");
  RemoveMenuBar(tk());
  EXPECT_EQ(h.Row(0).substr(0, 8), std::string(8, ' '));
}

TEST_F(MenuTest, ABarReplacingAShownOneTakesTheRow) {
  MenuBar other = MenuTemplate;
  other.alwaysShown = true;
  other.menus[0].title = "~Route";
  SetMenuBar(tk(), other);
  EXPECT_EQ(h.Row(0).substr(0, 8), "Route   ") << "a title without items keeps its width";
  EXPECT_EQ(h.Row(0).find("System"), std::string::npos);
  RemoveMenuBar(tk());
  // The second bar must not save the first one's titles as the background to restore.
  EXPECT_EQ(h.Row(0), std::string(80, ' ')) << "the row from before the first bar comes back";
}

TEST_F(MenuTest, TooWideTitlesRaiseMinusEleven) {
  MenuBar wide = MenuTemplate;
  // The title has 21 visible characters, so ten menus would already need over 200 of the 80
  // columns.
  for (auto& m : wide.menus) m.title = "~Ein sehr langer Titel";
  SetMenuBar(tk(), wide);
  EXPECT_EQ(tk().toolkitError, -11);
  RemoveMenuBar(tk());
}

TEST(KeyHints, ColumnsAndClicks) {
  UiHarness h;
  AddKeyHint(h.tk(), "F1", "Hilfe", kKeyF1);
  AddKeyHint(h.tk(), "Esc", "Abbruch", kKeyEsc);
  const KeyHint* head = KeyHintListHead(h.tk()).get();
  ASSERT_NE(head, nullptr);
  // New hints go to the front of the list, so the head is "Esc". It starts at column 10 because "
  // F1 Hilfe " takes ten columns.
  EXPECT_EQ(head->column, 10);
  EXPECT_EQ(head->next->column, 0);
  EXPECT_EQ(h.Row(24).substr(0, 24), " F1 Hilfe  Esc Abbruch  ");
  for (int x = 0; x <= 2; ++x) EXPECT_EQ(h.AttrAt(x, 24), 0x1A) << x;
  for (int x = 4; x <= 9; ++x) EXPECT_EQ(h.AttrAt(x, 24), 0x1E) << x;
  EXPECT_EQ(h.AttrAt(10, 24), 0x1A);
  EXPECT_EQ(h.AttrAt(79, 24), 0x10);
  struct Case {
    int x;
    std::uint16_t code;
  };
  // Columns 9 and 10 are the two sides of the border between the hints. Column 79 lies past the
  // text, yet still counts for the rightmost hint.
  const Case cases[] = {{0, kKeyF1}, {9, kKeyF1}, {10, kKeyEsc}, {22, kKeyEsc}, {79, kKeyEsc}};
  for (const Case& c : cases) {
    h.Click(c.x, 24);
    const Event ev = h.Poll();
    EXPECT_EQ(ev.kind, evKey) << c.x;
    EXPECT_EQ(ev.code, c.code) << c.x;
  }
  ClearKeyHints(h.tk());
  EXPECT_EQ(KeyHintListHead(h.tk()), nullptr);
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
}

TEST(KeyHints, AWindowOverHintsBlanksTheRowAndClosingBringsThemBack) {
  UiHarness h;
  OpenWindow(h.tk(), 5, 5, 30, 10, 15, 3, "unten");
  AddKeyHint(h.tk(), "F1", "Hilfe", kKeyF1);
  OpenWindow(h.tk(), 10, 7, 40, 12, 15, 3, "oben");
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
  CloseWindow(h.tk());
  EXPECT_EQ(h.Row(24).substr(0, 10), " F1 Hilfe ");
}

TEST(KeyHints, AHintBeyondTheScreenIsKeptOffScreen) {
  UiHarness h;
  // A hint needs about 32 columns, so the third crosses the right edge and later ones have no room
  // at all. Their start is held at 80, one past the last column.
  for (int i = 0; i < 6; ++i) AddKeyHint(h.tk(), "Shift+F10", "Sehr lange Erklärung", static_cast<std::uint16_t>(kKeyShiftF10));
  EXPECT_EQ(h.tk().toolkitError, -12);
  EXPECT_EQ(KeyHintListHead(h.tk())->column, 80);
  EXPECT_EQ(h.console().Row(23), std::string(80, ' ')) << "nothing spills onto the row above";
}

}  // namespace
}  // namespace kw
