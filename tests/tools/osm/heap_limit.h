// A ceiling on the heap of a test binary that links heap_limit.cpp, which
// replaces the global operator new and delete: while a limit is set, an
// allocation that would take the bytes in use above it throws std::bad_alloc,
// as on a machine whose memory is used up.
#pragma once

#include <cstddef>

namespace kw::test {

// Allows `extra_bytes` more than are in use now.
void LimitHeap(std::size_t extra_bytes);
void UnlimitHeap();

// Sets the limit for the life of the object.
class HeapLimit {
 public:
  explicit HeapLimit(std::size_t extra_bytes) { LimitHeap(extra_bytes); }
  ~HeapLimit() { UnlimitHeap(); }
  HeapLimit(const HeapLimit&) = delete;
  HeapLimit& operator=(const HeapLimit&) = delete;
};

}  // namespace kw::test
