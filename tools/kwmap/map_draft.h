// A map under construction: places with their names and connections, held in
// memory before it becomes a .MAP file. The tools build drafts (from text,
// from the place list, from a seed), put them into index order and write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "map/place_coordinates.h"

namespace kw {

inline constexpr std::size_t kDraftMaxPlaces = 16383;     // 4 x N must fit in 16 bits
inline constexpr std::size_t kDraftMaxNameLength = 40;
inline constexpr std::size_t kDraftMaxRoadNameLength = 16;
inline constexpr std::size_t kDraftMaxConnections = 4;
inline constexpr std::uint8_t kDraftMaxRoadType = 28;

struct DraftConnection {
  std::uint16_t neighbour = 0;  // PlaceId, 1-based
  std::uint16_t length = 0;     // 1/100 km
  std::uint8_t roadType = 0;
  std::string road;             // CP437, at most 16 characters
};

struct DraftPlace {
  std::string name;             // CP437 stored name, with '$' suffix or trailing '+'
  std::vector<DraftConnection> connections;
  // Where the place lies; written to the coordinates file beside the map
  // when every place of the draft has one.
  std::optional<GeoPosition> position;
};

// Place k of the map is element k - 1.
using DraftMap = std::vector<DraftPlace>;

// Checks a draft against the limits of the file format. Returns an empty text
// when it can be written, else what is wrong (the first fault found).
std::string DraftFault(const DraftMap& map);

// The exact bytes of the .MAP file for `map`: the place count, the offset
// table and the records in the order given. Returns false (and says why in
// `error`) for a draft outside the format.
bool EncodeDraft(const DraftMap& map, std::vector<std::uint8_t>& out, std::string& error);

// Files that are replaced together with a map: the information files beside
// it (native paths and their bytes), and old side files that no longer
// belong to it, removed once the new map is in place.
struct MapSideFiles {
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> stale;
};

// Writes the map at `path` (native name) with its side files as one set:
// every file is written to a temporary file first, then the side files are
// renamed into place and the .MAP last, so that on any failure before the
// renames the old set stays whole (and no temporary file is left). When
// every place has a position the coordinates file beside it
// (CoordinatesPathFor) is one of the set; otherwise an old one there is
// removed, since it no longer belongs to the map. False on a draft outside the
// format or an input/output error, with the reason in `error`.
bool WriteDraftFile(const DraftMap& map, const std::string& path, std::string& error, MapSideFiles sides = {});

// Writes `bytes` as the whole new content of the file at `path` (the file
// system's own UTF-8 name) with the platform's replacing save, so that a
// failed write leaves an earlier file as it was. False with the reason in
// `error`, also for a name that has no code page 437 form.
bool SaveToolFile(const std::string& path, std::string_view bytes, std::string& error);
// Whether every place has a position (and there is at least one place).
bool DraftHasPositions(const DraftMap& map);
// The coordinates file contents of a draft whose places all have positions.
PlaceCoordinates DraftCoordinates(const DraftMap& map);

// Reorders the places into the order of the location index (ascending by the
// index comparison of their shown names, places of the same shown name by
// their stored names) and renumbers every connection.
void SortIntoIndexOrder(DraftMap& map);

// The index comparison the map's place table is stored in: of the shown
// names of two stored names. 0 for places that show the same name.
int CompareIndexOrder(std::string_view a, std::string_view b);

// The full order of SortIntoIndexOrder: CompareIndexOrder, then the stored
// names byte by byte. 0 only for equal names.
int CompareStoredNames(std::string_view a, std::string_view b);

}  // namespace kw
