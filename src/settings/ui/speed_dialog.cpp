/*
 * Runs a modal window in which the speed of each road type is typed into a field of its own. Build
 * creates the fields and buttons, then the modal loop passes events through Handle to Do until
 * done_ is set. The fields are the working copy: loading, resetting and clearing change only them,
 * and the program's table is written only when the fields are taken over. Taking over and saving
 * both read the fields through ReadFields, which accepts the whole set or nothing.
 */
#include "settings/ui/speed_dialog.h"

#include <array>
#include <span>

#include "settings/config_file.h"
#include "settings/settings_file.h"
#include "settings/ui/settings_files_ui.h"
#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/save_file.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"

namespace kw {

namespace {

// The 28 road types with a field; entry 28 (closed) is never shown.
constexpr std::size_t kFields = 28;

using SpeedCommand = SettingsDialogCommand;

// Window cell of the field of a road type.
void FieldCell(std::size_t type, int& x, int& y) {
  // Types 0 to 24 form a grid of five columns, 8 cells apart, and five rows, 2 apart. Type 7 has
  // column 7 % 5 = 2 and row 7 / 5 = 1, so its field is at x = 32, y = 5. The last three types do
  // not fill a row and are placed by hand.
  if (type < 25) {
    x = 16 + 8 * static_cast<int>(type % 5);
    y = 3 + 2 * static_cast<int>(type / 5);
  } else if (type == 25) {
    x = 24;
    y = 13;
  } else {
    x = type == 26 ? 24 : 32;
    y = 15;
  }
}

// The help topic by focus.
std::string_view SpeedTopic(const Control* focused) {
  if (focused != nullptr && focused->Is<ButtonData>()) return "Schalter im Geschwindigkeitsfenster";
  return "Geschwindigkeiten";
}

class SpeedWindow {
 public:
  SpeedWindow(Toolkit& tk, const SpeedDialogContext& ctx) : tk_(tk), ctx_(ctx) {}
  bool Run();

 private:
  void Build();
  EventUse Handle(Event& ev);
  void Do(SpeedCommand command);
  // All fields into table (entries 0..27), or false with the focus on the
  // last field that cannot be taken over (table unchanged then).
  bool ReadFields(SpeedTable& table);
  void ShowTable(const SpeedTable& table, std::size_t count = kFields);
  void Reset();
  void Save();
  void Load();

