// Loading and saving a configuration while the program runs: the parts of
// "Konfiguration laden" and "Konfiguration speichern" that follow the user's
// choice of a file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "settings/config_file.h"
#include "program/program_state.h"

namespace kw {

using ShowMessageFn = std::function<void(std::string_view message)>;
// Switches to the map state.mapBaseName; false when it could not be opened.
using ReloadMapFn = std::function<bool(ProgramState& state)>;

struct LoadConfigurationResult {
  ConfigReadResult read;
  bool mapSwitched = false;  // the configuration named another map and it was loaded
  bool mapLost = false;      // it named another map that could not be opened
};

// Loads the configuration `chosen` (empty when the user chose nothing):
// ConfigFileName becomes the choice and the last search is dropped either
// way; a missing or defective file is reported through showMessage and
// changes nothing; a configuration naming another map switches to it, which
// also reads that map's own configuration. Without `reloadMap` the map is
// switched with ReloadMap and the hooks of MapReloadHooksFor.
LoadConfigurationResult LoadConfiguration(ProgramState& state, std::string_view chosen,
                                          const ShowMessageFn& showMessage, const ReloadMapFn& reloadMap = {});

// Writes the current settings and map name as the configuration file `name`
// (already completed by ConfigSaveFileName) and keeps it as ConfigFileName.
// False on an input/output error; the caller shows the save error.
bool SaveConfiguration(ProgramState& state, std::string_view name, int* errorNumber = nullptr);

// Switches to the map `mapBaseName` (path and base name without ".MAP") only
// once it has been opened and its index checked: a map that cannot be opened
// or is damaged is reported through showMessage and the map in use stays,
// with its name, its tables and the last search. On success the old map is
// closed, the new one loaded with its own configuration, and the route
// search's tables sized for it.
bool SwitchMap(ProgramState& state, std::string_view mapBaseName, const ShowMessageFn& showMessage);

// The message for a map file whose index is damaged.
std::string MapDamagedMessage(std::string_view mapBaseName);

// Puts every remembered window position whose window would not fit on a
// screen of `rows` rows and 80 columns back to its default for that screen
// (the windows whose slot gives an extent).
void FitWindowLayout(WindowLayout& layout, int rows);

}  // namespace kw
