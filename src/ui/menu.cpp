/*
 * Lays out a menu bar on the top row, pulls its menus down and turns keys and mouse movements into
 * an event with a menu and item number. Layout must come first: it fills in the hot keys, item
 * counts and end columns from which drawing and mouse tests work. MenuLoop runs a pulled-down menu
 * until something is chosen or it ends; MenuMouse calls it again when the button is dragged onto
 * another title. The cells under the bar and under a box are saved before drawing and put back on
 * closing. Menus and items are numbered from 1, arrays indexed from 0.
 */
#include "ui/menu.h"

#include <algorithm>

#include "text/text.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

std::size_t TextWidth(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c != '~'; }));
}

// The character after the first '~' as 0..255, or -1 if there is none; "~File" gives 'F'. Without
// the cast to unsigned char, a CP437 umlaut could come out negative and be read as no hot key.
int HotkeyChar(std::string_view text) {
  const std::size_t p = text.find('~');
  if (p == std::string_view::npos || p + 1 >= text.size()) return -1;
  return static_cast<unsigned char>(text[p + 1]);
}

// Pads by shown width, not string length: "~Open" padded to 8 gets 4 blanks and is 9 characters
// long.
void PadTo(std::string& text, std::size_t width) {
  const std::size_t w = TextWidth(text);
  if (w < width) text.append(width - w, ' ');
}

}  // namespace

std::uint16_t HotkeyScanCode(char ch) { return AltLetterKey(static_cast<unsigned char>(ch)); }

std::string MenuTextWithoutTilde(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '~') out.push_back(c);
  return out;
}

// Rewrites titles and items in place and returns the first column right of the bar. For title
// "~File" with items "~Open" and "~Quit now" the width is max(4, 4 + 2, 8 + 2) = 10: the title is
// padded to 10 columns, the items to 8 inside the frame, and the next menu starts 10 columns
// further on.
int LayoutMenuBar(MenuBar& bar) {
  int column = 0;
  for (Menu& m : bar.menus) {
    m.title = m.title.substr(0, 30);
    const int titleKey = HotkeyChar(m.title);
    m.titleHotkey = titleKey < 0 ? -1 : HotkeyScanCode(static_cast<char>(titleKey));
    if (m.titleHotkey == 0) m.titleHotkey = -1;
    std::size_t w = TextWidth(m.title);
    m.itemCount = 0;
    if (w > 0) {
      for (int k = 0; k < kMenuItems && !m.items[static_cast<std::size_t>(k)].empty(); ++k) {
        std::string& item = m.items[static_cast<std::size_t>(k)];
        item = item.substr(0, 30);
        // Items keep the plain character, unlike titles, which keep an Alt key code.
        m.itemHotkey[static_cast<std::size_t>(k)] = HotkeyChar(item);
        w = std::max(w, TextWidth(item) + 2);
        m.itemCount = k + 1;
      }
      if (TextWidth(m.title) < w) {
        m.title.insert(0, 1, ' ');
        PadTo(m.title, w);
      }
      // w - 2 cannot underflow: the loop runs only when there are items, and each of them has
      // raised w to at least 2.
      for (int k = 0; k < m.itemCount; ++k) PadTo(m.items[static_cast<std::size_t>(k)], w - 2);
    }
    column += static_cast<int>(w);
    m.endColumn = column;
  }
  return column;
}

int MenuForHotkey(const MenuBar& bar, std::uint16_t code) {
  for (int m = 0; m < kMenuCount; ++m) {
    const Menu& menu = bar.menus[static_cast<std::size_t>(m)];
    if (menu.title.empty()) break;
    if (menu.titleHotkey >= 0 && menu.titleHotkey == code) return m + 1;
  }
  return 0;
}

namespace {

std::uint8_t Attr(int fg, int bg) { return static_cast<std::uint8_t>(((bg & 0x0F) << 4) | (fg & 0x0F)); }

const Menu& MenuAt(const MenuBar& bar, int m) { return bar.menus[static_cast<std::size_t>(m - 1)]; }

// A menu's columns run from the previous menu's endColumn up to its own, which is exclusive.
int MenuLeft(const MenuBar& bar, int m) { return m <= 1 ? 0 : MenuAt(bar, m - 1).endColumn; }

// Reads the mouse in absolute screen cells.
MouseState ReadMouseAbsolute(Toolkit& tk) { return tk.console.ReadMouse(); }

// Three ranges, one for each letter row of the keyboard, since scan codes run on within a row:
// 0x1000..0x1A00, 0x1E00..0x2800 and 0x2C00..0x3200.
bool IsAltLetter(std::uint16_t code) {
  return (code >= kKeyAltQ && code <= kKeyAltUe) || (code >= kKeyAltA && code <= kKeyAltAe) ||
         (code >= kKeyAltZ && code <= kKeyAltM);
}

bool IsMenuLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0x84 || c == 0x94 || c == 0x81 ||
         c == 0x8E || c == 0x99 || c == 0x9A;
}

