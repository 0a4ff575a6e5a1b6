#include "text/real48.h"

#include <cmath>
#include <cstdint>

namespace kw {

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr std::uint64_t kFractionOne = std::uint64_t{1} << kFractionBits;

Real48 Pack(bool negative, int exponent, std::uint64_t fraction) {
  Real48 r;
  r.bytes[0] = static_cast<std::uint8_t>(exponent);
  for (std::size_t i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  // The fraction must stay below 2^39, which leaves this bit free for the sign.
  if (negative) r.bytes[5] = static_cast<std::uint8_t>(r.bytes[5] | 0x80);
  return r;
}

Real48 Largest(bool negative) { return Pack(negative, 255, kFractionOne - 1); }

}  // namespace

double Real48::MaxMagnitude() { return Largest(false).ToDouble(); }

bool Real48::Encode(double value, Real48& out) {
  if (std::isnan(value)) {
    out = Real48{};
    return false;
  }
  const bool negative = std::signbit(value);
  if (value == 0.0) {
    out = Real48{};
    return true;
  }
  if (std::isinf(value)) {
    out = Largest(negative);
    return false;
  }
  int exp2 = 0;
  // value = m * 2^exp2 with 0.5 <= |m| < 1, so value = (2|m|) * 2^(exp2 - 1).
  const double m = std::frexp(std::fabs(value), &exp2);
  const double scaled = (2.0 * m - 1.0) * static_cast<double>(kFractionOne);
  // scaled is below 2^39 and has at most 52 significant bits, so the
  // rounding below is exact arithmetic on doubles.
  auto fraction = static_cast<std::uint64_t>(std::floor(scaled + 0.5));
  int exponent = exp2 - 1 + kBias;
  // Rounding can carry the fraction up to a full 2^39, which is the next power of two. This has to
  // come before the range tests, since it can lift the exponent from 0 to 1 or from 255 to 256.
  if (fraction == kFractionOne) {
    fraction = 0;
    ++exponent;
  }
  if (exponent < 1) {
    out = Real48{};
    return false;
  }
  if (exponent > 255) {
    out = Largest(negative);
    return false;
  }
  out = Pack(negative, exponent, fraction);
  return true;
}

Real48 Real48::FromDouble(double value) {
  Real48 r;
  Encode(value, r);
  return r;
}

double Real48::ToDouble() const {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t fraction = 0;
  for (std::size_t i = 0; i < 5; ++i) fraction |= std::uint64_t{bytes[1 + i]} << (8 * i);
  const bool negative = (fraction & (std::uint64_t{1} << 39)) != 0;
  fraction &= kFractionOne - 1;
  const double mantissa = 1.0 + static_cast<double>(fraction) / static_cast<double>(kFractionOne);
  const double v = std::ldexp(mantissa, static_cast<int>(bytes[0]) - kBias);
  return negative ? -v : v;
}

}  // namespace kw
