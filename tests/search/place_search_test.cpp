/*
 * Drives the place search from a typed query to ranked candidates, on places held in memory and on
 * map files written to a temporary directory. Most tests sort a list of names into a
 * MemoryPlaceSource, send a query through ResolvePlaceQuery, and check both the returned
 * PlaceQuery and the CandidateTable that the call fills. The rest call the exact lookup, the scan,
 * the table insert, the sort and the restriction directly. PlaceIds count from 1, and 0 stands for
 * no place. Tests on a map file open it, load its index, build the source on it, and free the
 * tables only after the last use.
 */
#include "search/place_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "map/map_file.h"
#include "map/map_writer.h"
#include "map/place_names.h"
#include "text/cp437.h"
#include "search/map_place_source.h"
#include "settings/settings.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace kw {
namespace {

std::string Cp(std::u8string_view s) { return Utf8ToCp437(s); }

// Turns off only the substitution file, so queries reach the search unchanged by any rule. The
// other switches keep their defaults, and tests that depend on one set it themselves.
SearchOptions NoSubstitution() {
  SearchOptions o;
  o.useSubstitutionFile = false;
  return o;
}

// Places sorted into index order of their display names, as a map stores them.
MemoryPlaceSource IndexOrdered(std::vector<std::string> names) {
  // Only the display parts are compared, so "Hamburg" and "Hamburg$2" tie and std::sort may leave
  // them in either order. Tests therefore ask IdOf for an id instead of writing it down.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareIndexNames(DisplayNamePart(a), DisplayNamePart(b)) < 0;
  });
  std::vector<PlaceNames> places(names.size());
  // Index i becomes PlaceId i + 1 in the source, so the sort above also fixes the ids.
  for (std::size_t i = 0; i < names.size(); ++i) places[i].name = names[i];
  return MemoryPlaceSource(std::move(places));
}

// Compares the full stored name, so a hidden suffix or direction mark must be given too: "Soest+"
// is found, "Soest" is not. Returns 0 when nothing fits, which is no valid PlaceId.
PlaceId IdOf(const PlaceNameSource& source, std::string_view name) {
  for (PlaceId k = 1; k <= source.PlaceCount(); ++k) {
    PlaceNames n;
    source.NamesOf(k, n);
    if (n.name.view() == name) return k;
  }
  return 0;
}

// Passes an empty substitution path and turns the progress callback into a counter. The count is
// added to *dots, so the caller must set it to 0 first; with a null pointer the dots go uncounted.
PlaceQuery Resolve(std::string_view query, const PlaceNameSource& places, const SearchOptions& options,
                   CandidateTable& table, int* dots = nullptr) {
  return ResolvePlaceQuery(query, places, options, "", table, [dots] {
    if (dots != nullptr) ++*dots;
  });
}

// Besides plain names, the list holds a hidden suffix behind '$', a direction mark '+', a second
// name form behind '[', a junction prefix, and names that contain one another, such as Berg and
// Bergen.
const std::vector<std::string> kTowns = {
    "Berg",     "Bergen",       "Bergheim", "Hamburg", "A7 Dreieck Hamburg", Cp(u8"Köln"),
    "Koblenz",  "Ulm",          "Ulmen",    "Neu-Ulm", "Hamburg$2",          "Soest+",
    "Aachen",   Cp(u8"Grenzübergang Aachen"), "Bozen[Bolzano",
};

TEST(ExactLookup, EveryPlaceFindsItselfByItsFoldedName) {
  const MemoryPlaceSource places = IndexOrdered(kTowns);
  for (PlaceId k = 1; k <= places.PlaceCount(); ++k) {
    ShortStr<40> q = places.DisplayNameOf(k);
    LowerCaseName(q);
    // The query is folded before the call, the form in which ResolvePlaceQuery reports it as well
    // ("BERG" comes back as "berg").
    const PlaceId hit = ExactPlaceLookup(q.view(), places, false);
    ASSERT_NE(hit, 0) << q.str();
    // Places with one display name ("Hamburg", "Hamburg$2") may answer for each other.
    ShortStr<40> found = places.DisplayNameOf(hit);
    LowerCaseName(found);
    EXPECT_EQ(found.view(), q.view());
  }
  // Exact lookup forgives nothing: one wrong letter, an empty query and a source without places
  // each give 0.
  EXPECT_EQ(ExactPlaceLookup("hamburk", places, false), 0);
  EXPECT_EQ(ExactPlaceLookup("", places, false), 0);
  EXPECT_EQ(ExactPlaceLookup("hamburg", MemoryPlaceSource(), false), 0);
}

