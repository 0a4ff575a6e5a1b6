// The window "Konfiguration": every settings dialog behind one set of
// buttons and keys, and saving or loading the whole configuration.
#pragma once

#include <cstddef>
#include <functional>

#include "settings/settings.h"

namespace kw {

struct Toolkit;

// The dialogs the window opens; an empty member is a dialog the program
// does not have, whose button and keys then do nothing.
struct ConfigurationWindows {
  std::function<void()> speedDialog;
  std::function<void()> costDialog;
  std::function<void()> pauseTable;
  std::function<void()> placeKeys;
  std::function<void()> searchOptions;
  std::function<void()> outputOptions;
  std::function<void()> editPrinterCodes;
  // The screen mode dialog (whether another mode was chosen is not used here).
  std::function<bool()> screenModeDialog;
  // Saving the whole configuration under a name, and loading one.
  std::function<void()> saveConfiguration;
  std::function<void()> loadConfiguration;
};

// Runs the window until it is closed, or until the screen mode dialog has
// been used from it: then it closes at once and leaves F5 in the pending
// event, so that the route input screen, rebuilt in the new mode, opens it
// again.
void ConfigurationMenu(Toolkit& tk, WindowLayout& layout, const ConfigurationWindows& services);

}  // namespace kw
