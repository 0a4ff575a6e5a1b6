#include "search/score.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "map/place_names.h"
#include "settings/settings.h"

namespace kw {
namespace {

// A fixed 40-character working copy; scoring never touches the heap.
struct NameBuf {
  std::array<char, kMaxPlaceName> chars;  // only the first len are ever read
  std::size_t len = 0;
  std::string_view view() const { return {chars.data(), len}; }
};

// Position of needle in hay, or npos. Names are at most 40 characters, so a
// plain scan beats the set-up cost of the library's search.
std::size_t Find(std::string_view hay, std::string_view needle) {
  const std::size_t n = needle.size();
  if (n == 0 || n > hay.size()) return std::string_view::npos;
  const char first = needle[0];
  const std::size_t last = hay.size() - n;
  for (std::size_t i = 0; i <= last; ++i) {
    if (hay[i] != first) continue;
    std::size_t k = 1;
    while (k < n && hay[i + k] == needle[k]) ++k;
    if (k == n) return i;
  }
  return std::string_view::npos;
}

std::size_t FindChar(std::string_view s, char c) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == c) return i;
  return std::string_view::npos;
}

bool HasWildcard(std::string_view q) {
  for (const char c : q)
    if (c == '?' || c == '*') return true;
  return false;
}

// PosFolded of an already folded query in one road name.
unsigned RoadPosition(std::string_view foldedQuery, std::string_view road, bool caseSensitive) {
  road = road.substr(0, std::min(road.size(), kMaxRoadName));
  if (foldedQuery.empty() || foldedQuery.size() > road.size()) return 0;
  if (caseSensitive) {
    const std::size_t at = Find(road, foldedQuery);
    return at == std::string_view::npos ? 0 : static_cast<unsigned>(at + 1);
  }
  std::array<char, kMaxRoadName> buf;
  for (std::size_t i = 0; i < road.size(); ++i) buf[i] = caseSensitive ? road[i] : LowerCaseChar(road[i]);
  const std::size_t at = Find(std::string_view(buf.data(), road.size()), foldedQuery);
  return at == std::string_view::npos ? 0 : static_cast<unsigned>(at + 1);
}

// Copies a name of at most 40 characters into `out`, folded unless Fold is
// false, and notes the first '[' on the way, so that the first further name
// form needs no scan of its own. Folding never makes or removes '$', '+' or
// '['.
template <bool Fold>
void FoldName(std::string_view raw, NameBuf& out, std::size_t& bracket) {
  out.len = raw.size();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = Fold ? LowerCaseChar(raw[i]) : raw[i];
    out.chars[i] = c;
    if (c == '[' && bracket == std::string_view::npos) bracket = i;
  }
}

// Bit i set where a[i] == c, for i < 48.
std::uint64_t CharMask48(const char* a, char c) {
#if defined(__SSE2__)
  const __m128i y = _mm_set1_epi8(c);
  std::uint64_t mask = 0;
  for (int block = 0; block < 3; ++block) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * block));
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
    mask |= std::uint64_t{bits} << (16 * block);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (int i = 0; i < 48; ++i) mask |= std::uint64_t{a[i] == c} << i;
  return mask;
#endif
}

// Bit i set where a[i] == c, for i < 16.
std::uint64_t CharMask16(const char* a, char c) {
#if defined(__SSE2__)
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(c))));
#else
  std::uint64_t mask = 0;
  for (int i = 0; i < 16; ++i) mask |= std::uint64_t{a[i] == c} << i;
  return mask;
#endif
}

#if !defined(__SSE2__)
// Bit i set where a[i] == b[i], for i < 48.
std::uint64_t EqualMask48(const char* a, const char* b) {
  std::uint64_t mask = 0;
  for (int i = 0; i < 48; ++i) mask |= std::uint64_t{a[i] == b[i]} << i;
  return mask;
}
#endif

std::uint64_t LowBits(std::size_t n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

// Find for a hay of at most 40 characters held with kNameReadAhead readable
// bytes: the positions whose first and last characters fit are found at once,
// and only those are compared in full.
std::size_t PaddedFind(std::string_view hay, const PaddedQuery& needle) {
  const std::size_t n = needle.size;
  if (n == 0 || n > hay.size()) return std::string_view::npos;
  const char* q = needle.bytes.data() + 1;
  const std::size_t starts = hay.size() - n + 1;
  std::uint64_t candidates = 0;
  if (starts <= 16) {
    candidates = CharMask16(hay.data(), q[0]) & CharMask16(hay.data() + n - 1, q[n - 1]);
  } else {
    candidates = CharMask48(hay.data(), q[0]) & CharMask48(hay.data() + n - 1, q[n - 1]);
  }
  candidates &= LowBits(starts);
  while (candidates != 0) {
    const auto at = static_cast<std::size_t>(std::countr_zero(candidates));
    if (std::memcmp(hay.data() + at, q, n) == 0) return at;
    candidates &= candidates - 1;
  }
  return std::string_view::npos;
}

// The error-correction score from the three counts of SimilarityScore.
std::uint16_t SimilarityFromCounts(unsigned len, unsigned equal, unsigned afterNameExtra, unsigned afterQueryExtra) {
  const unsigned e = equal * 100 / len;
  const unsigned a = afterNameExtra * 100 / len;
  unsigned b = afterQueryExtra * 100 / len;
  if (b < 41) b = 0;
  if (e + a + b > 85 || e > 70) return static_cast<std::uint16_t>(kErrorCorrectionScoreBase + 2 * e + a + b);
  return 0;
}

}  // namespace

