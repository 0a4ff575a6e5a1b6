#include "search/score.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "settings/settings.h"

namespace kw {
namespace {

// A fixed 40-character working copy; scoring never touches the heap.
struct NameBuf {
  std::array<char, kMaxPlaceName> chars{};
  std::size_t len = 0;
  std::string_view view() const { return {chars.data(), len}; }
};

std::size_t Find(std::string_view hay, std::string_view needle) {
  if (needle.empty() || needle.size() > hay.size()) return std::string_view::npos;
  const void* at = memmem(hay.data(), hay.size(), needle.data(), needle.size());
  return at == nullptr ? std::string_view::npos : static_cast<std::size_t>(static_cast<const char*>(at) - hay.data());
}

}  // namespace

std::uint8_t WildcardMatchPosition(std::string_view q, std::string_view n, bool partialWords) {
  q = q.substr(0, std::min(q.size(), kMaxShortStr));
  n = n.substr(0, std::min(n.size(), kMaxShortStr));
  // i and j are 0-based here; the mark S holds a 1-based name position.
  std::size_t i = 0;
  std::size_t j = 0;
  std::size_t mark = 0;
  while (i < q.size()) {
    if (j < n.size()) {
      if (q[i] == '*' && i + 1 == q.size()) {
        mark = j + 1;
        ++i;
      } else if (q[i] == '*') {
        ++i;
        std::string_view literal = q.substr(i);
        literal = literal.substr(0, literal.find('*'));
        literal = literal.substr(0, literal.find('?'));
        while (j < n.size() && n.substr(j, literal.size()) != literal) ++j;
        if (j >= n.size()) return 0;
      } else if (q[i] == '?' || q[i] == n[j]) {
        if (partialWords || j + 1 == n.size()) mark = j + 1;
        ++i;
        ++j;
      } else {
        return 0;
      }
    } else if (q[i] == '*') {
      ++i;
    } else {
      return 0;
    }
  }
  return static_cast<std::uint8_t>(mark);
}

std::uint16_t SimilarityScore(std::string_view q, std::string_view n) {
  if (q.size() <= 5 || n.size() <= 5) return 0;
  q = q.substr(0, std::min(q.size(), kMaxShortStr));
  n = n.substr(0, std::min(n.size(), kMaxShortStr));
  const std::size_t m = std::min(q.size(), n.size());
  unsigned equal = 0;
  unsigned afterNameExtra = 0;
  unsigned afterQueryExtra = 0;
  for (std::size_t k = 0; k < m; ++k) {
    if (q[k] == n[k]) ++equal;
    if (k >= 1 && q[k - 1] == n[k]) ++afterNameExtra;
    if (k >= 1 && k + 1 < m && q[k + 1] == n[k]) ++afterQueryExtra;
  }
  const unsigned len = static_cast<unsigned>(q.size());
  const unsigned e = equal * 100 / len;
  const unsigned a = afterNameExtra * 100 / len;
  unsigned b = afterQueryExtra * 100 / len;
  if (b < 41) b = 0;
  if (e + a + b > 85 || e > 70) return static_cast<std::uint16_t>(kErrorCorrectionScoreBase + 2 * e + a + b);
  return 0;
}

std::uint16_t ScorePlace(std::string_view query, const PlaceNames& place, const SearchOptions& options) {
  const std::string_view q = query.substr(0, std::min(query.size(), kMaxPlaceName));

  NameBuf folded;
  const std::string_view raw = place.name.view();
  folded.len = raw.size();
  for (std::size_t i = 0; i < raw.size(); ++i)
    folded.chars[i] = options.caseSensitive ? raw[i] : LowerCaseChar(raw[i]);
  std::string_view n = DisplayNamePart(folded.view());

  unsigned r = 0;
  if (options.partialWords) {
    const std::size_t at = Find(n, q);
    if (at != std::string_view::npos) r = static_cast<unsigned>(at + 1);
  }

  if (options.streetNames && r == 0) {
    const std::size_t roads = std::min<std::size_t>(place.roadCount, PlaceNames::kMaxRoads);
    for (std::size_t s = 0; s < roads; ++s)
      r = std::max<unsigned>(r, PosFolded(q, place.roads[s].view(), options.caseSensitive));
    if (r > 0) r += kStreetNameScoreBase;
  }

  if (options.wildcards && r == 0 && q.find_first_of("?*") != std::string_view::npos) {
    const unsigned mark = WildcardMatchPosition(q, n, options.partialWords);
    if (mark > 0) r = mark + kWildcardScoreBase;
  }

  if (options.errorCorrection) {
    // Further name forms may follow, each after a '['; the similarity is
    // tried on each in turn until one is close enough.
    while (r == 0) {
      r = SimilarityScore(q, n);
      const std::size_t bracket = n.find('[');
      if (bracket == std::string_view::npos) break;
      n.remove_prefix(bracket + 1);
    }
  }
  return static_cast<std::uint16_t>(r);
}

}  // namespace kw
