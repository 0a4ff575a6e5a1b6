// The itinerary: one entry per place of the route, with the cumulative driving
// time and distance at that place and the road of the leg that leaves it.
//
// Two doubly linked lists live side by side in one `Itinerary`:
//  - the route list, built from the search's predecessor chain and extended
//    by every continuation to a further destination; the cost analysis works
//    from it;
//  - the display list, a fresh copy of the route list made for every redraw of
//    the itinerary, into which pauses and overnight stays are inserted, from
//    which minor places are left out and in which places of one name are
//    merged. Screen, printer and saved file all show the display list.
// The itinerary owns every entry of both lists; the links between entries
// only point.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "map/map_file.h"
#include "output/place_reader.h"
#include "route/road_avoidance.h"
#include "settings/settings.h"

namespace kw {

// Place numbers from 65000 on are markers, not places.
inline constexpr std::uint16_t PauseMarker = 65000;
inline constexpr std::uint16_t OvernightMarker = 65100;
inline constexpr std::uint16_t kFirstMarker = 65000;

// A pause entered on continuing that is longer than this many minutes is an
// overnight stay.
inline constexpr std::int32_t kLongestPauseMinutes = 600;

struct ItineraryEntry {
  // PlaceId of the place reached, or PauseMarker / OvernightMarker.
  std::uint16_t place = 0;
  // Place: driving time at arrival in 1/100 minute from the start of the day.
  // Pause: its length in 1/100 minute. Overnight stay: 0.
  std::int32_t time = 0;
  // Distance at arrival in 1/100 km (0 for markers).
  std::int32_t distance = 0;
  // Road of the leg that starts here; empty at the destination and for markers.
  RoadName road;
  ItineraryEntry* next = nullptr;
  ItineraryEntry* prev = nullptr;
  // In the route list: the entry that followed this one when it was made. A
  // display copy keeps its original's value, so it points into the route list.
  ItineraryEntry* routeNext = nullptr;

  bool IsMarker() const { return place >= kFirstMarker; }
  bool IsPause() const { return place == PauseMarker; }
  bool IsOvernight() const { return place == OvernightMarker; }
  bool IsPlace() const { return place < kFirstMarker; }
  // Whole minutes of the entry's time.
  std::int32_t Minutes() const { return time / 100; }
};

// The owners of the entries of one list, in the order they were made; an
// entry keeps its address for as long as it is owned.
using ItineraryEntries = std::vector<std::unique_ptr<ItineraryEntry>>;

struct Itinerary {
  Itinerary() = default;
  Itinerary(const Itinerary&) = delete;
  Itinerary& operator=(const Itinerary&) = delete;

  PlaceId tripStart = 0;    // first start of the whole trip
  PlaceId start = 0;        // of the partial route searched last
  PlaceId destination = 0;  // of the partial route searched last

  ItineraryEntry* routeHead = nullptr;
  ItineraryEntry* routeTail = nullptr;
  // routeTail as it was before the last BuildRouteList (nullptr for the first route).
  ItineraryEntry* previousTail = nullptr;
  int partialRoutes = 0;
  // The road classes that every partial route's search left out.
  RoadAvoidance avoided;
  // The route entry at which the last continuation was joined; nullptr when
  // there is none to drop.
  ItineraryEntry* JunctionEntry = nullptr;

  ItineraryEntry* displayHead = nullptr;
  ItineraryEntry* displayTail = nullptr;

  // Every entry of the route list.
  ItineraryEntries routeEntries;
  // Every entry made for the display list since it was last built; one left
  // out or merged away stays here until the next build.
  ItineraryEntries displayEntries;

  // Kilometres driven per speed band 1..9 (index 0 unused).
  std::array<double, 10> SpeedBandKm{};

  // What dropping the last continuation restores.
  std::array<double, 10> speedBandKmBeforeJunction{};
  PlaceId startBeforeJunction = 0;

  Place placeBuffer;
};

// Frees every entry of one list.
void FreeRouteList(Itinerary& it);
void FreeDisplayList(Itinerary& it);

// A new entry owned by the display list, not linked in yet.
ItineraryEntry* NewDisplayEntry(Itinerary& it);

// Builds the entries of the partial route it.start -> it.destination from the
// predecessor table of the last search and makes them the route list (first
// route) or appends them (continuation after the old destination, a pause or
// an overnight entry). Adds the legs' kilometres to SpeedBandKm.
// Returns false, leaving the itinerary as it was, when the predecessor chain
// from the destination does not lead back to the start.
bool BuildRouteList(Itinerary& it, std::span<const PlaceId> predecessor, const PlaceReader& places,
                    const SpeedTable& speeds);

// Starts a new itinerary for a route start -> destination.
bool StartItinerary(Itinerary& it, PlaceId start, PlaceId destination, std::span<const PlaceId> predecessor,
                    const PlaceReader& places, const SpeedTable& speeds);

// Continues the route from the current destination to `destination`, which the
// search has just reached from there; a pause of `pauseMinutes` (0 none, more
// than 600 an overnight stay) is taken at the old destination first.
bool ContinueItinerary(Itinerary& it, PlaceId destination, std::int32_t pauseMinutes,
                       std::span<const PlaceId> predecessor, const PlaceReader& places,
                       const SpeedTable& speeds);

// Removes the last continuation: the route list ends at JunctionEntry again,
// and destination, partial route count and SpeedBandKm are as before it.
// Does nothing when there is no junction.
void DropLastPartialRoute(Itinerary& it);

// Makes a new display list from the route list (freeing the previous one):
// pauses and overnight stays, left-out places and '$' merging as the output
// options say.
void BuildDisplayList(Itinerary& it, const PlaceReader& places, const Settings& settings);

// Whether two road names name the same road ('A1/E37' matches 'A1', 'A1/A7'
// matches 'A1' and 'A7').
bool RoadNamesMatch(std::string_view candidate, std::string_view reference);

// Deepest search of the direction of a leg along its road.
inline constexpr int kDirectionSearchDepth = 60;
// Places the direction search reads at most. The search follows every path
// along the road without remembering places it has left, so a mesh of
// connections of one road name could otherwise keep it going for ages; the
// limit ends it as the depth limit does.
inline constexpr int kDirectionSearchVisits = 20000;

// Text of the direction column for a place entry of the display list: the
// first signposted place along the road of the leg, else the farthest place
// reached on that road.
PlaceName FindDirection(const ItineraryEntry& entry, const PlaceReader& places);

}  // namespace kw
