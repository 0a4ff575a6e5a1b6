/*
 * Edits a single line of text in a field that may be narrower than the text. A control holds the
 * text, the cursor as an index into it, and firstVisible, the index shown in the first column;
 * after a change ScrollToCursor must run before the field is drawn, or the cursor could land
 * outside it. InputLineKey handles keys this way, while SetInputText can also reach a field on
 * another page or in another window. Insert mode and the literal-key mode live in the toolkit's
 * event state, so they are shared by its input lines.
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

// At least 1, because ShowField subtracts one and a width of 0 would wrap to a huge length.
int FieldWidth(const Control& c) { return std::max(1, static_cast<int>(c.width)); }

void ShowInsertShape(Toolkit& tk) {
  if (tk.events.insertMode)
    SetCursorShape(tk, 17, 17);
  else
    SetCursorShape(tk, 15, 17);
}

// Needed before the text shrinks by more than one character: ShowField writes just one blank
// behind the text and would leave the rest of the old one standing.
void BlankField(Toolkit& tk, const Control& c) {
  WriteAt(tk, c.x, c.y, std::string(static_cast<std::size_t>(FieldWidth(c)), ' '));
}

// Keeps the cursor inside the field: the shown part starts at firstVisible.
void ScrollToCursor(Control& c) {
  const int w = FieldWidth(c);
  auto& d = c.Input();
  if (d.cursor < d.firstVisible) d.firstVisible = d.cursor;
  // With width 10 and cursor 12, firstVisible becomes 3 and the cursor stands in the last column.
  if (d.cursor >= d.firstVisible + w) d.firstVisible = static_cast<std::uint8_t>(d.cursor - w + 1);
}

// The width - 1 characters from firstVisible and one blank, cursor behind.
void ShowField(Toolkit& tk, const Control& c) {
  auto& d = c.Input();
  // The cancel mark is a marker inside the text and must not appear on screen; the cursor is still
  // placed.
  if (!IsInputCancelled(d.text)) {
    const std::size_t from = std::min(d.text.size(), static_cast<std::size_t>(d.firstVisible));
    std::string shown = d.text.substr(from, static_cast<std::size_t>(FieldWidth(c) - 1));
    shown.push_back(' ');
    WriteAt(tk, c.x, c.y, shown);
  }
  GotoXY(tk, c.x + d.cursor - d.firstVisible, c.y);
}

// Inserts ch at the cursor if the line takes it; returns whether the key is
// consumed (a character of the charset that does not fit is consumed too).
bool InsertChar(Toolkit& tk, Control& c, unsigned char ch) {
  auto& d = c.Input();
  if (ch == 0 || !d.charset.test(ch)) return false;
  const bool insert = tk.events.insertMode;
  // Insert mode needs room for one more character, while overwriting only needs the cursor below
  // maxLen. At the end of the text overwriting appends.
  if (d.cursor < d.maxLen && (!insert || d.text.size() < d.maxLen)) {
    if (!insert && d.cursor < d.text.size()) d.text.erase(d.cursor, 1);
    d.text.insert(d.text.begin() + d.cursor, static_cast<char>(ch));
    ++d.cursor;
  }
  return true;
}

}  // namespace

Control* NewInputLine(Toolkit& tk, int width, int maxLen, const Charset& charset,
                      std::string_view text) {
  RequireMemory(tk, static_cast<std::int64_t>(sizeof(Control)));
  ControlPtr owned = MakeControl(InputLineData{});
  Control* c = owned.get();
  auto& d = c->Input();
  int x = 0;
  int y = 0;
  GetXY(tk, x, y);
  c->x = static_cast<std::int16_t>(x);
  c->y = static_cast<std::int16_t>(y);
  c->width = static_cast<std::uint8_t>(std::clamp(width, 1, 255));
  d.maxLen = static_cast<std::uint8_t>(std::clamp(maxLen, 0, 255));
  d.charset = charset;
  WriteAt(tk, x, y, std::string(c->width, ' '));
  // A text longer than the field keeps what the line may hold, and the shown
  // part is scrolled so that the cursor at its end stays inside the field.
  const std::size_t keep =
      text.size() < c->width ? text.size() : std::max<std::size_t>(c->width, d.maxLen);
  // With width 10 and maxLen 30, a text of 40 keeps 30 characters and one of 8 stays whole. The
  // length never exceeds 255, so the cursor fits its byte.
  d.text = std::string(text.substr(0, std::min<std::size_t>(keep, 255)));
  d.cursor = static_cast<std::uint8_t>(d.text.size());
  d.firstVisible = 0;
  // InputLineKey brings this text back on request; SetInputText does not change it.
  d.defaultText = d.text;
  // The low four bits are the foreground, the rest the background: 0x1F gives 15 and 1.
  c->fg = static_cast<std::uint8_t>(TextAttr(tk) & 0x0F);
  c->bg = static_cast<std::uint8_t>(TextAttr(tk) >> 4);
  LinkControl(tk, std::move(owned));
  // A text exactly as long as the field takes the other branch, since the cursor behind it needs a
  // column: width 10 and length 10 scroll by one.
  if (d.text.size() < c->width) {
    WriteAt(tk, x, y, d.text);
    GotoXY(tk, x + d.cursor, y);
  } else {
    ScrollToCursor(*c);
    ShowField(tk, *c);
  }
  ShowInsertShape(tk);
  ShowCursor(tk);
  return c;
}

// Finds the page and window that hold the control, draws there and puts the output state back. If
// no page has it, only its data changes.
void SetInputText(Toolkit& tk, Control* ctl, std::string_view text) {
  if (!ctl || !ctl->Is<InputLineData>()) return;
  auto& d = ctl->Input();
  d.text = std::string(text.substr(0, 255));
  d.cursor = static_cast<std::uint8_t>(d.text.size());
  d.firstVisible = 0;
  ScrollToCursor(*ctl);

  for (int p = 0; p < kVideoPages; ++p) {
    PageState& ps = tk.pages[static_cast<std::size_t>(p)];
    // Stays null for a control on the desktop, and SelectWindow then gets null.
    Window* owner = nullptr;
    bool found = false;
    for (Control* k = ps.desktopControls.get(); k && !found; k = k->next.get()) found = k == ctl;
    for (auto& w : ps.windows) {
      if (found) break;
      for (Control* k = w->controls.get(); k && !found; k = k->next.get()) {
        if (k == ctl) {
          found = true;
          owner = w.get();
        }
      }
    }
    if (!found) continue;

    const int oldPage = tk.writePage;
    const std::uint8_t oldAttr = TextAttr(tk);
    SetWritePage(tk, p);
    // Read after the page switch, so that window and cursor are those of the control's page, to be
    // restored before leaving it.
    Window* pageOutput = tk.outputWindow;
    int cx = 0;
    int cy = 0;
    GetXY(tk, cx, cy);
    SelectWindow(tk, owner);
    const std::uint8_t ownerAttr = TextAttr(tk);
    UseColors(tk, *ctl);
    const std::size_t w = std::max<std::size_t>(1, ctl->width);
    // Padded to the full width, so a shorter text wipes the old one without BlankField.
    std::string shown = d.text.substr(d.firstVisible, w);
    shown.resize(w, ' ');
    WriteAt(tk, ctl->x, ctl->y, shown);
    // Undone in reverse order: the owner's colours while it is still selected, then the page's
    // window and cursor, then the caller's page and attribute.
    SetTextAttr(tk, ownerAttr);
    SelectWindow(tk, pageOutput);
    GotoXY(tk, cx, cy);
    SetWritePage(tk, oldPage);
    SetTextAttr(tk, oldAttr);
    return;
  }
}

namespace control_detail {

void InputLineKey(Toolkit& tk, Control& c, Event& ev) {
  UseColors(tk, c);
  const std::uint16_t code = ev.code;
  const std::uint16_t pad = PadForm(code);
  auto& d = c.Input();
  const std::size_t len = d.text.size();
  bool consumed = true;

  if (tk.events.inputMode == 1) {
    // Cleared before the insert, so the literal mode set by Ctrl-P lasts for one key even if the
    // charset refuses it.
    tk.events.inputMode = 0;
    consumed = InsertChar(tk, c, ev.ch);
  } else if (code == kKeyBackspace) {
    if (d.cursor > 0) {
      d.text.erase(d.cursor - 1u, 1);
      --d.cursor;
    }
  } else if (pad == kKeyRight || code == kKeyCtrlD) {
    if (d.cursor < len) ++d.cursor;
  } else if (pad == kKeyLeft || code == kKeyCtrlS) {
    if (d.cursor > 0) --d.cursor;
  } else if (pad == kKeyIns || code == kKeyCtrlV) {
    tk.events.insertMode = !tk.events.insertMode;
    ShowInsertShape(tk);
  } else if (pad == kKeyHome || code == kKeyCtrlA) {
    d.cursor = 0;
  } else if (pad == kKeyEnd || code == kKeyCtrlF) {
    d.cursor = static_cast<std::uint8_t>(len);
  } else if (pad == kKeyDel || code == kKeyCtrlG) {
    if (d.cursor < len) d.text.erase(d.cursor, 1);
  } else if (pad == kKeyCtrlLeft || code == kKeyCtrlBackspace || code == kKeyCtrlY) {
    BlankField(tk, c);
    d.text.clear();
    d.cursor = 0;
  } else if (pad == kKeyCtrlRight || pad == kKeyCtrlEnd) {
    BlankField(tk, c);
    d.text = d.defaultText;
    d.cursor = static_cast<std::uint8_t>(d.text.size());
  } else if (pad == kKeyCtrlDel || code == kKeyCtrlQ) {
    BlankField(tk, c);
    // Cuts from the cursor to the end; the minimum matters because erase throws for a position
    // beyond the text.
    d.text.erase(std::min<std::size_t>(d.cursor, len));
  } else if (code == kKeyCtrlP) {
    tk.events.inputMode = 1;
  } else {
    consumed = code < 256 && InsertChar(tk, c, ev.ch);
  }

  d.cursor = static_cast<std::uint8_t>(std::min<std::size_t>(d.cursor, d.text.size()));
  ScrollToCursor(c);
  ShowField(tk, c);
  // An emptied event marks the key as used; a key the line does not take stays in ev for the
  // caller.
  if (consumed) ev = Event{};
}

void InputLineClick(Toolkit& tk, Control& c, int position) {
  auto& d = c.Input();
  // position counts characters of the text, not columns; beyond the end it puts the cursor behind
  // the last character.
  d.cursor = static_cast<std::uint8_t>(std::clamp(position, 0, static_cast<int>(d.text.size())));
  ScrollToCursor(c);
  GotoXY(tk, c.x + d.cursor - d.firstVisible, c.y);
}

void InputLineCancel(Toolkit& tk, Control& c) {
  UseColors(tk, c);
  auto& d = c.Input();
  // Measured from the old text, so the blanks must be written before the mark replaces it.
  const std::size_t n = std::min(d.text.size(), static_cast<std::size_t>(FieldWidth(c)));
  if (n > 0) WriteAt(tk, c.x, c.y, std::string(n, ' '));
  d.text = std::string(1, kInputCancelMark);
  d.cursor = 0;
  d.firstVisible = 0;
}

}  // namespace control_detail

}  // namespace kw