PaddedQuery::PaddedQuery(std::string_view query) {
  query = query.substr(0, std::min(query.size(), kMaxPlaceName));
  size = query.size();
  std::copy(query.begin(), query.end(), bytes.begin() + 1);
  hasWildcard = HasWildcard(query);
}

std::uint16_t PaddedSimilarityScore(const PaddedQuery& query, std::string_view n) {
  if (query.size <= 5 || n.size() <= 5) return 0;
  const std::size_t m = std::min(query.size, n.size());
  // Name character k against the query's characters k, k - 1 and k + 1,
  // counted over k < m, 1 <= k < m and 1 <= k < m - 1.
  const char* q = query.bytes.data() + 1;
  unsigned equal = 0;
  unsigned afterNameExtra = 0;
  unsigned afterQueryExtra = 0;
#if defined(__SSE2__)
  // Each match is a byte of all ones; the bytes outside the counted range
  // are masked off and the rest summed, 16 at a time.
  alignas(16) static constexpr std::array<char, 96> kRamp = [] {
    std::array<char, 96> r{};
    for (std::size_t i = 0; i < 48; ++i) r[i] = static_cast<char>(0xFF);
    return r;
  }();
  const auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  __m128i sumEqual = _mm_setzero_si128();
  __m128i sumName = _mm_setzero_si128();
  __m128i sumQuery = _mm_setzero_si128();
  const std::size_t blocks = (m + 15) / 16;
  for (std::size_t block = 0; block < blocks; ++block) {
    const std::size_t at = 16 * block;
    const __m128i name = load(n.data() + at);
    const __m128i upToM = load(kRamp.data() + 48 - m + at);
    const __m128i upToM1 = load(kRamp.data() + 48 - (m - 1) + at);
    const __m128i eq = _mm_and_si128(_mm_cmpeq_epi8(name, load(q + at)), upToM);
    const __m128i an = _mm_and_si128(_mm_cmpeq_epi8(name, load(q - 1 + at)), upToM);
    const __m128i aq = _mm_and_si128(_mm_cmpeq_epi8(name, load(q + 1 + at)), upToM1);
    sumEqual = _mm_sub_epi8(sumEqual, eq);
    sumName = _mm_sub_epi8(sumName, an);
    sumQuery = _mm_sub_epi8(sumQuery, aq);
  }
  const auto total = [](__m128i v) {
    const __m128i s = _mm_sad_epu8(v, _mm_setzero_si128());
    return static_cast<unsigned>(_mm_cvtsi128_si32(s) + _mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
  };
  equal = total(sumEqual);
  // Character 0 counts only for equality.
  const unsigned first = n[0] == q[-1] ? 1u : 0u;
  const unsigned firstQ = n[0] == q[1] ? 1u : 0u;
  afterNameExtra = total(sumName) - first;
  afterQueryExtra = total(sumQuery) - firstQ;
#else
  const std::uint64_t inName = LowBits(m);
  equal = static_cast<unsigned>(std::popcount(EqualMask48(q, n.data()) & inName));
  afterNameExtra = static_cast<unsigned>(std::popcount(EqualMask48(q - 1, n.data()) & inName & ~1ULL));
  afterQueryExtra = static_cast<unsigned>(std::popcount(EqualMask48(q + 1, n.data()) & (inName >> 1) & ~1ULL));
#endif
  return SimilarityFromCounts(static_cast<unsigned>(query.size), equal, afterNameExtra, afterQueryExtra);
}

std::uint16_t ScorePaddedName(const PaddedQuery& query, std::string_view n, std::size_t bracket,
                              const PlaceNameView& place, const SearchOptions& options) {
  unsigned r = 0;
  if (options.partialWords) {
    const std::size_t at = PaddedFind(n, query);
    if (at != std::string_view::npos) r = static_cast<unsigned>(at + 1);
  }
  if (options.streetNames && r == 0) {
    const std::size_t roads = std::min<std::size_t>(place.roadCount, PlaceNames::kMaxRoads);
    for (std::size_t s = 0; s < roads; ++s) {
      const std::string_view road = place.roads[s].substr(0, std::min(place.roads[s].size(), kMaxRoadName));
      const std::size_t at = PaddedFind(road, query);
      if (at != std::string_view::npos) r = std::max(r, static_cast<unsigned>(at + 1));
    }
    if (r > 0) r += kStreetNameScoreBase;
  }
  // The wildcard walk ends at once where a pattern that starts with a plain
  // character meets a name that does not start with it.
  const char lead = query.bytes[1];
  if (options.wildcards && r == 0 && query.hasWildcard &&
      (lead == '*' || lead == '?' || (!n.empty() && n[0] == lead))) {
    const unsigned mark = WildcardMatchPosition(query.view(), n, options.partialWords);
    if (mark > 0) r = mark + kWildcardScoreBase;
  }
  if (options.errorCorrection) {
    while (r == 0) {
      r = PaddedSimilarityScore(query, n);
      if (bracket == std::string_view::npos) break;
      n.remove_prefix(bracket + 1);
      bracket = FindChar(n, '[');
    }
  }
  return static_cast<std::uint16_t>(r);
}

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
  // Counted without branches: whether two characters are equal is as good
  // as random, and error correction counts for every name of the map.
  for (std::size_t k = 0; k < m; ++k) equal += static_cast<unsigned>(q[k] == n[k]);
  for (std::size_t k = 1; k < m; ++k) afterNameExtra += static_cast<unsigned>(q[k - 1] == n[k]);
  for (std::size_t k = 1; k + 1 < m; ++k) afterQueryExtra += static_cast<unsigned>(q[k + 1] == n[k]);
  return SimilarityFromCounts(static_cast<unsigned>(q.size()), equal, afterNameExtra, afterQueryExtra);
}

