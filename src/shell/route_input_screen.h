// The route input screen: the desktop with its menu bar and the window
// "Eingabe der Strecke", in which the user types start and destination and
// sets the route type with three sliders.
#pragma once

#include "program/main_loop.h"
#include "program/program_state.h"
#include "shell/screen_state.h"

namespace kw {

// The keyboard overview section of the screen.
namespace overview {
inline constexpr int kRouteInput = 1;
}  // namespace overview

struct Toolkit;
struct ProgramServices;

// Runs the screen until it has a result. kRoute: state.start and
// state.destination are two places; kQuit: the end was confirmed (or another
// window confirmed it); kShellReturned: the command shell has run (Shift+F10)
// and the desktop is drawn again in the settings' screen mode with the
// default window positions, for the next screen to be built on. The sliders
// set screen.weights. Other windows open through `services`.
RouteInputOutcome RouteInputScreen(Toolkit& tk, ProgramState& state, ScreenState& screen,
                                   const ProgramServices& services);

}  // namespace kw
