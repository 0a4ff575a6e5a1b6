#include "search/map_place_source.h"

namespace kw {

void PlaceNamesFromPlace(const Place& place, PlaceNames& out) {
  out.name = place.name.view();
  out.roadCount = 0;
  for (const Connection& c : place.connections) {
    if (c.neighbour == 0) continue;
    out.roads[out.roadCount++] = c.roadName.view();
  }
}

ShortStr<kMaxPlaceName> MapPlaceSource::DisplayNameOf(PlaceId k) const { return ReadDisplayName(map_, k); }

void MapPlaceSource::NamesOf(PlaceId k, PlaceNames& out) const {
  Place place;
  ReadPlace(map_, k, place);
  PlaceNamesFromPlace(place, out);
}

}  // namespace kw
