// How the tags of one OSM way become a road of the map: its road type (class
// and grade, or ferry, cycle path, footpath), its directions and its name.
// Pure functions over a small tag lookup, so that every rule has its table of
// cases in the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kwmap/import/osm_import.h"

namespace kw {

// Value of a tag, or an empty view when the way does not have it.
using OsmTagLookup = std::function<std::string_view(std::string_view key)>;

enum class OsmWayVerdict : std::uint8_t {
  kRoad,            // goes into the road graph
  kNotARoad,        // no highway or ferry tag at all
  kNotForCars,      // a highway value that is not kept
  kServiceOrTrack,  // service road or track not asked for
  kBelowClass,
  kNoAccess,
  kArea,
  kReversible,
};

struct OsmRoad {
  OsmWayVerdict verdict = OsmWayVerdict::kNotARoad;
  std::uint8_t roadType = 0;
  bool forward = true;
  bool backward = true;
  std::string name;  // CP437, at most 16 characters
  bool nameIsRef = false;  // the name is the road's number
  int roadClass = -1;  // 0..4 for classed roads, -1 for ferries, cycle paths and footways
};

// The built-up area test of a way whose tags do not say: the importer passes
// whether the way lies in a residential or commercial land-use area.
OsmRoad InterpretWay(const OsmTagLookup& tags, bool inLandUseArea, const OsmImportOptions& options);

// A posted speed limit as read from maxspeed: kUnknown when absent or not
// understood, kNone for "none", kKmh with the limit.
struct OsmSpeedLimit {
  enum class Kind : std::uint8_t { kUnknown, kNone, kKmh };
  Kind kind = Kind::kUnknown;
  int kmh = 0;
};
OsmSpeedLimit ParseMaxspeed(std::string_view value);

// What the tags say about the built-up area: +1 inside ("DE:urban", zones,
// living streets), -1 outside ("DE:rural", "DE:motorway"), 0 nothing.
int BuiltUpFromTags(const OsmTagLookup& tags);

// Grade 0..4 (schnell .. Innenstadt) of a road of class `roadClass`.
// `minorKind`: 0 ordinary road, 1 link, 2 service road or track, 3 living street.
int RoadGrade(int roadClass, int minorKind, bool builtUp, OsmSpeedLimit limit);

// "A 9" -> "A9", "B 85;B 22" -> "B85/B22": the ref as the itinerary shows it.
std::string NormaliseRef(std::string_view ref);

// The road name of a way: its ref, else its name, cut to 16 CP437 characters.
std::string RoadNameFromTags(std::string_view ref, std::string_view name);

// UTF-8 text from the extract to CP437 without control characters, '$' or
// a trailing '+', which mean something in stored names.
std::string CleanName(std::string_view utf8);

}  // namespace kw
