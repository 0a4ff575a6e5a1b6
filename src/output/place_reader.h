// Where the itinerary gets its places from. The real program reads them from
// the open map file; tests hand in a few places held in memory.
#pragma once

#include <vector>

#include "map/map_file.h"
#include "map/place_names.h"

namespace kw {

class PlaceReader {
 public:
  virtual ~PlaceReader() = default;
  // The place record of k (1..N): its stored name and connection slots.
  virtual void ReadPlace(PlaceId k, Place& out) const = 0;
  // The name as stored, with a '$' suffix or a trailing '+'.
  virtual PlaceName ReadRawName(PlaceId k) const = 0;
  // The name as shown.
  virtual PlaceName ReadDisplayName(PlaceId k) const = 0;
};

// Places of the loaded map.
class MapPlaceReader final : public PlaceReader {
 public:
  explicit MapPlaceReader(const MapFile& map) : map_(map) {}
  void ReadPlace(PlaceId k, Place& out) const override;
  PlaceName ReadRawName(PlaceId k) const override;
  PlaceName ReadDisplayName(PlaceId k) const override;

 private:
  const MapFile& map_;
};

// Places held in memory: places[k - 1] is place k. A number outside 1..N
// reads as a place without name and connections.
class MemoryPlaceReader final : public PlaceReader {
 public:
  explicit MemoryPlaceReader(std::vector<Place> places) : places_(std::move(places)) {}
  void ReadPlace(PlaceId k, Place& out) const override;
  PlaceName ReadRawName(PlaceId k) const override;
  PlaceName ReadDisplayName(PlaceId k) const override;

 private:
  std::vector<Place> places_;
};

}  // namespace kw
