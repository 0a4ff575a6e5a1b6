/*
 * Drives lists, buttons, check boxes and sliders with simulated keys, clicks and wheel turns, and
 * checks the events, the controls' state and the screen cells that follow. Input queued in the
 * harness comes back from Next as an event that has not acted yet; DispatchEvent then applies it,
 * and NextDispatched does both steps. The tests share a fixture that opens one window in fixed
 * colours. Control positions count from that window's origin, so they are converted before a
 * screen cell is read or clicked.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/controls.h"
#include "ui/errors.h"
#include "support/screen_picture.h"
#include "support/ui_harness.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw {
namespace {

constexpr int kWinX = 10;
constexpr int kWinY = 3;

class ControlsTest : public ::testing::Test {
 protected:
  // The window covers screen columns 10 to 60 and rows 3 to 18, so its own cells run from 0 to 50
  // and from 0 to 15. White on cyan, 15 on 3, makes the attribute 0x3F.
  void SetUp() override { OpenWindow(tk(), kWinX, kWinY, kWinX + 50, kWinY + 15, 15, 3, "Test"); }
  Toolkit& tk() { return h.tk(); }

  // A list with rows at window (2, 1); `present` entries of `count` filled.
  Control* MakeList(int count, int present, int visibleRows = 5, int rowStep = 1) {
    // Yellow on blue gives the list 0x1E, and 0xE1 when inverted, so its cells differ from the
    // window's. The colours go back to 15 on 3 before returning, for whatever the test draws next.
    SetColors(tk(), 14, 1);
    ControlPtr listOwner = NewList(tk(), count);
    // Ownership passes to ShowList below; the raw pointer stays good because the owner changes and
    // the control itself does not move.
    Control* list = listOwner.get();
    list->x = 2;
    list->y = 1;
    list->List().visibleRows = static_cast<std::uint8_t>(visibleRows);
    list->List().rowStep = static_cast<std::uint8_t>(rowStep);
    // Entries past `present` stay empty, which is how the tests get a list with unused places at
    // its end.
    for (int i = 0; i < present; ++i) list->List().items[static_cast<std::size_t>(i)] = "Ort " + std::to_string(i + 1);
    ShowList(tk(), std::move(listOwner));
    SetColors(tk(), 15, 3);
    return list;
  }
  // Screen cell of window cell (x, y).
  static int SX(int x) { return kWinX + x; }
  static int SY(int y) { return kWinY + y; }

  UiHarness h;
};

TEST_F(ControlsTest, TabAndShiftTabWrapAround) {
  Control* a = NewButton(tk(), 1, 1, "A");
  Control* b = NewButton(tk(), 1, 4, "B");
  Control* c = NewButton(tk(), 1, 7, "C");
  EXPECT_EQ(a->tabNumber, 1);
  EXPECT_EQ(c->tabNumber, 3);
  EXPECT_EQ(FocusedControl(tk()), c) << "the last created control has the focus";

  struct Step {
    std::uint16_t key;
    Control* focus;
  };
  // The focus starts on c, the last one made, so the first Tab already wraps to a. After the
  // fourth Tab it is on a again, and the first Shift-Tab wraps the other way to c.
  const Step steps[] = {{kKeyTab, a}, {kKeyTab, b}, {kKeyTab, c}, {kKeyTab, a}, {kKeyShiftTab, c}, {kKeyShiftTab, b},
                        {kKeyShiftTab, a}, {kKeyShiftTab, c}};
  for (const Step& s : steps) {
    h.Keys({s.key});
    const Event ev = h.NextDispatched();
    EXPECT_EQ(ev.kind, evNone) << "evFocusNext is consumed";
    EXPECT_EQ(FocusedControl(tk()), s.focus);
  }
}

TEST_F(ControlsTest, TabWithASingleControlStaysAKey) {
  NewButton(tk(), 1, 1, "A");
  h.Keys({kKeyTab});
  const Event ev = h.NextDispatched();
  // With no other control to go to, Tab is not turned into a focus change and reaches the window
  // as an ordinary key.
  EXPECT_EQ(ev.kind, evKey);
  EXPECT_EQ(ev.code, kKeyTab);
}

TEST_F(ControlsTest, RemoveControlRenumbersTheTabOrder) {
  Control* a = NewButton(tk(), 1, 1, "A");
  Control* b = NewButton(tk(), 1, 4, "B");
  Control* c = NewButton(tk(), 1, 7, "C");
  SetFocus(tk(), b);
  DropControl(tk());
  EXPECT_EQ(FocusedControl(tk()), c);
  EXPECT_EQ(a->tabNumber, 1);
  // The numbers close up behind the dropped b, so c goes from 3 to 2. The next control then gets 3
  // even though the focus is on a, number 1.
  EXPECT_EQ(c->tabNumber, 2);
  // A control made after a SetFocus gets a number of its own.
  SetFocus(tk(), a);
  Control* d = NewButton(tk(), 1, 10, "D");
  EXPECT_EQ(d->tabNumber, 3);
}

TEST_F(ControlsTest, FocusErrorsAreRecorded) {
  tk().errorThreshold = 0;  // record, do not stop
  SetFocus(tk(), nullptr);
  EXPECT_EQ(tk().toolkitError, -1);
  NewButton(tk(), 1, 1, "A");
  Control stray;
  // A control that was never added to the window must give another error than a null pointer: -6
  // instead of -1.
  SetFocus(tk(), &stray);
  EXPECT_EQ(tk().toolkitError, -6);
}

TEST_F(ControlsTest, ShowListShrinksToThePresentEntries) {
  Control* list = MakeList(10, 3, 8);
  // The 8 rows asked for shrink to the 3 filled entries. lastRow is the window row of the last one
  // shown, 1 + 2 * 1 = 3.
  EXPECT_EQ(list->List().visibleRows, 3);
  EXPECT_EQ(list->width, 5);  // "Ort 1"
  EXPECT_EQ(list->List().lastRow, 3);
  EXPECT_EQ(h.Cells(SX(2), SY(1), 7), " Ort 1 ");
  EXPECT_EQ(h.AttrAt(SX(2), SY(1)), 0xE1) << "the selected entry is inverted";
  EXPECT_EQ(h.AttrAt(SX(2), SY(2)), 0x1E);
}

struct ScrollCase {
  const char* name;
  int count;
  int present;
  int visible;
  std::vector<std::uint16_t> keys;
  int top;
  int selected;
};

class ListScrollTest : public ControlsTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ListScrollTest, KeysMoveTheSelection) {
  const ScrollCase& c = GetParam();
  Control* list = MakeList(c.count, c.present, c.visible);
  for (auto k : c.keys) {
    h.Keys({k});
    const Event ev = h.Next();
    ASSERT_EQ(ev.kind, evListScroll);
    EXPECT_EQ(ev.code & 0xFF, 0xE0) << "the 0xE0 form in both key forms";
    // Dispatching applies the scroll and sets the kind to evNone, the mark of a consumed event.
    // The copy takes that change, and ev stays as Next gave it.
    Event copy = ev;
    DispatchEvent(tk(), copy);
    EXPECT_EQ(copy.kind, evNone);
  }
  EXPECT_EQ(list->List().top, c.top);
  EXPECT_EQ(list->List().selected, c.selected);
  EXPECT_FALSE(list->List().items[static_cast<std::size_t>(list->List().selected - 1)].empty());
  // The highlight is on the selected row.
  const int row = list->y + list->List().selected - list->List().top;
  EXPECT_EQ(h.AttrAt(SX(2), SY(row)), 0xE1);
}

// End puts the last filled entry on the bottom row: with 7 entries in 5 rows, top is 7 - 5 + 1 =
// 3. PgDn moves by one row less than the list shows, from 1 to 5, so one entry stays in view.
// Where the list itself ends, the last entry is selected, as in PgDnToLast; where empty entries
// follow, the page is held back and its first entry selected, as in PgDnNeverEmpty.
INSTANTIATE_TEST_SUITE_P(
    Keys, ListScrollTest,
    ::testing::Values(
        ScrollCase{"Down", 10, 10, 5, {kKeyDown, CursorBlockForm(kKeyDown)}, 1, 3},
        ScrollCase{"DownScrolls", 10, 10, 5, {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown}, 2, 6},
        ScrollCase{"UpAtTop", 10, 10, 5, {kKeyUp}, 1, 1},
        ScrollCase{"End", 10, 10, 5, {kKeyEnd}, 6, 10},
        ScrollCase{"EndStopsBeforeEmpty", 20, 7, 5, {CursorBlockForm(kKeyEnd)}, 3, 7},
        ScrollCase{"CtrlPgDnStopsBeforeEmpty", 20, 7, 5, {kKeyCtrlPgDnE0}, 3, 7},
        ScrollCase{"PgDn", 20, 20, 5, {kKeyPgDn}, 5, 5},
        ScrollCase{"PgDnNeverEmpty", 100, 7, 5, {kKeyPgDn, kKeyPgDn, kKeyPgDn}, 3, 3},
        ScrollCase{"PgDnToLast", 8, 8, 5, {kKeyPgDn}, 4, 8},
        ScrollCase{"PgDnShortList", 3, 3, 5, {kKeyPgDn}, 1, 3},
        ScrollCase{"PgUpBack", 20, 20, 5, {kKeyPgDn, kKeyPgDn, kKeyPgUp}, 5, 5},
        ScrollCase{"HomeAfterEnd", 10, 10, 5, {kKeyEnd, CursorBlockForm(kKeyHome)}, 1, 1},
        ScrollCase{"CtrlPgUp", 10, 10, 5, {kKeyEnd, kKeyCtrlPgUpE0}, 1, 1},
        ScrollCase{"DownNeverEmpty", 10, 2, 5, {kKeyDown, kKeyDown, kKeyDown}, 1, 2}),
    [](const ::testing::TestParamInfo<ScrollCase>& p) { return std::string(p.param.name); });

TEST_F(ControlsTest, WheelScrollsTheListThreeLinesANotchLikeTheArrows) {
  Control* list = MakeList(12, 12, 5);
  const test::ScreenArea rows{SX(2), SY(1), 8, 5};
  const test::ScreenArea highlight{SX(2), SY(1), 1, 5};
  // Both notches are queued, then handled one at a time. The first takes the selection from 1 to 4
  // within the view, the second to 7, which moves top to 7 - 5 + 1 = 3.
  h.Wheel(SX(4), SY(2), true).Wheel(SX(4), SY(2), true);
  Event ev = h.Next();
  ASSERT_EQ(ev.kind, evListScroll);
  EXPECT_EQ(ev.code, kKeyDownE0);
  EXPECT_EQ(ev.repeat, kWheelLines);
  DispatchEvent(tk(), ev);
  EXPECT_EQ(ev.kind, evNone);
  EXPECT_EQ(test::ColourPicture(h.console(), highlight, {{'s', 0xE1}, {'.', 0x1E}}), "\n.\n.\n.\ns\n.\n");
  h.NextDispatched();
  EXPECT_EQ(test::TextPicture(h.console(), rows), test::Picture(u8R"(
  Ort 3
  Ort 4
  Ort 5
  Ort 6
  Ort 7
)"));
  EXPECT_EQ(list->List().selected, 7);
  EXPECT_EQ(test::ColourPicture(h.console(), highlight, {{'s', 0xE1}, {'.', 0x1E}}), "\n.\n.\n.\n.\ns\n");
  // Up, with the pointer anywhere: the focused list scrolls back.
  h.Wheel(0, 0, false);
  h.NextDispatched();
  // 7 - 3 = 4 still lies in the view of entries 3 to 7, so top stays and just the highlight moves.
  EXPECT_EQ(list->List().selected, 4);
  EXPECT_EQ(list->List().top, 3);
  // The wheel stops where the arrows stop.
  h.Wheel(SX(4), SY(2), true).Wheel(SX(4), SY(2), true).Wheel(SX(4), SY(2), true);
  h.DispatchAll();
  // Nine lines down from entry 4 would reach 13; the last entry, 12, ends the movement, with top
  // at 12 - 5 + 1 = 8.
  EXPECT_EQ(list->List().selected, 12);
  EXPECT_EQ(list->List().top, 8);
}

TEST_F(ControlsTest, WheelWithoutAListIsTheWindowsOwnEvent) {
  NewButton(tk(), 30, 1, "OK");
  h.Wheel(SX(5), SY(4), false);
  const Event ev = h.Next();
  ASSERT_EQ(ev.kind, evWheel);
  EXPECT_EQ(ev.flag, 0);
  EXPECT_EQ(ev.x, 5) << "relative to the window's inner origin";
  EXPECT_EQ(ev.y, 4);
}

TEST_F(ControlsTest, ReturnAndEscChooseFromAList) {
  Control* list = MakeList(5, 5);
  h.Keys({kKeyDown, kKeyReturn, kKeyEsc});
  // Down is applied first, so that Return names entry 2. Return and Esc give the same kind of
  // event and differ in flag, 0 and 1.
  h.NextDispatched();
  Event ev = h.Next();
  EXPECT_EQ(ev.kind, evListChosen);
  EXPECT_EQ(ev.index, 2);
  EXPECT_EQ(ev.flag, 0);
  ev = h.Next();
  EXPECT_EQ(ev.kind, evListChosen);
  EXPECT_EQ(ev.flag, 1);
  EXPECT_EQ(list->List().selected, 2);
}

TEST_F(ControlsTest, ClicksSelectAndChoose) {
  Control* list = MakeList(300, 300, 10);
  h.Click(SX(4), SY(3));  // entry 3
  Event ev = h.NextDispatched();
  EXPECT_EQ(ev.kind, evNone);
  EXPECT_EQ(list->List().selected, 3);
  h.Click(SX(4), SY(3));
  ev = h.Next();
  EXPECT_EQ(ev.kind, evListChosen) << "a click on the selected entry chooses it";
  EXPECT_EQ(ev.index, 3);
  // Far down the list: entry numbers beyond 255.
  h.Keys({kKeyEnd});
  h.NextDispatched();
  EXPECT_EQ(list->List().top, 291);
  h.Click(SX(2), SY(1));
  ev = h.Next();
  EXPECT_EQ(ev.kind, evListSelect);
  // Beyond 255 on purpose: cut to one byte, 291 would turn into 35.
  EXPECT_EQ(ev.index, 291);
}

TEST_F(ControlsTest, RowStepListHitsOnlyEntryRows) {
  // Three entries two rows apart stand on window rows 1, 3 and 5. Row 2 belongs to none of them,
  // so a click there stays a plain mouse event.
  Control* list = MakeList(6, 6, 3, 2);
  EXPECT_EQ(list->List().lastRow, 5);
  h.Click(SX(3), SY(2));  // between entries
  Event ev = h.Poll();
  EXPECT_EQ(ev.kind, evMouse);
  h.Click(SX(3), SY(3));
  ev = h.Next();
  EXPECT_EQ(ev.kind, evListSelect);
  EXPECT_EQ(ev.index, 2);
}

TEST_F(ControlsTest, ScrolledListKeepsItsHighlightAcrossFocusChanges) {
  Control* button = NewButton(tk(), 30, 1, "OK");
  Control* list = MakeList(20, 20, 5);
  h.Keys({kKeyEnd});
  h.NextDispatched();
  ASSERT_EQ(list->List().top, 16);
  SetFocus(tk(), button);
  EXPECT_EQ(h.AttrAt(SX(2), SY(5)), 0x1E) << "no highlight without the focus";
  SetFocus(tk(), list);
  // The row depends on top, 1 + 20 - 16 = 5, so drawing on a focus change must take the scrolling
  // into account.
  EXPECT_EQ(h.AttrAt(SX(2), SY(5)), 0xE1) << "entry 20 in the fifth row";
  EXPECT_EQ(h.AttrAt(SX(2), SY(1)), 0x1E);
}

TEST_F(ControlsTest, OneRowListShowsArrowsAndScrollsByClick) {
  SetColors(tk(), 14, 1);
  ControlPtr listOwner = NewList(tk(), 3);
  Control* list = listOwner.get();
  list->x = 2;
  list->y = 1;
  // A row step of 0 makes the list show a single entry between two arrows.
  list->List().rowStep = 0;
  list->List().items = {"Laufwerk A:", "Laufwerk C:", "Laufwerk D:"};
  list->List().selected = 2;
  ShowList(tk(), std::move(listOwner));
  EXPECT_EQ(h.Cells(SX(2), SY(1), 15), "↑ Laufwerk C: ↓");
  // Arrow, blank, 11 cells of text, blank and arrow make 15 cells from column 2, so the down arrow
  // stands in column 16.
  h.Click(SX(2 + 11 + 3), SY(1));  // the down arrow
  Event ev = h.Next();
  ASSERT_EQ(ev.kind, evListScroll);
  EXPECT_EQ(ev.code, kKeyDownE0);
  DispatchEvent(tk(), ev);
  EXPECT_EQ(list->List().selected, 3);
  EXPECT_EQ(h.Cells(SX(2), SY(1), 15), "↑ Laufwerk D: ↓");
  h.Click(SX(6), SY(1));  // on the text
  EXPECT_EQ(h.Poll().kind, evNone);
  std::string text = "unchanged";
  // For a list the text argument keeps its value, and the cells the list covered become blank.
  RemoveControl(tk(), text);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(h.Cells(SX(2), SY(1), 15), std::string(15, ' '));
}

struct ToggleCase {
  const char* name;
  std::uint16_t key;  // 0: a click
  bool toggles;
};

class CheckBoxTest : public ControlsTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(CheckBoxTest, TogglesBySpaceClickAndTheOtherLetter) {
  const ToggleCase& c = GetParam();
  NewButton(tk(), 30, 1, "OK");
  Control proto = CheckBoxTemplate();
  proto.x = 3;
  proto.y = 2;
  Control* box = AddCheckBox(tk(), proto);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(h.Cells(SX(3), SY(2), 3), "[J]");
  EXPECT_EQ(h.AttrAt(SX(4), SY(2)), 0x1E);
  if (c.key)
    h.Keys({c.key});
  else
    h.Click(SX(5), SY(2));
  const Event ev = h.NextDispatched();
  // The box starts at 1, shown as J. N is then its other letter, and J changes nothing.
  EXPECT_EQ(box->CheckBox().state, c.toggles ? 0 : 1);
  EXPECT_EQ(h.Cells(SX(3), SY(2), 3), c.toggles ? "[N]" : "[J]");
  if (!c.toggles) {
    EXPECT_EQ(ev.kind, evKey);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, CheckBoxTest,
                         ::testing::Values(ToggleCase{"Space", ' ', true}, ToggleCase{"Click", 0, true},
                                           ToggleCase{"LowerN", 'n', true}, ToggleCase{"UpperN", 'N', true},
                                           ToggleCase{"SameLetter", 'j', false},
                                           ToggleCase{"OtherKey", 'x', false}),
                         [](const ::testing::TestParamInfo<ToggleCase>& p) { return std::string(p.param.name); });

TEST_F(ControlsTest, CheckBoxReturnAndEscAreDone) {
  Control* box = AddCheckBox(tk(), CheckBoxTemplate());
  h.Keys({'n', 'j', kKeyReturn, kKeyEsc});
  h.NextDispatched();
  h.NextDispatched();
  EXPECT_EQ(box->CheckBox().state, 1) << "each state's other letter toggles back";
  Event ev = h.Next();
  EXPECT_EQ(ev.kind, evCheckDone);
  EXPECT_EQ(ev.flag, 0);
  ev = h.Next();
  EXPECT_EQ(ev.kind, evCheckDone);
  EXPECT_EQ(ev.flag, 1);
  tk().errorThreshold = 0;
  Control wrong;
  // The kind is told by the data a control holds: button data is refused here with -3 and a null
  // result.
  wrong.data = ButtonData{};
  EXPECT_EQ(AddCheckBox(tk(), wrong), nullptr);
  EXPECT_EQ(tk().toolkitError, -3);
}

TEST_F(ControlsTest, ACopiedControlIsARecordOfItsOwn) {
  Control* first = AddCheckBox(tk(), CheckBoxTemplate());
  Control* second = NewButton(tk(), 10, 3, "~Ok");
  // New controls go to the front of the chain, so the newer one holds the older through next.
  ASSERT_EQ(second->next.get(), first);
  // next owns the rest of the chain, and a copy that shared it would give those controls two
  // owners. The copy therefore starts unlinked while the other values are carried along.
  const Control copy = *second;
  EXPECT_EQ(copy.next, nullptr) << "the copy is linked into no list";
  EXPECT_TRUE(copy.Is<ButtonData>());
  EXPECT_EQ(copy.width, second->width);
  EXPECT_EQ(copy.tabNumber, second->tabNumber);
  EXPECT_EQ(second->next.get(), first) << "the original keeps its place";
}

TEST_F(ControlsTest, ShowListRefusesAnotherKindAndReleasesIt) {
  tk().errorThreshold = 0;
  EXPECT_EQ(ShowList(tk(), control_detail::MakeControl(ButtonData{})), nullptr);
  EXPECT_EQ(tk().toolkitError, tkerr::kNotAList);
  EXPECT_EQ(FocusedControl(tk()), nullptr) << "nothing was linked";
}

TEST_F(ControlsTest, ButtonDrawsHotkeyAndShadow) {
  Control* b = NewButton(tk(), 4, 2, " ~Nein ");
  // Six cells for the text with its own blanks and one more on each side; the ~ marks the hotkey
  // and takes no cell.
  EXPECT_EQ(b->width, 8);
  EXPECT_EQ(h.Cells(SX(4), SY(2), 9), "  Nein  ▄");
  EXPECT_EQ(h.AttrAt(SX(4), SY(2)), 0x2E);
  EXPECT_EQ(h.AttrAt(SX(6), SY(2)), 0x2A) << "the hotkey letter in light green";
  EXPECT_EQ(h.AttrAt(SX(7), SY(2)), 0x2E);
  EXPECT_EQ(h.Cells(SX(4), SY(3), 9), " ▀▀▀▀▀▀▀▀");
  EXPECT_EQ(h.AttrAt(SX(5), SY(3)), 0x38) << "dark grey on the window's cyan";
  EXPECT_EQ(h.AttrAt(SX(12), SY(2)), 0x38);
  // The shadow is part of the window's contents.
  const Window* w = ActiveWindow(tk());
  // Index 3 * Width() + 5 is row 3, column 5, the first cell of the lower shadow. DF is the upper
  // half block in code page 437.
  EXPECT_EQ(CellChar(w->contents[static_cast<std::size_t>(3 * w->Width() + 5)]), 0xDF);
  h.Keys({kKeyReturn});
  const Event ev = h.Next();
  EXPECT_EQ(ev.kind, evButton);
  EXPECT_EQ(ev.control, b);
  DropControl(tk());
  EXPECT_EQ(h.Cells(SX(4), SY(2), 9), std::string(9, ' '));
  EXPECT_EQ(h.Cells(SX(4), SY(3), 9), std::string(9, ' '));
  // The high four bits of an attribute are the background colour.
  EXPECT_EQ(h.AttrAt(SX(4), SY(2)) >> 4, 3) << "the window background comes back";
  EXPECT_EQ(h.AttrAt(SX(5), SY(3)) >> 4, 3);
}

TEST_F(ControlsTest, ButtonOnTheLastRowHasNoShadow) {
  NewButton(tk(), 4, 15, "OK");  // window rows 0..15
  // Below row 15 there is no room for the lower part of a shadow, and the part at the right is
  // left out with it.
  EXPECT_EQ(h.Cells(SX(4), SY(15), 5), " OK  ");
  EXPECT_EQ(h.AttrAt(SX(8), SY(15)), 0x3F) << "nothing right of it";
}

TEST_F(ControlsTest, ClickOnAnyButtonPressesIt) {
  Control* a = NewButton(tk(), 2, 2, "Eins");
  NewButton(tk(), 20, 2, "Zwei");
  h.Click(SX(3), SY(2));
  const Event ev = h.Next();
  EXPECT_EQ(ev.kind, evButton);
  // The focus was on the second button, made last. A click presses the first one directly, without
  // the focus event that a check box gets.
  EXPECT_EQ(ev.control, a);
  // The shadow is not part of the button.
  h.Click(SX(2 + 6), SY(2));
  // The button is 6 cells wide, from column 2 to 7, so column 8 is shadow.
  EXPECT_EQ(h.Next().kind, evMouse);
}

TEST_F(ControlsTest, ClickOnAnotherControlMovesTheFocus) {
  Control proto = CheckBoxTemplate();
  proto.x = 2;
  proto.y = 8;
  Control* box = AddCheckBox(tk(), proto);
  MakeList(5, 5);
  h.Click(SX(3), SY(8));
  Event ev = h.Next();
  ASSERT_EQ(ev.kind, evFocusNext);
  EXPECT_EQ(ev.control, box);
  DispatchEvent(tk(), ev);
  EXPECT_EQ(FocusedControl(tk()), box);
  EXPECT_EQ(box->CheckBox().state, 1) << "the first click only takes the focus";
}

TEST_F(ControlsTest, SliderKeysAndClicks) {
  SetColors(tk(), 0, 3);
  // Positions 0 to 20 need 21 cells, and a frame character at each end makes 23. Position p stands
  // in column 2 + 1 + p, so the knob at 5 is found at 2 + 6.
  Control* s = NewSliderGroup(tk(), 2, 5, 3, 20);
  EXPECT_EQ(h.Cells(SX(2), SY(5), 23), "┌" + std::string() + [] {
    std::string l;
    for (int i = 0; i < 21; ++i) l += "─";
    return l;
  }() + "┐");
  EXPECT_EQ(h.Cells(SX(2), SY(6), 1), "├");
  EXPECT_EQ(h.Cells(SX(2), SY(7), 1), "└");
  MoveSlider(tk(), s, 0, 5);
  EXPECT_EQ(h.Cells(SX(2 + 6), SY(5), 1), "■");

  struct Step {
    std::uint16_t key;
    int row;
    int pos;  // knob of `row`
  };
  // Left and right move the knob of the current row and stop at 0 and 20. Up and down change the
  // row, PgUp and PgDn go to the first and last, and each row keeps a position of its own: row 2
  // is left at 1 while row 0 is still at 0.
  const Step steps[] = {{kKeyRight, 0, 6},  {CursorBlockForm(kKeyLeft), 0, 5}, {kKeyEnd, 0, 20}, {kKeyRight, 0, 20},
                        {kKeyHome, 0, 0},   {kKeyLeft, 0, 0},              {kKeyDown, 1, 0}, {kKeyPgDn, 2, 0},
                        {kKeyDown, 2, 0},   {kKeyRight, 2, 1},             {kKeyPgUp, 0, 0}, {kKeyUp, 0, 0}};
  for (const Step& st : steps) {
    h.Keys({st.key});
    const Event ev = h.NextDispatched();
    // Unlike a list's scroll, this event keeps its kind after dispatch, so the window can react to
    // the new value.
    EXPECT_EQ(ev.kind, evSliderKey);
    EXPECT_EQ(s->Sliders().currentRow, st.row);
    EXPECT_EQ(s->Sliders().positions[static_cast<std::size_t>(st.row)], st.pos);
  }
  // A press on row 1, released further right on the same row.
  h.Press(SX(2 + 4), SY(6)).Release(SX(2 + 11), SY(6));
  Event ev = h.Next();
  ASSERT_EQ(ev.kind, evSliderClick);
  EXPECT_EQ(ev.row, 1);
  // The release at column 2 + 11 counts, which is position 10, and not the press at position 3.
  EXPECT_EQ(ev.sliderPosition, 10);
  DispatchEvent(tk(), ev);
  EXPECT_EQ(s->Sliders().currentRow, 1);
  EXPECT_EQ(s->Sliders().positions[1], 10);
  EXPECT_EQ(h.Cells(SX(2 + 11), SY(6), 1), "■");
  EXPECT_EQ(h.Cells(SX(2 + 1), SY(6), 1), "─");
}

TEST_F(ControlsTest, DraggingTheKnobLeavesItWhereTheButtonIsReleased) {
  SetColors(tk(), 0, 3);
  Control* s = NewSliderGroup(tk(), 2, 5, 1, 20);
  MoveSlider(tk(), s, 0, 5);
  h.Press(SX(2 + 6), SY(5)).Move(SX(2 + 8), SY(5)).Move(SX(2 + 10), SY(5)).Release(SX(2 + 10), SY(5));
  h.NextDispatched();
  EXPECT_EQ(s->Sliders().positions[0], 9);
  // Released off the row: the knob goes to the column of the press.
  h.Press(SX(2 + 15), SY(5)).Release(SX(2 + 3), SY(9));
  h.NextDispatched();
  // Row 9 is off the slider, so the press at column 2 + 15 decides, which is position 14.
  EXPECT_EQ(s->Sliders().positions[0], 14);
  // Outside the slider's columns nothing is hit.
  h.Click(SX(2), SY(5));
  EXPECT_EQ(h.Poll().kind, evMouse);
  EXPECT_EQ(s->Sliders().positions[0], 14);
}

TEST_F(ControlsTest, ReleasedControlsGoWithTheirWindow) {
  NewButton(tk(), 2, 2, "A");
  MakeList(3, 3);
  Control proto = CheckBoxTemplate();
  AddCheckBox(tk(), proto);
  CloseWindow(tk());  // the sanitizer build checks that nothing leaks
  EXPECT_EQ(FocusedControl(tk()), nullptr);
}

}  // namespace
}  // namespace kw
