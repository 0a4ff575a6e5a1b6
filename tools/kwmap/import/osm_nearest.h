// The nearest of a fixed set of points under the importer's planar measure
// (longitude differences scaled by the cosine of the mean latitude), found
// through a grid of cells instead of by comparing with every point. The
// answer is exactly that of the plain walk over all points: the point of the
// smallest measure, the first in the given order among equal ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kwmap/import/osm_extract.h"

namespace kw {

// The measure: squared, in degrees, with the longitude difference scaled by
// the cosine of the two points' mean latitude.
double NearSquared(OsmPoint a, OsmPoint b);

class NearestPoint {
 public:
  NearestPoint() = default;
  explicit NearestPoint(const std::vector<OsmPoint>& points);

  // Index of the nearest point, or -1 when there are no points.
  std::ptrdiff_t Find(OsmPoint at) const;

 private:
  std::vector<OsmPoint> points_;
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
