// The menu bar on the top row with its pull-down menus.
//
// A screen copies MenuTemplate, fills titles and items ("~" before the hotkey
// letter), installs it with SetMenuBar and handles evMenu (menu number, item
// number) in its event loop. The bar is drawn straight onto the screen, not
// into a window; a modal window removes it while it is open.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/console.h"
#include "ui/palette.h"

namespace kw {

struct Event;
struct Toolkit;

inline constexpr int kMenuCount = 10;
inline constexpr int kMenuItems = 10;

struct Menu {
  // Up to 30 characters each; SetMenuBar pads them to the menu's width.
  std::string title;  // an empty title ends the bar's used menus
  std::array<std::string, kMenuItems> items{};  // an empty item ends the menu
  std::array<bool, kMenuItems> enabled{true, true, true, true, true, true, true, true, true, true};
  // Set by SetMenuBar:
  int titleHotkey = -1;  // key code of Alt + the title's hotkey letter
  std::array<int, kMenuItems> itemHotkey{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int endColumn = 0;  // screen column just right of the title
  int itemCount = 0;
};

struct MenuBar {
  std::uint16_t normalFg = palette::kMenuBarText.fg;
  std::uint16_t normalBg = palette::kMenuBarText.bg;
  std::uint16_t hotkeyFg = palette::kMenuHotkeyFg;
  std::uint16_t selectedBg = palette::kMenuSelectedBg;
  std::uint16_t disabledFg = palette::kMenuDisabledFg;
  bool alwaysShown = false;
  std::uint8_t buttonMask = 2;
  std::array<Menu, kMenuCount> menus{};
  // The top row under the bar while it is shown (kept by the menu code).
  std::vector<Cell> savedTopRow;
};

// The template every screen copies: colours as above, empty menus, all items
// enabled, no hotkeys.
inline const MenuBar MenuTemplate{};

// Key code of Alt + ch for the letter keys and the umlaut keys of the German
// layout; 0 for any other character.
std::uint16_t HotkeyScanCode(char ch);

// Computes hotkeys, widths and columns of every menu (titles and items are
// padded to the menu's width), installs the bar and draws it when
// alwaysShown. The bar must outlive its installation. Titles wider than the
// screen raise toolkit error -11.
void SetMenuBar(Toolkit& tk, MenuBar& bar);

// Takes the bar away from the top row (if shown) and uninstalls it.
void RemoveMenuBar(Toolkit& tk);

// Draw the installed bar on the top row / put back what it covered.
void ShowMenuBar(Toolkit& tk);
void HideMenuBar(Toolkit& tk);

// The layout step of SetMenuBar on its own (hotkeys, padding, end columns);
// returns menu 10's end column.
int LayoutMenuBar(MenuBar& bar);

// The menu whose titleHotkey equals code (1..10), or 0.
int MenuForHotkey(const MenuBar& bar, std::uint16_t code);

// Runs pull-down menu `menu` (1..10) until an item is chosen (ev becomes
// evMenu), it is given up (evKey with code 0) or a key it does not use comes
// in (evKey with that key). mouseMode 1 when opened by a mouse press.
void MenuLoop(Toolkit& tk, MenuBar& bar, int menu, Event& ev, int mouseMode);

// The menu bar's share of a mouse press: with a mask button on the top row,
// the menus are worked with the mouse; a chosen enabled item gives evMenu.
void MenuMouse(Toolkit& tk, MenuBar& bar, Event& ev);

// Draws a title or item at screen cell (x, y) with its hotkey letter in
// hotkeyFg; background as set by the caller.
void DrawMenuText(Toolkit& tk, const MenuBar& bar, int x, int y, std::string_view text, bool enabled);

// Text of a title or item without its "~".
std::string MenuTextWithoutTilde(std::string_view text);

}  // namespace kw
