/*
 * Checks the conversion between UTF-8 and code page 437, at compile time and at run time, and then
 * the fixed-capacity ShortStr. Before a call that reports through `complete`, the test sets the
 * flag to the opposite of what it expects, so a converter that leaves it alone fails. Characters
 * without a code are dropped, not replaced.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

TEST(Cp437, LiteralsConvertAtCompileTime) {
  constexpr std::string_view s = u8"Straße über Köln"_cp;
  static_assert(s.size() == 16);
  // The literals are split because a hex escape swallows every hex digit after it: \xE1e would be
  // one escape.
  EXPECT_EQ(s, std::string_view("Stra\xE1" "e \x81" "ber K\x94" "ln"));
  static_assert(u8"ÄÖÜäöü"_cp == std::string_view("\x8E\x99\x9A\x84\x94\x81"));
  static_assert(u8"╔═╗"_cp == std::string_view("\xC9\xCD\xBB"));
}

TEST(Cp437, EveryCodeRoundTripsThroughUtf8) {
  for (int c = 1; c < 256; ++c) {
    const std::string one(1, static_cast<char>(c));
    const std::u8string u = Cp437ToUtf8(one);
    bool complete = false;
    EXPECT_EQ(Utf8ToCp437(std::u8string_view(u), &complete), one) << "code " << c;
    EXPECT_TRUE(complete);
  }
}

TEST(Cp437, UnmappableCharactersAreDroppedAndReported) {
  bool complete = true;
  EXPECT_EQ(Utf8ToCp437(std::u8string_view(u8"Vandœuvres"), &complete), "Vanduvres");
  EXPECT_FALSE(complete);
}

TEST(Cp437, MalformedUtf8NeverReadsPastTheEnd) {
  const std::string bad = "\xC3";  // lead byte without its continuation
  bool complete = true;
  EXPECT_EQ(Utf8ToCp437(std::string_view(bad), &complete), "");
  EXPECT_FALSE(complete);
  const std::string bad2 = "A\xE2\x82";
  EXPECT_EQ(Utf8ToCp437(std::string_view(bad2)), "A");
}

TEST(Cp437, TextFlavourKeepsLineControls) {
  EXPECT_EQ(Cp437TextToUtf8Bytes("a\r\nb\x81"), "a\r\nb\xC3\xBC");
  EXPECT_EQ(Cp437ToUtf8Bytes("\x1A"), "\xE2\x86\x92");
}

}  // namespace
}  // namespace kw

#include "text/short_str.h"

namespace kw {
namespace {

TEST(ShortStr, AssignmentAndAppendCutAtCapacity) {
  ShortStr<5> s("Hamburg");
  EXPECT_EQ(s.view(), "Hambu");
  s = "Ulm";
  EXPECT_TRUE(s.append("e"));
  // After "Ulme" one of the five places is free, so the r goes in, xx is cut and the result is
  // false.
  EXPECT_FALSE(s.append("rxx"));
  EXPECT_EQ(s.view(), "Ulmer");
  EXPECT_FALSE(s.push_back('!'));
  s.resize(2);
  EXPECT_EQ(s, std::string_view("Ul"));
}

}  // namespace
}  // namespace kw
