/*
 * Turns a connection's length and road type into two separately rounded times; without a speed,
 * minutes stays nullopt while a ferry's charge remains in hundredths.
 */
#include "route/leg_time.h"

#include <cmath>

#include "route/cost_model.h"

namespace kw {

LegTimes LegTime(std::uint16_t length, RoadType roadType, const SpeedTable& speeds) {
  const int speed = roadType < kRoadTypeCount ? speeds.kmh[roadType] : 0;
  const int ferry = roadType == kRoadTypeFerry ? kFerryOverheadMinutes : 0;
  LegTimes leg;
  leg.hundredths = ferry * 100;
  if (speed > 0) {
    leg.hundredths += static_cast<std::int32_t>(std::lround(static_cast<double>(length) / speed * 60.0));
    // (6 length / 10 speed) rounded, without floating point.
    const std::int64_t num = std::int64_t{6} * length;
    const std::int64_t den = std::int64_t{10} * speed;
    // Length 125 at speed 50: (1500 + 500) / 1000 = 2, while hundredths holds 150.
    leg.minutes = static_cast<std::int32_t>((2 * num + den) / (2 * den)) + ferry;
  }
  return leg;
}

}  // namespace kw
