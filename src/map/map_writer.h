// Builds the exact bytes of a map file from a list of places. The places are
// written in the order given, as places 1..N; putting them into the order of
// the location index is the caller's job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_file.h"

namespace kw {

struct MapWriterConnection {
  PlaceId neighbour = 0;  // 1..N
  std::uint16_t length = 0;
  RoadType roadType = 0;
  std::string roadName;  // CP437, at most 16 characters, no 0 byte
};

struct MapWriterPlace {
  std::string name;  // CP437, at most 40 characters, no 0 byte
  std::vector<MapWriterConnection> connections;  // at most 4
};

enum class MapWriteError : std::uint8_t {
  kNone,
  kNoPlaces,
  kTooManyPlaces,
  kNameTooLong,
  kNameHasZeroByte,
  kRoadNameTooLong,
  kRoadNameHasZeroByte,
  kTooManyConnections,
  kRoadTypeOutOfRange,
  kNeighbourOutOfRange,
  kCannotWrite,  // the file could not be written
};

struct MapWriteResult {
  MapWriteError error = MapWriteError::kNone;
  std::size_t place = 0;       // 1-based place at fault, 0 when none
  std::size_t connection = 0;  // 1-based connection at fault, 0 when none
  int errorNumber = 0;         // errno for kCannotWrite
  bool ok() const { return error == MapWriteError::kNone; }
};

// A readable explanation of a write error (English, for tools and logs).
std::string DescribeMapWriteError(const MapWriteResult& result);

// The map bytes of `places`; `out` is left empty when the places are outside
// the format.
MapWriteResult BuildMapBytes(const std::vector<MapWriterPlace>& places, std::string& out);
MapWriteResult BuildMapBytes(const std::vector<MapWriterPlace>& places, std::vector<std::uint8_t>& out);
// Writes the map to `path_cp437`, replacing an existing file only once the
// new one is complete.
MapWriteResult WriteMapFile(std::string_view path_cp437, const std::vector<MapWriterPlace>& places);

}  // namespace kw
