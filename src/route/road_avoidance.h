// Road classes a traveller asks the search to leave out: motorways, ferries,
// the slow grade of every class and the minor roads. An avoided class is
// searched as if its speed were 0; the speed table itself, and its files,
// stay as the user set them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "map/map_file.h"
#include "settings/settings.h"

namespace kw {

struct RoadAvoidance {
  bool motorways = false;   // Autobahn, every grade
  bool ferries = false;     // Fährverbindung
  bool slowRoads = false;   // the grade "langsam" of every class (unpaved, alpine, tracks)
  bool minorRoads = false;  // Nebenstraße, every grade

  bool Any() const { return motorways || ferries || slowRoads || minorRoads; }
  bool operator==(const RoadAvoidance&) const = default;
};

// The classes both leave out: what a trip of several searches avoided in all.
RoadAvoidance AvoidedByBoth(const RoadAvoidance& a, const RoadAvoidance& b);

// Whether the search leaves out connections of this road type.
bool Avoids(const RoadAvoidance& avoid, RoadType type);

// The speeds the search uses: those of `speeds` with every avoided road type
// set to 0.
SpeedTable SearchSpeeds(const SpeedTable& speeds, const RoadAvoidance& avoid);

// The classes avoided, for the itinerary's header (CP437), e.g.
// "ohne Autobahn, Fähre"; empty when nothing is avoided.
std::string AvoidanceText(const RoadAvoidance& avoid);

// The comma-separated list of the command line and of the settings file:
// "autobahn", "faehre" (or "fähre" in UTF-8), "langsam", "nebenstrasse";
// "keine" (or an empty list) avoids nothing. nullopt for an unknown word.
std::optional<RoadAvoidance> ParseAvoidanceList(std::string_view list);
// The same list written back, words in the order above; "keine" for none.
std::string AvoidanceList(const RoadAvoidance& avoid);

struct RouteGraph;

// Whether `destination` can be reached from `start` over the map's
// connections (as the search decoded them) on roads that `speeds` allow.
bool Reachable(const RouteGraph& graph, const SpeedTable& speeds, PlaceId start, PlaceId destination);

// Whether the destination is out of reach only because of what is avoided:
// reachable with `speeds`, not with the avoided classes left out. Tells a
// route that avoiding made impossible from one that never existed.
bool AvoidingMakesUnreachable(const RouteGraph& graph, const SpeedTable& speeds, const RoadAvoidance& avoid,
                              PlaceId start, PlaceId destination);

}  // namespace kw
