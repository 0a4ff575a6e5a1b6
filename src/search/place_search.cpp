/*
 * Turns typed text into a place number or a table of candidates. ResolvePlaceQuery prepares the
 * query once, tries a bisection over the index order, and scans every place only when that fails
 * and the switches allow a match. Sources report 0 for no match, while in the table lower scores
 * are better and NoMatchScore marks a free slot, so a 0 must never be inserted. Insert,
 * SortCandidates and RestrictCandidates keep the slots in ascending order, free ones last.
 */
#include "search/place_search.h"

#include <algorithm>
#include <utility>

#include "map/place_names.h"
#include "search/substitution.h"
#include "settings/settings.h"

namespace kw {

std::uint16_t PlaceNameSource::ScoreOf(PlaceId k, std::string_view query, const SearchOptions& options) const {
  PlaceNames names;
  NamesOf(k, names);
  return ScorePlace(query, names, options);
}

void PlaceNameSource::ScoreRange(PlaceId first, PlaceId last, std::string_view query, const SearchOptions& options,
                                 std::uint16_t* scores) const {
  // As a PlaceId, k would wrap to 0 after 65535 and the loop would not end.
  for (unsigned k = first; k <= last; ++k) scores[k - first] = ScoreOf(static_cast<PlaceId>(k), query, options);
}

MemoryPlaceSource MemoryPlaceSource::FromNames(const std::vector<std::string_view>& names) {
  std::vector<PlaceNames> places(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) places[i].name = names[i];
  return MemoryPlaceSource(std::move(places));
}

std::uint16_t MemoryPlaceSource::PlaceCount() const {
  return static_cast<std::uint16_t>(std::min<std::size_t>(places_.size(), 0xFFFF));
}

ShortStr<kMaxPlaceName> MemoryPlaceSource::DisplayNameOf(PlaceId k) const {
  if (k == 0 || k > PlaceCount()) return {};
  return ShortStr<kMaxPlaceName>(DisplayNamePart(places_[k - 1].name.view()));
}

void MemoryPlaceSource::NamesOf(PlaceId k, PlaceNames& out) const {
  if (k == 0 || k > PlaceCount()) {
    out = PlaceNames{};
    return;
  }
  out = places_[k - 1];
}

std::uint16_t MemoryPlaceSource::ScoreOf(PlaceId k, std::string_view query, const SearchOptions& options) const {
  if (k == 0 || k > PlaceCount()) return 0;
  return ScorePlace(query, places_[k - 1], options);
}

void CandidateTable::Clear() {
  // Free slots hold NoMatchScore, above the real scores, which lets Insert bisect the whole array
  // rather than the first count slots.
  slots.fill(Candidate{});
  count = 0;
}

void CandidateTable::Insert(PlaceId place, std::uint16_t score) {
  // The slots are sorted, so the first slot with a higher score is found by
  // bisection; a place with the same score as kept ones goes after them.
  auto at = std::upper_bound(slots.begin(), slots.end(), score,
                             [](std::uint16_t s, const Candidate& c) { return s < c.score; });
  if (at == slots.end()) return;
  // With scores 3, 5, 5, 9 a new 5 goes to index 3 and the 9 moves to index 4.
  std::move_backward(at, slots.end() - 1, slots.end());
  *at = Candidate{place, score};
  if (count < kSlots) ++count;
}

void CandidateTable::Recount() {
  count = 0;
  while (count < kSlots && slots[count].score < NoMatchScore) ++count;
}

// Slot 0 has the lowest score, so the others are no better; a partial word match scores its
// position, at most 40, and stays below 100.
bool AreSubstituteProposals(const CandidateTable& table) { return table.count > 0 && table.slots[0].score >= 100; }

ShortStr<kMaxPlaceName> PrepareQuery(std::string_view query, const SearchOptions& options,
                                     const SubstitutionSource& substitutions) {
  ShortStr<kMaxPlaceName> q(query);
  // Lower-cased before the substitutions, so the rules get the text in that form.
  if (!options.caseSensitive) LowerCaseName(q);
  if (options.useSubstitutionFile) substitutions.Apply(q, options.caseSensitive);
  return q;
}

// Needs the places sorted as CompareIndexNames orders them. With 10 places it tries 5, then 2 or
// 8. Equality is tested on the bytes; a name that compares as 0 yet differs in bytes sends the
// search to the lower half.
PlaceId ExactPlaceLookup(std::string_view preparedQuery, const PlaceNameSource& places, bool caseSensitive) {
  const int n = places.PlaceCount();
  int lo = 1;
  int hi = n;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    ShortStr<kMaxPlaceName> name = places.DisplayNameOf(static_cast<PlaceId>(mid));
    if (!caseSensitive) LowerCaseName(name);
    if (name.view() == preparedQuery) return static_cast<PlaceId>(mid);
    if (CompareIndexNames(preparedQuery, name.view()) > 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return 0;
}

bool ScanCanMatch(std::string_view preparedQuery, const SearchOptions& options) {
  return options.partialWords || options.errorCorrection ||
         (options.wildcards && preparedQuery.find_first_of("*?") != std::string_view::npos);
}

void ScanPlaces(std::string_view preparedQuery, const PlaceNameSource& places, const SearchOptions& options,
                CandidateTable& table, const ProgressDot& progressDot) {
  table.Clear();
  const std::uint16_t n = places.PlaceCount();
  // This is 0 below 10 places, so each division by it stands behind n >= 10.
  const unsigned dotEvery = n / 10u;
  // Scored a run of places at a time; a run ends before the next place that
  // shows a dot, so the dots come as often as before.
  constexpr unsigned kRun = 256;
  std::array<std::uint16_t, kRun> scores;
  for (unsigned k = 1; k <= n;) {
    if (n >= 10 && k % dotEvery == 0 && progressDot) progressDot();
    unsigned last = std::min(n - 0u, k + kRun - 1);
    // Ends the run before the next dot: 1000 places give runs 1..99, 100..199 and so on to
    // 900..999, then 1000 alone, with ten dots.
    if (n >= 10) last = std::min(last, (k / dotEvery + 1) * dotEvery - 1);
    places.ScoreRange(static_cast<PlaceId>(k), static_cast<PlaceId>(last), preparedQuery, options, scores.data());
    for (unsigned i = k; i <= last; ++i) {
      if (scores[i - k] > 0) table.Insert(static_cast<PlaceId>(i), scores[i - k]);
    }
    k = last + 1;
  }
  table.Recount();
}

PlaceQuery ResolvePlaceQuery(std::string_view query, const PlaceNameSource& places, const SearchOptions& options,
                             const SubstitutionSource& substitutions, CandidateTable& table,
                             const ProgressDot& progressDot) {
  PlaceQuery result;
  // Cleared before the exact lookup too, so that candidates of an earlier query don't linger after
  // a hit.
  table.Clear();
  result.query = PrepareQuery(query, options, substitutions);
  const std::string_view q = result.query.view();
  if (const PlaceId hit = ExactPlaceLookup(q, places, options.caseSensitive); hit != 0) {
    result.outcome = PlaceQueryOutcome::kFound;
    result.place = hit;
    result.exact = true;
    return result;
  }
  if (!ScanCanMatch(q, options)) return result;
  ScanPlaces(q, places, options, table, progressDot);
  if (table.count == 1) {
    result.outcome = PlaceQueryOutcome::kFound;
    result.place = table.slots[0].place;
  } else if (table.count > 1) {
    result.outcome = PlaceQueryOutcome::kChoose;
  }
  return result;
}

namespace {

// Partition exchange over [l, r] with the middle slot's score as pivot.
void SortRange(std::array<Candidate, CandidateTable::kSlots>& a, int l, int r) {
  // Scores 7, 3, 5 have the pivot 3: 7 and 3 swap, giving 3, 7, 5, and only the last two are
  // sorted again.
  int i = l;
  int j = r;
  const std::uint16_t pivot = a[static_cast<std::size_t>((l + r) / 2)].score;
  do {
    while (a[static_cast<std::size_t>(i)].score < pivot) ++i;
    while (pivot < a[static_cast<std::size_t>(j)].score) --j;
    // Also done when i and j meet on one slot: the swap changes nothing, but both must move on for
    // the loop to end.
    if (i <= j) {
      std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (l < j) SortRange(a, l, j);
  if (i < r) SortRange(a, i, r);
}

}  // namespace

void SortCandidates(CandidateTable& table, std::size_t count) {
  count = std::min(count, CandidateTable::kSlots);
  // For a count of 0 the range would end at -1, outside the array.
  if (count > 1) SortRange(table.slots, 0, static_cast<int>(count) - 1);
}

std::size_t RestrictCandidates(CandidateTable& table, std::string_view text, bool deleteMatches,
                               const PlaceNameSource& places, const SearchOptions& options) {
  if (text.empty()) return table.count;
  // Unlike in PrepareQuery, no substitution rules are applied to this text.
  ShortStr<kMaxPlaceName> q(text);
  if (!options.caseSensitive) LowerCaseName(q);
  const std::size_t count = std::min(table.count, CandidateTable::kSlots);
  for (std::size_t i = 0; i < count; ++i) {
    Candidate& slot = table.slots[i];
    const std::uint16_t s = places.ScoreOf(slot.place, q.view(), options);
    if (deleteMatches) {
      if (s > 0) slot.score = NoMatchScore;
    } else {
      slot.score = s > 0 ? s : NoMatchScore;
    }
  }
  // Sorting gathers the dropped slots at the end, where they are cut off: keeping, candidates with
  // new scores 0, 7, 2 become 2, 7 and one dropped slot, so the count is 2.
  SortCandidates(table, count);
  std::size_t kept = count;
  while (kept > 0 && table.slots[kept - 1].score >= NoMatchScore) --kept;
  table.count = kept;
  return kept;
}

}  // namespace kw