TEST(ExactLookup, CaseSensitiveComparesTheNamesAsStored) {
  const MemoryPlaceSource places = IndexOrdered(kTowns);
  EXPECT_NE(ExactPlaceLookup("Ulm", places, true), 0);
  EXPECT_EQ(ExactPlaceLookup("ulm", places, true), 0);
}

TEST(ResolvePlace, ExactNameWinsOverPartialMatches) {
  const MemoryPlaceSource places = IndexOrdered(kTowns);
  CandidateTable table;
  // The 15 towns give a step of 15 div 10 = 1, so a scan would report 15 dots. A count of 0 thus
  // proves that the exact hit ended the search, although "berg" also begins Bergen and Bergheim.
  int dots = 0;
  const PlaceQuery r = Resolve("BERG", places, NoSubstitution(), table, &dots);
  EXPECT_EQ(r.outcome, PlaceQueryOutcome::kFound);
  EXPECT_TRUE(r.exact);
  EXPECT_EQ(r.place, IdOf(places, "Berg"));
  EXPECT_EQ(r.query.view(), "berg");
  EXPECT_EQ(dots, 0);  // no scan was needed
}

TEST(ResolvePlace, SinglePartialMatchNeedsNoList) {
  const MemoryPlaceSource places = IndexOrdered(kTowns);
  CandidateTable table;
  // With five letters the query is too short for error correction, so the hit can only come from
  // the partial match inside Koblenz. A lone candidate is returned as found, with exact left false
  // to tell it from a name typed in full.
  const PlaceQuery r = Resolve("oblen", places, NoSubstitution(), table);
  EXPECT_EQ(r.outcome, PlaceQueryOutcome::kFound);
  EXPECT_FALSE(r.exact);
  EXPECT_EQ(r.place, IdOf(places, "Koblenz"));
}

TEST(ResolvePlace, SeveralCandidatesInScoreOrder) {
  const MemoryPlaceSource places = IndexOrdered(kTowns);
  CandidateTable table;
  const PlaceQuery r = Resolve("ulm", places, NoSubstitution(), table);
  // "Ulm" itself is found exactly; "lm" only by partial words.
  EXPECT_EQ(r.outcome, PlaceQueryOutcome::kFound);
  // The score of a partial match is the 1-based position of the query in the name: "lm" starts at
  // 2 in Ulm and Ulmen, and at 6 in Neu-Ulm.
  const PlaceQuery r2 = Resolve("lm", places, NoSubstitution(), table);
  ASSERT_EQ(r2.outcome, PlaceQueryOutcome::kChoose);
  ASSERT_EQ(table.count, 3u);
  // Ulm and Ulmen score 2 (found in PlaceId order), Neu-Ulm 6.
  EXPECT_EQ(table.slots[0].place, IdOf(places, "Ulm"));
  EXPECT_EQ(table.slots[1].place, IdOf(places, "Ulmen"));
  EXPECT_EQ(table.slots[2].place, IdOf(places, "Neu-Ulm"));
  EXPECT_EQ(table.slots[0].score, 2);
  EXPECT_EQ(table.slots[2].score, 6);
  // The slot behind the last candidate holds NoMatchScore, so the end of the list can be seen from
  // the scores as well as from count.
  EXPECT_EQ(table.slots[3].score, NoMatchScore);
  // The best candidate matched by its own name, so the list counts as real matches. Only the top
  // slot's range matters in these tests; a best score of 101 gives the opposite answer further
  // down.
  EXPECT_FALSE(AreSubstituteProposals(table));
}

