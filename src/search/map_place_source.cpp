/*
 * Supplies the search with names and scores from the open map. Scoring takes the cheapest route
 * that holds: the prebuilt name table, else views straight into the record bytes, else a full read
 * by the map reader for what the other two refuse. BuildPlaceNameTable fills the table through the
 * same record check that direct scoring uses, so both see the same texts. The scoring methods are
 * const but overwrite the mutable query and view members, so two threads can't share one source.
 */
#include "search/map_place_source.h"
#include "map/place_names.h"

#include <algorithm>
#include <cstring>

#include "settings/settings.h"
#include "text/text.h"

namespace kw {

void PlaceNamesFromPlace(const Place& place, PlaceNames& out) {
  out.name = place.name.view();
  out.roadCount = 0;
  for (const Connection& c : place.connections) {
    // Skipping unused slots closes the gaps, so an index into roads is not a connection slot
    // number.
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
  // A text of exactly max characters has its 0 at index max, hence one byte more: with max 40, 41
  // bytes are searched.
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

// Walks the record as a 0-terminated name followed by slots of two neighbour bytes, two bytes
// passed over, a road type byte and a 0-terminated road name. After a false return `out` may hold
// part of the record and must not be used.
bool PlaceNameViewFromRecord(std::span<const std::uint8_t> record, std::uint16_t placeCount, PlaceNameView& out) {
  out.name = {};
  out.roadCount = 0;
  std::size_t length = 0;
  if (!TerminatedText(record, kMaxPlaceNameLength, length)) return false;
  out.name = TextAt(record, 0, length);
  std::size_t p = length + 1;
  std::size_t slots = 0;
  while (p < record.size()) {
    // Five fixed bytes and at least the road name's 0 make 6; the test also keeps the reads up to
    // p + 4 inside the record.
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
  // Each entry starts as kDamaged, and a record refused below stays so, which sends its scoring
  // back to the record.
  table.places.assign(std::size_t{map.placeCount} + 1, PlaceNameTable::Entry{});
  table.text.clear();
  PlaceNameView view;
  for (std::size_t k = 1; k <= map.placeCount; ++k) {
    const auto id = static_cast<PlaceId>(k);
    if (!PlaceNameViewFromRecord(PlaceRecord(map, id), map.placeCount, view)) continue;
    PlaceNameTable::Entry& e = table.places[k];
    e.at = static_cast<std::uint32_t>(table.text.size());
    e.length = static_cast<std::uint8_t>(view.name.size());
    const std::string_view shown = DisplayNamePart(view.name);
    const std::size_t bracket = shown.find('[');
    e.shownLength = static_cast<std::uint8_t>(shown.size());
    e.bracket = bracket == std::string_view::npos ? PlaceNameTable::kNoBracket : static_cast<std::uint8_t>(bracket);
    e.roadCount = view.roadCount;
    // Nothing separates the texts, so ReadTableEntry depends on this order: a name of 6 at 100
    // with roads of 2 and 3 puts these at 106 and 108, and the next place at 111.
    table.text.append(view.name);
    for (std::size_t r = 0; r < view.roadCount; ++r) {
      e.roadLength[r] = static_cast<std::uint8_t>(view.roads[r].size());
      table.text.append(view.roads[r]);
    }
  }
  const std::size_t characters = table.text.size();
  table.text.append(kNameReadAhead, '\0');
  table.text.shrink_to_fit();
  table.folded.clear();
  bool idempotent = true;
  // Tries all 256 byte values, since a single exception could make scores from the lower-cased
  // block differ from those of ScorePlace.
  for (int c = 0; c < 256; ++c) {
    const char lower = LowerCaseChar(static_cast<char>(c));
    if (LowerCaseChar(lower) != lower) idempotent = false;
    if ((c == '$' || c == '+' || c == '[') != (lower == '$' || lower == '+' || lower == '[')) idempotent = false;
  }
  if (idempotent) {
    table.folded = table.text;
    for (std::size_t i = 0; i < characters; ++i) table.folded[i] = LowerCaseChar(table.folded[i]);
  }
  table.mapData = map.data;
  table.mapSize = map.size;
  table.placeCount = map.placeCount;
}

bool PlaceNameTableFits(const PlaceNameTable& table, const MapFile& map) {
  // Compares address, size and count, not the bytes. A table never built fails on places.size(),
  // which is at least 1 after a build even for an empty map.
  return table.mapData == map.data && table.mapSize == map.size && table.placeCount == map.placeCount &&
         table.places.size() == std::size_t{map.placeCount} + 1;
}

namespace {

// The texts of one place of the name table, as views into the block.
void ReadTableEntry(const PlaceNameTable::Entry& e, const char* base, PlaceNameView& view) {
  const char* at = base + e.at;
  view.name = std::string_view(at, e.length);
  at += e.length;
  view.roadCount = e.roadCount;
  for (std::size_t r = 0; r < e.roadCount; ++r) {
    view.roads[r] = std::string_view(at, e.roadLength[r]);
    at += e.roadLength[r];
  }
}

}  // namespace

const char* MapPlaceSource::TableFor(std::string_view query, const SearchOptions& options) const {
  // Cut first, as PaddedQuery keeps no more than this; a longer query compared whole would never
  // equal the kept one and would be prepared anew for each place.
  const std::string_view q = query.substr(0, std::min(query.size(), kMaxPlaceName));
  // tableQueryKnown_ matters for an empty first query: it equals the initial tableQuery_, but
  // tableQueryLower_ has not been worked out yet.
  if (!tableQueryKnown_ || tableQuery_.view() != q) {
    tableQuery_ = PaddedQuery(q);
    tableQueryKnown_ = true;
    tableQueryLower_ = std::all_of(q.begin(), q.end(), [](char c) { return LowerCaseChar(c) == c; });
  }
  // With case sensitivity the names are compared as stored; without it a
  // lower-cased query is compared with the lower-cased names as they are,
  // which saves lower-casing every name. Only a query that is not
  // lower-cased needs the names lower-cased one by one.
  if (options.caseSensitive) return names_->text.data();
  if (!names_->folded.empty() && tableQueryLower_) return names_->folded.data();
  return nullptr;
}

std::uint16_t MapPlaceSource::ScoreTableEntry(const PlaceNameTable::Entry& e, const char* base,
                                              const SearchOptions& options) const {
  ReadTableEntry(e, base, view_);
  // Block scoring may read past the end of a name, which the zero bytes after the table's text
  // allow for; views into a record go to ScorePlace instead.
  return ScorePaddedName(tableQuery_, view_.name.substr(0, e.shownLength),
                         e.bracket == PlaceNameTable::kNoBracket ? std::string_view::npos : std::size_t{e.bracket},
                         view_, options);
}

void MapPlaceSource::ScoreRange(PlaceId first, PlaceId last, std::string_view query, const SearchOptions& options,
                                std::uint16_t* scores) const {
  const char* base = names_ != nullptr && first != 0 && last <= names_->placeCount ? TableFor(query, options) : nullptr;
  // k is wider than PlaceId, so a run up to 65535 still ends.
  for (unsigned k = first; k <= last; ++k) {
    const auto id = static_cast<PlaceId>(k);
    scores[k - first] = base != nullptr && names_->places[k].at != PlaceNameTable::kDamaged
                            ? ScoreTableEntry(names_->places[k], base, options)
                            : ScoreOf(id, query, options);
  }
}

std::uint16_t MapPlaceSource::ScoreOf(PlaceId k, std::string_view query, const SearchOptions& options) const {
  if (names_ != nullptr && k != 0 && k <= names_->placeCount && names_->places[k].at != PlaceNameTable::kDamaged) {
    const char* base = TableFor(query, options);
    if (base != nullptr) return ScoreTableEntry(names_->places[k], base, options);
    // The stored text serves here although case is ignored, because ScorePlace lower-cases the
    // names itself.
    ReadTableEntry(names_->places[k], names_->text.data(), view_);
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
