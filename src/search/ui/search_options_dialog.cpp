/*
 * Builds a modal window from one table that ties each search switch to a row, a hot key and a
 * member of SearchOptions. The switches are copied into check box controls, edited there, and
 * copied back only after acceptance, so a cancelled dialog has nothing to undo. Event handling
 * records the outcome in one optional value, which also tells the modal loop when to end.
 * Afterwards the order matters: the ticks are read while the controls still exist, and the window
 * position while the window does.
 */
#include "search/ui/search_options_dialog.h"

#include <array>
#include <optional>
#include <string_view>

#include "text/cp437.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/services.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

// field is a pointer to member, so one loop can read and write six different switches. letter and
// rest together spell the label; they are apart because the hot key letter is drawn in its own
// colour.
struct SwitchRow {
  bool SearchOptions::*field;
  char letter;
  std::string_view rest;
  std::uint16_t altKey;
};

// In the order of the dialog's rows 2, 4, ..., 12.
const std::array<SwitchRow, 6> kSwitchRows = {{
    {&SearchOptions::useSubstitutionFile, 'T', "extersetzungsdatei benutzen", kKeyAltT},
    {&SearchOptions::partialWords, 'n', "ach Teilworten suchen", kKeyAltN},
    {&SearchOptions::errorCorrection, 'F', "ehlerkorrektur versuchen", kKeyAltF},
    {&SearchOptions::streetNames, 'S', u8"traßennamen suchen"_cp, kKeyAltS},
    {&SearchOptions::wildcards, 'J', "okerzeichen benutzen", kKeyAltJ},
    {&SearchOptions::caseSensitive, 'G', u8"roß-/Kleinschreibung beachten"_cp, kKeyAltG},
}};

}  // namespace

bool EditSearchOptions(Toolkit& tk, SearchOptions& options, WindowLayout& layout) {
  MenuBar* bar = tk.menuBar;
  if (bar != nullptr) RemoveMenuBar(tk);
  // The stored position is the top left corner and the size is fixed: from (3, 3) the window
  // reaches to (43, 20).
  const int x = layout.Column(kSearchOptionsPosition);
  const int y = layout.Row(kSearchOptionsPosition);
  Window* window = CreateWindow(tk, x, y, x + 40, y + 17, 15, 3, "Suchoptionen");
  AddKeyHint(tk, "F1", "Hilfe", kKeyF1);
  AddKeyHint(tk, "Return", "Benutzen", kKeyReturn);
  AddKeyHint(tk, "Esc", "Abbruch", kKeyEsc);

  // The 6 here and in boxes is the length of kSwitchRows; the loops index boxes by that length, so
  // the three numbers must change together.
  CheckMemory(tk, static_cast<std::int64_t>(6 * sizeof(Control)));
  std::array<Control*, 6> boxes{};
  for (std::size_t i = 0; i < kSwitchRows.size(); ++i) {
    const int row = 2 + 2 * static_cast<int>(i);
    Control box = CheckBoxTemplate();
    box.fg = 14;
    box.bg = 3;
    box.x = 3;
    box.y = static_cast<std::int16_t>(row);
    box.CheckBox().state = options.*kSwitchRows[i].field ? 1 : 0;
    boxes[i] = AddCheckBox(tk, box);
    SetColors(tk, 10, 3);
    WriteAt(tk, 7, row, std::string(1, kSwitchRows[i].letter));
    SetColors(tk, 15, 3);
    WriteAt(tk, 8, row, kSwitchRows[i].rest);
  }
  Control* ok = NewButton(tk, 2, 15, "  OK  ");
  Control* cancel = NewButton(tk, 20, 15, "Abbruch");
  SetFocus(tk, boxes[0]);

  // The index of the focused check box, or nothing.
  const auto focusedBox = [&]() -> std::optional<std::size_t> {
    const Control* focused = FocusedControl(tk);
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i] == focused) return i;
    return std::nullopt;
  };
  // Empty while the dialog runs, then true or false; the dereference after the loop relies on
  // settle having seen a value.
  std::optional<bool> accepted;
  RunModalLoop(tk, ModalLoop{
                       .help = [] { return HelpContext{"Suchoptionen", 0}; },
                       .handle =
                           [&](Event& ev) {
                             switch (ev.kind) {
                               case evKey: {
                                 if (ev.code == kKeyReturn) accepted = true;
                                 else if (ev.code == kKeyEsc) accepted = false;
                                 const std::uint16_t pad = PadForm(ev.code);
                                 const std::optional<std::size_t> at = focusedBox();
                                 // No wrap-around: Up on box 0 and Down on box 5 do nothing, nor
                                 // do arrows while a button has the focus, since at is then empty.
                                 if (pad == kKeyUp && at && *at > 0) SetFocus(tk, boxes[*at - 1]);
                                 if (pad == kKeyDown && at && *at + 1 < boxes.size()) SetFocus(tk, boxes[*at + 1]);
                                 // The hot key only moves the focus; the tick stays as it is.
                                 for (std::size_t i = 0; i < kSwitchRows.size(); ++i)
                                   if (ev.code == kSwitchRows[i].altKey) SetFocus(tk, boxes[i]);
                                 return EventUse::kTaken;
                               }
                               case evDragWindow:
                               case evFocusNext:
                               case evCheckToggle: return EventUse::kPass;
                               case evCheckDone: accepted = ev.flag == 0; return EventUse::kTaken;
                               case evCloseBox: accepted = false; return EventUse::kTaken;
                               case evButton:
                                 if (ev.control == ok) accepted = true;
                                 else if (ev.control == cancel) accepted = false;
                                 return EventUse::kTaken;
                               default: return EventUse::kTaken;
                             }
                           },
                       .settle = [&] { return accepted.has_value(); },
                   });
  if (*accepted)
    for (std::size_t i = 0; i < kSwitchRows.size(); ++i) options.*kSwitchRows[i].field = boxes[i]->CheckBox().state == 1;
  while (FocusedControl(tk) != nullptr) DropControl(tk);
  // The position is kept after a cancel as well.
  layout.Store(kSearchOptionsPosition, window->x1, window->y1);
  DisposeWindow(tk, window);
  if (bar != nullptr) SetMenuBar(tk, *bar);
  return *accepted;
}

}  // namespace kw
