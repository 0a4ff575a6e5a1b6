#include "search/map_place_source.h"
#include "search/place_names.h"

#include <algorithm>
#include <cstring>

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

namespace {

// Length of the 0-terminated text at the start of bytes, if it ends within
// the first max + 1 bytes.
bool TerminatedText(std::span<const std::uint8_t> bytes, std::size_t max, std::size_t& length) {
  const std::size_t limit = std::min(bytes.size(), max + 1);
  if (limit == 0) return false;
  const void* end = std::memchr(bytes.data(), 0, limit);
  if (end == nullptr) return false;
  length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - bytes.data());
  return true;
}

std::string_view TextAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length) {
  return {reinterpret_cast<const char*>(bytes.data() + at), length};
}

}  // namespace

bool PlaceNameViewFromRecord(std::span<const std::uint8_t> record, std::uint16_t placeCount, PlaceNameView& out) {
  out.name = {};
  out.roadCount = 0;
  std::size_t length = 0;
  if (!TerminatedText(record, kMaxPlaceNameLength, length)) return false;
  out.name = TextAt(record, 0, length);
  std::size_t p = length + 1;
  std::size_t slots = 0;
  while (p < record.size()) {
    if (slots == kMaxConnections || record.size() - p < 6) return false;
    const unsigned neighbour = record[p] | (record[p + 1] << 8);
    if (neighbour > placeCount || record[p + 4] > kMaxRoadType) return false;
    p += 5;
    if (!TerminatedText(record.subspan(p), kMaxRoadNameLength, length)) return false;
    if (neighbour != 0) out.roads[out.roadCount++] = TextAt(record, p, length);
    p += length + 1;
    ++slots;
  }
  return true;
}

std::uint16_t MapPlaceSource::ScoreOf(PlaceId k, std::string_view query, const SearchOptions& options) const {
  if (k == 0 || k > map_.placeCount || !PlaceNameViewFromRecord(PlaceRecord(map_, k), map_.placeCount, view_)) {
    // Not a record of the format: the reader ends the program with its report.
    PlaceNames names;
    NamesOf(k, names);
    return ScorePlace(query, names, options);
  }
  return ScorePlace(query, view_, options);
}

}  // namespace kw
