// kwroute: the route planner without a screen. Reads the settings the way the
// program starts up, resolves the place names with the place search, searches
// the route (and its continuations) and prints the itinerary as the program
// saves it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/place_coordinates.h"
#include "route/road_avoidance.h"
#include "settings/settings.h"
#include "program/directories.h"

namespace kw {

// Exit codes of kwroute.
inline constexpr int kKwrouteOk = 0;
inline constexpr int kKwrouteFatal = 1;       // map not found or not usable
inline constexpr int kKwrouteBadOptions = 2;  // with the usage text
inline constexpr int kKwroutePlaceUnresolved = 3;
inline constexpr int kKwrouteUnreachable = 4;

// The message (UTF-8) when the memory runs out; the exit code is then 1.
inline constexpr std::string_view kKwrouteNoMemory = "kwroute: nicht genug Speicher; nichts geschrieben\n";

// A position given as @LAT,LON is taken when the nearest place with a road
// for cars lies within this many km; farther, it is outside the map's area.
inline constexpr double kKwrouteMaxSnapKm = 30.0;
// Columns of the drawn map without --width when standard output is no terminal.
inline constexpr int kKwrouteDefaultMapWidth = 80;

struct KwrouteStop {
  std::string name;            // CP437, as typed
  std::int32_t pauseMinutes = 0;  // taken at the previous destination first
  // "@LAT,LON": the nearest place with a road for cars stands for it.
  std::optional<GeoPosition> position;
};

struct KwrouteArgs {
  // The program's own options (E+, p-, MAP=..., KWDIR=...), CP437.
  std::vector<std::string> programOptions;
  RouteWeights weights{100, 0, 0};
  bool utf8 = false;
  bool cost = false;
  bool help = false;
  // --gpx FILE, --geojson FILE (CP437 paths): the itinerary as GPX and GeoJSON.
  std::string gpxPath;
  std::string geojsonPath;
  // --map: the route drawn on the map on standard output instead of the list;
  // --width=N its width in columns (0: the terminal's).
  bool map = false;
  int width = 0;
  // --avoid=LIST: road classes the search leaves out.
  RoadAvoidance avoid;
  // Start first, then every destination.
  std::vector<KwrouteStop> stops;
  // Why the arguments were refused; empty when they are fine.
  std::string error;
};

// Splits the arguments (CP437, without the program name). Options come before
// the place names; "--" ends them.
KwrouteArgs ParseKwrouteArgs(const std::vector<std::string>& args);

// The usage text, UTF-8, one line per '\n'.
std::string KwrouteUsage();

struct KwrouteOutput {
  // Set by the caller when standard output is a terminal: the itinerary is
  // then written as with --utf8.
  bool toTerminal = false;
  std::string out;  // bytes for standard output
  std::string err;  // UTF-8 text for standard error
};

// Where standard output goes: a terminal of some size, or not a terminal
// (a file or a pipe), where the map is drawn without colour.
struct KwrouteTerminal {
  bool isTerminal = false;
  int columns = 0;
  int rows = 0;
};

// Runs kwroute: `args` are the UTF-8 command-line arguments without the
// program name. Returns the exit code. Control bytes in place and road names
// reach standard output unchanged only in the CP437 format to a file or pipe;
// with --utf8 or on a terminal they are written as their code page 437
// glyphs, as the screen shows them, so a damaged map cannot send terminal
// controls or break lines.
int RunKwroute(const std::vector<std::string>& args, const EnvironmentLookup& environment,
               std::string_view programDataDir, KwrouteOutput& output, const KwrouteTerminal& terminal = {});

}  // namespace kw
