// The scan over the names decoded at map load against the scan over the map's
// records: for many random queries under random search switches the candidate
// tables (places, scores, order, count) and every single score must be equal.
// KW_SCAN_QUERIES=N runs N queries instead of the default few thousand (the
// long run uses 3000000).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "kwmap/synthetic_map.h"
#include "map/map_file.h"
#include "map/map_writer.h"
#include "search/map_place_source.h"
#include "search/place_search.h"
#include "settings/settings.h"
#include "support/temp_dir.h"
#include "support/test_map.h"
#include "text/text.h"

namespace kw {
namespace {

// The synthetic map's places, and a few with every kind of name the scoring
// treats specially: further name forms after '[', '$' groups, signposted '+'
// places, upper-case and accented letters (CP437), the longest names.
std::vector<MapWriterPlace> Places(std::size_t count) {
  SyntheticMapOptions options;
  options.seed = 77;
  options.placeCount = count;
  const DraftMap draft = GenerateSyntheticDraft(options);
  std::vector<MapWriterPlace> places(draft.size());
  for (std::size_t i = 0; i < draft.size(); ++i) {
    places[i].name = draft[i].name;
    for (const DraftConnection& c : draft[i].connections) {
      places[i].connections.push_back(MapWriterConnection{c.neighbour, c.length, c.roadType, c.road});
    }
  }
  const std::vector<std::string> special = {
      "Kirchtenfeld [Kirchenfeld] [Kirchfeld]", "Dornbach$2", "Dornbach [Dorn]$1", "Ausfahrt+",
      "\x8E" "hringen [\x84hringen]", "\x99sterreich Grenze", "Gro\xE1" "BURGWEDEL [gross]",
      "Abcdefghijklmnopqrstuvwxyzabcdefghijklmn", "[Klammer]", "Ulm [", "MITTEL$[x]", "a+b+"};
  for (std::size_t i = 0; i < special.size() && i < places.size(); ++i) places[i * 37 % places.size()].name = special[i];
  return places;
}

std::size_t QueryCount(std::size_t fallback) {
  const char* env = std::getenv("KW_SCAN_QUERIES");
  if (env == nullptr) return fallback;
  const long long n = std::atoll(env);
  return n > 0 ? static_cast<std::size_t>(n) : fallback;
}

// A query made from a piece of a random name or road name, changed at random:
// characters replaced, dropped or doubled, wildcards put in, the case changed.
std::string RandomQuery(std::mt19937& rng, const std::vector<MapWriterPlace>& places) {
  const MapWriterPlace& p = places[std::uniform_int_distribution<std::size_t>(0, places.size() - 1)(rng)];
  std::string source = p.name;
  if (!p.connections.empty() && rng() % 4 == 0) source = p.connections[rng() % p.connections.size()].roadName;
  if (source.empty()) source = "x";
  const std::size_t from = rng() % source.size();
  std::string q = source.substr(from, 1 + rng() % (rng() % 4 == 0 ? 44 : 12));
  const int edits = static_cast<int>(rng() % 4);
  const std::string alphabet = "aeinrst?*[$+ \x84\x8E\x94\x99\xE1" "ABZ";
  for (int e = 0; e < edits && !q.empty(); ++e) {
    const std::size_t at = rng() % q.size();
    switch (rng() % 4) {
      case 0: q[at] = alphabet[rng() % alphabet.size()]; break;
      case 1: q.erase(at, 1); break;
      case 2: q.insert(at, 1, q[at]); break;
      default: q.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
    }
  }
  if (q.size() > 45) q.resize(45);
  return q;
}

SearchOptions RandomOptions(std::mt19937& rng) {
  SearchOptions o;
  o.useSubstitutionFile = false;
  o.partialWords = rng() % 2 == 0;
  o.errorCorrection = rng() % 4 != 0;
  o.wildcards = rng() % 2 == 0;
  o.streetNames = rng() % 2 == 0;
  o.caseSensitive = rng() % 5 == 0;
  return o;
}

class PlaceNameTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    places_ = Places(3000);
    base_ = test::WriteTestMap(dir_, "kwdata", places_);
    ASSERT_EQ(OpenMapFile(map_, base_), MapOpenStatus::kOk);
    LoadMapIndex(map_);
    BuildPlaceNameTable(table_, map_);
  }
  void TearDown() override {
    FreeMapTables(map_);
    CloseMapFile(map_);
  }

