/*
 * Runs the modal editor for the pause table. EditPauseTable checks the memory and then hands over
 * to PauseDialog, which works on a copy of the table and shows eight of its rows at a time as
 * input lines. Typed values stay in those lines until ReadPage parses them into the copy, so
 * turning the page, saving and accepting each call it first. Events pass through Handle to Do, and
 * the loop ends once accepted_ has a value. Run then copies the result back to the caller's table
 * if the dialog was accepted.
 */
#include "settings/ui/pause_dialog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/file.h"
#include "platform/path.h"
#include "settings/config_file.h"
#include "settings/pause_file.h"
#include "settings/settings_file.h"
#include "settings/ui/settings_files_ui.h"
#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/command_rows.h"
#include "ui/dialog_rows.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/save_file.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/file_dialog.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"

namespace kw {

namespace {


constexpr int kRowsPerPage = 8;
// Highest first row of a page. A turn moves four rows, so pages start at rows 1, 5, 9, 13 and 17,
// neighbours share four rows, and the last page ends at row 24, the 12:00 line (24 * 30 minutes).
constexpr int kLastTop = 17;
constexpr std::size_t kFieldsPerRow = 2 * PauseTable::kSlots;
constexpr std::size_t kFieldsPerPage = kRowsPerPage * kFieldsPerRow;  // 96

// The dialog's own estimate of what its screen save and 96 input lines need.
constexpr std::int64_t kInputLinesMemory = 60101;


Charset Characters(std::string_view extra) {
  Charset set;
  for (int c = '0'; c <= '9'; ++c) set.set(static_cast<std::size_t>(c));
  for (char c : extra) set.set(static_cast<unsigned char>(c));
  return set;
}

// Limits before narrowing: 300 becomes 255 and -5 becomes 0, whereas a bare cast would wrap 300 to
// 44.
std::uint8_t Clamp255(std::int32_t value) { return static_cast<std::uint8_t>(std::clamp<std::int32_t>(value, 0, 255)); }

void ShowFileStatus(Toolkit& tk, PauseFileStatus status) {
  if (status == PauseFileStatus::kNotFound) ShowFileMessage(tk, kMsgDataNotFound);
  else if (status == PauseFileStatus::kBadFormat) ShowFileMessage(tk, kMsgFileFormat);
}

enum class Command { kHelp, kNextPage, kPreviousPage, kDown, kUp, kReset, kSave, kLoad, kAccept, kCancel };

// kHelp only gives the F1 hint: the modal loop takes the help keys. Made
// anew on each call: a function-local static of these rows crashes clang 14
// (the fuzz build), so the rows are returned by value.
CommandRows<Command> PauseRows() {
  using C = Command;
  return {{
      HelpRow(C::kHelp),
      {C::kSave, {kKeyF2, 'S', 's'}, {}, {2, "F2", "Speichern"}},
      {C::kLoad, {kKeyF3, 'L', 'l'}, {}, {3, "F3", "Laden"}},
      {C::kNextPage, {kKeyPgDn, kKeyPgDnE0}, {}, {4, "Bild\x19", "weiter", kKeyPgDnE0}},
      {C::kPreviousPage, {kKeyPgUp, kKeyPgUpE0}, {}, {5, "Bild\x18", u8"zurück"_cp, kKeyPgUpE0}},
      CancelRow(C::kCancel),
      {C::kDown, {kKeyDown, kKeyDownE0}},
      {C::kUp, {kKeyUp, kKeyUpE0}},
      {C::kReset, {'R', 'r'}},
  }};
}

// The methods share one numbering: field i of the page belongs to table row index top_ - 1 + i /
// 12 and slot index (i % 12) / 2, and holds a due time when i is even, a duration when it is odd.
// With top_ = 5, field 27 is the duration in slot index 1 of row index 6, the 3:30 line.
class PauseDialog {
 public:
  PauseDialog(Toolkit& tk, const PauseDialogContext& ctx) : tk_(tk), ctx_(ctx), copy_(ctx.table) {}

