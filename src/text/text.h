// Text rules for CP437 byte strings: case folding, the collation order of the
// location index and the help index, and the small text and number utilities
// that many windows use.
//
// Every text is a byte string in code page 437. Results keep the short-string
// limit of 255 characters; functions that take a place name look at its first
// 40 characters only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/short_str.h"
#include "text/real48.h"

namespace kw {

inline constexpr std::size_t kMaxShortStr = 255;
inline constexpr std::size_t kMaxPlaceName = 40;
inline constexpr std::size_t kMaxRoadName = 16;

// ---- case ----

char UpperCaseChar(char c);
void UpperCaseString(std::string& s);

namespace detail {
extern const std::array<unsigned char, 256> kLowerCaseTable;
}
// Inline because scoring folds every name of the map with it.
inline char LowerCaseChar(char c) {
  return static_cast<char>(detail::kLowerCaseTable[static_cast<unsigned char>(c)]);
}
void LowerCaseName(std::string& s);
template <std::size_t N>
void LowerCaseName(ShortStr<N>& s) {
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = LowerCaseChar(s[i]);
}

// ---- collation ----

// Collation weight of one character: letters and their accented forms share
// a weight regardless of case, digits and a few punctuation marks come first.
std::uint8_t CollationWeight(char c);

// Negative when a sorts before b, 0 when equal, positive after: 2 x the
// weight difference at the first differing position, -1000 / +1000 when one
// text is a proper prefix of the other by weight. With `collationTieBreak`
// texts of equal weights but different bytes compare as -1 / +1 in byte
// order; without it they are equal (case and accents do not count).
std::int16_t CompareCollated(std::string_view a, std::string_view b, bool collationTieBreak = true);

// 1-based position of the first occurrence of sub in s (both cut to 255), 0
// if none or if sub is empty. Unless caseSensitive, both are compared in
// lower case.
std::uint8_t PosFolded(std::string_view sub, std::string_view s, bool caseSensitive);

// ---- text and number utilities ----

std::string Spaces(std::uint8_t n);
// s centred in w columns; the extra blank of an odd difference goes right.
// A text at least w wide comes back unchanged.
std::string CentreText(std::string_view s, std::uint8_t w);
char LastChar(std::string_view s);  // '\0' for an empty text
std::string LongToStr(std::int32_t v);
std::string LongToStrWidth(std::int32_t v, int w);  // right-aligned, never cut
// Fixed-point text with d decimals (none and no point for d = 0), rounded
// to nearest with halves away from zero, right-aligned in w columns.
std::string RealToStr(double value, int w, int d);
// The signed 32-bit number that s spells after leading blanks; 0 for a text
// that is not a decimal number in range.
std::int32_t StrToLong(std::string_view s);
// The real number that s spells after leading blanks (digits with an
// optional point and exponent); 0 for a text that is not a number.
double StrToRealValue(std::string_view s);
inline Real48 StrToReal(std::string_view s) { return Real48::FromDouble(StrToRealValue(s)); }
// " 1:05" for 65 minutes, "12:30" for 750; negative times get a leading '-'.
std::string MinutesToClock(std::int32_t minutes);
// 60 x the number before a colon plus the number in the two characters after
// it; without a colon, the number the text spells.
std::int32_t ClockToMinutes(std::string_view s);

}  // namespace kw
