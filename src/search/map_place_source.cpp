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
  ReadPlace(map_, k, place_);
  PlaceNamesFromPlace(place_, out);
}

std::uint16_t MapPlaceSource::ScoreOf(PlaceId k, std::string_view query, const SearchOptions& options) const {
  ReadPlace(map_, k, place_);
  PlaceNameView view;
  view.name = place_.name.view();
  for (const Connection& c : place_.connections)
    if (c.neighbour != 0) view.roads[view.roadCount++] = c.roadName.view();
  return ScorePlace(query, view, options);
}

}  // namespace kw
