/*
 * Turns a list of places into the bytes of a road map file and saves them. The whole list is
 * checked before the first byte is built, so a refused list gives empty output and leaves the disk
 * untouched. The offset table is laid down first as a gap and filled in while the records are
 * appended behind it. Errors travel back as a MapWriteResult, whose place and connection numbers
 * count from 1, with 0 for none.
 */
#include "map/map_writer.h"

#include "platform/file.h"

namespace kw {

namespace {

void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// Overwrites four bytes that must already exist, unlike Put16, which appends.
void Put32(std::string& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Stops at the first error; r.place and r.connection follow the loops, so they already name the
// spot when it returns.
MapWriteResult Check(const std::vector<MapWriterPlace>& places) {
  MapWriteResult r;
  if (places.empty()) {
    r.error = MapWriteError::kNoPlaces;
    return r;
  }
  if (places.size() > kMaxPlaces) {
    r.error = MapWriteError::kTooManyPlaces;
    return r;
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    const MapWriterPlace& p = places[i];
    r.place = i + 1;
    // A 0 byte inside a name would end it early for the reader, which would take the rest for
    // connections.
    if (p.name.size() > kMaxPlaceNameLength) r.error = MapWriteError::kNameTooLong;
    else if (p.name.find('\0') != std::string::npos) r.error = MapWriteError::kNameHasZeroByte;
    else if (p.connections.size() > kMaxConnections) r.error = MapWriteError::kTooManyConnections;
    if (r.error != MapWriteError::kNone) return r;
    for (std::size_t j = 0; j < p.connections.size(); ++j) {
      const MapWriterConnection& c = p.connections[j];
      r.connection = j + 1;
      // Compared with the full list, so a connection may lead to a place that comes later. Number
      // 0 is refused because it marks an empty slot.
      if (c.neighbour == 0 || c.neighbour > places.size()) r.error = MapWriteError::kNeighbourOutOfRange;
      else if (c.roadType > kMaxRoadType) r.error = MapWriteError::kRoadTypeOutOfRange;
      else if (c.roadName.size() > kMaxRoadNameLength) r.error = MapWriteError::kRoadNameTooLong;
      else if (c.roadName.find('\0') != std::string::npos) r.error = MapWriteError::kRoadNameHasZeroByte;
      if (r.error != MapWriteError::kNone) return r;
    }
    // Otherwise an error in the next place's name would also name a connection.
    r.connection = 0;
  }
  r.place = 0;
  return r;
}

}  // namespace

// Builds a suffix such as " (place 3, connection 2)", which is left out for errors of the whole
// list.
std::string DescribeMapWriteError(const MapWriteResult& result) {
  std::string where;
  if (result.place != 0) where = " (place " + std::to_string(result.place);
  if (result.connection != 0) where += ", connection " + std::to_string(result.connection);
  if (result.place != 0) where += ")";
  switch (result.error) {
    case MapWriteError::kNone: return "no error";
    case MapWriteError::kNoPlaces: return "a map needs at least one place";
    case MapWriteError::kTooManyPlaces: return "more than 16383 places";
    case MapWriteError::kNameTooLong: return "place name longer than 40 characters" + where;
    case MapWriteError::kNameHasZeroByte: return "place name contains a 0 byte" + where;
    case MapWriteError::kRoadNameTooLong: return "road name longer than 16 characters" + where;
    case MapWriteError::kRoadNameHasZeroByte: return "road name contains a 0 byte" + where;
    case MapWriteError::kTooManyConnections: return "more than 4 connections" + where;
    case MapWriteError::kRoadTypeOutOfRange: return "road type above 28" + where;
    case MapWriteError::kNeighbourOutOfRange: return "neighbour is not a place of the map" + where;
    case MapWriteError::kCannotWrite: return "cannot write the file (errno " + std::to_string(result.errorNumber) + ")";
  }
  return "unknown error";
}

MapWriteResult BuildMapBytes(const std::vector<MapWriterPlace>& places, std::string& out) {
  out.clear();
  const MapWriteResult r = Check(places);
  if (!r.ok()) return r;
  const std::size_t n = places.size();
  // Only an estimate of 32 bytes per record; longer ones make the string grow.
  out.reserve(2 + 4 * n + n * 32);
  Put16(out, static_cast<std::uint16_t>(n));
  out.resize(2 + 4 * n);
  for (std::size_t i = 0; i < n; ++i) {
    // The current length is where this record begins. With 2 places the first starts at 10; if it
    // is "Ulm" without connections it takes 4 bytes, and the second starts at 14.
    Put32(out, 2 + 4 * i, static_cast<std::uint32_t>(out.size()));
    const MapWriterPlace& p = places[i];
    out += p.name;
    out += '\0';
    // The limits in Check bound the record without a test here: 41 bytes of name and 4 connections
    // of 22 bytes make 129, which is kMaxRecordSize.
    for (const MapWriterConnection& c : p.connections) {
      Put16(out, c.neighbour);
      Put16(out, c.length);
      out += static_cast<char>(c.roadType);
      out += c.roadName;
      out += '\0';
    }
  }
  return r;
}

MapWriteResult BuildMapBytes(const std::vector<MapWriterPlace>& places, std::vector<std::uint8_t>& out) {
  std::string bytes;
  const MapWriteResult r = BuildMapBytes(places, bytes);
  // After an error `bytes` is empty, so old content of `out` is dropped here too.
  out.assign(bytes.begin(), bytes.end());
  return r;
}

MapWriteResult WriteMapFile(std::string_view path_cp437, const std::vector<MapWriterPlace>& places) {
  std::string bytes;
  MapWriteResult r = BuildMapBytes(places, bytes);
  if (!r.ok()) return r;
  int error = 0;
  if (!SaveFileReplacing(path_cp437, bytes, &error)) {
    r.error = MapWriteError::kCannotWrite;
    r.errorNumber = error;
  }
  return r;
}

}  // namespace kw
