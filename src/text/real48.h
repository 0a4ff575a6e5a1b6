// The six-byte real number of the cost factors, as it is kept in memory and in
// the settings and configuration files.
//
// Byte 0 is the exponent with bias 129; 0 stands for the value 0 whatever the
// other bytes hold. Bytes 1..5 are the 39-bit fraction, least significant byte
// first, with the sign in the top bit of byte 5:
//   value = (-1)^sign * (1 + fraction / 2^39) * 2^(exponent - 129)
// Every Real48 value is exactly representable as a double, so decoding is
// exact; encoding rounds a double's 52-bit fraction to 39 bits (to nearest,
// ties away from zero).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kw {

struct Real48 {
  std::array<std::uint8_t, 6> bytes{};  // all zero: the value 0

  static constexpr std::size_t kSize = 6;

  // The largest magnitude a Real48 can hold, (2 - 2^-39) * 2^126.
  static double MaxMagnitude();

  // Encodes `value`. Zero, NaN and magnitudes below the smallest normal
  // Real48 (2^-128) give 0; magnitudes above the largest give the largest
  // value of that sign. Use Encode to learn whether the value fitted.
  static Real48 FromDouble(double value);

  // Encodes `value` into `out` as FromDouble does; returns false when the
  // value was not finite or outside the range and had to be replaced
  // (0 for NaN and underflow, the largest magnitude for overflow).
  static bool Encode(double value, Real48& out);

  double ToDouble() const;

  bool IsZero() const { return bytes[0] == 0; }

  friend bool operator==(const Real48& a, const Real48& b) = default;
};

}  // namespace kw
