// The "Informationen" window: asks for a place name and shows the place's
// page of the map's information files (the help file pair with the map's
// base name); F4 opens the information index over every place that has a
// page. The program's own help files stay the current pair: the window
// switches to the map's files for the time of each lookup and back, and
// each switch empties the page history.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "help/help_files.h"
#include "settings/settings.h"

namespace kw {

// The keyboard overview section of the window.
namespace overview {
inline constexpr int kInformation = 8;
}  // namespace overview

struct Toolkit;

struct PlaceInformationContext {
  // The current help files (the program's own while no window has switched).
  HelpState& help;
  // The map's base name: its information files are this + ".IDX" / ".HLP".
  std::string mapBaseName;
  WindowLayout& layout;
  // Ctrl+O in the name line types the name stored on a letter key.
  const PlaceKeys& placeKeys;
  // Set while the window is open, so that the windows it is opened from do
  // not open it again on top of itself.
  bool& placeInfoOpen;
};

// Makes the map's information files the current pair, and the pair that
// was current before again. Both empty the page history.
void SwitchToInformationFiles(HelpState& help, std::string_view mapBaseName);
void SwitchBackToHelpFiles(HelpState& help, std::string_view base, HelpFileOwner owner);

// Runs the window for `name` (at most 40 characters); with startAtOnce the
// name is looked up at once, and the window closes after its page was shown
// (it stays, with the message "keine Information verfügbar", for a name
// without a page). Returns the name of the information page the user left
// last, empty when no page was shown.
std::string PlaceInformationWindow(Toolkit& tk, PlaceInformationContext& context, std::string_view name,
                                   bool startAtOnce);

}  // namespace kw
