// The coordinates file beside a map, as `kwmap check` and `kwmap dump` see
// it: whether it is there, whether it belongs to the map and whether every
// position is valid.
#pragma once

#include <string>
#include <vector>

#include "kwmap/map_draft.h"
#include "map/place_coordinates.h"

namespace kw {

struct CoordinatesCheck {
  bool present = false;             // a file at the path exists
  std::vector<std::string> faults;  // empty: it belongs to the map and is sound
  PlaceCoordinates coordinates;     // when present and without faults
};

// Checks the coordinates file at `path` against the places of `map`. Sound
// coordinates of another map that are newer than the map file at `mapPath`
// are what a replacement of the map and its files stopped between its
// renames leaves; the fault says so, unlike that of damaged coordinates.
CoordinatesCheck CheckCoordinatesFile(const std::string& path, const DraftMap& map, const std::string& mapPath = "");

// How far a connection's length may stray from the straight line between
// the positions of its places: no shorter than the line, less 2 % and 100 m
// for the rounding of lengths to 10 m and of positions; no longer than
// three times the line and 3 km, which the windings of mountain roads and the
// chains of a thinned import stay within.
inline constexpr double kShorterThanLineShare = 0.02;
inline constexpr double kShorterThanLineKm = 0.1;
inline constexpr double kLongerThanLineFactor = 3.0;
inline constexpr double kLongerThanLineKm = 3.0;

// The connections whose length contradicts the positions of their places
// beyond that tolerance, one line each, at most `limit` lines and then one
// line with the count of the others.
std::vector<std::string> LengthsAgainstPositions(const DraftMap& map, const PlaceCoordinates& coordinates,
                                                 std::size_t limit = 20);

// Gives every place of `map` its position from sound coordinates.
void AttachPositions(DraftMap& map, const PlaceCoordinates& coordinates);

}  // namespace kw
