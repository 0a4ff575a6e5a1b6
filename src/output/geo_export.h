// The computed itinerary for GPS devices and web maps: GPX 1.1 (a route with a
// point per listed place, pauses and overnight stays as waypoints) and GeoJSON
// (a line over every place of the route and a point per listed place, pause
// and overnight stay). Both UTF-8, positions with six decimals. Every point
// carries its distance, its driving time and its elapsed time (driving and
// pauses), both counted from the start of the trip over all its days, and
// its day; docs/route-exports.md describes the fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "map/place_coordinates.h"
#include "output/itinerary.h"
#include "output/place_reader.h"

namespace kw {

// The namespace of the GPX extension elements (distance, times, day).
inline constexpr std::string_view kGpxExtensionNamespace = "urn:kurswerk:route:1";

// Both need the display list built and coordinates that belong to the map.
std::string RouteGpx(const Itinerary& it, const PlaceReader& places, const PlaceCoordinates& coordinates);
std::string RouteGeoJson(const Itinerary& it, const PlaceReader& places, const PlaceCoordinates& coordinates);

// "Hamburg - München": the trip's start and final destination, UTF-8.
std::string RouteTitle(const Itinerary& it, const PlaceReader& places);

// The place of `places` nearest to `position` among those with a connection
// a car may use (road types up to the ferry with a speed above 0 in `speeds`),
// or nullopt when there is none. `distanceKm` is set to its distance.
std::optional<PlaceId> NearestCarPlace(GeoPosition position, const PlaceReader& places, std::size_t placeCount,
                                       const PlaceCoordinates& coordinates, const SpeedTable& speeds,
                                       double& distanceKm);

}  // namespace kw
