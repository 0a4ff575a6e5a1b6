// The road map file: a place count, a table of record offsets and one record
// per place (its name and up to four one-way road connections). Only the
// offset table is held in memory besides the file's bytes, which are read
// whole when the map is opened (at most about 2 MB), so a place is read
// without a system call and a file changed by another program underneath
// cannot disturb the reader. A road type written back goes into the file and
// into the bytes in memory.
//
// File layout (little-endian): N (16 bits, 1..16383), N record offsets
// (32 bits each), then the records. A record is the name (at most 40
// characters and a 0 byte) followed by 0..4 connections, each neighbour
// (16 bits), length in 1/100 km (16 bits), road type (8 bits), road name (at
// most 16 characters and a 0 byte); a record is at most 129 bytes. The last
// record runs to the end of the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "text/cp437.h"
#include "text/short_str.h"

namespace kw {

// Number of a place of the loaded map, 1..N; 0 means no place.
using PlaceId = std::uint16_t;

// Codes 0..24 are class x 5 + grade (classes Autobahn, Schnellstraße,
// Bundesstraße, Landstraße, Nebenstraße; grades schnell, normal, langsam,
// Ortschaft, Innenstadt), then ferry, cycle path, footpath and closed.
using RoadType = std::uint8_t;

inline constexpr RoadType kRoadTypeFerry = 25;
inline constexpr RoadType kRoadTypeCyclePath = 26;
inline constexpr RoadType kRoadTypeFootpath = 27;
inline constexpr RoadType kRoadTypeClosed = 28;
inline constexpr RoadType kMaxRoadType = 28;
inline constexpr std::size_t kRoadTypeCount = 29;

inline constexpr std::size_t kMaxPlaceNameLength = 40;
inline constexpr std::size_t kMaxRoadNameLength = 16;
inline constexpr std::size_t kMaxConnections = 4;
inline constexpr std::size_t kMaxRecordSize = 129;
// Each 4-byte-per-place table must stay below 64 KiB: 4 x N fits in 16 bits.
inline constexpr std::size_t kMaxPlaces = 16383;
// The largest map file: the count, a full offset table and records of the
// greatest length.
inline constexpr std::size_t kMaxMapFileSize = 2 + 4 * kMaxPlaces + kMaxRecordSize * kMaxPlaces;
// Bytes of memory per place that loading a map asks for: the offset table and
// the route search's tables, which are made right after the index is loaded.
inline constexpr std::size_t kTableBytesPerPlace = 18;

using PlaceName = ShortStr<kMaxPlaceNameLength>;
using RoadName = ShortStr<kMaxRoadNameLength>;

struct Connection {
  PlaceId neighbour = 0;     // 0: empty slot
  std::uint16_t length = 0;  // 1/100 km
  RoadType roadType = 0;
  RoadName roadName;
};

// A place as stored: its name (with a '$' suffix or trailing '+') and its
// connection slots 1..4 as connections[0..3], in file order; the slots after
// the last stored connection have neighbour 0.
struct Place {
  PlaceName name;
  std::array<Connection, kMaxConnections> connections{};
};

// The names of the road types as the user sees them.
inline constexpr std::array<std::string_view, kRoadTypeCount> RoadTypeNames = {
    u8"Autobahn schnell"_cp,        u8"Autobahn normal"_cp,          u8"Autobahn langsam"_cp,
    u8"Autobahn Ortschaft"_cp,      u8"Autobahn Innenstadt"_cp,      u8"Schnellstraße schnell"_cp,
    u8"Schnellstraße normal"_cp,    u8"Schnellstraße langsam"_cp,    u8"Schnellstraße Ortschaft"_cp,
    u8"Schnellstraße Innenstadt"_cp, u8"Bundesstraße schnell"_cp,    u8"Bundesstraße normal"_cp,
    u8"Bundesstraße langsam"_cp,    u8"Bundesstraße Ortschaft"_cp,   u8"Bundesstraße Innenstadt"_cp,
    u8"Landstraße schnell"_cp,      u8"Landstraße normal"_cp,        u8"Landstraße langsam"_cp,
    u8"Landstraße Ortschaft"_cp,    u8"Landstraße Innenstadt"_cp,    u8"Nebenstraße schnell"_cp,
    u8"Nebenstraße normal"_cp,      u8"Nebenstraße langsam"_cp,      u8"Nebenstraße Ortschaft"_cp,
    u8"Nebenstraße Innenstadt"_cp,  u8"Fährverbindung"_cp,           u8"Radweg"_cp,
    u8"Fußweg"_cp,                  u8"gesperrt"_cp,
};

// What is wrong with a map file or one of its records.
enum class MapDamage : std::uint8_t {
  kNone,
  kTruncated,             // shorter than the count and offset table, or a record cut short
  kNoPlaces,              // N = 0
  kTooManyPlaces,         // N > 16383
  kOffsetOutOfRange,      // a record offset inside the header or past the end of the file
  kOffsetsOutOfOrder,     // offsets not strictly ascending
  kRecordTooLong,         // more than 129 bytes
  kNameTooLong,           // more than 40 characters, or no 0 byte in the record
  kTooManyConnections,    // more than 4
  kNeighbourOutOfRange,   // a neighbour number above N
  kRoadTypeOutOfRange,    // a road type above 28
  kRoadNameTooLong,       // more than 16 characters, or no 0 byte in the record
  kFileTooLarge,          // longer than kMaxMapFileSize
  kFileChanged,           // the file on disk no longer holds the bytes loaded from it
};

// German text for a damage kind, for the second line of the fatal message.
std::string_view MapDamageText(MapDamage damage);

// The open map and its offset table, indexed by PlaceId 1..N (so of size
// N + 1; entry 0 is unused). The route search keeps its own per-place tables.
struct MapFile {
  MapFile() = default;
  ~MapFile();
  MapFile(const MapFile&) = delete;
  MapFile& operator=(const MapFile&) = delete;

