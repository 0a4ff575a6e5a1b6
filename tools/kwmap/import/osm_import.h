// `kwmap import`: an OpenStreetMap extract (XML or PBF, plain, gzip or bzip2)
// reduced to a map the program routes on. The roads for cars, ferries, cycle
// paths and footways are read into a road graph of every OSM node they use;
// named places are attached to the nearest road node, motorway junctions
// become places of their own, and chains of nodes without branching collapse
// into one connection each, so that the map keeps every shortest route of the
// graph up to the rounding of lengths to 10 m.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kwmap/map_draft.h"

namespace kw {

// Road classes of the map, the first part of a road type (class x 5 + grade).
inline constexpr int kOsmClassAutobahn = 0;
inline constexpr int kOsmClassSchnellstrasse = 1;
inline constexpr int kOsmClassBundesstrasse = 2;
inline constexpr int kOsmClassLandstrasse = 3;
inline constexpr int kOsmClassNebenstrasse = 4;

struct OsmImportOptions {
  // The lowest class kept, 0 (Autobahn) .. 4 (Nebenstraße). When the map
  // would have too many places the importer raises it further by itself.
  int lowestClass = kOsmClassNebenstrasse;
  bool serviceRoads = false;  // highway=service as Nebenstraße
  bool tracks = false;        // highway=track as Nebenstraße
  bool paths = true;          // cycle paths and footways (speed 0 by default)
  // A place node farther than this from every suitable road node is left out.
  double attachMetres = 2000.0;
  // The most places the map may have: the format's limit. Only a test of
  // the reduction sets it lower, to try it on a small extract.
  std::size_t maxPlaces = 16383;
  // When the graph of the roads asked for would have more segments than
  // this (some hundred MB of memory), the classes are added from the highest
  // down until they make too many places, and the lower ones are never made
  // into a graph. Only a test sets it lower.
  std::size_t largeGraphSegments = 500'000;
  // An XML extract of more text than this (a compressed one counted at ten
  // times its size) is read twice, its ways and then its nodes, so that
  // only the positions of the nodes the ways use are kept, not those of
  // every node (16 bytes each). Only a test sets it lower.
  std::uint64_t xmlTwoPassBytes = std::uint64_t{256} << 20;
  // Once the places on the roads would make a class go as a whole, a class
  // whose graph would have more segments than this is not thinned out when
  // its roads alone meet at more nodes than the map may have places (each
  // count of its segments tried is a reduction of that graph: the time);
  // the places go to the villages on the classes kept whole instead. Only
  // a test sets it lower.
  std::size_t thinnedGraphSegments = 1'000'000;
  // The road graph in the result (OsmImportResult::graph), for the tests
  // that route on it; the command does without and its memory.
  bool keepGraph = true;
  // The reading of a large extract leaves out the ways of the classes that
  // the map cannot be expected to keep, and the positions of their nodes
  // (see OsmExtract::keptDownTo); the map is the same either way. Only a
  // test turns it off, to compare.
  bool leaveOutClasses = true;
};

// One OSM node used by a kept road.
struct OsmGraphNode {
  std::int64_t osmId = 0;
  double lat = 0.0;
  double lon = 0.0;
};

// One segment between two consecutive nodes of a kept way.
struct OsmGraphEdge {
  std::uint32_t from = 0;  // node indexes
  std::uint32_t to = 0;
  double metres = 0.0;
  std::uint8_t roadType = 0;
  bool forward = true;   // usable from -> to
  bool backward = true;  // usable to -> from
  std::string road;      // CP437 road name as stored in the map
};

// The road graph as read from the extract, before anything is reduced.
struct OsmRoadGraph {
  std::vector<OsmGraphNode> nodes;
  std::vector<OsmGraphEdge> edges;
};

// What the import read, made and left out.
struct OsmImportStats {
  std::size_t nodesRead = 0;
  std::size_t waysRead = 0;
  std::size_t roadWays = 0;  // ways that went into the road graph
  // Ways with a highway or ferry tag that were left out, by reason.
  std::size_t droppedNotForCars = 0;     // footway-like or unknown highway values not kept
  std::size_t droppedServiceOrTrack = 0; // service roads and tracks not asked for
  std::size_t droppedBelowClass = 0;     // below the lowest class kept
  std::size_t droppedNoAccess = 0;       // private or closed to every kept mode
  std::size_t droppedArea = 0;           // area=yes outlines
  std::size_t droppedReversible = 0;     // oneway=reversible/alternating
  std::size_t droppedNoNodes = 0;        // fewer than two nodes with a position
  std::size_t cutAtEdge = 0;             // kept ways missing nodes outside the extract
  std::size_t nodeTable = 0;             // nodes whose positions were kept for the roads and rings
  // The reduction.
  std::size_t graphNodes = 0;
  std::size_t graphEdges = 0;
  std::size_t edgesOutsideNetwork = 0;   // not connected to the largest road network
  std::size_t edgesInStubs = 0;          // dead ends without a place
  std::size_t loopsDropped = 0;          // chains that come back to where they start
  std::size_t duplicateEdges = 0;        // a second segment between the same two nodes
  std::size_t placeNodes = 0;            // named city/town/village/hamlet/suburb nodes
  std::size_t placesAttached = 0;
  std::size_t placesTooFar = 0;          // no road node within attachMetres
  std::size_t placesPassedThrough = 0;   // on a kept road that only passes through them
  std::size_t junctions = 0;             // motorway junction places
  std::size_t dollarPlaces = 0;          // nodes kept and named after a place with '$'
  std::size_t splitPlaces = 0;           // extra places of nodes with more than four roads
  std::size_t longSplits = 0;            // points added to split connections over 655.35 km
  std::size_t places = 0;
  std::size_t connections = 0;
  int lowestClass = kOsmClassNebenstrasse;  // the lowest class in the map
  bool classRaised = false;                 // raised above the option to fit 16,383 places
  bool pathsDropped = false;                // cycle paths and footways left out to fit
  std::size_t placesBeforeRaise = 0;        // places the asked-for classes would have made
  // When an extract is so large that the classes were counted from the
  // highest down: the class down to which placesBeforeRaise counts (-1: all
  // that were asked for).
  int placesCountedDownTo = -1;
  std::size_t maxPlaces = 16383;            // the limit the reduction kept to
  // The lowest class in the map thinned out to fit: of its ways in the road
  // graph, those left out entirely and those cut short.
  bool classThinned = false;
  std::size_t thinnedWays = 0;
  std::size_t thinnedWaysLeftOut = 0;
  std::size_t thinnedWaysCut = 0;
};

// One fact about a named place, from its tags: a German label and the
// value (UTF-8) as written there.
struct OsmPlaceFact {
  std::string label;
  std::string value;
};

// A named place node whose tags carry facts.
struct OsmPlaceFacts {
  std::string name;  // CP437, cleaned, as the map names the place
  GeoPosition at;
  std::vector<OsmPlaceFact> facts;
};

struct OsmImportResult {
  DraftMap map;          // in index order, ready to be written
  // The unreduced graph of the classes in the map (of a thinned class also
  // the segments left out).
  OsmRoadGraph graph;
  // For place k of the map (element k - 1): the graph node it stands for, or
  // -1 for a point that only splits an over-long connection.
  std::vector<std::int64_t> placeNode;
  OsmImportStats stats;
  std::string error;     // why nothing was made
  // The named places of the extract whose tags carry facts, whether or not
  // they are places of the map.
  std::vector<OsmPlaceFacts> placeFacts;
};

// How far an import has got: what it is doing, the nodes and ways read so
// far, and the share of the file read in this phase (negative when the phase
// does not read the file).
struct OsmImportProgress {
  std::string_view phase;
  std::size_t nodes = 0;
  std::size_t ways = 0;
  double done = -1.0;
};
// Called as the import goes on, after every block of the file read and at
// the start of each phase.
using OsmProgressReport = std::function<void(const OsmImportProgress&)>;

// Reads the extract at `path` (format and compression from its first bytes)
// and makes the map. False, with `result.error`, when the file cannot be read
// or parsed or holds no roads for a map.
bool ImportOsmFile(const std::string& path, const OsmImportOptions& options, OsmImportResult& result,
                   const OsmProgressReport& progress = {});

// The same over the bytes of an extract held in memory.
bool ImportOsmBytes(std::string_view bytes, const OsmImportOptions& options, OsmImportResult& result,
                    const OsmProgressReport& progress = {});

// The summary for standard error: places, connections, what was dropped and why.
std::string OsmImportSummary(const OsmImportStats& stats);

// Writes to the terminal that standard error is, byte for byte (the progress
// line's carriage returns are no text to be made visible).
using OsmTerminalWriter = std::function<void(std::string_view)>;

// `kwmap import EXTRACT -o MAP [options]`: `args` after the subcommand. The
// summary and errors go to `err`; when standard error is a terminal,
// `terminal` writes to it, and a progress line there shows how far the
// import has got. Exit code 0 done, 1 failed, 2 bad usage.
int RunOsmImport(std::span<char*> args, std::ostream& err, const OsmTerminalWriter& terminal = {});

}  // namespace kw
