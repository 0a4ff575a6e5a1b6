// The route display screen: the itinerary with its menu bar, column titles,
// scrolling and key hints; continuing the route to a further destination
// with a pause, and dropping that continuation again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "map/map_file.h"
#include "output/itinerary.h"
#include "route/route_search.h"
#include "search/ui/selection_list_window.h"
#include "settings/settings.h"
#include "search/ui/place_windows.h"

namespace kw {

struct Toolkit;

// The keyboard overview sections of the display and of its continuation
// dialog.
namespace overview {
inline constexpr int kRouteOutput = 2;
inline constexpr int kContinueRoute = 10;
}  // namespace overview

// The windows the display opens besides those of the place windows (the
// location index and the search options of its continuation dialog, the
// program information, the quit question); an empty member is a window the
// program does not have, whose keys and menu items then do nothing.
struct RouteDisplayWindows : PlaceWindows {
  // One section (1..10) of the keyboard overview.
  std::function<void(int section)> keyboardOverview;
  std::function<void()> outputOptions;
  std::function<void()> pauseTable;
  std::function<void()> costDialog;
  // The printer adaptation dialog (printer codes and form feed).
  std::function<void()> editPrinterCodes;
  // The dialog of the road classes every search leaves out; a change drops
  // the remembered route search and is kept for the next start.
  std::function<void()> roadAvoidance;
};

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
  const RouteDisplayWindows& services;
};

// Shows the itinerary of the route just searched from start to destination
// until the user asks for a new route or quits.
void ShowRoute(Toolkit& tk, RouteScreenContext& context, PlaceId start, PlaceId destination);

}  // namespace kw
