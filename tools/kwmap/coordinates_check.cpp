/*
 * Decides whether a coordinates file fits a draft map, stopping at the first fault. A path that
 * stat cannot reach is no fault: `present` stays false and `faults` empty, so callers must test
 * both before using `coordinates`. Positions are then attached by index, which relies on equal
 * place order.
 */
#include "kwmap/coordinates_check.h"

#include <sys/stat.h>

#include "kwmap/map_check.h"

namespace kw {

CoordinatesCheck CheckCoordinatesFile(const std::string& path, const DraftMap& map) {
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
  // The size of a file for the largest map allowed; longer ones need not be read.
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
  if (c.positions.size() != map.size())
    r.faults.push_back(path + ": " + std::to_string(c.positions.size()) + " places, the map has " +
                       std::to_string(map.size()) + "; it belongs to another map");
  else if (c.checksum != DraftCoordinates(map).checksum)
    r.faults.push_back(path + ": place checksum of another map");
  if (r.faults.empty()) r.coordinates = std::move(c);
  return r;
}

void AttachPositions(DraftMap& map, const PlaceCoordinates& coordinates) {
  for (std::size_t k = 0; k < map.size() && k < coordinates.positions.size(); ++k)
    map[k].position = coordinates.positions[k];
}

}  // namespace kw
