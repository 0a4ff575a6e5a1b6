/*
 * Builds lookup tables over the 256 byte values at compile time and folds, compares and searches
 * byte strings through them; the rest converts numbers and clock times to text and back.
 * Comparing, searching and parsing first cut their texts to 255 characters. Right-aligned output
 * goes through PadLeft, reals being spelled by FixedPoint before that. The parsers answer rejected
 * text with 0, so a caller cannot tell it from a spelled zero. ClockToMinutes reads hours and
 * minutes with StrToLong and inherits those rules.
 */
#include "text/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

#include "text/cp437.h"

namespace kw {
namespace {

using Table = std::array<unsigned char, 256>;

// Table indexes go through this: where char is signed, a byte from 0x80 up would otherwise turn
// into a huge index.
constexpr unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

constexpr void MapAll(Table& t, std::string_view from, char to) {
  for (char c : from) t[Byte(c)] = Byte(to);
}

// Pairs by position, so to needs at least as many characters as from.
constexpr void MapPairs(Table& t, std::string_view from, std::string_view to) {
  for (std::size_t i = 0; i < from.size(); ++i) t[Byte(from[i])] = Byte(to[i]);
}

constexpr Table MakeIdentity() {
  Table t{};
  for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
  return t;
}

constexpr Table MakeUpperTable() {
  Table t = MakeIdentity();
  for (char c = 'a'; c <= 'z'; ++c) t[Byte(c)] = Byte(static_cast<char>(c - 'a' + 'A'));
  MapPairs(t, u8"äöüåæçéñ"_cp, u8"ÄÖÜÅÆÇÉÑ"_cp);
  // From here on accented letters fall back to the plain capital, so folding up and then down
  // loses the accent: á gives A, then a.
  MapAll(t, u8"áàâ"_cp, 'A');
  MapAll(t, u8"èê"_cp, 'E');
  MapAll(t, u8"ìíïî"_cp, 'I');
  MapAll(t, u8"òóô"_cp, 'O');
  MapAll(t, u8"ùúû"_cp, 'U');
  return t;
}

constexpr Table MakeLowerTable() {
  Table t = MakeIdentity();
  for (char c = 'A'; c <= 'Z'; ++c) t[Byte(c)] = Byte(static_cast<char>(c - 'A' + 'a'));
  MapPairs(t, u8"ÜÄÖÅÆÇÉÑ"_cp, u8"üäöåæçéñ"_cp);
  return t;
}

struct WeightGroup {
  unsigned char weight;
  std::string_view chars;
};

constexpr Table MakeCollationTable() {
  Table t{};
  // Everything not listed below, control codes included, sorts with the
  // remaining punctuation and symbols.
  t.fill(200);
  const std::array<WeightGroup, 28> groups = {{
      {0, "+\xFF"},
      {1, " "},
      {2, "-"},
      {3, "("},
      {4, ")"},
      {5, "/"},
      {6, "."},
      {7, ","},
      {8, "!"},
      {9, "'"},
      {30, u8"AaâäàåÄÅæÆáª"_cp},
      {42, "Bb"},
      {44, u8"CcÇç"_cp},
      {48, "Dd"},
      {50, u8"EeéêëèÉ"_cp},
      {57, "Ff"},
      {59, "Gg"},
      {61, "Hh"},
      {63, u8"Iiïîìí"_cp},
      {69, "Jj"},
      {71, "Kk"},
      {73, "Ll"},
      {75, "Mm"},
      {77, u8"NnñÑ"_cp},
      {81, u8"OoôöòÖóº"_cp},
      {90, "Pp"},
      {92, "Qq"},
      {94, "Rr"},
  }};
  for (const auto& g : groups)
    for (char c : g.chars) t[Byte(c)] = g.weight;
  const std::array<WeightGroup, 10> more = {{
      {96, u8"Ssß"_cp},
      {99, "Tt"},
      {101, u8"UuüûùÜú"_cp},
      {108, "Vv"},
      {110, "Ww"},
      {112, "Xx"},
      {114, u8"Yyÿ"_cp},
      {117, "Zz"},
      {255, "\x7F"},
      {81, "\xED"},
  }};
  for (const auto& g : more)
    for (char c : g.chars) t[Byte(c)] = g.weight;
  // Digits take 10 to 19, between the punctuation above and the letters from 30 on: 7 gets 17.
  for (int d = 0; d < 10; ++d) t[Byte(static_cast<char>('0' + d))] = static_cast<unsigned char>(10 + d);
  return t;
}

constexpr Table kUpper = MakeUpperTable();
constexpr Table kWeight = MakeCollationTable();

// These stop the build if a table edit moves one of the sampled weights.
static_assert(kWeight[Byte('A')] == 30 && kWeight[Byte('z')] == 117 && kWeight[Byte('9')] == 19);
static_assert(kWeight[0xE1] == 96 && kWeight[0xED] == 81 && kWeight[0x7F] == 255 && kWeight[0xFF] == 0);

std::string_view CutTo(std::string_view s, std::size_t n) { return s.substr(0, std::min(s.size(), n)); }

// Lower-cases at most 255 characters of s into buf; returns the view.
std::string_view FoldInto(std::string_view s, std::array<char, kMaxShortStr>& buf, bool caseSensitive) {
  s = CutTo(s, kMaxShortStr);
  for (std::size_t i = 0; i < s.size(); ++i) buf[i] = caseSensitive ? s[i] : LowerCaseChar(s[i]);
  // The view points into buf, so it holds just as long as the caller keeps buf alive and
  // unchanged; PosFolded gives each text its own buffer.
  return {buf.data(), s.size()};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipBlanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

// Fixed-point text of a finite double with `decimals` places, rounded half
// away from zero. The value is taken at 15 significant digits first, so that
// the binary noise of a computed amount (1.9 x 0.15 = 0.28499999999999998)
// does not decide which way it rounds.
std::string FixedPoint(double value, int decimals) {
  const bool negative = std::signbit(value);
  const double mag = std::fabs(value);
  constexpr int kDigits = 15;
  char buf[64];
  // For 0.28499999999999998 this prints 2.85000000000000e-01, so at two places the first dropped
  // digit is 5 and the result is 0.29.
  std::snprintf(buf, sizeof buf, "%.*e", kDigits - 1, mag);  // d.dddddddddddddde+XX
  std::string all;
  all += buf[0];
  all.append(buf + 2, kDigits - 1);
  // The printed exponent plus one: 2.85e-01 gives 0, while 1.2e-03 gives -2 and so two zeros ahead
  // of the digits in frac.
  const int point = std::atoi(std::strchr(buf, 'e') + 1) + 1;  // digits before the point
  std::string intPart;
  std::string frac;
  if (point <= 0) {
    intPart = "0";
    frac = std::string(static_cast<std::size_t>(-point), '0') + all;
  } else if (point >= kDigits) {
    // All fifteen digits lie before the point; 1e20 has point 21 and gets six more zeros.
    intPart = all + std::string(static_cast<std::size_t>(point - kDigits), '0');
  } else {
    intPart = all.substr(0, static_cast<std::size_t>(point));
    frac = all.substr(static_cast<std::size_t>(point));
  }
  const std::size_t keep = static_cast<std::size_t>(decimals);
  // Halves go away from zero, so the first dropped digit decides alone. A frac no longer than keep
  // drops nothing and is padded with zeros.
  const bool roundUp = frac.size() > keep && frac[keep] >= '5';
  frac.resize(keep, '0');
  std::string digits = intPart + frac;
  if (roundUp) {
    std::size_t i = digits.size();
    while (i > 0) {
      --i;
      // A nine turns to zero and carries left: 9.99 at one place goes from 99 to 100, which
      // becomes 10.0.
      if (digits[i] == '9') {
        digits[i] = '0';
        if (i == 0) digits.insert(digits.begin(), '1');
      } else {
        ++digits[i];
        break;
      }
    }
  }
  // Counted after the carry, which may have added a digit in front.
  const std::size_t intDigits = digits.size() - keep;
  std::string out = digits.substr(0, intDigits);
  if (keep > 0) {
    out += '.';
    out += digits.substr(intDigits);
  }
  // Keeps the sign off a value that rounds to zero: -0.001 at two places gives 0.00.
  const bool allZero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
  if (negative && !allZero) out.insert(out.begin(), '-');
  return out;
}

// Pads with blanks up to w but cuts at 255, not at w, so a text wider than its column stays whole
// below that limit. A zero or negative w adds nothing.
std::string PadLeft(std::string s, int w) {
  if (w > static_cast<int>(kMaxShortStr)) w = static_cast<int>(kMaxShortStr);
  if (w > 0 && s.size() < static_cast<std::size_t>(w)) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
  if (s.size() > kMaxShortStr) s.resize(kMaxShortStr);
  return s;
}

}  // namespace

namespace detail {
// constinit forces initialisation at compile time, so a static initialiser in another file can
// already call the inline LowerCaseChar.
constinit const std::array<unsigned char, 256> kLowerCaseTable = MakeLowerTable();
}


char UpperCaseChar(char c) { return static_cast<char>(kUpper[Byte(c)]); }

void UpperCaseString(std::string& s) {
  for (char& c : s) c = UpperCaseChar(c);
}

void LowerCaseName(std::string& s) {
  for (char& c : s) c = LowerCaseChar(c);
}

std::uint8_t CollationWeight(char c) { return kWeight[Byte(c)]; }

std::int16_t CompareCollated(std::string_view a, std::string_view b, bool collationTieBreak) {
  a = CutTo(a, kMaxShortStr);
  b = CutTo(b, kMaxShortStr);
  if (a == b) return 0;
  int result = 0;
  for (std::size_t i = 0;; ++i) {
    const bool endA = i >= a.size();
    const bool endB = i >= b.size();
    if (endA && endB) break;
    // All weights matched until a ran out, so the shorter text sorts first.
    if (endA) return -1000;
    if (endB) return 1000;
    const int wa = kWeight[Byte(a[i])];
    const int wb = kWeight[Byte(b[i])];
    if (wa != wb) {
      // Weights lie in 0 to 255, so this stays within 510 either way and cannot be mistaken for
      // the 1000 of a prefix. A against b gives 2 x (30 - 42) = -24.
      result = 2 * (wa - wb);
      break;
    }
  }
  if (collationTieBreak && result == 0) {
    // Equal by weight implies equal length, and the bytes differ.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Byte(x) < Byte(y); })
               ? -1
               : 1;
  }
  return static_cast<std::int16_t>(result);
}

std::uint8_t PosFolded(std::string_view sub, std::string_view s, bool caseSensitive) {
  std::array<char, kMaxShortStr> subBuf;
  std::array<char, kMaxShortStr> sBuf;
  const std::string_view fs = FoldInto(sub, subBuf, caseSensitive);
  const std::string_view fstr = FoldInto(s, sBuf, caseSensitive);
  if (fs.empty()) return 0;
  const std::size_t at = fstr.find(fs);
  // Both texts were cut to 255 and sub is not empty, so the 1-based position fits the byte.
  return at == std::string_view::npos ? 0 : static_cast<std::uint8_t>(at + 1);
}

std::string Spaces(std::uint8_t n) { return std::string(n, ' '); }

std::string CentreText(std::string_view s, std::uint8_t w) {
  s = CutTo(s, kMaxShortStr);
  if (s.size() >= w) return std::string(s);
  const std::size_t diff = w - s.size();
  std::string out(diff, ' ');
  // For abc in 6 columns diff is 3: one blank stays left of the text and two end up right.
  out.insert(diff / 2, s);
  return out;
}

char LastChar(std::string_view s) { return s.empty() ? '\0' : s.back(); }

std::string LongToStr(std::int32_t v) { return std::to_string(v); }

std::string LongToStrWidth(std::int32_t v, int w) { return PadLeft(LongToStr(v), w); }

std::string RealToStr(double value, int w, int d) {
  d = std::clamp(d, 0, static_cast<int>(kMaxShortStr));
  // FixedPoint needs printed digits and an exponent, which infinity and NaN do not have.
  if (!std::isfinite(value)) value = 0;
  return PadLeft(FixedPoint(value, d), w);
}

std::int32_t StrToLong(std::string_view s) {
  s = SkipBlanks(CutTo(s, kMaxShortStr));
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // Anything but digits after the one sign rejects the whole text, trailing blanks included: "12 "
  // gives 0.
  if (s.empty() || !std::all_of(s.begin(), s.end(), IsDigit)) return 0;
  std::int64_t v = 0;
  for (char c : s) {
    v = v * 10 + (c - '0');
    // Lets 2147483648 through because it is valid with a minus. Testing at each digit also keeps a
    // long run of digits from overflowing v.
    if (v > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return 0;
  }
  if (negative) v = -v;
  // Now that the sign is applied, this rejects a positive 2147483648.
  if (v > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(v);
}

double StrToRealValue(std::string_view s) {
  s = SkipBlanks(CutTo(s, kMaxShortStr));
  // The sign is taken off by hand because from_chars does not accept a leading plus.
  std::string_view body = s;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  // Accept only [digits][.digits][e[+-]digits] with at least one mantissa digit.
  std::size_t i = 0;
  // Counted on both sides of the point, so "5." and ".5" pass but "." does not. The scan also
  // keeps out words such as inf and nan, which from_chars would take.
  std::size_t mantissaDigits = 0;
  while (i < body.size() && IsDigit(body[i])) ++i, ++mantissaDigits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && IsDigit(body[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    const std::size_t expStart = i;
    while (i < body.size() && IsDigit(body[i])) ++i;
    if (i == expStart) return 0;
  }
  if (i != body.size()) return 0;
  double v = 0;
  const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  if (ec != std::errc() || ptr != body.data() + body.size() || !std::isfinite(v)) return 0;
  return negative ? -v : v;
}

std::string MinutesToClock(std::int32_t minutes) {
  // Widened before negating, since the lowest 32-bit value has no positive counterpart in 32 bits.
  const std::int64_t m = minutes;
  const std::int64_t mag = m < 0 ? -m : m;
  std::string hours = std::to_string(mag / 60);
  // The sign is set as text because the hours may be zero: -5 minutes becomes "-0:05".
  if (m < 0) hours.insert(hours.begin(), '-');
  const std::int64_t rest = mag % 60;
  std::string out = PadLeft(hours, 2);
  out += ':';
  if (rest < 10) out += '0';
  out += std::to_string(rest);
  return out;
}

std::int32_t ClockToMinutes(std::string_view s) {
  s = CutTo(s, kMaxShortStr);
  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos) return StrToLong(s);
  const std::string_view hourText = s.substr(0, colon);
  const std::int64_t hours = StrToLong(hourText);
  const std::int64_t mins = StrToLong(s.substr(colon + 1, 2));
  // The sign comes from the text because "-0" parses to a plain 0. Minutes then count away from
  // zero: "-0:05" gives -5 and "-1:30" gives -90.
  const bool negative = !SkipBlanks(hourText).empty() && SkipBlanks(hourText)[0] == '-';
  std::int64_t total = negative ? 60 * hours - mins : 60 * hours + mins;
  // Hours can use the full 32-bit range, so 60 times their number may exceed it; such totals stop
  // at the limit.
  total = std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(total);
}

}  // namespace kw
