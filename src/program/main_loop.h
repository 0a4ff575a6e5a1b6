// The main loop: route input, route search, route display, until the user
// quits. The three screens are passed in, so the loop runs the same with the
// program's screens and with scripted ones.
#pragma once

#include <functional>

#include "program/program_state.h"

namespace kw {

struct MainLoopScreens {
  // The route input screen: sets state.start and state.destination to two
  // places, or state.start to -1 (quit), -2 (rebuild after a change of
  // screen mode) or -3 (back from the command shell).
  std::function<void(ProgramState&)> routeInput;
  // The route search from start to destination; true when it reached the
  // destination.
  std::function<bool(ProgramState&)> routeSearch;
  // The route display screen; may set state.quitRequested.
  std::function<void(ProgramState&)> routeOutput;
};

void RunMainLoop(ProgramState& state, const MainLoopScreens& screens);

}  // namespace kw
