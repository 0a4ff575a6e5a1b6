/*
 * Serves places by number from two sources: the map, through the namespace's own read functions,
 * or a vector in memory.
 */
#include "output/place_reader.h"
#include "map/place_names.h"

namespace kw {

// Without kw:: the name would find this member, which hides the namespace function.
void MapPlaceReader::ReadPlace(PlaceId k, Place& out) const { kw::ReadPlace(map_, k, out); }
PlaceName MapPlaceReader::ReadRawName(PlaceId k) const { return kw::ReadRawName(map_, k); }
PlaceName MapPlaceReader::ReadDisplayName(PlaceId k) const { return kw::ReadDisplayName(map_, k); }

void MemoryPlaceReader::ReadPlace(PlaceId k, Place& out) const {
  if (k == 0 || k > places_.size()) {
    // Callers reuse one Place across reads, so the previous record must be cleared.
    out = Place{};
    return;
  }
  out = places_[k - 1];
}

PlaceName MemoryPlaceReader::ReadRawName(PlaceId k) const {
  if (k == 0 || k > places_.size()) return {};
  return places_[k - 1].name;
}

PlaceName MemoryPlaceReader::ReadDisplayName(PlaceId k) const {
  if (k == 0 || k > places_.size()) return {};
  return DisplayName(places_[k - 1].name);
}

}  // namespace kw
