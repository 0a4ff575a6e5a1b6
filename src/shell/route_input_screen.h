// The route input screen: the desktop with its menu bar and the window
// "Eingabe der Strecke", in which the user types start and destination and
// sets the route type with three sliders.
#pragma once

#include "program/program_state.h"
#include "shell/screen_state.h"

namespace kw {

struct Toolkit;

// Runs the screen until it has a result: state.start and state.destination
// become two places, or state.start becomes -1 (quit confirmed). The sliders
// set screen.weights.
void RouteInputScreen(Toolkit& tk, ProgramState& state, ScreenState& screen);

}  // namespace kw
