// Resolving a typed place name into a place: the exact lookup over the places
// in index order, the scored scan of all places into a table of the 500 best
// candidates, and the narrowing of that table by a further text. The list
// window and the batch router are callers of this; nothing here draws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "search/score.h"
#include "search/substitution.h"
#include "text/short_str.h"

namespace kw {

// The six search switches (settings/settings.h).
struct SearchOptions;

using PlaceId = std::uint16_t;

// Where the search reads its places from: the open map, or an in-memory list
// in tests and tools. Places are numbered 1..PlaceCount() in index order.
class PlaceNameSource {
 public:
  virtual ~PlaceNameSource() = default;
  virtual std::uint16_t PlaceCount() const = 0;
  // The name of place k as every window shows it (no '$' suffix, no trailing '+').
  virtual ShortStr<kMaxPlaceName> DisplayNameOf(PlaceId k) const = 0;
  // The stored name of place k and the road names of its used connections.
  virtual void NamesOf(PlaceId k, PlaceNames& out) const = 0;
  // ScorePlace of place k; a source may score its own storage without a copy.
  virtual std::uint16_t ScoreOf(PlaceId k, std::string_view query, const SearchOptions& options) const;
  // ScoreOf of the places first..last into scores[0..last - first]; a source
  // may prepare the query once for all of them.
  virtual void ScoreRange(PlaceId first, PlaceId last, std::string_view query, const SearchOptions& options,
                          std::uint16_t* scores) const;
};

// Places held in memory; place k is places[k - 1].
class MemoryPlaceSource final : public PlaceNameSource {
 public:
  MemoryPlaceSource() = default;
  explicit MemoryPlaceSource(std::vector<PlaceNames> places) : places_(std::move(places)) {}
  // Convenience: places with names only.
  static MemoryPlaceSource FromNames(const std::vector<std::string_view>& names);

  std::uint16_t PlaceCount() const override;
  ShortStr<kMaxPlaceName> DisplayNameOf(PlaceId k) const override;
  void NamesOf(PlaceId k, PlaceNames& out) const override;
  std::uint16_t ScoreOf(PlaceId k, std::string_view query, const SearchOptions& options) const override;

  std::vector<PlaceNames>& places() { return places_; }

 private:
  std::vector<PlaceNames> places_;
};

struct Candidate {
  PlaceId place = 0;
  std::uint16_t score = NoMatchScore;
};

// The 500 best candidates of one selection, in ascending score order; among
// equal scores the place found first stays first.
struct CandidateTable {
  static constexpr std::size_t kSlots = 500;
  std::array<Candidate, kSlots> slots{};
  std::size_t count = 0;  // leading slots with a real score

  void Clear();
  // Puts (place, score) before the first slot with a higher score; the last
  // slot falls out. A score no better than all 500 kept ones is dropped.
  void Insert(PlaceId place, std::uint16_t score);
  // Recounts the leading slots whose score is below NoMatchScore.
  void Recount();
};

// The candidate list is titled as substitute proposals when even the best
// candidate is only a street-name or error-corrected match.
bool AreSubstituteProposals(const CandidateTable& table);

enum class PlaceQueryOutcome {
  kFound,     // `place` answers the query (exact name, or the only candidate)
  kNotFound,  // no place answers it
  kChoose,    // the table holds two or more candidates for the user to choose from
};

struct PlaceQuery {
  PlaceQueryOutcome outcome = PlaceQueryOutcome::kNotFound;
  PlaceId place = 0;                // for kFound
  bool exact = false;               // found by the exact lookup
  ShortStr<kMaxPlaceName> query;    // the query as searched: folded and substituted
};

// Called for each progress dot of the full scan: at every place number that
// is a multiple of N div 10, so about ten over a whole scan, none for a map
// of fewer than 10 places.
using ProgressDot = std::function<void()>;

// Cuts the query to 40, lower-cases it unless caseSensitive, and applies the
// substitution rules when useSubstitutionFile is on.
ShortStr<kMaxPlaceName> PrepareQuery(std::string_view query, const SearchOptions& options,
                                     const SubstitutionSource& substitutions);

// Binary search over the places in index order for a display name equal to
// the prepared query byte for byte (names lower-cased unless caseSensitive).
// Returns 0 when there is none.
PlaceId ExactPlaceLookup(std::string_view preparedQuery, const PlaceNameSource& places, bool caseSensitive);

// Whether any switch could let the full scan find something for the query.
bool ScanCanMatch(std::string_view preparedQuery, const SearchOptions& options);

// Scores every place into `table` (cleared first).
void ScanPlaces(std::string_view preparedQuery, const PlaceNameSource& places, const SearchOptions& options,
                CandidateTable& table, const ProgressDot& progressDot);

// The whole lookup: prepare, exact lookup, full scan. For kChoose the
// candidates are in `table`.
PlaceQuery ResolvePlaceQuery(std::string_view query, const PlaceNameSource& places, const SearchOptions& options,
                             const SubstitutionSource& substitutions, CandidateTable& table,
                             const ProgressDot& progressDot);

// Narrows the table by a further text (cut to 40, lower-cased unless
// caseSensitive). Keeping: each candidate takes its score for the text, or
// drops out. Deleting: candidates that match the text drop out, the others
// keep their score. The table is then sorted by score again (equal scores may
// change order) and trailing dropped slots leave the count. An empty text
// changes nothing. Returns the new count.
std::size_t RestrictCandidates(CandidateTable& table, std::string_view text, bool deleteMatches,
                               const PlaceNameSource& places, const SearchOptions& options);

// Ascending sort of slots [0, count) by partition exchange with the middle
// slot's score as pivot.
void SortCandidates(CandidateTable& table, std::size_t count);

}  // namespace kw
