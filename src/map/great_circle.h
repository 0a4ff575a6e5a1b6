// Distances on the earth as a sphere: degrees to radians and the haversine
// formula, written once for the coordinates files, the route map page and
// the map tools.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kw {

// The radius the bundled map and the coordinates files are measured with.
inline constexpr double kEarthRadiusKm = 6371.0;
// The importer measures ways with the mean radius of the IUGG, in metres;
// the lengths of the maps it made stay as they were.
inline constexpr double kImportEarthRadiusMetres = 6371008.8;

inline double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The angle in radians between two points given in degrees, the cosines of
// both latitudes given (callers that meet a point often work them out once).
inline double CentralAngle(double lat1, double lon1, double lat2, double lon2, double cosLat1, double cosLat2) {
  const double p1 = Radians(lat1), p2 = Radians(lat2);
  const double dp = p2 - p1, dl = Radians(lon2 - lon1);
  const double h = std::sin(dp / 2) * std::sin(dp / 2) + cosLat1 * cosLat2 * std::sin(dl / 2) * std::sin(dl / 2);
  return 2 * std::asin(std::min(1.0, std::sqrt(h)));
}

inline double CentralAngle(double lat1, double lon1, double lat2, double lon2) {
  return CentralAngle(lat1, lon1, lat2, lon2, std::cos(Radians(lat1)), std::cos(Radians(lat2)));
}

// The great-circle distance in km on kEarthRadiusKm.
inline double GreatCircleKm(double lat1, double lon1, double lat2, double lon2) {
  return kEarthRadiusKm * CentralAngle(lat1, lon1, lat2, lon2);
}

}  // namespace kw
