// A screen's commands written once: one row per command names the keys that
// give it, its place and text in the menu bar, its key hint and whether the
// window behind it is there. The menu items, the key-hint line and the
// CommandTable of the screen's event handler are all made from the rows:
//
//   const CommandRows<Command> rows{{
//       {Command::kHelp, {kKeyF1}, {}, {1, "F1", "Hilfe"}},
//       {Command::kSearch, {kKeyF9}, {2, 5, "~Suche starten  F9"}, {2, "F9", "Suche starten"}},
//       {Command::kIndex, {kKeyF4}, {2, 2, "~Index          F4"}, {3, "F4", "Index"},
//        bool(context.openIndex)},
//   }};
//   rows.FillMenus(bar);          // texts and enabled states of the items
//   rows.AddHints(tk);            // the hints of the enabled rows, in order
//   commands = rows.Table({{searchButton, Command::kSearch}});
//
// A row that is switched off shows its item dimmed and no hint; its keys and
// its item are still known to the table (Holds) but give no command (Find),
// so they do nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/keyhints.h"
#include "ui/menu.h"
#include "ui/modal.h"

namespace kw {

// Where a command stands in the menu bar: menu and item counted from 1 as
// evMenu gives them (menu 0: not in the bar), and the item's text with "~"
// before its hotkey letter and the key written in.
struct MenuPlace {
  std::uint8_t menu = 0;
  std::uint8_t item = 0;
  std::string_view text{};
};

// A command's key hint: its place on the line counted from the left (0: no
// hint), label and text, and the key a click on it gives (0: the row's first
// key).
struct HintPlace {
  std::uint8_t order = 0;
  std::string_view label{};
  std::string_view text{};
  std::uint16_t key = 0;
};

template <typename Command>
struct CommandRow {
  Command command;
  std::vector<std::uint16_t> keys{};
  MenuPlace menu{};
  HintPlace hint{};
  // False: the window behind the command is not there.
  bool enabled = true;
};

template <typename Command>
struct CommandRows {
  std::vector<CommandRow<Command>> rows;

  // Switches every row of `command` on or off (FillMenus shows it).
  void SetEnabled(Command command, bool enabled) {
    for (CommandRow<Command>& row : rows)
      if (row.command == command) row.enabled = enabled;
  }

  bool Enabled(Command command) const {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const CommandRow<Command>& row) { return row.command == command && row.enabled; });
  }

  // Writes the items of the rows into the bar's menus, with their enabled
  // states; the menus' titles are the caller's.
  void FillMenus(MenuBar& bar) const {
    for (const CommandRow<Command>& row : rows) {
      if (row.menu.menu < 1 || row.menu.menu > kMenuCount || row.menu.item < 1 || row.menu.item > kMenuItems) continue;
      Menu& menu = bar.menus[static_cast<std::size_t>(row.menu.menu - 1)];
      const auto item = static_cast<std::size_t>(row.menu.item - 1);
      menu.items[item] = std::string(row.menu.text);
      menu.enabled[item] = row.enabled;
    }
  }

  // Adds the hints of the enabled rows to the current owner, left to right
  // by their order.
  void AddHints(Toolkit& tk) const {
    std::vector<const CommandRow<Command>*> hinted;
    for (const CommandRow<Command>& row : rows)
      if (row.hint.order > 0 && row.enabled) hinted.push_back(&row);
    std::stable_sort(hinted.begin(), hinted.end(),
                     [](const auto* a, const auto* b) { return a->hint.order < b->hint.order; });
    for (const CommandRow<Command>* row : hinted) {
      const std::uint16_t key = row->hint.key != 0 ? row->hint.key : row->keys.empty() ? 0 : row->keys.front();
      AddKeyHint(tk, row->hint.label, row->hint.text, key);
    }
  }

  // The table of the rows' keys and items, and of the given buttons.
  CommandTable<Command> Table(std::initializer_list<typename CommandTable<Command>::Button> buttons = {}) const {
    CommandTable<Command> table;
    for (const CommandRow<Command>& row : rows) {
      for (const std::uint16_t key : row.keys) table.keys.push_back({key, row.command, row.enabled});
      if (row.menu.menu > 0) table.items.push_back({row.menu.menu, row.menu.item, row.command, row.enabled});
    }
    table.buttons.assign(buttons.begin(), buttons.end());
    return table;
  }
};

}  // namespace kw
