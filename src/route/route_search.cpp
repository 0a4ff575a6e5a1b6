#include "route/route_search.h"

#include <algorithm>
#include <typeinfo>

namespace kw {

void PrepareSearchHeap(SearchHeap& heap, std::size_t placeCount) {
  const std::size_t capacity = SearchHeapCapacity(placeCount);
  if (heap.capacity() != capacity) {
    heap.slots.assign(capacity + 1, HeapSlot{});
  }
  MakeHeapEmpty(heap);
}

void ResetLastSearch(RouteState& state) { state.lastSearch.start = 0; }

namespace {

// Makes `table` hold `size` entries of `value`; a table of another size is
// replaced, so that a smaller map does not keep the memory of a larger one.
template <typename T>
void SizeTable(std::vector<T>& table, std::size_t size, T value) {
  if (table.size() != size) std::vector<T>(size, value).swap(table);
  else std::fill(table.begin(), table.end(), value);
}

// Whether the connections were decoded from this map.
bool GraphFits(const RouteGraph& graph, const MapFile& map) {
  return graph.decoded && graph.mapData == map.data && graph.mapSize == map.size &&
         graph.placeCount == map.placeCount && graph.roadTypeWrites == map.roadTypeWrites;
}

// Whether the tables are those PrepareRouteTables makes for this map.
bool TablesFit(const RouteState& state, const MapFile& map) {
  const std::size_t placeCount = map.placeCount;
  return state.BestCost.size() == placeCount + 1 && state.Predecessor.size() == placeCount + 1 &&
         state.heap.capacity() == SearchHeapCapacity(placeCount) && GraphFits(state.graph, map);
}

// Decodes every place's connection slots. A damaged record is only marked:
// the search reads it from the map when it reaches the place, which ends the
// program with the faulty-map message as before.
void DecodeGraph(RouteGraph& graph, const MapFile& map) {
  const std::size_t slots = (std::size_t{map.placeCount} + 1) * kMaxConnections;
  SizeTable(graph.arcs, slots, RouteArc{});
  SizeTable(graph.links, slots, RouteLink{});
  SizeTable(graph.damaged, std::size_t{map.placeCount} + 1, std::uint8_t{0});
  Place place;
  for (std::size_t k = 1; k <= map.placeCount; ++k) {
    const auto id = static_cast<PlaceId>(k);
    if (DecodePlaceRecord(PlaceRecord(map, id), map.placeCount, place) != MapDamage::kNone) {
      graph.damaged[k] = 1;
      continue;
    }
    for (std::size_t s = 0; s < kMaxConnections; ++s) {
      const Connection& c = place.connections[s];
      graph.arcs[k * kMaxConnections + s] = RouteArc{c.neighbour, c.length, c.roadType};
    }
  }
  graph.mapData = map.data;
  graph.mapSize = map.size;
  graph.roadTypeWrites = map.roadTypeWrites;
  graph.placeCount = map.placeCount;
  graph.decoded = true;
  graph.linksValid = false;
}

// The cost of one slot under `weights`, or an empty link when the slot is
// empty or its road type is not usable.
RouteLink LinkOf(const RouteArc& arc, const EdgeWeights& weights) {
  if (arc.neighbour == 0 || !RoadTypeUsable(weights, arc.roadType)) return RouteLink{};
  return RouteLink{arc.neighbour, ConnectionCost(weights, arc.length, arc.roadType)};
}

// Makes the links hold the costs of the current settings; does nothing when
// they already do.
void UpdateLinks(RouteGraph& graph, const SpeedTable& speeds, const CostFactors& costs, const RouteWeights& weights,
                 const EdgeWeights& edgeWeights) {
  if (graph.linksValid && graph.linkWeights == weights && graph.linkSpeeds == speeds && graph.linkCosts == costs) {
    return;
  }
  const RouteArc* const arcs = graph.arcs.data();
  RouteLink* const links = graph.links.data();
  const std::size_t slots = graph.arcs.size();
  for (std::size_t i = 0; i < slots; ++i) links[i] = LinkOf(arcs[i], edgeWeights);
  graph.linkWeights = weights;
  graph.linkSpeeds = speeds;
  graph.linkCosts = costs;
  graph.linksValid = true;
}

}  // namespace

void PrepareRouteTables(RouteState& state, const MapFile& map) {
  const std::size_t size = std::size_t{map.placeCount} + 1;
  SizeTable(state.BestCost, size, kCostUnreached);
  SizeTable(state.Predecessor, size, PlaceId{0});
  PrepareSearchHeap(state.heap, map.placeCount);
  DecodeGraph(state.graph, map);
  ResetLastSearch(state);
}

bool ChangeRoadType(RouteState& state, MapFile& map, PlaceId k, int slot, RoadType type) {
  if (WriteRoadType(map, k, slot, type) != RoadTypeWrite::kWritten) return false;
  NoteRoadTypeChange(state, map, k, slot, type);
  return true;
}

void NoteRoadTypeChange(RouteState& state, const MapFile& map, PlaceId k, int slot, RoadType type) {
  ResetLastSearch(state);
  if (k == 0 || k > map.placeCount || slot < 1 || slot > static_cast<int>(kMaxConnections)) return;
  RouteGraph& graph = state.graph;
  // Only the one write since the tables were decoded is followed here; after
  // any other the next search decodes them afresh (GraphFits).
  const bool justBehind = graph.decoded && graph.mapData == map.data && graph.mapSize == map.size &&
                          graph.placeCount == map.placeCount && graph.roadTypeWrites + 1 == map.roadTypeWrites;
  if (!justBehind || graph.damaged[k] != 0) return;
  const std::size_t i = std::size_t{k} * kMaxConnections + static_cast<std::size_t>(slot - 1);
  graph.arcs[i].roadType = type;
  if (graph.linksValid) {
    EdgeWeights weights;
    BuildEdgeWeights(graph.linkSpeeds, graph.linkCosts, graph.linkWeights, weights);
    graph.links[i] = LinkOf(graph.arcs[i], weights);
  }
  graph.roadTypeWrites = map.roadTypeWrites;
}

void RouteSearchObserver::SearchStarted(PlaceId, PlaceId) {}
void RouteSearchObserver::SettlingStarted() {}
bool RouteSearchObserver::CancelRequested() { return false; }
void RouteSearchObserver::PlaceSettled(PlaceId, std::int32_t) {}
void RouteSearchObserver::DestinationUnreachable(PlaceId) {}
void RouteSearchObserver::SearchFinished(bool) {}

namespace {

// Queues every neighbour of `from` (just settled at bestCost[from]) that is
// not settled yet and lies on a road the search may use, in slot order. A
// place whose record is damaged is read from the map, which ends the program.
inline void QueueNeighbours(const MapFile& map, const RouteGraph& graph, PlaceId from, SearchHeap& heap,
                            std::span<std::int32_t> bestCost) {
  if (graph.damaged[from] != 0) {
    Place place;
    ReadPlace(map, from, place);
    return;
  }
  const std::int32_t base = bestCost[from];
  const RouteLink* const links = graph.links.data() + std::size_t{from} * kMaxConnections;
  for (std::size_t s = 0; s < kMaxConnections; ++s) {
    const PlaceId n = links[s].neighbour;
    if (n == 0 || bestCost[n] < kCostQueued) continue;
    HeapInsert(heap, bestCost, n, from, AddCosts(base, links[s].cost));
  }
}

// Settles places until the destination is settled, the observer cancels or
// nothing is left to settle; returns false in the latter two cases. The start
// is settled and its neighbours are queued. `kQuiet`: the observer is the
// default one, which does nothing and never cancels, so it is not called.
template <bool kQuiet>
[[gnu::noinline]] bool SettleUpTo(const MapFile& map, const RouteGraph& graph, SearchHeap& heap,
                                  std::span<std::int32_t> bestCost, std::span<PlaceId> predecessor,
                                  PlaceId destination, RouteSearchObserver& observer) {
  bool cancelled = false;
  do {
    if (!kQuiet && observer.CancelRequested()) cancelled = true;
    const PlaceId settled = heap.empty() ? PlaceId{0} : HeapExtract(heap, bestCost, predecessor);
    if (settled != 0) {
      if (!kQuiet) observer.PlaceSettled(settled, bestCost[settled]);
      QueueNeighbours(map, graph, settled, heap, bestCost);
    }
    if (bestCost[destination] >= kCostQueued && heap.empty()) {
      if (!kQuiet) observer.DestinationUnreachable(destination);
      cancelled = true;
    }
  } while (bestCost[destination] >= kCostQueued && !cancelled);
  return !cancelled;
}

}  // namespace

bool RouteSearch(MapFile& map, const Settings& settings, const RouteWeights& weights, RouteState& state,
                 PlaceId start, PlaceId destination, RouteSearchObserver& observer) {
  const std::size_t placeCount = map.placeCount;
  if (start == 0 || start > placeCount || destination == 0 || destination > placeCount) return false;
  // Tables not made for this map's size cannot belong to the remembered
  // search either: making them drops it.
  if (!TablesFit(state, map)) PrepareRouteTables(state, map);
  const std::span<std::int32_t> bestCost(state.BestCost);
  const std::span<PlaceId> predecessor(state.Predecessor);

  observer.SearchStarted(start, destination);

  const SpeedTable speeds = SearchSpeeds(settings.speeds, state.avoid);
  const bool reusable = start == state.lastSearch.start && weights == state.lastSearch.weights &&
                        speeds == state.lastSpeeds && settings.costs == state.lastCosts;
  if (!reusable) {
    std::fill(bestCost.begin(), bestCost.end(), kCostUnreached);
    std::fill(predecessor.begin(), predecessor.end(), PlaceId{0});
  }

  bool found = true;
  if (bestCost[destination] >= kCostQueued) {
    BuildEdgeWeights(speeds, settings.costs, weights, state.edgeWeights);
    UpdateLinks(state.graph, speeds, settings.costs, weights, state.edgeWeights);
    if (bestCost[start] == kCostUnreached) {
      bestCost[start] = 0;
      predecessor[start] = 0;
      PrepareSearchHeap(state.heap, placeCount);
      QueueNeighbours(map, state.graph, start, state.heap, bestCost);
    }
    observer.SettlingStarted();
    // The default observer does nothing and never cancels: the loop without
    // its calls settles the same places in the same order.
    const bool quiet = typeid(observer) == typeid(RouteSearchObserver);
    found = quiet ? SettleUpTo<true>(map, state.graph, state.heap, bestCost, predecessor, destination, observer)
                  : SettleUpTo<false>(map, state.graph, state.heap, bestCost, predecessor, destination, observer);
  }

  // Also remembered after a cancel, so that the next search from this start
  // goes on with what was settled so far.
  state.lastSearch = LastSearch{start, destination, weights};
  state.lastSpeeds = speeds;
  state.lastCosts = settings.costs;
  observer.SearchFinished(found);
  return found;
}

bool RouteSearch(MapFile& map, const Settings& settings, const RouteWeights& weights, RouteState& state,
                 PlaceId start, PlaceId destination) {
  RouteSearchObserver quiet;
  return RouteSearch(map, settings, weights, state, start, destination, quiet);
}

}  // namespace kw
