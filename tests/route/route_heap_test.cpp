#include "route/route_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace kw {
namespace {

struct HeapFixture {
  // Entry 0 of both tables is unused, since place 0 stands for "none".
  explicit HeapFixture(std::size_t places) : bestCost(places + 1, kCostUnreached), predecessor(places + 1, 0) {
    PrepareSearchHeap(heap, places);
  }
  void Insert(PlaceId place, PlaceId from, std::int32_t cost) { HeapInsert(heap, bestCost, place, from, cost); }
  PlaceId Extract() { return HeapExtract(heap, bestCost, predecessor); }
  // The last element can be 0, when only stale entries were left in the heap.
  std::vector<PlaceId> ExtractAll() {
    std::vector<PlaceId> order;
    while (!heap.empty()) order.push_back(Extract());
    return order;
  }

  SearchHeap heap;
  std::vector<std::int32_t> bestCost;
  std::vector<PlaceId> predecessor;
};

TEST(SearchHeapTest, EqualKeysFollowTheSiftDownRule) {
  struct Case {
    const char* name;
    std::vector<std::pair<PlaceId, std::int32_t>> inserts;
    std::vector<PlaceId> order;
  };
  // In the last case the last entry, 6, moves to the root once 1 has gone and stays there, as no
  // child is smaller. Then 5 does the same, and so on down to 2.
  const Case cases[] = {
      // After the root goes, the two children have equal keys: the left one
      // moves up and comes out first.
      {"left child on equal keys", {{1, 1}, {2, 5}, {3, 5}, {4, 9}, {5, 9}}, {1, 2, 3, 4, 5}},
      // The entry moved to the root stops at a child with an equal key.
      {"stop at an equal key", {{1, 1}, {4, 9}, {3, 9}}, {1, 3, 4}},
      {"all equal", {{1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}}, {1, 6, 5, 4, 3, 2}},
  };
  for (const Case& c : cases) {
    HeapFixture h(8);
    for (const auto& [place, key] : c.inserts) h.Insert(place, 8, key);
    EXPECT_EQ(h.ExtractAll(), c.order) << c.name;
  }
}

TEST(SearchHeapTest, InsertMarksQueuedAndExtractSettles) {
  HeapFixture h(4);
  h.Insert(3, 2, 40);
  EXPECT_EQ(h.bestCost[3], kCostQueued);
  EXPECT_EQ(h.heap.size, 1u);
  // The place sits in the low 16 bits and its predecessor in the high 16: 3 + 2 * 65536 = 131075.
  EXPECT_EQ(h.heap.slots[0].HeapEntry, 3u | (2u << 16));
  EXPECT_EQ(h.heap.slots[0].HeapKey, 40);
  EXPECT_EQ(h.Extract(), 3);
  EXPECT_EQ(h.bestCost[3], 40);
  EXPECT_EQ(h.predecessor[3], 2);
  EXPECT_TRUE(h.heap.empty());
}

TEST(SearchHeapTest, LaterEntriesOfASettledPlaceAreStale) {
  HeapFixture h(4);
  h.Insert(2, 1, 50);
  h.Insert(2, 3, 30);
  h.Insert(4, 1, 60);
  EXPECT_EQ(h.Extract(), 2);
  EXPECT_EQ(h.bestCost[2], 30);
  // The predecessor comes from the entry that won, not from the one inserted first.
  EXPECT_EQ(h.predecessor[2], 3);
  // The entry (2, 50) is skipped on the way to place 4.
  EXPECT_EQ(h.Extract(), 4);
  EXPECT_TRUE(h.heap.empty());

  // Only stale entries left: 0.
  h.Insert(1, 2, 70);
  h.Insert(1, 3, 80);
  h.Insert(1, 4, 90);
  EXPECT_EQ(h.Extract(), 1);
  // Place 1 was settled at 70, so 80 and 90 are both dropped within this one call, which then
  // finds the heap empty.
  EXPECT_EQ(h.Extract(), 0);
  EXPECT_TRUE(h.heap.empty());
  EXPECT_EQ(h.bestCost[1], 70);
  EXPECT_EQ(h.predecessor[1], 2);
}

TEST(SearchHeapTest, RandomKeysComeOutInOrder) {
  std::mt19937 rng(99);
  for (std::size_t n : {1u, 2u, 3u, 17u, 1000u, 16383u}) {
    HeapFixture h(n);
    std::vector<std::int32_t> keys(n + 1);
    std::uniform_int_distribution<std::int32_t> key(-1000, 1000);
    for (std::size_t p = 1; p <= n; ++p) {
      keys[p] = key(rng);
      h.Insert(static_cast<PlaceId>(p), 0, keys[p]);
    }
    const std::vector<PlaceId> order = h.ExtractAll();
    ASSERT_EQ(order.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(h.bestCost[order[i]], keys[order[i]]);
      if (i > 0) {
        // Equal neighbours are allowed: 16383 keys drawn from 2001 values must repeat.
        ASSERT_LE(keys[order[i - 1]], keys[order[i]]) << i;
      }
    }
    std::vector<PlaceId> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Each place comes out exactly once, none lost or doubled while entries moved.
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(sorted[i], i + 1);
  }
}

// The textbook removal of the root: the last entry goes to the root and
// changes places with the cheaper child (the left one on equal keys) while
// that child is strictly cheaper.
void PlainRefillRoot(std::vector<HeapSlot>& slot, std::size_t size) {
  const HeapSlot moving = slot[size];
  std::size_t p = 0;
  for (;;) {
    const std::size_t left = 2 * p + 1;
    if (left >= size) break;
    std::size_t child = left;
    if (left + 1 < size && slot[left + 1].HeapKey < slot[left].HeapKey) child = left + 1;
    if (slot[child].HeapKey >= moving.HeapKey) break;
    slot[p] = slot[child];
    p = child;
  }
  slot[p] = moving;
}

// The removal walks the hole to the bottom without comparing and back up;
// it must leave every entry exactly where the textbook one does, ties
// included, or routes of equal cost would come out in another order.
TEST(SearchHeapTest, RefillingTheRootPlacesEntriesAsThePlainSiftDown) {
  std::mt19937 rng(7);
  for (std::size_t n = 1; n <= 300; ++n) {
    for (const std::int32_t range : {3, 1000}) {
      HeapFixture h(n + 1);
      std::uniform_int_distribution<std::int32_t> key(0, range);
      for (std::size_t p = 1; p <= n + 1; ++p) h.Insert(static_cast<PlaceId>(p), 0, key(rng));
      std::vector<HeapSlot> plain(h.heap.slots.begin(), h.heap.slots.begin() + static_cast<std::ptrdiff_t>(n + 1));
      PlainRefillRoot(plain, n);
      RefillRoot(h.heap.slots.data(), n);
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(h.heap.slots[i].HeapEntry, plain[i].HeapEntry) << "size " << n << ", slot " << i;
        ASSERT_EQ(h.heap.slots[i].HeapKey, plain[i].HeapKey) << "size " << n << ", slot " << i;
      }
    }
  }
}

