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

// The road graph of the classes kept, and what the later stages need to know
// of its nodes and segments.
struct RoadGraph {
  OsmRoadGraph graph;
  std::vector<std::uint32_t> graphNodeOf;  // of each node of the extract's table, once a way uses it
  std::vector<bool> edgeNameIsRef;
  std::vector<double> cosLat;  // of each graph node's latitude
  std::vector<std::uint32_t> edgeWay;  // the way of the extract each segment comes from
  std::vector<std::int8_t> edgeClass;  // the class of the segment's way, -1 for paths and ferries
  bool pathsInGraph = false;  // cycle paths or footways among the segments
  std::vector<std::vector<std::uint32_t>> adj;  // the segments at each node

  bool CanLeave(std::uint32_t e, std::uint32_t n) const {
    return graph.edges[e].from == n ? graph.edges[e].forward : graph.edges[e].backward;
  }
  bool CanEnter(std::uint32_t e, std::uint32_t n) const {
    return graph.edges[e].from == n ? graph.edges[e].backward : graph.edges[e].forward;
  }
  std::uint32_t Other(std::uint32_t e, std::uint32_t n) const {
    return graph.edges[e].from == n ? graph.edges[e].to : graph.edges[e].from;
  }
};

// The graph of the classes down to `lowestClass`, with or without cycle
// paths and footways; the counts of what went in and what did not into `stats`.
RoadGraph BuildRoadGraph(const OsmExtract& x, int lowestClass, bool paths, OsmImportStats& stats);

// What stays of the graph in one reduction.
struct Network {
  std::vector<std::uint8_t> alive;  // of each segment; bytes, not bits: read in every pass
  std::vector<std::int32_t> placeOf;     // of each node: the index into the extract's places, or -1
  std::vector<std::int32_t> junctionOf;  // the index into the extract's junctions, or -1
};

// The largest network of the graph without the segments set in `leftOut`
// (none when it is empty), the places attached to it and its dead ends cut;
// nothing when no network for cars is left.
std::optional<Network> ReduceNetwork(const RoadGraph& graph, const OsmExtract& x, const OsmImportOptions& options,
                                     const std::vector<bool>& leftOut, OsmImportStats& stats);

// The number of distinct neighbours of node `n` over the segments alive.
std::size_t Degree(const RoadGraph& graph, const std::vector<std::uint8_t>& alive, std::uint32_t n);

struct Chain {
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::vector<std::uint32_t> inner;   // nodes between a and b, in order
  std::vector<double> innerAt;        // metres from a to each inner node
  double metres = 0.0;
  std::uint8_t roadType = 0;
  std::uint32_t firstEdge = 0;        // for the road name
  bool ab = false;                    // usable from a to b
  bool ba = false;
  bool dropped = false;
};

struct Chains {
  std::vector<Chain> chains;
  std::vector<std::uint8_t> kept;      // of each node: it stays as a place
  std::vector<std::uint8_t> promoted;  // kept although it lies inside a chain
};

// The chains between the nodes that stay, at most one between the same
// two nodes in each direction.
Chains MakeChains(const RoadGraph& graph, const Network& network, OsmImportStats& stats);

// The places the map of these chains will have.
std::size_t PlaceCount(const RoadGraph& graph, const Chains& chains);

// Names the places of the chains and fills the map, `result.placeNode` and
// the counts of places; false, with `result.error`, when no place is left.
bool MakeMap(const RoadGraph& graph, const Network& network, const Chains& chains, const OsmExtract& x,
             OsmImportResult& result);

// The segments of `roadClass` in the order in which they are kept when the
// class has to be thinned out, and how many of the first are needed to join
// the higher classes' roads into one network.
std::vector<std::uint32_t> ThinningOrder(const RoadGraph& graph, int roadClass, std::size_t& needed);

// The graph as the stages' classes see it: `g_`, `adj_` and which way a
// segment goes.
class GraphView {
 public:
  explicit GraphView(const RoadGraph& graph) : graph_(graph), g_(graph.graph), adj_(graph.adj) {}

 protected:
  bool CanLeave(std::uint32_t e, std::uint32_t n) const { return graph_.CanLeave(e, n); }
  bool CanEnter(std::uint32_t e, std::uint32_t n) const { return graph_.CanEnter(e, n); }
  std::uint32_t Other(std::uint32_t e, std::uint32_t n) const { return graph_.Other(e, n); }

  const RoadGraph& graph_;
  const OsmRoadGraph& g_;
  const std::vector<std::vector<std::uint32_t>>& adj_;
};

}  // namespace kw::osmreduce
