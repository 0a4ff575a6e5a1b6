#include "output/ui/column_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "output/line_layout.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

constexpr int kWhite = 15;
constexpr int kYellow = 14;
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kBlack = 0;
constexpr int kLightGrey = 7;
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

void AddEditorKeyHints(Toolkit& tk) {
  AddKeyHint(tk, "F1", "Hilfe", kKeyF1);
  AddKeyHint(tk, "F", "Fett", 'F');
  AddKeyHint(tk, "U", "Unterstreichen", 'U');
  AddKeyHint(tk, "Return", "Benutzen", kKeyReturn);
  AddKeyHint(tk, "Esc", "Abbruch", kKeyEsc);
}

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

  Toolkit& tk_;
  ColumnTable& columns_;
  // The table the boxes were made from: the one being edited or a preset.
  ColumnTable source_;
  std::vector<Box> boxes_;
  std::optional<bool> accepted_;
};

void ColumnEditor::Build(const ColumnTable& table) {
  source_ = table;
  boxes_.clear();
  const int maxColumn = MaxColumn(tk_);
  // Hidden boxes go one below the other, three rows apart; boxes that would
  // reach the key-hint row start a second column.
  const int hiddenPerColumn = std::max(1, (MaxRow(tk_) - 3) / 3 + 1);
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
    box.window = CreateWindow(tk_, x, y, x + width, y, kWhite, kGreen, "");
    AddEditorKeyHints(tk_);
    Draw(box);
    boxes_.push_back(box);
  }
  if (boxes_.empty()) AddEditorKeyHints(tk_);
  else ActivateWindow(tk_, boxes_.front().window);
}

// The label, and in yellow the style mark at the right end.
void ColumnEditor::Draw(const Box& box) {
  Window* output = tk_.outputWindow;
  if (output != box.window) SelectWindow(tk_, box.window);
  const int width = ColumnKinds[box.entry.kind].width;
  std::string label(ColumnKinds[box.entry.kind].label);
  label.resize(static_cast<std::size_t>(width + 1), ' ');
  SetColors(tk_, kWhite, kGreen);
  WriteAt(tk_, 0, 0, label);
  SetColors(tk_, kYellow, kGreen);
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

EventUse ColumnEditor::Handle(Event& ev) {
  switch (ev.kind) {
    case evKey:
      switch (ev.code) {
        case '1':
        case '2':
          CloseAllWindows(tk_);
          Build(ev.code == '1' ? ColumnLayout1 : ColumnLayout2);
          break;
        case 'F':
        case 'f': ToggleStyle(kStyleBold); break;
        case 'U':
        case 'u': ToggleStyle(kStyleUnderlined); break;
        case kKeyF1:
        case kKeyAltF1:
          // The help window may be closed by its close box.
          EnableCloseBox(tk_);
          OfferHelpKey(tk_, ev, HelpContext{"Ausgabekonfiguration", 0});
          DisableCloseBox(tk_);
          break;
        case kKeyReturn:
          Accept();
          accepted_ = true;
          break;
        case kKeyEsc: accepted_ = false; break;
        default: break;
      }
      return EventUse::kTaken;
    case evSwitchWindow:
    case evDragWindow: return EventUse::kPass;
    default: return EventUse::kTaken;
  }
}

bool ColumnEditor::Run() {
  MenuBar* bar = tk_.menuBar;
  RemoveMenuBar(tk_);
  const int shownPage = ActivePage(tk_);
  SetActivePage(tk_, EditorPage(tk_));
  SetColors(tk_, kBlack, kLightGrey);
  ClearScreen(tk_, ' ');
  DisableCloseBox(tk_);
  SetColors(tk_, kWhite, kBlue);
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
