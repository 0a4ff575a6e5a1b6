/*
 * Converts positions between degrees and fixed-point integers, and stores one position per map
 * place in a small binary file beside the map. EncodeCoordinates and DecodeCoordinates agree on a
 * little-endian layout: magic, version, place count, checksum, then latitude and longitude of each
 * place in place order. The file holds no names, so a CRC over the map's place count and names
 * ties it to its map. LoadPlaceCoordinates reads the file, decodes it, then compares count and
 * checksum with the map, whose index must already be loaded.
 */
#include "map/place_coordinates.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "map/great_circle.h"
#include "platform/file.h"

namespace kw {
namespace {

// Its four bytes fix the offsets 4, 6 and 8 at which DecodeCoordinates reads version, count and
// checksum.
constexpr std::string_view kMagic = "KWGE";
// Largest coordinates file: the header and the most places a map holds.
constexpr std::size_t kMaxCoordinatesBytes = kCoordinatesHeaderBytes + kCoordinatesBytesPerPlace * kMaxPlaces;
// 90 degrees at 10,000,000 units per degree. The longitude limit plus one, 1800000001, still fits
// in 32 signed bits, which GeoFromDegrees needs for its out-of-range marks.
constexpr std::int32_t kMaxLatUnits = 900000000;
constexpr std::int32_t kMaxLonUnits = 1800000000;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // Works from the lowest bit up, the reflected form of CRC-32. For n = 128 seven shifts bring c
    // to 1, and the eighth step gives 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

void CrcAdd(std::uint32_t& crc, std::string_view bytes) {
  for (char ch : bytes) crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
}

void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}
// The span does not check its index, so callers must have made sure that the bytes are there.
std::uint16_t Get16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace

GeoPosition GeoFromDegrees(double lat, double lon) {
  const auto units = [](double degrees, std::int32_t limit) {
    const double v = std::round(degrees * kGeoUnitsPerDegree);
    // Out-of-range input is clamped just past the limit, so it stays invalid
    // instead of overflowing.
    if (!(v >= -limit)) return v < 0 || std::isnan(v) ? -limit - 1 : limit + 1;
    if (v > limit) return limit + 1;
    return static_cast<std::int32_t>(v);
  };
  return {units(lat, kMaxLatUnits), units(lon, kMaxLonUnits)};
}

bool GeoPositionValid(GeoPosition p) {
  return p.lat >= -kMaxLatUnits && p.lat <= kMaxLatUnits && p.lon >= -kMaxLonUnits && p.lon <= kMaxLonUnits;
}

double GeoDistanceKm(GeoPosition a, GeoPosition b) {
  return GreatCircleKm(LatDegrees(a), LonDegrees(a), LatDegrees(b), LonDegrees(b));
}

std::string GeoDegreesText(std::int32_t units) {
  // Six decimals of the seven stored, rounded half away from zero.
  const std::int64_t v = units;
  const bool negative = v < 0;
  // Widened to 64 bits before taking the absolute value, since the lowest 32-bit value has no
  // positive counterpart. 525200066 gives 52520007 and the text 52.520007.
  const std::int64_t micro = (std::llabs(v) + 5) / 10;
  std::string frac = std::to_string(micro % 1000000);
  frac.insert(0, 6 - frac.size(), '0');
  // A value that rounds to zero loses its sign: -4 gives 0.000000, while -5 gives -0.000001.
  return std::string(negative && micro != 0 ? "-" : "") + std::to_string(micro / 1000000) + "." + frac;
}

std::uint32_t PlaceNameChecksum(std::size_t count, const std::function<std::string_view(std::size_t k)>& nameOf) {
  std::uint32_t crc = 0xFFFFFFFFu;
  std::string head;
  Put16(head, static_cast<std::uint16_t>(count));
  CrcAdd(crc, head);
  for (std::size_t k = 1; k <= count; ++k) {
    CrcAdd(crc, nameOf(k));
    // The 0 byte ends each name, so that "AB", "C" and "A", "BC" give different checksums.
    CrcAdd(crc, std::string_view("\0", 1));
  }
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t PlaceNameChecksum(const MapFile& map) {
  // Holds the current name outside the lambda, because the returned view points into it. One
  // buffer is enough: each view is used up before the next name is fetched.
  PlaceName name;
  return PlaceNameChecksum(map.placeCount, [&](std::size_t k) {
    name = ReadRawName(map, static_cast<PlaceId>(k));
    return name.view();
  });
}

std::string EncodeCoordinates(const PlaceCoordinates& coordinates) {
  std::string out(kMagic);
  Put16(out, kCoordinatesVersion);
  // Nothing is checked here; DecodeCoordinates refuses an empty list or one above kMaxPlaces.
  Put16(out, static_cast<std::uint16_t>(coordinates.positions.size()));
  Put32(out, coordinates.checksum);
  for (const GeoPosition& p : coordinates.positions) {
    // Negative values are stored as two's complement, so -1 becomes four 0xFF bytes and the cast
    // in DecodeCoordinates restores it.
    Put32(out, static_cast<std::uint32_t>(p.lat));
    Put32(out, static_cast<std::uint32_t>(p.lon));
  }
  return out;
}

bool DecodeCoordinates(std::span<const std::uint8_t> bytes, PlaceCoordinates& out, std::string& why) {
  // On failure `out` stays empty, as the positions are gathered in a local and moved over only
  // once the last one has passed.
  out = {};
  // The length test must come first, as it covers the magic and the header fields read below.
  if (bytes.size() < kCoordinatesHeaderBytes ||
      std::string_view(reinterpret_cast<const char*>(bytes.data()), kMagic.size()) != kMagic) {
    why = "not a coordinates file";
    return false;
  }
  const std::uint16_t version = Get16(bytes, 4);
  if (version != kCoordinatesVersion) {
    why = "coordinates format version " + std::to_string(version) + " (this program reads version 1)";
    return false;
  }
  const std::size_t count = Get16(bytes, 6);
  if (count == 0 || count > kMaxPlaces) {
    why = "place count " + std::to_string(count) + " outside 1..16383";
    return false;
  }
  const std::size_t expected = kCoordinatesHeaderBytes + kCoordinatesBytesPerPlace * count;
  if (bytes.size() != expected) {
    why = "file size " + std::to_string(bytes.size()) + " bytes, " + std::to_string(expected) + " for " +
          std::to_string(count) + " places";
    return false;
  }
  PlaceCoordinates c;
  c.checksum = Get32(bytes, 8);
  c.positions.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = kCoordinatesHeaderBytes + kCoordinatesBytesPerPlace * k;
    GeoPosition& p = c.positions[k];
    p.lat = static_cast<std::int32_t>(Get32(bytes, at));
    p.lon = static_cast<std::int32_t>(Get32(bytes, at + 4));
    if (!GeoPositionValid(p)) {
      why = "place " + std::to_string(k + 1) + ": position outside latitude -90..90, longitude -180..180";
      return false;
    }
  }
  out = std::move(c);
  return true;
}

std::string CoordinatesPathFor(std::string_view mapPath) {
  std::string base(mapPath);
  if (base.size() > 4) {
    const std::string_view ext = std::string_view(base).substr(base.size() - 4);
    bool isMap = ext[0] == '.';
    // Clearing bit 0x20 turns lower-case letters into capitals, so ".map" matches too. Another
    // extension is kept and the new one appended.
    for (std::size_t i = 1; i < 4 && isMap; ++i)
      isMap = (ext[i] & ~0x20) == ".MAP"[i];
    if (isMap) base.resize(base.size() - 4);
  }
  return base + std::string(kCoordinatesExtension);
}

CoordinatesStatus LoadPlaceCoordinates(const MapFile& map, PlaceCoordinates& out, std::string& why) {
  out = {};
  std::string bytes;
  const std::string path = map.baseName + std::string(kCoordinatesExtension);
  const FileStatus status = ReadWholeFile(path, FileShare::kReadOnlyDenyWrite, bytes, kMaxCoordinatesBytes + 1);
  if (status == FileStatus::kNotFound) {
    why = "no coordinates file " + path;
    return CoordinatesStatus::kMissing;
  }
  if (status == FileStatus::kIsDirectory || status == FileStatus::kNotRegular) {
    why = path + " is not a regular file";
    return CoordinatesStatus::kNotAFile;
  }
  if (status != FileStatus::kOk) {
    why = "cannot read " + path;
    return CoordinatesStatus::kDamaged;
  }
  PlaceCoordinates c;
  if (!DecodeCoordinates({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, c, why)) {
    // The status hangs on the wording of the size message in DecodeCoordinates, so both must
    // change together. It is tested before the path is put in front.
    const bool sizeWrong = why.starts_with("file size");
    why = path + ": " + why;
    return sizeWrong ? CoordinatesStatus::kTruncated : CoordinatesStatus::kDamaged;
  }
  // The count is compared first, so the names are read only when it matches.
  if (c.positions.size() != map.placeCount || c.checksum != PlaceNameChecksum(map)) {
    why = path + " belongs to another map";
    return CoordinatesStatus::kOtherMap;
  }
  out = std::move(c);
  return CoordinatesStatus::kOk;
}

}  // namespace kw
