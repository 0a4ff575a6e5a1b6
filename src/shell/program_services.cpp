#include "shell/program_services.h"

#include "help/ui/help_viewer.h"
#include "output/ui/route_screen.h"
#include "route/ui/progress_window.h"
#include "search/map_place_source.h"
#include "search/ui/location_index_window.h"
#include "search/ui/place_keys_dialog.h"
#include "search/ui/search_options_dialog.h"
#include "search/ui/selection_list_window.h"
#include "settings/ui/output_options_dialog.h"
#include "settings/ui/pause_dialog.h"
#include "settings/ui/cost_dialog.h"
#include "settings/ui/speed_dialog.h"
#include "settings/ui/printer_dialog.h"
#include "shell/confirm_quit.h"
#include "shell/keyboard_overview.h"
#include "shell/program_info.h"

namespace kw {

void ShowSearchedRoute(Toolkit& tk, ProgramState& state, ScreenState& screen, const ProgramServices& services,
                       PlaceId start, PlaceId destination) {
  const MapPlaceSource places(state.map, &state.placeNames);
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

// The location index over the open map; the "i" column reads the map's own
// information files, opened beside the program's help for the time of the
// window.
LocationIndexChoice OpenLocationIndex(Toolkit& tk, ProgramState& state, ScreenState& screen,
                                      const ProgramServices& services, const LocationIndexRequest& request) {
  if (screen.openWindows.indexOpen || state.map.placeCount == 0) return {};
  const MapPlaceSource places(state.map, &state.placeNames);
  PlaceSelection selection{places, state.settings.search,
                           state.substitutionFile.IsOpen() ? state.substitutionFile.path()
                                                           : state.mapBaseName + ".CHG",
                           state.settings.windows, state.quitRequested, &services};
  HelpState information;
  OpenHelpFiles(information, state.mapBaseName, HelpFileOwner::kInformation);
  LocationIndexContext context{selection, screen.openWindows, state.settings.placeKeys, state.quitRequested, {}};
  if (!information.helpFilesMissing)
    context.hasInformationPage = [&information](std::string_view name) { return HasHelpPage(information, name); };
  bool isStart = request.isStart;
  const PlaceId place =
      LocationIndexWindow(tk, context, {request.prefix, true, request.offerDestination}, isStart);
  CloseHelpFiles(information);
  return {place, isStart};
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
  services.outputOptions = [&tk, &state] { EditOutputOptions(tk, state.settings.output, state.settings.windows); };
  services.pauseTable = [&tk, &state] {
    EditPauseTable(tk, {state.settings.pauses, state.settings.windows, state.lastPauseFile, state.dirs.configDir,
                        state.dirs.systemDir});
  };
  services.searchOptions = [&tk, &state] { EditSearchOptions(tk, state.settings.search, state.settings.windows); };
  services.locationIndex = [&tk, &state, &screen, &services](const LocationIndexRequest& request) {
    return OpenLocationIndex(tk, state, screen, services, request);
  };
  services.placeKeys = [&tk, &state, &screen, &services] {
    const MapPlaceSource places(state.map, &state.placeNames);
    PlaceKeysContext context{state.settings.placeKeys, state.settings.windows, places, screen.openWindows, &services};
    EditPlaceKeys(tk, context);
  };
  services.speedDialog = [&tk, &state] {
    if (SpeedDialog(tk, {state.settings.speeds, state.settings.windows, state.lastSpeedFile, state.dirs.configDir}))
      ResetLastSearch(state.route);
  };
  services.costDialog = [&tk, &state] {
    if (CostDialog(tk, {state.settings.costs, state.settings.windows, state.lastCostFile, state.dirs.configDir}))
      ResetLastSearch(state.route);
  };
  services.editPrinterCodes = [&tk, &state] { EditPrinterCodes(tk, state.settings); };
}

}  // namespace kw
