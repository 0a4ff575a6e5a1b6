// The stages of the reduction from an extract to the places and connections
// of a map, each handing its result on to the next as a value:
//  1. BuildRoadGraph (osm_graph.cpp): the graph of the classes kept, one node
//     per OSM node of a kept road and one edge per segment;
//  2. ReduceNetwork (osm_network.cpp): what stays of it: the largest network,
//     the places attached to their road nodes, the dead ends cut back;
//  3. MakeChains (osm_chains.cpp): the chains of nodes without branching
//     between the nodes that stay, each to become one connection;
//  4. MakeMap (osm_places.cpp): the named places and connections of the map;
// and ThinningOrder (osm_thinning.cpp): the order in which the segments of a
// class are kept when the map would have too many places.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kwmap/import/osm_extract.h"
#include "kwmap/import/osm_import.h"
#include "map/great_circle.h"
#include "map/map_file.h"

namespace kw::osmreduce {

inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;
inline constexpr std::size_t kMaxLengthUnits = 65535;

inline bool CarType(std::uint8_t t) { return t <= kRoadTypeFerry; }

// The great-circle distance with the cosines of both latitudes given: the
// graph works them out once per node. The same arithmetic as without them.
double DistanceWithCosines(OsmPoint a, OsmPoint b, double cosA, double cosB);

inline double CosLat(double lat) { return std::cos(Radians(lat)); }

// Of a segment's attribute byte: the road type in the low five bits, the
// directions it may be used in, and whether it is the first segment of its way.
inline constexpr std::uint8_t kTypeBits = 0x1F;
inline constexpr std::uint8_t kForward = 0x20;
inline constexpr std::uint8_t kBackward = 0x40;
inline constexpr std::uint8_t kWayStart = 0x80;

// The road graph of the classes kept, in flat arrays of 32-bit indexes: a
// country's streets make millions of nodes and segments. Positions, names
// and classes are not copied: a node refers to the extract's node table, a
// segment finds its way, and the length of a segment is worked out from its
// ends when it is needed.
struct RoadGraph {
  const OsmExtract* x = nullptr;
  std::vector<std::uint32_t> nodeRef;  // of each node: its index in the extract's node table
  std::vector<std::uint32_t> from;     // of each segment: its ends
  std::vector<std::uint32_t> to;
  std::vector<std::uint8_t> attr;      // of each segment: type, directions, first of its way
  // Of each way of the extract: its first segment (a way's segments follow
  // one another), and the number of segments at the end.
  std::vector<std::uint32_t> wayFirst;
  // The segments at each node, in the order of the segments.
  std::vector<std::uint32_t> adjStart;
  std::vector<std::uint32_t> adjEdges;
  std::vector<std::uint32_t> junctionNode;  // of each junction of the extract: its node, or kNone
  bool pathsInGraph = false;  // cycle paths or footways among the segments

  std::size_t NodeCount() const { return nodeRef.size(); }
  std::size_t EdgeCount() const { return from.size(); }
  std::span<const std::uint32_t> Adj(std::uint32_t n) const {
    return {adjEdges.data() + adjStart[n], adjEdges.data() + adjStart[n + 1]};
  }
  OsmPoint Point(std::uint32_t n) const { return x->NodeAt(nodeRef[n]); }
  const OsmFixedPoint& Fixed(std::uint32_t n) const { return x->nodePoints[nodeRef[n]]; }
  std::uint8_t Type(std::uint32_t e) const { return attr[e] & kTypeBits; }
  // The class of the segment's way, -1 for paths and ferries.
  int Class(std::uint32_t e) const { return Type(e) < kRoadTypeFerry ? Type(e) / 5 : -1; }
  bool CanLeave(std::uint32_t e, std::uint32_t n) const { return (attr[e] & (from[e] == n ? kForward : kBackward)) != 0; }
  bool CanEnter(std::uint32_t e, std::uint32_t n) const { return (attr[e] & (from[e] == n ? kBackward : kForward)) != 0; }
  std::uint32_t Other(std::uint32_t e, std::uint32_t n) const { return from[e] == n ? to[e] : from[e]; }
  // The index of the segment's way in the extract.
  std::uint32_t WayOf(std::uint32_t e) const;
  const OsmRoad& Road(std::uint32_t e) const { return x->roads[WayOf(e)].road; }
  const std::string& Name(std::uint32_t e) const { return Road(e).name; }
  bool SameName(std::uint32_t e1, std::uint32_t e2) const;
  // Its length in metres, from the positions of its ends.
  double Metres(std::uint32_t e) const;
};

// The graph of the classes down to `lowestClass`, with or without cycle
// paths and footways; the counts of what went in and what did not into `stats`.
RoadGraph BuildRoadGraph(const OsmExtract& x, int lowestClass, bool paths, OsmImportStats& stats);

// The graph as OsmImportResult holds it: nodes with ids and positions,
// segments with their lengths and names.
OsmRoadGraph FullGraph(const RoadGraph& graph);

// What stays of the graph in one reduction.
struct Network {
  std::vector<std::uint8_t> alive;  // of each segment; bytes, not bits: read in every pass
  // Of each node: the index into the extract's places (0 and up), or of its
  // junctions (-2 for the first, -3 for the next, ...), or -1.
  std::vector<std::int32_t> marks;

