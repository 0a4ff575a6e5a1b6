// The program's own screens for the main loop: the route input screen, the
// route search with its progress window and the route display screen, all
// on one toolkit.
#pragma once

#include "program/main_loop.h"
#include "program/program_state.h"
#include "shell/screen_state.h"

namespace kw {

struct Toolkit;
struct ProgramServices;

// The three screens bound to `tk`, `screen` and `services`; all three must
// outlive the result.
MainLoopScreens ProgramScreens(Toolkit& tk, ScreenState& screen, const ProgramServices& services);

}  // namespace kw
