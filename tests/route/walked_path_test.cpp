// The walk from neighbour to neighbour: its sums (speed 0, ferries, 100
// steps) and stepping back.
#include "route/walked_path.h"

#include <gtest/gtest.h>

#include <vector>

namespace kw {
namespace {

TEST(WalkedPath, SumsDistanceAndTimeStepByStep) {
  SpeedTable speeds{};
  speeds.kmh[21] = 60;
  speeds.kmh[25] = 20;
  speeds.kmh[15] = 100;
  struct Step {
    Connection road;
    std::int32_t distance;
    std::int32_t time;
  };
  // 990 m at 60 km/h: 0.99 minutes, one minute. A ferry of 10 km at 20 km/h:
  // 30 minutes and 20 more. 25 m at 100 km/h: 0.15 minutes, none. A road of
  // speed 0 makes every later step unreachable, ferries included.
  const std::vector<Step> steps = {
      {{2, 99, 21, {}}, 99, 1},     {{3, 1000, 25, {}}, 1099, 51}, {{4, 25, 15, {}}, 1124, 51},
      {{5, 100, 28, {}}, 1224, -1}, {{6, 1000, 25, {}}, 2224, -1}, {{7, 50, 15, {}}, 2274, -1},
  };
  WalkedPath path;
  StartWalk(path, 1);
  EXPECT_EQ(path.depth, 1);
  EXPECT_EQ(path.Distance(), 0);
  EXPECT_EQ(path.Time(), 0);
  for (const Step& s : steps) {
    StepWalk(path, s.road, speeds);
    EXPECT_EQ(path.Current(), s.road.neighbour);
    EXPECT_EQ(path.Distance(), s.distance) << s.road.neighbour;
    EXPECT_EQ(path.Time(), s.time) << s.road.neighbour;
  }
  // Back to the place before the closed road: reachable again.
  StepBack(path);
  StepBack(path);
  StepBack(path);
  EXPECT_EQ(path.Current(), 4);
  EXPECT_EQ(path.Time(), 51);
  // Back at the first place, Del does nothing.
  for (int i = 0; i < 5; ++i) StepBack(path);
  EXPECT_EQ(path.depth, 1);
  EXPECT_EQ(path.Current(), 1);
}

TEST(WalkedPath, AfterAHundredStepsTheOldestPlacesGoButTheSumsKeepCounting) {
  SpeedTable speeds{};
  speeds.kmh[21] = 60;
  WalkedPath path;
  StartWalk(path, 1);
  for (int i = 1; i <= 101; ++i) StepWalk(path, Connection{static_cast<PlaceId>(i + 1), 100, 21, {}}, speeds);
  EXPECT_EQ(path.depth, 100);
  // Places 1 and 2 are forgotten; the sums still run from place 1.
  EXPECT_EQ(path.places.front(), 3);
  EXPECT_EQ(path.Current(), 102);
  EXPECT_EQ(path.distance.front(), 200);
  EXPECT_EQ(path.Distance(), 10100);
  EXPECT_EQ(path.Time(), 101);
  EXPECT_EQ(path.Places().size(), 100u);
}

}  // namespace
}  // namespace kw
