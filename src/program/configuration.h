// Loading and saving a configuration while the program runs: the parts of
// "Konfiguration laden" and "Konfiguration speichern" that follow the user's
// choice of a file.
#pragma once

#include <functional>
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
bool SaveConfiguration(ProgramState& state, std::string_view name);

}  // namespace kw
