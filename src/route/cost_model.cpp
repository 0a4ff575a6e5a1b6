/*
 * Folds speeds, cost factors and route weights into numbers per road type once, so costing a
 * connection takes only a multiplication and an addition.
 */
#include "route/cost_model.h"

namespace kw {

int SpeedBand(int kmh) {
  // Without the two limits the formula would give 0 below 10 km/h and 10 from 190.
  if (kmh < 20) return 1;
  if (kmh > 180) return 9;
  return (kmh + 10) / 20;
}

void BuildEdgeWeights(const SpeedTable& speeds, const CostFactors& factors, const RouteWeights& weights,
                      EdgeWeights& out) {
  const double wt = weights.timePercent;
  const double wd = weights.distancePercent;
  const double wc = weights.costPercent;
  const double costPerKm = factors.Value(kCostPerKm);
  const double costPerMinute = factors.Value(kCostPerMinute);
  const double fuelPrice = factors.Value(kFuelPrice);

  // Types skipped below stay unusable because of this reset.
  out = EdgeWeights{};
  out.minuteWeight = wt + wc * costPerMinute;
  for (std::size_t j = 0; j < kEdgeWeightCount; ++j) {
    const int kmh = speeds.kmh[j];
    if (kmh == 0) continue;
    const auto band = static_cast<std::size_t>(SpeedBand(kmh));
    // The fuel term divides by 10, not by 100: one unit of cost weight per
    // kilometre counts ten times the fuel money.
    const double perKm = factors.Value(kFuelPrice + band) * fuelPrice / 10.0 + costPerKm;
    // With weights 100, 0, 0 and 60 km/h this gives 1 per 1/100 km, so one minute costs 100.
    out.weight[j] = ((60.0 / kmh) * out.minuteWeight + wc * perKm + wd) / 100.0;
    out.usable[j] = true;
  }
  out.fixedCharge[kRoadTypeFerry] = out.minuteWeight * kFerryOverheadMinutes;
}

}  // namespace kw
