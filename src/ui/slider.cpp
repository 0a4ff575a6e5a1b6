/*
 * Draws a group of horizontal sliders, one per text row, and moves their knobs by key and mouse.
 * MoveSlider is the one place that changes a position after creation, and both handlers go through
 * it, so the stored positions and the screen stay together. The handlers share currentRow, the row
 * that keys act on.
 */
#include <algorithm>
#include <utility>

#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw {

using namespace control_detail;

Control* NewSliderGroup(Toolkit& tk, int x, int y, int rows, int range) {
  rows = std::clamp(rows, 1, 255);
  // The range is stored as a byte in width. Positions run from 0 to range, so a range of 10 needs
  // a track of 11 cells, 13 with both ends.
  range = std::clamp(range, 0, 255);
  RequireMemory(tk, static_cast<std::int64_t>(sizeof(Control)) + rows);
  ControlPtr owned = MakeControl(SliderGroupData{});
  Control* c = owned.get();
  c->x = static_cast<std::int16_t>(x);
  c->y = static_cast<std::int16_t>(y);
  c->width = static_cast<std::uint8_t>(range);
  auto& d = c->Sliders();
  d.rows = static_cast<std::uint8_t>(rows);
  d.currentRow = 0;
  d.positions.assign(static_cast<std::size_t>(rows), 0);
  c->fg = static_cast<std::uint8_t>(TextAttr(tk) & 0x0F);
  c->bg = static_cast<std::uint8_t>(TextAttr(tk) >> 4);
  const std::string line(static_cast<std::size_t>(range) + 1, '\xC4');
  for (int r = 0; r < rows; ++r) {
    char left = '\xC3';
    char right = '\xB4';
    // A single row keeps the tee-shaped ends. With more rows the first and last get corners, so
    // the group looks like a closed box.
    if (rows > 1 && r == 0) {
      left = '\xDA';
      right = '\xBF';
    } else if (rows > 1 && r == rows - 1) {
      left = '\xC0';
      right = '\xD9';
    }
    WriteAt(tk, x, y + r, std::string(1, left) + line + std::string(1, right));
  }
  // No knob has been drawn yet; MoveSlider draws one when it is first called for a row.
  LinkControl(tk, std::move(owned));
  return c;
}

void MoveSlider(Toolkit& tk, Control* ctl, int row, int pos) {
  if (!ctl || !ctl->Is<SliderGroupData>() || row < 0 || row >= ctl->Sliders().rows) return;
  auto& d = ctl->Sliders();
  pos = std::clamp(pos, 0, static_cast<int>(ctl->width));
  const std::uint8_t saved = TextAttr(tk);
  UseColors(tk, *ctl);
  const std::size_t r = static_cast<std::size_t>(row);
  // The old knob is erased before the position changes, because its column is computed from it.
  // The added 1 skips the left end of the track.
  WriteAt(tk, ctl->x + d.positions[r] + 1, ctl->y + row, "\xC4");
  d.positions[r] = static_cast<std::uint8_t>(pos);
  WriteAt(tk, ctl->x + pos + 1, ctl->y + row, "\xFE");
  GotoXY(tk, ctl->x + pos + 1, ctl->y + row);
  SetTextAttr(tk, saved);
}

namespace control_detail {

void SliderKey(Toolkit& tk, Control& c, std::uint16_t code) {
  auto& d = c.Sliders();
  const int r = d.currentRow;
  if (r >= d.rows) return;
  const int pos = d.positions[static_cast<std::size_t>(r)];
  // Setting these low bits lets both forms of a cursor key match: 0x4B00 and 0x4BE0 both become
  // 0x4BE0.
  switch (static_cast<std::uint16_t>(code | 0xE0)) {
    case kKeyHomeE0:
      if (pos != 0) MoveSlider(tk, &c, r, 0);
      break;
    case kKeyEndE0:
      if (pos < c.width) MoveSlider(tk, &c, r, c.width);
      break;
    case kKeyLeftE0:
      if (pos > 0) MoveSlider(tk, &c, r, pos - 1);
      break;
    case kKeyRightE0:
      if (pos < c.width) MoveSlider(tk, &c, r, pos + 1);
      break;
    case kKeyUpE0:
      if (r > 0) --d.currentRow;
      break;
    case kKeyDownE0:
      if (r < d.rows - 1) ++d.currentRow;
      break;
    case kKeyPgUpE0:
      d.currentRow = 0;
      break;
    case kKeyPgDnE0:
      d.currentRow = static_cast<std::uint8_t>(d.rows - 1);
      break;
    default:
      break;
  }
}

void SliderClick(Toolkit& tk, Control& c, int row, int pos) {
  auto& d = c.Sliders();
  if (row < 0 || row >= d.rows) return;
  pos = std::clamp(pos, 0, static_cast<int>(c.width));
  // A press on the knob of the current row starts a drag. Anywhere else the row becomes current
  // and its knob jumps to the pointer.
  if (row == d.currentRow && pos == d.positions[static_cast<std::size_t>(row)]) {
    // Dragging the knob: it follows the pointer along its row while a button
    // is held.
    for (;;) {
      int mx = 0;
      int my = 0;
      int buttons = 0;
      GetMouse(tk, mx, my, buttons);
      if (buttons == 0) break;
      // With c.x = 10 and width 5, columns 11..16 map to positions 0..5. Pointers off the track or
      // the row leave the knob in place.
      if (my == c.y + row && mx > c.x && mx < c.x + c.width + 2 &&
          mx - c.x - 1 != d.positions[static_cast<std::size_t>(row)])
        MoveSlider(tk, &c, row, mx - c.x - 1);
      if (tk.console.KeyWaiting()) break;  // the release was lost
      if (!tk.console.MouseWaiting()) tk.console.Wait(-1);
    }
    return;
  }
  d.currentRow = static_cast<std::uint8_t>(row);
  MoveSlider(tk, &c, row, pos);
}

}  // namespace control_detail

}  // namespace kw
