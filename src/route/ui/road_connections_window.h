// The road connections window "Straßenverbindungen": a place is asked for and
// found, then the neighbour window "benachbarte Orte" lists its up to four
// connections and lets the user walk from neighbour to neighbour, adding up
// distance and driving time, step back, change the road type of a connection
// and show the walked path as a route.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "map/map_file.h"
#include "route/walked_path.h"
#include "search/ui/edit_road_type.h"
#include "search/ui/selection_list_window.h"
#include "search/ui/window_open_flags.h"
#include "settings/settings.h"

namespace kw {

struct Toolkit;

// The 13-character label after a connection ("   (Autobahn)" .. "     GESPERRT"),
// empty for a type outside 0..28.
std::string_view RoadTypeLabel(RoadType type);
// A connection's length as the list shows it: "  990 m  " below 1 km, else
// "  1.0 km ".
std::string ConnectionLengthText(std::uint16_t length);
// The walked distance of the bottom row: "  990 m    " or "  1.0 km   ".
std::string WalkedDistanceText(std::int32_t distance);
// "Zeit:  1:05" and 12 blanks, or "Zeit: nicht erreichbar".
std::string WalkedTimeText(std::int32_t minutes);

// What the window needs from the program.
struct RoadConnectionsContext {
  MapFile& map;
  // The places, search switches, window positions and the other windows
  // (location index, search options, help).
  PlaceSelection& selection;
  const SpeedTable& speeds;
  const PlaceKeys& placeKeys;
  WindowOpenFlags& flags;
  // Set when the user confirms the end of the program in a window opened
  // from here; the window then closes.
  const bool& quitRequested;
  // The road type edit of a connection (F8).
  RoadTypeEditContext& edit;
  // Shows the walked places, in order, as a route (F9); empty: F9 does
  // nothing.
  std::function<void(std::span<const PlaceId> places)> showWalkedPath{};
};

// Runs the window until the user leaves it. `name` (cut to 40 characters)
// stands in the input line; with startAtOnce its place is searched at once,
// as if Return had been pressed, or, when `place` is given (the place the
// name stands for, as the location index knows it), that place is taken
// without a search. Sets flags.connectionsOpen while it runs.
void RoadConnectionsWindow(Toolkit& tk, RoadConnectionsContext& context, std::string_view name, bool startAtOnce,
                           PlaceId place = 0);

// The neighbour window alone, from place `place` on; used by
// RoadConnectionsWindow once a place is found.
void NeighbourWindow(Toolkit& tk, RoadConnectionsContext& context, PlaceId place);

}  // namespace kw
