/*
 * Judges whether a coordinates file fits a map and gives its positions to the places.
 * CheckCoordinatesFile reads and decodes the file, then compares its place count and checksum with
 * the map, handing the coordinates out only when no fault was found. LengthsAgainstPositions and
 * AttachPositions take such coordinates and pair them with the places by index, so the map must
 * keep the order it had at the check.
 */
#include "kwmap/coordinates_check.h"

#include <sys/stat.h>

#include <cstdio>

#include "kwmap/map_check.h"
#include "text/cp437.h"

namespace kw {

namespace {

// Whether the file at `a` was changed after the one at `b`.
bool NewerThan(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  // An empty path or a file that cannot be queried counts as not newer, so the caller then adds no
  // hint about an unfinished replacement.
  if (b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  if (sa.st_mtim.tv_sec != sb.st_mtim.tv_sec) return sa.st_mtim.tv_sec > sb.st_mtim.tv_sec;
  return sa.st_mtim.tv_nsec > sb.st_mtim.tv_nsec;
}

}  // namespace

CoordinatesCheck CheckCoordinatesFile(const std::string& path, const DraftMap& map, const std::string& mapPath) {
  CoordinatesCheck r;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return r;
  r.present = true;
  if (!S_ISREG(st.st_mode)) {
    r.faults.push_back(path + ": not a regular file");
    return r;
  }
  std::vector<std::uint8_t> bytes;
  std::string error;
  constexpr std::size_t kLimit = kCoordinatesHeaderBytes + kCoordinatesBytesPerPlace * kDraftMaxPlaces;
  if (!ReadWholeFile(path, kLimit, bytes, error)) {
    r.faults.push_back(error);
    return r;
  }
  PlaceCoordinates c;
  if (!DecodeCoordinates(bytes, c, error)) {
    r.faults.push_back(path + ": " + error);
    return r;
  }
  // The counts come first and the checksum is compared only when they agree, so at most one fault
  // arises here and the text added below always lands on it.
  if (c.positions.size() != map.size())
    r.faults.push_back(path + ": " + std::to_string(c.positions.size()) + " places, the map has " +
                       std::to_string(map.size()) + "; it belongs to another map");
  else if (c.checksum != DraftCoordinates(map).checksum)
    r.faults.push_back(path + ": place checksum of another map");
  // Undecodable files have returned already, so this hint goes only to readable coordinates that
  // do not match. The count fault names another map itself, hence the size test in the last
  // branch.
  if (!r.faults.empty() && NewerThan(path, mapPath))
    r.faults.back() += "; it is newer than the map: a replacement of the map and its files did not finish "
                       "(build or import the map again)";
  else if (!r.faults.empty() && c.positions.size() == map.size())
    r.faults.back() += "; it belongs to another map";
  if (r.faults.empty()) r.coordinates = std::move(c);
  return r;
}

std::vector<std::string> LengthsAgainstPositions(const DraftMap& map, const PlaceCoordinates& coordinates,
                                                 std::size_t limit) {
  std::vector<std::string> faults;
  std::size_t more = 0;
  for (std::size_t k = 0; k < map.size() && k < coordinates.positions.size(); ++k) {
    for (const DraftConnection& c : map[k].connections) {
      // Neighbours count from 1, so 0 or a number past the positions has nothing to measure
      // against.
      if (c.neighbour == 0 || c.neighbour > coordinates.positions.size()) continue;
      const double line = GeoDistanceKm(coordinates.positions[k], coordinates.positions[c.neighbour - 1u]);
      const double km = c.length / 100.0;
      // With places 10 km apart, a length under 9.7 km is too short and one over 33 km too long.
      const bool shorter = km < line * (1 - kShorterThanLineShare) - kShorterThanLineKm;
      const bool longer = km > line * kLongerThanLineFactor + kLongerThanLineKm;
      if (!shorter && !longer) continue;
      // Past the limit faults are only counted, and the count becomes one closing line.
      if (faults.size() >= limit) {
        ++more;
        continue;
      }
      char text[64];
      std::snprintf(text, sizeof text, "%.2f km long, its places %.2f km apart", km, line);
      faults.push_back("connection " + std::to_string(k + 1) + " " + Cp437ToUtf8Bytes(map[k].name) + " -> " +
                       std::to_string(c.neighbour) + " " + Cp437ToUtf8Bytes(map[c.neighbour - 1u].name) + ": " +
                       text + (shorter ? ", shorter than the straight line" : ", far longer than the straight line"));
    }
  }
  if (more > 0) faults.push_back(std::to_string(more) + " more connections whose length contradicts the positions");
  return faults;
}

void AttachPositions(DraftMap& map, const PlaceCoordinates& coordinates) {
  for (std::size_t k = 0; k < map.size() && k < coordinates.positions.size(); ++k)
    map[k].position = coordinates.positions[k];
}

}  // namespace kw
