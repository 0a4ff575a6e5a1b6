#include "output/ui/column_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "output/line_layout.h"
#include "ui/command_rows.h"
#include "ui/dialog_rows.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

constexpr int kEditorPage = 2;
constexpr int kHiddenColumnStep = 40;

// One box of the editor: the table entry it stands for (kind and style as
// edited) and where it was made.
struct Box {
  Window* window = nullptr;
  ColumnEntry entry;
  int madeColumn = 0;
  int madeRow = 0;
};

enum class EditorCommand {
  kHelp, kBold, kUnderline, kAccept, kCancel, kNextBox, kPreviousBox, kLayout1, kLayout2,
  kLeft, kRight, kUp, kDown,
};

// The editor takes the help keys itself (its help window may be closed by
// its close box). Without a mouse (Ctrl+Tab does not arrive through many
// terminals) Tab and Shift+Tab choose a box and the arrow keys move it; the
// hint of Tab must end within 80 columns. Made anew on each call, as the
// other dialogs' rows.
CommandRows<EditorCommand> EditorRows() {
  using C = EditorCommand;
  return {{
      HelpRow(C::kHelp, {kKeyF1, kKeyAltF1}),
      {C::kBold, {'F', 'f'}, {}, {kFirstOwnHint, "F", "Fett", 'F'}},
      {C::kUnderline, {'U', 'u'}, {}, {kFirstOwnHint + 1, "U", "Unterstreichen", 'U'}},
      AcceptRow(C::kAccept, "Benutzen"),
      CancelRow(C::kCancel),
      {C::kNextBox, {kKeyTab}, {}, {kCancelHint + 1, "Tab/\x1B\x1A\x18\x19", "Feld"}},
      {C::kPreviousBox, {kKeyShiftTab}},
      {C::kLayout1, {'1'}},
      {C::kLayout2, {'2'}},
      {C::kLeft, {kKeyLeft, kKeyLeftE0}},
      {C::kRight, {kKeyRight, kKeyRightE0}},
      {C::kUp, {kKeyUp, kKeyUpE0}},
      {C::kDown, {kKeyDown, kKeyDownE0}},
  }};
}

// A row of the editor that stands for a line of the entry.
bool LineRow(int row) { return row == kFirstLineRow || row == kSecondLineRow; }

// The page the editor draws on: page 2, or where the screen mode has fewer
// pages, a page other than the one shown.
int EditorPage(const Toolkit& tk) {
  int page = std::min(kEditorPage, MaxPage(tk));
  if (page == ActivePage(tk)) page = page == 0 ? 1 : 0;
  return page;
}

// The exchange sort of the accepted entries by position.
void SortByPosition(std::vector<ColumnEntry>& entries) {
  for (std::size_t i = 0; i + 1 < entries.size(); ++i)
    for (std::size_t j = i + 1; j < entries.size(); ++j)
      if (entries[j].position < entries[i].position) std::swap(entries[i], entries[j]);
}

class ColumnEditor {
 public:
  ColumnEditor(Toolkit& tk, ColumnTable& columns) : tk_(tk), columns_(columns) {}

  bool Run();

 private:
  void Build(const ColumnTable& table);
  void Draw(const Box& box);
  Box* ActiveBox();
  void ToggleStyle(std::uint8_t bit);
  void Accept();
  EventUse Handle(Event& ev);
  void Do(EditorCommand command, Event& ev);
  void ChooseBox(int step);
  bool Taken(const Box& box, int column, int row) const;
  bool MoveBoxTo(Box& box, int column, int row);
  void MoveBox(int dx, int lineStep);
  void Drag(Event& ev);
  void Refuse();

  Toolkit& tk_;
  ColumnTable& columns_;
  // The table the boxes were made from: the one being edited or a preset.
  ColumnTable source_;
  std::vector<Box> boxes_;
  // Where the n-th hidden box goes, as Build places them.
  int hiddenPerColumn_ = 1;
  CommandTable<EditorCommand> commands_ = EditorRows().Table();
  std::optional<bool> accepted_;
};

