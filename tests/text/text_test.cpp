/*
 * Checks case folding, collation, searching, padding and the conversions between numbers, clock
 * times and text. The expected values sit in tables, and those with letters outside ASCII are
 * written in UTF-8 and pass through Cp first, because the functions under test work on code page
 * 437, one byte per character. Collation builds up in two stages: the weights of single characters
 * are pinned first, and the comparison results are then worked out from those weights.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/cp437.h"

namespace kw {
namespace {

// Shorthand for the tables. Characters without a code would vanish here, so table texts should use
// only those that code page 437 has.
std::string Cp(std::u8string_view s) { return Utf8ToCp437(s); }

// Umlauts and é, å, æ, ç, ñ have capitals in the code page and keep their mark; á, à, ê and the
// like fall back to the bare letter. What has neither, such as ß and ÿ, stays as it is.
TEST(CaseFolding, UpperCaseCharTable) {
  struct Case {
    std::u8string_view from;
    std::u8string_view to;
  };
  const Case cases[] = {
      {u8"abcxyz", u8"ABCXYZ"},
      {u8"ABC 019", u8"ABC 019"},
      {u8"äöüåæçéñ", u8"ÄÖÜÅÆÇÉÑ"},
      {u8"áàâ", u8"AAA"},
      {u8"èê", u8"EE"},
      {u8"ìíïî", u8"IIII"},
      {u8"òóô", u8"OOO"},
      {u8"ùúû", u8"UUU"},
      {u8"ëÿß-+$", u8"ëÿß-+$"},  // no upper-case form here
  };
  for (const auto& c : cases) {
    std::string s = Cp(c.from);
    UpperCaseString(s);
    EXPECT_EQ(s, Cp(c.to)) << Cp437ToUtf8Bytes(Cp(c.from));
  }
}

TEST(CaseFolding, LowerCaseNameTable) {
  struct Case {
    std::u8string_view from;
    std::u8string_view to;
  };
  const Case cases[] = {
      {u8"HAMBURG-Nord", u8"hamburg-nord"},
      {u8"ÜÄÖÅÆÇÉÑ", u8"üäöåæçéñ"},
      // Capitals without a lower-case partner in the rule stay.
      {u8"ÈÊÁ", u8"ÈÊÁ"},
      {u8"straße 12", u8"straße 12"},
  };
  for (const auto& c : cases) {
    ShortStr<40> s(Cp(c.from));
    LowerCaseName(s);
    EXPECT_EQ(s.view(), Cp(c.to));
  }
}

// A round trip is not asked for, since upper-casing loses accents: á becomes A, and that becomes
// a.
TEST(CaseFolding, EveryCodeSurvivesBothDirections) {
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    // Folding is idempotent: a folded character folds to itself.
    EXPECT_EQ(LowerCaseChar(LowerCaseChar(ch)), LowerCaseChar(ch)) << c;
    EXPECT_EQ(UpperCaseChar(UpperCaseChar(ch)), UpperCaseChar(ch)) << c;
  }
}

// Letters weigh the same as their capitals and accented forms, which is what makes "Köln" and
// "KOLN" equal before any tie-break. Signs without a place of their own share 200 and so sort
// after the letters.
TEST(Collation, WeightsOfEveryGroup) {
  struct Group {
    int weight;
    std::u8string_view chars;
  };
  const Group groups[] = {
      {0, u8"+"},          {1, u8" "},          {2, u8"-"},
      {3, u8"("},          {4, u8")"},          {5, u8"/"},
      {6, u8"."},          {7, u8","},          {8, u8"!"},
      {9, u8"'"},          {30, u8"AaâäàåÄÅæÆáª"}, {42, u8"Bb"},
      {44, u8"CcÇç"},      {48, u8"Dd"},        {50, u8"EeéêëèÉ"},
      {57, u8"Ff"},        {59, u8"Gg"},        {61, u8"Hh"},
      {63, u8"Iiïîìí"},    {69, u8"Jj"},        {71, u8"Kk"},
      {73, u8"Ll"},        {75, u8"Mm"},        {77, u8"NnñÑ"},
      {81, u8"OoôöòÖóºφ"}, {90, u8"Pp"},        {92, u8"Qq"},
      {94, u8"Rr"},        {96, u8"Ssß"},       {99, u8"Tt"},
      {101, u8"UuüûùÜú"},  {108, u8"Vv"},       {110, u8"Ww"},
      {112, u8"Xx"},       {114, u8"Yyÿ"},      {117, u8"Zz"},
      {200, u8"#$%&*:;<=>?@[]^_`{|}~¢£¥₧ƒ¿░╔═αΓ±÷"},
  };
  for (const auto& g : groups)
    for (char c : Cp(g.chars)) EXPECT_EQ(CollationWeight(c), g.weight) << "code " << int(static_cast<unsigned char>(c));
  // The digits take 10 to 19, between the punctuation below 10 and the letters from 30 on.
  for (int d = 0; d < 10; ++d) EXPECT_EQ(CollationWeight(static_cast<char>('0' + d)), 10 + d);
  EXPECT_EQ(CollationWeight('\x7F'), 255);
  EXPECT_EQ(CollationWeight('\xFF'), 0);
  EXPECT_EQ(CollationWeight('\xED'), 81);
}

// The first pair of different weights decides, with twice their difference: a against b gives 2 *
// (30 - 42) = -24. If one text is the beginning of the other, the result is -1000 or 1000, beyond
// anything a weight difference can reach (2 * 255 = 510). Only texts of equal weights and length
// get to the tie-break, which compares the bytes as unsigned values and gives -1, 0 or 1.
TEST(Collation, CompareCollatedTable) {
  struct Case {
    std::u8string_view a;
    std::u8string_view b;
    bool tieBreak;
    int expected;
  };
  const Case cases[] = {
      {u8"Köln", u8"KOLN", false, 0},
      {u8"Köln", u8"KOLN", true, 1},
      {u8"KOLN", u8"Köln", true, -1},
      {u8"Ulm", u8"Ulmen", true, -1000},
      {u8"Ulmen", u8"Ulm", false, 1000},
      {u8"", u8"", true, 0},
      {u8"", u8"a", true, -1000},
      {u8"a", u8"", false, 1000},
      {u8"Hamburg", u8"Hamburg", true, 0},
      {u8"a", u8"b", true, 2 * (30 - 42)},
      {u8"z", u8"a", true, 2 * (117 - 30)},
      {u8"Straße", u8"Strase", false, 0},   // ß collates as one s
      {u8"Straße", u8"Strase", true, 1},    // 0xE1 above 's' in byte order
      {u8"Bad Ems", u8"Bad-Ems", true, 2 * (1 - 2)},
      {u8"A+", u8"A ", true, 2 * (0 - 1)},
      {u8"9", u8"A", true, 2 * (19 - 30)},
      {u8"x#", u8"x\x7F", true, 2 * (200 - 255)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareCollated(Cp(c.a), Cp(c.b), c.tieBreak), c.expected)
        << Cp437ToUtf8Bytes(Cp(c.a)) << " / " << Cp437ToUtf8Bytes(Cp(c.b)) << " tie " << c.tieBreak;
}

TEST(Collation, LongTextsCompareOnTheirFirst255Characters) {
  const std::string a(300, 'a');
  std::string b(300, 'a');
  // Index 280 lies past the compared part, so this difference goes unseen; index 100 below lies
  // inside it.
  b[280] = 'b';
  EXPECT_EQ(CompareCollated(a, b), 0);
  b[100] = 'b';
  EXPECT_EQ(CompareCollated(a, b), -24);
}

// Positions count from 1, which leaves 0 free for "not found"; an empty search text also gives 0.
// In "B10 Ulm-Ost" the U is the fifth character.
TEST(PosFolded, FindsFirstOccurrence) {
  struct Case {
    std::u8string_view sub;
    std::u8string_view s;
    bool caseSensitive;
    int expected;
  };
  const Case cases[] = {
      {u8"ulm", u8"B10 Ulm-Ost", false, 5},
      {u8"ulm", u8"B10 Ulm-Ost", true, 0},
      {u8"Ulm", u8"B10 Ulm-Ost", true, 5},
      {u8"ÖL", u8"Köln", false, 2},
      {u8"", u8"Köln", false, 0},
      {u8"Kölner", u8"Köln", false, 0},
      {u8"a", u8"", false, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PosFolded(Cp(c.sub), Cp(c.s), c.caseSensitive), c.expected);
}


TEST(TextUtilities, SpacesCentreLastChar) {
  EXPECT_EQ(Spaces(0), "");
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(Spaces(255).size(), 255u);
  struct Case {
    std::string_view s;
    int w;
    std::string_view expected;
  };
  // An odd remainder goes to the right: "ab" in 5 leaves 3 blanks, one before and two after.
  const Case cases[] = {
      {"ab", 6, "  ab  "}, {"ab", 5, " ab  "}, {"abc", 3, "abc"}, {"", 2, "  "},
      {"abcdef", 4, "abcdef"},  // wider than the field: unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(CentreText(c.s, static_cast<std::uint8_t>(c.w)), c.expected);
  EXPECT_EQ(LastChar("Soest+"), '+');
  EXPECT_EQ(LastChar(""), '\0');
}

TEST(NumberUtilities, LongToText) {
  EXPECT_EQ(LongToStr(0), "0");
  EXPECT_EQ(LongToStr(-42), "-42");
  EXPECT_EQ(LongToStr(2147483647), "2147483647");
  // Written as a difference because 2147483648 does not fit an int before the minus is applied.
  EXPECT_EQ(LongToStr(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(LongToStrWidth(42, 5), "   42");
  EXPECT_EQ(LongToStrWidth(-42, 5), "  -42");
  // The width is a minimum: longer numbers are not cut, and zero or a negative width adds nothing.
  EXPECT_EQ(LongToStrWidth(123456, 3), "123456");
  EXPECT_EQ(LongToStrWidth(7, 0), "7");
  EXPECT_EQ(LongToStrWidth(7, -3), "7");
}

// Rounding works on the decimal value at about 15 significant digits, not on the binary one, so
// 1.9 * 0.15 counts as 0.285 and gives 0.29. For the same reason the digits after the fifteenth
// come out as zeros in the 18-digit case. A negative value that rounds to zero loses its minus
// sign.
TEST(NumberUtilities, RealToText) {
  struct Case {
    double v;
    int w;
    int d;
    std::string_view expected;
  };
  const Case cases[] = {
      {1.5, 6, 2, "  1.50"}, {100, 1, 0, "100"},   {0.125, 0, 2, "0.13"},  // half away from zero
      {-0.125, 0, 2, "-0.13"}, {2.5, 0, 0, "3"},   {-2.5, 0, 0, "-3"},
      {0.004, 5, 2, " 0.00"},  {-0.004, 0, 2, "0.00"}, {9.995, 0, 2, "10.00"},
      {1.9 * 0.15, 0, 2, "0.29"},  // 0.28499999999999998 in binary: the amount is 0.285
      {99.5, 0, 0, "100"},     {0, 4, 1, " 0.0"},  {12.345678, 8, 3, "  12.346"},
      {999.96, 0, 1, "1000.0"}, {0.000123, 0, 5, "0.00012"}, {123456789012345678.0, 0, 0, "123456789012346000"},
      {1e-20, 0, 3, "0.000"},   {7, 0, 3, "7.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealToStr(c.v, c.w, c.d), c.expected) << c.v;
  EXPECT_EQ(RealToStr(Real48::FromDouble(1.5).ToDouble(), 5, 1), "  1.5");
  // In full this would be 304 characters: 301 digits, the point and two decimals.
  EXPECT_EQ(RealToStr(1e300, 0, 2).size(), 255u);  // cut to the short-string limit
}

// Leading blanks are accepted, but any other stray character, a trailing blank or a value outside
// 32 bits turns the whole result into 0. A caller cannot tell that from a real 0.
TEST(NumberUtilities, TextToLong) {
  struct Case {
    std::string_view s;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"42", 42},          {"   42", 42},   {"-17", -17},      {"+5", 5},
      {"", 0},             {"  ", 0},      {"12a", 0},        {"42 ", 0},
      {"-", 0},            {"1.5", 0},     {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},    {"2147483648", 0}, {"99999999999999999999", 0},
      {"0000000000000000000007", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToLong(c.s), c.expected) << c.s;
}

// The same all-or-nothing rule as for whole numbers. The words and the hex form that the C
// library's strtod would accept give 0 here, and so does an overflow such as 1e999.
TEST(NumberUtilities, TextToReal) {
  struct Case {
    std::string_view s;
    double expected;
  };
  const Case cases[] = {
      {"1.5", 1.5}, {"  0.25", 0.25}, {"-3", -3},   {"1e2", 100}, {"2.5E-1", 0.25},
      {".5", 0.5},  {"5.", 5},        {"abc", 0},   {"1.5x", 0},  {"", 0},
      {".", 0},     {"1e", 0},        {"inf", 0},   {"nan", 0},   {"0x10", 0},
      {"1e999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToRealValue(c.s), c.expected) << c.s;
  EXPECT_EQ(StrToReal("60"), Real48::FromDouble(60));
}

// Hours are padded to two characters and may exceed 24, as in 6000 = 100 * 60. For -30 the hour is
// 0, so the minus has to be taken from the text itself when "-0:30" is read back.
TEST(NumberUtilities, ClockTimes) {
  struct Case {
    std::int32_t minutes;
    std::string_view clock;
  };
  const Case cases[] = {
      {65, " 1:05"}, {750, "12:30"}, {0, " 0:00"}, {59, " 0:59"}, {600, "10:00"},
      {6000, "100:00"}, {-65, "-1:05"}, {-30, "-0:30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MinutesToClock(c.minutes), c.clock) << c.minutes;
    EXPECT_EQ(ClockToMinutes(c.clock), c.minutes) << c.clock;
  }
  // Without a colon the number is taken as minutes.
  EXPECT_EQ(ClockToMinutes("90"), 90);
  EXPECT_EQ(ClockToMinutes("2:3"), 123);
  // 2 * 60 + 34 = 154; the 5 is ignored.
  EXPECT_EQ(ClockToMinutes("2:345"), 154);  // only two characters after the colon
  EXPECT_EQ(ClockToMinutes("x:y"), 0);
  EXPECT_EQ(ClockToMinutes(":"), 0);
}

}  // namespace
}  // namespace kw
