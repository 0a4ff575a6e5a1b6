// The open map as the source of places for the search.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "map/map_file.h"
#include "search/place_search.h"

namespace kw {

// The names every scan scores, decoded once when the map is loaded into one
// contiguous block of text: per place its stored name and the road names of
// its used connection slots, exactly the texts PlaceNameViewFromRecord finds
// in the record. A scan over it reads no record and searches no record for
// the ends of its names. The map is only read, never changed, by the scan.
struct PlaceNameTable {
  // Where the texts of one place stand: its name's characters at `at`, its
  // road names right after them.
  struct Entry {
    std::uint32_t at = kDamaged;  // kDamaged for a record the map reader would not accept
    std::uint8_t length = 0;      // of the stored name
    // The length of the shown part of the name and the position of the
    // first '[' within that part (kNoBracket when none); the same for the
    // name as stored and lower-cased, since lower-casing keeps '$', '+', '['.
    std::uint8_t shownLength = 0;
    std::uint8_t bracket = kNoBracket;
    std::uint8_t roadCount = 0;
    std::array<std::uint8_t, PlaceNames::kMaxRoads> roadLength{};
  };
  static constexpr std::uint32_t kDamaged = 0xFFFFFFFFu;
  static constexpr std::uint8_t kNoBracket = 0xFF;

  // The map the names were decoded from.
  const std::uint8_t* mapData = nullptr;
  std::size_t mapSize = 0;
  std::uint16_t placeCount = 0;
  // Per place (index PlaceId, entry 0 unused).
  std::vector<Entry> places;
  // The characters of all names, followed by kNameReadAhead zero bytes, so
  // that every name and road name in it can be scored in blocks.
  std::string text;
  // The same with every character lower-cased. A lower-cased query scores
  // against these exactly as against `text` with lower-casing on: lower-casing
  // an already lower-cased character changes nothing, and it never makes or
  // removes the '$', '+' and '[' that split a name. Empty when lower-casing
  // is not like that, and then not used.
  std::string folded;
};

// Decodes the names of every place of the loaded map into `table`.
void BuildPlaceNameTable(PlaceNameTable& table, const MapFile& map);

// Whether `table` was decoded from this map.
bool PlaceNameTableFits(const PlaceNameTable& table, const MapFile& map);

class MapPlaceSource final : public PlaceNameSource {
 public:
  explicit MapPlaceSource(const MapFile& map) : map_(map) {}
  // Scores from `names` when they were decoded from this map (else, as
  // without them, from the map's records). The table must outlive the source.
  MapPlaceSource(const MapFile& map, const PlaceNameTable* names)
      : map_(map), names_(names != nullptr && PlaceNameTableFits(*names, map) ? names : nullptr) {}

  std::uint16_t PlaceCount() const override { return map_.placeCount; }
  ShortStr<kMaxPlaceName> DisplayNameOf(PlaceId k) const override;
  void NamesOf(PlaceId k, PlaceNames& out) const override;
  std::uint16_t ScoreOf(PlaceId k, std::string_view query, const SearchOptions& options) const override;
  void ScoreRange(PlaceId first, PlaceId last, std::string_view query, const SearchOptions& options,
                  std::uint16_t* scores) const override;

 private:
  // The text block of the table to score `query` from as it stands, or
  // nullptr when the names must be lower-cased one by one. Prepares the query.
  const char* TableFor(std::string_view query, const SearchOptions& options) const;
  // Score of a place from the block TableFor chose.
  std::uint16_t ScoreTableEntry(const PlaceNameTable::Entry& entry, const char* base,
                                const SearchOptions& options) const;

  const MapFile& map_;
  const PlaceNameTable* names_ = nullptr;
  mutable Place place_;  // reused for every read of a scan
  // The last query scored from the table, made ready for it, and whether it
  // is lower-cased.
  mutable PaddedQuery tableQuery_{std::string_view()};
  mutable bool tableQueryKnown_ = false;
  mutable bool tableQueryLower_ = false;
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