  Toolkit& tk_;
  // Only a reference, so the caller's context has to outlive the window. Being const does not
  // protect what it refers to: speeds and lastFile can still be changed through it.
  const SpeedDialogContext& ctx_;
  // The index is the road type. The pointers are null until Build has run, so nothing that touches
  // a field may come before it.
  std::array<Control*, kFields> fields_{};
  CommandTable<SpeedCommand> commands_;
  bool done_ = false;
  // The result of Run. Nothing sets it back, so a save followed by Cancel still returns true.
  bool dropLastSearch_ = false;
};

void SpeedWindow::Build() {
  const int x = ctx_.layout.Column(WindowSlot::kSpeeds);
  const int y = ctx_.layout.Row(WindowSlot::kSpeeds);
  // The size of 58 by 20 also stands as the extent of the kSpeeds row in window_slots.h, where it
  // serves to check that a remembered position fits the screen. Change both together.
  OpenWindow(tk_, x, y, x + 58, y + 20, palette::kDialog, "Geschwindigkeiten in km/h");
  SettingsDialogRows().AddHints(tk_);
  SetColors(tk_, palette::kDialog);
  WriteAt(tk_, 15, 1, "schnell normal langsam Ortschaft Innenstadt");
  WriteAt(tk_, 1, 3, "Autobahn");
  WriteAt(tk_, 1, 5, u8"Schnellstraße"_cp);
  WriteAt(tk_, 1, 7, u8"Bundesstraße"_cp);
  WriteAt(tk_, 1, 9, u8"Landstraße"_cp);
  WriteAt(tk_, 1, 11, u8"Nebenstraße"_cp);
  WriteAt(tk_, 1, 13, u8"Fähre"_cp);
  WriteAt(tk_, 1, 15, "Radweg");

  Charset digits;
  for (int c = '0'; c <= '9'; ++c) digits.set(static_cast<std::size_t>(c));
  SetColors(tk_, palette::kInputField);
  for (std::size_t t = 0; t < kFields; ++t) {
    int fx = 0;
    int fy = 0;
    FieldCell(t, fx, fy);
    // NewInputLine is given no coordinates, so the cursor has to be placed first.
    GotoXY(tk_, fx, fy);
    fields_[t] = NewInputLine(tk_, 4, 3, digits, SpeedFieldText(ctx_.speeds.kmh[t]));
  }
  commands_ = NewSettingsDialogButtons(tk_, 15);
  SetFocus(tk_, fields_[0]);
}

bool SpeedWindow::Run() {
  Build();
  RunModalLoop(tk_, {.help = [this] { return HelpContext{SpeedTopic(FocusedControl(tk_)), overview::kSpeeds}; },
                     .handle = [this](Event& ev) { return Handle(ev); },
                     .settle = [this] { return done_; }});
  CloseDialogWindow(tk_, PositionAt(ctx_.layout, WindowSlot::kSpeeds));
  return dropLastSearch_;
}

EventUse SpeedWindow::Handle(Event& ev) {
  return HandleSettingsDialogEvent(ev, commands_, done_, [this](SpeedCommand command) { Do(command); });
}

void SpeedWindow::Do(SpeedCommand command) {
  switch (command) {
    case SpeedCommand::kHelp: return;
    case SpeedCommand::kTake: {
      // All fields or none: one that cannot be taken over leaves every speed
      // as it was.
      SpeedTable table = ctx_.speeds;
      // The copy starts from the program's table because ReadFields sets entries 0 to 27 only;
      // entry 28 keeps its value this way. On a refusal the window stays open.
      if (!ReadFields(table)) return;
      ctx_.speeds = table;
      dropLastSearch_ = true;
      done_ = true;
      return;
    }
    case SpeedCommand::kCancel: done_ = true; return;
    case SpeedCommand::kSave: Save(); return;
    case SpeedCommand::kLoad: Load(); return;
    case SpeedCommand::kReset: Reset(); return;
    case SpeedCommand::kClear:
      // An empty field reads as 0, so taking over straight after this puts all 28 road types out
      // of use.
      for (Control* field : fields_) SetInputText(tk_, field, "");
      return;
  }
}

bool SpeedWindow::ReadFields(SpeedTable& table) {
  SpeedTable read = table;
  Control* invalid = nullptr;
  for (std::size_t t = 0; t < kFields; ++t) {
    const std::optional<std::uint8_t> kmh = ReadSpeedField(fields_[t]->Input().text);
    // Tests whether there is a value, not whether it is non-zero: the 0 of an empty field must be
    // stored too. The loop runs on after a refused field, so with fields 3 and 9 both refused the
    // focus goes to 9.
    if (kmh) read.kmh[t] = *kmh;
    else invalid = fields_[t];
  }
  if (invalid != nullptr) {
    SetFocus(tk_, invalid);
    return false;
  }
  table = read;
  return true;
}

void SpeedWindow::ShowTable(const SpeedTable& table, std::size_t count) {
  for (std::size_t t = 0; t < count && t < kFields; ++t) SetInputText(tk_, fields_[t], SpeedFieldText(table.kmh[t]));
}

void SpeedWindow::Reset() {
  // The built-in values are the fallback: when ReadResetFile returns no count, they are what the
  // fields show.
  SpeedTable table;
  DefaultSpeedTable(table);
  std::array<std::uint8_t, SpeedTable::kFileSize> bytes{};
  EncodeSpeedTable(table, bytes);
  const std::optional<std::size_t> got = ReadResetFile(ctx_.configDir, ctx_.systemDir, kResetSpeedFile, bytes);
  // A reset file shorter than one record is refused, as Laden refuses a short
  // file: the message, and the fields stay as they were.
  if (got && *got < bytes.size()) {
    ShowFileMessage(tk_, kMsgFileFormat);
    return;
  }
  if (got) DecodeSpeedTable(bytes, table);
  ShowTable(table);
}

void SpeedWindow::Save() {
  SpeedTable table{};
  if (!ReadFields(table)) return;
  // Entry 28 has no field to read, so the file gets a fixed 0 for it.
  table.kmh[kFields] = 0;
  const std::optional<std::string> name =
      AskSettingsSaveFile(tk_, ctx_.layout, "Geschwindigkeiten speichern", ctx_.lastFile, kSpeedExtension,
                          ctx_.configDir, "Speichern der Geschwindigkeiten");
  if (!name) return;
  dropLastSearch_ = true;
  if (int error = 0; !WriteSettingsFile(*name, table, &error)) ShowSaveFailure(tk_, error);
}

void SpeedWindow::Load() {
  const std::string chosen =
      ChooseSettingsFile(tk_, ctx_.layout, "Geschwindigkeiten laden", "*.SPD", ctx_.lastFile, ctx_.configDir);
  if (chosen.empty()) return;
  std::array<std::uint8_t, SpeedTable::kFileSize> bytes{};
  const std::optional<std::size_t> got = ReadSettingsFilePrefix(chosen, bytes);
  // No count at all and a count below the record size are separate failures, each with its own
  // message.
  if (!got) {
    ShowFileMessage(tk_, kMsgDataNotFound);
    return;
  }
  // A file shorter than one record is refused: the fields stay as they were
  // (a part of a table would mix two tables).
  if (*got < bytes.size()) {
    ShowFileMessage(tk_, kMsgFileFormat);
    return;
  }
  // The fields show what was read; nothing is taken over before Benutzen.
  SpeedTable table;
  DecodeSpeedTable(bytes, table);
  ShowTable(table);
}

}  // namespace

std::optional<std::uint8_t> ReadSpeedField(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::uint8_t{0};
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked after each digit, so value cannot exceed 255 * 10 + 9 = 2559 and a long text cannot
    // overflow it. "256" is refused at its third digit, while "080" passes as 80.
    if (value > 255) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

// Zero has to become an empty text, because ReadSpeedField refuses "0" and an unused road type
// could then not be read back.
std::string SpeedFieldText(std::uint8_t kmh) { return kmh == 0 ? std::string() : LongToStr(kmh); }

bool SpeedDialog(Toolkit& tk, const SpeedDialogContext& context) {
  SpeedWindow window(tk, context);
  return window.Run();
}

}  // namespace kw
