/*
 * Turns keys, clicks and wheel notches into control events, carries out the default reaction to
 * those events, and keeps the list of controls in focus order. An event is rewritten in place: the
 * translate functions first ask the focused control's kind, then try Tab or the other controls,
 * and DispatchControlEvent later passes the result to the function for that kind. All of this
 * rests on one list, reached through ControlListHead, in which the head has the focus and each
 * control owns the next. Linking, focusing and removing are therefore moves at the head, while the
 * tab numbers stay consecutive from 1 whatever the list order. The toolkit gets here through
 * hooks, so InstallToolkitParts has to run first.
 */
#include "ui/controls.h"

#include <algorithm>
#include <utility>

#include "text/text.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace kw {

using namespace control_detail;

namespace {

// Sets the bits 0xE0 in the low byte and leaves the high byte alone, so 0x4800 becomes 0x48E0. A
// code that already has these bits comes back unchanged.
std::uint16_t ScrollCode(std::uint16_t code) { return static_cast<std::uint16_t>(code | 0xE0); }

bool IsOneOf(std::uint16_t pad, std::initializer_list<std::uint16_t> codes) {
  return std::find(codes.begin(), codes.end(), pad) != codes.end();
}

bool IsListScrollKey(std::uint16_t pad) {
  return IsOneOf(pad, {kKeyUp, kKeyDown, kKeyHome, kKeyEnd, kKeyPgUp, kKeyPgDn,
                       kKeyCtrlPgUp, kKeyCtrlPgDn});
}

// The same keys as for a list except Ctrl+PgUp and Ctrl+PgDn, which a file list leaves as plain
// key events.
bool IsFileScrollKey(std::uint16_t pad) {
  return IsOneOf(pad, {kKeyUp, kKeyDown, kKeyHome, kKeyEnd, kKeyPgUp, kKeyPgDn});
}

bool IsSliderKey(std::uint16_t pad) {
  return IsOneOf(pad, {kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd,
                       kKeyPgUp, kKeyPgDn});
}

// Every field but the kind has its default value. Assigning the result over an event therefore
// drops its old key, position and flag, and callers must read what they still need beforehand.
Event ControlEvent(EventKind kind) {
  Event ev;
  ev.kind = kind;
  return ev;
}

// Gives 0 for an empty list, so the first control linked gets tab number 1. The whole list has to
// be walked, since SetFocus reorders it without changing the numbers.
int HighestTabNumber(const Control* head) {
  int n = 0;
  for (const Control* c = head; c; c = c->next.get()) n = std::max(n, static_cast<int>(c->tabNumber));
  return n;
}

// Compares addresses only and never reads through ctl, so SetFocus can test a pointer before it
// uses it.
bool InList(const Control* head, const Control* ctl) {
  for (const Control* c = head; c; c = c->next.get())
    if (c == ctl) return true;
  return false;
}

// A file list row showing an entry, relative to the control.
bool FileRowHasEntry(const FileListData& d, int row) { return row >= 1 && row <= d.shown; }

// The answers of the focused control to a click at (x, y), one kind each;
// false when the click is not in its area (then the other controls are
// tried).
bool InputLineClick(Control& c, const InputLineData& d, int x, int y, Event& ev) {
  // One cell more than the field width is accepted, so the cell just after the field also takes
  // the click.
  if (y != c.y || x < c.x || x > c.x + c.width) return false;
  // Cells count from the first visible character. With firstVisible 5, a click 3 cells right of
  // c.x means position 8; in a text of 6 characters it is cut to 6, the place after the last one.
  const int pos = std::min(static_cast<int>(d.text.size()), x - c.x + d.firstVisible);
  ev = ControlEvent(evInputClick);
  ev.position = static_cast<std::uint8_t>(std::clamp(pos, 0, 255));
  ev.control = &c;
  return true;
}

// A list of one row: its arrows at either end scroll it, its row takes the
// click.
bool OneRowListClick(const Control& c, int x, int y, Event& ev) {
  // Answers a click on either arrow with the same code as the wheel uses, so ListScroll handles
  // both alike. A click on the text between the arrows is used up by an empty event, which keeps
  // the other controls from being tried.
  if (y != c.y) return false;
  if (x == c.x) {
    ev = Event::Key(kKeyUpE0);
    ev.kind = evListScroll;
    ev.ch = 0;
  } else if (x == c.x + c.width + 3) {
    ev = Event::Key(kKeyDownE0);
    ev.kind = evListScroll;
    ev.ch = 0;
  } else if (x > c.x && x < c.x + c.width + 3) {
    ev = Event{};
  } else {
    return false;
  }
  return true;
}

bool ListClick(const Control& c, const ListData& d, int x, int y, Event& ev) {
  if (d.rowStep == 0) return OneRowListClick(c, x, y, ev);
  // With a rowStep above 1 the screen rows between two entries do not belong to the list, and a
  // click there goes on to the other controls.
  if (x < c.x || x > c.x + c.width + 2 || y < c.y || y > d.lastRow || (y - c.y) % d.rowStep != 0) return false;
  // With c.y 3, rowStep 2 and top 4, a click at y 7 gives 4 + 4 / 2 = entry 6.
  const int entry = d.top + (y - c.y) / d.rowStep;
  // A place without an entry still lies in the list, so the click is used up and selects nothing.
  if (!ListEntryPresent(c, entry)) {
    ev = Event{};
    return true;
  }
  // The first click on an entry selects it, and a click on the entry already selected chooses it.
  // Flag 0 tells this choice from leaving the list with Esc, which sends the same kind with flag
  // 1.
  const bool chosen = entry == d.selected;
  ev = ControlEvent(chosen ? evListChosen : evListSelect);
  ev.index = static_cast<std::uint32_t>(entry);
  ev.flag = 0;
  return true;
}

bool CheckBoxClick(Control& c, int x, int y, Event& ev) {
  if (y != c.y || x < c.x || x > c.x + 2) return false;
  ev = ControlEvent(evCheckToggle);
  ev.control = &c;
  return true;
}

bool FileListClick(const Control& c, const FileListData& d, int x, int y, Event& ev) {
  if (x < c.x || x > c.x + d.rowWidth - 1) return false;
  // Row 0 is the upper scroll row, rows 1 to c.width hold entries, and row c.width + 1 is the
  // lower scroll row. For a file list width counts rows; the columns are in rowWidth.
  const int row = y - c.y;
  // Both tests are needed before entries is indexed: the row must be one of those shown and the
  // entry number must not pass count. With top 5, row 3 is entry 7, stored at entries[6].
  if (FileRowHasEntry(d, row) && d.top + row - 1 <= d.count) {
    const int entry = d.top + row - 1;
    if (entry == d.selected) {
      const bool dir = d.entries[static_cast<std::size_t>(entry - 1)].isDirectory;
      ev = ControlEvent(dir ? evFileDir : evFileChosen);
    } else {
      ev = ControlEvent(evFileSelect);
    }
    ev.index = static_cast<std::uint32_t>(entry);
    ev.flag = 0;
    return true;
  }
  if (row == 0 || row == c.width + 1) {
    ev = Event::Key(row == 0 ? kKeyUpE0 : kKeyDownE0);
    ev.kind = evFileScroll;
    ev.ch = 0;
    return true;
  }
  // An entry row below the last entry uses up the click without any effect.
  if (row > 0 && row <= c.width) {
    ev = Event{};
    return true;
  }
  return false;
}

// Does not return until the button is up or a key is waiting. It shares its name with the
// control_detail function that moves the knob; the argument lists tell the two apart.
bool SliderClick(Toolkit& tk, const Control& c, const SliderGroupData& d, int x, int y, Event& ev) {
  if (!(x > c.x && x < c.x + c.width + 2 && y >= c.y && y <= c.y + d.rows - 1)) return false;
  int px = x;
  // The knob goes where the button is released, if that is still on the
  // same row of the slider.
  for (;;) {
    int mx = 0;
    int my = 0;
    int buttons = 0;
    GetMouse(tk, mx, my, buttons);
    if (buttons == 0) {
      // A release off this row or beyond its ends leaves px at the place where the button went
      // down.
      if (my == y && mx > c.x && mx < c.x + c.width + 2) px = mx;
      break;
    }
    // A key while the button seems held means its release was lost.
    if (tk.console.KeyWaiting()) break;
    // Waits only when no mouse input is queued; otherwise the next round reads the mouse at once.
    if (!tk.console.MouseWaiting()) tk.console.Wait(-1);
  }
  ev = ControlEvent(evSliderClick);
  ev.row = static_cast<std::uint16_t>(y - c.y);
  // The first cell after c.x is position 0. With c.x 10 and width 20, the accepted cells 11 to 31
  // give positions 0 to 20.
  ev.sliderPosition = static_cast<std::uint16_t>(px - c.x - 1);
  return true;
}

// The focused control's own answer to a click; false when the click is not
// in its area (then the other controls are tried).
bool FocusedMouse(Toolkit& tk, Control& c, Event& ev) {
  // Copied first, because the handlers overwrite ev while they still need the coordinates.
  const int x = ev.x;
  const int y = ev.y;
  return std::visit(
      Overloaded{
          [&](const InputLineData& d) { return InputLineClick(c, d, x, y, ev); },
          [&](const ListData& d) { return ListClick(c, d, x, y, ev); },
          [&](const CheckBoxData&) { return CheckBoxClick(c, x, y, ev); },
          [&](const FileListData& d) { return FileListClick(c, d, x, y, ev); },
          [&](const SliderGroupData& d) { return SliderClick(tk, c, d, x, y, ev); },
          [](const ButtonData&) { return false; },
      },
      c.data);
}

// Used to find the control under a click when the focused one gave no answer. The bounds follow
// each kind's own layout, so a change to the click functions above needs the matching change here.
bool InArea(const Control& c, int x, int y) {
  return std::visit(
      Overloaded{
          [&](const InputLineData&) { return y == c.y && x >= c.x && x <= c.x + c.width; },
          [&](const ListData& d) {
            if (d.rowStep == 0) return y == c.y && x >= c.x && x <= c.x + c.width + 4;
            return x >= c.x && x <= c.x + c.width + 2 && y >= c.y && y <= d.lastRow &&
                   (y - c.y) % d.rowStep == 0;
          },
          [&](const CheckBoxData&) { return y == c.y && x >= c.x && x <= c.x + 2; },
          [&](const ButtonData&) { return y == c.y && x >= c.x && x <= c.x + c.width - 1; },
          [&](const FileListData& d) {
            return x >= c.x && x <= c.x + d.rowWidth - 1 && y >= c.y && y <= c.y + c.width + 1;
          },
          [&](const SliderGroupData& d) {
            return x > c.x && x < c.x + c.width + 2 && y >= c.y && y <= c.y + d.rows - 1;
          },
      },
      c.data);
}

}  // namespace

