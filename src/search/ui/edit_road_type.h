// The dialog "Strecke bearbeiten": a new road type for one connection of a
// place, written into the map file as the single byte it is, after the user
// has confirmed it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "map/map_file.h"
#include "settings/settings.h"

namespace kw {

struct Toolkit;

// How writing a road type ended.
enum class RoadTypeWriteResult : std::uint8_t {
  kWritten,
  // The record in the file is no longer the one shown: nothing written.
  kRecordChanged,
  // The record could not be read back from the file: nothing written.
  kReadError,
  // The map refused the write (it cannot be changed, or the write failed).
  kRefused,
  // The map file is open for reading only (no write permission).
  kReadOnly,
  // Another program is writing the map at this moment.
  kInUse,
  // The system refused the write.
  kWriteError,
};

// Writes `type` into connection `slot` (1..4) of place k after checking that
// the record in the file is still `shown` (the record the user edited, with
// the type before the edit).
RoadTypeWriteResult WriteShownRoadType(MapFile& map, PlaceId k, const Place& shown, int slot, RoadType type);

struct RoadTypeEditContext {
  MapFile& map;
  WindowLayout& layout;
  // LastSearch start := 0, after a road type was written.
  std::function<void()> resetLastSearch{};
  // The write itself; WriteShownRoadType unless replaced.
  std::function<RoadTypeWriteResult(MapFile& map, PlaceId k, const Place& shown, int slot, RoadType type)> write{
      WriteShownRoadType};
  // Asked before the dialog opens: kWritten when a write could happen now.
  std::function<RoadTypeWrite(MapFile& map)> check{CheckRoadTypeWrite};
};

// The dialog for connection `slot` (1..4, a slot holding a connection) of
// place k, whose record as shown is `record`. A map that cannot be written
// now is refused first, with the reason, before anything is asked. On a confirmed choice the new
// type is written into the map and into `record`; when the write fails,
// `record` keeps its old type and a message says why.
void EditRoadType(Toolkit& tk, RoadTypeEditContext& context, PlaceId k, Place& record, int slot);

}  // namespace kw