  bool Run();

 private:
  void Build();
  void BuildPage();
  void ReadPage();
  void RemovePage();
  void ShowValues();
  void Turn(int delta);
  void MoveFocus(int rows);
  void Save();
  void Load();
  EventUse Handle(Event& ev);
  void Do(Command command);

  Toolkit& tk_;
  const PauseDialogContext& ctx_;
  PauseTable copy_;
  int top_ = 1;
  // The page's input lines, row by row, each slot's "Zeit" before its "Dauer".
  std::vector<Control*> fields_;
  CommandTable<Command> commands_;
  // Empty while the dialog runs, then true for accept and false for cancel.
  std::optional<bool> accepted_;
};

void PauseDialog::Build() {
  const int x = ctx_.layout.Column(WindowSlot::kPauseTable);
  const int y = ctx_.layout.Row(WindowSlot::kPauseTable);
  OpenWindow(tk_, x, y, x + 77, y + 20, palette::kDialog, u8"Pausenzeiten ändern"_cp);
  PauseRows().AddHints(tk_);
  SetColors(tk_, palette::kDialog);
  WriteAt(tk_, 0, 0, "Fahrt-  Pause 1     Pause 2     Pause 3     Pause 4     Pause 5     Pause 6");
  WriteAt(tk_, 0, 1, "zeit   Zeit Dauer  Zeit Dauer  Zeit Dauer  Zeit Dauer  Zeit Dauer  Zeit Dauer");
  const Control* load = NewButton(tk_, 6, 19, "  ~Laden   ");
  const Control* save = NewButton(tk_, 20, 19, "~Speichern ");
  const Control* cancel = NewButton(tk_, 34, 19, " Abbruch  ");
  const Control* reset = NewButton(tk_, 48, 19, "  ~Reset   ");
  const Control* use = NewButton(tk_, 62, 19, " Benutzen ");
  using C = Command;
  commands_ = PauseRows().Table(
      {{load, C::kLoad}, {save, C::kSave}, {cancel, C::kCancel}, {reset, C::kReset}, {use, C::kAccept}});
  BuildPage();
}

void PauseDialog::BuildPage() {
  static const Charset clock = Characters(":");
  static const Charset digits = Characters("");
  fields_.clear();
  fields_.reserve(kFieldsPerPage);
  for (int q = top_; q < top_ + kRowsPerPage; ++q) {
    const int row = 3 + 2 * (q - top_);
    SetColors(tk_, palette::kDialog);
    WriteAt(tk_, 0, row, MinutesToClock(q * 30));
    SetColors(tk_, palette::kInputField);
    const auto& slots = copy_.rows[static_cast<std::size_t>(q - 1)];
    for (int k = 1; k <= static_cast<int>(PauseTable::kSlots); ++k) {
      const PauseSlot& slot = slots[static_cast<std::size_t>(k - 1)];
      // Slot k has its due time at column 12 * k - 6 and its duration seven columns further right:
      // 6 and 13 for the first slot, 66 and 73 for the sixth.
      GotoXY(tk_, 12 * k - 6, row);
      fields_.push_back(NewInputLine(tk_, 6, 5, clock, DueTimeText(slot.dueHalfHours)));
      GotoXY(tk_, 12 * k + 1, row);
      fields_.push_back(NewInputLine(tk_, 4, 3, digits, LongToStr(slot.minutes)));
    }
  }
  SetFocus(tk_, fields_.front());
}

// Durations are parsed back every time, since a stored one is at most 255 and survives its
// three-character field. A stored due time of 220 shows as "99:30" and would come back as 199,
// hence the comparison for due times.
void PauseDialog::ReadPage() {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::size_t q = static_cast<std::size_t>(top_ - 1) + i / kFieldsPerRow;
    PauseSlot& slot = copy_.rows[q][(i % kFieldsPerRow) / 2];
    const std::string& text = fields_[i]->Input().text;
    // A due time left as shown keeps its stored value (one beyond the field
    // shows shortened).
    if (i % 2 == 0 && text != DueTimeText(slot.dueHalfHours)) slot.dueHalfHours = DueTimeFromText(text);
    else if (i % 2 == 0) continue;
    else slot.minutes = DurationFromText(text);
  }
}

// DropControl is not told which control to drop, so each field gets the focus first. Emptying the
// list keeps later steps from reaching dropped fields.
void PauseDialog::RemovePage() {
  for (Control* field : fields_) {
    SetFocus(tk_, field);
    DropControl(tk_);
  }
  fields_.clear();
}

void PauseDialog::ShowValues() {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::size_t q = static_cast<std::size_t>(top_ - 1) + i / kFieldsPerRow;
    const PauseSlot& slot = copy_.rows[q][(i % kFieldsPerRow) / 2];
    SetInputText(tk_, fields_[i], i % 2 == 0 ? DueTimeText(slot.dueHalfHours) : LongToStr(slot.minutes));
  }
}

