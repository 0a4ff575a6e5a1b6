/*
 * Keeps a linked list of key hints, newest first, and paints them on the bottom row of the screen.
 * Adding a hint places it to the right of the current head and repaints the whole row; a click
 * position is resolved by walking the same list from right to left. Columns are fixed when a hint
 * is added, so they must match the widths that the drawing code writes.
 */
#include "ui/keyhints.h"

#include <algorithm>
#include <utility>

#include "ui/errors.h"
#include "ui/event.h"
#include "ui/palette.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

constexpr std::uint8_t kHintRowAttr = AttrOf(palette::kHintRow);
constexpr std::uint8_t kLabelAttr = AttrOf(palette::kHintKey);
constexpr std::uint8_t kTextAttr = AttrOf(palette::kHintText);

// Writes text on the bottom row from column x, cut at the right screen edge.
void PutOnHintRow(Toolkit& tk, int x, std::string_view text) {
  const int columns = MaxColumn(tk) + 1;
  if (x >= columns || text.empty()) return;
  text = text.substr(0, static_cast<std::size_t>(columns - x));
  const int row = MaxRow(tk);
  if (x + static_cast<int>(text.size()) == columns) {
    // The bottom-right cell is stored on its own so the screen never scrolls.
    PutCell(tk, columns - 1, row, static_cast<unsigned char>(text.back()));
    text.remove_suffix(1);
  }
  if (!text.empty()) PutString(tk, x, row, text);
}

}  // namespace

void AddKeyHint(Toolkit& tk, std::string_view label, std::string_view text, std::uint16_t code) {
  RequireMemory(tk, static_cast<std::int64_t>(sizeof(KeyHint)));
  KeyHintPtr& head = KeyHintListHead(tk);
  // The 3 counts the blanks DrawKeyHints writes: one on each side of the label and one after the
  // text. A hint "F1" "Help" at column 0 thus puts the next one at 0 + 2 + 4 + 3 = 9.
  const int column = head ? head->column + static_cast<int>(head->label.size() + head->text.size()) + 3 : 0;
  head = KeyHintPtr(new KeyHint{std::string(text.substr(0, 30)), code, std::string(label.substr(0, 10)),
                                std::move(head), column});
  KeyHint* hint = head.get();
  if (hint->column > MaxColumn(tk)) {
    SetToolkitError(tk, tkerr::kKeyHintTooFar);
    CheckToolkitError(tk, kLevelMinor);
    // One past the last column: PutOnHintRow draws nothing there, and no on-screen x reaches it in
    // KeyHintCodeAt.
    hint->column = MaxColumn(tk) + 1;
  }
  DrawKeyHints(tk);
}

void DrawKeyHints(Toolkit& tk) {
  if (!tk.keyHintLineEnabled) return;
  const KeyHint* head = KeyHintListHead(tk).get();
  if (!head) return;
  const std::uint8_t saved = TextAttr(tk);
  const int cx = tk.console.CursorX(tk.writePage);
  const int cy = tk.console.CursorY(tk.writePage);
  HideMouse(tk);
  BlankBottomRow(tk, kHintRowAttr);
  for (const KeyHint* h = head; h; h = h->next.get()) {
    SetTextAttr(tk, kLabelAttr);
    PutOnHintRow(tk, h->column, " " + h->label + " ");
    SetTextAttr(tk, kTextAttr);
    PutOnHintRow(tk, h->column + static_cast<int>(h->label.size()) + 2, h->text + " ");
  }
  ShowMouse(tk);
  tk.console.SetCursor(tk.writePage, cx, cy);
  SetTextAttr(tk, saved);
}

void ClearKeyHints(Toolkit& tk) {
  KeyHintListHead(tk).reset();
  if (tk.keyHintLineEnabled) {
    const std::uint8_t saved = TextAttr(tk);
    BlankBottomRow(tk, kHintRowAttr);
    SetTextAttr(tk, saved);
  }
}

std::uint16_t KeyHintCodeAt(const KeyHint& head, int x) {
  // The newest hint is the rightmost; the oldest starts at column 0.
  const KeyHint* last = &head;
  for (const KeyHint* h = &head; h; h = h->next.get()) {
    // With hints at columns 0 and 9, x = 8 skips the newer one and gives the older, while x = 9
    // stops at the newer.
    if (h->column <= x) return h->code;
    last = h;
  }
  return last->code;
}

// One hint after the other, so that a long list never nests its releases.
void KeyHintListDeleter::operator()(KeyHint* head) const {
  while (head) {
    KeyHint* next = head->next.release();
    delete head;
    head = next;
  }
}

}  // namespace kw
