// Sums that stop at the ends of their type instead of wrapping: cumulative
// times and distances of very long routes stay at the largest value rather
// than turning negative.
#pragma once

#include <cstdint>
#include <limits>

namespace kw {

constexpr std::int32_t ClampToInt32(std::int64_t v) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v > kMax ? kMax : v < kMin ? kMin : v);
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return ClampToInt32(std::int64_t{a} + std::int64_t{b});
}

constexpr std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
  return ClampToInt32(std::int64_t{a} - std::int64_t{b});
}

}  // namespace kw
