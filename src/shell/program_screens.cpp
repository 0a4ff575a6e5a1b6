#include "shell/program_screens.h"

#include "output/ui/route_screen.h"
#include "route/ui/progress_window.h"
#include "search/map_place_source.h"
#include "search/ui/selection_list_window.h"
#include "shell/confirm_quit.h"
#include "shell/route_input_screen.h"

namespace kw {

MainLoopScreens ProgramScreens(Toolkit& tk, ScreenState& screen) {
  MainLoopScreens s;
  s.routeInput = [&tk, &screen](ProgramState& state) { RouteInputScreen(tk, state, screen); };
  s.routeSearch = [&tk, &screen](ProgramState& state) {
    return RouteSearchOnScreen(tk, state.map, state.settings, screen.weights, state.route,
                               static_cast<PlaceId>(state.start), static_cast<PlaceId>(state.destination));
  };
  s.routeOutput = [&tk, &screen](ProgramState& state) {
    const MapPlaceSource places(state.map);
    PlaceSelection selection{places, state.settings.search,
                             state.substitutionFile.IsOpen() ? state.substitutionFile.path()
                                                             : state.mapBaseName + ".CHG",
                             state.settings.windows, state.quitRequested};
    RouteScreenContext context{state.map, state.settings, screen.weights, state.route, state.quitRequested,
                               selection, [&tk, &state] { return ConfirmQuit(tk, state.settings.windows); }};
    ShowRoute(tk, context, static_cast<PlaceId>(state.start), static_cast<PlaceId>(state.destination));
  };
  return s;
}

}  // namespace kw
