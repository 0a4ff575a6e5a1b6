// The grid lookup of the nearest point against the walk over every point:
// the same index for random sets (clustered, with repeated positions, at
// several latitudes) and for queries inside, at the edge of and far outside
// the set; the k nearest as the walk sorts them.
#include "kwmap/nearest_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace kw {
namespace {

std::ptrdiff_t Walk(const std::vector<LatLon>& points, LatLon at) {
  std::ptrdiff_t best = -1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (best < 0 || NearSquared(at, points[i]) < NearSquared(at, points[static_cast<std::size_t>(best)])) {
      best = static_cast<std::ptrdiff_t>(i);
    }
  }
  return best;
}

TEST(NearestPoint, FindsWhatTheWalkOverAllPointsFinds) {
  std::mt19937 rng(2718);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 60; ++round) {
    const double lat0 = -60.0 + 120.0 * unit(rng);
    const double lon0 = -170.0 + 340.0 * unit(rng);
    const double spread = round % 3 == 0 ? 0.01 : (round % 3 == 1 ? 0.5 : 4.0);
    const std::size_t count = 1 + rng() % 3000;
    std::vector<LatLon> points;
    for (std::size_t i = 0; i < count; ++i) {
      if (!points.empty() && rng() % 10 == 0) {
        points.push_back(points[rng() % points.size()]);  // the same position again
      } else if (rng() % 3 == 0) {
        // A tight cluster, as the nodes of one town.
        points.push_back({lat0 + spread * 0.3 + 0.0001 * unit(rng), lon0 + spread * 0.3 + 0.0001 * unit(rng)});
      } else {
        points.push_back({lat0 + spread * unit(rng), lon0 + spread * unit(rng)});
      }
    }
    const NearestPoint grid(points);
    SCOPED_TRACE(::testing::Message() << "round " << round << ", " << count << " points");
    for (int q = 0; q < 400; ++q) {
      LatLon at{lat0 + spread * (3.0 * unit(rng) - 1.0), lon0 + spread * (3.0 * unit(rng) - 1.0)};
      if (q % 7 == 0) at = points[rng() % points.size()];  // on a point
      if (q % 11 == 0) at.lat = lat0 + spread * 50.0 * (unit(rng) - 0.5);
      ASSERT_EQ(grid.Find(at), Walk(points, at)) << at.lat << " " << at.lon;
    }
  }
}

// The k nearest but one left out: the walk's points sorted by measure, then
// by index.
std::vector<std::size_t> WalkNearest(const std::vector<LatLon>& points, LatLon at, std::size_t k, std::size_t except) {
  std::vector<std::pair<double, std::size_t>> all;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (i != except) all.push_back({NearSquared(at, points[i]), i});
  std::sort(all.begin(), all.end());
  std::vector<std::size_t> ids;
  for (std::size_t i = 0; i < all.size() && i < k; ++i) ids.push_back(all[i].second);
  return ids;
}

TEST(NearestPoint, FindsTheKNearestAsTheWalkDoes) {
  std::mt19937 rng(314);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 20; ++round) {
    const double spread = round % 2 == 0 ? 0.2 : 5.0;
    const std::size_t count = 1 + rng() % 1000;
    std::vector<LatLon> points;
    for (std::size_t i = 0; i < count; ++i) {
      if (!points.empty() && rng() % 10 == 0) points.push_back(points[rng() % points.size()]);
      else points.push_back({47.0 + spread * unit(rng), 9.0 + spread * unit(rng)});
    }
    const NearestPoint grid(points);
    SCOPED_TRACE(::testing::Message() << "round " << round << ", " << count << " points");
    for (int q = 0; q < 60; ++q) {
      const std::size_t k = 1 + rng() % 30;
      const std::size_t except = q % 2 == 0 ? rng() % count : SIZE_MAX;
      LatLon at{47.0 + spread * (3.0 * unit(rng) - 1.0), 9.0 + spread * (3.0 * unit(rng) - 1.0)};
      if (except != SIZE_MAX) at = points[except];  // a point's own neighbours
      ASSERT_EQ(grid.Nearest(at, k, except), WalkNearest(points, at, k, except)) << k;
    }
  }
  EXPECT_TRUE(NearestPoint().Nearest({50.0, 11.0}, 3).empty());
  EXPECT_TRUE(NearestPoint(std::vector<LatLon>{{49.9, 11.5}}).Nearest({49.9, 11.5}, 0).empty());
  EXPECT_EQ(NearestPoint(std::vector<LatLon>{{49.9, 11.5}, {50.0, 11.0}}).Nearest({49.9, 11.5}, 5, 0),
            std::vector<std::size_t>{1});
}

TEST(NearestPoint, NoPointsAndOnePoint) {
  EXPECT_EQ(NearestPoint().Find({50.0, 11.0}), -1);
  EXPECT_EQ(NearestPoint(std::vector<LatLon>{}).Find({50.0, 11.0}), -1);
  const NearestPoint one(std::vector<LatLon>{{49.9, 11.5}});
  EXPECT_EQ(one.Find({0.0, 0.0}), 0);
  // Equal positions: the first one answers.
  const NearestPoint twins(std::vector<LatLon>{{49.9, 11.5}, {50.2, 11.0}, {49.9, 11.5}});
  EXPECT_EQ(twins.Find({49.9, 11.6}), 0);
}

}  // namespace
}  // namespace kw
