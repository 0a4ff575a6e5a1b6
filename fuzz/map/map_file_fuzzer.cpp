// Arbitrary bytes as a map file: the index check and the decoding of every
// record must never read outside the file, and every map they accept must
// come out of the writer byte for byte when its records are packed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "map/map_file.h"
#include "map/map_writer.h"
#include "map/place_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that any read past the end is caught.
  const std::vector<std::uint8_t> file(data, data + size);
  const std::span<const std::uint8_t> bytes(file.data(), file.size());

  std::vector<std::uint32_t> offsets;
  if (kw::CheckMapIndex(bytes, offsets) != kw::MapDamage::kNone) return 0;
  const std::size_t n = offsets.size() - 1;

  kw::MapFile map;
  map.data = file.data();
  map.size = file.size();
  map.OffsetTable = offsets;
  map.placeCount = static_cast<std::uint16_t>(n);

  std::vector<kw::MapWriterPlace> places;
  bool all_sound = true;
  for (std::size_t k = 1; k <= n; ++k) {
    const auto record = kw::PlaceRecord(map, static_cast<kw::PlaceId>(k));
    if (record.empty() || record.size() > kw::kMaxRecordSize) std::abort();
    kw::Place place;
    if (kw::DecodePlaceRecord(record, static_cast<std::uint16_t>(n), place) != kw::MapDamage::kNone) {
      all_sound = false;
      continue;
    }
    (void)kw::DisplayName(place.name);
    kw::MapWriterPlace out{place.name.str(), {}};
    for (std::size_t slot = 0; slot < kw::kMaxConnections; ++slot) {
      const kw::Connection& c = place.connections[slot];
      const std::ptrdiff_t at = kw::RoadTypeByteOffset(record, static_cast<int>(slot + 1));
      if (at >= 0 && (static_cast<std::size_t>(at) >= record.size() || record[static_cast<std::size_t>(at)] != c.roadType))
        std::abort();
      if (c.neighbour == 0 && at < 0) continue;
      // A stored neighbour 0 is read as an empty slot but is not writable.
      if (c.neighbour == 0) all_sound = false;
      out.connections.push_back({c.neighbour, c.length, c.roadType, c.roadName.str()});
    }
    places.push_back(std::move(out));
  }
  map.data = nullptr;  // the map does not own the bytes

  if (all_sound && offsets[1] == 2 + 4 * n) {
    std::string rebuilt;
    if (!kw::BuildMapBytes(places, rebuilt).ok()) std::abort();
    if (rebuilt != std::string(file.begin(), file.end())) std::abort();
  }
  return 0;
}