TEST(ResolvePlace, NothingMatches) {
  const MemoryPlaceSource places = IndexOrdered(kTowns);
  CandidateTable table;
  // Nine letters are enough for error correction to be tried, but too few positions agree with any
  // town. The table must then be empty, not merely ignored by the caller.
  EXPECT_EQ(Resolve("zzzzzzzzz", places, NoSubstitution(), table).outcome, PlaceQueryOutcome::kNotFound);
  EXPECT_EQ(table.count, 0u);
  EXPECT_EQ(Resolve("", places, NoSubstitution(), table).outcome, PlaceQueryOutcome::kNotFound);
}

TEST(ResolvePlace, NoScanWithoutASwitchThatCouldMatch) {
  SearchOptions o = NoSubstitution();
  o.partialWords = false;
  o.errorCorrection = false;
  o.streetNames = true;  // street names alone do not start a scan
  EXPECT_FALSE(ScanCanMatch("ulm", o));
  // The initialiser is positional, so it depends on the order of the fields in SearchOptions;
  // reordering them changes which switch is set here. The one switch that is on does not let "u*m"
  // start a scan.
  EXPECT_FALSE(ScanCanMatch("u*m", SearchOptions{false, false, false, false, true, false}));
  // Two things are needed at once: a '*' or '?' in the query and the wildcards switch. "ulm"
  // failed above for want of the first, and the query fails below once the second is off.
  EXPECT_TRUE(ScanCanMatch("u*m", o));
  EXPECT_TRUE(ScanCanMatch("u?m", o));
  o.wildcards = false;
  EXPECT_FALSE(ScanCanMatch("u*m", o));
  const MemoryPlaceSource places = IndexOrdered(kTowns);
  CandidateTable table;
  int dots = 0;
  // "lm" has three partial matches in this list, so an empty result shows that the switches
  // suppressed them. Zero dots show that the scan was skipped, not run in vain.
  EXPECT_EQ(Resolve("lm", places, o, table, &dots).outcome, PlaceQueryOutcome::kNotFound);
  EXPECT_EQ(dots, 0);
}

TEST(ResolvePlace, StreetNameBestCandidateMeansSubstituteProposals) {
  // The names are typed in alphabetical order and passed on as they stand, so Elchingen, Langenau
  // and Zell have the ids 1, 2 and 3.
  std::vector<PlaceNames> p(3);
  p[0].name = "Elchingen";
  p[0].roads[0] = "A8 Ulm";
  p[0].roadCount = 1;
  p[1].name = "Langenau";
  p[1].roads[0] = "Ulmer Str";
  p[1].roadCount = 1;
  p[2].name = "Zell";
  const MemoryPlaceSource places(p);
  SearchOptions o = NoSubstitution();
  o.streetNames = true;
  CandidateTable table;
  const PlaceQuery r = Resolve("ulm", places, o, table);
  ASSERT_EQ(r.outcome, PlaceQueryOutcome::kChoose);
  // A road match scores 100 plus its position in the road name. "Ulmer Str" gives 100 + 1 for
  // place 2 and "A8 Ulm" gives 100 + 4 for place 1, so the later place comes first.
  EXPECT_EQ(table.slots[0].score, 101);
  EXPECT_EQ(table.slots[0].place, 2);
  EXPECT_EQ(table.slots[1].score, 104);
  EXPECT_TRUE(AreSubstituteProposals(table));
}

TEST(ResolvePlace, SubstitutionFileIsAppliedFirst) {
  test::TempDir dir;
  std::string rule = "muenchen";
  // A rule keeps its key in the first 40 columns and its replacement from column 41 on, so the key
  // must be filled with blanks to exactly that width.
  rule.resize(40, ' ');
  rule += Cp(u8"münchen");
  ASSERT_TRUE(dir.WriteFile("kwdata.CHG", rule + "\r\n"));
  const MemoryPlaceSource places = IndexOrdered({Cp(u8"München"), "Augsburg", "Muenster"});
  CandidateTable table;
  SearchOptions o;
  // The query is folded to "muenchen", replaced by "münchen", and only then looked up, which makes
  // the hit exact. With the replacement made after the lookup, exact would be false.
  const PlaceQuery r = ResolvePlaceQuery("Muenchen", places, o, dir.Path("kwdata.CHG"), table, nullptr);
  EXPECT_EQ(r.outcome, PlaceQueryOutcome::kFound);
  EXPECT_TRUE(r.exact);
  EXPECT_EQ(r.place, IdOf(places, Cp(u8"München")));
  o.useSubstitutionFile = false;
  const PlaceQuery off = ResolvePlaceQuery("Muenchen", places, o, dir.Path("kwdata.CHG"), table, nullptr);
  // With the switch off the same file is ignored. Only the missing exact hit and the unreplaced
  // query are checked, since error correction may still propose similar names.
  EXPECT_FALSE(off.exact);
  EXPECT_EQ(off.query.view(), "muenchen");
}

