// A screen's command rows: the menu items, the key hints and the command
// table made from them, with rows switched off.
#include <gtest/gtest.h>

#include <optional>

#include "support/screen_picture.h"
#include "support/ui_harness.h"
#include "ui/command_rows.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw {
namespace {

using test::ColourPicture;
using test::TextPicture;

enum class Cmd { kHelp, kSearch, kIndex, kQuit };

// A row holds its command, the keys for the table, its menu place and text, its key hint with a
// position, and whether it is enabled. Help has neither table keys nor a menu item; its hint
// carries kKeyF1 instead. The rows stand in another order than the hint positions, so sorting is
// put to the test.
CommandRows<Cmd> Rows(bool indexThere) {
  return {{
      {Cmd::kSearch, {kKeyF9}, {1, 2, "~Suche  F9"}, {3, "F9", "Suche"}},
      {Cmd::kHelp, {}, {}, {1, "F1", "Hilfe", kKeyF1}},
      {Cmd::kIndex, {kKeyF4, kKeyCtrlF4}, {1, 1, "~Index  F4"}, {2, "F4", "Index"}, indexThere},
      {Cmd::kQuit, {kKeyEsc}, {2, 1, "~Ende  Esc"}},
  }};
}

Event Menu(std::uint8_t m, std::uint8_t i) {
  Event ev;
  ev.kind = evMenu;
  ev.menu = m;
  ev.item = i;
  return ev;
}

TEST(CommandRows, TheTableGivesTheCommandsOfEnabledRowsAndHoldsTheOthers) {
  // With the index off, its two keys and its item still belong to the table: Find gives no command
  // but Holds says true. That tells a switched-off key from one the table does not know, such as
  // F1.
  const CommandTable<Cmd> table = Rows(false).Table();
  struct Case {
    const char* what;
    Event ev;
    std::optional<Cmd> command;
    bool held;
  };
  const Case cases[] = {
      {"F9", Event::Key(kKeyF9), Cmd::kSearch, true},
      {"Esc", Event::Key(kKeyEsc), Cmd::kQuit, true},
      {"F4 of the absent index", Event::Key(kKeyF4), std::nullopt, true},
      {"its second key", Event::Key(kKeyCtrlF4), std::nullopt, true},
      {"its item", Menu(1, 1), std::nullopt, true},
      {"item 1.2", Menu(1, 2), Cmd::kSearch, true},
      {"item 2.1", Menu(2, 1), Cmd::kQuit, true},
      {"F1 gives no command of the table", Event::Key(kKeyF1), std::nullopt, false},
      {"an item not in the bar", Menu(2, 2), std::nullopt, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.Find(c.ev), c.command) << c.what;
    EXPECT_EQ(table.Holds(c.ev), c.held) << c.what;
  }
  EXPECT_EQ(Rows(true).Table().Find(Event::Key(kKeyCtrlF4)), Cmd::kIndex);
}

TEST(CommandRows, MenusTakeTheRowsTextsAndEnabledStates) {
  CommandRows<Cmd> rows = Rows(false);
  MenuBar bar = MenuTemplate;
  rows.FillMenus(bar);
  // Menu and item numbers count from 1 in the rows and from 0 in the bar's arrays, so item 1.1 is
  // menus[0].items[0].
  EXPECT_EQ(bar.menus[0].items[0], "~Index  F4");
  EXPECT_EQ(bar.menus[0].items[1], "~Suche  F9");
  EXPECT_EQ(bar.menus[0].items[2], "");
  EXPECT_EQ(bar.menus[1].items[0], "~Ende  Esc");
  EXPECT_FALSE(bar.menus[0].enabled[0]);
  EXPECT_TRUE(bar.menus[0].enabled[1]);
  rows.SetEnabled(Cmd::kIndex, true);
  EXPECT_TRUE(rows.Enabled(Cmd::kIndex));
  rows.FillMenus(bar);
  EXPECT_TRUE(bar.menus[0].enabled[0]);
}

TEST(CommandRows, HintsOfEnabledRowsStandInTheirOrder) {
  UiHarness h;
  SetColors(h.tk(), 7, 0);
  ClearScreen(h.tk(), ' ');
  Rows(false).AddHints(h.tk());
  EXPECT_EQ(TextPicture(h, {0, 24, 80, 1}), R"(
 F1 Hilfe  F9 Suche
)");
  // The first hint covers 10 cells: 4 for " F1 " in 0x1A and 6 for "Hilfe " in 0x1E. The second
  // begins at column 10, so the click at column 12 below falls on F9.
  EXPECT_EQ(ColourPicture(h, {0, 24, 20, 1}, {{'g', 0x1A}, {'y', 0x1E}}), R"(
ggggyyyyyyggggyyyyyy
)");
  // A click on a hint gives its key: F1 for the help row, which has no key
  // of its own in the table.
  h.Click(2, 24);
  h.Click(12, 24);
  EXPECT_EQ(h.Next().code, kKeyF1);
  EXPECT_EQ(h.Next().code, kKeyF9);
  ClearKeyHints(h.tk());
  Rows(true).AddHints(h.tk());
  EXPECT_EQ(TextPicture(h, {0, 24, 80, 1}), R"(
 F1 Hilfe  F4 Index  F9 Suche
)");
}

}  // namespace
}  // namespace kw
