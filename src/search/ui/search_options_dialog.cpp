/*
 * Builds the dialog from one table: each row ties a switch to its label and Alt key, and the same
 * index joins table row and check box on the way in and back. The shared check list dialog does
 * the running.
 */
#include "search/ui/search_options_dialog.h"

#include <array>
#include <string_view>

#include "text/cp437.h"
#include "ui/check_list_dialog.h"
#include "ui/keys.h"

namespace kw {

namespace {

// One check box. The letter and the rest together make the label, as 'n' and "ach Teilworten
// suchen" give "nach Teilworten suchen"; the field is a member pointer, so one loop can read the
// switches and another write them.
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
  std::array<CheckListRow, kSwitchRows.size()> rows{};
  for (std::size_t i = 0; i < kSwitchRows.size(); ++i)
    rows[i] = {kSwitchRows[i].letter, kSwitchRows[i].rest, kSwitchRows[i].altKey, options.*kSwitchRows[i].field};
  const CheckListDialog dialog{layout.Column(WindowSlot::kSearchOptions), layout.Row(WindowSlot::kSearchOptions), 40, 17,
                               "Suchoptionen", "Suchoptionen", 15};
  int x = 0;
  int y = 0;
  const bool accepted = RunCheckListDialog(tk, dialog, rows, x, y);
  if (accepted)
    for (std::size_t i = 0; i < kSwitchRows.size(); ++i) options.*kSwitchRows[i].field = rows[i].ticked;
  // The position is kept after a cancel too, unlike the switches.
  layout.Store(WindowSlot::kSearchOptions, x, y);
  return accepted;
}

}  // namespace kw