// The expected counts are N div (N div 10). 25 places give a step of 2 and dots at 2, 4, ... 24,
// which is 12; 119 give a step of 11 and 10 dots. Below 10 places the step is 0, so the scan must
// report nothing and must not divide by it.
TEST(FullScan, ProgressDots) {
  struct Case {
    int places;
    int dots;
  };
  // A dot at every multiple of N div 10.
  const Case cases[] = {{9, 0}, {10, 10}, {25, 12}, {100, 10}, {105, 10}, {119, 10}, {11, 11}, {1, 0}};
  for (const auto& c : cases) {
    std::vector<PlaceNames> p(static_cast<std::size_t>(c.places));
    for (auto& n : p) n.name = "x";
    const MemoryPlaceSource places(std::move(p));
    CandidateTable table;
    int dots = 0;
    ScanPlaces("x", places, NoSubstitution(), table, [&dots] { ++dots; });
    EXPECT_EQ(dots, c.dots) << c.places;
  }
}

TEST(FullScan, KeepsThe500BestInPlaceIdOrder) {
  // 600 places match: "ax.." at the odd indexes with score 1, "xa.." at the
  // even ones with score 2.
  std::vector<PlaceNames> p(600);
  // The digits appended to each name contain no 'a', so the position of the only 'a' decides the
  // score, and the query is too short for error correction.
  for (std::size_t i = 0; i < p.size(); ++i) p[i].name = (i % 2 == 0 ? "xa" : "ax") + std::to_string(i);
  const MemoryPlaceSource places(std::move(p));
  CandidateTable table;
  // Of the 300 places with score 2, only 200 fit behind the 300 with score 1, so the last 100 must
  // be refused. The null callback shows that progress reporting is optional.
  ScanPlaces("a", places, NoSubstitution(), table, nullptr);
  ASSERT_EQ(table.count, 500u);
  // All 300 places of score 1 (PlaceIds 2, 4, ...), then the first 200 of score 2 (1, 3, ...).
  for (std::size_t i = 0; i < 300; ++i) {
    EXPECT_EQ(table.slots[i].score, 1);
    // Slot 0 holds PlaceId 2 and slot 299 holds 600.
    EXPECT_EQ(table.slots[i].place, 2 * i + 2);
  }
  for (std::size_t i = 300; i < 500; ++i) {
    EXPECT_EQ(table.slots[i].score, 2);
    // Slot 300 holds PlaceId 1 and slot 499 holds 399; the odd ids from 401 on have been dropped.
    EXPECT_EQ(table.slots[i].place, 2 * (i - 300) + 1);
  }
}

TEST(CandidateTable, InsertKeepsOrderAndDropsTheWorst) {
  CandidateTable t;
  t.Clear();
  struct Step {
    PlaceId place;
    std::uint16_t score;
  };
  // The repeated scores test the tie rule: a new entry goes behind those with an equal score. So 5
  // lands behind 2 at score 10, and 3 behind 1 at score 50.
  const Step steps[] = {{1, 50}, {2, 10}, {3, 50}, {4, 1}, {5, 10}};
  for (const auto& s : steps) t.Insert(s.place, s.score);
  const std::vector<std::pair<PlaceId, std::uint16_t>> expected = {{4, 1}, {2, 10}, {5, 10}, {1, 50}, {3, 50}};
  ASSERT_EQ(t.count, expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(t.slots[i].place, expected[i].first);
    EXPECT_EQ(t.slots[i].score, expected[i].second);
  }
  // A full table: a better score pushes the last one out, a worse one is dropped.
  for (PlaceId k = 10; k < 10 + 496; ++k) t.Insert(k, 30);
  ASSERT_EQ(t.count, 500u);
  EXPECT_EQ(t.slots[499].place, 1);  // (3, 50) fell out
  t.Insert(1000, 40);
  EXPECT_EQ(t.slots[499].place, 1000);
  // A tie with the last entry of a full table goes behind it and so off the end. That is why the
  // first of several equal candidates survives.
  t.Insert(1001, 40);
  EXPECT_EQ(t.slots[499].place, 1000);
  EXPECT_EQ(t.count, 500u);
}

