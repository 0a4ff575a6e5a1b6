// The main loop: route input, route search, route display, until the user
// quits. The three screens are passed in, so the loop runs the same with the
// program's screens and with scripted ones.
#pragma once

#include <cstdint>
#include <functional>

#include "program/program_state.h"

namespace kw {

// How the route input screen ended.
enum class RouteInputOutcome : std::uint8_t {
  // state.start and state.destination hold the two places of the route.
  kRoute,
  // The end of the program was confirmed.
  kQuit,
  // The screen mode changed; the input screen is built again.
  kModeChanged,
  // Back from the command shell; the input screen is built again.
  kShellReturned,
};

struct MainLoopScreens {
  std::function<RouteInputOutcome(ProgramState&)> routeInput;
  // The route search from start to destination; true when it reached the
  // destination.
  std::function<bool(ProgramState&)> routeSearch;
  // The route display screen; may set state.quitRequested.
  std::function<void(ProgramState&)> routeOutput;
};

void RunMainLoop(ProgramState& state, const MainLoopScreens& screens);

}  // namespace kw
