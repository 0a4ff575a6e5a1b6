// The window "Kostenfaktoren": cost per kilometre, cost per minute, the fuel
// price and the fuel consumption at nine speeds, reset to the built-in or the
// reset file's values, saved to and loaded from ".KOS" files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace kw {

// The keyboard overview section of the dialog.
namespace overview {
inline constexpr int kCosts = 9;
}  // namespace overview

struct Toolkit;

// What the dialog edits: the program's cost factors, the window positions,
// the name of the cost file last loaded or saved (proposed for saving) and
// the directory of the settings files (ending in the separator).
struct CostDialogContext {
  CostFactors& costs;
  WindowLayout& layout;
  std::string& lastFile;
  std::string_view configDir;
  // Where the reset file is looked for when configDir has none.
  std::string_view systemDir = {};
};

// Runs the window. Returns true when the fields were taken over (the next
// route search then starts afresh, even with unchanged values).
bool CostDialog(Toolkit& tk, const CostDialogContext& context);

// The text of a field: two decimals, right-aligned in `width` characters
// (6 for the money values, 5 for the consumptions).
std::string CostFieldText(const Real48& value, int width);
// The value of a field's text: StrToReal with a ',' read as the decimal
// point ("1,50" is 1.5).
Real48 CostFieldValue(std::string_view text);

}  // namespace kw