namespace control_detail {

// The new control has no tab number or list neighbour yet; LinkControl supplies both.
ControlPtr MakeControl(ControlData data) {
  ControlPtr c(new Control);
  c->data = std::move(data);
  return c;
}

ControlPtr CopyControl(const Control& record) { return ControlPtr(new Control(record)); }

void UseColors(Toolkit& tk, const Control& c) { SetColors(tk, c.fg, c.bg); }

namespace {

// Draws the selected entry of a list with rows or of a file list inverted or
// plain; other kinds show no highlight.
void ShowHighlight(Toolkit& tk, Control& c, bool inverted) {
  // A one-row list has rowStep 0 and is left out, as it shows no inverted entry.
  if (const auto* d = std::get_if<ListData>(&c.data); d && d->rowStep != 0)
    DrawListEntry(tk, c, d->selected, inverted);
  if (const auto* d = std::get_if<FileListData>(&c.data)) DrawFileRow(tk, c, d->selected, inverted);
}

}  // namespace

// Does not save the text attribute itself; LinkControl and SetFocus do that around the call.
void LoseHighlight(Toolkit& tk, Control& c) { ShowHighlight(tk, c, false); }

void GainHighlight(Toolkit& tk, Control& c) { ShowHighlight(tk, c, true); }

}  // namespace control_detail

