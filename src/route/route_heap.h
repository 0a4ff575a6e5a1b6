// The search's priority queue: a binary min-heap of (place, reached from, cost)
// entries with lazy deletion. A place may be queued several times, once per
// relaxation; the first entry taken out settles it and later ones are stale.
//
// Two tables hold the entries: HeapEntry the place in its low 16 bits and
// the place it was reached from in the high 16 bits, HeapKey the cost.
// Position 0 is the root; the children of position p are 2p + 1 and 2p + 2.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "map/map_file.h"

namespace kw {

// BestCost marks: never reached, and queued (at least one entry in the heap,
// not yet settled). Every smaller value is the final cost of a settled place.
inline constexpr std::int32_t kCostUnreached = 0x7FFFFFFF;
inline constexpr std::int32_t kCostQueued = 0x7FFFFFFE;

struct SearchHeap {
  std::vector<std::uint32_t> HeapEntry;
  std::vector<std::int32_t> HeapKey;
  std::size_t size = 0;

  bool empty() const { return size == 0; }
  // One slot more than entries, for the end mark behind the last entry.
  std::size_t capacity() const { return HeapKey.empty() ? 0 : HeapKey.size() - 1; }
};

// The most entries one search can ever hold on a map of `placeCount` places.
// Every settled place, the start included, queues at most four entries, and a
// place is settled at most once per start, so a search never holds more than
// 4 x N entries, however the connections of a map converge on few places. (A
// heap of only N entries would overflow on such maps.) Four spare slots on top.
inline constexpr std::size_t SearchHeapCapacity(std::size_t placeCount) {
  return 4 * placeCount + kMaxConnections;
}

// Room for SearchHeapCapacity entries. Only allocates when the map size
// changed; leaves the heap empty.
void PrepareSearchHeap(SearchHeap& heap, std::size_t placeCount);

inline void MakeHeapEmpty(SearchHeap& heap) { heap.size = 0; }

inline std::uint32_t PackHeapEntry(PlaceId place, PlaceId from) {
  return std::uint32_t{place} | (std::uint32_t{from} << 16);
}

// Queues `place`, reached from `from` at `cost`, and marks it queued in
// bestCost.
inline void HeapInsert(SearchHeap& heap, std::span<std::int32_t> bestCost, PlaceId place, PlaceId from,
                       std::int32_t cost) {
  bestCost[place] = kCostQueued;
  std::uint32_t* const entry = heap.HeapEntry.data();
  std::int32_t* const key = heap.HeapKey.data();
  std::size_t p = heap.size++;
  while (p > 0) {
    const std::size_t parent = (p - 1) / 2;
    if (key[parent] <= cost) break;
    entry[p] = entry[parent];
    key[p] = key[parent];
    p = parent;
  }
  entry[p] = PackHeapEntry(place, from);
  key[p] = cost;
}

// Takes entries off the root until one settles its place (bestCost and
// predecessor set) and returns that place; returns 0 when only stale entries
// were left. The heap must not be empty.
inline PlaceId HeapExtract(SearchHeap& heap, std::span<std::int32_t> bestCost, std::span<PlaceId> predecessor) {
  std::uint32_t* const entry = heap.HeapEntry.data();
  std::int32_t* const key = heap.HeapKey.data();
  for (;;) {
    const std::uint32_t top = entry[0];
    const std::int32_t topKey = key[0];

    // The last entry goes to the root and sinks: at each step it changes
    // places with the cheaper child (the left one on equal keys) as long as
    // that child is strictly cheaper than it. The slot it leaves gets the
    // highest key, so a left child without a right sibling needs no test of
    // its own.
    const std::size_t size = --heap.size;
    if (size > 0) {
      const std::uint32_t moving = entry[size];
      const std::int32_t movingKey = key[size];
      key[size] = INT32_MAX;
      std::size_t p = 0;
      for (;;) {
        std::size_t child = 2 * p + 1;
        if (child >= size) break;
        child += static_cast<std::size_t>(key[child + 1] < key[child]);
        if (key[child] >= movingKey) break;
        entry[p] = entry[child];
        key[p] = key[child];
        p = child;
      }
      entry[p] = moving;
      key[p] = movingKey;
    }

    const auto place = static_cast<PlaceId>(top & 0xFFFFu);
    if (bestCost[place] > topKey) {
      bestCost[place] = topKey;
      predecessor[place] = static_cast<PlaceId>(top >> 16);
      return place;
    }
    if (size == 0) return 0;
  }
}

}  // namespace kw
