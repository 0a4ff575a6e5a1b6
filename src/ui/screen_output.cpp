/*
 * Puts text and cells on the write page and keeps the stored copy of a window or page background
 * in step with the console. The window-relative text calls end in one shared routine that clips to
 * a single row, stores the cells and then draws only what is visible. PutCell and PutString go
 * straight to the console and leave the stored cells alone, so a later repaint from those cells
 * replaces what they drew. The colour calls change just the current attribute, which is saved into
 * a window or page when the output target changes.
 */
#include "ui/screen.h"

#include <algorithm>
#include <string>

#include "ui/errors.h"
#include "ui/screen_internal.h"

namespace kw {

using namespace screen_detail;

namespace screen_detail {

// Stores the current attribute into the output window or the bare page.
void SaveCurrentAttr(Toolkit& tk) {
  if (tk.outputWindow)
    tk.outputWindow->textAttr = tk.attr;
  else
    tk.WritePageState().screenAttr = tk.attr;
}

}  // namespace screen_detail

namespace {

// The shared text output: x, y relative to the output window (or screen).
void Output(Toolkit& tk, int x, int y, std::string_view text, bool moveCursor) {
  if (text.empty()) return;
  MouseHidden hidden(tk);
  Console& con = tk.console;
  PageState& ps = tk.WritePageState();
  const int page = tk.writePage;
  const std::uint8_t a = tk.attr;
  // Once a page has windows, its picture is rebuilt from stored cells, so text must be stored
  // there as well as shown. Without windows the console is the only copy.
  if (!ps.windows.empty()) {
    Window* out = tk.outputWindow;
    const int rowWidth = out ? out->Width() : con.Columns();
    const int rows = out ? out->Height() : con.Rows();
    const int room = rowWidth - x;
    if (room <= 0 || x < 0) {
      // At width 20 and x 20 the room is 0: nothing is written, yet the cursor is still placed
      // when asked. A negative x returns without moving it.
      if (moveCursor && room <= 0) GotoXY(tk, x, y);
      return;
    }
    // Room is at least 1 here, so the cast cannot wrap; text past the right edge is dropped, not
    // continued on the next row.
    const std::string_view cut = text.substr(0, static_cast<std::size_t>(room));
    const int len = static_cast<int>(cut.size());
    if (y >= 0 && y < rows) {
      // A background saved in another text mode may be smaller than the
      // screen; what lies beyond it is not stored.
      const std::size_t end = static_cast<std::size_t>(y * rowWidth + x + len);
      // dest points at the start of the row, so x is added when storing. With width 80, y 2, x 5
      // and 10 characters, end is 175, and a shorter background gives null: the text is then drawn
      // but not stored.
      Cell* dest = out ? out->contents.data() + static_cast<std::size_t>(y * rowWidth)
                       : (end <= ps.background.size() ? ps.background.data() + static_cast<std::size_t>(y * rowWidth)
                                                      : nullptr);
      if (dest)
        for (int i = 0; i < len; ++i)
          dest[x + i] = MakeCell(static_cast<unsigned char>(cut[static_cast<std::size_t>(i)]), a);
      const int ox = out ? out->x1 : 0;
      const int oy = out ? out->y1 : 0;
      // Activation moves a window to the top of its page, so nothing overlaps it and the row can
      // go out in one call.
      if (out && out == tk.activeWindow) {
        const int savedX = con.CursorX(page);
        const int savedY = con.CursorY(page);
        con.WriteString(page, ox + x, oy + y, cut, a);
        if (!moveCursor) con.SetCursor(page, savedX, savedY);
      } else {
        // The flag makes the next refresh repaint the page. On a page that is not displayed,
        // storing the cells and setting the flag is all that happens.
        ps.dirty = true;
        if (page == tk.activePage) {
          for (int i = 0; i < len; ++i) {
            const int sx = ox + x + i;
            const int sy = oy + y;
            // A window below this one counts as covering too; that is harmless, since composing
            // picks the topmost cell, and the new text is already stored.
            bool coveredByOther = false;
            for (const auto& w : ps.windows)
              if (w.get() != out && w->Covers(sx, sy)) coveredByOther = true;
            if (coveredByOther)
              ComposeCellOn(tk, page, sx, sy);
            else
              con.PutCell(page, sx, sy, MakeCell(static_cast<unsigned char>(cut[static_cast<std::size_t>(i)]), a));
          }
        }
      }
    }
    if (moveCursor) GotoXY(tk, x + len, y);
    return;
  }
  // Bare screen without windows.
  const int room = con.Columns() - x;
  // Unlike the window branch, text that falls outside the screen leaves the cursor alone even when
  // moveCursor is set.
  if (room <= 0 || x < 0 || y < 0 || y >= con.Rows()) return;
  std::string_view cut = text.substr(0, static_cast<std::size_t>(room));
  const int savedX = con.CursorX(page);
  const int savedY = con.CursorY(page);
  if (x + static_cast<int>(cut.size()) == con.Columns() && y == con.Rows() - 1) {
    // The bottom-right cell is stored directly so the screen never scrolls.
    con.PutCell(page, con.Columns() - 1, y, MakeCell(static_cast<unsigned char>(cut.back()), a));
    cut.remove_suffix(1);
    // A single character leaves nothing for WriteString, so the cursor is set here. With two, such
    // as "ab" at column 78 of 80, 'b' is stored directly and 'a' is written normally.
    if (cut.empty()) con.SetCursor(page, con.Columns() - 1, y);
  }
  if (!cut.empty()) con.WriteString(page, x, y, cut, a);
  if (!moveCursor) con.SetCursor(page, savedX, savedY);
}

}  // namespace

// ---- low level ----

void PutCell(Toolkit& tk, int x, int y, unsigned char ch) {
  tk.console.PutCell(tk.writePage, x, y, MakeCell(ch, tk.attr));
}

void PutString(Toolkit& tk, int x, int y, std::string_view text) {
  tk.console.WriteString(tk.writePage, x, y, text, tk.attr);
}

// Each cell takes two bytes, character and attribute: 80 x 25 gives 4000.
int ScreenBytes(const Toolkit& tk) { return tk.console.PageCells() * 2; }

void BlankBottomRow(Toolkit& tk, std::uint8_t attr) {
  Console& con = tk.console;
  const int row = con.Rows() - 1;
  con.FillCells(tk.writePage, row * con.Columns(), con.Columns(), MakeCell(kBlankChar, attr));
}

// ---- sizes ----

int MaxColumn(const Toolkit& tk) { return tk.console.Columns() - 1; }
int MaxRow(const Toolkit& tk) { return tk.console.Rows() - 1; }
int WindowWidth(const Toolkit& tk) { return tk.outputWindow ? tk.outputWindow->Width() : MaxColumn(tk) + 1; }
int WindowHeight(const Toolkit& tk) { return tk.outputWindow ? tk.outputWindow->Height() : MaxRow(tk) + 1; }

void GetWindowRect(const Toolkit& tk, int& x1, int& y1, int& x2, int& y2) {
  if (tk.outputWindow) {
    x1 = tk.outputWindow->x1;
    y1 = tk.outputWindow->y1;
    x2 = tk.outputWindow->x2;
    y2 = tk.outputWindow->y2;
  } else {
    x1 = 0;
    y1 = 0;
    x2 = MaxColumn(tk);
    y2 = MaxRow(tk);
  }
}

// ---- colours ----

void SetTextColor(Toolkit& tk, int fg) { tk.attr = static_cast<std::uint8_t>((tk.attr & 0xF0) | (fg & 0x0F)); }
// The background sits in the high four bits, and the cast drops what does not fit: bg 17 acts as
// 1. Attribute 0x07 with bg 1 becomes 0x17.
void SetBackColor(Toolkit& tk, int bg) { tk.attr = static_cast<std::uint8_t>((bg << 4) | (tk.attr & 0x0F)); }
void SetColors(Toolkit& tk, int fg, int bg) { tk.attr = static_cast<std::uint8_t>((bg << 4) | (fg & 0x0F)); }
void SetColors(Toolkit& tk, ColourPair pair) { SetColors(tk, pair.fg, pair.bg); }
// Swaps the two halves: 0x17 shifts to 0x170, gains 0x01 and is cut to 0x71.
void InvertColors(Toolkit& tk) { tk.attr = static_cast<std::uint8_t>((tk.attr << 4) | (tk.attr >> 4)); }
std::uint8_t TextAttr(const Toolkit& tk) { return tk.attr; }
void SetTextAttr(Toolkit& tk, std::uint8_t attr) { tk.attr = attr; }

// ---- options ----

void EnableCloseBox(Toolkit& tk) { tk.options.closeBox = true; }
// CreateWindow copies these options into the new window, so a change here does not alter windows
// already open.
void DisableCloseBox(Toolkit& tk) { tk.options.closeBox = false; }
void EnableScrollArrows(Toolkit& tk) { tk.options.scrollArrows = true; }
void DisableScrollArrows(Toolkit& tk) { tk.options.scrollArrows = false; }

// ---- text ----

void WriteAt(Toolkit& tk, int x, int y, std::string_view text) { Output(tk, x, y, text, false); }

void WriteText(Toolkit& tk, std::string_view text) {
  int x = 0, y = 0;
  GetXY(tk, x, y);
  Output(tk, x, y, text, true);
}

void WriteLine(Toolkit& tk, std::string_view text) {
  WriteText(tk, text);
  int x = 0, y = 0;
  GetXY(tk, x, y);
  // On the last row the cursor only returns to column 0; nothing scrolls, so the next line
  // overwrites this one.
  if (y < WindowHeight(tk) - 1) ++y;
  GotoXY(tk, 0, y);
}

void WriteCentred(Toolkit& tk, std::string_view text) {
  const int width = WindowWidth(tk);
  // Width 20 and 5 characters give 7 blanks in front and 8 behind. Text wider than the row starts
  // at column 0 and is clipped by Output.
  const int front = std::max(0, (width - static_cast<int>(text.size())) / 2);
  std::string line(static_cast<std::size_t>(front), ' ');
  line.append(text);
  if (static_cast<int>(line.size()) < width) line.resize(static_cast<std::size_t>(width), ' ');
  int x = 0, y = 0;
  GetXY(tk, x, y);
  Output(tk, 0, y, line, false);
}

}  // namespace kw
