// The program services: the windows of every subsystem as any window
// reaches them. The shell fills the struct; a window calls a member without
// knowing which library the other window lives in, and gets the members it
// uses as the small struct of its own header (the place windows, the route
// display, the configuration window). An empty member is a window the
// program does not have, and the key or menu item that would open it does
// nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "output/ui/route_screen.h"
#include "program/program_state.h"
#include "settings/ui/configuration_menu.h"
#include "shell/screen_state.h"

namespace kw {

struct Toolkit;

// The place windows' and the route display's members come from
// RouteDisplayWindows.
struct ProgramServices : RouteDisplayWindows {
  // The help page of a topic (F1).
  std::function<void(std::string_view topic)> helpPage;
  // The help page shown last (Alt+F1).
  std::function<void()> lastHelpPage;
  // Searches the route from start to destination and shows it.
  std::function<void(std::uint16_t start, std::uint16_t destination)> showRoute;
  // The dialog that edits the place names stored on the letter keys.
  std::function<void()> placeKeys;
  // The speeds per road type; a change drops the remembered route search.
  std::function<void()> speedDialog;
  // Shows places walked by hand, in the order walked, as a route from the
  // first to the last on a video page of its own; a place walked twice
  // keeps the way of its first visit.
  std::function<void(std::span<const std::uint16_t> places)> showWalkedPath;
  // The screen mode dialog: true when another mode was chosen (the route
  // input screen then rebuilds itself in it).
  std::function<bool()> screenModeDialog;
  // The configuration menu with all the settings dialogs.
  std::function<void()> configurationMenu;
  // Saving the whole configuration under a name the user gives, and loading
  // one the user chooses.
  std::function<void()> saveConfiguration;
  std::function<void()> loadConfiguration;
  // Loading another map chosen in the file selection dialog.
  std::function<void()> loadNewMap;

  // The members the configuration window opens.
  operator ConfigurationWindows() const {
    return {speedDialog,    costDialog,       pauseTable,        placeKeys,        searchOptions,
            outputOptions,  editPrinterCodes, screenModeDialog,  saveConfiguration, loadConfiguration};
  }
};

// The toolkit's help hook routed to the services: F1 to the topic's page,
// Alt+F1 to the last page, Shift+F1 to the overview section. Keys whose
// service is missing do nothing. `services` must outlive the hook.
void RouteHelpToServices(Toolkit& tk, const ProgramServices& services);

// Fills `services` with the windows the program has (quit question, route
// search and display, program information, keyboard overview, location
// index, search options, places on keys, output options, pause table, speeds,
// cost factors, printer adaptation, road connections, the walked path shown
// as a route, place information; and the information index behind F4 on a
// help page). The other members stay empty. tk, state, screen and services
// must outlive the members.
void FillProgramServices(ProgramServices& services, Toolkit& tk, ProgramState& state, ScreenState& screen);

// The route display screen for the route just searched from start to
// destination.
void ShowSearchedRoute(Toolkit& tk, ProgramState& state, ScreenState& screen, const ProgramServices& services,
                       PlaceId start, PlaceId destination);

// The route from start to destination searched with its progress window and,
// when the destination was reached, the route display screen.
void SearchAndShowRoute(Toolkit& tk, ProgramState& state, ScreenState& screen, const ProgramServices& services,
                        PlaceId start, PlaceId destination);

}  // namespace kw