std::uint16_t ScorePlace(std::string_view query, const PlaceNames& place, const SearchOptions& options) {
  PlaceNameView view;
  view.name = place.name.view();
  view.roadCount = static_cast<std::uint8_t>(std::min<std::size_t>(place.roadCount, PlaceNames::kMaxRoads));
  for (std::size_t i = 0; i < view.roadCount; ++i) view.roads[i] = place.roads[i].view();
  return ScorePlace(query, view, options);
}

std::uint16_t ScorePlace(std::string_view query, const PlaceNameView& place, const SearchOptions& options) {
  const std::string_view q = query.substr(0, std::min(query.size(), kMaxPlaceName));

  NameBuf folded;
  const std::string_view raw = place.name.substr(0, std::min(place.name.size(), kMaxPlaceName));
  std::size_t bracket = std::string_view::npos;
  if (options.caseSensitive) {
    FoldName<false>(raw, folded, bracket);
  } else {
    FoldName<true>(raw, folded, bracket);
  }
  const std::string_view n = DisplayNamePart(folded.view());
  if (bracket != std::string_view::npos && bracket >= n.size()) bracket = std::string_view::npos;
  return ScorePreparedName(q, n, bracket, place, options);
}

std::uint16_t ScorePreparedName(std::string_view query, std::string_view n, std::size_t bracket,
                                const PlaceNameView& place, const SearchOptions& options) {
  const std::string_view q = query.substr(0, std::min(query.size(), kMaxPlaceName));
  unsigned r = 0;
  if (options.partialWords) {
    const std::size_t at = Find(n, q);  // plain bytes, as the caller folded them
    if (at != std::string_view::npos) r = static_cast<unsigned>(at + 1);
  }

  if (options.streetNames && r == 0) {
    const std::size_t roads = std::min<std::size_t>(place.roadCount, PlaceNames::kMaxRoads);
    // PosFolded of the query in each road name, with the query folded once.
    std::array<char, kMaxPlaceName> qBuf;
    std::string_view fq = q;
    if (!options.caseSensitive) {
      for (std::size_t i = 0; i < q.size(); ++i) qBuf[i] = LowerCaseChar(q[i]);
      fq = std::string_view(qBuf.data(), q.size());
    }
    for (std::size_t s = 0; s < roads; ++s)
      r = std::max(r, RoadPosition(fq, place.roads[s], options.caseSensitive));
    if (r > 0) r += kStreetNameScoreBase;
  }

  if (options.wildcards && r == 0 && HasWildcard(q)) {
    const unsigned mark = WildcardMatchPosition(q, n, options.partialWords);
    if (mark > 0) r = mark + kWildcardScoreBase;
  }

  if (options.errorCorrection) {
    // Further name forms may follow, each after a '['; the similarity is
    // tried on each in turn until one is close enough.
    while (r == 0) {
      r = SimilarityScore(q, n);
      if (bracket == std::string_view::npos) break;
      n.remove_prefix(bracket + 1);
      bracket = FindChar(n, '[');
    }
  }
  return static_cast<std::uint16_t>(r);
}

}  // namespace kw
