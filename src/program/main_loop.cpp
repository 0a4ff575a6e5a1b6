#include "program/main_loop.h"

namespace kw {

void RunMainLoop(ProgramState& state, const MainLoopScreens& screens) {
  state.quitRequested = false;
  do {
    switch (screens.routeInput(state)) {
      case RouteInputOutcome::kRoute:
        if (screens.routeSearch(state)) screens.routeOutput(state);
        break;
      case RouteInputOutcome::kQuit: state.quitRequested = true; break;
      // The loop comes round to the input screen, which builds itself anew.
      case RouteInputOutcome::kModeChanged:
      case RouteInputOutcome::kShellReturned: break;
    }
  } while (!state.quitRequested);
}

}  // namespace kw
