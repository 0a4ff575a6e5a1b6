// The driving time over one road connection at the speed its road type has
// in the speed table; a ferry takes kFerryOverheadMinutes more for boarding.
// The program keeps two roundings of it: the itinerary adds up hundredths of
// a minute, the walk through the road connections whole minutes.
#pragma once

#include <cstdint>
#include <optional>

#include "map/map_file.h"
#include "settings/settings.h"

namespace kw {

struct LegTimes {
  // 1/100 minute: length / speed x 60, rounded half away from zero, plus the
  // ferry's charge. A road type of speed 0 adds no driving time (a ferry
  // keeps its charge).
  std::int32_t hundredths = 0;
  // Whole minutes: length x 0.6 / speed, rounded half up in whole numbers,
  // plus the ferry's charge; nullopt when the road type has no speed, so the
  // place beyond cannot be reached.
  std::optional<std::int32_t> minutes;
};

// length in 1/100 km; a road type above 28 has no speed.
LegTimes LegTime(std::uint16_t length, RoadType roadType, const SpeedTable& speeds);

}  // namespace kw
