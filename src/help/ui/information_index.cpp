/*
 * Runs the index window as a modal loop over the records of the current help files. Events move a
 * cursor made of a record number and a typed prefix; the loop's settling step then limits the
 * cursor, works out the record on the top row and redraws the list if it has changed. Typed
 * characters and clicks on the letter rows go through the quick search, a binary search that
 * relies on the records being sorted by name. Other moves empty the prefix. The shared help state
 * carries a flag while the window is up, so that no second index opens over it.
 */
#include "help/ui/information_index.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "help/ui/help_viewer.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

// Entries 0 to 19 serve the arrows above the middle row, entries 21 to 40 those below it, and the
// 0 at entry 20 lies between them. Click scales a row to these indexes, so the length of 41 and
// the place of the 0 belong to its arithmetic.
const std::array<std::int32_t, 41> kInfoScrollSteps = {
    -10000, -3000, -2000, -1500, -1000, -750, -500, -400, -300, -200, -150, -100, -80, -60,
    -40,    -20,   -15,   -10,   -5,    -1,   0,    1,    5,    10,   15,   20,   40,  60,
    80,     100,   200,   300,   400,   500,  750,  1000, 1500, 2000, 3000, 10000, 10000};

namespace {

constexpr int kListColumn = 1;
constexpr std::size_t kListWidth = 40;
constexpr int kScrollColumn = 41;
constexpr int kLettersColumn = 44;
// Thirteen columns, 44 to 56, one for each letter of a row; Click turns the column back into the
// letter.
constexpr int kLettersEnd = 56;

// The record's name cut to the prefix's length compared with the prefix,
// without the collation's tie-break (case and accents do not count).
int CompareWithPrefix(HelpState& help, std::uint64_t record, std::string_view prefix) {
  const HelpIndexEntry entry = ReadHelpRecord(help, record);
  const std::string_view name = entry.name.view();
  // A name shorter than the prefix is compared whole. The prefix is the first operand, so a result
  // above 0 means that it sorts after this record.
  return CompareCollated(prefix, name.substr(0, std::min(name.size(), prefix.size())), false);
}

// The first record whose name begins with the prefix; 0 when none does.
std::uint64_t FirstWithPrefix(HelpState& help, std::string_view prefix) {
  const std::uint64_t n = help.recordCount;
  if (n == 0) return 0;
  std::uint64_t lo = 1;
  std::uint64_t hi = n;
  std::uint64_t found = 0;
  // Halving needs the records sorted by the same collation that the comparison uses. With matches
  // at 6 to 8 of 10 records, mid is first 5, where the search goes up, and then 8, which is a
  // match but not the first one.
  while (lo <= hi) {
    const std::uint64_t mid = lo + (hi - lo) / 2;
    const int c = CompareWithPrefix(help, mid, prefix);
    if (c == 0) {
      found = mid;
      break;
    }
    if (c > 0) {
      lo = mid + 1;
    } else {
      if (mid == 1) break;
      hi = mid - 1;
    }
  }
  // The search can land anywhere in a run of equal matches, so the steps back below lead to its
  // first record, from 8 to 6 in the example above.
  if (found == 0) return 0;
  while (found > 1 && CompareWithPrefix(help, found - 1, prefix) == 0) --found;
  return found;
}

class InfoIndex {
 public:
  InfoIndex(Toolkit& tk, HelpState& help) : tk_(tk), help_(help) {}
  void Run();

 private:
  std::uint64_t Count() const { return help_.recordCount; }
  // The last list row, counted from 0: with maxRow_ 24 the rows are 0 to 20, which shows 21
  // records at a time.
  int LastRow() const { return maxRow_ - 4; }
  void Limit();
  void Draw();
  void MoveBy(std::int64_t delta);
  void MoveTo(std::int64_t record);
  void Show();
  EventUse Handle(const Event& ev);
  void Key(const Event& ev);
  void Click(int x, int y);

