// The places walked from neighbour to neighbour in the road connections
// window, with the distance and the driving time from the first of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "map/map_file.h"
#include "settings/settings.h"

namespace kw {

// At most 100 steps are kept; a longer walk forgets its oldest places but
// keeps counting from the first.
struct WalkedPath {
  static constexpr std::size_t kMaxDepth = 100;
  // Number of places on the path, 1..100; the current place is the last.
  std::uint8_t depth = 0;
  // Index 0 is the first place kept.
  std::array<PlaceId, kMaxDepth> places{};
  std::array<std::int32_t, kMaxDepth> distance{};  // 1/100 km
  std::array<std::int32_t, kMaxDepth> time{};      // minutes; -1: not reachable

  PlaceId Current() const { return depth == 0 ? PlaceId{0} : places[depth - 1U]; }
  std::int32_t Distance() const { return depth == 0 ? 0 : distance[depth - 1U]; }
  std::int32_t Time() const { return depth == 0 ? 0 : time[depth - 1U]; }
  std::span<const PlaceId> Places() const { return {places.data(), depth}; }
};

// The path of one place.
void StartWalk(WalkedPath& path, PlaceId place);
// One step over `connection` of the current place: its neighbour becomes the
// current place, its length is added, and its driving time in whole minutes
// (LegTime); a road of speed 0 makes the rest of the walk not reachable.
void StepWalk(WalkedPath& path, const Connection& connection, const SpeedTable& speeds);
// Back to the place before; nothing at the first place.
void StepBack(WalkedPath& path);

}  // namespace kw
