// Counts heap allocations in a test binary that links kw_allocation_counter,
// which replaces the global operator new and delete. Counting is off until a
// test switches it on around the code that must not allocate.
#pragma once

namespace kw::test {

extern bool countAllocations;
extern int allocationCount;

}  // namespace kw::test