TEST(Sort, PartitionSortOrdersAnyScores) {
  // A fixed seed gives the same scores on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (std::size_t count : {0u, 1u, 2u, 3u, 17u, 499u, 500u}) {
    CandidateTable t;
    t.Clear();
    // The slots are written directly, without Insert, so they start unsorted and t.count is not
    // raised; SortCandidates is told the number separately. About one score in seven is
    // NoMatchScore and the others lie in 0..19, which makes many ties.
    for (std::size_t i = 0; i < count; ++i)
      t.slots[i] = Candidate{static_cast<PlaceId>(i + 1), static_cast<std::uint16_t>(rng() % 7 == 0 ? NoMatchScore : rng() % 20)};
    std::vector<std::uint16_t> before;
    for (std::size_t i = 0; i < count; ++i) before.push_back(t.slots[i].score);
    SortCandidates(t, count);
    std::vector<std::uint16_t> after;
    for (std::size_t i = 0; i < count; ++i) after.push_back(t.slots[i].score);
    // Only the scores are compared, because the sort may swap places with equal scores.
    std::sort(before.begin(), before.end());
    EXPECT_EQ(after, before) << count;
    // Below 500 entries, the first slot behind the sorted part must still hold the NoMatchScore
    // left by Clear. A full table has no such slot, so its last entry is checked instead. The
    // condition also keeps after.back() from being called on the empty list.
    EXPECT_EQ(t.slots[count < 500 ? count : 499].score, count < 500 ? NoMatchScore : after.back());
  }
}

// Gives each test a fresh table of the five matches for "berg", with scores 1, 1, 1, 5, 6. The
// assertions in SetUp are fatal, so GoogleTest skips the test body when the starting list is not
// as expected.
class Restriction : public ::testing::Test {
 protected:
  void SetUp() override {
    places_ = IndexOrdered({"Bergen", "Bergheim", "Bergkamen", "Heimberg", "Ebersberg"});
    // "berg" matches them all: Bergen, Bergheim, Bergkamen 1, Heimberg 5, Ebersberg 6.
    const PlaceQuery r = Resolve("berg", places_, NoSubstitution(), table_);
    ASSERT_EQ(r.outcome, PlaceQueryOutcome::kChoose);
    ASSERT_EQ(table_.count, 5u);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    // Stops at count, since slots beyond it hold no candidate and their place must not be looked
    // up.
    for (std::size_t i = 0; i < table_.count; ++i) out.push_back(places_.DisplayNameOf(table_.slots[i].place).str());
    return out;
  }
  MemoryPlaceSource places_;
  CandidateTable table_;
};

TEST_F(Restriction, KeepRescoresAndSorts) {
  // With false as the third argument, matches are kept and the others dropped. The text is folded
  // first, and the survivors get new scores for "heim", so Heimberg moves from behind Bergheim to
  // the top.
  EXPECT_EQ(RestrictCandidates(table_, "HEIM", false, places_, NoSubstitution()), 2u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Heimberg", "Bergheim"}));  // scores 1 and 5
  EXPECT_EQ(table_.slots[0].score, 1);
  EXPECT_EQ(table_.slots[1].score, 5);
  EXPECT_EQ(table_.slots[2].score, NoMatchScore);
}

TEST_F(Restriction, KeepWithNoMatchEmptiesTheList) {
  EXPECT_EQ(RestrictCandidates(table_, "xyz", false, places_, NoSubstitution()), 0u);
  EXPECT_EQ(table_.count, 0u);
}

TEST_F(Restriction, DeleteRemovesMatchesAndKeepsOldScores) {
  // With true, Bergheim and Heimberg are removed. The rest do not match "heim" and would have no
  // score for it, so they keep those from "berg": 1, 1 and 6.
  EXPECT_EQ(RestrictCandidates(table_, "heim", true, places_, NoSubstitution()), 3u);
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.begin() + 2);  // equal scores may swap
  EXPECT_EQ(names, (std::vector<std::string>{"Bergen", "Bergkamen", "Ebersberg"}));
  EXPECT_EQ(table_.slots[2].score, 6);
}

