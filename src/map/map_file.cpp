/*
 * Loads a map file whole into memory, checks it and hands out its places. The file holds a place
 * count, a table of offsets and one record for each place; opening reads the bytes, and
 * LoadMapIndex then checks the table and stores it, which has to happen before a place is read.
 * Records are decoded anew at each request, and damage met on the way ends the program with a
 * message. The one change made to a file is a single road type byte, written under an exclusive
 * lock after the record on disk was compared with the one in memory.
 */
#include "map/map_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/fatal.h"
#include "platform/system.h"
#include "text/cp437.h"

namespace kw {

namespace {

// Low byte first: the bytes 0x34 0x12 give 0x1234.
std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Low byte first as well. Each byte is widened before its shift, so that the top one does not land
// in the sign bit of an int.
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

// Place 0 stands for damage of the file as a whole; the line with the place number is then left
// out.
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
    case MapDamage::kFileTooLarge: return "Datei ist zu lang";
    case MapDamage::kFileChanged: return u8"Datei wurde seit dem Laden verändert"_cp;
  }
  // Reached by a value outside the enumeration, as each case above returns.
  return "unbekannter Fehler";
}

// Checks the file's frame without looking into the records. The offsets are numbered from 1 like
// the places, and entry 0 stays 0. After a failure the vector may be partly filled, so it counts
// only with kNone.
MapDamage CheckMapIndex(std::span<const std::uint8_t> file, std::vector<std::uint32_t>& offsets) {
  offsets.clear();
  if (file.size() < 2) return MapDamage::kTruncated;
  if (file.size() > kMaxMapFileSize) return MapDamage::kFileTooLarge;
  const std::size_t n = Get16(file.data());
  if (n == 0) return MapDamage::kNoPlaces;
  if (n > kMaxPlaces) return MapDamage::kTooManyPlaces;
  // Two bytes of count and four for each place: 3 places give 14, with table entries at 2, 6 and
  // 10, and byte 14 is the first one a record may start at.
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
      // A record's length is known only from the start of the next one, so this tests the record
      // before k; the last one is measured against the end of the file after the loop. PlaceRecord
      // and the fixed buffer in FileStillHolds rely on these checks.
      if (offset - previous > kMaxRecordSize) return MapDamage::kRecordTooLong;
    }
    previous = offset;
  }
  if (file.size() - previous > kMaxRecordSize) return MapDamage::kRecordTooLong;
  return MapDamage::kNone;
}

// A record is the name with its 0 byte, then the connections: neighbour and length of two bytes
// each, one byte of road type, and the road name with its 0 byte. On damage, out may already hold
// part of the new place, so it counts only with kNone.
MapDamage DecodePlaceRecord(std::span<const std::uint8_t> record, std::uint16_t placeCount, Place& out) {
  const std::size_t name_length = TextLength(record);
  if (name_length == std::string::npos || name_length > kMaxPlaceNameLength) return MapDamage::kNameTooLong;
  out.name.assign(std::string_view(reinterpret_cast<const char*>(record.data()), name_length));
  std::size_t p = name_length + 1;
  std::size_t slot = 0;
  while (p < record.size()) {
    // Tested while bytes are left, so even a single byte after the last allowed connection is
    // refused.
    if (slot == kMaxConnections) return MapDamage::kTooManyConnections;
    // The five fixed bytes and the 0 byte of an empty road name are the least a connection can
    // have. After the name "Ulm" p is 4, and such a shortest connection moves it to 10.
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
  // The caller may pass a Place that held another record before; without this its old connections
  // would remain in the unused slots.
  for (; slot < kMaxConnections; ++slot) {
    out.connections[slot].neighbour = 0;
    out.connections[slot].length = 0;
    out.connections[slot].roadType = 0;
    out.connections[slot].roadName.clear();
  }
  return MapDamage::kNone;
}

// Counts slots from 1 and walks over the connections before the wanted one, since road names
// differ in length. Gives -1 for a slot the record does not have. With the name "Ulm", slot 1 has
// its type byte at 8; if its road name is empty, slot 2 has it at 14.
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
  // The wanted connection must have its smallest size of six bytes too. Its type byte follows the
  // two bytes of neighbour and the two of length, hence the 4 below.
  if (record.size() < p + 6) return -1;
  return static_cast<std::ptrdiff_t>(p + 4);
}

MapFile::~MapFile() {
  FreeMapTables(*this);
  CloseMapFile(*this);
}

