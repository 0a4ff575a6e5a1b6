#include "kwmap/nearest_point.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "map/great_circle.h"

namespace kw {

namespace {

// Bounds are widened by this share so that rounding in the measure never
// makes a point beyond a bound compare as near as one inside it.
constexpr double kBoundSlack = 1e-9;
constexpr double kGapSlack = 1e-9;  // degrees

}  // namespace

double NearSquared(LatLon a, LatLon b) {
  const double x = (b.lon - a.lon) * std::cos(Radians((a.lat + b.lat) / 2));
  const double y = b.lat - a.lat;
  return x * x + y * y;
}

NearestPoint::NearestPoint(const std::vector<LatLon>& points) : points_(points) {
  if (points_.empty()) return;
  minLat_ = maxLat_ = points_[0].lat;
  minLon_ = maxLon_ = points_[0].lon;
  for (const LatLon& p : points_) {
    if (!std::isfinite(p.lat) || !std::isfinite(p.lon)) return;
    minLat_ = std::min(minLat_, p.lat);
    maxLat_ = std::max(maxLat_, p.lat);
    minLon_ = std::min(minLon_, p.lon);
    maxLon_ = std::max(maxLon_, p.lon);
  }
  if (minLat_ < -85.0 || maxLat_ > 85.0) return;
  // About two points per cell, the cells about as high as wide in degrees.
  const double height = std::max(maxLat_ - minLat_, 1e-9);
  const double width = std::max(maxLon_ - minLon_, 1e-9);
  const double cells = std::max(1.0, static_cast<double>(points_.size()) / 2.0);
  // Rows times columns stays near the number of cells wanted, also when the
  // points lie on a line (a box of almost no height or width would otherwise
  // make millions of empty cells, each ring of them visited by every query).
  const double maxCells = std::min(cells, 4096.0 * 4096.0);
  rows_ = static_cast<std::size_t>(std::clamp(std::round(std::sqrt(maxCells * height / width)), 1.0, maxCells));
  columns_ = static_cast<std::size_t>(
      std::clamp(std::ceil(maxCells / static_cast<double>(rows_)), 1.0, maxCells));
  cellLat_ = height / static_cast<double>(rows_);
  cellLon_ = width / static_cast<double>(columns_);
  std::vector<std::uint32_t> cellOf(points_.size());
  cellStart_.assign(rows_ * columns_ + 1, 0);
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const auto row = std::min(rows_ - 1, static_cast<std::size_t>((points_[i].lat - minLat_) / cellLat_));
    const auto column = std::min(columns_ - 1, static_cast<std::size_t>((points_[i].lon - minLon_) / cellLon_));
    cellOf[i] = static_cast<std::uint32_t>(row * columns_ + column);
    ++cellStart_[cellOf[i] + 1];
  }
  for (std::size_t c = 0; c < rows_ * columns_; ++c) cellStart_[c + 1] += cellStart_[c];
  order_.resize(points_.size());
  std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (std::size_t i = 0; i < points_.size(); ++i) order_[fill[cellOf[i]]++] = static_cast<std::uint32_t>(i);
  gridded_ = true;
}

