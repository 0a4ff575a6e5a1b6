#include "program/main_loop.h"

namespace kw {

void RunMainLoop(ProgramState& state, const MainLoopScreens& screens) {
  state.quitRequested = false;
  do {
    screens.routeInput(state);
    if (state.start >= 0) {
      if (screens.routeSearch(state)) screens.routeOutput(state);
    } else if (state.start == -1) {
      state.quitRequested = true;
    }
    // Any other negative code only repeats the loop, which rebuilds the
    // input screen.
  } while (!state.quitRequested);
}

}  // namespace kw
