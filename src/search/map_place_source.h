// The open map as the source of places for the search.
#pragma once

#include "map/map_file.h"
#include "search/place_search.h"

namespace kw {

class MapPlaceSource final : public PlaceNameSource {
 public:
  explicit MapPlaceSource(const MapFile& map) : map_(map) {}

  std::uint16_t PlaceCount() const override { return map_.placeCount; }
  ShortStr<kMaxPlaceName> DisplayNameOf(PlaceId k) const override;
  void NamesOf(PlaceId k, PlaceNames& out) const override;
  std::uint16_t ScoreOf(PlaceId k, std::string_view query, const SearchOptions& options) const override;

 private:
  const MapFile& map_;
  mutable Place place_;  // reused for every read of a scan
  // Reused for every record a scan scores: filling a fresh view would clear
  // all its road slots each time, while only the first roadCount are read.
  mutable PlaceNameView view_;
};

// The search's view of a place record: its name and the road names of the
// connection slots that lead somewhere.
void PlaceNamesFromPlace(const Place& place, PlaceNames& out);

// The same straight from the bytes of a record of a map of `placeCount`
// places, as views into them, without copying. Returns false for any record
// that the map reader would not accept, so that the caller can let the reader
// report it.
bool PlaceNameViewFromRecord(std::span<const std::uint8_t> record, std::uint16_t placeCount, PlaceNameView& out);

}  // namespace kw
