// Cost of a road connection for the route search: the speeds per road type,
// the cost factors and the route weights (time %, distance %, cost %) become
// one weight per road type, the cost of one length unit (1/100 km) on such a
// road. A connection costs its length times that weight, rounded; a ferry also
// carries a fixed 20-minute charge weighted like driving time.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "map/map_file.h"
#include "settings/settings.h"

namespace kw {

// Road types 0..28 (map/map_file.h), one speed each.
static_assert(SpeedTable::kFileSize == kRoadTypeCount);

// Road types 0..27 may carry a weight; the closed road type never does.
inline constexpr std::size_t kEdgeWeightCount = kRoadTypeClosed;
// Minutes charged for boarding a ferry, on top of the crossing itself.
inline constexpr int kFerryOverheadMinutes = 20;

// Search costs are 32-bit signed. The two values above kMaxCost mark places
// that are unreached or queued, so a real cost never goes beyond kMaxCost:
// a sum that would is held at kMaxCost (and one below the 32-bit range at its
// minimum) instead of wrapping around into those marks.
inline constexpr std::int32_t kMaxCost = 0x7FFFFFFD;
inline constexpr std::int32_t kMinCost = INT32_MIN;

// The consumption band 1..9 of a speed in km/h: 1 below 20, 9 above 180,
// otherwise v / 20 rounded to the nearest, halves up (30 gives 2, 50 gives 3).
int SpeedBand(int kmh);

// Nearest whole number, halves away from zero, held within kMinCost..kMaxCost.
inline std::int32_t RoundCost(double value) {
  // The comparisons are written so that a NaN falls into the first branch.
  if (!(value < static_cast<double>(kMaxCost) + 0.5)) return kMaxCost;
  if (value <= static_cast<double>(kMinCost) - 0.5) return kMinCost;
  const auto whole = static_cast<std::int64_t>(value);  // towards zero
  const double fraction = value - static_cast<double>(whole);
  // Written without branches: whether a fraction reaches one half is as good
  // as random, and the search rounds for every connection it looks at.
  return static_cast<std::int32_t>(whole + static_cast<std::int64_t>(fraction >= 0.5) -
                                   static_cast<std::int64_t>(fraction <= -0.5));
}

// kMinCost..kMaxCost sum of two costs.
constexpr std::int32_t AddCosts(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
  if (sum > kMaxCost) return kMaxCost;
  if (sum < kMinCost) return kMinCost;
  return static_cast<std::int32_t>(sum);
}

struct EdgeWeights {
  // Cost of one length unit per road type; only meaningful where usable.
  std::array<double, kEdgeWeightCount> weight{};
  // Fixed part of a connection's cost: the ferry charge on road type 25, 0
  // everywhere else.
  std::array<double, kEdgeWeightCount> fixedCharge{};
  // Weight of one minute of driving (time % plus cost % times cost per minute).
  double minuteWeight = 0.0;
  // Road types the search may use: speed not 0 and not the closed road type.
  // Entry 28 is always false.
  std::array<bool, kRoadTypeCount> usable{};
};

// Fills `out` from the speeds, the cost factors and the route weights. Road
// types whose speed is 0 get no weight and are marked unusable.
void BuildEdgeWeights(const SpeedTable& speeds, const CostFactors& factors, const RouteWeights& weights,
                      EdgeWeights& out);

// Whether the search may travel a connection of this road type (any byte
// value; road types above 28 are not usable).
inline bool RoadTypeUsable(const EdgeWeights& weights, std::uint8_t roadType) {
  return roadType < kRoadTypeCount && weights.usable[roadType];
}

// Cost of a connection of `length` (1/100 km) on a usable road type.
inline std::int32_t ConnectionCost(const EdgeWeights& weights, std::uint16_t length, std::uint8_t roadType) {
  return RoundCost(weights.fixedCharge[roadType] + static_cast<double>(length) * weights.weight[roadType]);
}

}  // namespace kw
