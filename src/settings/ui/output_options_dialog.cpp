/*
 * Shows three output options as check boxes in a modal window and writes them back only when the
 * user accepts. The boxes are set from the options once, hold the state while the window is open,
 * and are read once after the loop. In between, the handler deals with leaving and with moving the
 * focus, and passes toggling on. The arrays of labels, states and controls run in parallel in the
 * order of Box, so a reordering must cover all of them.
 */
#include "settings/ui/output_options_dialog.h"

#include <array>
#include <optional>

#include "settings/ui/window_position.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"

namespace kw {

namespace {


// The three check boxes in their order on the screen.
enum Box : std::size_t { kPauses = 0, kAllPlaces = 1, kPrecision = 2 };

// The letter is separate from the rest so that it can be written in its own colour. It must be a
// single character, because the rest starts just one column further on: "P" in column 7 and "ausen
// ermitteln" from column 8 read as one word.
struct BoxLabel {
  int row;
  std::string_view letter;
  std::string_view rest;
  std::uint16_t altKey;
};

constexpr std::array<BoxLabel, 3> kLabels = {{
    {2, "P", "ausen ermitteln", kKeyAltP},
    {4, "Z", "wischenorte anzeigen", kKeyAltZ},
    {6, "G", "enauigkeit 100 m", kKeyAltG},
}};

enum class Outcome { kHelp, kAccept, kCancel };

}  // namespace

bool EditOutputOptions(Toolkit& tk, OutputOptions& options, WindowLayout& layout) {
  const int x = layout.Column(WindowSlot::kOutputOptions);
  const int y = layout.Row(WindowSlot::kOutputOptions);
  OpenWindow(tk, x, y, x + 50, y + 10, palette::kDialog, "Ausgabeoptionen");
  const CommandRows<Outcome> rows = DialogRows(Outcome::kHelp, Outcome::kAccept, "Benutzen", Outcome::kCancel);
  rows.AddHints(tk);

  CheckMemory(tk, static_cast<std::int64_t>(3 * sizeof(Control)));
  // The middle box shows the opposite of its option: it is ticked when compressPlaces is false.
  // The read-back after the loop negates it again, and the two must stay in step.
  const std::array<bool, 3> checked = {options.showPauses, !options.compressPlaces, options.precision100m};
  std::array<Control*, 3> boxes{};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    Control box = CheckBoxTemplate();
    box.fg = kYellow;
    box.bg = kCyan;
    box.x = 3;
    box.y = static_cast<std::int16_t>(kLabels[i].row);
    box.CheckBox().state = checked[i] ? 1 : 0;
    boxes[i] = AddCheckBox(tk, box);
    SetColors(tk, palette::kChoiceLetter);
    WriteAt(tk, 7, kLabels[i].row, kLabels[i].letter);
    SetColors(tk, palette::kDialog);
    WriteAt(tk, 8, kLabels[i].row, kLabels[i].rest);
  }
  const Control* ok = NewButton(tk, 2, 9, "  OK  ");
  const Control* cancel = NewButton(tk, 20, 9, "Abbruch");
  const CommandTable<Outcome> commands = rows.Table({{ok, Outcome::kAccept}, {cancel, Outcome::kCancel}});
  SetFocus(tk, boxes[kPauses]);

  // Up and Down move between neighbouring boxes and stop at the ends.
  const auto step = [&](int delta) {
    const Control* focused = FocusedControl(tk);
    // If the focus is on a button, no box matches and nothing moves.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i] != focused) continue;
      // The index is made signed before the addition, so that Up on box 0 gives -1 and fails the
      // range test. Down on box 2 gives 3 and fails it too.
      const int target = static_cast<int>(i) + delta;
      if (target >= 0 && target < static_cast<int>(boxes.size())) SetFocus(tk, boxes[static_cast<std::size_t>(target)]);
      return;
    }
  };

  std::optional<Outcome> outcome;
  RunModal<Outcome>(
      tk, {.help = [] { return HelpContext{"Ausgabeoptionen", 0}; },
           .handle =
               [&](Event& ev) {
                 // Asked first, so a key or button that accepts or cancels never reaches the
                 // switch below.
                 outcome = DialogAnswer(commands, ev, Outcome::kAccept, Outcome::kCancel);
                 if (outcome) return EventUse::kTaken;
                 switch (ev.kind) {
                   case evKey:
                     if (PadForm(ev.code) == kKeyUp) step(-1);
                     else if (PadForm(ev.code) == kKeyDown) step(1);
                     // An Alt key only moves the focus to its box and leaves the tick as it was.
                     for (std::size_t i = 0; i < kLabels.size(); ++i)
                       if (ev.code == kLabels[i].altKey) SetFocus(tk, boxes[i]);
                     return EventUse::kTaken;
                   // Just these three kinds are passed on; other events, unknown keys included,
                   // are swallowed here.
                   case evDragWindow:
                   case evFocusNext:
                   case evCheckToggle: return EventUse::kPass;
                   default: return EventUse::kTaken;
                 }
               },
           .settle = [&] { return outcome; }});

  // The loop ends once settle returns a value, so outcome is set at this point.
  const bool accepted = *outcome == Outcome::kAccept;
  if (accepted) {
    // The boxes are read while their window is still open. A state other than 1 counts as not
    // ticked, which for kAllPlaces turns compressPlaces on.
    options.showPauses = boxes[kPauses]->CheckBox().state == 1;
    options.compressPlaces = boxes[kAllPlaces]->CheckBox().state != 1;
    options.precision100m = boxes[kPrecision]->CheckBox().state == 1;
  }
  CloseDialogWindow(tk, PositionAt(layout, WindowSlot::kOutputOptions));
  return accepted;
}

}  // namespace kw
