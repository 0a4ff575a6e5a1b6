// Scoring runs once for every place of the map in a search, so it must not
// touch the heap. This binary counts every allocation made while a flag is set.
#include <gtest/gtest.h>


#include "search/place_search.h"
#include "search/score.h"
#include "settings/settings.h"
#include "support/allocation_counter.h"

namespace kw {
namespace {

TEST(ScoreAllocation, ScoringAndScanningAllocateNothing) {
  ASSERT_TRUE(test::CounterSeesAnAllocation());

  std::vector<PlaceNames> list(700);
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i].name = (i % 3 == 0 ? "Bergheim[Montberg" : "Hamburg-Harburg") + std::to_string(i);
    list[i].roads[0] = "B10 Ulm";
    list[i].roadCount = 1;
  }
  const MemoryPlaceSource places(std::move(list));
  SearchOptions all;
  all.streetNames = true;
  CandidateTable table;
  const char* const queries[] = {"berg", "b?rg*", "hamburk-harburg", "ulm", "", "x*y*z?",
                                 "montberk", "????????????????????????????????????????"};
  int found = 0;
  test::countAllocations = true;
  for (const char* q : queries) {
    for (PlaceId k = 1; k <= places.PlaceCount(); ++k) found += places.ScoreOf(k, q, all) > 0;
    ScanPlaces(q, places, all, table, nullptr);
    found += static_cast<int>(table.count);
    RestrictCandidates(table, "heim", false, places, all);
  }
  test::countAllocations = false;
  EXPECT_EQ(test::allocationCount, 0);
  EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace kw
