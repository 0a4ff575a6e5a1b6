// The terminal output writer: turns the displayed page into escape sequences,
// sending only the cells that changed since the last frame, only the
// attributes that change along the way, and the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/console.h"

namespace kw {

struct FrameInput {
  const Cell* cells = nullptr;  // columns x rows, row-major
  int columns = 0;
  int rows = 0;
  // The part the terminal can show (top-left corner).
  int visibleColumns = 0;
  int visibleRows = 0;
  int cursorX = 0;
  int cursorY = 0;
  bool cursorHidden = false;
  std::uint8_t cursorTop = 16;
  int colors = 16;
  bool blinking = false;
  // The terminal sets cursor styles (DECSCUSR); otherwise the cursor is
  // only shown or hidden.
  bool cursorStyles = true;
};

class ScreenWriter {
 public:
  // Appends to `out` what brings the terminal from the last frame to this
  // one. The first frame, a size change and Invalidate() redraw everything.
  void Render(const FrameInput& f, std::string& out);
  // Forgets the last frame (after a resize or when the terminal was given
  // away), so the next Render clears and redraws.
  void Invalidate() { valid_ = false; }

 private:
  bool valid_ = false;
  std::vector<Cell> last_;
  int columns_ = 0;
  int rows_ = 0;
  int visibleColumns_ = 0;
  int visibleRows_ = 0;
  int colors_ = 0;
  bool blinking_ = false;
  int cursorState_ = -1;  // DECSCUSR style sent last, 0 = hidden
  int lastCursorX_ = -1;
  // SGR sequence of every attribute for the current colour count and blink
  // setting.
  std::array<std::string, 256> sgr_;
  int sgrColors_ = -1;
  bool sgrBlinking_ = false;
  int lastCursorY_ = -1;
};

// The DECSCUSR cursor style for a BIOS cursor start line: blinking
// underline for the thin cursors, blinking block for taller ones.
int CursorStyle(std::uint8_t top);

}  // namespace kw
