// What the program's screens keep between their runs besides ProgramState:
// the route weights the sliders set and the route input window while it is
// open.
#pragma once

#include <cstdint>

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
  // Set while the place information window is open.
  bool placeInfoOpen = false;
};

}  // namespace kw
