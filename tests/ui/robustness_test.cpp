// Garbage input: long scripts of arbitrary keys and clicks against windows
// holding every kind of control, a menu bar and the standard dialogs. Nothing
// may crash or read out of bounds (the sanitizer build checks that), and the
// controls must stay consistent.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <utility>

#include "settings/settings.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "support/ui_harness.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace kw {
namespace {

// The remembered position at offset of layout, as the dialogs take it.
WindowPos Pos(WindowLayout& layout, WindowSlot slot) {
  // A slot keeps its position in two neighbouring bytes, x first and then y.
  return {layout.bytes[SlotOffset(slot)], layout.bytes[SlotOffset(slot) + 1]};
}

// Keys the toolkit interprets, with the cursor-block forms and characters.
std::uint16_t RandomKey(std::mt19937& rng) {
  static const std::uint16_t interesting[] = {
      kKeyBackspace, kKeyTab, kKeyReturn, kKeyEsc, kKeyCtrlA, kKeyCtrlD, kKeyCtrlF, kKeyCtrlG, kKeyCtrlP,
      kKeyCtrlQ, kKeyCtrlS, kKeyCtrlV, kKeyCtrlY, kKeyCtrlBackspace, ' ', 'j', 'n', 'J', 'N', kKeyHome,
      kKeyHomeE0, kKeyUp, kKeyUpE0, kKeyPgUp, kKeyPgUpE0, kKeyLeft, kKeyLeftE0, kKeyRight, kKeyRightE0,
      kKeyEnd, kKeyEndE0, kKeyDown, kKeyDownE0, kKeyPgDn, kKeyPgDnE0, kKeyIns, kKeyInsE0, kKeyDel, kKeyDelE0,
      kKeyCtrlLeftE0, kKeyCtrlRightE0, kKeyCtrlEndE0, kKeyCtrlPgDnE0, kKeyCtrlPgUpE0, kKeyCtrlDelE0,
      kKeyShiftTab, kKeyCtrlTab, kKeyAltS, kKeyAltK, kKeyF1, kKeyAltF1};
  std::uniform_int_distribution<int> pick(0, 3);
  // One draw in four is an arbitrary code from 1 to 255, which mixes in control codes and
  // characters above ASCII; 0 is never sent. The other draws come from the table, so that long
  // scripts really move the focus and edit text.
  if (pick(rng) == 0) return static_cast<std::uint16_t>(std::uniform_int_distribution<int>(1, 255)(rng));
  // Both bounds of the distribution are inclusive, hence the - 1.
  std::uniform_int_distribution<std::size_t> idx(0, std::size(interesting) - 1);
  return interesting[idx(rng)];
}

void RandomScript(UiHarness& h, std::mt19937& rng, int steps) {
  std::uniform_int_distribution<int> kind(0, 4);
  std::uniform_int_distribution<int> col(0, 79);
  std::uniform_int_distribution<int> row(0, 24);
  for (int i = 0; i < steps; ++i) {
    // About one step in five is a click anywhere on the 80 x 25 screen, on controls or beside
    // them. Its last argument is 2 when i is divisible by 3 and 1 otherwise. The steps are merely
    // queued here; they take effect when the toolkit next polls.
    if (kind(rng) == 0)
      h.Click(col(rng), row(rng), static_cast<std::uint8_t>(1 + (i % 3 == 0 ? 1 : 0)));
    else
      h.console().PushKey(RandomKey(rng));
  }
}

// Walks from the given control along the next pointers and checks the rules for its kind. Kinds
// without rules here fall through to the generic lambda at the end, so a new kind compiles but
// stays unchecked until it gets a branch.
void CheckConsistent(const Control* head) {
  for (const Control* c = head; c; c = c->next.get()) {
    std::visit(Overloaded{
                   [&](const InputLineData& d) {
                     EXPECT_LE(d.text.size(), std::max<std::size_t>(d.maxLen, 1));
                     // The cursor may stand just behind the last character, so it can equal the
                     // length.
                     EXPECT_LE(d.cursor, d.text.size());
                     EXPECT_LE(d.firstVisible, d.cursor);
                     // The cursor has to stay in the visible part: with width 12 and firstVisible
                     // 5 it may be at most 16. A width of 0 is treated as 1.
                     EXPECT_LT(d.cursor - d.firstVisible, std::max<int>(1, c->width));
                   },
                   [&](const ListData& d) {
                     EXPECT_GE(d.selected, 1);
                     EXPECT_LE(d.selected, d.count);
                     // Selections count from 1, so the item is found at selected - 1. It must not
                     // be one of the empty entries that fill up the array.
                     EXPECT_FALSE(d.items[static_cast<std::size_t>(d.selected - 1)].empty());
                     EXPECT_LE(d.top, d.selected);
                   },
                   [&](const SliderGroupData& d) {
                     // Rows of a slider group count from 0, unlike list selections, so the row
                     // count itself is already out of range.
                     EXPECT_LT(d.currentRow, d.rows);
                     for (auto p : d.positions) EXPECT_LE(p, c->width);
                   },
                   [&](const FileListData& d) {
                     // A directory may hold no matching file, and then there is no selection to
                     // check. Otherwise the selection lies in the shown part, from top up to but
                     // not including top + shown.
                     if (d.count > 0) {
                       EXPECT_GE(d.selected, 1);
                       EXPECT_LE(d.selected, d.count);
                       EXPECT_GE(d.selected, d.top);
                       EXPECT_LT(d.selected, d.top + d.shown);
                     }
                   },
                   [](const auto&) {},
               },
               c->data);
  }
}

TEST(Robustness, EveryControlKindSurvivesArbitraryInput) {
  // Fixed seeds let a failing script be run again.
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    UiHarness h;
    DisableCloseBox(h.tk());  // the window must live through the whole script
    OpenWindow(h.tk(), 2, 2, 77, 21, 15, 3, "Alles");
    SetColors(h.tk(), 14, 1);
    GotoXY(h.tk(), 1, 1);
    NewInputLine(h.tk(), 12, 20, DefaultCharset(), "Start");
    ControlPtr listOwner = NewList(h.tk(), 40);
    // ShowList takes over ownership, so this plain pointer is used to fill in the list before the
    // move.
    Control* list = listOwner.get();
    list->x = 1;
    list->y = 3;
    list->List().visibleRows = 6;
    // 25 entries against six visible rows make the list scroll, and the rest of the 40 places stay
    // empty.
    for (int i = 0; i < 25; ++i) list->List().items[static_cast<std::size_t>(i)] = "Eintrag " + std::to_string(i);
    ShowList(h.tk(), std::move(listOwner));
    ControlPtr oneOwner = NewList(h.tk(), 4);
    Control* one = oneOwner.get();
    one->x = 20;
    one->y = 1;
    one->List().rowStep = 0;
    one->List().items = {"eins", "zwei", "", ""};
    ShowList(h.tk(), std::move(oneOwner));
    Control box = CheckBoxTemplate();
    box.x = 40;
    box.y = 1;
    AddCheckBox(h.tk(), box);
    NewButton(h.tk(), 40, 4, "~Knopf");
    SetColors(h.tk(), 0, 3);
    NewSliderGroup(h.tk(), 20, 12, 3, 30);
    Control fl;
    FileListData files;
    files.flags = 0x7F;
    // A real directory, so the number of files differs from machine to machine and can be zero.
    files.path = std::filesystem::temp_directory_path().string();
    files.pattern = "*.*";
    fl.data = files;
    fl.x = 45;
    fl.y = 3;
    fl.width = 8;
    fl.fg = 14;
    fl.bg = 1;
    AddFileList(h.tk(), fl);

    RandomScript(h, rng, 1500);
    const std::vector<Event> evs = h.DispatchAll();
    (void)evs;
    // Fatal on purpose, because without an active window the check of its controls below would
    // mean nothing.
    ASSERT_NE(ActiveWindow(h.tk()), nullptr);
    CheckConsistent(FocusedControl(h.tk()));
  }
}