  std::string baseName;  // CP437 path and base name without ".MAP"
  // Read and write when the user may write the map, else read only (also a
  // file without write permission bits, for root too); holds the shared lock
  // only while its bytes are read, so readers never keep a writer out.
  File file;
  std::vector<std::uint8_t> contents;  // the whole file as read when it was opened
  // The bytes the reader works on: those of `contents` while the map is open
  // (a checker may point them at bytes it keeps itself).
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;

  std::uint16_t placeCount = 0;  // N; 0 while no index is loaded
  // Road types written into the map since it was opened: copies decoded from
  // the bytes (the route search's connection tables) notice a change by it.
  std::uint32_t roadTypeWrites = 0;
  std::vector<std::uint32_t> OffsetTable;
};

enum class MapOpenStatus : std::uint8_t {
  kOk,
  kNotFound,    // no such file
  kLocked,      // another program is writing it (holds its exclusive lock)
  kFailed,      // a read error
  kNoAccess,    // the user may not read it
  kNotRegular,  // a directory, pipe or device
};

// Why the map could not be opened, as the line under "Kartendatei kann nicht
// geöffnet werden." (CP437); empty for kOk.
std::string_view MapOpenFailureText(MapOpenStatus status);

// Opens baseName + ".MAP" with the shared lock (for reading and writing, or
// for reading only when the user may not write it) and reads the whole file
// into `contents`, at most kMaxMapFileSize + 1 bytes. Closes whatever `map`
// had open first. A failure leaves the map closed; the caller shows its
// retry window.
MapOpenStatus OpenMapFile(MapFile& map, std::string_view mapBaseName);
// Closes the file and frees its bytes (the tables stay until FreeMapTables).
void CloseMapFile(MapFile& map);

// Reads N and the offset table, after checking that the memory for it and the
// route search's tables is there. Checks the whole offset table once, so that
// reading a place needs no more than its own record checked. A faulty map
// ends the program with "Datei <baseName>.MAP fehlerhaft!" (exit code 1), too
// little memory with the memory report.
void LoadMapIndex(MapFile& map);
// Frees the offset table (when N is not 0) and sets N to 0.
void FreeMapTables(MapFile& map);

// The place record of k; a damaged record ends the program with the faulty-map
// message naming the place. k must be 1..N.
Place ReadPlace(const MapFile& map, PlaceId k);
void ReadPlace(const MapFile& map, PlaceId k, Place& out);
// The name of place k as stored (with its '$' suffix or trailing '+').
PlaceName ReadRawName(const MapFile& map, PlaceId k);

enum class RoadTypeWrite : std::uint8_t {
  kWritten,
  kNoConnection,  // the slot holds no connection, or the type is above 28
  kReadOnly,      // the map is open for reading only: the user may not write it
  kInUse,         // another program is writing the map at this moment
  kChanged,       // the file is no longer the one loaded (shortened, replaced, rewritten)
  kWriteError,    // the system refused the write
};

// Writes road type `type` into connection slot `slot` (1..4) of place k, one
// byte in place in the file and the same byte in `contents`, so the next
// ReadPlace sees it. The write holds the map's exclusive lock for its moment
// and first checks that the file still holds the record as loaded. Anything
// but kWritten leaves file and memory unchanged, a failed write too.
RoadTypeWrite WriteRoadType(MapFile& map, PlaceId k, int slot, RoadType type);
// Whether a road type could be written now, asked before the user chooses
// one: kWritten when it could, else kReadOnly, kInUse (another program is
// writing the map at this moment), kChanged (the file is no longer the one
// loaded) or kNoConnection (no map file). Writes nothing.
RoadTypeWrite CheckRoadTypeWrite(MapFile& map);
// The message for a road-type write that did not happen for kReadOnly,
// kInUse or kChanged (CP437, two lines); empty otherwise.
std::string RoadTypeWriteText(const MapFile& map, RoadTypeWrite result);

// What other modules do while a map is switched: each hook may be empty.
struct MapReloadHooks {
  // Closes the text-substitution file and assigns it to the new base name + ".CHG".
  std::function<void(std::string_view mapBaseName)> reassignSubstitutionFile;
  // LastSearch start := 0, so the next route is computed afresh.
  std::function<void()> resetLastSearch;
  // Opens the map (with the retry window); empty means OpenMapFile once.
  // Returns false when the map could not be opened.
  std::function<bool(MapFile& map, std::string_view mapBaseName)> openMap;
  // Reads mapBaseName + ".CNF" without a message when it is missing, keeping MapBaseName.
  std::function<void(std::string_view mapBaseName)> readMapConfiguration;
};

// Switches to the map mapBaseName: frees the offset table, closes the file,
// lets the hooks reassign the substitution file and reset the last search,
// opens the new file, loads its index and reads its configuration. Returns false (with
// no map open) when the file could not be opened.
bool ReloadMap(MapFile& map, std::string_view mapBaseName, const MapReloadHooks& hooks);

// The checking core behind LoadMapIndex and ReadPlace, over the bytes of a
// whole map file; nothing here stops the program.
//
// Checks N and the offset table; fills `offsets` (size N + 1, entry 0 unused).
MapDamage CheckMapIndex(std::span<const std::uint8_t> file, std::vector<std::uint32_t>& offsets);
// Decodes one record (bytes from its offset to the next one, or to the end of
// the file) for a map of `placeCount` places.
MapDamage DecodePlaceRecord(std::span<const std::uint8_t> record, std::uint16_t placeCount, Place& out);
// Offset of connection `slot`'s (1..4) road type byte within a record, or -1
// when the record has no such connection or is damaged.
std::ptrdiff_t RoadTypeByteOffset(std::span<const std::uint8_t> record, int slot);
// The bytes of place k's record in a map whose index is loaded.
std::span<const std::uint8_t> PlaceRecord(const MapFile& map, PlaceId k);

}  // namespace kw
