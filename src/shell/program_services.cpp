#include "shell/program_services.h"

#include "help/ui/help_viewer.h"
#include "output/ui/route_screen.h"
#include "route/ui/progress_window.h"
#include "search/map_place_source.h"
#include "search/ui/selection_list_window.h"
#include "settings/ui/printer_dialog.h"
#include "shell/confirm_quit.h"

namespace kw {

void ShowSearchedRoute(Toolkit& tk, ProgramState& state, ScreenState& screen, const ProgramServices& services,
                       PlaceId start, PlaceId destination) {
  const MapPlaceSource places(state.map);
  PlaceSelection selection{places, state.settings.search,
                           state.substitutionFile.IsOpen() ? state.substitutionFile.path()
                                                           : state.mapBaseName + ".CHG",
                           state.settings.windows, state.quitRequested, &services};
  RouteScreenContext context{state.map, state.settings, screen.weights, state.route, state.quitRequested,
                             selection, services};
  ShowRoute(tk, context, start, destination);
}

void SearchAndShowRoute(Toolkit& tk, ProgramState& state, ScreenState& screen, const ProgramServices& services,
                        PlaceId start, PlaceId destination) {
  if (RouteSearchOnScreen(tk, state.map, state.settings, screen.weights, state.route, start, destination))
    ShowSearchedRoute(tk, state, screen, services, start, destination);
}

void FillProgramServices(ProgramServices& services, Toolkit& tk, ProgramState& state, ScreenState& screen) {
  services.helpPage = [&tk, &state](std::string_view topic) { ShowHelpPage(tk, state.help, topic); };
  services.lastHelpPage = [&tk, &state] { ReopenLastHelpPage(tk, state.help); };
  services.confirmQuit = [&tk, &state] { return ConfirmQuit(tk, state.settings.windows); };
  services.showRoute = [&tk, &state, &screen, &services](std::uint16_t start, std::uint16_t destination) {
    if (start == 0 || destination == 0 || start > state.map.placeCount || destination > state.map.placeCount) return;
    SearchAndShowRoute(tk, state, screen, services, start, destination);
  };
  services.editPrinterCodes = [&tk, &state] { EditPrinterCodes(tk, state.settings); };
}

}  // namespace kw
