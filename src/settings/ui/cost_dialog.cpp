/*
 * Edits the cost factors as text in a modal window and hands them back only when they are
 * accepted. CostWindow makes one input line for each factor, in the order of CostFactors::factor,
 * and the commands work on these lines: Load and Reset fill them, Save writes what they show, and
 * only kTake copies them to the context's costs. ReadFields and ShowFactors convert between text
 * and numbers. Accepted checks factors before they are taken, saved or shown from a file, so
 * cancelling leaves the costs unchanged even after a load.
 */
#include "settings/ui/cost_dialog.h"

#include <algorithm>

#include <array>
#include <optional>

#include "settings/config_file.h"
#include "settings/cost_check.h"
#include "settings/settings_file.h"
#include "settings/ui/settings_files_ui.h"
#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/save_file.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"

namespace kw {

namespace {

// The factors before this index are amounts of money and those from it on are consumptions.
// FieldCell and FieldWidth both divide the array here.
constexpr std::size_t kMoneyFields = 3;

using CostCommand = SettingsDialogCommand;

// Window cell of the field of a factor: the three money values one below
// the other, the consumptions below their speed captions.
void FieldCell(std::size_t index, int& x, int& y) {
  if (index < kMoneyFields) {
    x = 25;
    y = 1 + 2 * static_cast<int>(index);
    return;
  }
  // Index 3 gives k = 1 (20 km/h) and index 11 gives k = 9 (180 km/h). The first four stand in the
  // upper row and the others below: k = 4 gives x = 50, y = 8, and k = 5 gives x = 18, y = 11.
  // Build uses the same column formulas for the captions one row higher, so both places must
  // change together.
  const int k = static_cast<int>(index - kMoneyFields) + 1;  // 20 km/h x k
  x = k <= 4 ? 8 * k + 18 : 8 * k - 22;
  y = k <= 4 ? 8 : 11;
}

// With two decimals, six characters hold up to 999.99 and five up to 99.99. Build and ShowFactors
// both format with this width, so loaded values line up like the first ones.
int FieldWidth(std::size_t index) { return index < kMoneyFields ? 6 : 5; }

// The help topic follows the focus: buttons have their own, and other controls, or no focus at
// all, give the general one.
std::string_view CostTopic(const Control* focused) {
  if (focused != nullptr && focused->Is<ButtonData>()) return "Schalter im Kostenfenster";
  return "Kostenfaktoren";
}

// Serves one run of the dialog. It keeps references to the toolkit and the context, so both must
// outlive it. The pointers in fields_ are null until Build has filled them, so Build must come
// before any command. done_ ends the loop, and taken_, the result of Run, is set only together
// with it.
class CostWindow {
 public:
  CostWindow(Toolkit& tk, const CostDialogContext& ctx) : tk_(tk), ctx_(ctx) {}
  bool Run();

 private:
  void Build();
  EventUse Handle(Event& ev);
  void Do(CostCommand command);
  CostFactors ReadFields() const;
  void ShowFactors(const CostFactors& factors);
  // Refused factors are reported; true when they pass the check.
  bool Accepted(const CostFactors& factors);
  void Reset();
  void Save();
  void Load();

