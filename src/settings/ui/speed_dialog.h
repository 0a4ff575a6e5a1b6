// The window "Geschwindigkeiten in km/h": the speed of every road type (0
// takes the road type out of use), reset to the built-in or the reset file's
// values, saved to and loaded from ".SPD" files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace kw {

// The keyboard overview section of the dialog.
namespace overview {
inline constexpr int kSpeeds = 5;
}  // namespace overview

struct Toolkit;

// What the dialog edits: the program's speeds, the window positions, the
// name of the speed file last loaded or saved (proposed for saving) and the
// directory of the settings files (ending in the separator).
struct SpeedDialogContext {
  SpeedTable& speeds;
  WindowLayout& layout;
  std::string& lastFile;
  std::string_view configDir;
  // Where the reset file is looked for when configDir has none.
  std::string_view systemDir = {};
};

// Runs the window. Returns true when the next route search has to start
// afresh: the fields were taken over or saved to a file.
bool SpeedDialog(Toolkit& tk, const SpeedDialogContext& context);

// The speed a field holds: empty is 0; nullopt for a field that cannot be
// taken over (a text of zeros, a value above 255, anything but digits).
std::optional<std::uint8_t> ReadSpeedField(std::string_view text);
// The text a field shows for a speed: nothing for 0.
std::string SpeedFieldText(std::uint8_t kmh);

}  // namespace kw
