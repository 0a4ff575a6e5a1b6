/*
 * Connects the program's windows to one table of callable services, so that a window can open
 * another through the table. Each entry is a closure over the toolkit, the program state, the
 * screen state or the table itself; many build a short-lived context of references, run a dialog
 * and then apply its effects. Entries that change what a route depends on drop the remembered
 * search. Windows that must not be stacked on themselves are refused by flags in the shared screen
 * state. Help keys reach the same table through the toolkit's help hook.
 */
#include "shell/program_services.h"

#include "help/ui/help_viewer.h"
#include "help/ui/information_index.h"
#include "help/ui/place_information_window.h"
#include "output/ui/route_screen.h"
#include "program/extra_settings.h"
#include "route/ui/avoid_dialog.h"
#include "route/ui/progress_window.h"
#include "search/map_place_source.h"
#include "search/ui/location_index_window.h"
#include "search/ui/place_keys_dialog.h"
#include "search/ui/search_options_dialog.h"
#include "route/ui/road_connections_window.h"
#include "search/ui/selection_list_window.h"
#include "settings/ui/output_options_dialog.h"
#include "settings/ui/pause_dialog.h"
#include "settings/ui/cost_dialog.h"
#include "settings/ui/speed_dialog.h"
#include "settings/ui/printer_dialog.h"
#include "settings/ui/configuration_menu.h"
#include "settings/ui/screen_mode_dialog.h"
#include "shell/configuration_windows.h"
#include "shell/confirm_quit.h"
#include "shell/keyboard_overview.h"
#include "shell/program_info.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

// The hook keeps a reference to the table, so the table must outlive it or the hook must be
// cleared first. Entries are looked up when a key arrives, and an empty one makes the key do
// nothing. The overview of keys also needs a section above 0.
void RouteHelpToServices(Toolkit& tk, const ProgramServices& services) {
  tk.help = [&services](Toolkit&, std::uint16_t key, std::string_view topic, int section) {
    switch (key) {
      case kKeyF1:
        if (services.helpPage) services.helpPage(topic);
        break;
      case kKeyAltF1:
        if (services.lastHelpPage) services.lastHelpPage();
        break;
      case kKeyShiftF1:
        if (services.keyboardOverview && section > 0) services.keyboardOverview(section);
        break;
      default: break;
    }
  };
}

// Displays what the route state already holds and searches nothing itself. A caller must have
// filled the predecessors before, either by a search or, for a walked path, by hand. The contexts
// live on the stack and refer to one another, so they are valid only during the call.
void ShowSearchedRoute(Toolkit& tk, ProgramState& state, ScreenState& screen, const ProgramServices& services,
                       PlaceId start, PlaceId destination) {
  const MapPlaceSource places(state.map, &state.placeNames);
  PlaceSelection selection{places, state.settings.search,
                           SubstitutionSource(state.substitutionRules),
                           state.settings.windows, state.quitRequested, &services, &screen.openWindows};
  RouteScreenContext context{state.map, state.settings, screen.weights, state.route, state.quitRequested,
                             selection, services};
  ShowRoute(tk, context, start, destination);
}

void SearchAndShowRoute(Toolkit& tk, ProgramState& state, ScreenState& screen, const ProgramServices& services,
                        PlaceId start, PlaceId destination) {
  // Without a successful search there is no route to show, and the display is skipped.
  if (RouteSearchOnScreen(tk, state.map, state.settings, screen.weights, state.route, start, destination))
    ShowSearchedRoute(tk, state, screen, services, start, destination);
}

