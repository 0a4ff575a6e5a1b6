#include "route/cost_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "settings/cost_check.h"
#include "settings/settings.h"

namespace kw {
namespace {

struct Defaults {
  SpeedTable speeds;
  CostFactors factors;
  Defaults() {
    DefaultSpeedTable(speeds);
    DefaultCostFactors(factors);
  }
};

EdgeWeights Build(const SpeedTable& speeds, const CostFactors& factors, RouteWeights weights) {
  EdgeWeights out;
  BuildEdgeWeights(speeds, factors, weights, out);
  return out;
}

TEST(SpeedBandTest, MapsSpeedsToConsumptionBands) {
  struct Case {
    int kmh;
    int band;
  };
  const Case cases[] = {
      {1, 1},   {19, 1},  {20, 1},  {29, 1},  {30, 2},  {49, 2},  {50, 3},  {60, 3},
      {100, 5}, {110, 6}, {130, 7}, {169, 8}, {170, 9}, {180, 9}, {181, 9}, {190, 9},
      {255, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(SpeedBand(c.kmh), c.band) << c.kmh << " km/h";
}

TEST(RoundCostTest, RoundsHalvesAwayFromZeroAndStaysInRange) {
  struct Case {
    double value;
    std::int32_t cost;
  };
  const Case cases[] = {
      {0.0, 0},
      {0.49999999999999994, 0},
      {0.5, 1},
      {1.4999, 1},
      {2.5, 3},
      {-0.5, -1},
      {-2.5, -3},
      {-2.4999, -2},
      {600.0000000001, 600},
      {599.9999999999, 600},
      {2147483644.5, 2147483645},
      {2147483645.4, 2147483645},
      // 2147483646 and 2147483647 are the marks of queued and unreached places.
      {2147483645.5, kMaxCost},
      {1e12, kMaxCost},
      {std::numeric_limits<double>::infinity(), kMaxCost},
      {std::numeric_limits<double>::quiet_NaN(), kMaxCost},
      {-2147483648.0, INT32_MIN},
      {-1e12, INT32_MIN},
      {-std::numeric_limits<double>::infinity(), INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundCost(c.value), c.cost) << c.value;
}

TEST(AddCostsTest, HeldWithinTheRangeOfRealCosts) {
  EXPECT_EQ(AddCosts(1000, 234), 1234);
  EXPECT_EQ(AddCosts(-5, 3), -2);
  EXPECT_EQ(AddCosts(kMaxCost - 1, 1), kMaxCost);
  EXPECT_EQ(AddCosts(kMaxCost, 1), kMaxCost);
  EXPECT_EQ(AddCosts(kMaxCost, kMaxCost), kMaxCost);
  EXPECT_EQ(AddCosts(INT32_MIN, -1), INT32_MIN);
}

TEST(EdgeWeightsTest, WorkedExamplesForPureTime) {
  const Defaults d;
  const EdgeWeights w = Build(d.speeds, d.factors, RouteWeights{100, 0, 0});
  EXPECT_NEAR(w.weight[0], 60.0 / 130.0, 1e-12);
  // 13 km of "Autobahn schnell" at 130 km/h: 6 minutes.
  EXPECT_EQ(ConnectionCost(w, 1300, 0), 600);
  // 10 km of ferry at 20 km/h: 30 minutes crossing plus 20 minutes.
  EXPECT_DOUBLE_EQ(w.weight[kRoadTypeFerry], 3.0);
  EXPECT_EQ(ConnectionCost(w, 1000, kRoadTypeFerry), 5000);
  // 60 km at 60 km/h is an hour.
  EXPECT_EQ(ConnectionCost(w, 6000, 16), 6000);
  // A ferry of length 0 still costs the 20 minutes.
  EXPECT_EQ(ConnectionCost(w, 0, kRoadTypeFerry), 2000);
}

TEST(EdgeWeightsTest, PureDistanceCostsTheLength) {
  const Defaults d;
  const EdgeWeights w = Build(d.speeds, d.factors, RouteWeights{0, 100, 0});
  const std::uint16_t lengths[] = {0, 1, 99, 1000, 1300, 12345, 65535};
  for (std::uint8_t type = 0; type < kEdgeWeightCount; ++type) {
    if (!w.usable[type]) continue;
    for (std::uint16_t length : lengths) {
      EXPECT_EQ(ConnectionCost(w, length, type), length) << "road type " << int{type};
    }
  }
}

TEST(EdgeWeightsTest, PureCostWithDefaultFactorsIsTheFuelTerm) {
  const Defaults d;
  const EdgeWeights w = Build(d.speeds, d.factors, RouteWeights{0, 0, 100});
  // 10 km at 100 km/h ("Autobahn langsam" is 90, "Schnellstraße normal" 100):
  // consumption 6 l, price 1.5 DM, divided by 10.
  ASSERT_EQ(d.speeds.kmh[6], 100);
  EXPECT_EQ(ConnectionCost(w, 1000, 6), 900);
  // 10 km of ferry at 20 km/h: consumption 12 l; no cost per minute, so no
  // charge for the 20 minutes.
  EXPECT_EQ(ConnectionCost(w, 1000, kRoadTypeFerry), 1800);
}

TEST(EdgeWeightsTest, EachSpeedUsesItsBandsConsumption) {
  const Defaults d;
  CostFactors factors = d.factors;
  // Consumption k litres in band k, price 10 DM: 10 km then cost 1000 x k.
  factors.factor[kFuelPrice] = Real48::FromDouble(10.0);
  for (int band = 1; band <= 9; ++band) {
    factors.factor[kFuelPrice + static_cast<std::size_t>(band)] = Real48::FromDouble(band);
  }
  struct Case {
    std::uint8_t kmh;
    std::int32_t cost;
  };
  const Case cases[] = {{19, 1000}, {20, 1000}, {30, 2000}, {50, 3000}, {100, 5000}, {170, 9000}, {180, 9000}, {190, 9000}};
  for (const Case& c : cases) {
    SpeedTable speeds = d.speeds;
    speeds.kmh[15] = c.kmh;
    const EdgeWeights w = Build(speeds, factors, RouteWeights{0, 0, 100});
    EXPECT_EQ(ConnectionCost(w, 1000, 15), c.cost) << int{c.kmh} << " km/h";
  }
}

TEST(EdgeWeightsTest, MixedWeightsCombineTimeDistanceAndMoney) {
  const Defaults d;
  CostFactors factors = d.factors;
  factors.factor[kCostPerKm] = Real48::FromDouble(0.25);
  factors.factor[kCostPerMinute] = Real48::FromDouble(0.5);
  const EdgeWeights w = Build(d.speeds, factors, RouteWeights{50, 30, 20});
  // One minute weighs 50 + 20 x 0.5 = 60.
  EXPECT_DOUBLE_EQ(w.minuteWeight, 60.0);
  // 10 km at 60 km/h ("Landstraße normal"): 10 minutes at 60, money
  // 20 x (0.25 + 7 x 1.5 / 10) per km for 10 km, distance 30 per km.
  ASSERT_EQ(d.speeds.kmh[16], 60);
  EXPECT_EQ(ConnectionCost(w, 1000, 16), 600 + 260 + 300);
  // 10 km of ferry at 20 km/h: 30 minutes crossing and 20 minutes charge at
  // 60, money 20 x (0.25 + 12 x 1.5 / 10) per km, distance 300.
  EXPECT_EQ(ConnectionCost(w, 1000, kRoadTypeFerry), 1800 + 1200 + 410 + 300);
}

TEST(EdgeWeightsTest, RoadTypesWithoutSpeedAndClosedRoadsAreUnusable) {
  const Defaults d;
  SpeedTable speeds = d.speeds;
  speeds.kmh[3] = 0;
  speeds.kmh[kRoadTypeClosed] = 50;  // never used, whatever it holds
  const EdgeWeights w = Build(speeds, d.factors, RouteWeights{100, 0, 0});
  for (int type = 0; type < 256; ++type) {
    const bool expected = type < 26 && type != 3;  // cycle path and footpath have speed 0
    EXPECT_EQ(RoadTypeUsable(w, static_cast<std::uint8_t>(type)), expected) << type;
  }
}

TEST(EdgeWeightsTest, AllWeightsZeroMakeEveryConnectionFree) {
  const Defaults d;
  const EdgeWeights w = Build(d.speeds, d.factors, RouteWeights{0, 0, 0});
  for (std::uint8_t type = 0; type < kEdgeWeightCount; ++type) {
    if (!w.usable[type]) continue;
    EXPECT_EQ(ConnectionCost(w, 65535, type), 0) << int{type};
  }
}

TEST(EdgeWeightsTest, ChangedSpeedOrFactorChangesTheWeights) {
  const Defaults d;
  SpeedTable faster = d.speeds;
  faster.kmh[0] = 150;
  EXPECT_LT(Build(faster, d.factors, RouteWeights{100, 0, 0}).weight[0],
            Build(d.speeds, d.factors, RouteWeights{100, 0, 0}).weight[0]);
  CostFactors dearer = d.factors;
  dearer.factor[kFuelPrice] = Real48::FromDouble(3.0);
  EXPECT_GT(Build(d.speeds, dearer, RouteWeights{0, 0, 100}).weight[0],
            Build(d.speeds, d.factors, RouteWeights{0, 0, 100}).weight[0]);
}

TEST(EdgeWeightsTest, HugeFactorsSaturateInsteadOfWrapping) {
  const Defaults d;
  CostFactors factors = d.factors;
  factors.factor[kCostPerMinute] = Real48::FromDouble(1e30);
  const EdgeWeights w = Build(d.speeds, factors, RouteWeights{0, 0, 100});
  EXPECT_EQ(ConnectionCost(w, 65535, 0), kMaxCost);
  EXPECT_EQ(ConnectionCost(w, 1, kRoadTypeFerry), kMaxCost);
  EXPECT_EQ(ConnectionCost(w, 0, 0), 0);
}

}  // namespace
}  // namespace kw

namespace kw {
namespace {

// The check of the cost factors bounds what the cost model makes of them: for
// factors it accepts, no speed and no route weights give a weight above
// WorstCostWeight, and a route of the checked length stays in the range.
TEST(CostCheckBoundTest, AcceptedFactorsKeepEveryWeightWithinTheBound) {
  static_assert(kCheckedCostLimit == static_cast<double>(kMaxCost));
  Defaults d;
  CostFactors sets[4] = {d.factors, d.factors, d.factors, d.factors};
  sets[1].factor[kCostPerMinute] = Real48::FromDouble(16.0);
  sets[2].factor[kCostPerKm] = Real48::FromDouble(900.0);
  sets[3].factor[kConsumption180] = Real48::FromDouble(300.0);
  sets[3].factor[kFuelPrice] = Real48::FromDouble(20.0);
  for (const CostFactors& f : sets) {
    ASSERT_EQ(CheckCostFactors(f), CostCheck::kValid);
    const double bound = WorstCostWeight(f);
    for (int kmh = 1; kmh <= 255; ++kmh) {
      SpeedTable speeds{};
      speeds.kmh.fill(static_cast<std::uint8_t>(kmh));
      for (const RouteWeights w : {RouteWeights{100, 0, 0}, RouteWeights{0, 0, 100}, RouteWeights{100, 100, 100}}) {
        const EdgeWeights e = Build(speeds, f, w);
        for (std::size_t j = 0; j < kEdgeWeightCount; ++j) ASSERT_LE(e.weight[j], bound) << kmh << " km/h";
        // The longest connection a map holds, ferry charge included.
        ASSERT_LT(ConnectionCost(e, 65535, kRoadTypeFerry), kMaxCost);
      }
    }
    EXPECT_LE(bound * kCheckedRouteKm * 100.0, static_cast<double>(kMaxCost));
  }
  // Just past the check, a route of that length would leave the range at
  // 1 km/h with every weight at 100 %.
  CostFactors big = d.factors;
  big.factor[kCostPerMinute] = Real48::FromDouble(40.0);
  EXPECT_EQ(CheckCostFactors(big), CostCheck::kTooLarge);
  SpeedTable slow{};
  slow.kmh.fill(1);
  const EdgeWeights e = Build(slow, big, RouteWeights{100, 100, 100});
  EXPECT_GT(e.weight[0] * kCheckedRouteKm * 100.0, static_cast<double>(kMaxCost));
}

}  // namespace
}  // namespace kw
