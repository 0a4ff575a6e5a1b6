// Code page 437 text: the byte strings the whole program keeps in memory, the
// compile-time conversion of UTF-8 literals, and the conversions at the edges
// (terminal, command line, files meant for people).
//
// CP437 text is held in std::string / std::string_view (one byte per character).
// UTF-8 text is held in std::u8string / std::u8string_view, so the two never mix
// silently.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kw {

// Unicode code point of every CP437 code, with the PC glyphs for 0x01..0x1F and
// 0x7F. Code 0 is shown as a blank, 0xFF as a no-break space.
inline constexpr std::array<char32_t, 256> kCp437ToUnicode = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// CP437 code for a Unicode code point. Control characters map to themselves
// (text files and key codes keep them); 0xE1 also serves as Greek beta.
// Returns nullopt for a code point that CP437 cannot show.
constexpr std::optional<unsigned char> UnicodeToCp437(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return static_cast<unsigned char>(cp);
  if (cp < 0x7F) return static_cast<unsigned char>(cp);
  if (cp == 0x03B2) return static_cast<unsigned char>(0xE1);
  for (int i = 0x80; i < 256; ++i)
    if (kCp437ToUnicode[static_cast<std::size_t>(i)] == cp) return static_cast<unsigned char>(i);
  for (int i = 1; i < 0x20; ++i)
    if (kCp437ToUnicode[static_cast<std::size_t>(i)] == cp) return static_cast<unsigned char>(i);
  if (cp == 0x2302) return static_cast<unsigned char>(0x7F);
  return std::nullopt;
}

// Decodes one UTF-8 sequence starting at s[i] of n code units; advances i.
// Malformed input yields U+FFFD and consumes one byte, so decoding always
// terminates.
template <class Unit>
constexpr char32_t DecodeUtf8At(const Unit* s, std::size_t n, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) -> int {
    if (i + k >= n) return -1;
    const auto b = static_cast<unsigned char>(s[i + k]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
  };
  if (b0 < 0x80) { ++i; return b0; }
  int len = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : 0;
  if (len == 0) { ++i; return 0xFFFD; }
  char32_t cp = b0 & (0x3F >> len);
  for (int k = 1; k <= len; ++k) {
    const int c = cont(static_cast<std::size_t>(k));
    if (c < 0) { ++i; return 0xFFFD; }
    cp = (cp << 6) | static_cast<char32_t>(c);
  }
  i += static_cast<std::size_t>(len) + 1;
  return cp;
}

constexpr char32_t DecodeUtf8(std::u8string_view s, std::size_t& i) {
  return DecodeUtf8At(s.data(), s.size(), i);
}

// UTF-8 text to CP437. Characters without a CP437 code are dropped; when
// `complete` is given it is set to false if anything was dropped.
std::string Utf8ToCp437(std::u8string_view text, bool* complete = nullptr);
// Convenience for char-based UTF-8 (command-line arguments, std::getline).
std::string Utf8ToCp437(std::string_view utf8_bytes, bool* complete = nullptr);

// CP437 text to UTF-8, one code point per byte (0x01..0x1F as the PC glyphs).
std::u8string Cp437ToUtf8(std::string_view cp437);
// The same as plain char bytes, for writing to streams and terminals.
std::string Cp437ToUtf8Bytes(std::string_view cp437);
// Text-file flavour: CR, LF, TAB and FF stay control characters.
std::string Cp437TextToUtf8Bytes(std::string_view cp437);

// Appends the UTF-8 encoding of one code point.
void AppendUtf8(std::string& out, char32_t cp);

namespace detail {

template <std::size_t N>
struct U8Literal {
  char chars[N]{};
  constexpr U8Literal(const char8_t (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = static_cast<char>(s[i]);
  }
};

template <std::size_t N>
struct Cp437Buffer {
  char chars[N]{};
  std::size_t size = 0;
};

template <U8Literal L>
consteval auto ConvertLiteral() {
  Cp437Buffer<sizeof(L.chars)> out;
  constexpr std::size_t n = sizeof(L.chars) - 1;
  std::size_t i = 0;
  while (i < n) {
    const char32_t cp = DecodeUtf8At(L.chars, n, i);
    const auto c = UnicodeToCp437(cp);
    if (!c) throw "character without a code page 437 code in a literal";
    out.chars[out.size++] = static_cast<char>(*c);
  }
  return out;
}

template <U8Literal L>
inline constexpr auto kCp437Literal = ConvertLiteral<L>();

}  // namespace detail

// u8"Straße"_cp is the CP437 text of the literal, converted at compile time.
template <detail::U8Literal L>
constexpr std::string_view operator""_cp() {
  return {detail::kCp437Literal<L>.chars, detail::kCp437Literal<L>.size};
}

}  // namespace kw