Control CheckBoxTemplate() {
  Control c;
  c.data = CheckBoxData{{'N', 'J'}, 1};
  c.x = 1;
  c.y = 1;
  c.width = 1;
  c.fg = palette::kInputField.fg;
  c.bg = palette::kInputField.bg;
  return c;
}

Charset DefaultCharset() {
  Charset set;
  for (int i = 32; i <= 254; ++i) set.set(static_cast<std::size_t>(i));
  return set;
}

Control* FocusedControl(Toolkit& tk) { return ControlListHead(tk).get(); }

// Draws nothing for the new control, only the old head without its highlight. The pointer returned
// does not own the control, and it is good until the control is removed.
Control* LinkControl(Toolkit& tk, ControlPtr ctl) {
  ControlPtr& head = ControlListHead(tk);
  if (head) {
    const std::uint8_t saved = TextAttr(tk);
    LoseHighlight(tk, *head);
    SetTextAttr(tk, saved);
  }
  // The next number after the highest one, so that a control created after a
  // SetFocus never shares its tab number with another.
  ctl->tabNumber = static_cast<std::uint8_t>(HighestTabNumber(head.get()) + 1);
  ctl->next = std::move(head);
  head = std::move(ctl);
  return head.get();
}

// Moves ctl to the head and leaves the others in their order: A, B, C with the focus set to C
// becomes C, A, B. Tab numbers stay as they are, so Tab keeps its order. An empty list or a
// control from another list sets an error and moves nothing, and a control that already has the
// focus is left alone.
void SetFocus(Toolkit& tk, Control* ctl) {
  ControlPtr& head = ControlListHead(tk);
  if (!head) {
    SetToolkitError(tk, tkerr::kEmptyControlList);
  } else if (!ctl || !InList(head.get(), ctl)) {
    SetToolkitError(tk, tkerr::kControlNotInList);
  } else if (ctl != head.get()) {
    const std::uint8_t saved = TextAttr(tk);
    LoseHighlight(tk, *head);
    // Walks the owning pointers rather than the controls, so that the one holding ctl can be
    // refilled with its successor. InList has shown that ctl is there, so the walk ends before the
    // list does.
    ControlPtr* link = &head;
    while (link->get() != ctl) link = &(*link)->next;
    // The order matters: ctl is taken out, the gap is closed with its successor, and only then
    // does ctl take over the old head. Storing the old head in moved->next earlier would delete
    // the controls behind ctl.
    ControlPtr moved = std::move(*link);
    *link = std::move(moved->next);
    moved->next = std::move(head);
    head = std::move(moved);
    GainHighlight(tk, *ctl);
    // A list with rows and a file list mark their place by the highlight, so the cursor is not
    // moved for them.
    std::visit(Overloaded{
                   [&](const InputLineData& d) { GotoXY(tk, ctl->x + d.cursor - d.firstVisible, ctl->y); },
                   [&](const ListData& d) {
                     if (d.rowStep == 0) GotoXY(tk, ctl->x, ctl->y);
                   },
                   [](const FileListData&) {},
                   [&](const auto&) { GotoXY(tk, ctl->x, ctl->y); },
               },
               ctl->data);
    SetTextAttr(tk, saved);
  }
  CheckToolkitError(tk, kLevelFatal);
}

