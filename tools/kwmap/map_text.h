// The map text format of `kwmap build` and `kwmap dump` (UTF-8, tab-separated
// lines; described for users in docs/map-text-format.md):
//
//   place  NUMBER  NAME  [LAT  LON]
//   to     NUMBER  NEIGHBOUR  KM  TYPE  TYPENAME  ROAD
//   both   NUMBER  NEIGHBOUR  KM  TYPE  TYPENAME  ROAD
//
// "to" is one stored connection from the place above to NEIGHBOUR, "both"
// adds the way back at NEIGHBOUR as well. LAT and LON are the place's
// position in degrees (at most seven decimals), on every place line or on none. NUMBER and TYPENAME are written by
// `dump` and may be "-" in hand-written files; `build` numbers places itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kwmap/map_draft.h"

namespace kw {

// Largest text `build` reads; a map at the format's limits stays far below.
inline constexpr std::size_t kMaxMapTextBytes = 64u << 20;
inline constexpr std::size_t kMaxMapTextLine = 1024;

// Parses map text into a draft in index order. On failure returns false and
// sets `error` to "line N: what is wrong" (or a whole-file reason).
bool ParseMapText(std::string_view utf8, DraftMap& out, std::string& error);

// Writes the text of a map: every place with its number and stored name, then
// each stored connection as a "to" line with the neighbour's number and name,
// the length in km, the road type's number and name and the road name.
// Neighbour numbers outside the map show the name "?". Places with a
// position show it with seven decimals after the name.
std::string DumpMapText(const DraftMap& map);

// Length text with two decimals, "289.50".
std::string KmText(std::uint16_t units);

}  // namespace kw
