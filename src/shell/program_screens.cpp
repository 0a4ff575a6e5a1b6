/*
 * Binds the route input, the search and the route display to one toolkit and one screen state, as
 * callbacks for the main loop.
 */
#include "shell/program_screens.h"

#include "route/ui/progress_window.h"
#include "shell/program_services.h"
#include "shell/route_input_screen.h"

namespace kw {

MainLoopScreens ProgramScreens(Toolkit& tk, ScreenState& screen, const ProgramServices& services) {
  MainLoopScreens s;
  s.routeInput = [&tk, &screen, &services](ProgramState& state) {
    return RouteInputScreen(tk, state, screen, services);
  };
  s.routeSearch = [&tk, &screen](ProgramState& state) {
    return RouteSearchOnScreen(tk, state.map, state.settings, screen.weights, state.route,
                               static_cast<PlaceId>(state.start), static_cast<PlaceId>(state.destination));
  };
  // Does not search itself: it shows what routeSearch left in state.route and screen.weights, so
  // it needs a successful search for the same two places before it.
  s.routeOutput = [&tk, &screen, &services](ProgramState& state) {
    ShowSearchedRoute(tk, state, screen, services, static_cast<PlaceId>(state.start),
                      static_cast<PlaceId>(state.destination));
  };
  return s;
}

}  // namespace kw
