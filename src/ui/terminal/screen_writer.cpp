/*
 * Compares the given frame with a stored copy of the previous one and appends the differences to a
 * string; nothing here writes to the terminal itself. Render first decides whether the copy can
 * still be used, then walks the visible cells and finally settles the cursor. The pen position and
 * attribute are tracked only within one call, while the cell copy, cursor state and attribute
 * table carry over to the next.
 */
#include "ui/terminal/screen_writer.h"

#include <algorithm>

#include "text/cp437.h"
#include "ui/terminal/colors.h"

namespace kw {

namespace {

void AppendNumber(std::string& out, int v) { out += std::to_string(v); }

// Cells count from 0 but the terminal counts from 1, row first: x = 3, y = 2 gives "\x1b[3;4H".
void MoveTo(std::string& out, int x, int y) {
  out += "\x1b[";
  AppendNumber(out, y + 1);
  out += ';';
  AppendNumber(out, x + 1);
  out += 'H';
}

void MoveInRow(std::string& out, int x) {
  out += "\x1b[";
  AppendNumber(out, x + 1);
  out += 'G';
}

}  // namespace

// Only the low five bits count: 0x30 masks to 16 and gives 3, while 6 gives 1.
int CursorStyle(std::uint8_t top) { return (top & 0x1F) >= 16 ? 3 : 1; }

void ScreenWriter::Render(const FrameInput& f, std::string& out) {
  const int visCols = std::clamp(f.visibleColumns, 0, f.columns);
  const int visRows = std::clamp(f.visibleRows, 0, f.rows);
  const bool full = !valid_ || f.columns != columns_ || f.rows != rows_ || visCols != visibleColumns_ ||
                    visRows != visibleRows_ || f.colors != colors_ || f.blinking != blinking_;
  const std::size_t total = static_cast<std::size_t>(f.columns * f.rows);
  if (full) {
    out += "\x1b[0m\x1b[2J";
    last_.assign(total, 0);
    columns_ = f.columns;
    rows_ = f.rows;
    visibleColumns_ = visCols;
    visibleRows_ = visRows;
    colors_ = f.colors;
    blinking_ = f.blinking;
    // Matches none of the real states 0, 1 and 3, so the cursor is sent again after the clear.
    cursorState_ = -1;
    if (f.colors != sgrColors_ || f.blinking != sgrBlinking_) {
      for (int a = 0; a < 256; ++a)
        sgr_[static_cast<std::size_t>(a)] = SgrForAttr(static_cast<std::uint8_t>(a), f.colors, f.blinking);
      sgrColors_ = f.colors;
      sgrBlinking_ = f.blinking;
    }
  }
  // No cell or attribute equals -1, so the first cell sent always gets a full move and its
  // colours.
  int curX = -1;
  int curY = -1;
  int curAttr = -1;
  bool changed = false;
  for (int y = 0; y < visRows; ++y) {
    const Cell* row = f.cells + static_cast<std::size_t>(y * f.columns);
    Cell* lastRow = last_.data() + static_cast<std::size_t>(y * f.columns);
    for (int x = 0; x < visCols; ++x) {
      const Cell c = row[x];
      if (!full && c == lastRow[x]) continue;
      lastRow[x] = c;
      if (!changed) {
        out += "\x1b[?25l";  // no cursor flicker while cells change
        changed = true;
      }
      // If cells 3, 4 and 9 of a row changed, 3 gets a full move, 4 follows without one, and 9
      // gets the shorter move within the row.
      if (curY != y) {
        MoveTo(out, x, y);
      } else if (curX != x) {
        MoveInRow(out, x);
      }
      const int attr = CellAttr(c);
      if (attr != curAttr) {
        out += sgr_[static_cast<std::size_t>(attr)];
        curAttr = attr;
      }
      const char32_t glyph = kCp437ToUnicode[CellChar(c)];
      if (glyph < 0x80)
        out += static_cast<char>(glyph);
      else
        AppendUtf8(out, glyph);
      curX = x + 1;
      curY = y;
    }
  }
  const bool cursorVisible = !f.cursorHidden && f.cursorX >= 0 && f.cursorY >= 0 && f.cursorX < visCols &&
                             f.cursorY < visRows;
  // Without cursor styles each visible cursor is state 1, so a new cursorTop alone sends nothing.
  const int state = cursorVisible ? (f.cursorStyles ? CursorStyle(f.cursorTop) : 1) : 0;
  if (cursorVisible) {
    // Drawing cells leaves the terminal's cursor behind the last one, so it must be put back even
    // if its own position is the same.
    if (changed || f.cursorX != lastCursorX_ || f.cursorY != lastCursorY_ || state != cursorState_)
      MoveTo(out, f.cursorX, f.cursorY);
    if (state != cursorState_ && f.cursorStyles) {
      out += "\x1b[";
      AppendNumber(out, state);
      out += " q";
    }
    if (changed || state != cursorState_) out += "\x1b[?25h";
  } else if (state != cursorState_ || changed) {
    out += "\x1b[?25l";
  }
  cursorState_ = state;
  lastCursorX_ = f.cursorX;
  lastCursorY_ = f.cursorY;
  valid_ = true;
}

}  // namespace kw