template <typename Consider, typename Enough>
void NearestPoint::Walk(LatLon at, Consider consider, Enough enough) const {
  if (!gridded_ || !std::isfinite(at.lat) || !std::isfinite(at.lon) || std::abs(at.lat) > 85.0) {
    for (std::uint32_t i = 0; i < points_.size(); ++i) consider(i);
    return;
  }
  // The smallest cosine of a mean latitude of `at` and any point.
  const double cosine = std::min(std::cos(Radians((at.lat + minLat_) / 2)), std::cos(Radians((at.lat + maxLat_) / 2)));
  const auto clampIndex = [](double v, std::size_t n) {
    if (!(v > 0)) return std::ptrdiff_t{0};
    return static_cast<std::ptrdiff_t>(std::min(static_cast<double>(n - 1), std::floor(v)));
  };
  const std::ptrdiff_t row = clampIndex((at.lat - minLat_) / cellLat_, rows_);
  const std::ptrdiff_t column = clampIndex((at.lon - minLon_) / cellLon_, columns_);
  const auto rows = static_cast<std::ptrdiff_t>(rows_);
  const auto columns = static_cast<std::ptrdiff_t>(columns_);
  const auto visit = [&](std::ptrdiff_t r, std::ptrdiff_t c) {
    if (r < 0 || r >= rows || c < 0 || c >= columns) return;
    const std::size_t cell = static_cast<std::size_t>(r) * columns_ + static_cast<std::size_t>(c);
    for (std::uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) consider(order_[k]);
  };
  for (std::ptrdiff_t ring = 0;; ++ring) {
    if (ring == 0) {
      visit(row, column);
    } else {
      for (std::ptrdiff_t c = column - ring; c <= column + ring; ++c) {
        visit(row - ring, c);
        visit(row + ring, c);
      }
      for (std::ptrdiff_t r = row - ring + 1; r <= row + ring - 1; ++r) {
        visit(r, column - ring);
        visit(r, column + ring);
      }
    }
    const bool allRows = row - ring <= 0 && row + ring >= rows - 1;
    const bool allColumns = column - ring <= 0 && column + ring >= columns - 1;
    if (allRows && allColumns) break;
    // Every point not yet seen lies beyond the block of cells visited so far,
    // across a row or a column boundary of it.
    const double inf = std::numeric_limits<double>::infinity();
    const double below = row - ring <= 0 ? inf : at.lat - (minLat_ + static_cast<double>(row - ring) * cellLat_);
    const double above = row + ring >= rows - 1 ? inf : (minLat_ + static_cast<double>(row + ring + 1) * cellLat_) - at.lat;
    const double left = column - ring <= 0 ? inf : at.lon - (minLon_ + static_cast<double>(column - ring) * cellLon_);
    const double right =
        column + ring >= columns - 1 ? inf : (minLon_ + static_cast<double>(column + ring + 1) * cellLon_) - at.lon;
    // Less a tenth of a millimetre, for the rounding of the cell bounds.
    const double latGap = std::max(0.0, std::min(below, above) - kGapSlack);
    const double lonGap = std::max(0.0, std::min(left, right) - kGapSlack) * std::max(0.0, cosine);
    if (enough(std::min(latGap * latGap, lonGap * lonGap) * (1.0 - kBoundSlack))) break;
  }
}

std::ptrdiff_t NearestPoint::Find(LatLon at) const {
  std::ptrdiff_t best = -1;
  double bestValue = 0;
  Walk(
      at,
      [&](std::uint32_t i) {
        const double v = NearSquared(at, points_[i]);
        if (best < 0 || v < bestValue || (v == bestValue && static_cast<std::ptrdiff_t>(i) < best)) {
          best = static_cast<std::ptrdiff_t>(i);
          bestValue = v;
        }
      },
      [&](double bound) { return best >= 0 && bound > bestValue; });
  return best;
}

std::vector<std::size_t> NearestPoint::Nearest(LatLon at, std::size_t k, std::size_t except) const {
  // The k best so far, ordered by measure, then index.
  std::vector<std::pair<double, std::size_t>> best;
  if (k == 0) return {};
  Walk(
      at,
      [&](std::uint32_t i) {
        if (i == except) return;
        const std::pair<double, std::size_t> entry{NearSquared(at, points_[i]), i};
        if (best.size() == k && !(entry < best.back())) return;
        best.insert(std::upper_bound(best.begin(), best.end(), entry), entry);
        if (best.size() > k) best.pop_back();
      },
      [&](double bound) { return best.size() == k && bound > best.back().first; });
  std::vector<std::size_t> ids;
  for (const auto& entry : best) ids.push_back(entry.second);
  return ids;
}

}  // namespace kw