namespace {

// The location index over the open map; the "i" column reads the map's own
// information files, opened beside the program's help for the time of the
// window.
LocationIndexChoice OpenLocationIndex(Toolkit& tk, ProgramState& state, ScreenState& screen,
                                      const ProgramServices& services, const LocationIndexRequest& request) {
  // An index that is already open, or a map without places, gives the default choice at once,
  // before any help file is opened.
  if (screen.openWindows.indexOpen || state.map.placeCount == 0) return {};
  const MapPlaceSource places(state.map, &state.placeNames);
  PlaceSelection selection{places, state.settings.search,
                           SubstitutionSource(state.substitutionRules),
                           state.settings.windows, state.quitRequested, &services};
  // A separate help state, so that the program's own help files stay open and unchanged. It must
  // outlive the window, because the page test below refers to it, and it is closed right after.
  HelpState information;
  OpenHelpFiles(information, state.mapBaseName, HelpFileOwner::kInformation);
  LocationIndexContext context{selection, screen.openWindows, state.settings.placeKeys, state.quitRequested, {}};
  if (!information.helpFilesMissing)
    context.hasInformationPage = [&information](std::string_view name) { return HasHelpPage(information, name); };
  // The request is constant, so the window works with this local, whose value afterwards goes into
  // the returned choice.
  bool isStart = request.isStart;
  const PlaceId place =
      LocationIndexWindow(tk, context, {request.prefix, true, request.offerDestination}, isStart);
  CloseHelpFiles(information);
  return {place, isStart};
}

// The road connections window for a place name; a name given is searched at
// once.
void OpenRoadConnections(Toolkit& tk, ProgramState& state, ScreenState& screen, const ProgramServices& services,
                         std::string_view name, PlaceId place = 0) {
  // The same guard as for the location index: a second window on top of the first, or one over an
  // empty map, is silently refused.
  if (screen.openWindows.connectionsOpen || state.map.placeCount == 0) return;
  const MapPlaceSource places(state.map);
  PlaceSelection selection{places,
                           state.settings.search,
                           SubstitutionSource(state.substitutionRules),
                           state.settings.windows,
                           state.quitRequested,
                           &services,
                           &screen.openWindows};
  RoadTypeEditContext edit{state.map, state.settings.windows, [&state] { ResetLastSearch(state.route); }};
  // The route search walks connections decoded at map load: a written road
  // type goes into them as well.
  edit.write = [&state](MapFile& map, PlaceId k, const Place& shown, int slot, RoadType type) {
    // Only a write that succeeded is passed on to the route data. After any other result the
    // decoded connections stay as they are, in step with the map file.
    const RoadTypeWriteResult result = WriteShownRoadType(map, k, shown, slot, type);
    if (result == RoadTypeWriteResult::kWritten) NoteRoadTypeChange(state.route, map, k, slot, type);
    return result;
  };
  RoadConnectionsContext context{state.map,  selection, state.settings.speeds, state.settings.placeKeys,
                                 screen.openWindows, state.quitRequested, edit};
  // The callback is left empty when the service is not set, so the window can tell whether the
  // walked path can be shown.
  if (services.showWalkedPath)
    context.showWalkedPath = [&services](std::span<const PlaceId> walked) { services.showWalkedPath(walked); };
  // An empty name opens the window without a search; place 0 stands for no particular place.
  RoadConnectionsWindow(tk, context, name, !name.empty(), place);
}

// The walked places as a route on the next video page: the predecessor of
// each place is the one walked before it, written from the last step back
// to the first, so that a place walked twice keeps the way of its first
// visit and loops drop out. The remembered search is dropped, since its
// predecessors are overwritten; the start and destination of the caller
// come back afterwards.
void ShowWalkedPath(Toolkit& tk, ProgramState& state, ScreenState& screen, const ProgramServices& services,
                    std::span<const PlaceId> walked) {
  if (walked.empty()) return;
  // The whole walk is checked before anything is changed, since each number becomes an index into
  // the predecessor table. One bad number drops the request with the remembered search intact.
  for (const PlaceId p : walked)
    if (p == 0 || p > state.map.placeCount) return;
  const int savedStart = state.start;
  const int savedDestination = state.destination;
  RouteState& route = state.route;
  // The table is indexed by place number from 1, so a map of 500 places needs 501 entries. Another
  // size means that the tables do not fit this map yet.
  if (route.Predecessor.size() != std::size_t{state.map.placeCount} + 1) PrepareRouteTables(route, state.map);
  ResetLastSearch(route);
  // For the walk 5, 7, 9, 7, 12 this sets 12 from 7, 7 from 9, 9 from 7 and at last 7 from 5,
  // which replaces the earlier entry for 7. Read back from 12 the route is 5, 7, 12, and the loop
  // over 9 is gone.
  for (std::size_t i = walked.size() - 1; i > 0; --i) route.Predecessor[walked[i]] = walked[i - 1];
  // Zero ends the chain. It has to be written after the loop: a walk that returns to its start,
  // such as 5, 7, 5, 9, has just given 5 the predecessor 7, and following the chain would never
  // end.
  route.Predecessor[walked.front()] = 0;

  // The menu bar of the window below gives its row back and returns with it.
  MenuBar* bar = tk.menuBar;
  if (bar != nullptr) RemoveMenuBar(tk);
  const int page = ActivePage(tk);
  HideMouse(tk);
  // On the last page there is no next one, so the route is drawn on the current page. The mouse is
  // hidden before the switch and shown again only when the old page is back.
  SetActivePage(tk, page < MaxPage(tk) ? page + 1 : page);
  ShowSearchedRoute(tk, state, screen, services, walked.front(), walked.back());
  SetActivePage(tk, page);
  ShowMouse(tk);
  if (bar != nullptr) SetMenuBar(tk, *bar);
  // The predecessors now describe a walk and no search result, so the next search must not build
  // on them.
  ResetLastSearch(route);
  state.start = savedStart;
  state.destination = savedDestination;
}

// The place information window over the open map's information files; not
// opened a second time on top of itself.
std::string OpenPlaceInformation(Toolkit& tk, ProgramState& state, ScreenState& screen, std::string_view name,
                                 bool startAtOnce) {
  // A refused second window gives an empty name, without touching the open one.
  if (screen.openWindows.placeInfoOpen) return {};
  PlaceInformationContext context{state.help, state.mapBaseName, state.settings.windows, state.settings.placeKeys,
                                  screen.openWindows.placeInfoOpen};
  return PlaceInformationWindow(tk, context, name, startAtOnce);
}

}  // namespace

