// How well one place answers a typed query under the search switches.
//
// Lower scores are better; 0 means no match. The ranges tell the kind of
// match: partial words 1..40, wildcards 51..90, street names 101..116,
// error correction 1000..1400.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "text/short_str.h"
#include "text/text.h"

namespace kw {

// The six search switches (settings/settings.h).
struct SearchOptions;

// Marks an empty or removed slot of the candidate table; no real score comes
// near it.
inline constexpr std::uint16_t NoMatchScore = 20000;

inline constexpr std::uint16_t kStreetNameScoreBase = 100;
inline constexpr std::uint16_t kWildcardScoreBase = 50;
inline constexpr std::uint16_t kErrorCorrectionScoreBase = 1000;

// The texts of one place that a search looks at: the name as stored (with a
// '$' suffix or trailing '+') and the road names of its used connection slots.
struct PlaceNames {
  static constexpr std::size_t kMaxRoads = 4;
  ShortStr<kMaxPlaceName> name;
  std::array<ShortStr<kMaxRoadName>, kMaxRoads> roads;
  std::uint8_t roadCount = 0;
};

// The same texts as views into storage the caller keeps, so that a place read
// from the map is scored without copying its names.
struct PlaceNameView {
  std::string_view name;
  std::array<std::string_view, PlaceNames::kMaxRoads> roads{};
  std::uint8_t roadCount = 0;
};

// Score of `place` for `query` (cut to 40). The caller has lower-cased the
// query unless caseSensitive is on. Allocates nothing.
std::uint16_t ScorePlace(std::string_view query, const PlaceNameView& place, const SearchOptions& options);
std::uint16_t ScorePlace(std::string_view query, const PlaceNames& place, const SearchOptions& options);

// The part of ScorePlace after the place's name is prepared: `name` is the
// shown part of the stored name (lower-cased unless caseSensitive), `bracket`
// the position of the first '[' within it or npos; the road names are those
// of `place` (its name is not looked at). ScorePlace is exactly this on the
// name it prepares.
std::uint16_t ScorePreparedName(std::string_view query, std::string_view name, std::size_t bracket,
                                const PlaceNameView& place, const SearchOptions& options);

// The wildcard walk on its own: the name position of the last matched
// character (the first unmatched one for a final '*'), 0 when the pattern
// does not match. Exposed for tests.
std::uint8_t WildcardMatchPosition(std::string_view pattern, std::string_view name, bool partialWords);

// The similarity score of error correction for one name form (no brackets
// handled here): 0 or 1000 + 2 x E% + A% + B%.
std::uint16_t SimilarityScore(std::string_view query, std::string_view name);

// A query made ready for scoring many names held in storage that can be read
// on past their ends: its characters stand between a byte before and zeros
// after, so that the characters of a name are compared with the query's own
// and with their neighbours' in blocks of 16 instead of one by one.
struct PaddedQuery {
  explicit PaddedQuery(std::string_view query);  // cut to 40
  std::string_view view() const { return {bytes.data() + 1, size}; }

  std::array<char, 64> bytes{};
  std::size_t size = 0;
  bool hasWildcard = false;
};

// How many bytes from the start of any name or road name handed to the
// padded scoring below must be readable (the name's own and what follows).
inline constexpr std::size_t kNameReadAhead = 96;

// SimilarityScore(query.view(), name), for a name of at most 40 characters
// whose storage holds kNameReadAhead readable bytes from its start.
std::uint16_t PaddedSimilarityScore(const PaddedQuery& query, std::string_view name);

// ScorePreparedName with the names compared as they are (as with
// caseSensitive on: the caller has lower-cased both sides or neither), for a
// name and road names held as PaddedSimilarityScore needs them.
std::uint16_t ScorePaddedName(const PaddedQuery& query, std::string_view name, std::size_t bracket,
                              const PlaceNameView& place, const SearchOptions& options);

}  // namespace kw