// The order matters: ReadPage still needs the old top_ to find the rows its fields belong to, and
// BuildPage needs the new one. A turn past either end, such as 17 + 4 = 21, leaves the page and
// its typed text alone.
void PauseDialog::Turn(int delta) {
  const int top = top_ + delta;
  if (top < 1 || top > kLastTop) return;
  ReadPage();
  RemovePage();
  top_ = top;
  BuildPage();
}

// Moves up or down within the same column by stepping 12 fields: field 27 goes to 39. A step off
// the page, such as 90 to 102, keeps the focus where it is and turns no page; nothing happens
// while a button has the focus.
void PauseDialog::MoveFocus(int rows) {
  const Control* focused = FocusedControl(tk_);
  const auto it = std::find(fields_.begin(), fields_.end(), focused);
  if (it == fields_.end()) return;
  const std::ptrdiff_t target = (it - fields_.begin()) + rows * static_cast<std::ptrdiff_t>(kFieldsPerRow);
  if (target >= 0 && target < static_cast<std::ptrdiff_t>(fields_.size()))
    SetFocus(tk_, fields_[static_cast<std::size_t>(target)]);
}

// Takes over the visible page first, so the file gets what was just typed. The copy keeps those
// values even if no file is written.
void PauseDialog::Save() {
  ReadPage();
  const std::optional<std::string> name =
      AskSettingsSaveFile(tk_, ctx_.layout, "Pausenzeiten speichern", ctx_.lastPauseFile, kPauseExtension,
                          ctx_.configDir, u8"Änderung der Pausenzeiten"_cp);
  if (int error = 0; name && !WriteSettingsFile(*name, copy_, &error)) ShowSaveFailure(tk_, error);
}

// The visible fields are not read beforehand, so a successful load replaces text typed on this
// page. After a failure the fields stay as they are and only the message appears.
void PauseDialog::Load() {
  std::string name;
  FileDialog(tk_, PositionAt(ctx_.layout, WindowSlot::kFileDialog), name, "Pausenzeiten laden", "*.PAU", ctx_.configDir);
  ctx_.lastPauseFile = name;
  if (name.empty()) return;
  const PauseFileStatus status = ReadPauseFile(name, copy_);
  if (status == PauseFileStatus::kOk) ShowValues();
  else ShowFileStatus(tk_, status);
}

void PauseDialog::Do(Command command) {
  switch (command) {
    case Command::kHelp: break;
    case Command::kNextPage: Turn(4); break;
    case Command::kPreviousPage: Turn(-4); break;
    case Command::kDown: MoveFocus(1); break;
    case Command::kUp: MoveFocus(-1); break;
    case Command::kReset: {
      const PauseFileStatus status = ResetPauseTable(ctx_.configDir, ctx_.systemDir, copy_);
      // Unlike in Load, kNotFound is no error here: every status except kBadFormat refreshes the
      // fields from the copy.
      if (status == PauseFileStatus::kBadFormat) ShowFileStatus(tk_, status);
      else ShowValues();
      break;
    }
    case Command::kSave: Save(); break;
    case Command::kLoad: Load(); break;
    case Command::kAccept:
      ReadPage();
      accepted_ = true;
      break;
    case Command::kCancel: accepted_ = false; break;
  }
}