// The screen rectangle under a pull-down box, saved while it is open.
struct SavedBox {
  int left = 0;
  int right = -1;
  int rows = 0;
  std::vector<Cell> cells;
};

// Saves the cells row by row, then draws the frame and items over them. The upper frame is on
// screen row 1, right under the bar, so item k is on row k + 1, and a menu of 3 items takes rows 1
// to 5. A menu without items gives an empty box, with which CloseBox does nothing.
SavedBox OpenBox(Toolkit& tk, const MenuBar& bar, int m) {
  SavedBox box;
  const Menu& menu = MenuAt(bar, m);
  if (menu.itemCount == 0) return box;
  box.left = MenuLeft(bar, m);
  box.right = menu.endColumn - 1;
  box.rows = menu.itemCount + 2;
  const int width = box.right - box.left + 1;
  RequireMemory(tk, static_cast<std::int64_t>(width) * box.rows * 2);
  HideMouse(tk);
  for (int r = 1; r <= box.rows; ++r)
    for (int x = box.left; x <= box.right; ++x) box.cells.push_back(tk.console.GetCell(tk.activePage, x, r));
  SetTextAttr(tk, Attr(bar.normalFg, bar.normalBg));
  const std::string line(static_cast<std::size_t>(std::max(0, width - 2)), '\xC4');
  PutString(tk, box.left, 1, "\xDA" + line + "\xBF");
  for (int k = 1; k <= menu.itemCount; ++k) {
    SetTextAttr(tk, Attr(bar.normalFg, bar.normalBg));
    PutString(tk, box.left, k + 1, "\xB3");
    PutCell(tk, box.right, k + 1, 0xB3);
    DrawMenuText(tk, bar, box.left + 1, k + 1, menu.items[static_cast<std::size_t>(k - 1)],
                 menu.enabled[static_cast<std::size_t>(k - 1)]);
  }
  SetTextAttr(tk, Attr(bar.normalFg, bar.normalBg));
  PutString(tk, box.left, box.rows, "\xC0" + line + "\xD9");
  ShowMouse(tk);
  return box;
}

void CloseBox(Toolkit& tk, SavedBox& box) {
  if (box.cells.empty()) return;
  HideMouse(tk);
  const int width = box.right - box.left + 1;
  for (int r = 1; r <= box.rows; ++r)
    for (int x = box.left; x <= box.right; ++x)
      tk.console.PutCell(tk.activePage, x, r,
                         box.cells[static_cast<std::size_t>((r - 1) * width + (x - box.left))]);
  ShowMouse(tk);
  box.cells.clear();
}

void DrawItem(Toolkit& tk, const MenuBar& bar, int m, int k, bool highlighted) {
  const Menu& menu = MenuAt(bar, m);
  if (k < 1 || k > menu.itemCount) return;
  HideMouse(tk);
  SetTextAttr(tk, Attr(bar.normalFg, highlighted ? bar.selectedBg : bar.normalBg));
  DrawMenuText(tk, bar, MenuLeft(bar, m) + 1, k + 1, menu.items[static_cast<std::size_t>(k - 1)],
               menu.enabled[static_cast<std::size_t>(k - 1)]);
  ShowMouse(tk);
}

bool MaskHeld(const MenuBar& bar, const MouseState& ms) { return (ms.buttons & bar.buttonMask) != 0; }

// Sleeps until a key or a mouse report may have come in.
void AwaitInput(Toolkit& tk) {
  if (!tk.console.KeyWaiting() && !tk.console.MouseWaiting()) tk.console.Wait(-1);
}

}  // namespace

