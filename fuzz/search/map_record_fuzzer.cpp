// Arbitrary bytes as one place record: the search's own reading of the names
// must accept exactly the records the map reader accepts, see the same names,
// and never read outside the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "map/map_file.h"
#include "search/map_place_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::uint16_t placeCount = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  // A copy of exactly the record's size, so that the sanitizer sees any read
  // past it. Records always lie inside the map's bytes, so even an empty one
  // has an address.
  const std::vector<std::uint8_t> copy(data + 2, data + size);
  const std::span<const std::uint8_t> record = copy.empty() ? std::span<const std::uint8_t>(data + 2, 0)
                                                            : std::span<const std::uint8_t>(copy);
  kw::Place place;
  const bool readerAccepts = kw::DecodePlaceRecord(record, placeCount, place) == kw::MapDamage::kNone;
  kw::PlaceNameView view;
  const bool searchAccepts = kw::PlaceNameViewFromRecord(record, placeCount, view);
  if (readerAccepts != searchAccepts) std::abort();
  if (!readerAccepts) return 0;
  kw::PlaceNames names;
  kw::PlaceNamesFromPlace(place, names);
  if (view.name != names.name.view() || view.roadCount != names.roadCount) std::abort();
  for (std::size_t i = 0; i < view.roadCount; ++i)
    if (view.roads[i] != names.roads[i].view()) std::abort();
  return 0;
}