TEST(Robustness, DialogsAndMenusSurviveArbitraryInput) {
  for (unsigned seed = 10; seed <= 14; ++seed) {
    std::mt19937 rng(seed);
    UiHarness h;
    WindowLayout layout;
    layout.Store(WindowSlot::kAskYesNo, 19, 16);
    layout.Store(WindowSlot::kAskFileName, 10, 8);
    layout.Store(WindowSlot::kConfirmOverwrite, 4, 14);
    MenuBar bar = MenuTemplate;
    bar.alwaysShown = true;
    bar.buttonMask = 7;
    bar.menus[0].title = "~System";
    bar.menus[0].items[0] = "~Hilfe";
    bar.menus[1].title = "~Karte";
    SetMenuBar(h.tk(), bar);
    // Input is queued ahead of every dialog, because a dialog runs its own loop and returns only
    // when it is done. Whatever one dialog leaves over goes to the next, and DispatchAll uses up
    // the rest.
    RandomScript(h, rng, 400);
    AskFileName(h.tk(), Pos(layout, WindowSlot::kAskFileName), "Speichern", "route.txt", "Hilfe");
    RandomScript(h, rng, 100);
    AskYesNo(h.tk(), Pos(layout, WindowSlot::kAskYesNo), "Frage ?", "Ja", "Nein");
    RandomScript(h, rng, 100);
    // A name of 90 characters is wider than the screen, so the dialog has to cope with text that
    // cannot fit.
    ConfirmOverwrite(h.tk(), Pos(layout, WindowSlot::kConfirmOverwrite), std::string(90, 'z'), "Hilfe");
    RandomScript(h, rng, 200);
    h.DispatchAll();
    // However the dialogs ended, the bar they displaced must be installed again.
    EXPECT_EQ(h.tk().menuBar, &bar);
    RemoveMenuBar(h.tk());
  }
}

}  // namespace
}  // namespace kw
