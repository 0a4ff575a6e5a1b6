#include "route/ui/avoid_dialog.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "text/cp437.h"
#include "ui/check_list_dialog.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw {

namespace {

struct ClassRow {
  bool RoadAvoidance::*field;
  char letter;  // the hotkey, drawn light green
  std::string_view rest;
  std::uint16_t altKey;
};

// In the order of the dialog's rows 2, 4, 6, 8.
const std::array<ClassRow, 4> kClassRows = {{
    {&RoadAvoidance::motorways, 'A', "utobahnen", kKeyAltA},
    {&RoadAvoidance::ferries, 'F', u8"ähren"_cp, kKeyAltF},
    {&RoadAvoidance::slowRoads, 'l', u8"angsame Straßen (unbefestigt, Pässe)"_cp, kKeyAltL},
    {&RoadAvoidance::minorRoads, 'N', u8"ebenstraßen"_cp, kKeyAltN},
}};

constexpr int kWidth = 46;
constexpr int kHeight = 13;

}  // namespace

bool EditRoadAvoidance(Toolkit& tk, RoadAvoidance& avoid) {
  std::array<CheckListRow, kClassRows.size()> rows{};
  for (std::size_t i = 0; i < kClassRows.size(); ++i)
    rows[i] = {kClassRows[i].letter, kClassRows[i].rest, kClassRows[i].altKey, avoid.*kClassRows[i].field};
  // Centred on the screen; the window keeps no position of its own, as the
  // remembered positions belong to the classic windows.
  const CheckListDialog dialog{(MaxColumn(tk) + 1 - kWidth) / 2, std::max(1, (MaxRow(tk) + 1 - kHeight) / 2), kWidth,
                               kHeight, u8"Straßen meiden"_cp, u8"Straßen meiden"_cp, 11};
  int x = 0;
  int y = 0;
  const bool accepted = RunCheckListDialog(tk, dialog, rows, x, y);
  if (accepted)
    for (std::size_t i = 0; i < kClassRows.size(); ++i) avoid.*kClassRows[i].field = rows[i].ticked;
  return accepted;
}

}  // namespace kw