// The closures keep references, so the table, toolkit, state and screen must stay alive and in
// place as long as a service can be called. Entries may use others that are set further down,
// because the table is read at the time of the call. One closure goes into the program's help
// state and not into the table.
void FillProgramServices(ProgramServices& services, Toolkit& tk, ProgramState& state, ScreenState& screen) {
  services.helpPage = [&tk, &state](std::string_view topic) { ShowHelpPage(tk, state.help, topic); };
  services.lastHelpPage = [&tk, &state] { ReopenLastHelpPage(tk, state.help); };
  services.confirmQuit = [&tk, &state] { return ConfirmQuit(tk, state.settings.windows); };
  services.showRoute = [&tk, &state, &screen, &services](std::uint16_t start, std::uint16_t destination) {
    // Place numbers run from 1 to the place count; anything else is ignored before a search
    // starts.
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
  services.roadAvoidance = [&tk, &state] {
    // The dialog edits a copy, so cancelling leaves the route state alone, and confirming without
    // a change keeps the remembered search. A real change takes effect first and is saved
    // afterwards: if saving fails, the user is told, but the new choice still holds for this run.
    RoadAvoidance avoid = state.route.avoid;
    if (!EditRoadAvoidance(tk, avoid) || avoid == state.route.avoid) return;
    state.route.avoid = avoid;
    ResetLastSearch(state.route);
    if (!SaveExtraSettings(state.dirs, ExtraSettings{avoid})) ShowSaveError(tk);
  };
  services.locationIndex = [&tk, &state, &screen, &services](const LocationIndexRequest& request) {
    return OpenLocationIndex(tk, state, screen, services, request);
  };
  services.placeKeys = [&tk, &state, &screen, &services] {
    const MapPlaceSource places(state.map, &state.placeNames);
    PlaceKeysContext context{state.settings.placeKeys, state.settings.windows, places, screen.openWindows, &services};
    EditPlaceKeys(tk, context);
  };
  services.speedDialog = [&tk, &state] {
    // A true result drops the remembered search, as it was made with the earlier speeds; the cost
    // dialog below follows the same rule.
    if (SpeedDialog(tk, {state.settings.speeds, state.settings.windows, state.lastSpeedFile, state.dirs.configDir, state.dirs.systemDir}))
      ResetLastSearch(state.route);
  };
  services.costDialog = [&tk, &state] {
    if (CostDialog(tk, {state.settings.costs, state.settings.windows, state.lastCostFile, state.dirs.configDir, state.dirs.systemDir}))
      ResetLastSearch(state.route);
  };
  services.editPrinterCodes = [&tk, &state] { EditPrinterCodes(tk, state.settings); };
  services.roadConnections = [&tk, &state, &screen, &services](std::string_view name) {
    OpenRoadConnections(tk, state, screen, services, name);
  };
  services.roadConnectionsOfPlace = [&tk, &state, &screen, &services](PlaceId place) {
    if (place == 0 || place > state.map.placeCount) return;
    // The range check must come before the name is read from the map. The view refers to a
    // temporary that lives until the end of this statement, which covers the whole run of the
    // window. A name that is not empty also starts the search at once.
    OpenRoadConnections(tk, state, screen, services, ReadDisplayName(state.map, place).view(), place);
  };
  services.showWalkedPath = [&tk, &state, &screen, &services](std::span<const std::uint16_t> walked) {
    ShowWalkedPath(tk, state, screen, services, walked);
  };
  services.placeInformation = [&tk, &state, &screen](std::string_view name) {
    // Opens without starting at once and discards the returned name; the variant below starts at
    // once and hands the name back to its caller.
    OpenPlaceInformation(tk, state, screen, name, false);
  };
  services.placeInformationAtOnce = [&tk, &state, &screen](std::string_view name) {
    return OpenPlaceInformation(tk, state, screen, name, true);
  };
  // F4 on a help page: the information index over the files current then.
  state.help.openInformationIndex = [&tk, &state] { InformationIndex(tk, state.help); };
  // Another mode takes effect when the route input screen rebuilds itself.
  services.screenModeDialog = [&tk, &state] {
    const bool changed = ScreenModeDialog(tk, state.settings.screenMode, state.settings.windows);
    if (changed) state.rebuildInputScreen = true;
    return changed;
  };
  services.configurationMenu = [&tk, &state, &services] { ConfigurationMenu(tk, state.settings.windows, services); };
  services.saveConfiguration = [&tk, &state, &screen] { SaveConfigurationWindow(tk, state, screen); };
  services.loadConfiguration = [&tk, &state] { LoadConfigurationWindow(tk, state); };
  services.loadNewMap = [&tk, &state] { LoadNewMap(tk, state); };
}

}  // namespace kw
