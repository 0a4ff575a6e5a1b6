// Index order of place names: collation weights, the junction-prefix rule and
// the comparison the place table is sorted by. The tools need exactly the
// order the program's binary search relies on.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "kwmap/map_draft.h"
#include "search/cp437.h"

namespace kw {
namespace {

using namespace std::string_view_literals;

struct WeightGroup {
  int weight;
  std::string_view chars;
};

constexpr std::array kWeightGroups = {
    WeightGroup{0, "+\xFF"sv},
    WeightGroup{1, " "sv},
    WeightGroup{2, "-"sv},
    WeightGroup{3, "("sv},
    WeightGroup{4, ")"sv},
    WeightGroup{5, "/"sv},
    WeightGroup{6, "."sv},
    WeightGroup{7, ","sv},
    WeightGroup{8, "!"sv},
    WeightGroup{9, "'"sv},
    WeightGroup{30, u8"AaâäàåÄÅæÆáª"_cp},
    WeightGroup{42, "Bb"sv},
    WeightGroup{44, u8"CcÇç"_cp},
    WeightGroup{48, "Dd"sv},
    WeightGroup{50, u8"EeéêëèÉ"_cp},
    WeightGroup{57, "Ff"sv},
    WeightGroup{59, "Gg"sv},
    WeightGroup{61, "Hh"sv},
    WeightGroup{63, u8"Iiïîìí"_cp},
    WeightGroup{69, "Jj"sv},
    WeightGroup{71, "Kk"sv},
    WeightGroup{73, "Ll"sv},
    WeightGroup{75, "Mm"sv},
    WeightGroup{77, u8"NnñÑ"_cp},
    WeightGroup{81, u8"OoôöòÖóº"_cp},
    WeightGroup{81, "\xED"sv},
    WeightGroup{90, "Pp"sv},
    WeightGroup{92, "Qq"sv},
    WeightGroup{94, "Rr"sv},
    WeightGroup{96, u8"Ssß"_cp},
    WeightGroup{99, "Tt"sv},
    WeightGroup{101, u8"UuüûùÜú"_cp},
    WeightGroup{108, "Vv"sv},
    WeightGroup{110, "Ww"sv},
    WeightGroup{112, "Xx"sv},
    WeightGroup{114, u8"Yyÿ"_cp},
    WeightGroup{117, "Zz"sv},
    WeightGroup{255, "\x7F"sv},
};

std::array<unsigned char, 256> BuildWeights() {
  std::array<unsigned char, 256> w{};
  w.fill(200);
  // Codes below 32 never occur in place names; they sort first.
  for (int c = 0; c < 32; ++c) w[static_cast<std::size_t>(c)] = 0;
  for (int d = 0; d < 10; ++d) w[static_cast<std::size_t>('0' + d)] = static_cast<unsigned char>(10 + d);
  for (const auto& g : kWeightGroups)
    for (char c : g.chars) w[static_cast<unsigned char>(c)] = static_cast<unsigned char>(g.weight);
  return w;
}

const std::array<unsigned char, 256>& Weights() {
  static const auto table = BuildWeights();
  return table;
}

// Collated comparison with the byte-order tie break that is on while the
// program runs normally (and always while a map is sorted).
int CompareCollatedTieBreak(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  const auto& w = Weights();
  for (std::size_t i = 0;; ++i) {
    if (i >= a.size() && i >= b.size()) break;
    if (i >= a.size()) return -1000;
    if (i >= b.size()) return 1000;
    const int wa = w[static_cast<unsigned char>(a[i])];
    const int wb = w[static_cast<unsigned char>(b[i])];
    if (wa != wb) return 2 * (wa - wb);
  }
  return a < b ? -1 : 1;
}

char LowerChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  switch (u) {
    case 0x9A: return static_cast<char>(0x81);  // Ü
    case 0x8E: return static_cast<char>(0x84);  // Ä
    case 0x99: return static_cast<char>(0x94);  // Ö
    case 0x8F: return static_cast<char>(0x86);  // Å
    case 0x92: return static_cast<char>(0x91);  // Æ
    case 0x80: return static_cast<char>(0x87);  // Ç
    case 0x90: return static_cast<char>(0x82);  // É
    case 0xA5: return static_cast<char>(0xA4);  // Ñ
    default: return c;
  }
}

constexpr std::array<std::string_view, 7> kJunctionWords = {
    "dreieck"sv, "kreuz"sv, "abzweig"sv, u8"raststätte"_cp, "parkplatz"sv, "knoten"sv, "verzweigung"sv};

std::string_view StripPrefix(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = LowerChar(c);
  std::string_view l = lower;
  if (!l.empty() && (l[0] == 'a' || l[0] == 'e' || l[0] == 'n')) {
    // The road number: after its first letter any run of digits, '/', 'a'
    // and 'n', stopping at the last character at the latest.
    std::size_t i = 1;
    auto in_number = [](char c) { return c == '/' || (c >= '0' && c <= '9') || c == 'a' || c == 'n'; };
    while (i + 1 < l.size() && in_number(l[i])) ++i;
    if (i < l.size() && l[i] == ' ') {
      l.remove_prefix(i + 1);
      for (auto word : kJunctionWords) {
        if (l.size() > word.size() && l.substr(0, word.size()) == word && l[word.size()] == ' ')
          l.remove_prefix(word.size() + 1);
      }
    }
  } else if (l.substr(0, 14) == u8"grenzübergang "_cp) {
    l.remove_prefix(14);
  }
  return name.substr(name.size() - l.size());
}

}  // namespace

int CompareIndexOrder(std::string_view a, std::string_view b) {
  a = a.substr(0, kDraftMaxNameLength);
  b = b.substr(0, kDraftMaxNameLength);
  const int r = CompareCollatedTieBreak(StripPrefix(a), StripPrefix(b));
  if (r != 0) return r;
  return -CompareCollatedTieBreak(a, b);
}

}  // namespace kw
