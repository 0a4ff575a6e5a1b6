/*
 * Replaces the global operator new and delete with versions that count the bytes in use and refuse
 * an allocation that would pass a ceiling. Each form of new ends in Take and each form of delete
 * in Release, so one count covers all of them.
 */
#include "heap_limit.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> ceiling{std::numeric_limits<std::size_t>::max()};

void* Take(std::size_t n) {
  // malloc(0) may return null, which the callers of Take would read as a failed allocation.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) return nullptr;
  // The usable size is counted, not n, because Release has only the pointer and must subtract the
  // same figure.
  const std::size_t size = malloc_usable_size(p);
  // fetch_add returns the old count: with 990 in use, a ceiling of 1000 and a block of 24, the sum
  // is 1014, so the 24 are taken back.
  if (inUse.fetch_add(size) + size > ceiling.load()) {
    inUse.fetch_sub(size);
    std::free(p);
    return nullptr;
  }
  return p;
}

// Kept out of line so that the compiler does not pair the replaced operator
// new with free() and warn about a mismatch that is none.
[[gnu::noinline]] void Release(void* p) noexcept {
  if (p == nullptr) return;
  inUse.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

namespace kw::test {

void LimitHeap(std::size_t extra_bytes) { ceiling = inUse.load() + extra_bytes; }
void UnlimitHeap() { ceiling = std::numeric_limits<std::size_t>::max(); }

}  // namespace kw::test

void* operator new(std::size_t n) {
  if (void* p = Take(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return ::operator new(n, tag); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