void ColumnEditor::Build(const ColumnTable& table) {
  source_ = table;
  boxes_.clear();
  const int maxColumn = MaxColumn(tk_);
  // Hidden boxes go one below the other, three rows apart; boxes that would
  // reach the key-hint row start a second column.
  const int hiddenPerColumn = std::max(1, (MaxRow(tk_) - 3) / 3 + 1);
  hiddenPerColumn_ = hiddenPerColumn;
  int hidden = 0;
  for (const ColumnEntry& source : table.entries) {
    if (source.kind == kColumnKindEmpty) continue;
    Box box;
    box.entry = source;
    // A kind beyond the table (a damaged configuration) counts as the last
    // kind, an unknown style as plain.
    box.entry.kind = std::min<std::uint8_t>(source.kind, kColumnKindCount - 1);
    if (box.entry.style > kStyleBoldUnderlined) box.entry.style = kStylePlain;
    const int width = ColumnKinds[box.entry.kind].width;
    int x = 0;
    int y = 0;
    if (source.position < 80) {
      x = source.position + 1;
      y = kFirstLineRow;
    } else if (source.position < 160) {
      x = source.position - 80;
      y = kSecondLineRow;
    } else {
      x = 1 + kHiddenColumnStep * (hidden / hiddenPerColumn);
      y = 1 + 3 * (hidden % hiddenPerColumn);
      ++hidden;
    }
    // The frame stays on the screen.
    x = std::clamp(x, 1, std::max(1, maxColumn - 1 - width));
    box.madeColumn = x;
    box.madeRow = y;
    box.window = CreateWindow(tk_, x, y, x + width, y, palette::kGreenBoxLabel, "");
    EditorRows().AddHints(tk_);
    Draw(box);
    boxes_.push_back(box);
  }
  if (boxes_.empty()) EditorRows().AddHints(tk_);
  else ActivateWindow(tk_, boxes_.front().window);
}

// The label, and in yellow the style mark at the right end.
void ColumnEditor::Draw(const Box& box) {
  Window* output = tk_.outputWindow;
  if (output != box.window) SelectWindow(tk_, box.window);
  const int width = ColumnKinds[box.entry.kind].width;
  std::string label(ColumnKinds[box.entry.kind].label);
  label.resize(static_cast<std::size_t>(width + 1), ' ');
  SetColors(tk_, palette::kGreenBoxLabel);
  WriteAt(tk_, 0, 0, label);
  SetColors(tk_, palette::kGreenBoxLetter);
  switch (box.entry.style) {
    case kStyleBold: WriteAt(tk_, width, 0, "F"); break;
    case kStyleUnderlined: WriteAt(tk_, width, 0, "U"); break;
    case kStyleBoldUnderlined: WriteAt(tk_, width - 1, 0, "UF"); break;
    default: break;
  }
  if (output != box.window && output != nullptr) SelectWindow(tk_, output);
}

Box* ColumnEditor::ActiveBox() {
  const Window* active = ActiveWindow(tk_);
  for (Box& box : boxes_)
    if (box.window == active) return &box;
  return nullptr;
}

void ColumnEditor::ToggleStyle(std::uint8_t bit) {
  Box* box = ActiveBox();
  if (box == nullptr) return;
  box->entry.style = static_cast<std::uint8_t>(box->entry.style ^ bit);
  Draw(*box);
}

