#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "settings/settings.h"
#include "settings/window_slots.h"

namespace kw {
namespace {

// The bytes of the layout as a list of numbers for a screen whose last row is
// r, as they stood before they had names (a negative one opens at 0). Bytes
// 7, 17 and 32 belong to no window; their -1 is never written.
std::array<int, 52> LayoutAsNumbers(int r) {
  return {23, r / 2 - 6, 19, 3 * r / 4 - 2, 20, 3 * r / 4 - 5, 31, -1,
          20, 2, 30, 4, 3, 3, 1, 2, 1, -1,
          15, 16, 13, r / 2 - 4, 10, 4, 10, 8, 4, 14, 15, r - 7, 10, 15, -1, r - 11,
          13, r / 2 - 4,  // the continuation's copy of the route input window
          10, r / 2 - 4, 20, 3, 5, 4, 5, 1, 8, 5, 3, 10, 4, 3, 8, 3};
}

TEST(WindowSlots, CoverEveryByteOfTheLayoutOnce) {
  std::set<std::size_t> bytes;
  std::set<std::string_view> names;
  for (const WindowSlotRow& s : kWindowSlots) {
    EXPECT_TRUE(bytes.insert(s.offset).second) << s.window;
    EXPECT_TRUE(bytes.insert(s.offset + 1).second) << s.window;
    EXPECT_TRUE(names.insert(s.window).second) << s.window;
    EXPECT_EQ(SlotOffset(s.slot), s.offset) << s.window;
  }
  ASSERT_EQ(bytes.size(), WindowLayout::kFileSize);
  EXPECT_EQ(*bytes.rbegin(), WindowLayout::kFileSize - 1);
}

TEST(WindowSlots, DefaultsAreTheNumbersTheLayoutAlwaysHad) {
  for (const int rows : {12, 25, 28, 30, 34, 43, 50, 60}) {
    const int r = rows - 1;
    const std::array<int, 52> numbers = LayoutAsNumbers(r);
    WindowLayout layout;
    layout.bytes.fill(0xAA);
    DefaultWindowLayout(layout, rows);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const bool unused = i == 7 || i == 17 || i == 32;
      const int expected = unused ? 0xAA : std::max(numbers[i], 0);
      EXPECT_EQ(layout.bytes[i], expected) << "byte " << i << " on " << rows << " rows";
    }
  }
}

TEST(WindowSlots, UnusedBytesAreTheOnesWithoutADefault) {
  std::set<std::size_t> unused;
  for (const WindowSlotRow& s : kWindowSlots) {
    if (!s.column && !s.copyOf) unused.insert(s.offset);
    if (!s.row && !s.copyOf) unused.insert(s.offset + 1);
  }
  EXPECT_EQ(unused, (std::set<std::size_t>{7, 17, 32}));
}

TEST(WindowSlots, StoreAndReadByName) {
  WindowLayout layout;
  layout.Store(WindowSlot::kPrinterCodes, 7, 9);
  EXPECT_EQ(layout.bytes[50], 7);
  EXPECT_EQ(layout.bytes[51], 9);
  layout.StoreRow(WindowSlot::kNeighbours, 12);
  EXPECT_EQ(layout.bytes[33], 12);
  EXPECT_EQ(layout.bytes[32], 0);
  layout.StoreColumn(WindowSlot::kSelectionList, 40);
  EXPECT_EQ(layout.Column(WindowSlot::kSelectionList), 40);
  EXPECT_EQ(layout.bytes[7], 0);
}

}  // namespace
}  // namespace kw
