#include "settings/cost_check.h"

#include <algorithm>

#include "platform/path.h"

namespace kw {

double WorstCostWeight(const CostFactors& f) {
  double consumption = 0.0;
  for (std::size_t i = kConsumption20; i <= kConsumption180; ++i) consumption = std::max(consumption, f.Value(i));
  // The weights of the cost model with time, distance and cost at 100 % and
  // a speed of 1 km/h (60 minutes per kilometre): per kilometre
  // 60 x (time + cost x cost per minute) + cost x (consumption x price / 10
  // + cost per km) + distance, and a hundredth of it per length unit.
  const double minuteWeight = 100.0 + 100.0 * f.Value(kCostPerMinute);
  const double perKm = consumption * f.Value(kFuelPrice) / 10.0 + f.Value(kCostPerKm);
  return (60.0 * minuteWeight + 100.0 * perKm + 100.0) / 100.0;
}

CostCheck CheckCostFactors(const CostFactors& factors) {
  for (std::size_t i = 0; i < CostFactors::kCount; ++i)
    if (factors.Value(i) < 0.0) return CostCheck::kNegative;
  // A ferry adds 20 minutes at the minute weight; half the range is left for
  // such charges and for rounding.
  const double routeUnits = kCheckedRouteKm * 100.0;
  if (!(WorstCostWeight(factors) * routeUnits <= kCheckedCostLimit / 2.0)) return CostCheck::kTooLarge;
  return CostCheck::kValid;
}

std::string_view CostCheckMessage(CostCheck check) {
  switch (check) {
    case CostCheck::kValid: return {};
    case CostCheck::kNegative: return kMsgCostNegative;
    case CostCheck::kTooLarge: return kMsgCostTooLarge;
  }
  return {};
}

std::string CostRefusedMessage(CostCheck check, std::string_view fileName) {
  std::string message(CostCheckMessage(check));
  if (!message.empty() && !fileName.empty()) message += " in " + std::string(LastComponent(fileName));
  return message;
}

}  // namespace kw