void DrawMenuText(Toolkit& tk, const MenuBar& bar, int x, int y, std::string_view textIn, bool enabled) {
  const std::string_view text = textIn.substr(0, 30);
  const int bg = TextAttr(tk) >> 4;
  const int fg = enabled ? bar.normalFg : bar.disabledFg;
  SetTextAttr(tk, Attr(fg, bg));
  const std::size_t p = text.find('~');
  if (p == std::string_view::npos) {
    PutString(tk, x, y, text);
    return;
  }
  // The '~' takes no column, so the hot key lands where the mark stood: " ~File" at x = 0 puts F
  // in column 1 and "ile" from column 2.
  const int px = static_cast<int>(p);
  if (p > 0) PutString(tk, x, y, text.substr(0, p));
  if (p + 1 < text.size()) {
    if (enabled) SetTextAttr(tk, Attr(bar.hotkeyFg, bg));
    PutString(tk, x + px, y, text.substr(p + 1, 1));
    SetTextAttr(tk, Attr(fg, bg));
    if (p + 2 < text.size()) PutString(tk, x + px + 1, y, text.substr(p + 2));
  }
}

// Keeps a pointer to bar, not a copy, so bar has to live until it is replaced or removed.
void SetMenuBar(Toolkit& tk, MenuBar& bar) {
  const std::uint8_t saved = TextAttr(tk);
  // A bar that replaces a shown one first gives the top row back.
  if (tk.menuBar && tk.menuBar != &bar && tk.menuBarShown) HideMenuBar(tk);
  tk.menuBar = &bar;
  const int end = LayoutMenuBar(bar);
  if (end > MaxColumn(tk)) {
    SetToolkitError(tk, tkerr::kMenuTooWide);
    CheckToolkitError(tk, kLevelMinor);
  }
  if (bar.alwaysShown) ShowMenuBar(tk);
  SetTextAttr(tk, saved);
}

void RemoveMenuBar(Toolkit& tk) {
  if (tk.menuBarShown) HideMenuBar(tk);
  tk.menuBar = nullptr;
}

void ShowMenuBar(Toolkit& tk) {
  MenuBar* bar = tk.menuBar;
  if (!bar || tk.menuBarShown) return;
  const std::uint8_t saved = TextAttr(tk);
  int cx = 0;
  int cy = 0;
  const int page = tk.activePage;
  cx = tk.console.CursorX(tk.writePage);
  cy = tk.console.CursorY(tk.writePage);
  HideMouse(tk);
  const int columns = MaxColumn(tk) + 1;
  RequireMemory(tk, static_cast<std::int64_t>(columns) * 2);
  bar->savedTopRow.assign(static_cast<std::size_t>(columns), 0);
  for (int x = 0; x < columns; ++x) bar->savedTopRow[static_cast<std::size_t>(x)] = tk.console.GetCell(page, x, 0);
  SetTextAttr(tk, Attr(bar->normalFg, bar->normalBg));
  for (int m = 1; m <= kMenuCount; ++m) {
    const Menu& menu = MenuAt(*bar, m);
    if (menu.title.empty()) continue;
    SetTextAttr(tk, Attr(bar->normalFg, bar->normalBg));
    DrawMenuText(tk, *bar, MenuLeft(*bar, m), 0, menu.title, true);
  }
  SetTextAttr(tk, Attr(bar->normalFg, bar->normalBg));
  // Layout carries the column on through empty menus, so the last slot's endColumn is the width of
  // the whole bar however many menus are used.
  const int end = MenuAt(*bar, kMenuCount).endColumn;
  for (int x = end; x < columns; ++x) PutCell(tk, x, 0, ' ');
  tk.menuBarShown = true;
  tk.console.SetCursor(tk.writePage, cx, cy);
  ShowMouse(tk);
  SetTextAttr(tk, saved);
}

void HideMenuBar(Toolkit& tk) {
  MenuBar* bar = tk.menuBar;
  if (!bar || !tk.menuBarShown) return;
  HideMouse(tk);
  const int page = tk.activePage;
  PageState& ps = tk.ActivePageState();
  const int columns = std::min(static_cast<int>(bar->savedTopRow.size()), tk.console.Columns());
  for (int x = 0; x < columns; ++x) {
    const Cell cell = bar->savedTopRow[static_cast<std::size_t>(x)];
    tk.console.PutCell(page, x, 0, cell);
    if (ps.HasBackground() && static_cast<std::size_t>(x) < ps.background.size())
      ps.background[static_cast<std::size_t>(x)] = cell;
  }
  bar->savedTopRow.clear();
  tk.menuBarShown = false;
  ShowMouse(tk);
}