TEST_F(Restriction, DeleteWithNoMatchLeavesTheList) {
  const CandidateTable before = table_;
  EXPECT_EQ(RestrictCandidates(table_, "xyz", true, places_, NoSubstitution()), 5u);
  // Only the scores are compared, as equal ones may trade places when the list is sorted again.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(table_.slots[i].score, before.slots[i].score);
}

TEST_F(Restriction, EmptyTextChangesNothing) {
  const std::vector<std::string> before = Names();
  // An empty query scores 0 for each name, so treated as an ordinary text it would empty the list
  // here. It has to be caught before any rescoring.
  EXPECT_EQ(RestrictCandidates(table_, "", false, places_, NoSubstitution()), 5u);
  EXPECT_EQ(Names(), before);
}

TEST(MapSource, ScansARealMapFile) {
  test::TempDir dir;
  std::vector<MapWriterPlace> places = {
      {"Elchingen", {{2, 500, 0, "A8"}, {3, 700, 11, "B10 Ulm"}}},
      {"Langenau$1", {{1, 500, 0, "A8"}}},
      {"Neu-Ulm+", {}},
  };
  const std::string base = test::WriteTestMap(dir, "kwdata", places);
  MapFile map;
  ASSERT_EQ(OpenMapFile(map, base), MapOpenStatus::kOk);
  // The index must be loaded between opening the file and using a source built on the map.
  LoadMapIndex(map);
  const MapPlaceSource source(map);
  ASSERT_EQ(source.PlaceCount(), 3);
  EXPECT_EQ(source.DisplayNameOf(2).view(), "Langenau");
  PlaceNames n;
  source.NamesOf(1, n);
  EXPECT_EQ(n.name.view(), "Elchingen");
  ASSERT_EQ(n.roadCount, 2);
  EXPECT_EQ(n.roads[1].view(), "B10 Ulm");
  SearchOptions o = NoSubstitution();
  o.streetNames = true;
  CandidateTable table;
  // The scan meets Elchingen first, through "B10 Ulm" at 100 + 5, and Neu-Ulm later with 5.
  // Sorting by score puts the name match on top.
  const PlaceQuery r = ResolvePlaceQuery("ulm", source, o, "", table, nullptr);
  ASSERT_EQ(r.outcome, PlaceQueryOutcome::kChoose);
  EXPECT_EQ(table.slots[0].place, 3);  // Neu-Ulm by its name, score 5
  EXPECT_EQ(table.slots[0].score, 5);
  EXPECT_EQ(table.slots[1].place, 1);  // Elchingen by its road, 105
  EXPECT_EQ(table.slots[1].score, 105);
  FreeMapTables(map);
}

TEST(MapSource, ScoresFromTheRecordAsFromTheReadPlace) {
  test::TempDir dir;
  std::vector<MapWriterPlace> places;
  const char* const names[] = {"Ulm", "Neu-Ulm+", "Bozen[Bolzano", "Hamburg$1", "Hamburg$2", "Elchingen"};
  for (const char* n : names) places.push_back({n, {}});
  // The connections sit at the format's limits: four of them, a neighbour equal to the number of
  // places, road type 28 and a road name of 16 characters. One road name is empty.
  places[0].connections = {{2, 100, 0, "B10 Ulm"}, {6, 200, 1, ""}, {3, 300, 28, "A8"}, {4, 1, 2, "0123456789abcdef"}};
  places[5].connections = {{1, 5, 5, "Ulmer Str"}};
  const std::string base = test::WriteTestMap(dir, "kwdata", places);
  MapFile map;
  ASSERT_EQ(OpenMapFile(map, base), MapOpenStatus::kOk);
  LoadMapIndex(map);
  const MapPlaceSource source(map);
  SearchOptions all = NoSubstitution();
  all.streetNames = true;
  // Scoring straight from the record must agree with scoring the copied names for each pair of
  // query and place. "cdef" occurs only at the end of the 16-character road name, and "bolzanx" is
  // one letter off the form behind the bracket.
  for (const char* q : {"ulm", "b*", "bolzanx", "hamburg", "cdef", "", "?"}) {
    for (PlaceId k = 1; k <= source.PlaceCount(); ++k) {
      PlaceNames n;
      source.NamesOf(k, n);
      EXPECT_EQ(source.ScoreOf(k, q, all), ScorePlace(q, n, all)) << q << " place " << k;
    }
  }
  FreeMapTables(map);
}

