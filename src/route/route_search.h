// The cheapest route from a start place to a destination: Dijkstra's search
// with a binary heap and lazy deletion, over the map's connections decoded
// once when the map is loaded. It stops as soon as the destination is settled
// and keeps its work between calls: a later search from the same start with
// the same route weights continues where the last one stopped, or answers at
// once when the new destination is already settled.
//
// What it leaves behind in its own tables is the input of the itinerary:
// BestCost[p] is the cost of every settled place p, and Predecessor links each
// settled place to the one it was reached from (0 for the start).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "map/map_file.h"
#include "route/cost_model.h"
#include "route/road_avoidance.h"
#include "route/route_heap.h"
#include "settings/settings.h"

namespace kw {

// Start, destination and route weights of the last search. Start 0 means
// there is nothing to reuse.
struct LastSearch {
  PlaceId start = 0;
  PlaceId destination = 0;
  RouteWeights weights{100, 0, 0};
};

// One connection slot of a place as the map holds it.
struct RouteArc {
  PlaceId neighbour = 0;  // 0: empty slot
  std::uint16_t length = 0;
  RoadType roadType = 0;
};

// One connection slot with its cost under the current route weights, speeds
// and cost factors. Neighbour 0: the slot is empty, or its road type is not
// usable with these settings.
struct RouteLink {
  PlaceId neighbour = 0;
  std::int32_t cost = 0;
};

// The map's connections as the search walks them: kMaxConnections slots per
// place in the map's slot order (slot s of place k at k * kMaxConnections +
// s - 1; the slots of the unused place 0 stay empty), decoded once when the
// map is loaded, and the same slots with their integer costs, computed once
// per weight setting. The map is not read during a search, except that a
// place whose record is damaged is read when it is reached, so that it ends
// the program exactly as reading it from the map does.
struct RouteGraph {
  // The map the slots were decoded from.
  const std::uint8_t* mapData = nullptr;
  std::size_t mapSize = 0;
  std::size_t placeCount = 0;
  std::uint32_t roadTypeWrites = 0;  // the map's count when decoded or last followed
  bool decoded = false;

  std::vector<RouteArc> arcs;
  // 1 for a place whose record could not be decoded (its slots stay empty).
  std::vector<std::uint8_t> damaged;

  // Costs of `arcs` under the settings below; valid only when linksValid.
  std::vector<RouteLink> links;
  bool linksValid = false;
  RouteWeights linkWeights{100, 0, 0};
  SpeedTable linkSpeeds;
  CostFactors linkCosts;
};

// What the search keeps between calls: the last search, the edge weights, its
// per-place tables and the heap. The tables are sized for one map, so the
// program keeps one RouteState for its map.
struct RouteState {
  LastSearch lastSearch;
  // The road classes every search leaves out (searched as speed 0). The
  // speeds of the last search below are those the search used, so a change
  // of this drops the remembered search like a change of the speeds.
  RoadAvoidance avoid;
  // Speeds and cost factors of the last search. Every change of them resets
  // the last search anyway; comparing them as well means a change that
  // missed the reset can never continue a search made with other costs.
  SpeedTable lastSpeeds;
  CostFactors lastCosts;
  EdgeWeights edgeWeights;
  // Indexed by PlaceId 1..N (so of size N + 1; entry 0 is unused).
  std::vector<std::int32_t> BestCost;
  std::vector<PlaceId> Predecessor;
  SearchHeap heap;
  RouteGraph graph;
};

// Drops the remembered search, so that the next one starts afresh. Every
// change of the map, the speeds, the cost factors or the configuration calls
// this (and so does a route walked by hand, which overwrites Predecessor).
void ResetLastSearch(RouteState& state);

// Makes the search's tables for the map just loaded (BestCost and Predecessor
// of N + 1 entries, every place unreached, the heap, and the map's connections
// decoded into the route graph) and drops the remembered search. Called after the map index is loaded, so that no search
// ever allocates; a search on a map it was not prepared for prepares itself
// once before it starts.
void PrepareRouteTables(RouteState& state, const MapFile& map);

// Changes the road type of connection `slot` (1..4) of place k in the map
// file (WriteRoadType) and in the search's decoded connections, and drops the
// remembered search so that the next one is computed afresh. Returns false
// without any change when the map refuses the write (an empty slot, a type
// above 28). Every change of a road type goes through here, so that the
// search never walks connections the map no longer has.
bool ChangeRoadType(RouteState& state, MapFile& map, PlaceId k, int slot, RoadType type);
// The same for a road type already written into the map by another way (the
// edit window's checked write): the decoded connection and its cost follow
// it, and the remembered search is dropped.
void NoteRoadTypeChange(RouteState& state, const MapFile& map, PlaceId k, int slot, RoadType type);

// The search's progress as the user sees it. The default does nothing and
// never cancels, which is what a search without a screen needs.
class RouteSearchObserver {
 public:
  virtual ~RouteSearchObserver() = default;
  // The search begins (the progress window opens and names both places).
  virtual void SearchStarted(PlaceId start, PlaceId destination);
  // Places are about to be settled (the cancel hint is shown). Not called
  // when an earlier search already settled the destination.
  virtual void SettlingStarted();
  // Asked once per step, before the step; true cancels the search after the
  // step has been done.
  virtual bool CancelRequested();
  // A place was settled at its final cost.
  virtual void PlaceSettled(PlaceId place, std::int32_t cost);
  // Every place reachable from the start is settled and the destination is
  // not among them (the message "Ort ist nicht erreichbar").
  virtual void DestinationUnreachable(PlaceId destination);
  // The search ends (the progress window closes); `found` as returned.
  virtual void SearchFinished(bool found);
};

// Finds the cheapest route from `start` to `destination` with the speeds and
// cost factors of `settings` and the given route weights. Returns true when
// the destination is settled: state.BestCost[destination] is the route's cost
// and following state.Predecessor from it reaches the start, whose
// predecessor is 0.
// Returns false when the observer cancelled (the tables stay consistent and a
// repeated call continues) or the destination cannot be reached; also,
// without any work, for a place number outside 1..N.
bool RouteSearch(MapFile& map, const Settings& settings, const RouteWeights& weights, RouteState& state,
                 PlaceId start, PlaceId destination, RouteSearchObserver& observer);

// The same without progress display or cancelling.
bool RouteSearch(MapFile& map, const Settings& settings, const RouteWeights& weights, RouteState& state,
                 PlaceId start, PlaceId destination);

// Cost of a connection whose road type is usable.
inline std::int32_t ConnectionCost(const EdgeWeights& weights, const Connection& connection) {
  return ConnectionCost(weights, connection.length, connection.roadType);
}

}  // namespace kw