namespace {

// The item of `menu` whose hot key is the letter `key`, the last if several
// have it; 0 when none has.
int ItemForLetter(const Menu& menu, std::uint16_t key) {
  const char want = UpperCaseChar(static_cast<char>(key));
  int found = 0;
  for (int k = 1; k <= menu.itemCount; ++k) {
    const int hk = menu.itemHotkey[static_cast<std::size_t>(k - 1)];
    if (hk >= 0 && UpperCaseChar(static_cast<char>(hk)) == want) found = k;
  }
  return found;
}

// A menu while it is pulled down: which one, its saved box, the item the
// keys or the mouse point at and the one drawn highlighted, where the mouse
// is and whether its button is held.
struct PulledMenu {
  Toolkit& tk;
  MenuBar& bar;
  int m;
  SavedBox box;
  int highlighted = 0;
  int item = 1;
  bool chosen = false;
  int x = 0;
  int y = 0;
  bool held = false;
  int left = 0;  // the columns of the menu's box, [left, end)
  int end = 0;

  bool InColumns() const { return x >= left && x < end; }

  // Places x and y on the item as if the mouse were there, since MenuLoop tests the position
  // before it accepts a choice. Clearing held keeps a pressed button from undoing the choice in
  // the same pass.
  void Choose(int k) {
    item = k;
    chosen = true;
    x = left;
    y = k + 1;
    held = false;
  }

  // left and end are refreshed at once because the rest of the same pass tests x against them. The
  // new box is drawn without a highlight, hence the 0; the Highlight that follows marks item 1 if
  // it is enabled.
  void SwitchTo(int target) {
    CloseBox(tk, box);
    m = target;
    box = OpenBox(tk, bar, m);
    item = 1;
    highlighted = 0;
    left = MenuLeft(bar, m);
    end = MenuAt(bar, m).endColumn;
  }

  // A key moves in the menu or to a neighbouring one, chooses an item, or
  // (in ev) ends the menu: Esc as key 0, a key of no use here as itself.
  void Key(std::uint16_t key, Event& ev) {
    const std::uint16_t pad = PadForm(key);
    const Menu& menu = MenuAt(bar, m);
    if (pad == kKeyUp) {
      if (item > 1) --item;
    } else if (pad == kKeyDown) {
      if (item < menu.itemCount) ++item;
    } else if (key == kKeyEsc) {
      ev = Event::Key(0);
    } else if (key == kKeyReturn) {
      Choose(item);
    } else if (pad == kKeyLeft) {
      if (m > 1) SwitchTo(m - 1);
    } else if (pad == kKeyRight) {
      if (m < kMenuCount && !MenuAt(bar, m + 1).title.empty()) SwitchTo(m + 1);
    } else if (key < 256 && IsMenuLetter(static_cast<unsigned char>(key))) {
      const int found = ItemForLetter(menu, key);
      if (found > 0) Choose(found);
    } else if (IsAltLetter(key) && MenuForHotkey(bar, key) > 0) {
      SwitchTo(MenuForHotkey(bar, key));
    } else {
      ev = Event::Key(key);
      item = 0;
    }
  }

  // The item pointed at is drawn highlighted when it is enabled; the one
  // highlighted before is drawn plain.
  void Highlight() {
    if (item != highlighted) {
      if (highlighted) DrawItem(tk, bar, m, highlighted, false);
      highlighted = 0;
    }
    const Menu& menu = MenuAt(bar, m);
    if (item >= 1 && item <= menu.itemCount && highlighted != item &&
        menu.enabled[static_cast<std::size_t>(item - 1)]) {
      DrawItem(tk, bar, m, item, true);
      highlighted = item;
    }
  }
};

}  // namespace