// Always works on the head, so a control elsewhere in the list needs SetFocus first. With an empty
// list it sets an error and leaves text as it was.
void RemoveControl(Toolkit& tk, std::string& text) {
  const std::uint8_t saved = TextAttr(tk);
  ControlPtr& head = ControlListHead(tk);
  if (!head) {
    SetToolkitError(tk, tkerr::kEmptyControlList);
  } else {
    ControlPtr c = std::move(head);
    // Taking the rest of the list out of c first means that c.reset() below frees this one control
    // and not those behind it.
    head = std::move(c->next);
    // The area is blanked in the colours of the window, or of the bare screen if no window is
    // active, instead of the control's own.
    const Window* owner = ActiveWindow(tk);
    SetTextAttr(tk, owner ? owner->textAttr : tk.ActivePageState().screenAttr);
    std::visit(Overloaded{
                   [&](const InputLineData& d) {
                     text = d.text.substr(0, 140);
                     // PlaceControlCursor gives an input line a shape that depends on insert mode;
                     // this puts back the one used for the other kinds.
                     SetCursorShape(tk, 16, 17);
                   },
                   [&](const ListData&) { BlankList(tk, *c); },
                   [&](const CheckBoxData&) { WriteAt(tk, c->x, c->y, "   "); },
                   [&](const ButtonData&) { BlankButton(tk, *c); },
                   [&](const FileListData& d) {
                     BlankFileList(tk, *c);
                     // Entry numbers start at 1, so the bounds must hold before selected - 1 is
                     // used as an index.
                     text = (d.shown > 0 && d.selected >= 1 && d.selected <= d.count)
                                ? d.path + d.entries[static_cast<std::size_t>(d.selected - 1)].name
                                : std::string();
                   },
                   [](const SliderGroupData&) {},
               },
               c->data);
    // Read before the control is freed. Closing the gap keeps the numbers consecutive, which
    // TabFocus needs because it looks for the number one higher or lower: removing 2 from 1, 2, 3,
    // 4 leaves 1, 2, 3.
    const int removed = c->tabNumber;
    c.reset();
    for (Control* k = head.get(); k; k = k->next.get())
      if (k->tabNumber > removed) --k->tabNumber;
  }
  SetTextAttr(tk, saved);
  CheckToolkitError(tk, kLevelMinor);
}