  test::TempDir dir_;
  std::vector<MapWriterPlace> places_;
  std::string base_;
  MapFile map_;
  PlaceNameTable table_;
};

TEST_F(PlaceNameTableTest, TheTableHoldsTheNamesOfTheRecords) {
  ASSERT_TRUE(PlaceNameTableFits(table_, map_));
  ASSERT_FALSE(table_.folded.empty());
  const MapPlaceSource records(map_);
  const MapPlaceSource decoded(map_, &table_);
  EXPECT_EQ(decoded.PlaceCount(), map_.placeCount);
  // A table of another map is not used.
  PlaceNameTable other;
  EXPECT_FALSE(PlaceNameTableFits(other, map_));
  SearchOptions o;
  o.useSubstitutionFile = false;
  for (PlaceId k = 1; k <= map_.placeCount; ++k) {
    const std::string& name = places_[k - 1].name;
    // Every place finds itself by its own name, with the same score.
    std::string q = name;
    for (char& c : q) c = LowerCaseChar(c);
    ASSERT_EQ(decoded.ScoreOf(k, q, o), records.ScoreOf(k, q, o)) << name;
  }
}

TEST_F(PlaceNameTableTest, RandomQueriesGiveTheSameCandidatesAndScores) {
  const MapPlaceSource records(map_);
  const MapPlaceSource decoded(map_, &table_);
  std::mt19937 rng(31337);
  const std::size_t queries = QueryCount(20000);
  CandidateTable expected;
  CandidateTable actual;
  std::size_t withCandidates = 0;
  std::size_t matches = 0;
  for (std::size_t i = 0; i < queries; ++i) {
    std::string raw = RandomQuery(rng, places_);
    const SearchOptions o = RandomOptions(rng);
    // Lower-cased as the search prepares it, except now and then, so that
    // the scan also sees queries that break that rule.
    if (!o.caseSensitive && rng() % 8 != 0) {
      for (char& c : raw) c = LowerCaseChar(c);
    }
    SCOPED_TRACE(::testing::Message() << "query " << i << " '" << raw << "' partial " << o.partialWords << " error "
                                      << o.errorCorrection << " wildcards " << o.wildcards << " streets "
                                      << o.streetNames << " case " << o.caseSensitive);
    // Whole scans for some of the queries, single places for every one.
    if (i % 50 == 0) {
      ScanPlaces(raw, records, o, expected, nullptr);
      ScanPlaces(raw, decoded, o, actual, nullptr);
      ASSERT_EQ(actual.count, expected.count);
      for (std::size_t s = 0; s < CandidateTable::kSlots; ++s) {
        ASSERT_EQ(actual.slots[s].place, expected.slots[s].place) << s;
        ASSERT_EQ(actual.slots[s].score, expected.slots[s].score) << s;
      }
      withCandidates += expected.count > 0 ? 1 : 0;
      // Narrowing by a further text scores from the same source.
      const std::string further = RandomQuery(rng, places_).substr(0, 4);
      const bool deleting = rng() % 2 == 0;
      ASSERT_EQ(RestrictCandidates(actual, further, deleting, decoded, o),
                RestrictCandidates(expected, further, deleting, records, o));
      for (std::size_t s = 0; s < actual.count; ++s) ASSERT_EQ(actual.slots[s].place, expected.slots[s].place);
    }
    for (int j = 0; j < 8; ++j) {
      const auto k = static_cast<PlaceId>(1 + rng() % map_.placeCount);
      const std::uint16_t score = records.ScoreOf(k, raw, o);
      ASSERT_EQ(decoded.ScoreOf(k, raw, o), score) << "place " << k;
      matches += score != 0 ? 1 : 0;
    }
  }
  // The queries do find things, so equal tables are not just empty ones.
  EXPECT_GT(withCandidates, queries / 50 / 6);
  EXPECT_GT(matches, queries / 20);
}

}  // namespace
}  // namespace kw
