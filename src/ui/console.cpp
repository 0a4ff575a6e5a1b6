/*
 * Keeps the cell pages and cursors in memory and counts changes that can show on the displayed
 * page, so a device knows when a flush has work to do. Input runs through one queue in order of
 * arrival: Pump fills it, and the readers pick out keys, mouse reports or wheel notches by kind.
 * Blocking calls flush first, so the user sees the current screen while the program sleeps.
 */
#include "ui/console.h"

#include <algorithm>

namespace kw {

namespace {
constexpr Cell kBlank = MakeCell(' ', 7);
}

Console::Console() { SetScreenSize(80, 25); }

void Console::SetScreenSize(int columns, int rows) {
  // At least one column and row remain, so no page is ever empty.
  columns_ = std::clamp(columns, 1, kMaxScreenColumns);
  rows_ = std::clamp(rows, 1, kMaxScreenRows);
  // Reassigning may move the storage, so pointers from PageData must be fetched again after a size
  // change.
  for (auto& p : pages_) p.assign(static_cast<std::size_t>(columns_ * rows_), kBlank);
  cursorX_.fill(0);
  cursorY_.fill(0);
  Touch();
}

int Console::ClampPage(int page) const { return std::clamp(page, 0, kVideoPages - 1); }

Cell* Console::PageData(int page) { return pages_[static_cast<std::size_t>(ClampPage(page))].data(); }

const Cell* Console::PageData(int page) const {
  return pages_[static_cast<std::size_t>(ClampPage(page))].data();
}

Cell Console::GetCell(int page, int x, int y) const {
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return 0;
  // Row-major index: on 80 columns, x 5 and y 2 give cell 165.
  return PageData(page)[y * columns_ + x];
}

void Console::PutCell(int page, int x, int y, Cell c) {
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return;
  PageData(page)[y * columns_ + x] = c;
  // The clamped number is compared, so a write to page 9 lands on page 7 and counts if that one is
  // displayed. Hidden pages need no count, because SetDisplayPage touches on its own.
  if (ClampPage(page) == displayPage_) Touch();
}

void Console::FillCells(int page, int offset, int count, Cell c) {
  const int begin = std::max(offset, 0);
  // The end comes from the unclipped offset: offset -3 with count 10 fills cells 0 to 6, not 0 to
  // 9.
  const int end = std::min(offset + std::max(count, 0), PageCells());
  if (begin >= end) return;
  std::fill(PageData(page) + begin, PageData(page) + end, c);
  if (ClampPage(page) == displayPage_) Touch();
}

void Console::CopyCells(int page, int offset, const Cell* cells, int count) {
  const int begin = std::max(offset, 0);
  const int end = std::min(offset + std::max(count, 0), PageCells());
  if (begin >= end) return;
  // The source skips what was clipped in front: offset -3 starts at cells + 3, keeping the rest in
  // its intended place.
  std::copy(cells + (begin - offset), cells + (end - offset), PageData(page) + begin);
  if (ClampPage(page) == displayPage_) Touch();
}

void Console::WriteString(int page, int x, int y, std::string_view cp437, std::uint8_t attr) {
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return;
  // At x 78 of 80 columns a five-character text writes two cells. The cursor then stands at 80,
  // just past the row, which SetCursor permits because it clamps to the largest mode, not the
  // current one.
  const int n = std::min(static_cast<int>(cp437.size()), columns_ - x);
  Cell* data = PageData(page) + y * columns_ + x;
  for (int i = 0; i < n; ++i) data[i] = MakeCell(static_cast<unsigned char>(cp437[static_cast<std::size_t>(i)]), attr);
  SetCursor(page, x + n, y);
  if (ClampPage(page) == displayPage_) Touch();
}

void Console::SetCursor(int page, int x, int y) {
  const auto p = static_cast<std::size_t>(ClampPage(page));
  cursorX_[p] = std::clamp(x, 0, kMaxScreenColumns - 1);
  cursorY_[p] = std::clamp(y, 0, kMaxScreenRows - 1);
  if (static_cast<int>(p) == displayPage_) Touch();
}

int Console::CursorX(int page) const { return cursorX_[static_cast<std::size_t>(ClampPage(page))]; }
int Console::CursorY(int page) const { return cursorY_[static_cast<std::size_t>(ClampPage(page))]; }

void Console::SetCursorShape(std::uint8_t top, std::uint8_t bottom) {
  cursorTop_ = top;
  cursorBottom_ = bottom;
  Touch();
}

void Console::SetDisplayPage(int page) {
  displayPage_ = ClampPage(page);
  Touch();
}

void Console::SetBlinking(bool on) {
  blinking_ = on;
  Touch();
}

bool Console::KeyWaiting() {
  Pump();
  return std::any_of(queue_.begin(), queue_.end(),
                     [](const ConsoleInput& in) { return in.kind == ConsoleInput::Kind::kKey; });
}

std::uint16_t Console::NextKey() {
  for (;;) {
    Pump();
    const auto it = std::find_if(queue_.begin(), queue_.end(), [](const ConsoleInput& in) {
      return in.kind == ConsoleInput::Kind::kKey;
    });
    if (it != queue_.end()) {
      // The key is copied out first because the erase invalidates the iterator.
      const std::uint16_t key = it->key;
      // The erase returns the position behind the key, which limits the removal to earlier
      // notches. A queue of wheel, mouse, key, wheel becomes mouse, wheel.
      const auto end = queue_.erase(it);
      queue_.erase(std::remove_if(queue_.begin(), end,
                                  [](const ConsoleInput& in) { return in.kind == ConsoleInput::Kind::kWheel; }),
                   end);
      return key;
    }
    // Waiting mouse reports do not end this wait; only the device does.
    Flush();
    // The device may wake for a mouse report alone, so the loop pumps and searches again.
    WaitDevice(-1);
  }
}

bool Console::TakeWheel(ConsoleInput& notch) {
  Pump();
  // Mouse reports are skipped, so the item found is the oldest key or notch; if it is a key, the
  // notch behind it has to wait.
  const auto it = std::find_if(queue_.begin(), queue_.end(), [](const ConsoleInput& in) {
    return in.kind != ConsoleInput::Kind::kMouse;
  });
  if (it == queue_.end() || it->kind != ConsoleInput::Kind::kWheel) return false;
  notch = *it;
  queue_.erase(it);
  return true;
}

bool Console::MouseWaiting() {
  Pump();
  return std::any_of(queue_.begin(), queue_.end(),
                     [](const ConsoleInput& in) { return in.kind == ConsoleInput::Kind::kMouse; });
}

MouseState Console::ReadMouse() {
  Pump();
  const auto it = std::find_if(queue_.begin(), queue_.end(), [](const ConsoleInput& in) {
    return in.kind == ConsoleInput::Kind::kMouse;
  });
  // With no report queued, the last known position and buttons are returned, so a held button
  // stays held.
  if (it != queue_.end()) {
    mouse_ = MouseState{it->x, it->y, it->buttons};
    queue_.erase(it);
  }
  return mouse_;
}

void Console::Wait(int timeout_ms) {
  Flush();
  Pump();
  // Wheel notches still waiting were not asked for (the event loop takes
  // them before it sleeps; a menu or a drag does not read them): they must
  // not cut every sleep short.
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                              [](const ConsoleInput& in) { return in.kind == ConsoleInput::Kind::kWheel; }),
               queue_.end());
  // A key or mouse report left unread makes every call return at once, so a loop around this must
  // consume both kinds to sleep at all.
  if (!queue_.empty()) return;
  WaitDevice(timeout_ms);
}

}  // namespace kw
