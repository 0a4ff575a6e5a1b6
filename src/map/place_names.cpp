/*
 * Works out which part of a stored place name is shown and how names sort in the index. Each
 * function first cuts its input to kMaxPlaceName, so later steps see the same bounded text.
 * JunctionPrefixLength does the parsing; stripping and comparing both cut the original name at the
 * length it returns.
 */
#include "map/place_names.h"

#include <algorithm>

#include "text/cp437.h"

namespace kw {
namespace {

std::string_view CutTo(std::string_view s, std::size_t n) { return s.substr(0, std::min(s.size(), n)); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

constinit const std::array<std::string_view, kJunctionWordCount> JunctionWords = {
    u8"dreieck"_cp, u8"kreuz"_cp,  u8"abzweig"_cp,     u8"raststätte"_cp,
    u8"parkplatz"_cp, u8"knoten"_cp, u8"verzweigung"_cp,
};

std::string_view DisplayNamePart(std::string_view raw) {
  raw = CutTo(raw, kMaxPlaceName);
  const std::size_t dollar = raw.find('$');
  // Returning here leaves a '+' before the '$' in place: "Ort+$x" gives "Ort+".
  if (dollar != std::string_view::npos) return raw.substr(0, dollar);
  if (!raw.empty() && raw.back() == '+') raw.remove_suffix(1);
  return raw;
}

std::size_t JunctionPrefixLength(std::string_view name) {
  // Keeps the copy loop below inside buf.
  name = CutTo(name, kMaxPlaceName);
  std::array<char, kMaxPlaceName> buf;
  for (std::size_t i = 0; i < name.size(); ++i) buf[i] = LowerCaseChar(name[i]);
  const std::string_view lower(buf.data(), name.size());
  std::string_view rest = lower;
  if (!rest.empty() && (rest[0] == 'a' || rest[0] == 'e' || rest[0] == 'n')) {
    // Road number: the letter, then digits, '/', 'a' or 'n', up to a blank.
    std::size_t i = 1;
    while (i + 1 < rest.size() && (IsDigit(rest[i]) || rest[i] == '/' || rest[i] == 'a' || rest[i] == 'n')) ++i;
    // Without a blank after the number nothing is removed, so "Aachen" stays whole.
    if (i < rest.size() && rest[i] == ' ') {
      rest.remove_prefix(i + 1);
      // Each word is tried once, in table order, on what is left. "A7 Dreieck Hamburg" loses 3,
      // then 8 characters, giving 11.
      for (std::string_view word : JunctionWords) {
        if (rest.size() > word.size() && rest.substr(0, word.size()) == word && rest[word.size()] == ' ')
          rest.remove_prefix(word.size() + 1);
      }
    }
  } else {
    constexpr std::string_view kBorder = u8"grenzübergang "_cp;
    if (rest.substr(0, kBorder.size()) == kBorder) rest.remove_prefix(kBorder.size());
  }
  // Lower-casing goes character by character, so this length also fits the original name.
  return lower.size() - rest.size();
}

ShortStr<kMaxPlaceName> StripJunctionPrefix(std::string_view name) {
  name = CutTo(name, kMaxPlaceName);
  return ShortStr<kMaxPlaceName>(name.substr(JunctionPrefixLength(name)));
}

std::int16_t CompareIndexNames(std::string_view a, std::string_view b, bool collationTieBreak) {
  a = CutTo(a, kMaxPlaceName);
  b = CutTo(b, kMaxPlaceName);
  const std::int16_t r =
      CompareCollated(a.substr(JunctionPrefixLength(a)), b.substr(JunctionPrefixLength(b)), collationTieBreak);
  if (r != 0) return r;
  return static_cast<std::int16_t>(-CompareCollated(a, b, collationTieBreak));
}

}  // namespace kw
