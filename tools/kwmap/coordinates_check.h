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

// Checks the coordinates file at `path` against the places of `map`.
CoordinatesCheck CheckCoordinatesFile(const std::string& path, const DraftMap& map);

// Gives every place of `map` its position from sound coordinates.
void AttachPositions(DraftMap& map, const PlaceCoordinates& coordinates);

}  // namespace kw
