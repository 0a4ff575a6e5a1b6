// The rules of stored place names: the shown part of a name ('$' suffixes
// and the trailing '+' of direction places are hidden), the road-number and
// border-crossing prefixes of junction names, and the order of the location
// index that follows from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "map/map_file.h"
#include "text/short_str.h"
#include "text/text.h"

namespace kw {

// The part of a stored place name that is shown and searched: cut to 40,
// then before the first '$', else without a trailing '+'. The view points
// into `raw`.
std::string_view DisplayNamePart(std::string_view raw);

// The same part as a name of its own.
inline PlaceName DisplayName(std::string_view raw) { return PlaceName(DisplayNamePart(raw)); }

// The display name of place k of the map.
inline PlaceName ReadDisplayName(const MapFile& map, PlaceId k) { return DisplayName(ReadRawName(map, k).view()); }

// The words that may follow a road number at the start of a junction name.
inline constexpr std::size_t kJunctionWordCount = 7;
extern const std::array<std::string_view, kJunctionWordCount> JunctionWords;

// Number of leading characters of a place name (cut to 40) that make up a
// road number with its junction word ("A7 Dreieck ") or a border-crossing
// prefix ("Grenzübergang ").
std::size_t JunctionPrefixLength(std::string_view name);

// The place name (cut to 40) without that prefix, in its own case.
ShortStr<kMaxPlaceName> StripJunctionPrefix(std::string_view name);

// The order of the location index: names compare by their stripped forms;
// names whose stripped forms are equal sort in the reverse order of their
// full names, so "Hamburg" comes before "A7 Dreieck Hamburg".
std::int16_t CompareIndexNames(std::string_view a, std::string_view b, bool collationTieBreak = true);

}  // namespace kw
