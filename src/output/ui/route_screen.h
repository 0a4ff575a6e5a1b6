// The route display screen: the itinerary with its menu bar, column titles,
// scrolling and key hints; continuing the route to a further destination
// with a pause, and dropping that continuation again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "map/map_file.h"
#include "output/itinerary.h"
#include "route/route_search.h"
#include "search/ui/selection_list_window.h"
#include "settings/settings.h"
#include "ui/services.h"

namespace kw {

struct Toolkit;

// WindowLayout pair of the window "Strecke fortsetzen".
inline constexpr std::size_t kContinueRoutePosition = 34;  // default (13, R/2 - 4)

// Everything the screen works on, owned by the program.
struct RouteScreenContext {
  MapFile& map;
  Settings& settings;
  // The weights of the next search; the continuation dialog changes them.
  RouteWeights& weights;
  RouteState& route;
  // Set by Alt+X (and confirmed); also ends the main loop.
  bool& quitRequested;
  // For the destination typed when the route is continued.
  PlaceSelection& selection;
  // The windows of other subsystems: the quit question, help, the location
  // index, the search options, the program information, the output options
  // and the pause table.
  const ProgramServices& services;
};

// Shows the itinerary of the route just searched from start to destination
// until the user asks for a new route or quits.
void ShowRoute(Toolkit& tk, RouteScreenContext& context, PlaceId start, PlaceId destination);

}  // namespace kw