std::string_view MapOpenFailureText(MapOpenStatus status) {
  switch (status) {
    case MapOpenStatus::kOk: return "";
    case MapOpenStatus::kNotFound: return "Die Datei ist nicht vorhanden.";
    case MapOpenStatus::kLocked: return u8"Ein anderes Programm ändert die Datei gerade."_cp;
    case MapOpenStatus::kFailed: return "Die Datei kann nicht gelesen werden.";
    case MapOpenStatus::kNoAccess: return u8"Keine Leseberechtigung für die Datei."_cp;
    case MapOpenStatus::kNotRegular: return u8"Keine gewöhnliche Datei (Verzeichnis, Gerät oder Pipe)."_cp;
  }
  return "";
}

namespace {

MapOpenStatus MapOpenStatusFor(FileStatus status) {
  switch (status) {
    case FileStatus::kOk: return MapOpenStatus::kOk;
    case FileStatus::kNotFound: return MapOpenStatus::kNotFound;
    case FileStatus::kLocked: return MapOpenStatus::kLocked;
    case FileStatus::kNoAccess: return MapOpenStatus::kNoAccess;
    // A directory and other things that are not plain files share one status, because one message
    // covers them all.
    case FileStatus::kIsDirectory:
    case FileStatus::kNotRegular: return MapOpenStatus::kNotRegular;
    case FileStatus::kIoError:
    case FileStatus::kNotOpen: return MapOpenStatus::kFailed;
  }
  return MapOpenStatus::kFailed;
}

// Reads the whole file, but never more than one byte beyond the largest map,
// so that a huge file under the name is refused as faulty instead of filling
// the memory. False on a read error.
bool ReadMapBytes(File& file, std::vector<std::uint8_t>& out) {
  out.clear();
  const auto size = file.Size();
  if (!size) return false;
  // The one byte beyond the size shows whether the file has grown: if it is filled, there was more
  // to read. A file taken as 100 bytes that now has 150 fills the 101, the buffer grows to 202,
  // and the reading ends at 150. A file over the limit ends with kMaxMapFileSize + 1 bytes, which
  // CheckMapIndex refuses as too large.
  out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(*size, kMaxMapFileSize) + 1));
  std::size_t done = 0;
  while (done < out.size()) {
    const std::ptrdiff_t n = file.ReadAt(done, std::as_writable_bytes(std::span(out).subspan(done)));
    if (n < 0) return false;
    // Nothing more to read is the normal end; a shorter read than asked for just leads to another
    // pass.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    // A file that grew since its size was taken is read on, up to the limit.
    if (done == out.size() && out.size() <= kMaxMapFileSize) out.resize(std::min(out.size() * 2, kMaxMapFileSize + 1));
  }
  out.resize(done);
  out.shrink_to_fit();
  return true;
}

}  // namespace

// Leaves the index tables alone: after a successful open, placeCount and OffsetTable still belong
// to the map before until LoadMapIndex runs. The base name stays set even when opening fails.
MapOpenStatus OpenMapFile(MapFile& map, std::string_view mapBaseName) {
  CloseMapFile(map);
  map.baseName.assign(mapBaseName);
  const MapOpenStatus status = MapOpenStatusFor(map.file.Open(map.baseName + ".MAP", FileShare::kReadWriteDenyWrite));
  if (status != MapOpenStatus::kOk) return status;
  if (!ReadMapBytes(map.file, map.contents)) {
    // The failed read may have left bytes in contents; closing drops them together with the open
    // file.
    CloseMapFile(map);
    return MapOpenStatus::kFailed;
  }
  // data pointing at the map's own contents is the sign by which the write functions know that
  // these bytes came from the file.
  map.data = map.contents.data();
  map.size = map.contents.size();
  // The whole map is in memory now: another program may write a road type
  // meanwhile (the write checks its record against the file first).
  map.file.ReleaseShared();
  return MapOpenStatus::kOk;
}

void CloseMapFile(MapFile& map) {
  map.data = nullptr;
  map.size = 0;
  // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
  std::vector<std::uint8_t>().swap(map.contents);
  map.file.Close();
}

