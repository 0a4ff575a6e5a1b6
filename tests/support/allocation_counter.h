// Counts heap allocations in a test binary that links kw_allocation_counter,
// which replaces the global operator new and delete. Counting is off until a
// test switches it on around the code that must not allocate.
#pragma once

namespace kw::test {

extern bool countAllocations;
extern int allocationCount;

// Makes one allocation with counting on and checks that it was counted, so a
// count of zero later means that nothing was allocated rather than that the
// replaced operators are not in the binary. Leaves the count at zero and
// counting off.
bool CounterSeesAnAllocation();

}  // namespace kw::test