void ColumnEditor::Accept() {
  std::vector<ColumnEntry> entries;
  for (const Box& box : boxes_) {
    ColumnEntry e = box.entry;
    const int column = box.window->x1;
    const int row = box.window->y1;
    // A box left where it was made keeps its position, also one that was
    // moved onto the screen when it was made.
    const bool unmoved = column == box.madeColumn && row == box.madeRow;
    if (row == kFirstLineRow) {
      if (!unmoved) e.position = static_cast<std::uint8_t>(column - 1);
    } else if (row == kSecondLineRow) {
      if (!unmoved) e.position = static_cast<std::uint8_t>(std::min(column + 80, 159));
    } else {
      e.position = kColumnHidden;
    }
    entries.push_back(e);
  }
  SortByPosition(entries);
  // The empty slots follow, so that no entry is lost or doubled.
  for (const ColumnEntry& e : source_.entries)
    if (e.kind == kColumnKindEmpty) entries.push_back(e);
  for (std::size_t i = 0; i < ColumnTable::kCount; ++i)
    columns_.entries[i] = i < entries.size() ? entries[i] : ColumnEntry{};
}

// The next (step 1) or previous (-1) box in table order becomes the active
// one.
void ColumnEditor::ChooseBox(int step) {
  if (boxes_.empty()) return;
  const Box* active = ActiveBox();
  const int n = static_cast<int>(boxes_.size());
  int at = 0;
  for (int i = 0; i < n; ++i)
    if (&boxes_[static_cast<std::size_t>(i)] == active) at = i;
  at = ((at + step) % n + n) % n;
  ActivateWindow(tk_, boxes_[static_cast<std::size_t>(at)].window);
}

// Whether another box stands at that column of a line row: two columns of one
// line at one place would leave the first of them no width.
bool ColumnEditor::Taken(const Box& box, int column, int row) const {
  if (!LineRow(row)) return false;
  for (const Box& other : boxes_)
    if (&other != &box && other.window->x1 == column && other.window->y1 == row) return true;
  return false;
}

// Moves the box (the active window) so that its inner rectangle starts at
// (column, row); false when it cannot get there.
bool ColumnEditor::MoveBoxTo(Box& box, int column, int row) {
  Window& w = *box.window;
  const int x0 = w.x1;
  const int y0 = w.y1;
  MoveActiveWindow(tk_, column - w.x1, row - w.y1);
  if (w.x1 == column && w.y1 == row) return true;
  MoveActiveWindow(tk_, x0 - w.x1, y0 - w.y1);
  return false;
}

// The arrow keys: Left and Right move the active box by a column (past the
// columns other boxes of its line hold), Down from the boxes above the bands
// to the first line and on to the second, Up back; from the first line Up
// takes a box off the lines, to the first free place above the bands.
void ColumnEditor::MoveBox(int dx, int lineStep) {
  Box* box = ActiveBox();
  if (box == nullptr) return;
  const Window& w = *box->window;
  int column = w.x1;
  int row = w.y1;
  if (lineStep > 0) {
    row = row == kFirstLineRow ? kSecondLineRow : row == kSecondLineRow ? row : kFirstLineRow;
  } else if (lineStep < 0 && row == kSecondLineRow) {
    row = kFirstLineRow;
  } else if (lineStep < 0 && row == kFirstLineRow) {
    for (int k = 0;; ++k) {
      column = 1 + kHiddenColumnStep * (k / hiddenPerColumn_);
      row = 1 + 3 * (k % hiddenPerColumn_);
      bool used = false;
      for (const Box& other : boxes_) used = used || (other.window->x1 == column && other.window->y1 == row);
      if (!used || column > MaxColumn(tk_)) break;
    }
  } else if (lineStep < 0) {
    return;
  }
  // Onto a line at a column another box holds, or along a line: on to the
  // next free column in the direction of the move.
  const int step = dx != 0 ? dx : 1;
  column += dx;
  while (Taken(*box, column, row) && column >= 1 && column <= MaxColumn(tk_)) column += step;
  MoveBoxTo(*box, column, row);
}

