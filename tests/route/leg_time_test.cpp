// The driving time of one connection in its two roundings: hundredths of a
// minute for the itinerary, whole minutes (or not reachable) for the walk.
#include "route/leg_time.h"

#include <gtest/gtest.h>

#include <optional>

namespace kw {
namespace {

struct LegTimeCase {
  std::uint16_t length;
  RoadType type;
  std::uint8_t speed;
  std::int32_t expected;
  std::optional<std::int32_t> minutes;
};

class LegTimeTest : public ::testing::TestWithParam<LegTimeCase> {};

TEST_P(LegTimeTest, RoundsAndChargesFerries) {
  SpeedTable speeds;
  DefaultSpeedTable(speeds);
  speeds.kmh[GetParam().type] = GetParam().speed;
  const LegTimes leg = LegTime(GetParam().length, GetParam().type, speeds);
  EXPECT_EQ(leg.hundredths, GetParam().expected);
  EXPECT_EQ(leg.minutes, GetParam().minutes);
}

INSTANTIATE_TEST_SUITE_P(Legs, LegTimeTest,
                         ::testing::Values(LegTimeCase{50, 25, 20, 2150, 22},      // half a km of ferry
                                           LegTimeCase{10, 0, 130, 5, 0},          // 100 m at 130 rounds up
                                           LegTimeCase{1, 0, 130, 0, 0},           // 10 m at 130 rounds to 0
                                           LegTimeCase{1300, 0, 130, 600, 6},      // 13 km at 130: 6 minutes
                                           LegTimeCase{1000, 16, 60, 1000, 10},    // 10 km at 60: 10 minutes
                                           LegTimeCase{1, 16, 120, 1, 0},          // exactly half a unit rounds up
                                           LegTimeCase{50, 16, 60, 50, 1},         // half a minute rounds up
                                           LegTimeCase{500, 26, 0, 0, std::nullopt},      // unused road type: no time
                                           LegTimeCase{500, 25, 0, 2000, std::nullopt}));  // unused ferry keeps its charge

}  // namespace
}  // namespace kw