TEST(MapSource, RecordsOutsideTheFormatAreLeftToTheReader) {
  // Builds a raw record: the name and a 0 byte, then for each connection the neighbour with its
  // low byte first, two fixed bytes, the road type, and the road name with its own 0 byte. "Ulm"
  // with one connection over "A8" takes 3 + 1 + 5 + 2 + 1 = 12 bytes.
  auto record = [](std::string_view name, std::initializer_list<std::tuple<int, int, std::string>> cons) {
    std::vector<std::uint8_t> b(name.begin(), name.end());
    b.push_back(0);
    for (const auto& [neighbour, type, road] : cons) {
      b.push_back(static_cast<std::uint8_t>(neighbour & 0xFF));
      b.push_back(static_cast<std::uint8_t>(neighbour >> 8));
      b.push_back(1);
      b.push_back(0);
      b.push_back(static_cast<std::uint8_t>(type));
      b.insert(b.end(), road.begin(), road.end());
      b.push_back(0);
    }
    return b;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool accepted;
  };
  std::vector<std::uint8_t> unterminated = record("Ulm", {{1, 0, "A8"}});
  unterminated.pop_back();
  std::vector<std::uint8_t> cutConnection = record("Ulm", {});
  // Four of the five bytes that precede a road name, so the record breaks off before the road
  // type.
  cutConnection.insert(cutConnection.end(), {1, 0, 1, 0});
  // Most limits are tested from both sides: 40 characters pass and 41 fail, four connections pass
  // and five fail. The neighbour 4 is refused because the calls below give 3 as the number of
  // places.
  const Case cases[] = {
      {"plain", record("Ulm", {{2, 0, "A8"}}), true},
      {"no connections", record("Ulm", {}), true},
      {"forty characters", record(std::string(40, 'x'), {}), true},
      {"forty-one characters", record(std::string(41, 'x'), {}), false},
      {"name without its 0 byte", std::vector<std::uint8_t>{'U', 'l', 'm'}, false},
      {"empty record", {}, false},
      {"four connections", record("Ulm", {{1, 0, ""}, {1, 0, ""}, {1, 0, ""}, {1, 0, ""}}), true},
      {"five connections", record("Ulm", {{1, 0, ""}, {1, 0, ""}, {1, 0, ""}, {1, 0, ""}, {1, 0, ""}}), false},
      {"neighbour above N", record("Ulm", {{4, 0, "A8"}}), false},
      {"road type 29", record("Ulm", {{1, 29, "A8"}}), false},
      {"road name of 17", record("Ulm", {{1, 0, std::string(17, 'r')}}), false},
      {"road name without its 0 byte", unterminated, false},
      {"connection cut short", cutConnection, false},
  };
  // Records always lie inside the map's bytes, so even an empty one has an address.
  static const std::uint8_t kFileEnd = 0;
  for (const auto& c : cases) {
    const std::span<const std::uint8_t> bytes =
        c.bytes.empty() ? std::span<const std::uint8_t>(&kFileEnd, 0) : std::span<const std::uint8_t>(c.bytes);
    PlaceNameView view;
    EXPECT_EQ(PlaceNameViewFromRecord(bytes, 3, view), c.accepted) << c.what;
    Place place;
    // The full decoder must accept and refuse the same records as the view. If they differed, a
    // place could be scored from a record that cannot be read, or the reverse.
    EXPECT_EQ(DecodePlaceRecord(bytes, 3, place) == MapDamage::kNone, c.accepted) << c.what;
  }
}

}  // namespace
}  // namespace kw
