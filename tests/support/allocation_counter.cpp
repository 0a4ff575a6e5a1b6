/*
 * Backs the global operator new and delete with malloc and free, adding one to allocationCount for
 * a request made while countAllocations is set. Both are plain globals shared with the tests,
 * which reset the count themselves; releases are not counted.
 */
#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace kw::test {

bool countAllocations = false;
int allocationCount = 0;

bool CounterSeesAnAllocation() {
  allocationCount = 0;
  countAllocations = true;
  // Calls the operator directly, because the compiler may leave out a new expression whose result
  // goes unused.
  void* probe = ::operator new(16);
  countAllocations = false;
  ::operator delete(probe);
  const bool seen = allocationCount == 1;
  allocationCount = 0;
  return seen;
}

}  // namespace kw::test

namespace {

// Kept out of line so that the compiler does not pair the replaced operator
// new with free() and warn about a mismatch that is none.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }

}  // namespace

void* operator new(std::size_t n) {
  if (kw::test::countAllocations) ++kw::test::allocationCount;
  // malloc(0) may return null, which would look like exhaustion here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (kw::test::countAllocations) ++kw::test::allocationCount;
  return std::malloc(n == 0 ? 1 : n);
}
// Forwarding counts an array request once, in the scalar form.
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return ::operator new(n, tag); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