  Toolkit& tk_;
  const CostDialogContext& ctx_;
  std::array<Control*, CostFactors::kCount> fields_{};
  CommandTable<CostCommand> commands_;
  bool done_ = false;
  bool taken_ = false;
};

void CostWindow::Build() {
  const int x = ctx_.layout.Column(WindowSlot::kCostFactors);
  const int y = ctx_.layout.Row(WindowSlot::kCostFactors);
  OpenWindow(tk_, x, y, x + 58, y + 18, palette::kDialog, "Kostenfaktoren");
  SettingsDialogRows().AddHints(tk_);
  SetColors(tk_, palette::kDialog);
  WriteAt(tk_, 1, 1, "Kosten pro km:");
  WriteAt(tk_, 1, 3, "Kosten pro Minute:");
  WriteAt(tk_, 1, 5, "Benzinpreis pro Liter:");
  for (int row : {1, 3, 5}) WriteAt(tk_, 33, row, "DM");
  WriteAt(tk_, 1, 7, "Verbrauch in Litern");
  WriteAt(tk_, 1, 9, "auf 100 km:");
  for (int k = 1; k <= 9; ++k) {
    const std::string caption = LongToStr(20 * k) + "km/h";
    if (k <= 4) WriteAt(tk_, 8 * k + 18, 7, caption);
    else WriteAt(tk_, 8 * k - 22, 10, caption);
  }

  Charset chars;
  for (int c = '0'; c <= '9'; ++c) chars.set(static_cast<std::size_t>(c));
  chars.set('.');
  chars.set(',');  // the German decimal comma, read as the point
  SetColors(tk_, palette::kInputField);
  for (std::size_t i = 0; i < CostFactors::kCount; ++i) {
    int fx = 0;
    int fy = 0;
    FieldCell(i, fx, fy);
    // NewInputLine is given no position, so the cursor has to be put on the field's cell first.
    GotoXY(tk_, fx, fy);
    const int width = FieldWidth(i);
    fields_[i] = NewInputLine(tk_, width + 1, width, chars, CostFieldText(ctx_.costs.factor[i], width));
  }
  commands_ = NewSettingsDialogButtons(tk_, 13);
  SetFocus(tk_, fields_[kCostPerKm]);
}

bool CostWindow::Run() {
  Build();
  RunModalLoop(tk_, {.help = [this] { return HelpContext{CostTopic(FocusedControl(tk_)), overview::kCosts}; },
                     .handle = [this](Event& ev) { return Handle(ev); },
                     .settle = [this] { return done_; }});
  CloseDialogWindow(tk_, PositionAt(ctx_.layout, WindowSlot::kCostFactors));
  return taken_;
}

EventUse CostWindow::Handle(Event& ev) {
  return HandleSettingsDialogEvent(ev, commands_, done_, [this](CostCommand command) { Do(command); });
}

void CostWindow::Do(CostCommand command) {
  switch (command) {
    case CostCommand::kHelp: return;
    case CostCommand::kTake: {
      // Refused factors return with neither flag set: the window stays open with the typed text,
      // and the costs are not yet touched.
      const CostFactors factors = ReadFields();
      if (!Accepted(factors)) return;
      ctx_.costs = factors;
      taken_ = true;
      done_ = true;
      return;
    }
    case CostCommand::kCancel: done_ = true; return;
    case CostCommand::kSave: Save(); return;
    case CostCommand::kLoad: Load(); return;
    case CostCommand::kReset: Reset(); return;
    case CostCommand::kClear:
      // Only the texts change here. Whether zeros are acceptable is decided by the check at the
      // next take or save.
      for (Control* field : fields_) SetInputText(tk_, field, "0.0");
      return;
  }
}

CostFactors CostWindow::ReadFields() const {
  CostFactors factors;
  // The texts are converted without a check, so both callers pass the result to Accepted before
  // using it.
  for (std::size_t i = 0; i < CostFactors::kCount; ++i) factors.factor[i] = CostFieldValue(fields_[i]->Input().text);
  return factors;
}

void CostWindow::ShowFactors(const CostFactors& factors) {
  for (std::size_t i = 0; i < CostFactors::kCount; ++i)
    SetInputText(tk_, fields_[i], CostFieldText(factors.factor[i], FieldWidth(i)));
}

bool CostWindow::Accepted(const CostFactors& factors) {
  const CostCheck check = CheckCostFactors(factors);
  if (check == CostCheck::kValid) return true;
  ShowErrorUntilEvent(tk_, CostCheckMessage(check), "Kostenfaktoren");
  return false;
}

void CostWindow::Reset() {
  CostFactors factors;
  DefaultCostFactors(factors);
  std::array<std::uint8_t, CostFactors::kFileSize> bytes{};
  // The buffer is exactly one record long, so a count below its size means a short file, while an
  // empty result leads to the built-in values.
  const std::optional<std::size_t> got = ReadResetFile(ctx_.configDir, ctx_.systemDir, kResetCostFile, bytes);
  if (!got) {
    ShowFactors(factors);
    return;
  }
  // A reset file that is too short, or whose factors are refused, is
  // reported and changes no field, as Laden refuses such a file (the
  // built-in values are Reset's only without a reset file).
  if (*got < bytes.size()) {
    ShowFileMessage(tk_, kMsgFileFormat);
    return;
  }
  CostFactors read;
  DecodeCostFactors(bytes, read);
  if (Accepted(read)) ShowFactors(read);
}

void CostWindow::Save() {
  const CostFactors factors = ReadFields();
  // A file the program would refuse to load is not written.
  if (!Accepted(factors)) return;
  const std::optional<std::string> name =
      AskSettingsSaveFile(tk_, ctx_.layout, "Kostenfaktoren speichern", ctx_.lastFile, kCostExtension,
                          ctx_.configDir, "Speichern der Kostenfaktoren");
  if (!name) return;
  // Saving changes neither the fields nor the program's costs, and the window stays open whether
  // or not the write succeeds.
  if (int error = 0; !WriteSettingsFile(*name, factors, &error)) ShowSaveFailure(tk_, error);
}

void CostWindow::Load() {
  const std::string chosen =
      ChooseSettingsFile(tk_, ctx_.layout, "Kostenfaktoren laden", "*.KOS", ctx_.lastFile, ctx_.configDir);
  if (chosen.empty()) return;
  std::array<std::uint8_t, CostFactors::kFileSize> bytes{};
  // The prefix reader is used instead of the typed one because it tells a file that cannot be
  // opened (no value) from a short one (a count below kFileSize), and each gets its own message.
  const std::optional<std::size_t> got = ReadSettingsFilePrefix(chosen, bytes);
  if (!got) {
    ShowFileMessage(tk_, kMsgDataNotFound);
    return;
  }
  // A short file or refused factors leave the fields as they were.
  if (*got < bytes.size()) {
    ShowFileMessage(tk_, kMsgFileFormat);
    return;
  }
  CostFactors read;
  DecodeCostFactors(bytes, read);
  if (Accepted(read)) ShowFactors(read);
}

}  // namespace

Real48 CostFieldValue(std::string_view text) {
  std::string point(text);
  std::replace(point.begin(), point.end(), ',', '.');
  return StrToReal(point);
}

// A field keeps only two decimals: a factor of 1.234 appears as "1.23", and taking over the fields
// then stores 1.23, even if nothing was typed.
std::string CostFieldText(const Real48& value, int width) { return RealToStr(value.ToDouble(), width, 2); }

bool CostDialog(Toolkit& tk, const CostDialogContext& context) {
  CostWindow window(tk, context);
  return window.Run();
}

}  // namespace kw
