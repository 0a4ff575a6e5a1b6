// A file's bytes mapped into memory, read-only and shared: bytes written to
// the file afterwards (through any descriptor) are seen in the mapping at
// once, and reading a byte needs no system call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/file.h"

namespace kw {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the whole of the open `file` at its present size, releasing any
  // earlier mapping first. An empty file gives an empty mapping (IsMapped is
  // false, size 0) and kOk. kNotOpen without an open file, kIoError when the
  // size cannot be read or the mapping fails (errno in error_number).
  FileStatus Map(File& file);
  // Releases the mapping; the file itself stays open.
  void Unmap();

  bool IsMapped() const { return address_ != nullptr; }
  const std::uint8_t* data() const { return static_cast<const std::uint8_t*>(address_); }
  std::size_t size() const { return size_; }
  std::span<const std::uint8_t> bytes() const { return {data(), size_}; }
  int error_number() const { return errno_; }

 private:
  void* address_ = nullptr;
  std::size_t size_ = 0;
  int errno_ = 0;
};

}  // namespace kw