// Runs menu m until a choice, a closing key, or a drag out of its columns with the button held. ev
// becomes evMenu for a choice and a key event for a closing key, and otherwise stays a default
// Event; with m out of range it is not touched. A nonzero mouseMode lets the release of the button
// choose.
void MenuLoop(Toolkit& tk, MenuBar& bar, int m, Event& ev, int mouseMode) {
  if (m < 1 || m > kMenuCount) return;
  ev = Event{};
  const bool cursorWasShown = CursorShown(tk);
  HideCursor(tk);
  const std::uint8_t saved = TextAttr(tk);
  // Drawing the box moves the cursor; it goes back where it was.
  const int cursorX = tk.console.CursorX(tk.writePage);
  const int cursorY = tk.console.CursorY(tk.writePage);
  PulledMenu s{tk, bar, m, OpenBox(tk, bar, m)};
  for (;;) {
    const MouseState ms = ReadMouseAbsolute(tk);
    s.x = ms.x;
    s.y = ms.y;
    s.held = MaskHeld(bar, ms);
    s.left = MenuLeft(bar, s.m);
    s.end = MenuAt(bar, s.m).endColumn;
    if (KeyPressed(tk)) {
      const std::uint16_t key = ReadKey(tk);
      // From here on a released button no longer counts as a choice, until it is seen pressed
      // again.
      mouseMode = 0;
      s.Key(key, ev);
    }
    // Released below the title row, the button chooses the item set so far. Released on the title
    // itself, y = 0, it leaves the menu open for the keys.
    if (!s.chosen && mouseMode && !s.held) {
      if (s.InColumns() && s.y > 0) s.chosen = true;
    }
    if (s.held) {
      s.chosen = false;
      mouseMode = 1;
      s.item = std::max(1, s.y - 1);
      if (!s.InColumns()) s.item = 0;
    }
    s.Highlight();
    if (ev.kind == evKey) break;
    if (!s.held && s.chosen) break;
    if (!s.InColumns() && s.held) break;
    AwaitInput(tk);
  }
  const int left = MenuLeft(bar, s.m);
  const int end = MenuAt(bar, s.m).endColumn;
  int item = s.item;
  // The final position must be on rows 1 to itemCount + 1, so with 3 items rows 1 to 4 pass. This
  // also covers Return in a menu without items: Choose(1) sets y = 2 while only row 1 would pass.
  if (s.x < left || s.x >= end || s.y < 1 || s.y > MenuAt(bar, s.m).itemCount + 1 || ev.kind == evKey) item = 0;
  CloseBox(tk, s.box);
  SetTextAttr(tk, saved);
  tk.console.SetCursor(tk.writePage, cursorX, cursorY);
  if (cursorWasShown) ShowCursor(tk);
  if (item > 0) {
    ev = Event{};
    ev.kind = evMenu;
    ev.menu = static_cast<std::uint8_t>(s.m);
    ev.item = static_cast<std::uint8_t>(item);
  }
}

// Acts only when the button is held on the top row, and leaves ev alone when no enabled item is
// chosen. ShowMenuBar and HideMenuBar work on tk.menuBar, so a bar that is not always shown has to
// be that one.
void MenuMouse(Toolkit& tk, MenuBar& bar, Event& ev) {
  const int cx = tk.console.CursorX(tk.writePage);
  const int cy = tk.console.CursorY(tk.writePage);
  const std::uint8_t saved = TextAttr(tk);
  MouseState ms = tk.console.Mouse();
  if (!(ms.y <= 0 && MaskHeld(bar, ms))) return;
  const bool cursorWasShown = CursorShown(tk);
  if (cursorWasShown) HideCursor(tk);
  if (!bar.alwaysShown) ShowMenuBar(tk);
  int menu = 0;
  int item = 0;
  const int barEnd = MenuAt(bar, kMenuCount).endColumn;
  for (;;) {
    if (ms.y <= 0 && ms.x < barEnd && MaskHeld(bar, ms)) {
      // Finds the first menu whose exclusive end lies right of x: with ends 10 and 18, x = 10 is
      // menu 2.
      int m = 1;
      while (m < kMenuCount && MenuAt(bar, m).endColumn <= ms.x) ++m;
      Event result;
      MenuLoop(tk, bar, m, result, 1);
      if (result.kind == evMenu) {
        menu = result.menu;
        item = result.item;
      } else {
        menu = 0;
        item = 0;
      }
      ms = tk.console.Mouse();
      // Dragged along the bar onto another title: open that menu at once.
      if (!tk.console.KeyWaiting() && MaskHeld(bar, ms) && ms.y <= 0 && ms.x < barEnd) continue;
    }
    // Off the titles the loop goes on while the button is held, so dragging back onto one opens
    // its menu again.
    if (tk.console.KeyWaiting() || !MaskHeld(bar, ms)) break;
    AwaitInput(tk);
    ms = ReadMouseAbsolute(tk);
  }
  if (!bar.alwaysShown) HideMenuBar(tk);
  if (cursorWasShown) ShowCursor(tk);
  // MenuLoop reports a disabled item like any other, so it is dropped here. Testing menu first
  // matters: with no choice item is 0, and item - 1 would be no valid index.
  if (menu > 0 && !MenuAt(bar, menu).enabled[static_cast<std::size_t>(item - 1)]) menu = 0;
  SetTextAttr(tk, saved);
  tk.console.SetCursor(tk.writePage, cx, cy);
  if (menu > 0) {
    ev = Event{};
    ev.kind = evMenu;
    ev.menu = static_cast<std::uint8_t>(menu);
    ev.item = static_cast<std::uint8_t>(item);
  }
}

}  // namespace kw
