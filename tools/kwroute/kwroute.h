// kwroute: the route planner without a screen. Reads the settings the way the
// program starts up, resolves the place names with the place search, searches
// the route (and its continuations) and prints the itinerary as the program
// saves it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"
#include "program/directories.h"

namespace kw {

// Exit codes of kwroute.
inline constexpr int kKwrouteOk = 0;
inline constexpr int kKwrouteFatal = 1;       // map not found or not usable
inline constexpr int kKwrouteBadOptions = 2;  // with the usage text
inline constexpr int kKwroutePlaceUnresolved = 3;
inline constexpr int kKwrouteUnreachable = 4;

struct KwrouteStop {
  std::string name;            // CP437, as typed
  std::int32_t pauseMinutes = 0;  // taken at the previous destination first
};

struct KwrouteArgs {
  // The program's own options (E+, p-, MAP=..., KWDIR=...), CP437.
  std::vector<std::string> programOptions;
  RouteWeights weights{100, 0, 0};
  bool utf8 = false;
  bool cost = false;
  bool help = false;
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

// Runs kwroute: `args` are the UTF-8 command-line arguments without the
// program name. Returns the exit code. Control bytes in place and road names
// reach standard output unchanged only in the CP437 format to a file or pipe;
// with --utf8 or on a terminal they are written as their code page 437
// glyphs, as the screen shows them, so a damaged map cannot send terminal
// controls or break lines.
int RunKwroute(const std::vector<std::string>& args, const EnvironmentLookup& environment,
               std::string_view programDataDir, KwrouteOutput& output);

}  // namespace kw
