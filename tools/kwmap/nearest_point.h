// The nearest of a fixed set of points under a planar measure (longitude
// differences scaled by the cosine of the mean latitude), found through a
// grid of cells instead of by comparing with every point. The answers are
// exactly those of the plain walk over all points: the points of the
// smallest measure, the first in the given order among equal ones. Used by
// the importer and by the bundled map's generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kw {

// A position in degrees.
struct LatLon {
  double lat = 0.0;
  double lon = 0.0;
};

// The measure: squared, in degrees, with the longitude difference scaled by
// the cosine of the two points' mean latitude.
double NearSquared(LatLon a, LatLon b);

class NearestPoint {
 public:
  NearestPoint() = default;
  explicit NearestPoint(const std::vector<LatLon>& points);

  // Index of the nearest point, or -1 when there are no points.
  std::ptrdiff_t Find(LatLon at) const;

  // Indices of the `k` nearest points but `except` (SIZE_MAX: none left
  // out), nearest first; fewer when the set has fewer.
  std::vector<std::size_t> Nearest(LatLon at, std::size_t k, std::size_t except = SIZE_MAX) const;

 private:
  // Calls `consider(i)` for every point, cell ring by cell ring around `at`,
  // until `enough(bound)` says that no point beyond the rings visited, all at
  // least `bound` away in the measure, can change the answer.
  template <typename Consider, typename Enough>
  void Walk(LatLon at, Consider consider, Enough enough) const;

  std::vector<LatLon> points_;
  // Point indices cell by cell (row by row of latitude), ascending within a
  // cell; cellStart_[c] .. cellStart_[c + 1] are those of cell c.
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> cellStart_;
  std::size_t rows_ = 0;
  std::size_t columns_ = 0;
  double minLat_ = 0, minLon_ = 0, cellLat_ = 1, cellLon_ = 1;
  double maxLat_ = 0, maxLon_ = 0;
  // Whether the grid's bounds are sound (finite coordinates, latitudes well
  // inside the poles); otherwise every point is compared.
  bool gridded_ = false;
};

}  // namespace kw
