/*
 * Writes UTF-8 names in CP437 by trying three steps for each character: a fixed replacement text,
 * the code page's own code, then the base letter from the Latin tables. What none of them covers
 * is dropped.
 */
#include "kwmap/transliterate.h"

#include <array>

#include "text/cp437.h"

namespace kw {

namespace {

using namespace std::string_view_literals;

// Base letters of U+00C0..U+00FF ('\0': no letter to write; '#': two
// letters, see below).
constexpr std::string_view kLatin1 = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUY#saaaaaaaceeeeiiiidnooooo\0ouuuuy#y"sv;
// Base letters of U+0100..U+017F.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi##JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo##RrRrRrSsSsSsSsTtTtTt"
    "UuUuUuUuUuUuWwYyYZzZzZzs"sv;
// The tables are indexed by code point without a bounds check, so their lengths must match the
// ranges exactly; the sv suffix keeps the '\0' inside the first one counted.
static_assert(kLatin1.size() == 64);
static_assert(kLatinExtendedA.size() == 128);

// An empty result means no fixed replacement. It is asked first because CP437 has a code of its
// own for the no-break space, which could otherwise stay in a name.
std::string_view Replacement(char32_t cp) {
  switch (cp) {
    case U'\u00A0': case U'\u1680': case U'\u202F': case U'\u205F': case U'\u3000': return " ";
    case U'\u2018': case U'\u2019': case U'\u201A': case U'\u201B': case U'\u2032': case U'\u02BC': return "'";
    case U'\u201C': case U'\u201D': case U'\u201E': case U'\u201F': case U'\u2033': return "\"";
    case U'\u2010': case U'\u2011': case U'\u2012': case U'\u2013': case U'\u2014': case U'\u2015':
    case U'\u2212': return "-";
    case U'\u2026': return "...";
    case U'\u00DE': return "Th";
    case U'\u00FE': return "th";
    case U'\u0132': return "IJ";
    case U'\u0133': return "ij";
    case U'\u0152': return "Oe";
    case U'\u0153': return "oe";
    case U'\u0218': case U'\u015E': return "S";
    case U'\u0219': case U'\u015F': return "s";
    case U'\u021A': case U'\u0162': return "T";
    case U'\u021B': case U'\u0163': return "t";
    default: break;
  }
  if (cp >= 0x2000 && cp <= 0x200A) return " ";
  return {};
}

}  // namespace

std::string TransliterateToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Moves `i` past the character; nothing else advances the loop.
    const char32_t cp = DecodeUtf8At(utf8.data(), utf8.size(), i);
    if (const std::string_view r = Replacement(cp); !r.empty()) {
      out += r;
      continue;
    }
    if (const auto c = UnicodeToCp437(cp)) {
      out += static_cast<char>(*c);
      continue;
    }
    char base = '\0';
    if (cp >= 0xC0 && cp <= 0xFF) base = kLatin1[cp - 0xC0];
    // U+0151 (ő) is entry 0x51, an 'o'.
    if (cp >= 0x100 && cp <= 0x17F) base = kLatinExtendedA[cp - 0x100];
    if (base != '\0' && base != '#') out += base;
  }
  return out;
}

}  // namespace kw
