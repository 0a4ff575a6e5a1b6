// A short fingerprint of bytes (64-bit FNV-1a, as 16 hex digits), for tests
// that hold what an import wrote against what it wrote before.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace kw::test {

inline std::string Digest(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

}  // namespace kw::test