  Toolkit& tk_;
  HelpState& help_;
  int maxRow_ = 24;
  int middle_ = 10;
  InfoIndexCursor cursor_;
  std::uint64_t top_ = 1;
  Control* cancelButton_ = nullptr;
  Control* showButton_ = nullptr;
  // Set while an event is handled and read in the settling step, so the window closes after the
  // event is finished.
  bool closing_ = false;
  // What the list rows show, to redraw only after a change.
  std::uint64_t drawnTop_ = 0, drawnRecord_ = 0;
  std::string drawnPrefix_;
  bool drawn_ = false;
};

// Holds the cursor within 1..count and puts its record on the middle row, except near the ends of
// the list. With 100 records, maxRow_ 24 and middle_ 10, record 50 gives top 40; record 98 would
// give 88 but is held at 80, so that record 100 stands on row 20. The limit of 1 comes last
// because a short list makes the other bound zero or negative.
void InfoIndex::Limit() {
  const auto n = static_cast<std::int64_t>(Count());
  auto p = static_cast<std::int64_t>(cursor_.record);
  p = std::clamp<std::int64_t>(p, 1, std::max<std::int64_t>(1, n));
  cursor_.record = static_cast<std::uint64_t>(p);
  std::int64_t t = p - middle_;
  t = std::min<std::int64_t>(t, n - maxRow_ + 4);
  t = std::max<std::int64_t>(t, 1);
  top_ = static_cast<std::uint64_t>(t);
}

// Empties the prefix, since the new record need not begin with it. The lower bound alone is
// applied here; Limit brings a record past the end back before the next drawing.
void InfoIndex::MoveTo(std::int64_t record) {
  cursor_.prefix.clear();
  cursor_.record = static_cast<std::uint64_t>(std::max<std::int64_t>(1, record));
}

void InfoIndex::MoveBy(std::int64_t delta) { MoveTo(static_cast<std::int64_t>(cursor_.record) + delta); }

void InfoIndex::Draw() {
  // The prefix is compared too, because its length decides how much of the cursor row has the
  // prefix colour even when the record stays the same.
  if (drawn_ && drawnTop_ == top_ && drawnRecord_ == cursor_.record && drawnPrefix_ == cursor_.prefix) return;
  for (int r = 0; r <= LastRow(); ++r) {
    const std::uint64_t i = top_ + static_cast<std::uint64_t>(r);
    if (i > Count()) {
      SetColors(tk_, palette::kPageText);
      WriteAt(tk_, kListColumn, r, std::string(kListWidth, ' '));
      continue;
    }
    std::string name = ReadHelpRecord(help_, i).name.str();
    // resize both pads and cuts, so each row overwrites the full width of what stood there before.
    name.resize(kListWidth, ' ');
    if (i == cursor_.record) {
      const std::size_t typed = std::min(cursor_.prefix.size(), kListWidth);
      SetColors(tk_, palette::kPageListPrefix);
      WriteAt(tk_, kListColumn, r, name.substr(0, typed));
      SetColors(tk_, palette::kPageListCursor);
      WriteAt(tk_, kListColumn + static_cast<int>(typed), r, name.substr(typed));
    } else {
      SetColors(tk_, palette::kPageText);
      WriteAt(tk_, kListColumn, r, name);
    }
  }
  SetColors(tk_, palette::kPageText);
  const auto cursorRow = static_cast<int>(cursor_.record - top_);
  GotoXY(tk_, static_cast<int>(cursor_.prefix.size()) + 1, std::clamp(cursorRow, 0, LastRow()));
  drawn_ = true;
  drawnTop_ = top_;
  drawnRecord_ = cursor_.record;
  drawnPrefix_ = cursor_.prefix;
}

// The page of the record under the cursor; a record without a page (and an
// empty index) is passed over.
void InfoIndex::Show() {
  if (Count() == 0) return;
  const HelpIndexEntry entry = ReadHelpRecord(help_, cursor_.record);
  if (entry.record == 0 || !entry.HasPage()) return;
  ShowHelpPage(tk_, help_, entry.name.view());
}

// The keys of the index; every other key goes to the quick search.
enum class InfoCommand { kShow, kClose, kFirst, kUp, kPageUp, kLast, kDown, kPageDown, kPageBottom, kPageTop,
                         kBack100, kForward100 };

// Made anew on each call: a function-local static of these rows crashes clang 14
// (the fuzz build), so the rows are returned by value.
CommandRows<InfoCommand> InfoRows() {
  using C = InfoCommand;
  return {{
      {C::kFirst, {kKeyHome, kKeyHomeE0, kKeyCtrlPgUpE0}, {}, {1, "Pos1", "Anfang", kKeyHomeE0}},
      {C::kLast, {kKeyEnd, kKeyEndE0, kKeyCtrlPgDnE0}, {}, {2, "Ende", "Ende", kKeyEndE0}},
      {C::kPageDown, {kKeyPgDn, kKeyPgDnE0}, {}, {3, "Bild\x19", "weiter", kKeyPgDnE0}},
      {C::kPageUp, {kKeyPgUp, kKeyPgUpE0}, {}, {4, "Bild\x18", u8"zurück"_cp, kKeyPgUpE0}},
      {C::kShow, {kKeyReturn}},
      {C::kClose, {kKeyEsc}},
      {C::kUp, {kKeyUp, kKeyUpE0}},
      {C::kDown, {kKeyDown, kKeyDownE0}},
      {C::kPageBottom, {kKeyCtrlEndE0}},
      {C::kPageTop, {kKeyCtrlHomeE0}},
      {C::kBack100, {kKeyAltUp}},
      {C::kForward100, {kKeyAltDown}},
  }};
}

void InfoIndex::Key(const Event& ev) {
  // Built once and shared by later index windows, as the rows do not depend on the object.
  static const CommandTable<InfoCommand> commands = InfoRows().Table();
  const std::int64_t page = LastRow();
  const std::optional<InfoCommand> command = commands.Find(ev);
  if (!command) {
    // Keys without a command end here as well; the quick search appends no code outside 32..254.
    InfoQuickSearch(help_, cursor_, ev.code);
    return;
  }
  using C = InfoCommand;
  switch (*command) {
    case C::kShow: Show(); break;
    case C::kClose: closing_ = true; break;
    case C::kFirst: MoveTo(1); break;
    case C::kUp: MoveBy(-1); break;
    case C::kPageUp: MoveBy(-page); break;
    case C::kLast: MoveTo(static_cast<std::int64_t>(Count())); break;
    case C::kDown: MoveBy(1); break;
    case C::kPageDown: MoveBy(page); break;
    // This and the next case use top_ as the last Limit left it, so they mean the rows now on the
    // screen; the following Limit may then scroll the chosen record towards the middle.
    case C::kPageBottom: MoveTo(static_cast<std::int64_t>(top_) + page); break;
    case C::kPageTop: MoveTo(static_cast<std::int64_t>(top_)); break;
    case C::kBack100: MoveBy(-100); break;
    case C::kForward100: MoveBy(100); break;
  }
}

void InfoIndex::Click(int x, int y) {
  const int last = LastRow();
  if (x >= 2 && x <= 40 && y >= 0 && y <= last) {
    // A blank row below a short list gives a number past the end, which Limit turns into the last
    // record.
    MoveTo(static_cast<std::int64_t>(top_) + y);
  } else if (x == kScrollColumn && y >= 0 && y < middle_) {
    // The arrow above the middle row steps by one; the others by the table.
    if (y == middle_ - 1 || middle_ < 2)
      MoveBy(-1);
    else
      MoveBy(kInfoScrollSteps[static_cast<std::size_t>(y * 20 / (middle_ - 1))]);
  } else if (x == kScrollColumn && y > middle_ && y <= last) {
    // With middle_ 10 and last 20, row 11 gives index 21 (a step of 1), row 15 index 29 (100) and
    // row 20 index 39 (10000). The quotient stays below 20, so the index cannot pass 40. Above the
    // middle, row 0 gives index 0 and row 8 index 17 (-10).
    MoveBy(kInfoScrollSteps[static_cast<std::size_t>((y - middle_ - 1) * 20 / (last - middle_) + 21)]);
  } else if (x >= kLettersColumn && x <= kLettersEnd && (y == 0 || y == 1)) {
    // Row and column give the letter's code: 0 * 13 + 44 + 21 is 65 for A, 13 + 44 + 21 is 78 for
    // N. The search gets key 0 because the letter is already in the prefix.
    if (cursor_.prefix.size() < kMaxHelpName) cursor_.prefix.push_back(static_cast<char>(y * 13 + x + 21));
    InfoQuickSearch(help_, cursor_, 0);
  } else if (x >= kLettersColumn && x <= kLettersEnd && y == 2) {
    cursor_.prefix.clear();
  }
}

// The index has no help key: F1 is a key of the quick search like others.
EventUse InfoIndex::Handle(const Event& ev) {
  switch (ev.kind) {
    case evKey: Key(ev); break;
    case evMouse: Click(ev.x, ev.y); break;
    case evWheel: MoveBy(WheelLines(ev)); break;
    case evButton:
      if (ev.control == cancelButton_) closing_ = true;
      else if (ev.control == showButton_) Show();
      break;
    case evCloseBox: closing_ = true; break;
    default: return EventUse::kPass;
  }
  return EventUse::kTaken;
}

void InfoIndex::Run() {
  maxRow_ = MaxRow(tk_);
  middle_ = (maxRow_ - 3) / 2;
  // Set before the loop and cleared after it, so that InformationIndex returns at once when it is
  // called from a page shown in between.
  help_.infoIndexOpen = true;
  MenuBar* bar = tk_.menuBar;
  if (bar) RemoveMenuBar(tk_);
  DisableBlinking(tk_);
  OpenWindow(tk_, 1, 2, 57, maxRow_ - 2, palette::kGreyWindow, "Informationsindex");
  // The text cursor stays hidden: the focused button must not show it.
  if (tk_.activeWindow != nullptr) tk_.activeWindow->ownCursor = true;
  InfoRows().AddHints(tk_);
  cancelButton_ = NewButton(tk_, 45, maxRow_ - 6, "Abbruch");
  showButton_ = NewButton(tk_, 45, maxRow_ - 16, "Anzeigen");
  SetColors(tk_, palette::kPageText);
  for (int r = 0; r < middle_; ++r) WriteAt(tk_, kScrollColumn, r, std::string(1, static_cast<char>(24)));
  for (int r = middle_ + 1; r <= LastRow(); ++r) WriteAt(tk_, kScrollColumn, r, std::string(1, static_cast<char>(25)));
  WriteAt(tk_, kLettersColumn, 0, "ABCDEFGHIJKLM");
  WriteAt(tk_, kLettersColumn, 1, "NOPQRSTUVWXYZ");
  WriteAt(tk_, kLettersColumn, 2, "<" + std::string(12, static_cast<char>(0xC4)));
  HideCursor(tk_);
  // Remembered so that the mouse pointer is hidden again at the end only if it was hidden at the
  // start.
  const bool mouseShownHere = !MouseShown(tk_);
  if (mouseShownHere) ShowMouse(tk_);

  // Limit goes before Draw, here and in the loop, because Draw reads the record under the cursor
  // and relies on top_ fitting it.
  Limit();
  Draw();
  RunModalLoop(tk_, ModalLoop{.handle = [this](Event& ev) { return Handle(ev); },
                              .settle =
                                  [this] {
                                    Limit();
                                    if (closing_) return true;
                                    Draw();
                                    return false;
                                  }});

  while (FocusedControl(tk_) != nullptr) DropControl(tk_);
  CloseWindow(tk_);
  if (mouseShownHere) HideMouse(tk_);
  if (bar) SetMenuBar(tk_, *bar);
  help_.infoIndexOpen = false;
}

}  // namespace

