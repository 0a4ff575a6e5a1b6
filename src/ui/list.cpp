/*
 * Draws and scrolls list controls, whose entries are numbered from 1 and where an empty string
 * counts as no entry. A list starts empty in NewList, is filled with texts, and is then measured,
 * drawn and handed over by ShowList; after that ListScroll and ListSelect move the selection. A
 * scroll key first yields a tentative view, which is corrected before it is stored and drawn. A
 * rowStep of 0 means a one-row form that shows just the selected entry between two arrows.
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

namespace {

constexpr std::size_t kMaxEntry = 40;

// Screen row of entry k, meaningful only while k is in the shown range: y = 5, rowStep = 2 and top
// = 3 put entry 4 on row 7.
int RowOf(const Control& c, int k) { return c.y + c.List().rowStep * (k - c.List().top); }

bool Visible(const Control& c, int k) { return k >= c.List().top && k < c.List().top + c.List().visibleRows; }

// One-row form: an arrow, a cell of width + 2 and another arrow, so width + 4 columns in all,
// which is what BlankList clears.
void ShowOneRow(Toolkit& tk, Control& c) {
  UseColors(tk, c);
  std::string text = "\x18";
  auto& d = c.List();
  text += ListEntryPresent(c, d.selected) ? ListEntryText(c, d.selected)
                                          : std::string(static_cast<std::size_t>(c.width) + 2, ' ');
  text += "\x19";
  WriteAt(tk, c.x, c.y, text);
  GotoXY(tk, c.x + 2, c.y);
}

void RedrawRows(Toolkit& tk, Control& c) {
  auto& d = c.List();
  for (int k = d.top; k < d.top + d.visibleRows; ++k)
    if (ListEntryPresent(c, k)) DrawListEntry(tk, c, k, k == d.selected);
}

}  // namespace

namespace control_detail {

// The bounds are tested before the item is read, so k may be any number, 0 and negatives included.
bool ListEntryPresent(const Control& c, int k) {
  auto& d = c.List();
  return k >= 1 && k <= static_cast<int>(d.items.size()) && k <= d.count &&
         !d.items[static_cast<std::size_t>(k - 1)].empty();
}

std::string ListEntryText(const Control& c, int k) {
  const std::size_t cell = static_cast<std::size_t>(c.width) + 2;
  std::string entry =
      ListEntryPresent(c, k) ? c.List().items[static_cast<std::size_t>(k - 1)].substr(0, kMaxEntry) : "";
  // Centres the entry with at least one blank in front: width 10 gives a cell of 12, so a
  // 3-character entry gets (12 - 3 - 1) / 2 = 4 blanks plus 1 before it, and 4 after.
  const int front = std::max(0, (static_cast<int>(cell) - static_cast<int>(entry.size()) - 1) / 2);
  std::string text(static_cast<std::size_t>(front), ' ');
  text += ' ';
  text += entry;
  text.resize(cell, ' ');
  return text;
}

// Does nothing for a missing entry or, with several rows, for one scrolled out of view. In the
// one-row form the selected entry is drawn, whatever k and inverted say.
void DrawListEntry(Toolkit& tk, Control& c, int k, bool inverted) {
  if (!ListEntryPresent(c, k)) return;
  if (c.List().rowStep == 0) {
    ShowOneRow(tk, c);
    return;
  }
  if (!Visible(c, k)) return;
  UseColors(tk, c);
  if (inverted) InvertColors(tk);
  WriteAt(tk, c.x, RowOf(c, k), ListEntryText(c, k));
}

}  // namespace control_detail

namespace {

// Where a scroll leaves a list: its first shown entry, the selected one, and
// whether every row must be drawn again.
struct ListView {
  int top = 1;
  int sel = 1;
  bool full = false;
};

// PgDn: a page on while a whole page is left, else to the last entry; the
// last page ends on an entry that is there.
void PageDown(const Control& c, int count, int vr, ListView& v) {
  const auto present = [&](int k) { return ListEntryPresent(c, k); };
  // The step is vr - 1, so the old last entry becomes the first one shown: with 20 entries, 5 rows
  // and top 1, 1 + 10 - 2 = 9 < 20 moves top to 5.
  if (v.top + 2 * vr - 2 < count) {
    v.top += vr - 1;
    v.sel += vr - 1;
    while (!present(v.top + vr - 1) && v.top >= 2) {
      --v.top;
      --v.sel;
    }
    v.full = true;
  } else if (count - vr + 1 > 1) {
    v.top = count - vr + 1;
    v.sel = count;
    while (!present(v.sel) && v.top >= 2) {
      --v.top;
      --v.sel;
    }
    v.full = true;
  } else {
    v.sel = count;
    while (!present(v.sel) && v.sel > 1) --v.sel;
  }
}

// The view after one scroll key, before it is made sound; `vr` rows show.
ListView ScrolledView(const Control& c, std::uint16_t code, ListView v, int vr) {
  const int count = c.List().count;
  const auto present = [&](int k) { return ListEntryPresent(c, k); };
  // Or-ing in 0xE0 folds the numeric-pad form onto the cursor-block form, 0x4800 becoming 0x48E0,
  // so one case serves both.
  switch (static_cast<std::uint16_t>(code | 0xE0)) {
    case kKeyHomeE0:
    case kKeyCtrlPgUpE0:
      v.sel = 1;
      v.top = 1;
      v.full = true;
      break;
    case kKeyUpE0:
      if (v.sel > 1) {
        --v.sel;
        if (v.sel < v.top) {
          --v.top;
          v.full = true;
        }
      }
      break;
    case kKeyPgUpE0:
      // With 5 rows, top 4 jumps to the start, while top 5 with selection 7 steps back by 4 to 1
      // and 3.
      if (v.top < vr) {
        v.top = 1;
        v.sel = 1;
      } else {
        v.top -= vr - 1;
        v.sel -= vr - 1;
      }
      v.full = true;
      break;
    case kKeyDownE0:
      if (v.sel < count && present(v.sel + 1)) {
        ++v.sel;
        if (v.sel > v.top + vr - 1) {
          ++v.top;
          v.full = true;
        }
      }
      break;
    // Walks forward to the last entry before a gap, then moves top on until that entry is on the
    // last row.
    case kKeyEndE0:
    case kKeyCtrlPgDnE0:
      while (v.sel < count && present(v.sel + 1)) ++v.sel;
      while (v.sel > v.top + vr - 1) {
        ++v.top;
        v.full = true;
      }
      break;
    case kKeyPgDnE0:
      PageDown(c, count, vr, v);
      break;
    default:
      break;
  }
  return v;
}

// Never an empty entry, and the selected one always on a shown row.
void MakeViewSound(const Control& c, int vr, ListView& v) {
  const int count = c.List().count;
  // The selection is settled first because top is then bounded by it. Neither can exceed max(1,
  // count), so both fit the 16-bit fields ListScroll stores them in.
  v.sel = std::clamp(v.sel, 1, std::max(1, count));
  while (v.sel > 1 && !ListEntryPresent(c, v.sel)) --v.sel;
  v.top = std::clamp(v.top, 1, v.sel);
  if (v.sel > v.top + vr - 1) {
    v.top = v.sel - vr + 1;
    v.full = true;
  }
}

}  // namespace

namespace control_detail {

void ListScroll(Toolkit& tk, Control& c, std::uint16_t code) {
  if (!ListEntryPresent(c, 1)) return;
  auto& d = c.List();
  const bool rows = d.rowStep != 0;
  // Takes the highlight away while d.top still holds the old value, since the row is computed from
  // it.
  if (rows) DrawListEntry(tk, c, d.selected, false);
  const int vr = std::max(1, static_cast<int>(d.visibleRows));
  ListView v = ScrolledView(c, code, ListView{d.top, d.selected, false}, vr);
  MakeViewSound(c, vr, v);
  d.top = static_cast<std::uint16_t>(v.top);
  d.selected = static_cast<std::uint16_t>(v.sel);
  if (!rows) {
    ShowOneRow(tk, c);
  } else if (v.full) {
    RedrawRows(tk, c);
  } else {
    DrawListEntry(tk, c, d.selected, true);
  }
}

// Selects without scrolling: top stays, so with several rows the highlight appears only if k is
// among those shown.
void ListSelect(Toolkit& tk, Control& c, int k) {
  if (!ListEntryPresent(c, k)) return;
  auto& d = c.List();
  if (d.rowStep != 0) DrawListEntry(tk, c, d.selected, false);
  d.selected = static_cast<std::uint16_t>(k);
  if (d.rowStep == 0)
    ShowOneRow(tk, c);
  else
    DrawListEntry(tk, c, k, true);
}

void BlankList(Toolkit& tk, Control& c) {
  SetBackColor(tk, c.bg);
  auto& d = c.List();
  if (d.rowStep == 0) {
    WriteAt(tk, c.x, c.y, std::string(static_cast<std::size_t>(c.width) + 4, ' '));
    return;
  }
  const std::string blanks(static_cast<std::size_t>(c.width) + 2, ' ');
  for (int k = d.top; k < d.top + d.visibleRows; ++k)
    if (ListEntryPresent(c, k)) WriteAt(tk, c.x, RowOf(c, k), blanks);
}

}  // namespace control_detail

ControlPtr NewList(Toolkit& tk, int count) {
  count = std::clamp(count, 0, 65535);
  RequireMemory(tk, static_cast<std::int64_t>(sizeof(Control)) +
                        static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(std::string)));
  ControlPtr c = MakeControl(ListData{});
  c->x = 1;
  c->y = 1;
  c->width = 0;
  auto& d = c->List();
  d.rowStep = 1;
  d.lastRow = 0;
  d.selected = 1;
  d.count = static_cast<std::uint16_t>(count);
  d.items.assign(static_cast<std::size_t>(count), std::string());
  const int maxRow = MaxRow(tk);
  d.visibleRows = static_cast<std::uint8_t>(std::clamp(count < maxRow ? count : maxRow, 0, 255));
  return c;
}

// Takes ownership of the list and returns the pointer LinkControl gives. The current text
// attribute becomes the list's colours, low four bits for the foreground, high four for the
// background: 0x1E gives 14 on 1.
Control* ShowList(Toolkit& tk, ControlPtr list) {
  if (!list || !list->Is<ListData>()) {
    SetToolkitError(tk, tkerr::kNotAList);
    CheckToolkitError(tk, kLevelFatal);
    return nullptr;
  }
  Control& c = *list;
  auto& d = c.List();
  d.items.resize(d.count);
  c.fg = static_cast<std::uint8_t>(TextAttr(tk) & 0x0F);
  c.bg = static_cast<std::uint8_t>(TextAttr(tk) >> 4);
  d.visibleRows = static_cast<std::uint8_t>(std::min<int>(d.visibleRows, d.count));
  while (d.visibleRows > 1 && !ListEntryPresent(c, d.visibleRows)) --d.visibleRows;
  std::size_t width = 0;
  for (const std::string& item : d.items) width = std::max(width, std::min(item.size(), kMaxEntry));
  c.width = static_cast<std::uint8_t>(width);
  d.top = 1;
  if (d.selected < 1 || !ListEntryPresent(c, d.selected)) d.selected = 1;
  const std::uint8_t saved = TextAttr(tk);
  if (d.rowStep == 0) {
    ShowOneRow(tk, c);
    d.lastRow = static_cast<std::uint8_t>(std::max<int>(0, c.y));
  } else {
    int row = c.y;
    int last = c.y;
    for (int k = 1; k <= d.visibleRows; ++k) {
      if (!ListEntryPresent(c, k)) continue;
      UseColors(tk, c);
      if (k == d.selected) InvertColors(tk);
      WriteAt(tk, c.x, row, ListEntryText(c, k));
      last = row;
      row += d.rowStep;
    }
    d.lastRow = static_cast<std::uint8_t>(std::clamp(last, 0, 255));
  }
  SetTextAttr(tk, saved);
  Control* linked = LinkControl(tk, std::move(list));
  CheckToolkitError(tk, kLevelFatal);
  return linked;
}

}  // namespace kw