void DropControl(Toolkit& tk) {
  std::string ignored;
  RemoveControl(tk, ignored);
}

// Only the mark alone counts: an empty text is an answer, and so is a longer text that contains
// the mark.
bool IsInputCancelled(std::string_view text) { return text.size() == 1 && text[0] == kInputCancelMark; }

// The focused control should be an input line. A list, check box, button or slider group is
// removed just the same and gives an empty string, not nullopt.
std::optional<std::string> TakeInputLine(Toolkit& tk) {
  std::string text;
  RemoveControl(tk, text);
  if (IsInputCancelled(text)) return std::nullopt;
  return text;
}

// One control after the other, so that a long list never nests its releases.
void ControlListDeleter::operator()(Control* head) const {
  while (head) {
    // Releasing next before the delete leaves head with nothing to own, so its destructor does not
    // start on the rest of the list.
    Control* next = head->next.release();
    delete head;
    head = next;
  }
}

// Works on code page 437 characters, in which 0x84 is ä and 134 is å. No case maps a character to
// itself, so SpecialChar can take an equal result to mean that there is no mapping.
unsigned char SpecialCharFor(unsigned char ch) {
  switch (ch) {
    case 'a': return 134;
    case 'A': return 143;
    case 0x84: return 145;  // ä
    case 0x8E: return 146;  // Ä
    case 'c': return 135;
    case 'C': return 128;
    case 'e': return 137;
    case 'i': return 139;
    case 'n': return 164;
    case 'N': return 165;
    case 'y': return 152;
    case 0x94: return 237;  // ö
    default: return ch;
  }
}

void SpecialChar(Event& ev) {
  const unsigned char mapped = SpecialCharFor(ev.ch);
  if (mapped == ev.ch) return;
  ev.ch = mapped;
  // A character key carries its character as its code.
  if (ev.code < 256) ev.code = mapped;
}

