// The dialog "Pausenzeiten ändern": the pause table on five pages of eight
// driving times, loaded from and saved to ".PAU" files and reset from the
// built-in table or "KWRESET.PAU".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace kw {

// The keyboard overview section of the dialog.
namespace overview {
inline constexpr int kPauses = 6;
}  // namespace overview

struct Toolkit;

// A due time typed as a clock ("2:15") or as minutes ("135"), in whole half
// hours (truncated); values above 255 become 255.
std::uint8_t DueTimeFromText(std::string_view text);
// The text of a due time in its five-character field: the clock
// (MinutesToClock) up to 99:30; a longer one (100:00 to 127:30, stored only
// by files) shows as "99:30", which means the same to every driving day (it
// never falls due within the 12 hours of the table). The field keeps the
// stored value while its text is left as shown.
std::string DueTimeText(std::uint8_t halfHours);
// A duration in minutes; values above 255 become 255.
std::uint8_t DurationFromText(std::string_view text);

struct PauseDialogContext {
  PauseTable& table;
  // The remembered positions of the dialog, its memory message and the
  // standard dialogs it opens.
  WindowLayout& layout;
  // The pause file last saved or loaded, proposed for saving.
  std::string& lastPauseFile;
  // Where files are saved and loaded and the reset file is looked for
  // first; then systemDir. Both empty or ending in '/'.
  std::string_view configDir;
  std::string_view systemDir;
};

// Edits a copy of ctx.table; the table changes only on "Benutzen". Returns
// true then.
bool EditPauseTable(Toolkit& tk, const PauseDialogContext& ctx);

}  // namespace kw
