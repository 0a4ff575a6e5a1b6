// The program's services: the windows of other subsystems as any window
// reaches them. The shell fills the struct; a window calls a member without
// knowing which library the other window lives in. An empty member is a
// window the program does not have, and the key or menu item that would open
// it does nothing.
//
// Only plain types cross here (a place number, texts as CP437 bytes), so the
// toolkit keeps knowing nothing of maps and routes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kw {

struct Toolkit;

// Keyboard overview sections: one per main window.
namespace overview {
inline constexpr int kRouteInput = 1;
inline constexpr int kRouteOutput = 2;
inline constexpr int kLocationIndex = 3;
inline constexpr int kIndexSearch = 4;
inline constexpr int kSpeeds = 5;
inline constexpr int kPauses = 6;
inline constexpr int kRoads = 7;
inline constexpr int kInformation = 8;
inline constexpr int kCosts = 9;
inline constexpr int kContinueRoute = 10;
}  // namespace overview

// How the location index is opened: the name prefix it starts at, whether it
// offers the "Zielort" button beside "Startort", and which of the two the
// opening window stands for.
struct LocationIndexRequest {
  std::string_view prefix;
  bool offerDestination = false;
  bool isStart = true;
};

// What the location index gives back: the place taken (0: none) and whether
// the user left it on "Startort" or "Zielort".
struct LocationIndexChoice {
  std::uint16_t place = 0;
  bool isStart = true;
};

struct ProgramServices {
  // The help page of a topic (F1).
  std::function<void(std::string_view topic)> helpPage;
  // The help page shown last (Alt+F1).
  std::function<void()> lastHelpPage;
  // One section (1..10) of the keyboard overview (Shift+F1).
  std::function<void(int section)> keyboardOverview;
  // The program information window.
  std::function<void()> programInfo;
  // The question asked before the program ends: true when the user confirms.
  std::function<bool()> confirmQuit;
  // The search options dialog.
  std::function<void()> searchOptions;
  // The dialog of the road classes every search leaves out; a change drops
  // the remembered route search and is kept for the next start.
  std::function<void()> roadAvoidance;
  std::function<LocationIndexChoice(const LocationIndexRequest&)> locationIndex;
  // The road connections of a place given by its name (empty: the window
  // asks for it).
  std::function<void(std::string_view name)> roadConnections;
  // The road connections of one place record, shown at once (the location
  // index: each part of a town or junction its own, though they share a
  // name).
  std::function<void(std::uint16_t place)> roadConnectionsOfPlace;
  // The information window, its name line holding `name` (empty: the window
  // asks for it).
  std::function<void(std::string_view name)> placeInformation;
  // Searches the route from start to destination and shows it.
  std::function<void(std::uint16_t start, std::uint16_t destination)> showRoute;
  // The output options dialog.
  std::function<void()> outputOptions;
  // The pause table dialog.
  std::function<void()> pauseTable;
  // The dialog that edits the place names stored on the letter keys.
  std::function<void()> placeKeys;
  // The speeds per road type and the cost factors; a change drops the
  // remembered route search.
  std::function<void()> speedDialog;
  std::function<void()> costDialog;
  // The printer adaptation dialog (printer codes and form feed).
  std::function<void()> editPrinterCodes;
  // Shows places walked by hand, in the order walked, as a route from the
  // first to the last on a video page of its own; a place walked twice
  // keeps the way of its first visit.
  std::function<void(std::span<const std::uint16_t> places)> showWalkedPath;
  // The information window started at once for a place's name: its page is
  // shown and the window closes after it. Gives back the name of the page the
  // user left last (empty when no page was shown).
  std::function<std::string(std::string_view name)> placeInformationAtOnce;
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
};

// True when the program asks before it ends and the user does not confirm;
// without the question, ending is confirmed.
inline bool QuitDeclined(const ProgramServices& services) {
  return services.confirmQuit && !services.confirmQuit();
}

// The toolkit's help hook routed to the services: F1 to the topic's page,
// Alt+F1 to the last page, Shift+F1 to the overview section. Keys whose
// service is missing do nothing. `services` must outlive the hook.
void RouteHelpToServices(Toolkit& tk, const ProgramServices& services);

}  // namespace kw