// A box dragged onto a column of a line that another box holds goes back to
// where the drag began.
void ColumnEditor::Drag(Event& ev) {
  Box* box = ActiveBox();
  const int x0 = box != nullptr ? box->window->x1 : 0;
  const int y0 = box != nullptr ? box->window->y1 : 0;
  DispatchEvent(tk_, ev);
  if (box == nullptr || !Taken(*box, box->window->x1, box->window->y1)) return;
  MoveBoxTo(*box, x0, y0);
  Refuse();
  ActivateWindow(tk_, box->window);
}

// Says why a box stayed where it was, until a key or a click.
void ColumnEditor::Refuse() {
  ShowMessage(tk_, kMessageError, "Die Spalte ist schon belegt.");
  bool seen = false;
  RunModalLoop(tk_, {.handle =
                         [&seen](Event& ev) {
                           seen = ev.kind == evKey || ev.kind == evMouse || ev.kind == evCloseBox;
                           return EventUse::kTaken;
                         },
                     .settle = [&seen] { return seen; }});
  CloseWindow(tk_);
}

void ColumnEditor::Do(EditorCommand command, Event& ev) {
  using C = EditorCommand;
  switch (command) {
    case C::kLayout1:
    case C::kLayout2:
      CloseAllWindows(tk_);
      Build(command == C::kLayout1 ? ColumnLayout1 : ColumnLayout2);
      break;
    case C::kBold: ToggleStyle(kStyleBold); break;
    case C::kUnderline: ToggleStyle(kStyleUnderlined); break;
    case C::kHelp:
      // The help window may be closed by its close box.
      EnableCloseBox(tk_);
      OfferHelpKey(tk_, ev, HelpContext{"Ausgabekonfiguration", 0});
      DisableCloseBox(tk_);
      break;
    case C::kAccept:
      Accept();
      accepted_ = true;
      break;
    case C::kCancel: accepted_ = false; break;
    case C::kNextBox: ChooseBox(1); break;
    case C::kPreviousBox: ChooseBox(-1); break;
    case C::kLeft: MoveBox(-1, 0); break;
    case C::kRight: MoveBox(1, 0); break;
    case C::kUp: MoveBox(0, -1); break;
    case C::kDown: MoveBox(0, 1); break;
  }
}

// Every key is the editor's, a command or not.
EventUse ColumnEditor::Handle(Event& ev) {
  switch (ev.kind) {
    case evKey:
      if (const std::optional<EditorCommand> command = commands_.Find(ev)) Do(*command, ev);
      return EventUse::kTaken;
    case evDragWindow: Drag(ev); return EventUse::kTaken;
    case evSwitchWindow: return EventUse::kPass;
    default: return EventUse::kTaken;
  }
}

bool ColumnEditor::Run() {
  MenuBar* bar = tk_.menuBar;
  RemoveMenuBar(tk_);
  const int shownPage = ActivePage(tk_);
  SetActivePage(tk_, EditorPage(tk_));
  SetColors(tk_, palette::kPageText);
  ClearScreen(tk_, ' ');
  DisableCloseBox(tk_);
  SetColors(tk_, palette::kPageBand);
  const std::string band(79, ' ');
  for (int row : {16, 17, 18, 20, 21, 22}) WriteAt(tk_, 0, row, band);
  // The boxes are selected by a click or Ctrl+Tab.
  const bool switchable = tk_.options.switchable;
  tk_.options.switchable = true;
  Build(columns_);

  RunModal<bool>(tk_, {.handle = [this](Event& ev) { return Handle(ev); }, .settle = [this] { return accepted_; }});

  CloseAllWindows(tk_);
  ClearKeyHints(tk_);
  tk_.options.switchable = switchable;
  SetActivePage(tk_, shownPage);
  EnableCloseBox(tk_);
  if (bar != nullptr) SetMenuBar(tk_, *bar);
  return *accepted_;
}

}  // namespace

bool EditColumnLayout(Toolkit& tk, ColumnTable& columns) {
  ColumnEditor editor(tk, columns);
  return editor.Run();
}

}  // namespace kw
