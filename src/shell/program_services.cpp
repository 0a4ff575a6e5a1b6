#include "shell/program_services.h"

#include "help/ui/help_viewer.h"
#include "help/ui/information_index.h"
#include "help/ui/place_information_window.h"
#include "output/ui/route_screen.h"
#include "route/ui/progress_window.h"
#include "search/map_place_source.h"
#include "search/ui/selection_list_window.h"
#include "shell/confirm_quit.h"
#include "shell/keyboard_overview.h"
#include "shell/program_info.h"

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

namespace {

// The place information window over the open map's information files; not
// opened a second time on top of itself.
std::string OpenPlaceInformation(Toolkit& tk, ProgramState& state, ScreenState& screen, std::string_view name,
                                 bool startAtOnce) {
  if (screen.placeInfoOpen) return {};
  PlaceInformationContext context{state.help, state.mapBaseName, state.settings.windows, state.settings.placeKeys,
                                  screen.placeInfoOpen};
  return PlaceInformationWindow(tk, context, name, startAtOnce);
}

}  // namespace

void FillProgramServices(ProgramServices& services, Toolkit& tk, ProgramState& state, ScreenState& screen) {
  services.helpPage = [&tk, &state](std::string_view topic) { ShowHelpPage(tk, state.help, topic); };
  services.lastHelpPage = [&tk, &state] { ReopenLastHelpPage(tk, state.help); };
  services.confirmQuit = [&tk, &state] { return ConfirmQuit(tk, state.settings.windows); };
  services.showRoute = [&tk, &state, &screen, &services](std::uint16_t start, std::uint16_t destination) {
    if (start == 0 || destination == 0 || start > state.map.placeCount || destination > state.map.placeCount) return;
    SearchAndShowRoute(tk, state, screen, services, start, destination);
  };
  services.programInfo = [&tk, &state] { ProgramInfo(tk, state); };
  services.keyboardOverview = [&tk](int section) { KeyboardOverview(tk, section); };
  services.placeInformation = [&tk, &state, &screen](std::string_view name) {
    OpenPlaceInformation(tk, state, screen, name, false);
  };
  services.placeInformationAtOnce = [&tk, &state, &screen](std::string_view name) {
    return OpenPlaceInformation(tk, state, screen, name, true);
  };
  // F4 on a help page: the information index over the files current then.
  state.help.openInformationIndex = [&tk, &state] { InformationIndex(tk, state.help); };
}

}  // namespace kw
