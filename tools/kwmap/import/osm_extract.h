// What the importer keeps of an extract between reading it and reducing it:
// the road ways with their interpreted tags, the land-use rings that mark
// built-up areas, the named places and motorway junctions, and the position
// of every node these use. The ways name their nodes by index into the
// extract's node table, so that the reduction looks nothing up by OSM id.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "kwmap/import/osm_import.h"
#include "kwmap/import/osm_roads.h"
#include "kwmap/nearest_point.h"

namespace kw {

// A node's position in degrees.
using OsmPoint = LatLon;

// A position as an extract gives it, in 10^-7 degrees (8 bytes, not 16).
struct OsmFixedPoint {
  std::int32_t lat = 0;
  std::int32_t lon = 0;
  // In degrees, as libosmium gives them.
  OsmPoint Degrees() const { return {static_cast<double>(lat) / 10000000, static_cast<double>(lon) / 10000000}; }
};

// Kinds of place nodes, in the order in which they pick their road node.
enum class OsmPlaceKind : std::uint8_t { kCity, kTown, kVillage, kSuburb, kHamlet };

struct OsmPlaceNode {
  std::int64_t osmId = 0;
  OsmPoint at;
  std::string name;  // CP437, cleaned
  OsmPlaceKind kind = OsmPlaceKind::kHamlet;
  // What its tags tell about it, for the information files: a German label
  // and the tag's value (UTF-8) as written there.
  std::vector<OsmPlaceFact> facts;
};

// A node a way refers to that the extract does not hold (cut off at its edge).
inline constexpr std::uint32_t kOsmMissingNode = 0xFFFFFFFFu;

struct OsmJunctionNode {
  std::int64_t osmId = 0;
  std::uint32_t node = kOsmMissingNode;  // index into the node table, if a way uses it
  std::string name;  // CP437, cleaned
};

struct OsmRoadWay {
  std::vector<std::uint32_t> nodes;  // indexes into the node table, or kOsmMissingNode
  OsmRoad road;                      // as outside any land-use area
  std::uint8_t roadTypeInArea = 0;   // the road type when it lies in one
};

struct OsmExtract {
  std::vector<OsmRoadWay> roads;
  // Closed ways, first node repeated last, as indexes like the roads'.
  std::vector<std::vector<std::uint32_t>> landUseRings;
  std::vector<OsmPlaceNode> places;
  std::vector<OsmJunctionNode> junctions;
  // The node table: every node a road or ring uses that has a position, in
  // the order of the ids. The ids are given up before the reduction when no
  // graph is asked for in the result: the table's size is nodePoints.size().
  std::vector<std::int64_t> nodeIds;
  std::vector<OsmFixedPoint> nodePoints;
  OsmImportStats stats;  // the counts of reading
  // The reading may leave out the roads of the classes below `keptDownTo`
  // (when their roads alone, with the classes above, meet at more nodes
  // than the map may have places, so that no reduction can be expected to
  // keep them): what the reduction still asks of them is kept here, the
  // segments of the ways left out by class and the nodes where the roads of
  // the classes down to keptDownTo + 1 meet (counted as MeetingNodes would).
  int keptDownTo = kOsmClassNebenstrasse;
  std::array<std::size_t, kOsmClassNebenstrasse + 1> leftOutSegments{};
  std::size_t meetingNodesBelow = 0;

  OsmPoint NodeAt(std::uint32_t i) const { return nodePoints[i].Degrees(); }
};

// Thrown by the reduction when it needs a graph of a class the reading
// left out: the extract is then read again, whole.
struct OsmLeftOutClassNeeded : std::exception {
  const char* what() const noexcept override { return "a class left out at reading is needed"; }
};

// Turns what was read into the map, keeping the roads of the classes and
// paths the options ask for, or less when the map would have more than
// `options.maxPlaces` places (see the reduction in README.md). False with
// `result.error` when there is nothing to make a map of or even the
// motorways alone make too many places.
bool ReduceExtract(const OsmExtract& extract, const OsmImportOptions& options, OsmImportResult& result);

// Great-circle distance in metres.
double DistanceMetres(OsmPoint a, OsmPoint b);

}  // namespace kw