void InfoQuickSearch(HelpState& help, InfoIndexCursor& cursor, std::uint16_t key) {
  std::string& f = cursor.prefix;
  if (key == kKeyBackspace && !f.empty()) f.pop_back();
  else if (key >= 32 && key <= 254 && f.size() < kMaxHelpName) f.push_back(static_cast<char>(key));
  // Each pass returns or drops one character, so the loop ends. If names begin with HAM but none
  // with HAMX, a typed X is dropped and the function returns without moving the cursor; with key 0
  // it goes round again and finds HAM.
  for (;;) {
    if (f.empty()) {
      if (key == kKeyBackspace) cursor.record = 1;
      return;
    }
    const std::uint64_t first = FirstWithPrefix(help, f);
    if (first != 0) {
      cursor.record = first;
      return;
    }
    f.pop_back();
    if (key != 0) return;
  }
}

void InformationIndex(Toolkit& tk, HelpState& help) {
  if (help.helpFilesMissing || !help.index.IsOpen()) {
    ShowHelpError(tk, "Hilfe-Datei nicht gefunden");
    return;
  }
  // Opened from a page of the index itself, F4 leaves that page instead.
  if (help.infoIndexOpen) return;
  InfoIndex index(tk, help);
  index.Run();
}

}  // namespace kw
