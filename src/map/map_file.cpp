#include "map/map_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/fatal.h"
#include "platform/system.h"
#include "text/cp437.h"

namespace kw {

namespace {

std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Length of the 0-terminated text at the start of `bytes`, or npos when the
// bytes hold no 0 byte.
std::size_t TextLength(std::span<const std::uint8_t> bytes) {
  // memchr must not see a null pointer, even for an empty span.
  if (bytes.empty()) return std::string::npos;
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(bytes.data(), 0, bytes.size()));
  return end == nullptr ? std::string::npos : static_cast<std::size_t>(end - bytes.data());
}

std::string FaultyMapLine(const MapFile& map) {
  return "Datei " + map.baseName + ".MAP fehlerhaft!";
}

[[noreturn]] void StopFaultyMap(const MapFile& map, MapDamage damage, PlaceId place) {
  std::string message = FaultyMapLine(map);
  message += '\n';
  if (place != 0) {
    message += "Ort Nr. ";
    message += std::to_string(place);
    message += ": ";
  }
  message += MapDamageText(damage);
  FatalStop(message, 1);
}

// The memory guard for the map's tables: the same report the program gives
// for any allocation it cannot make.
void RequireTableMemory(std::uint64_t needed) {
  const std::uint64_t available = AvailableMemory();
  if (available >= needed) return;
  std::string message = "Vorhandener Platz: " + std::to_string(available) + "\n";
  message += u8"Benötigter Platz: "_cp;
  message += std::to_string(needed);
  message += "\nLaufzeitfehler: Zu wenig Speicherplatz vorhanden\nProgramm wird beendet.";
  FatalStop(message, 1);
}

}  // namespace

std::string_view MapDamageText(MapDamage damage) {
  switch (damage) {
    case MapDamage::kNone: return "kein Fehler";
    case MapDamage::kTruncated: return "Datei ist zu kurz";
    case MapDamage::kNoPlaces: return "keine Orte";
    case MapDamage::kTooManyPlaces: return "zu viele Orte";
    case MapDamage::kOffsetOutOfRange: return u8"Satzadresse außerhalb der Datei"_cp;
    case MapDamage::kOffsetsOutOfOrder: return "Satzadressen nicht aufsteigend";
    case MapDamage::kRecordTooLong: return "Eintrag zu lang";
    case MapDamage::kNameTooLong: return "Ortsname zu lang";
    case MapDamage::kTooManyConnections: return "mehr als 4 Verbindungen";
    case MapDamage::kNeighbourOutOfRange: return "Nachbarort nicht vorhanden";
    case MapDamage::kRoadTypeOutOfRange: return u8"unbekannter Straßentyp"_cp;
    case MapDamage::kRoadNameTooLong: return u8"Straßenname zu lang"_cp;
  }
  return "unbekannter Fehler";
}

MapDamage CheckMapIndex(std::span<const std::uint8_t> file, std::vector<std::uint32_t>& offsets) {
  offsets.clear();
  if (file.size() < 2) return MapDamage::kTruncated;
  const std::size_t n = Get16(file.data());
  if (n == 0) return MapDamage::kNoPlaces;
  if (n > kMaxPlaces) return MapDamage::kTooManyPlaces;
  const std::size_t header = 2 + 4 * n;
  if (file.size() < header) return MapDamage::kTruncated;
  offsets.resize(n + 1, 0);
  std::uint64_t previous = 0;
  for (std::size_t k = 1; k <= n; ++k) {
    const std::uint32_t offset = Get32(file.data() + 2 + 4 * (k - 1));
    offsets[k] = offset;
    // Every record holds at least its name's 0 byte, so the offsets rise
    // strictly and the last one lies before the end of the file.
    if (offset < header || offset >= file.size()) return MapDamage::kOffsetOutOfRange;
    if (k > 1) {
      if (offset <= previous) return MapDamage::kOffsetsOutOfOrder;
      if (offset - previous > kMaxRecordSize) return MapDamage::kRecordTooLong;
    }
    previous = offset;
  }
  if (file.size() - previous > kMaxRecordSize) return MapDamage::kRecordTooLong;
  return MapDamage::kNone;
}

MapDamage DecodePlaceRecord(std::span<const std::uint8_t> record, std::uint16_t placeCount, Place& out) {
  const std::size_t name_length = TextLength(record);
  if (name_length == std::string::npos || name_length > kMaxPlaceNameLength) return MapDamage::kNameTooLong;
  out.name.assign(std::string_view(reinterpret_cast<const char*>(record.data()), name_length));
  std::size_t p = name_length + 1;
  std::size_t slot = 0;
  while (p < record.size()) {
    if (slot == kMaxConnections) return MapDamage::kTooManyConnections;
    if (record.size() - p < 6) return MapDamage::kTruncated;
    Connection& c = out.connections[slot];
    c.neighbour = Get16(record.data() + p);
    c.length = Get16(record.data() + p + 2);
    c.roadType = record[p + 4];
    if (c.neighbour > placeCount) return MapDamage::kNeighbourOutOfRange;
    if (c.roadType > kMaxRoadType) return MapDamage::kRoadTypeOutOfRange;
    p += 5;
    const std::size_t road_length = TextLength(record.subspan(p));
    if (road_length == std::string::npos) return MapDamage::kTruncated;
    if (road_length > kMaxRoadNameLength) return MapDamage::kRoadNameTooLong;
    c.roadName.assign(std::string_view(reinterpret_cast<const char*>(record.data() + p), road_length));
    p += road_length + 1;
    ++slot;
  }
  for (; slot < kMaxConnections; ++slot) {
    out.connections[slot].neighbour = 0;
    out.connections[slot].length = 0;
    out.connections[slot].roadType = 0;
    out.connections[slot].roadName.clear();
  }
  return MapDamage::kNone;
}

