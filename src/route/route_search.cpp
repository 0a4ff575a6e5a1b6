#include "route/route_search.h"

#include <algorithm>

namespace kw {

void PrepareSearchHeap(SearchHeap& heap, std::size_t placeCount) {
  const std::size_t capacity = SearchHeapCapacity(placeCount);
  if (heap.capacity() != capacity) {
    heap.HeapEntry.assign(capacity + 1, 0);
    heap.HeapKey.assign(capacity + 1, 0);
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

// Whether the tables are those PrepareRouteTables makes for `placeCount` places.
bool TablesFit(const RouteState& state, std::size_t placeCount) {
  return state.BestCost.size() == placeCount + 1 && state.Predecessor.size() == placeCount + 1 &&
         state.heap.capacity() == SearchHeapCapacity(placeCount);
}

}  // namespace

void PrepareRouteTables(RouteState& state, const MapFile& map) {
  const std::size_t size = std::size_t{map.placeCount} + 1;
  SizeTable(state.BestCost, size, kCostUnreached);
  SizeTable(state.Predecessor, size, PlaceId{0});
  PrepareSearchHeap(state.heap, map.placeCount);
  ResetLastSearch(state);
}

void RouteSearchObserver::SearchStarted(PlaceId, PlaceId) {}
void RouteSearchObserver::SettlingStarted() {}
bool RouteSearchObserver::CancelRequested() { return false; }
void RouteSearchObserver::PlaceSettled(PlaceId, std::int32_t) {}
void RouteSearchObserver::DestinationUnreachable(PlaceId) {}
void RouteSearchObserver::SearchFinished(bool) {}

namespace {

// Queues every neighbour of `from` (just settled at bestCost[from]) that is
// not settled yet and lies on a road the search may use.
inline void QueueNeighbours(const Place& place, PlaceId from, const EdgeWeights& weights, SearchHeap& heap,
                            std::span<std::int32_t> bestCost) {
  const std::int32_t base = bestCost[from];
  for (const Connection& c : place.connections) {
    const PlaceId n = c.neighbour;
    if (n == 0 || bestCost[n] < kCostQueued || !RoadTypeUsable(weights, c.roadType)) continue;
    HeapInsert(heap, bestCost, n, from, AddCosts(base, ConnectionCost(weights, c)));
  }
}

inline void PrefetchPlace(const MapFile& map, PlaceId place) {
  __builtin_prefetch(map.data + map.OffsetTable[place]);
}

// Settles places until the destination is settled, the observer cancels or
// nothing is left to settle; returns false in the latter two cases. The start
// is settled and its neighbours are queued. Kept out of line: inlined into
// RouteSearch, the loop runs short of registers and does more work per place.
[[gnu::noinline]] bool SettleUpTo(const MapFile& map, const EdgeWeights& edgeWeights, SearchHeap& heap,
                                  std::span<std::int32_t> bestCost, std::span<PlaceId> predecessor,
                                  PlaceId destination, RouteSearchObserver& observer) {
  Place place;
  bool cancelled = false;
  do {
    if (observer.CancelRequested()) cancelled = true;
    const PlaceId settled = heap.empty() ? PlaceId{0} : HeapExtract(heap, bestCost, predecessor);
    if (settled != 0) {
      // The root is most likely the place settled next: start loading its
      // record while this one is read and its neighbours are queued.
      if (!heap.empty()) PrefetchPlace(map, static_cast<PlaceId>(heap.HeapEntry[0] & 0xFFFFu));
      observer.PlaceSettled(settled, bestCost[settled]);
      ReadPlace(map, settled, place);
      QueueNeighbours(place, settled, edgeWeights, heap, bestCost);
    }
    if (bestCost[destination] >= kCostQueued && heap.empty()) {
      observer.DestinationUnreachable(destination);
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
  if (!TablesFit(state, placeCount)) PrepareRouteTables(state, map);
  const std::span<std::int32_t> bestCost(state.BestCost);
  const std::span<PlaceId> predecessor(state.Predecessor);

  observer.SearchStarted(start, destination);

  const bool reusable = start == state.lastSearch.start && weights == state.lastSearch.weights &&
                        settings.speeds == state.lastSpeeds && settings.costs == state.lastCosts;
  if (!reusable) {
    std::fill(bestCost.begin(), bestCost.end(), kCostUnreached);
    std::fill(predecessor.begin(), predecessor.end(), PlaceId{0});
  }

  bool found = true;
  if (bestCost[destination] >= kCostQueued) {
    BuildEdgeWeights(settings.speeds, settings.costs, weights, state.edgeWeights);
    if (bestCost[start] == kCostUnreached) {
      bestCost[start] = 0;
      predecessor[start] = 0;
      PrepareSearchHeap(state.heap, placeCount);
      Place place;
      ReadPlace(map, start, place);
      QueueNeighbours(place, start, state.edgeWeights, state.heap, bestCost);
    }
    observer.SettlingStarted();
    found = SettleUpTo(map, state.edgeWeights, state.heap, bestCost, predecessor, destination, observer);
  }

  // Also remembered after a cancel, so that the next search from this start
  // goes on with what was settled so far.
  state.lastSearch = LastSearch{start, destination, weights};
  state.lastSpeeds = settings.speeds;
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
