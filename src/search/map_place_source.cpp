#include "search/map_place_source.h"
#include "search/place_names.h"

#include <algorithm>
#include <cstring>

#include "settings/settings.h"
#include "text/text.h"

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

void BuildPlaceNameTable(PlaceNameTable& table, const MapFile& map) {
  table.begin.assign(std::size_t{map.placeCount} + 1, PlaceNameTable::kDamaged);
  table.text.clear();
  PlaceNameView view;
  for (std::size_t k = 1; k <= map.placeCount; ++k) {
    const auto id = static_cast<PlaceId>(k);
    if (!PlaceNameViewFromRecord(PlaceRecord(map, id), map.placeCount, view)) continue;
    table.begin[k] = static_cast<std::uint32_t>(table.text.size());
    table.text.push_back(static_cast<char>(view.name.size()));
    table.text.append(view.name);
    table.text.push_back(static_cast<char>(view.roadCount));
    for (std::size_t r = 0; r < view.roadCount; ++r) {
      table.text.push_back(static_cast<char>(view.roads[r].size()));
      table.text.append(view.roads[r]);
    }
  }
  table.text.shrink_to_fit();
  table.folded.clear();
  bool idempotent = true;
  for (int c = 0; c < 256; ++c) {
    const char lower = LowerCaseChar(static_cast<char>(c));
    if (LowerCaseChar(lower) != lower) idempotent = false;
    if ((c == '$' || c == '+' || c == '[') != (lower == '$' || lower == '+' || lower == '[')) idempotent = false;
  }
  table.foldedShown.assign(std::size_t{map.placeCount} + 1, {0, PlaceNameTable::kNoBracket});
  if (idempotent) {
    table.folded = table.text;
    for (std::size_t k = 1; k <= map.placeCount; ++k) {
      if (table.begin[k] == PlaceNameTable::kDamaged) continue;
      char* at = table.folded.data() + table.begin[k];
      const auto length = static_cast<std::uint8_t>(*at++);
      for (std::size_t i = 0; i < length; ++i) at[i] = LowerCaseChar(at[i]);
      const std::string_view shown = DisplayNamePart(std::string_view(at, length));
      const std::size_t bracket = shown.find('[');
      table.foldedShown[k] = {static_cast<std::uint8_t>(shown.size()),
                              bracket == std::string_view::npos ? PlaceNameTable::kNoBracket
                                                                : static_cast<std::uint8_t>(bracket)};
      at += length;
      const auto roads = static_cast<std::uint8_t>(*at++);
      for (std::size_t r = 0; r < roads; ++r) {
        const auto roadLength = static_cast<std::uint8_t>(*at++);
        for (std::size_t i = 0; i < roadLength; ++i) at[i] = LowerCaseChar(at[i]);
        at += roadLength;
      }
    }
  }
  table.mapData = map.data;
  table.mapSize = map.size;
  table.placeCount = map.placeCount;
}

bool PlaceNameTableFits(const PlaceNameTable& table, const MapFile& map) {
  return table.mapData == map.data && table.mapSize == map.size && table.placeCount == map.placeCount &&
         table.begin.size() == std::size_t{map.placeCount} + 1;
}

std::uint16_t MapPlaceSource::ScoreOf(PlaceId k, std::string_view query, const SearchOptions& options) const {
  if (names_ != nullptr && k != 0 && k <= names_->placeCount && names_->begin[k] != PlaceNameTable::kDamaged) {
    // Without case sensitivity a lower-cased query is scored against the
    // lower-cased names as they are, which saves lower-casing every name.
    bool useFolded = false;
    if (!options.caseSensitive && !names_->folded.empty()) {
      const std::string_view q = query.substr(0, std::min(query.size(), kMaxPlaceName));
      if (!foldQueryKnown_ || foldQuery_.view() != q) {
        foldQuery_.assign(q);
        foldQueryKnown_ = true;
        foldQueryLower_ = std::all_of(q.begin(), q.end(), [](char c) { return LowerCaseChar(c) == c; });
      }
      useFolded = foldQueryLower_;
    }
    const char* at = (useFolded ? names_->folded.data() : names_->text.data()) + names_->begin[k];
    const auto length = static_cast<std::uint8_t>(*at++);
    view_.name = std::string_view(at, length);
    at += length;
    view_.roadCount = static_cast<std::uint8_t>(*at++);
    for (std::size_t r = 0; r < view_.roadCount; ++r) {
      const auto roadLength = static_cast<std::uint8_t>(*at++);
      view_.roads[r] = std::string_view(at, roadLength);
      at += roadLength;
    }
    if (useFolded) {
      SearchOptions asIs = options;
      asIs.caseSensitive = true;
      const auto [shownLength, bracket] = names_->foldedShown[k];
      return ScorePreparedName(query, view_.name.substr(0, shownLength),
                               bracket == PlaceNameTable::kNoBracket ? std::string_view::npos : std::size_t{bracket},
                               view_, asIs);
    }
    return ScorePlace(query, view_, options);
  }
  if (k == 0 || k > map_.placeCount || !PlaceNameViewFromRecord(PlaceRecord(map_, k), map_.placeCount, view_)) {
    // Not a record of the format: the reader ends the program with its report.
    PlaceNames names;
    NamesOf(k, names);
    return ScorePlace(query, names, options);
  }
  return ScorePlace(query, view_, options);
}

}  // namespace kw