namespace {

// Scroll keys keep the event and change its kind, code and character. Esc and Return replace it:
// Esc sends evFileChosen with flag 1 even if the list is empty, so flag has to be checked before
// index is used. Return without a valid selection stays a plain key.
void FileListKey(const FileListData& d, std::uint16_t code, std::uint16_t pad, Event& ev) {
  if (IsFileScrollKey(pad)) {
    ev.kind = evFileScroll;
    ev.code = ScrollCode(code);
    ev.ch = 0;
  } else if (code == kKeyEsc) {
    ev = ControlEvent(evFileChosen);
    ev.index = d.selected;
    ev.flag = 1;
  } else if (code == kKeyReturn && d.shown > 0 && d.selected >= 1 && d.selected <= d.count) {
    const bool dir = d.entries[static_cast<std::size_t>(d.selected - 1)].isDirectory;
    ev = ControlEvent(dir ? evFileDir : evFileChosen);
    ev.index = d.selected;
    ev.flag = 0;
  }
}

// Return and Esc leave a check box; the blank and the letter of the state it
// does not show toggle it.
void CheckBoxKey(Control& c, const CheckBoxData& d, std::uint16_t code, Event& ev) {
  // The letter of the state not shown. With 'N', 'J' and state 1 this is 'N', so n or N toggles
  // the box while j does nothing.
  const unsigned char other = static_cast<unsigned char>(d.stateChars[d.state ? 0 : 1]);
  if (code == kKeyReturn || code == kKeyEsc) {
    const std::uint8_t flag = code == kKeyEsc ? 1 : 0;
    ev = ControlEvent(evCheckDone);
    ev.flag = flag;
    ev.control = &c;
  } else if (code == ' ' ||
             (code < 256 && ev.ch != 0 &&
              static_cast<unsigned char>(UpperCaseChar(static_cast<char>(ev.ch))) ==
                  static_cast<unsigned char>(UpperCaseChar(static_cast<char>(other))))) {
    ev = ControlEvent(evCheckToggle);
    ev.control = &c;
  }
}

// Tab and Shift+Tab (in ev) move the focus to the control of the next or
// previous tab number, wrapping round at either end.
void TabFocus(Control& c, Event& ev) {
  Control* target = nullptr;
  // Computed as int, so Shift+Tab on number 1 looks for 0, finds nothing and wraps to the highest
  // number. With three controls, Tab on 3 looks for 4 and wraps to 1.
  const int want = ev.code == kKeyTab ? c.tabNumber + 1 : c.tabNumber - 1;
  for (Control* k = &c; k; k = k->next.get())
    if (k->tabNumber == want) target = k;
  if (!target) {
    const int wrap = ev.code == kKeyTab ? 1 : HighestTabNumber(&c);
    for (Control* k = &c; k; k = k->next.get())
      if (k->tabNumber == wrap) target = k;
  }
  if (target) {
    ev = ControlEvent(evFocusNext);
    ev.control = target;
  }
}

}  // namespace

void TranslateControlKey(Toolkit& tk, Control& c, Event& ev) {
  if (ev.kind != evKey) return;
  // Copied before the visit, because ev is replaced there. The key tests use the PadForm code,
  // while the scroll events are built from the code as it came.
  const std::uint16_t code = ev.code;
  const std::uint16_t pad = PadForm(code);
  std::visit(
      Overloaded{
          [&](const InputLineData&) {
            // In input mode 1, Esc and Return stay plain key events and the line is not reported
            // as done.
            if (tk.events.inputMode != 1 && (code == kKeyEsc || code == kKeyReturn)) {
              const std::uint8_t flag = code == kKeyEsc ? 1 : 0;
              ev = ControlEvent(evInputDone);
              ev.flag = flag;
              ev.control = &c;
            }
          },
          [&](const ListData& d) {
            if (IsListScrollKey(pad)) {
              ev.kind = evListScroll;
              ev.code = ScrollCode(code);
              ev.ch = 0;
            } else if (code == kKeyReturn || code == kKeyEsc) {
              // Return and Esc both send evListChosen with the selected entry; only the flag, 1
              // for Esc, tells them apart.
              const std::uint8_t flag = code == kKeyEsc ? 1 : 0;
              ev = ControlEvent(evListChosen);
              ev.index = d.selected;
              ev.flag = flag;
            }
          },
          [&](const FileListData& d) { FileListKey(d, code, pad, ev); },
          [&](const CheckBoxData& d) { CheckBoxKey(c, d, code, ev); },
          [&](const ButtonData&) {
            if (code == kKeyReturn) {
              ev = ControlEvent(evButton);
              ev.control = &c;
            }
          },
          [&](const SliderGroupData&) {
            if (IsSliderKey(pad)) {
              ev.kind = evSliderKey;
              ev.code = ScrollCode(code);
              ev.ch = 0;
            }
          },
      },
      c.data);
  // Comes after the kind's own translation, so a key already turned into a control event is not
  // looked at again. A lone control leaves Tab as a plain key.
  if (ev.kind == evKey && (ev.code == kKeyTab || ev.code == kKeyShiftTab) && c.next) TabFocus(c, ev);
}

