/*
 * Keeps the places of a walk with the distance and time summed up to each one. Since every entry
 * holds its own running sums, stepping back just lowers depth and needs no subtraction. StartWalk
 * must come first, as StepWalk ignores a path of depth 0.
 */
#include "route/walked_path.h"

#include <algorithm>
#include <optional>

#include "route/leg_time.h"
#include "text/saturating.h"

namespace kw {

void StartWalk(WalkedPath& path, PlaceId place) {
  path = WalkedPath{};
  path.depth = 1;
  path.places[0] = place;
}

void StepWalk(WalkedPath& path, const Connection& connection, const SpeedTable& speeds) {
  if (path.depth == 0 || connection.neighbour == 0) return;
  // The last sums are copied before the arrays may shift, because afterwards this index holds
  // other values.
  const std::size_t before = path.depth - 1U;
  const std::int32_t distance = path.distance[before];
  const std::int32_t time = path.time[before];
  std::size_t at = path.depth;
  if (path.depth == WalkedPath::kMaxDepth) {
    // The oldest step is forgotten; the sums stay those from the first place.
    std::move(path.places.begin() + 1, path.places.end(), path.places.begin());
    std::move(path.distance.begin() + 1, path.distance.end(), path.distance.begin());
    std::move(path.time.begin() + 1, path.time.end(), path.time.begin());
    at = WalkedPath::kMaxDepth - 1;
  } else {
    ++path.depth;
  }
  path.places[at] = connection.neighbour;
  path.distance[at] = SaturatingAdd(distance, connection.length);
  const std::optional<std::int32_t> leg = LegTime(connection.length, connection.roadType, speeds).minutes;
  // Once a leg has no time, -1 carries over to all later steps; stepping back before that leg
  // brings the valid time back.
  path.time[at] = time >= 0 && leg ? SaturatingAdd(time, *leg) : -1;
}

void StepBack(WalkedPath& path) {
  if (path.depth > 1) --path.depth;
}

}  // namespace kw
