/*
 * Pins down the number that a query earns against one place. A partial match scores its position
 * (1 to 40), a wildcard match 50 plus a position (51 to 90), a road name 100 plus a position (101
 * to 116), error correction 1000 to 1400, and 0 means no match. Most cases are table rows that
 * RunCases converts to code page 437, turns into a PlaceNames and a SearchOptions, and gives to
 * ScorePlace. The last tests send all byte values and random texts through the scoring, and
 * require the block-wise variant to return the same scores.
 */
#include "search/score.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>

#include "map/place_names.h"
#include "text/cp437.h"
#include "settings/settings.h"

namespace kw {
namespace {

// Code page 437 has one byte per character, so the positions in the expected scores count 'ü' as
// one, unlike the two bytes it takes in UTF-8.
std::string Cp(std::u8string_view s) { return Utf8ToCp437(s); }

// The switches a case turns on; everything else is off.
enum Switch : unsigned {
  // Each switch is a separate bit, so a case can combine several with '|'.
  kPartial = 1,
  kError = 2,
  kStreet = 4,
  kWild = 8,
  kCase = 16,
  // kCase is left out because it changes how texts are compared and adds no way to match.
  kAll = kPartial | kError | kStreet | kWild,
};

// Sets each switch explicitly, so a changed default in SearchOptions cannot alter the expected
// scores.
SearchOptions Options(unsigned on) {
  SearchOptions o;
  o.useSubstitutionFile = false;
  o.partialWords = (on & kPartial) != 0;
  o.errorCorrection = (on & kError) != 0;
  o.streetNames = (on & kStreet) != 0;
  o.wildcards = (on & kWild) != 0;
  o.caseSensitive = (on & kCase) != 0;
  return o;
}

PlaceNames Place(std::u8string_view name, std::initializer_list<std::u8string_view> roads = {}) {
  PlaceNames p;
  p.name = Cp(name);
  // Fills the slots from 0 and raises roadCount with each one, since only slots below roadCount
  // are searched. The list must not be longer than PlaceNames::kMaxRoads.
  for (auto r : roads) p.roads[p.roadCount++] = Cp(r);
  return p;
}

// Holds views of the texts and the road list, not copies, so a case is meant to be used only
// within the RunCases call in which it is written.
struct ScoreCase {
  const char* what;
  std::u8string_view query;
  std::u8string_view name;
  std::initializer_list<std::u8string_view> roads;
  unsigned switches;
  int expected;
};

void RunCases(std::initializer_list<ScoreCase> cases) {
  for (const auto& c : cases) {
    const PlaceNames place = Place(c.name, c.roads);
    EXPECT_EQ(ScorePlace(Cp(c.query), place, Options(c.switches)), c.expected) << c.what;
  }
}

TEST(ScorePlace, PartialWords) {
  // Positions are 1-based and the first occurrence counts: "burg" stands at 4 and 12 in
  // "Hamburg-Harburg" and scores 4. The hidden suffix and the direction mark are cut off before
  // the search, but a bracket is not, so "bolzano" is found at 7 in "Bozen[Bolzano" before error
  // correction gets its turn.
  RunCases({
      {"name begins with the query", u8"ham", u8"Hamburg", {}, kPartial, 1},
      {"position of the first occurrence", u8"burg", u8"Hamburg-Harburg", {}, kPartial, 4},
      {"last possible position", u8"z", u8"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxz", {}, kPartial, 40},
      {"switch off", u8"ham", u8"Hamburg", {}, 0, 0},
      {"hidden suffix is not searched", u8"altona", u8"Hamburg$Altona", {}, kPartial, 0},
      {"direction mark is not searched", u8"t+", u8"Soest+", {}, kPartial, 0},
      {"case-sensitive name keeps capitals", u8"ham", u8"Hamburg", {}, kPartial | kCase, 0},
      {"case-sensitive exact case", u8"Ham", u8"Hamburg", {}, kPartial | kCase, 1},
      {"accented capital folds", u8"ülzen", u8"ÜLZEN", {}, kPartial, 1},
      {"empty query matches nothing", u8"", u8"Hamburg", {}, kAll, 0},
      {"query longer than the name", u8"hamburger", u8"Hamburg", {}, kPartial, 0},
      {"brackets are part of the name here", u8"bolzano", u8"Bozen[Bolzano", {}, kPartial | kError, 7},
  });
}

TEST(ScorePlace, StreetNames) {
  // The largest position over the used slots counts, not the first hit or the best one. With "Ulm"
  // at 1 and "A8 Ulm" at 4 the score is 104.
  RunCases({
      {"road name holds the query", u8"ulm", u8"Neu-Ulm", {u8"B10 Ulm"}, kStreet, 105},
      {"largest position of all slots", u8"ulm", u8"Elchingen", {u8"Ulm", u8"A8 Ulm", u8"B28"}, kStreet, 104},
      {"last position of a 16-character road", u8"u", u8"X", {u8"xxxxxxxxxxxxxxxu"}, kStreet, 116},
      {"road names fold their case", u8"ulm", u8"X", {u8"ULM-OST"}, kStreet, 101},
      {"no used slot", u8"ulm", u8"Elchingen", {}, kStreet, 0},
      {"partial match of the name wins", u8"ulm", u8"Ulm", {u8"B10 Ulm"}, kStreet | kPartial, 1},
      {"switch off", u8"ulm", u8"X", {u8"Ulm"}, kPartial, 0},
  });
  // Road names in slots that lead nowhere are never looked at.
  PlaceNames p = Place(u8"Elchingen");
  // The slot is written without raising roadCount, which stays 0.
  p.roads[0] = "Ulm";
  EXPECT_EQ(ScorePlace("ulm", p, Options(kStreet)), 0);
}

TEST(ScorePlace, Wildcards) {
  // The position added to 50 is normally that of the last character matched: "b?rl" ends at 4 in
  // Berlin and gives 54. With a final star it is the first position left over, so "ber*" gives 54
  // too, but "berlin*" has nothing left over and stays at 56. Unless partial words are on, the
  // pattern must cover the whole name, which is why "b?rl" alone gives 0.
  RunCases({
      {"b?rl partial", u8"b?rl", u8"Berlin", {}, kWild | kPartial, 54},
      {"b?rl whole name", u8"b?rl", u8"Berlin", {}, kWild, 0},
      {"b?rlin whole name", u8"b?rlin", u8"Berlin", {}, kWild, 56},
      {"leading star", u8"*lin", u8"Berlin", {}, kWild, 56},
      {"final star marks the first unmatched position", u8"ber*", u8"Berlin", {}, kWild, 54},
      {"star after the whole name", u8"berlin*", u8"Berlin", {}, kWild, 56},
      {"two stars", u8"b*r*n", u8"Berlin", {}, kWild, 56},
      {"star alone", u8"*", u8"Berlin", {}, kWild, 51},
      {"star then question mark", u8"*?n", u8"Berlin", {}, kWild, 0},
      {"literal after star missing", u8"*xyz", u8"Berlin", {}, kWild | kPartial, 0},
      {"pattern longer than the name", u8"berlin??", u8"Berlin", {}, kWild | kPartial, 0},
      {"mismatch", u8"b?x*", u8"Berlin", {}, kWild | kPartial, 0},
      {"no wildcard character", u8"berlin", u8"Berlin", {}, kWild, 0},
      {"switch off", u8"b?rlin", u8"Berlin", {}, kPartial, 0},
      {"direction mark dropped first", u8"s?est", u8"Soest+", {}, kWild, 55},
      {"forty question marks", u8"????????????????????????????????????????",
       u8"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", {}, kWild, 90},
      {"partial match comes first", u8"b?r", u8"b?rlin", {}, kWild | kPartial, 1},
  });
}

// Calls the wildcard walk by itself, which returns the bare position without the 50, or 0 for a
// failure.
TEST(ScorePlace, WildcardWalkPositions) {
  struct Case {
    std::string_view pattern;
    std::string_view name;
    bool partial;
    int expected;
  };
  // The star takes the first place where the walk can go on and does not try again. "*b" stops at
  // the first b of "abab", position 2; the name goes on after it, so the result is 0, or 2 when a
  // partial match is allowed.
  const Case cases[] = {
      {"*", "", false, 0},       {"**", "ab", false, 1},      {"a*", "a", false, 1},
      {"a**", "a", false, 1},    {"*b", "ab", false, 2},      {"*b", "abab", false, 0},    {"*b", "abab", true, 2},
      {"?", "a", false, 1},      {"?", "ab", false, 0},       {"?", "ab", true, 1},
      {"*a?", "xab", false, 3},  {"a*c", "abbbc", false, 5},  {"a*c", "abbb", false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildcardMatchPosition(c.pattern, c.name, c.partial), c.expected)
        << c.pattern << " / " << c.name << " partial " << c.partial;
}

TEST(ScorePlace, ErrorCorrection) {
  // Shares are whole percentages with the fraction cut off, so 6 of 7 gives 85. The share of
  // letters in the same position counts twice and each shifted share once, which gives a top score
  // of 1000 + 200 + 100 + 100 = 1400. Query and name form both need at least six characters. The
  // forms between brackets are tried from left to right, and the first one good enough decides.
  RunCases({
      // 6 of 7 positions agree: E% = 85 > 70.
      {"one wrong letter", u8"hamburk", u8"Hamburg", {}, kError, 1000 + 2 * 85},
      {"exact six letters", u8"hambur", u8"Hamburg", {}, kError, 1000 + 2 * 100},
      // The name has an extra first letter: 7 of 8 agree one step later, A% = 87.
      {"letter missing in the query", u8"abcdefgh", u8"xabcdefg", {}, kError, 1000 + 87},
      // E 4 of 10 (40%), the query has one extra letter: B 5 of 10 (50%).
      {"extra letter in the query", u8"abcdzefghi", u8"abcdefghij", {}, kError, 1000 + 2 * 40 + 50},
      // E 50%, B 40%: below 41 the B count is dropped, 50 is too little.
      {"small B share dropped", u8"abcdezfghi", u8"abcdefghij", {}, kError, 0},
      {"query of five never", u8"hambu", u8"Hamburg", {}, kError, 0},
      {"name of five never", u8"berlinx", u8"Berli", {}, kError, 0},
      {"switch off", u8"hamburk", u8"Hamburg", {}, kPartial | kWild, 0},
      {"second name form after a bracket", u8"bolzano", u8"Bozen[Bolzano", {}, kError, 1200},
      {"third name form", u8"bolzano", u8"Bozen[Xyzzyqw[Bolzano", {}, kError, 1200},
      {"first form good enough", u8"bozenx", u8"Bozenz[Bolzano", {}, kError, 1000 + 2 * 83},
      {"brackets behind the hidden suffix", u8"bolzano", u8"Bozen$[Bolzano", {}, kError, 0},
      {"case-sensitive compare", u8"HAMBURk", u8"Hamburg", {}, kError | kCase, 0},
  });
}

TEST(ScorePlace, SwitchCombinationsDecideTheRange) {
  // One place, one query per row, the switches decide which test answers.
  const PlaceNames place = Place(u8"Berlin-Spandau", {u8"B5 Berlin"});
  struct Case {
    std::string_view query;
    unsigned switches;
    int low;
    int high;
  };
  // The rows show the order of the tests. "b5" is not in the name, so its road answers with 101.
  // "ber?in" reaches the wildcard test with 56, but with error correction alone 5 of its 6 letters
  // agree. "berlin-spandoo" agrees in 12 of 14 positions, which no other test accepts. A range of
  // 0 to 0 means no match.
  const Case cases[] = {
      {"spandau", kAll, 1, 40},           {"b5", kAll, 101, 116},
      {"b5", kPartial | kWild, 0, 0},     {"ber?in", kAll, 51, 90},
      {"ber?in", kError, 1000, 1400},  // error correction takes '?' literally
      {"berlin-spandoo", kAll, 1000, 1400},
      {"berlin-spandoo", kPartial | kStreet | kWild, 0, 0},
  };
  for (const auto& c : cases) {
    const int s = ScorePlace(c.query, place, Options(c.switches));
    EXPECT_GE(s, c.low) << c.query << " switches " << c.switches;
    EXPECT_LE(s, c.high) << c.query << " switches " << c.switches;
  }
}

TEST(ScorePlace, AnyBytesStayInRange) {
  // Every byte value as query and name character: the score is 0 or in one of
  // the four ranges.
  for (int c = 0; c < 256; ++c) {
    std::string name(40, static_cast<char>(c));
    PlaceNames p;
    p.name = name;
    p.roads[0] = std::string(16, static_cast<char>(c));
    p.roadCount = 1;
    // The three lengths are a single character, the full length of a name, and far more than a
    // name can hold.
    for (std::string query : {std::string(1, static_cast<char>(c)), std::string(40, static_cast<char>(c)),
                              std::string(300, static_cast<char>(c))}) {
      const int s = ScorePlace(query, p, Options(kAll));
      const bool inRange = s == 0 || (s >= 1 && s <= 40) || (s >= 51 && s <= 90) || (s >= 101 && s <= 116) ||
                           (s >= 1000 && s <= 1400);
      EXPECT_TRUE(inRange) << "code " << c << " score " << s;
    }
  }
}

// The block-wise scoring of names held with room to read on gives exactly
// the scores of the one-by-one scoring, for names compared as they are.
TEST(ScorePlace, PaddedScoringEqualsScoringOneByOne) {
  std::mt19937 rng(4711);
  // Few letters, so that names and queries share many of them; '$', '+' and
  // '[' split names; 0 and 0xFF are the bytes the padding is made of.
  const std::string alphabet = std::string("aabeinr?*[$+ ") + '\0' + '\xFF';
  const auto randomText = [&](std::size_t maxLength) {
    std::string t(rng() % (maxLength + 1), ' ');
    for (char& c : t) c = alphabet[rng() % alphabet.size()];
    return t;
  };
  std::size_t matches = 0;
  for (int i = 0; i < 40000; ++i) {
    PlaceNames place;
    place.name = randomText(40);
    place.roadCount = static_cast<std::uint8_t>(rng() % (PlaceNames::kMaxRoads + 1));
    for (std::size_t r = 0; r < place.roadCount; ++r) place.roads[r] = randomText(16);
    std::string query = randomText(44);
    // Half of the queries are the end of the name, cut at a random offset below 8, plus up to
    // three random characters. Purely random texts would seldom match. The std::min keeps substr
    // from throwing when the name is shorter than the offset.
    if (rng() % 2 == 0) {
      const std::string name(place.name.view());
      query = name.substr(std::min<std::size_t>(name.size(), rng() % 8)) + randomText(3);
    }
    // The remainder keeps the four lowest bits, one for each way to match. Case sensitivity is
    // then always on, because the block-wise scoring compares the bytes as they are and folds
    // nothing.
    SearchOptions o = Options(static_cast<unsigned>(rng()) % 16);
    o.caseSensitive = true;

    // The texts in one block that ends in the read-ahead the scoring needs.
    std::string block(place.name.view());
    // The texts follow one another without separators, so reading on past the name meets the bytes
    // of the first road. Those must not change the score.
    for (std::size_t r = 0; r < place.roadCount; ++r) block += place.roads[r].view();
    block.append(kNameReadAhead, '\xFF');
    PlaceNameView view;
    // The views are taken only now that the block is complete; appending to it later could move
    // its buffer and leave them dangling.
    view.name = std::string_view(block.data(), place.name.size());
    std::size_t at = place.name.size();
    view.roadCount = place.roadCount;
    for (std::size_t r = 0; r < place.roadCount; ++r) {
      view.roads[r] = std::string_view(block.data() + at, place.roads[r].size());
      at += place.roads[r].size();
    }
    const std::string_view shown = DisplayNamePart(view.name);
    // The caller finds the bracket and passes it in; it is npos when the shown part has none.
    const std::size_t bracket = shown.find('[');

    const PaddedQuery padded(query);
    const std::uint16_t expected = ScorePlace(query, place, o);
    ASSERT_EQ(ScorePaddedName(padded, shown, bracket, view, o), expected)
        << "query '" << query << "' name '" << place.name.view() << "' switches " << i;
    // The padded query takes part with at most its first 40 characters, so the text for the plain
    // function is cut to the same length.
    ASSERT_EQ(PaddedSimilarityScore(padded, shown), SimilarityScore(query.substr(0, 40), shown));
    matches += expected != 0 ? 1 : 0;
  }
  // Guards against an empty success: if nearly all scores were 0, their equality would prove
  // little.
  EXPECT_GT(matches, 1500u);
}

}  // namespace
}  // namespace kw
