/*
 * Checks the six-byte real format against doubles in both directions. Fixed examples pin the byte
 * layout, random patterns show that decoding and encoding lose nothing, and further cases pin
 * rounding and the range limits. Exact comparison of doubles is sound here: a pattern has 39
 * fraction bits and a double 52, so each decoded value, and even a quarter of its last step, is
 * represented without error.
 */
#include "text/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>

namespace kw {
namespace {

using Bytes = std::array<std::uint8_t, 6>;

struct Example {
  double value;
  Bytes bytes;
};

// Names the test cases by their value rather than by raw object bytes.
void PrintTo(const Example& e, std::ostream* os) { *os << e.value; }

class Real48Examples : public ::testing::TestWithParam<Example> {};

TEST_P(Real48Examples, EncodesAndDecodesExactly) {
  const Example& e = GetParam();
  EXPECT_EQ(Real48::FromDouble(e.value).bytes, e.bytes);
  Real48 r;
  r.bytes = e.bytes;
  EXPECT_EQ(r.ToDouble(), e.value);
}

// Byte 0 is the exponent plus 129, bytes 1 to 5 hold the fraction with its lowest bits first, and
// the top bit of byte 5 is the sign. So 100 = 1.5625 * 2^6 has exponent byte 129 + 6 = 0x87, and
// the fraction 0.5625 gives 0x48 in byte 5; -100 adds 0x80 to that, which is 0xC8.
INSTANTIATE_TEST_SUITE_P(Values, Real48Examples,
                         ::testing::Values(Example{1.5, {0x81, 0, 0, 0, 0, 0x40}},
                                           Example{100, {0x87, 0, 0, 0, 0, 0x48}},
                                           Example{60, {0x86, 0, 0, 0, 0, 0x70}},
                                           Example{0, {0, 0, 0, 0, 0, 0}},
                                           Example{1, {0x81, 0, 0, 0, 0, 0}},
                                           Example{0.5, {0x80, 0, 0, 0, 0, 0}},
                                           Example{12, {0x84, 0, 0, 0, 0, 0x40}},
                                           Example{-1.5, {0x81, 0, 0, 0, 0, 0xC0}},
                                           Example{-100, {0x87, 0, 0, 0, 0, 0xC8}},
                                           // smallest step above 1: the lowest fraction bit
                                           Example{1 + std::ldexp(1.0, -39), {0x81, 1, 0, 0, 0, 0}},
                                           Example{std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0}},
                                           Example{std::ldexp(1.0, 126), {0xFF, 0, 0, 0, 0, 0}}));

TEST(Real48, ExponentZeroIsZeroWhateverTheOtherBytes) {
  for (const Bytes& b : {Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Bytes{0, 0, 0, 0, 0, 0x80}, Bytes{0, 1, 2, 3, 4, 5}}) {
    Real48 r;
    r.bytes = b;
    EXPECT_EQ(r.ToDouble(), 0.0);
    EXPECT_TRUE(r.IsZero());
  }
}

// The sign bit must not survive, or zero would have two encodings.
TEST(Real48, NegativeZeroEncodesAsZero) { EXPECT_EQ(Real48::FromDouble(-0.0).bytes, Bytes{}); }

TEST(Real48, EveryNonZeroPatternSurvivesDecodeAndEncode) {
  std::mt19937_64 rng(48);
  for (int i = 0; i < 20000; ++i) {
    Real48 r;
    for (auto& b : r.bytes) b = static_cast<std::uint8_t>(rng());
    // Exponent byte 0 decodes to zero whatever follows, so such a pattern could not come back
    // unchanged.
    if (r.bytes[0] == 0) r.bytes[0] = 1;
    Real48 back;
    ASSERT_TRUE(Real48::Encode(r.ToDouble(), back)) << i;
    ASSERT_EQ(back.bytes, r.bytes) << i;
    // Values near it round to the nearest pattern: a quarter step to either
    // side comes back to it, three quarters outwards reach the next one (a
    // truncating conversion fails one side or the other).
    if (r.bytes[0] < 2) continue;
    const double d = r.ToDouble();
    // One unit of the lowest fraction bit at this exponent, signed so that adding it moves away
    // from zero. With exponent byte 0x81 it is 2^-39.
    const double step = std::ldexp(d < 0 ? -1.0 : 1.0, r.bytes[0] - 129 - 39);
    ASSERT_EQ(Real48::FromDouble(d + step / 4).bytes, r.bytes) << i;
    ASSERT_EQ(Real48::FromDouble(d - step / 4).bytes, r.bytes) << i;
    // The largest pattern has no neighbour further out to round to.
    if (std::fabs(d + step) <= Real48::MaxMagnitude()) {
      ASSERT_EQ(Real48::FromDouble(d + 3 * step / 4).ToDouble(), d + step) << i;
    }
  }
}

TEST(Real48, RoundsToNearestWithTiesAwayFromZero) {
  // Half the distance between 1 and the next pattern, so 1 + halfStep is an exact tie, while half
  // of it again lies nearer to 1.
  const double halfStep = std::ldexp(1.0, -40);
  EXPECT_EQ(Real48::FromDouble(1 + halfStep).bytes, (Bytes{0x81, 1, 0, 0, 0, 0}));
  EXPECT_EQ(Real48::FromDouble(-(1 + halfStep)).bytes, (Bytes{0x81, 1, 0, 0, 0, 0x80}));
  EXPECT_EQ(Real48::FromDouble(1 + halfStep / 2).bytes, (Bytes{0x81, 0, 0, 0, 0, 0}));
  // A fraction that rounds up to the next power of two carries into the exponent.
  EXPECT_EQ(Real48::FromDouble(2 - halfStep).bytes, (Bytes{0x82, 0, 0, 0, 0, 0}));
  const double tenth = Real48::FromDouble(0.1).ToDouble();
  // Near 0.1 the patterns are 2^-43 apart, so rounding to nearest errs by at most 2^-44, about
  // 5.7e-14; the bound allows about 1.8e-13.
  EXPECT_LE(std::fabs(tenth - 0.1), 0.1 * std::ldexp(1.0, -39));
}

struct OutOfRange {
  double value;
  Bytes bytes;
};

TEST(Real48, ValuesOutsideTheRangeAreReplacedAndReported) {
  const Bytes largest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  const Bytes largestNegative = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const OutOfRange cases[] = {
      {1e39, largest},
      {-1e39, largestNegative},
      {std::numeric_limits<double>::infinity(), largest},
      {-std::numeric_limits<double>::infinity(), largestNegative},
      {std::numeric_limits<double>::quiet_NaN(), Bytes{}},
      {1e-40, Bytes{}},
      {-1e-40, Bytes{}},
  };
  for (const auto& c : cases) {
    Real48 r;
    // A false result still fills the output: too large gives the largest magnitude with its sign,
    // while too small and NaN give zero.
    EXPECT_FALSE(Real48::Encode(c.value, r)) << c.value;
    EXPECT_EQ(r.bytes, c.bytes) << c.value;
  }
  Real48 max;
  max.bytes = largest;
  EXPECT_EQ(max.ToDouble(), Real48::MaxMagnitude());
  EXPECT_EQ(Real48::MaxMagnitude(), std::ldexp(2.0 - std::ldexp(1.0, -39), 126));
}

}  // namespace
}  // namespace kw