// Ends the program on any damage, so a return means that the table is complete and checked. The
// map's fields are filled only after that check.
void LoadMapIndex(MapFile& map) {
  FreeMapTables(map);
  const std::span<const std::uint8_t> bytes(map.data, map.size);
  if (bytes.size() >= 2) {
    const std::uint64_t n = Get16(bytes.data());
    // Asked before CheckMapIndex, which already allocates the offset table. A count of 0 needs no
    // memory and is reported as damage below.
    if (n != 0) RequireTableMemory(n * kTableBytesPerPlace);
  }
  std::vector<std::uint32_t> offsets;
  const MapDamage damage = CheckMapIndex(bytes, offsets);
  // A map without places (a file of zeros) gets its reason line as every
  // other damage does.
  if (damage != MapDamage::kNone) StopFaultyMap(map, damage, 0);
  // One less than the size, because entry 0 belongs to no place.
  const std::size_t n = offsets.size() - 1;
  map.OffsetTable = std::move(offsets);
  map.placeCount = static_cast<std::uint16_t>(n);
}

// Gives the table's memory back and may be called again on a map that has none.
void FreeMapTables(MapFile& map) {
  if (map.placeCount != 0 || !map.OffsetTable.empty()) std::vector<std::uint32_t>().swap(map.OffsetTable);
  map.placeCount = 0;
}

// Returns a view into the map's bytes, which ends with CloseMapFile. A record reaches to the start
// of the next one and the last to the end of the file: offsets 14 and 30 in a file of 50 bytes
// give lengths of 16 and 20. A number outside 1..placeCount gives an empty view.
std::span<const std::uint8_t> PlaceRecord(const MapFile& map, PlaceId k) {
  if (k == 0 || k > map.placeCount) return {};
  const std::size_t begin = map.OffsetTable[k];
  const std::size_t end = k < map.placeCount ? map.OffsetTable[k + 1] : map.size;
  return {map.data + begin, end - begin};
}

// Fills a Place that the caller can use again for many records. A number outside the map ends the
// program here, where PlaceRecord would give an empty view.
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

// Reads the name alone and leaves the connections unread, so damage in them does not show here.
PlaceName ReadRawName(const MapFile& map, PlaceId k) {
  if (k == 0 || k > map.placeCount) StopFaultyMap(map, MapDamage::kNeighbourOutOfRange, k);
  const auto record = PlaceRecord(map, k);
  const std::size_t length = TextLength(record);
  if (length == std::string::npos || length > kMaxPlaceNameLength) StopFaultyMap(map, MapDamage::kNameTooLong, k);
  return PlaceName(std::string_view(reinterpret_cast<const char*>(record.data()), length));
}


namespace {

// The map's exclusive lock for the moment of one write; given up when it
// goes.
class ExclusiveMoment {
 public:
  explicit ExclusiveMoment(File& file) : file_(file), status_(file.LockExclusive()) {}
  // Gives back only a lock that was obtained. The copies are deleted below because a second object
  // would release the same lock again.
  ~ExclusiveMoment() {
    if (status_ == FileStatus::kOk) file_.ReleaseExclusive();
  }
  ExclusiveMoment(const ExclusiveMoment&) = delete;
  ExclusiveMoment& operator=(const ExclusiveMoment&) = delete;
  FileStatus status() const { return status_; }

 private:
  File& file_;
  FileStatus status_;
};

// Whether the file on disk still holds the record of k as it was loaded: the
// same file under its name, of the same size, with the same record bytes.
bool FileStillHolds(MapFile& map, PlaceId k) {
  // The cheap tests come first. Only the record of k is compared, so a road type that another
  // program wrote into a different record does not stand in the way.
  if (map.file.Replaced()) return false;
  const auto size = map.file.Size();
  if (!size || *size != map.size) return false;
  const auto record = PlaceRecord(map, k);
  std::array<std::uint8_t, kMaxRecordSize> on_disk{};
  // The record fits into the buffer because CheckMapIndex refused any longer than kMaxRecordSize.
  const auto buffer = std::span(on_disk).first(record.size());
  const std::ptrdiff_t n = map.file.ReadAt(map.OffsetTable[k], std::as_writable_bytes(buffer));
  return n == static_cast<std::ptrdiff_t>(record.size()) && std::equal(record.begin(), record.end(), buffer.begin());
}

}  // namespace