TEST(SearchHeapTest, HoldsFourEntriesPerPlace) {
  const std::size_t n = 100;
  HeapFixture h(n);
  EXPECT_EQ(h.heap.capacity(), SearchHeapCapacity(n));
  // Keys fall with every insert, so each new entry climbs to the root. A place's later entries are
  // cheaper, which leaves its earlier ones stale.
  for (std::size_t i = 0; i < SearchHeapCapacity(n); ++i) {
    h.Insert(static_cast<PlaceId>(1 + i % n), 0, static_cast<std::int32_t>(SearchHeapCapacity(n) - i));
  }
  std::vector<PlaceId> settled = h.ExtractAll();
  // Once all 100 places are settled only stale entries remain, and the call that clears them
  // returns 0.
  settled.erase(std::remove(settled.begin(), settled.end(), PlaceId{0}), settled.end());
  EXPECT_EQ(settled.size(), n);
  // Preparing again for the same size keeps the tables and empties the heap.
  const HeapSlot* before = h.heap.slots.data();
  // Leaves an entry behind, so that preparing again has something to empty.
  h.Insert(1, 0, 5);
  PrepareSearchHeap(h.heap, n);
  EXPECT_TRUE(h.heap.empty());
  EXPECT_EQ(h.heap.slots.data(), before);
}

}  // namespace
}  // namespace kw
