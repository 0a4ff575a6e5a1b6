// What the program's screens keep between their runs besides ProgramState:
// the route weights the sliders set, the route input window while it is
// open and which of the windows that open one another are open.
#pragma once

#include <cstdint>

#include "search/ui/location_index_window.h"
#include "search/ui/window_open_flags.h"
#include "settings/settings.h"

namespace kw {

struct Window;

struct ScreenState {
  // Time %, distance %, cost % of the next route search.
  RouteWeights weights{100, 0, 0};
  // The route input window while it is open (a configuration save stores
  // its position), and its bottom-right corner when it last closed.
  Window* routeInputWindow = nullptr;
  std::uint8_t routeInputRight = 0;
  std::uint8_t routeInputBottom = 0;
  // The windows that open one another (location index, road connections,
  // place information) and are open now.
  WindowOpenFlags openWindows;
};

}  // namespace kw
