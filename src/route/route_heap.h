// The search's priority queue: a binary min-heap of (place, reached from, cost)
// entries with lazy deletion. A place may be queued several times, once per
// relaxation; the first entry taken out settles it and later ones are stale.
//
// Each slot holds an entry's HeapEntry (the place in its low 16 bits and the
// place it was reached from in the high 16 bits) beside its HeapKey (the
// cost), so that moving an entry is one move and a pair of children shares
// a cache line. Position 0 is the root; the children of position p are
// 2p + 1 and 2p + 2.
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

struct HeapSlot {
  std::uint32_t HeapEntry = 0;
  std::int32_t HeapKey = 0;
};

struct SearchHeap {
  std::vector<HeapSlot> slots;
  std::size_t size = 0;

  bool empty() const { return size == 0; }
  // One slot more than entries, for the end mark behind the last entry.
  std::size_t capacity() const { return slots.empty() ? 0 : slots.size() - 1; }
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

// `c ? ifTrue : ifFalse` by arithmetic: the choices of the sift-down are as
// good as random, and a compiler is free to turn a conditional into a branch.
inline std::size_t SelectIndex(bool c, std::size_t ifTrue, std::size_t ifFalse) {
  return ifFalse ^ ((ifFalse ^ ifTrue) & (std::size_t{0} - static_cast<std::size_t>(c)));
}

inline std::uint32_t PackHeapEntry(PlaceId place, PlaceId from) {
  return std::uint32_t{place} | (std::uint32_t{from} << 16);
}

// Queues `place`, reached from `from` at `cost`, and marks it queued in
// bestCost.
inline void HeapInsert(SearchHeap& heap, std::span<std::int32_t> bestCost, PlaceId place, PlaceId from,
                       std::int32_t cost) {
  bestCost[place] = kCostQueued;
  HeapSlot* const slot = heap.slots.data();
  std::size_t p = heap.size++;
  while (p > 0) {
    const std::size_t parent = (p - 1) / 2;
    if (slot[parent].HeapKey <= cost) break;
    slot[p] = slot[parent];
    p = parent;
  }
  slot[p] = HeapSlot{PackHeapEntry(place, from), cost};
}

// The cheaper of the two children that begin at `left` (the left one on
// equal keys).
[[gnu::always_inline]] inline std::size_t CheaperChild(const HeapSlot* slot, std::size_t left) {
  return left + static_cast<std::size_t>(slot[left + 1].HeapKey < slot[left].HeapKey);
}

// Moves the hole at the root down the path of cheaper children to the
// bottom, each child moving up one step, and returns where the hole ends.
// The slot behind the last of the `size` entries holds the highest key, so a
// left child without a right sibling needs no test of its own.
[[gnu::always_inline]] inline std::size_t SinkHoleToBottom(HeapSlot* slot, std::size_t size) {
  std::size_t p = 0;
  // Three levels a step while all eight great-grandchildren are there (the
  // last one may be the end mark). Every choice below the children is made
  // for both sides at once from keys read together, so that the step waits
  // for one round of reads and two choices.
  while (8 * p + 14 <= size) {
    const std::size_t left = 2 * p + 1;
    const std::size_t g = 2 * left + 1;
    const std::size_t h = 2 * g + 1;
    const bool right = slot[left + 1].HeapKey < slot[left].HeapKey;
    const bool gRight = slot[g + 3].HeapKey < slot[g + 2].HeapKey;
    const bool gLeft = slot[g + 1].HeapKey < slot[g].HeapKey;
    const std::size_t underLeft = SelectIndex(gLeft, CheaperChild(slot, h + 2), CheaperChild(slot, h));
    const std::size_t underRight = SelectIndex(gRight, CheaperChild(slot, h + 6), CheaperChild(slot, h + 4));
    const std::size_t child = left + static_cast<std::size_t>(right);
    const std::size_t grandchild = SelectIndex(right, g + 2 + static_cast<std::size_t>(gRight),
                                               g + static_cast<std::size_t>(gLeft));
    const std::size_t greatGrandchild = SelectIndex(right, underRight, underLeft);
    slot[p] = slot[child];
    slot[child] = slot[grandchild];
    slot[grandchild] = slot[greatGrandchild];
    p = greatGrandchild;
  }
  // Two levels a step while all four grandchildren are there (the last one
  // may be the end mark): their keys are read together with the children's,
  // so a step waits for one round of reads instead of two.
  while (4 * p + 6 <= size) {
    // Both pairs of grandchildren are compared while the children are, so
    // only the choice between the two results waits for the children.
    const std::size_t left = 2 * p + 1;
    const std::size_t g = 2 * left + 1;
    const bool right = slot[left + 1].HeapKey < slot[left].HeapKey;
    const std::size_t child = left + static_cast<std::size_t>(right);
    const std::size_t grandchild = SelectIndex(right, CheaperChild(slot, g + 2), CheaperChild(slot, g));
    slot[p] = slot[child];
    slot[child] = slot[grandchild];
    p = grandchild;
  }
  for (;;) {
    const std::size_t left = 2 * p + 1;
    if (left >= size) break;
    const std::size_t child = CheaperChild(slot, left);
    slot[p] = slot[child];
    p = child;
  }
  return p;
}

// Moves the hole at `p` back up as long as the entry above it is not cheaper
// than `key`, moving those entries back down, and returns where it stops.
[[gnu::always_inline]] inline std::size_t RaiseHole(HeapSlot* slot, std::size_t p, std::int32_t key) {
  if (p == 0) return p;
  // Whether the first step back up is needed is as good as random, so it is
  // taken or not without a branch; a second one is rare.
  const std::size_t parent = (p - 1) / 2;
  const HeapSlot above = slot[parent];
  const bool up = above.HeapKey >= key;
  slot[p] = above;  // stays only when the step is taken
  p = SelectIndex(up, parent, p);
  const std::size_t next = p > 0 ? (p - 1) / 2 : 0;
  if (up & (p > 0) & (slot[next].HeapKey >= key)) {
    while (p > 0) {
      const std::size_t q = (p - 1) / 2;
      if (slot[q].HeapKey < key) break;
      slot[p] = slot[q];
      p = q;
    }
  }
  return p;
}

// Refills the root after its entry was taken: the last of the `size + 1`
// entries goes to the root and sinks. At each step it changes places with
// the cheaper child (the left one on equal keys) as long as that child is
// strictly cheaper than it; the slot it leaves gets the highest key.
//
// Done in two walks with the same outcome: the hole left at the root goes
// down the path of cheaper children to the bottom; then it goes back up as
// long as the entry above it is not cheaper than the sinking one. The keys on
// the path only grow, so the hole stops exactly where the sinking entry would
// have stopped, and the walk down needs no comparison with it, which makes
// its branches predictable.
[[gnu::always_inline]] inline void RefillRoot(HeapSlot* slot, std::size_t size) {
  const HeapSlot moving = slot[size];
  slot[size].HeapKey = INT32_MAX;
  const std::size_t bottom = SinkHoleToBottom(slot, size);
  slot[RaiseHole(slot, bottom, moving.HeapKey)] = moving;
}

// Takes entries off the root until one settles its place (bestCost and
// predecessor set) and returns that place; returns 0 when only stale entries
// were left. The heap must not be empty.
[[gnu::always_inline]] inline PlaceId HeapExtract(SearchHeap& heap, std::span<std::int32_t> bestCost,
                                                  std::span<PlaceId> predecessor) {
  HeapSlot* const slot = heap.slots.data();
  for (;;) {
    const HeapSlot top = slot[0];
    const std::size_t size = --heap.size;
    if (size > 0) RefillRoot(slot, size);

    const auto place = static_cast<PlaceId>(top.HeapEntry & 0xFFFFu);
    if (bestCost[place] > top.HeapKey) {
      bestCost[place] = top.HeapKey;
      predecessor[place] = static_cast<PlaceId>(top.HeapEntry >> 16);
      return place;
    }
    if (size == 0) return 0;
  }
}

}  // namespace kw
