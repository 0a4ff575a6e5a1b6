/*
 * Maps an open file read-only into memory and releases the mapping on Unmap, on a new Map, on
 * assignment and on destruction. A null address_ stands for "nothing mapped", and size_ is 0 with
 * it.
 */
#include "platform/mapped_file.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace kw {

MappedFile::~MappedFile() { Unmap(); }

// Emptying the source keeps two objects from unmapping the same range.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : address_(std::exchange(other.address_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      errno_(std::exchange(other.errno_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Unmap();
    address_ = std::exchange(other.address_, nullptr);
    size_ = std::exchange(other.size_, 0);
    errno_ = std::exchange(other.errno_, 0);
  }
  return *this;
}

FileStatus MappedFile::Map(File& file) {
  Unmap();
  errno_ = 0;
  if (!file.IsOpen()) return FileStatus::kNotOpen;
  const auto size = file.Size();
  if (!size) {
    errno_ = file.error_number();
    return FileStatus::kIoError;
  }
  // Where size_t has 32 bits, a larger size would be cut off by the cast below and map only part
  // of the file.
  if constexpr (sizeof(std::size_t) < sizeof(std::uint64_t)) {
    if (*size > SIZE_MAX) {
      errno_ = EFBIG;
      return FileStatus::kIoError;
    }
  }
  // mmap refuses a length of 0; an empty file simply has no bytes to show.
  if (*size == 0) return FileStatus::kOk;
  const auto length = static_cast<std::size_t>(*size);
  // The mapping does not depend on the descriptor, so the file may be closed afterwards.
  void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file.fd(), 0);
  if (p == MAP_FAILED) {
    errno_ = errno;
    return FileStatus::kIoError;
  }
  address_ = p;
  size_ = length;
  return FileStatus::kOk;
}

void MappedFile::Unmap() {
  if (address_ != nullptr) ::munmap(address_, size_);
  address_ = nullptr;
  size_ = 0;
}

}  // namespace kw