// A wheel notch scrolls the focused list or file list as its arrow keys
// would, kWheelLines lines at once; other controls leave it to the window.
void TranslateControlWheel(Control& focused, Event& ev) {
  const bool list = focused.Is<ListData>();
  if (!list && !focused.Is<FileListData>()) return;
  // The direction has to be read before ev is replaced on the next line; flag 0 scrolls up.
  const std::uint16_t code = ev.flag == 0 ? kKeyUpE0 : kKeyDownE0;
  ev = Event::Key(code);
  ev.kind = list ? evListScroll : evFileScroll;
  ev.ch = 0;
  ev.repeat = kWheelLines;
}

void TranslateControlMouse(Toolkit& tk, Control& focused, Event& ev) {
  if (ev.kind == evWheel) {
    TranslateControlWheel(focused, ev);
    return;
  }
  if (ev.kind != evMouse) return;
  // The focused control goes first, since a click in it can select, toggle or scroll, while a
  // click on another control other than a button just moves the focus there.
  if (FocusedMouse(tk, focused, ev)) return;
  // Starts with the focused control again because FocusedMouse never answers for a button, and a
  // focused button must still react. If areas overlap, the control nearer the head wins. A click
  // outside every control stays evMouse.
  for (Control* c = &focused; c; c = c->next.get()) {
    if (!InArea(*c, ev.x, ev.y)) continue;
    // A button answers at once without taking the focus.
    if (c->Is<ButtonData>()) {
      ev = ControlEvent(evButton);
    } else {
      ev = ControlEvent(evFocusNext);
    }
    ev.control = c;
    return;
  }
}

// Each case checks the control's kind first, because the calls below read the data of that kind.
// An event that does not fit the control has no effect.
void DispatchControlEvent(Toolkit& tk, Control& c, Event& ev) {
  switch (ev.kind) {
    case evKey:
      if (c.Is<InputLineData>()) InputLineKey(tk, c, ev);
      break;
    case evFocusNext:
      if (ev.control) SetFocus(tk, ev.control);
      // The focus change is complete here, so the event is emptied and callers do not see it
      // again.
      ev = Event{};
      break;
    case evListScroll:
      // The wheel sets repeat to scroll several lines with one event; a repeat of 0 still counts
      // as one step.
      if (c.Is<ListData>())
        for (int k = 0; k < std::max(1, static_cast<int>(ev.repeat)); ++k) ListScroll(tk, c, ev.code);
      break;
    case evListSelect:
      if (c.Is<ListData>()) ListSelect(tk, c, ev.index);
      break;
    case evInputClick:
      if (c.Is<InputLineData>()) InputLineClick(tk, c, ev.position);
      break;
    case evInputDone:
      // Esc replaces the text with the cancel mark, which RemoveControl then hands back and
      // TakeInputLine turns into nullopt. The event itself stays for the caller.
      if (c.Is<InputLineData>() && ev.flag == 1) InputLineCancel(tk, c);
      break;
    case evCheckToggle:
      if (c.Is<CheckBoxData>()) CheckBoxToggle(tk, c);
      break;
    case evFileScroll:
      if (c.Is<FileListData>())
        for (int k = 0; k < std::max(1, static_cast<int>(ev.repeat)); ++k) FileListScroll(tk, c, ev.code);
      break;
    case evFileSelect:
      if (c.Is<FileListData>()) FileListSelect(tk, c, ev.index);
      break;
    case evFileDir:
      if (c.Is<FileListData>()) FileListEnter(tk, c, ev.index);
      break;
    case evSliderKey:
      if (c.Is<SliderGroupData>()) SliderKey(tk, c, ev.code);
      break;
    case evSliderClick:
      if (c.Is<SliderGroupData>()) SliderClick(tk, c, ev.row, ev.sliderPosition);
      break;
    // evButton, evListChosen, evCheckDone and evFileChosen have no reaction of their own and stay
    // in ev for the dialog to answer.
    default:
      break;
  }
}

