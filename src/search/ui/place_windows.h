// The windows the place windows open (the selection list, the location index
// and its search dialog, the road connections, the places on keys, the
// continuation of a route): the shell fills the struct, and an empty member
// is a window the program does not have, whose key or menu item then does
// nothing. Only plain types cross here (a place number, texts as CP437
// bytes).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kw {

// Keyboard overview sections of the place windows.
namespace overview {
inline constexpr int kLocationIndex = 3;
inline constexpr int kIndexSearch = 4;
inline constexpr int kRoads = 7;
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

struct PlaceWindows {
  // The program information window.
  std::function<void()> programInfo;
  // The question asked before the program ends: true when the user confirms.
  std::function<bool()> confirmQuit;
  // The search options dialog.
  std::function<void()> searchOptions;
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
  // The information window started at once for a place's name: its page is
  // shown and the window closes after it. Gives back the name of the page the
  // user left last (empty when no page was shown).
  std::function<std::string(std::string_view name)> placeInformationAtOnce;
};

// True when the program asks before it ends and the user does not confirm;
// without the question, ending is confirmed.
inline bool QuitDeclined(const PlaceWindows& windows) { return windows.confirmQuit && !windows.confirmQuit(); }

}  // namespace kw
