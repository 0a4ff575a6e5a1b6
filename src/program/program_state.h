// The program-wide state that start-up builds and every later step reads:
// directories, the map, the settings, the last route search and the small
// bits the dialogs remember. One instance lives in main and is passed by
// reference.
#pragma once

#include <cstdint>
#include <string>

#include "help/help_files.h"
#include "map/map_file.h"
#include "platform/file.h"
#include "route/route_search.h"
#include "search/map_place_source.h"
#include "search/substitution.h"
#include "settings/settings.h"
#include "program/directories.h"

namespace kw {

// The map used when neither a configuration nor the command line names one.
inline constexpr std::string_view kDefaultMapBaseName = "kwdata";

struct ProgramState {
  Directories dirs;
  // Path and base name of the map without ".MAP"; its settings files and its
  // text-substitution file share it.
  std::string mapBaseName{kDefaultMapBaseName};
  // Name proposed when the configuration is saved.
  std::string configFileName;
  Settings settings;
  // Screen mode code in use when the program started; restored at the end.
  std::uint8_t savedMode = kScreenMode80x25;

  MapFile map;
  // The map's text-substitution file, opened at start when it exists, and
  // its rules, read once when the map is loaded.
  File substitutionFile;
  SubstitutionRules substitutionRules;
  RouteState route;
  // The place and road names the place search scans, decoded with the map.
  PlaceNameTable placeNames;
  // The help files now open: the program's own after start-up.
  HelpState help;

  // Names last used by the speed, pause and cost dialogs.
  std::string lastSpeedFile;
  std::string lastPauseFile;
  std::string lastCostFile;

  // The places of the route the input screen ended with (RouteInputOutcome
  // says how it ended).
  int start = 0;
  int destination = 0;
  // Set by reading a configuration that changes the screen mode: the route
  // input screen is to be built again in that mode. The input screen clears
  // it when it ends.
  bool rebuildInputScreen = false;
  bool quitRequested = false;
};

}  // namespace kw