void PlaceControlCursor(Toolkit& tk, Control& c) {
  // The normal cursor on the control's first cell after its left mark.
  const auto normal = [&] {
    ShowCursor(tk);
    SetCursorShape(tk, 16, 17);
    GotoXY(tk, c.x + 1, c.y);
  };
  std::visit(Overloaded{
                 [&](const InputLineData& d) {
                   ShowCursor(tk);
                   if (tk.events.insertMode)
                     SetCursorShape(tk, 17, 17);
                   else
                     SetCursorShape(tk, 15, 17);
                   // The text may be scrolled: with cursor 12 and firstVisible 5 the cursor stands
                   // 7 cells right of c.x.
                   GotoXY(tk, c.x + d.cursor - d.firstVisible, c.y);
                 },
                 [&](const ListData& d) {
                   if (d.rowStep != 0) {
                     HideCursor(tk);
                   } else {
                     ShowCursor(tk);
                     SetCursorShape(tk, 16, 17);
                     GotoXY(tk, c.x + 2, c.y);
                   }
                 },
                 [&](const FileListData&) { HideCursor(tk); },
                 [&](const CheckBoxData&) { normal(); },
                 [&](const ButtonData&) { normal(); },
                 [&](const SliderGroupData& d) {
                   ShowCursor(tk);
                   SetCursorShape(tk, 16, 17);
                   // A row without a stored position counts as 0. The 1 added below is the offset
                   // a slider click subtracts: with c.x 10, position 5 is cell 16, and a click on
                   // cell 16 gives 5 again.
                   const int pos = d.currentRow < d.positions.size() ? d.positions[d.currentRow] : 0;
                   GotoXY(tk, c.x + pos + 1, c.y + d.currentRow);
                 },
             },
             c.data);
}

void InstallToolkitParts(Toolkit& tk) {
  ToolkitHooks& h = tk.hooks;
  h.controlKey = [](Toolkit& t, Control& c, Event& ev) { TranslateControlKey(t, c, ev); };
  h.controlMouse = [](Toolkit& t, Control& c, Event& ev) { TranslateControlMouse(t, c, ev); };
  h.controlDispatch = [](Toolkit& t, Control& c, Event& ev) { DispatchControlEvent(t, c, ev); };
  h.placeCursor = [](Toolkit& t, Control& c) { PlaceControlCursor(t, c); };
  h.menuKey = [](Toolkit& t, MenuBar& bar, Event& ev) {
    if (ev.kind != evKey) return;
    // Menu numbers start at 1; with any other result the event stays a key, so that the focused
    // control can still have it.
    const int m = MenuForHotkey(bar, ev.code);
    if (m > 0) MenuLoop(t, bar, m, ev, 0);
  };
  h.menuMouse = [](Toolkit& t, MenuBar& bar, Event& ev) { MenuMouse(t, bar, ev); };
  h.removeMenuBar = [](Toolkit& t) { RemoveMenuBar(t); };
  // A null bar means that there is to be no menu bar, so the current one is removed.
  h.setMenuBar = [](Toolkit& t, MenuBar* bar) {
    if (bar)
      SetMenuBar(t, *bar);
    else
      RemoveMenuBar(t);
  };
  h.drawKeyHints = [](Toolkit& t) { DrawKeyHints(t); };
  h.keyHintCode = [](Toolkit&, const KeyHint& head, int x) { return KeyHintCodeAt(head, x); };
}

}  // namespace kw