std::ptrdiff_t RoadTypeByteOffset(std::span<const std::uint8_t> record, int slot) {
  if (slot < 1 || slot > static_cast<int>(kMaxConnections)) return -1;
  const std::size_t name_length = TextLength(record);
  if (name_length == std::string::npos) return -1;
  std::size_t p = name_length + 1;
  for (int j = 1; j < slot; ++j) {
    if (record.size() < p + 6) return -1;
    p += 5;
    const std::size_t road_length = TextLength(record.subspan(p));
    if (road_length == std::string::npos) return -1;
    p += road_length + 1;
  }
  if (record.size() < p + 6) return -1;
  return static_cast<std::ptrdiff_t>(p + 4);
}

MapFile::~MapFile() {
  FreeMapTables(*this);
  CloseMapFile(*this);
}

MapOpenStatus OpenMapFile(MapFile& map, std::string_view mapBaseName) {
  CloseMapFile(map);
  map.baseName.assign(mapBaseName);
  const FileStatus status = map.file.Open(map.baseName + ".MAP", FileShare::kReadWriteDenyWrite);
  if (status == FileStatus::kNotFound) return MapOpenStatus::kNotFound;
  if (status == FileStatus::kLocked) return MapOpenStatus::kLocked;
  if (status != FileStatus::kOk) return MapOpenStatus::kFailed;
  if (map.mapping.Map(map.file) != FileStatus::kOk) {
    map.file.Close();
    return MapOpenStatus::kFailed;
  }
  map.data = map.mapping.data();
  map.size = map.mapping.size();
  return MapOpenStatus::kOk;
}

void CloseMapFile(MapFile& map) {
  map.data = nullptr;
  map.size = 0;
  map.mapping.Unmap();
  map.file.Close();
}

void LoadMapIndex(MapFile& map) {
  FreeMapTables(map);
  const std::span<const std::uint8_t> bytes(map.data, map.size);
  if (bytes.size() >= 2) {
    const std::uint64_t n = Get16(bytes.data());
    if (n != 0) RequireTableMemory(n * kTableBytesPerPlace);
  }
  std::vector<std::uint32_t> offsets;
  const MapDamage damage = CheckMapIndex(bytes, offsets);
  if (damage != MapDamage::kNone) {
    // A map without places gets the faulty-map line alone, without a reason.
    if (damage == MapDamage::kNoPlaces) FatalStop(FaultyMapLine(map), 1);
    StopFaultyMap(map, damage, 0);
  }
  const std::size_t n = offsets.size() - 1;
  map.OffsetTable = std::move(offsets);
  map.placeCount = static_cast<std::uint16_t>(n);
}

void FreeMapTables(MapFile& map) {
  if (map.placeCount != 0 || !map.OffsetTable.empty()) std::vector<std::uint32_t>().swap(map.OffsetTable);
  map.placeCount = 0;
}

std::span<const std::uint8_t> PlaceRecord(const MapFile& map, PlaceId k) {
  if (k == 0 || k > map.placeCount) return {};
  const std::size_t begin = map.OffsetTable[k];
  const std::size_t end = k < map.placeCount ? map.OffsetTable[k + 1] : map.size;
  return {map.data + begin, end - begin};
}

void ReadPlace(const MapFile& map, PlaceId k, Place& out) {
  if (k == 0 || k > map.placeCount) StopFaultyMap(map, MapDamage::kNeighbourOutOfRange, k);
  const MapDamage damage = DecodePlaceRecord(PlaceRecord(map, k), map.placeCount, out);
  if (damage != MapDamage::kNone) StopFaultyMap(map, damage, k);
}

Place ReadPlace(const MapFile& map, PlaceId k) {
  Place place;
  ReadPlace(map, k, place);
  return place;
}

PlaceName ReadRawName(const MapFile& map, PlaceId k) {
  if (k == 0 || k > map.placeCount) StopFaultyMap(map, MapDamage::kNeighbourOutOfRange, k);
  const auto record = PlaceRecord(map, k);
  const std::size_t length = TextLength(record);
  if (length == std::string::npos || length > kMaxPlaceNameLength) StopFaultyMap(map, MapDamage::kNameTooLong, k);
  return PlaceName(std::string_view(reinterpret_cast<const char*>(record.data()), length));
}


bool WriteRoadType(MapFile& map, PlaceId k, int slot, RoadType type) {
  if (type > kMaxRoadType || k == 0 || k > map.placeCount) return false;
  const auto record = PlaceRecord(map, k);
  const std::ptrdiff_t at = RoadTypeByteOffset(record, slot);
  if (at < 0) return false;
  const std::byte value{type};
  // A failed write leaves the byte as it was; the caller tells the user.
  return map.file.WriteAt(map.OffsetTable[k] + static_cast<std::uint64_t>(at), std::span(&value, 1));
}

bool ReloadMap(MapFile& map, std::string_view mapBaseName, const MapReloadHooks& hooks) {
  const std::string base(mapBaseName);
  FreeMapTables(map);
  CloseMapFile(map);
  if (hooks.reassignSubstitutionFile) hooks.reassignSubstitutionFile(base);
  if (hooks.resetLastSearch) hooks.resetLastSearch();
  const bool opened = hooks.openMap ? hooks.openMap(map, base) : OpenMapFile(map, base) == MapOpenStatus::kOk;
  if (!opened || !map.file.IsOpen()) {
    CloseMapFile(map);
    return false;
  }
  LoadMapIndex(map);
  if (hooks.readMapConfiguration) hooks.readMapConfiguration(base);
  return true;
}

}  // namespace kw