EventUse PauseDialog::Handle(Event& ev) {
  if (const std::optional<Command> command = commands_.Find(ev)) {
    Do(*command);
    return EventUse::kTaken;
  }
  switch (ev.kind) {
    case evInputDone:
      Do(ev.flag == 0 ? Command::kAccept : Command::kCancel);
      return EventUse::kTaken;
    case evCloseBox: Do(Command::kCancel); return EventUse::kTaken;
    case evButton: return EventUse::kTaken;
    default: return EventUse::kPass;
  }
}

bool PauseDialog::Run() {
  Build();
  RunModal<bool>(tk_, {.help = [] { return HelpContext{u8"Änderung der Pausenzeiten"_cp, overview::kPauses}; },
                       .handle = [this](Event& ev) { return Handle(ev); },
                       .settle = [this] { return accepted_; }});
  // The one place where the caller's table changes; a cancel leaves it untouched, even after a
  // load or reset.
  if (*accepted_) ctx_.table = copy_;
  fields_.clear();
  CloseDialogWindow(tk_, PositionAt(ctx_.layout, WindowSlot::kPauseTable));
  return *accepted_;
}

// "Änderung von Pausen ist nicht möglich" when the dialog would not fit
// into memory.
void ShowMemoryMessage(Toolkit& tk, WindowLayout& layout) {
  DisableCloseBox(tk);
  const int x = layout.Column(WindowSlot::kPauseMemoryMessage);
  const int y = layout.Row(WindowSlot::kPauseMemoryMessage);
  OpenWindow(tk, x, y, x + 50, y + 3, palette::kErrorMessage, "");
  GotoXY(tk, 0, 1);
  WriteCentred(tk, u8"Änderung von Pausen ist nicht möglich"_cp);
  GotoXY(tk, 0, 2);
  WriteCentred(tk, "Zu wenig Speicherplatz vorhanden.");
  WaitAcknowledge(tk, PositionAt(layout, WindowSlot::kPauseMemoryMessage), "keine Hilfe");
  EnableCloseBox(tk);
}

}  // namespace

std::string DueTimeText(std::uint8_t halfHours) {
  constexpr std::uint8_t kLongestShown = 199;  // 99:30
  // 199 * 30 = 5970 minutes gives "99:30", while 200 would give "100:00", six characters for a
  // field that takes five.
  return MinutesToClock(std::min(halfHours, kLongestShown) * 30);
}

// The division drops a started half hour: "2:15" is 135 minutes and gives 4, which is shown as
// 2:00 from then on.
std::uint8_t DueTimeFromText(std::string_view text) { return Clamp255(ClockToMinutes(text) / 30); }

std::uint8_t DurationFromText(std::string_view text) { return Clamp255(StrToLong(text)); }

bool EditPauseTable(Toolkit& tk, const PauseDialogContext& ctx) {
  // Two bytes per screen cell plus the fixed share. With 80 columns and 25 rows this is 4000 +
  // 60101 = 64101 bytes; with less available the dialog does not open and the table stays
  // unchanged.
  const std::int64_t needed =
      static_cast<std::int64_t>(MaxColumn(tk) + 1) * (MaxRow(tk) + 1) * 2 + kInputLinesMemory;
  const std::int64_t available = tk.freeMemory ? tk.freeMemory() : LargestFreeBlock();
  if (available < needed) {
    ShowMemoryMessage(tk, ctx.layout);
    return false;
  }
  PauseDialog dialog(tk, ctx);
  return dialog.Run();
}

}  // namespace kw
