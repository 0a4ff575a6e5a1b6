/*
 * Turns a draft held in memory into the bytes of a map file and puts them on disk together with
 * its side files. DraftFault guards EncodeDraft, and WriteDraftFile encodes first, so a draft
 * outside the format is refused before any file is touched. The coordinates file is then either
 * added to the set or listed for removal, and WriteMapSet replaces the set in one call.
 * Connections name places by their 1-based position in the vector, which is why SortIntoIndexOrder
 * has to renumber them whenever it moves places.
 */
#include "kwmap/map_draft.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <optional>

#include "map/map_writer.h"
#include "platform/file.h"

namespace kw {

// Stops at the first fault, in place order. Names are held one byte per character, so size() is
// the character count. A length needs no check, because every 16-bit value can be stored.
std::string DraftFault(const DraftMap& map) {
  if (map.empty()) return "a map needs at least one place";
  if (map.size() > kDraftMaxPlaces) return "more than 16383 places";
  for (std::size_t k = 0; k < map.size(); ++k) {
    const DraftPlace& p = map[k];
    const std::string where = "place " + std::to_string(k + 1) + ": ";
    if (p.name.size() > kDraftMaxNameLength) return where + "name longer than 40 characters";
    if (p.name.find('\0') != std::string::npos) return where + "name holds a 0 byte";
    if (p.connections.size() > kDraftMaxConnections) return where + "more than 4 connections";
    for (const DraftConnection& c : p.connections) {
      // Numbers start at 1, so 0 is a fault, and the last valid number equals the place count.
      if (c.neighbour == 0 || c.neighbour > map.size())
        return where + "neighbour number " + std::to_string(c.neighbour) + " outside 1.." +
               std::to_string(map.size());
      if (c.roadType > kDraftMaxRoadType) return where + "road type above 28";
      if (c.road.size() > kDraftMaxRoadNameLength) return where + "road name longer than 16 characters";
      if (c.road.find('\0') != std::string::npos) return where + "road name holds a 0 byte";
    }
  }
  return {};
}

bool EncodeDraft(const DraftMap& map, std::vector<std::uint8_t>& out, std::string& error) {
  out.clear();
  error = DraftFault(map);
  if (!error.empty()) return false;
  // The copy keeps the order of places and connections, so the neighbour numbers stay right
  // without translation.
  std::vector<MapWriterPlace> places(map.size());
  for (std::size_t k = 0; k < map.size(); ++k) {
    places[k].name = map[k].name;
    for (const DraftConnection& c : map[k].connections)
      places[k].connections.push_back({c.neighbour, c.length, c.roadType, c.road});
  }
  std::string bytes;
  // The writer can still refuse what DraftFault let through; its reason is passed on and `out`
  // stays empty.
  const MapWriteResult result = BuildMapBytes(places, bytes);
  if (!result.ok()) {
    error = DescribeMapWriteError(result);
    return false;
  }
  out.assign(bytes.begin(), bytes.end());
  return true;
}

bool DraftHasPositions(const DraftMap& map) {
  return !map.empty() && std::all_of(map.begin(), map.end(), [](const DraftPlace& p) { return p.position.has_value(); });
}

PlaceCoordinates DraftCoordinates(const DraftMap& map) {
  PlaceCoordinates c;
  // The checksum asks for places by number from 1, hence the k - 1.
  c.checksum = PlaceNameChecksum(map.size(), [&](std::size_t k) { return std::string_view(map[k - 1].name); });
  c.positions.reserve(map.size());
  // A place without a position would get a default one here, so callers check DraftHasPositions
  // first.
  for (const DraftPlace& p : map) c.positions.push_back(p.position.value_or(GeoPosition{}));
  return c;
}

namespace {

// `natives` and `members` run in parallel: natives[k] is the readable name of members[k], used in
// the error texts. The map is pushed after all side files, which makes it the last member of the
// set.
bool WriteMapSet(const std::string& path, std::string_view mapBytes, const MapSideFiles& sides, std::string& error) {
  std::vector<std::string> natives;
  std::vector<FileSetMember> members;
  for (const auto& [side, bytes] : sides.files) {
    natives.push_back(side);
    members.push_back({std::string(), bytes});
  }
  natives.push_back(path);
  members.push_back({std::string(), mapBytes});
  // All names are converted before the replacement starts, so one unusable name leaves every file
  // as it was.
  for (std::size_t k = 0; k < members.size(); ++k) {
    const std::optional<std::string> name = NativeToPath(natives[k]);
    if (!name) {
      error = "cannot write " + natives[k] + ": the name has no code page 437 form; no file replaced";
      return false;
    }
    members[k].path_cp437 = *name;
  }
  if (const std::optional<FileSetFailure> failed = ReplaceFileSet(members)) {
    error = "cannot write " + natives[failed->member] + ": " + FileStatusText(failed->status, failed->error_number) +
            "; the old map and its files are kept";
    return false;
  }
  // Runs only after the new set is in place. The result is ignored because a stale file often does
  // not exist.
  for (const std::string& stale : sides.stale) std::remove(stale.c_str());
  return true;
}

}  // namespace

bool WriteDraftFile(const DraftMap& map, const std::string& path, std::string& error, MapSideFiles sides) {
  std::vector<std::uint8_t> bytes;
  if (!EncodeDraft(map, bytes, error)) return false;
  // Checks each position present, even when other places lack one and no coordinates file will be
  // written.
  for (const DraftPlace& p : map)
    if (p.position && !GeoPositionValid(*p.position)) {
      error = "a place position outside latitude -90..90, longitude -180..180";
      return false;
    }
  const std::string geoPath = CoordinatesPathFor(path);
  // `sides` is this function's own copy, so adding to it does not change the caller's lists.
  if (DraftHasPositions(map))
    sides.files.insert(sides.files.begin(), {geoPath, EncodeCoordinates(DraftCoordinates(map))});
  else
    sides.stale.push_back(geoPath);
  // A view into `bytes`, which must stay alive and unchanged until WriteMapSet returns.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return WriteMapSet(path, text, sides, error);
}

bool SaveToolFile(const std::string& path, std::string_view bytes, std::string& error) {
  const std::optional<std::string> name = NativeToPath(path);
  if (!name) {
    error = "cannot write " + path + ": the name has no code page 437 form";
    return false;
  }
  int error_number = 0;
  FileStatus status = FileStatus::kOk;
  if (!SaveFileReplacing(*name, bytes, &error_number, &status)) {
    error = "cannot write " + path + ": " + FileStatusText(status, error_number);
    return false;
  }
  return true;
}

void SortIntoIndexOrder(DraftMap& map) {
  std::vector<std::size_t> order(map.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts indices instead of places, since the old positions are needed to renumber the
  // connections.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return CompareStoredNames(map[a].name, map[b].name) < 0;
  });
  // new_id[old index] = new PlaceId
  std::vector<std::uint16_t> new_id(map.size() + 1, 0);
  // Inverts `order`. If old places 1, 2, 3 sort as third, first, second, `order` is {1, 2, 0} and
  // new_id[1] = 3, new_id[2] = 1, new_id[3] = 2. Slot 0 stays unused because numbers start at 1.
  for (std::size_t k = 0; k < order.size(); ++k) new_id[order[k] + 1] = static_cast<std::uint16_t>(k + 1);
  DraftMap sorted;
  sorted.reserve(map.size());
  for (std::size_t old : order) {
    // Moving empties the old name, so this must come after the sort, which compares those names.
    DraftPlace p = std::move(map[old]);
    // A number outside the map is left alone, so DraftFault can still report it.
    for (DraftConnection& c : p.connections)
      if (c.neighbour >= 1 && c.neighbour <= map.size()) c.neighbour = new_id[c.neighbour];
    sorted.push_back(std::move(p));
  }
  map = std::move(sorted);
}

}  // namespace kw