// The arguments are tested before the lock is asked for, and the file is compared while the lock
// is held, so that no other program can change the record between the comparison and the write.
RoadTypeWrite WriteRoadType(MapFile& map, PlaceId k, int slot, RoadType type) {
  if (type > kMaxRoadType || k == 0 || k > map.placeCount) return RoadTypeWrite::kNoConnection;
  const auto record = PlaceRecord(map, k);
  const std::ptrdiff_t at = RoadTypeByteOffset(record, slot);
  // Bytes that a checker lent the map are not the file's: nothing to write.
  if (at < 0 || map.data != map.contents.data()) return RoadTypeWrite::kNoConnection;
  const ExclusiveMoment moment(map.file);
  switch (moment.status()) {
    case FileStatus::kOk: break;
    case FileStatus::kNoAccess: return RoadTypeWrite::kReadOnly;
    case FileStatus::kLocked: return RoadTypeWrite::kInUse;
    default: return RoadTypeWrite::kWriteError;
  }
  if (!FileStillHolds(map, k)) return RoadTypeWrite::kChanged;
  // The record's start plus the offset inside it: a record at 14 whose type byte is at 8 is
  // written at 22.
  const std::size_t position = map.OffsetTable[k] + static_cast<std::size_t>(at);
  const std::byte value{type};
  // A failed write leaves the byte as it was; the caller tells the user.
  if (!map.file.WriteAt(position, std::span(&value, 1))) return RoadTypeWrite::kWriteError;
  // The memory follows the file after a successful write. Without this the next write to the same
  // record would find different bytes on disk and report the file as changed.
  map.contents[position] = type;
  ++map.roadTypeWrites;
  return RoadTypeWrite::kWritten;
}

// Tells beforehand whether a write could succeed, without writing; kWritten here means that
// nothing stands in the way. The lock is given up on return, so the answer holds for that moment
// and WriteRoadType tests again.
RoadTypeWrite CheckRoadTypeWrite(MapFile& map) {
  if (!map.file.IsOpen() || map.data != map.contents.data()) return RoadTypeWrite::kNoConnection;
  if (!map.file.writable()) return RoadTypeWrite::kReadOnly;
  const auto size = map.file.Size();
  if (map.file.Replaced() || !size || *size != map.size) return RoadTypeWrite::kChanged;
  const ExclusiveMoment moment(map.file);
  switch (moment.status()) {
    case FileStatus::kOk: return RoadTypeWrite::kWritten;
    case FileStatus::kNoAccess: return RoadTypeWrite::kReadOnly;
    case FileStatus::kLocked: return RoadTypeWrite::kInUse;
    default: return RoadTypeWrite::kWriteError;
  }
}

std::string RoadTypeWriteText(const MapFile& map, RoadTypeWrite result) {
  const std::string file = map.baseName + ".MAP";
  switch (result) {
    case RoadTypeWrite::kWritten:
    // Both give an empty text, as there is nothing to tell the user.
    case RoadTypeWrite::kNoConnection: return "";
    case RoadTypeWrite::kReadOnly:
      return std::string(u8"Die Karte kann nicht geändert werden:\nkeine Schreibberechtigung für "_cp) + file;
    case RoadTypeWrite::kInUse:
      return std::string(u8"Die Karte kann jetzt nicht geändert werden:\n"_cp) + file +
             std::string(u8" ändert gerade ein anderes Programm."_cp);
    case RoadTypeWrite::kChanged:
      return FaultyMapLine(map) + "\n" + std::string(MapDamageText(MapDamage::kFileChanged));
    case RoadTypeWrite::kWriteError:
      return "Schreibfehler in " + file + std::string(u8":\nder Straßentyp bleibt, wie er war."_cp);
  }
  return "";
}

bool ReloadMap(MapFile& map, std::string_view mapBaseName, const MapReloadHooks& hooks) {
  // A copy, because the view may point into map.baseName, which OpenMapFile assigns.
  const std::string base(mapBaseName);
  FreeMapTables(map);
  CloseMapFile(map);
  // These two hooks run after the old map is gone and before the new one is opened, so they must
  // not read places.
  if (hooks.reassignSubstitutionFile) hooks.reassignSubstitutionFile(base);
  if (hooks.resetLastSearch) hooks.resetLastSearch();
  // A hook for opening takes the place of OpenMapFile. It must leave map.file open, as the next
  // test counts a closed file as a failure.
  const bool opened = hooks.openMap ? hooks.openMap(map, base) : OpenMapFile(map, base) == MapOpenStatus::kOk;
  if (!opened || !map.file.IsOpen()) {
    CloseMapFile(map);
    return false;
  }
  // Ends the program on a damaged map, so the result false means that the file could not be opened
  // or read. The configuration hook comes afterwards and finds the places loaded.
  LoadMapIndex(map);
  if (hooks.readMapConfiguration) hooks.readMapConfiguration(base);
  return true;
}

}  // namespace kw