  // Of each node: its place does not keep it in the map, a road merely
  // passes through it (see PlaceHolding); empty when every place keeps its node.
  std::vector<std::uint8_t> passedThrough;
  // Then a road also passes on where only its grade changes (at the edge of
  // a built-up area): its connection takes the grade of most of its length.
  bool gradesMerged = false;

  std::int32_t PlaceOf(std::uint32_t n) const { return marks[n] >= 0 ? marks[n] : -1; }
  std::int32_t JunctionOf(std::uint32_t n) const { return marks[n] <= -2 ? -2 - marks[n] : -1; }
  // Whether the node stays for its place or junction.
  bool Holds(std::uint32_t n) const {
    return marks[n] <= -2 || (marks[n] >= 0 && (passedThrough.empty() || passedThrough[n] == 0));
  }
};

// Which places of the extract keep the road node they stand on in the map.
// Normally every one. Over the place limit, once a class would have to go
// for the places on its roads, only the first `holding` places in the order
// of PlaceRanks (the largest towns first) do; the others are places only
// where a road branches, ends or changes there anyway, and grades merge.
struct PlaceHolding {
  const std::vector<std::uint32_t>* rank = nullptr;  // of each place of the extract; null: all hold
  std::size_t holding = 0;

  bool Holds(std::int32_t place) const {
    return rank == nullptr || (*rank)[static_cast<std::size_t>(place)] < holding;
  }
};

// The rank of each place of the extract in the order in which places keep
// their nodes: cities, towns, villages, suburbs, hamlets, each kind by its
// population (largest first), then by its id.
std::vector<std::uint32_t> PlaceRanks(const OsmExtract& x);

// Marks in `network.passedThrough` the nodes whose places do not hold them,
// and whether grades merge.
void PassThrough(const PlaceHolding& holding, Network& network);

// The largest network of the graph without the segments set in `leftOut`
// (none when it is empty), the places attached to it and its dead ends cut
// (but for those that end at a place that holds its node); nothing when no
// network for cars is left.
std::optional<Network> ReduceNetwork(const RoadGraph& graph, const OsmExtract& x, const OsmImportOptions& options,
                                     const std::vector<bool>& leftOut, OsmImportStats& stats,
                                     const PlaceHolding& holding = {});

// The number of distinct neighbours of node `n` over the segments alive.
std::size_t Degree(const RoadGraph& graph, const std::vector<std::uint8_t>& alive, std::uint32_t n);

struct Chain {
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::uint32_t innerBegin = 0;  // the nodes between a and b, in order, in Chains::inner
  std::uint32_t innerCount = 0;
  double metres = 0.0;
  std::uint32_t firstEdge = 0;   // for the road name
  std::uint8_t roadType = 0;
  bool ab = false;               // usable from a to b
  bool ba = false;
  bool dropped = false;
};

struct Chains {
  // Only when made for the map: the chains, and of their inner nodes the
  // nodes and the metres from a to each.
  std::vector<Chain> chains;
  std::vector<std::uint32_t> inner;
  std::vector<double> innerAt;
  std::vector<std::uint8_t> kept;      // of each node: it stays as a place
  std::vector<std::uint8_t> promoted;  // kept although it lies inside a chain
  std::size_t places = 0;              // the places the map of these chains will have
};

// The chains between the nodes that stay, at most one between the same
// two nodes in each direction, and the places they make. Only with `forMap`
// are the chains themselves kept (there may be millions to count).
Chains MakeChains(const RoadGraph& graph, const Network& network, OsmImportStats& stats, bool forMap);

// Names the places of the chains and fills the map, `result.placeNode` and
// the counts of places; false, with `result.error`, when no place is left.
bool MakeMap(const RoadGraph& graph, const Network& network, const Chains& chains, const OsmExtract& x,
             OsmImportResult& result);

// The segments of `roadClass` in the order in which they are kept when the
// class has to be thinned out, and how many of the first are needed to join
// the higher classes' roads into one network.
std::vector<std::uint32_t> ThinningOrder(const RoadGraph& graph, int roadClass, std::size_t& needed);

// The graph as the stages' classes see it, and which way a segment goes.
class GraphView {
 public:
  explicit GraphView(const RoadGraph& graph) : graph_(graph) {}

 protected:
  bool CanLeave(std::uint32_t e, std::uint32_t n) const { return graph_.CanLeave(e, n); }
  bool CanEnter(std::uint32_t e, std::uint32_t n) const { return graph_.CanEnter(e, n); }
  std::uint32_t Other(std::uint32_t e, std::uint32_t n) const { return graph_.Other(e, n); }
  std::uint32_t NodeCount() const { return static_cast<std::uint32_t>(graph_.NodeCount()); }
  std::uint32_t EdgeCount() const { return static_cast<std::uint32_t>(graph_.EdgeCount()); }

  const RoadGraph& graph_;
};

}  // namespace kw::osmreduce
