// The coordinates file beside a map: latitude and longitude of every place,
// in place order, and a checksum of the places it was made for. The .MAP
// format itself has no positions; a map without this file works as before.
//
// File layout (little-endian, described in docs/coordinates-format.md):
//   offset 0   4 bytes  "KWGE"
//   offset 4   16 bits  format version, 1
//   offset 6   16 bits  N, the map's place count
//   offset 8   32 bits  place checksum of the map (PlaceNameChecksum)
//   offset 12  N x 8    per place 1..N: latitude, longitude (signed 32 bits
//                       each, in 1/10,000,000 degree)
// The file is exactly 12 + 8 x N bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_file.h"

namespace kw {

inline constexpr std::string_view kCoordinatesExtension = ".GEO";
inline constexpr std::uint16_t kCoordinatesVersion = 1;
inline constexpr std::size_t kCoordinatesHeaderBytes = 12;
inline constexpr std::size_t kCoordinatesBytesPerPlace = 8;
// Units per degree of the stored positions.
inline constexpr double kGeoUnitsPerDegree = 1e7;

// A position in 1/10,000,000 degree.
struct GeoPosition {
  std::int32_t lat = 0;
  std::int32_t lon = 0;
  friend bool operator==(const GeoPosition&, const GeoPosition&) = default;
};

// Rounds degrees to the stored units (no range check; see GeoPositionValid).
GeoPosition GeoFromDegrees(double lat, double lon);
inline double LatDegrees(GeoPosition p) { return p.lat / kGeoUnitsPerDegree; }
inline double LonDegrees(GeoPosition p) { return p.lon / kGeoUnitsPerDegree; }
// Latitude -90..90, longitude -180..180.
bool GeoPositionValid(GeoPosition p);
// Great-circle distance in km.
double GeoDistanceKm(GeoPosition a, GeoPosition b);
// Degrees with six decimals, "53.550000" ("-0.000001" keeps its sign).
std::string GeoDegreesText(std::int32_t units);

// CRC-32 (the polynomial of zip and PNG) over the place count (16 bits,
// little-endian) and every stored place name with its 0 byte, in place order.
// It names the places a coordinates file belongs to and stays the same when
// road types are changed in the map.
std::uint32_t PlaceNameChecksum(std::size_t count, const std::function<std::string_view(std::size_t k)>& nameOf);
// The same over the names of an open map with a loaded index.
std::uint32_t PlaceNameChecksum(const MapFile& map);

struct PlaceCoordinates {
  std::uint32_t checksum = 0;
  // Place k at element k - 1.
  std::vector<GeoPosition> positions;

  bool empty() const { return positions.empty(); }
  // k must be 1..size.
  GeoPosition at(PlaceId k) const { return positions[k - 1u]; }
};

// The bytes of a coordinates file.
std::string EncodeCoordinates(const PlaceCoordinates& coordinates);

// Decodes the bytes of a coordinates file: false (and why, in English) when
// the header, the size or a position is wrong.
bool DecodeCoordinates(std::span<const std::uint8_t> bytes, PlaceCoordinates& out, std::string& why);

// "DIR/NAME" or "DIR/NAME.MAP" (any case) -> "DIR/NAME.GEO".
std::string CoordinatesPathFor(std::string_view mapPath);

enum class CoordinatesStatus : std::uint8_t {
  kOk,
  kMissing,   // no coordinates file beside the map
  kDamaged,   // cannot be read or decoded
  kOtherMap,  // place count or checksum of another map
  kNotAFile,  // a directory, device or FIFO under the name
  kTruncated, // a coordinates file whose size does not fit its place count
};

// Reads the coordinates file beside the open map (baseName + ".GEO") and
// checks that it belongs to the map. `why` says what is wrong (English).
CoordinatesStatus LoadPlaceCoordinates(const MapFile& map, PlaceCoordinates& out, std::string& why);

}  // namespace kw
