/*
 * Checks routes built over small in-memory maps, from the raw route list up to the signposted
 * direction shown for a leg. A test joins places into a chain, supplies a predecessor table and
 * lets StartItinerary build the route list. ContinueItinerary then extends that list from its
 * tail, and DropLastPartialRoute takes the extension back. The direction tests also need
 * BuildDisplayList to run first, because FindDirection is given an entry of the display list.
 * Times are in 1/100 minute and lengths in 1/100 km, so at 60 km/h both numbers are equal.
 */
#include "output/itinerary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "itinerary_fixture.h"
#include "map/place_names.h"
#include "text/cp437.h"

namespace kw {
namespace {

using test::Cp;

using test::Chain;
using test::ChainMap;
using test::Leg;
using test::PredecessorsAlong;
using test::Range;

// With start and destination both 1 there is no step to trace back, so a table of zeros is
// accepted here, while the same zeros are refused for a real journey. The single entry is head and
// tail at once and has no road, since no leg leaves it.
TEST(BuildRouteList, StartEqualsDestinationGivesOneEntry) {
  ChainMap map = Chain({"Anfang", "Ende"}, {{"B1", 1000}});
  auto reader = map.Reader();
  Itinerary it;
  std::vector<PlaceId> pred(3, 0);
  ASSERT_TRUE(StartItinerary(it, 1, 1, pred, reader, test::DefaultTestSettings().speeds));
  ASSERT_EQ(it.routeHead, it.routeTail);
  EXPECT_EQ(it.routeHead->place, 1);
  EXPECT_EQ(it.routeHead->time, 0);
  EXPECT_EQ(it.routeHead->distance, 0);
  EXPECT_TRUE(it.routeHead->road.empty());
  BuildDisplayList(it, reader, test::DefaultTestSettings());
  EXPECT_EQ(test::DisplaySequence(it), "1");
}

// The expected times follow from length * 60 / speed. The motorway leg takes 2600 * 60 / 130 =
// 1200, giving 2200 at C. The ferry takes 500 * 60 / 20 = 1500 plus a fixed charge of 2000 (20
// minutes), giving 5700 at D.
TEST(BuildRouteList, CumulatesLegsAndBands) {
  // 10 km at 60 km/h, 26 km at 130 km/h, 5 km ferry at 20 km/h.
  ChainMap map = Chain({"A", "B", "C", "D"}, {{"B1", 1000}, {"A7", 2600, 0}, {Cp(u8"Fähre"), 500, 25}});
  map.places[2].connections[1].roadName = Cp(u8"Fähre");
  map.places[3].connections[0].roadName = Cp(u8"Fähre");
  auto reader = map.Reader();
  const Settings s = test::DefaultTestSettings();
  Itinerary it;
  ASSERT_TRUE(StartItinerary(it, 1, 4, PredecessorsAlong(map, Range(1, 4)), reader, s.speeds));
  std::vector<std::tuple<PlaceId, std::int32_t, std::int32_t, std::string>> got;
  for (const ItineraryEntry* e = it.routeHead; e != nullptr; e = e->next)
    got.emplace_back(e->place, e->time, e->distance, e->road.str());
  // An entry carries the road that leaves it, not the one it was reached by, so the last one is
  // empty. Time and distance are the sums up to the place.
  const std::vector<std::tuple<PlaceId, std::int32_t, std::int32_t, std::string>> want = {
      {1, 0, 0, "B1"}, {2, 1000, 1000, "A7"}, {3, 2200, 3600, Cp(u8"Fähre")}, {4, 5700, 4100, ""}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(it.partialRoutes, 1);
  // The bands hold whole kilometres as floating point, whereas distance counts 1/100 km: the 2600
  // of the A7 appears as 26.0.
  EXPECT_DOUBLE_EQ(it.SpeedBandKm[3], 10.0);  // 60 km/h
  EXPECT_DOUBLE_EQ(it.SpeedBandKm[7], 26.0);  // 130 km/h
  EXPECT_DOUBLE_EQ(it.SpeedBandKm[1], 5.0);   // ferry at 20 km/h
  // Every route entry points at its successor.
  for (const ItineraryEntry* e = it.routeHead; e != nullptr; e = e->next) EXPECT_EQ(e->routeNext, e->next);
}

// The chain is followed backwards from the destination, so each table is judged by what is met on
// the way from 3 to 1. A refusal must also leave the itinerary without a route list.
TEST(BuildRouteList, BrokenPredecessorChainIsRefused) {
  ChainMap map = Chain({"A", "B", "C"}, {{"B1", 1000}, {"B1", 1000}});
  auto reader = map.Reader();
  const Settings s = test::DefaultTestSettings();
  struct Case {
    const char* what;
    std::vector<PlaceId> pred;
  };
  // A valid table has four entries, indexed by place number with 0 unused. In turn, place 3 has no
  // predecessor, 3 and 2 name each other, 3 names place 9 beyond the last index, and index 3
  // itself does not exist in a table of two.
  const std::vector<Case> cases = {
      {"chain ends before the start", {0, 0, 0, 0}},
      {"chain runs in a circle", {0, 0, 3, 2}},
      {"chain leaves the table", {0, 0, 1, 9}},
      {"table too short for the destination", {0, 0}},
  };
  for (const Case& c : cases) {
    Itinerary it;
    EXPECT_FALSE(StartItinerary(it, 1, 3, c.pred, reader, s.speeds)) << c.what;
    EXPECT_EQ(it.routeHead, nullptr) << c.what;
  }
}

// Every test begins with the finished route 1 - 2 - 3, 60 minutes and 60 km long, and leaves
// places 4 and 5 for continuations.
class ContinuationTest : public ::testing::Test {
 protected:
  // 1 - 2 - 3 - 4 - 5, legs of 30 minutes on "B1".
  ChainMap map = Chain({"A", "B", "C", "D", "E"}, {{"B1", 3000}, {"B1", 3000}, {"B1", 3000}, {"B1", 3000}});
  // Must stay declared after map, because members are initialised in declaration order and the
  // reader is made from the map.
  MemoryPlaceReader reader = map.Reader();
  Settings settings = test::DefaultTestSettings();
  Itinerary it;

  void SetUp() override {
    ASSERT_TRUE(StartItinerary(it, 1, 3, PredecessorsAlong(map, Range(1, 3)), reader, settings.speeds));
  }
  // The predecessors start at the current tail, so calls can follow one another. Range also counts
  // down, which lets a continuation run back along the chain, for example from 5 to 4.
  bool ContinueTo(PlaceId d, std::int32_t pause) {
    return ContinueItinerary(it, d, pause, PredecessorsAlong(map, Range(it.routeTail->place, d)), reader,
                             settings.speeds);
  }
  // Writes the route list as "place@minutes", with P for a pause and N for an overnight stay.
  std::string RouteSequence() const {
    std::string s;
    for (const ItineraryEntry* e = it.routeHead; e != nullptr; e = e->next) {
      if (!s.empty()) s += ' ';
      if (e->IsPause()) s += "P";
      else if (e->IsOvernight()) s += "N";
      else s += std::to_string(e->place);
      // For a pause the time field is its length, not a time of day: "3@60 P@30 3@90" is a stop of
      // 30 minutes between arrival and departure.
      s += "@" + std::to_string(e->time / 100);
    }
    return s;
  }
};

// Without a pause the old destination is not repeated: its entry gains the road onwards and links
// both parts, so routeNext runs through it. The band total covers both parts, four legs of 30 km.
TEST_F(ContinuationTest, OldDestinationBecomesTheJunction) {
  ASSERT_TRUE(ContinueTo(5, 0));
  EXPECT_EQ(RouteSequence(), "1@0 2@30 3@60 4@90 5@120");
  EXPECT_EQ(it.partialRoutes, 2);
  ASSERT_NE(it.JunctionEntry, nullptr);
  EXPECT_EQ(it.JunctionEntry->place, 3);
  EXPECT_EQ(it.JunctionEntry->road, "B1");
  EXPECT_EQ(it.routeHead->next->routeNext, it.JunctionEntry);
  EXPECT_DOUBLE_EQ(it.SpeedBandKm[3], 120.0);
}

// A pause makes place 3 appear twice, as arrival at 60 and as new start at 90. The junction is the
// arrival, and its routeNext is null because no leg leads from it to the pause marker. The pause
// adds time but no distance.
TEST_F(ContinuationTest, PauseLengthensTheDay) {
  ASSERT_TRUE(ContinueTo(5, 30));
  EXPECT_EQ(RouteSequence(), "1@0 2@30 3@60 P@30 3@90 4@120 5@150");
  EXPECT_EQ(it.JunctionEntry->place, 3);
  EXPECT_EQ(it.JunctionEntry->next->IsPause(), true);
  EXPECT_EQ(it.JunctionEntry->routeNext, nullptr);
  EXPECT_EQ(it.routeTail->distance, 12000);
}

// The boundary lies between 600 and 601 minutes: 600 is still a pause and is added to the clock,
// 601 is a night and restarts it at 0. Distance runs on across the night.
TEST_F(ContinuationTest, LongPauseIsAnOvernightStay) {
  ASSERT_TRUE(ContinueTo(5, 601));
  EXPECT_EQ(RouteSequence(), "1@0 2@30 3@60 N@0 3@0 4@30 5@60");
  EXPECT_EQ(it.routeTail->distance, 12000);
  ASSERT_TRUE(ContinueTo(4, 600));
  EXPECT_EQ(RouteSequence(), "1@0 2@30 3@60 N@0 3@0 4@30 5@60 P@600 5@660 4@690");
}

// The three lengths cover a continuation with no marker, with a pause and with an overnight stay.
// Each round starts from what the previous drop left, so an incomplete restore would also show in
// the next one.
TEST_F(ContinuationTest, DroppingRestoresTheStateBeforeTheContinuation) {
  const auto bands = it.SpeedBandKm;
  for (std::int32_t pause : {0, 45, 700}) {
    ASSERT_TRUE(ContinueTo(5, pause));
    DropLastPartialRoute(it);
    EXPECT_EQ(RouteSequence(), "1@0 2@30 3@60") << pause;
    EXPECT_EQ(it.routeTail->place, 3);
    // As a junction this entry had been given the road onwards, which has to go again when it
    // becomes the destination.
    EXPECT_TRUE(it.routeTail->road.empty());
    EXPECT_EQ(it.routeTail->routeNext, nullptr);
    EXPECT_EQ(it.routeTail->next, nullptr);
    EXPECT_EQ(it.destination, 3);
    EXPECT_EQ(it.partialRoutes, 1);
    EXPECT_EQ(it.JunctionEntry, nullptr);
    EXPECT_EQ(it.SpeedBandKm, bands);
  }
  DropLastPartialRoute(it);  // no junction: nothing happens
  EXPECT_EQ(RouteSequence(), "1@0 2@30 3@60");
}

// Place 5 has no predecessor in this table, so the way back never reaches 3. The pause of 30 is
// given so that a marker added before the failure would show up in the sequence.
TEST_F(ContinuationTest, FailedContinuationLeavesTheRouteAlone) {
  std::vector<PlaceId> broken(6, 0);
  EXPECT_FALSE(ContinueItinerary(it, 5, 30, broken, reader, settings.speeds));
  EXPECT_EQ(RouteSequence(), "1@0 2@30 3@60");
  EXPECT_EQ(it.partialRoutes, 1);
  EXPECT_EQ(it.destination, 3);
}

// Runs continuations, drops and a failure on one itinerary and checks ownership after each step.
// An owned entry that is no longer linked, or a linked one that is not owned, makes the two sets
// differ.
TEST_F(ContinuationTest, TheRouteListOwnsExactlyTheEntriesItLinks) {
  // The entries reached from routeHead, and the entries the itinerary owns.
  const auto linkedAndOwned = [this] {
    std::vector<const ItineraryEntry*> linked;
    for (const ItineraryEntry* e = it.routeHead; e != nullptr; e = e->next) linked.push_back(e);
    std::vector<const ItineraryEntry*> owned;
    for (const auto& e : it.routeEntries) owned.push_back(e.get());
    // Only the sets matter, as entries need not be owned in the order they are linked.
    std::sort(linked.begin(), linked.end());
    std::sort(owned.begin(), owned.end());
    return std::pair(linked, owned);
  };
  std::vector<PlaceId> broken(6, 0);
  struct Step {
    const char* what;
    PlaceId destination;  // 0: drop the last continuation
    std::int32_t pause;
    bool broken;
    const char* route;
  };
  // The steps build on each other, so their order matters. The second drop removes only the way
  // back to 4 and keeps the earlier pause, and the failed step must leave the text of the step
  // before it.
  const Step steps[] = {
      {"on from the old destination", 5, 0, false, "1@0 2@30 3@60 4@90 5@120"},
      {"dropped", 0, 0, false, "1@0 2@30 3@60"},
      {"with a pause", 5, 30, false, "1@0 2@30 3@60 P@30 3@90 4@120 5@150"},
      {"back again", 4, 0, false, "1@0 2@30 3@60 P@30 3@90 4@120 5@150 4@180"},
      {"dropped once more", 0, 0, false, "1@0 2@30 3@60 P@30 3@90 4@120 5@150"},
      {"failed with a pause", 1, 30, true, "1@0 2@30 3@60 P@30 3@90 4@120 5@150"},
      {"overnight", 1, 700, false, "1@0 2@30 3@60 P@30 3@90 4@120 5@150 N@0 5@0 4@30 3@60 2@90 1@120"},
      {"dropped after the night", 0, 0, false, "1@0 2@30 3@60 P@30 3@90 4@120 5@150"},
  };
  for (const Step& step : steps) {
    if (step.destination == 0) {
      DropLastPartialRoute(it);
    } else if (step.broken) {
      EXPECT_FALSE(ContinueItinerary(it, step.destination, step.pause, broken, reader, settings.speeds)) << step.what;
    } else {
      ASSERT_TRUE(ContinueTo(step.destination, step.pause)) << step.what;
    }
    EXPECT_EQ(RouteSequence(), step.route) << step.what;
    const auto [linked, owned] = linkedAndOwned();
    EXPECT_EQ(linked, owned) << step.what;
  }
}

// The order of the two names matters, since the position limits in the last cases apply to the
// reference.
struct RoadMatchCase {
  const char* candidate;
  const char* reference;
  bool match;
};

class RoadNamesMatchTest : public ::testing::TestWithParam<RoadMatchCase> {};

TEST_P(RoadNamesMatchTest, Decides) {
  EXPECT_EQ(RoadNamesMatch(GetParam().candidate, GetParam().reference), GetParam().match)
      << GetParam().candidate << " / " << GetParam().reference;
}

// A number has to agree as a whole piece between slashes: "A1" is found in "A1/A7" but not in
// "A10". Either name may be the compound one, and a shared first piece is enough, as with "A1/E35"
// and "A1/E37".
INSTANTIATE_TEST_SUITE_P(Names, RoadNamesMatchTest,
                         ::testing::Values(RoadMatchCase{"A1", "A1", true}, RoadMatchCase{"A1", "A1/E37", true},
                                           RoadMatchCase{"A1/E37", "A1", true}, RoadMatchCase{"A7", "A1/A7", true},
                                           RoadMatchCase{"A1", "A1/A7", true}, RoadMatchCase{"A1/A7", "A7", true},
                                           RoadMatchCase{"A1/E35", "A1/E37", true},
                                           RoadMatchCase{"A1", "A10", false}, RoadMatchCase{"A1", "B1", false},
                                           RoadMatchCase{"", "A1", false}, RoadMatchCase{"A1", "", false},
                                           // "A1/" at position 2 does not count
                                           RoadMatchCase{"A1", "XA1/B2", false},
                                           // "/B2" at position 15 counts, at 16 it does not
                                           RoadMatchCase{"B2", "ABCDEFGHIJKLMN/B2", true},
                                           RoadMatchCase{"B2", "ABCDEFGHIJKLMNO/B2", false}));

class FindDirectionTest : public ::testing::Test {
 protected:
  // A two-way road "A9" through `n` places; place k is named "Ort<k>".
  static ChainMap Road(int n, int signposted = 0) {
    std::vector<std::string> names;
    std::vector<Leg> legs;
    for (int k = 1; k <= n; ++k) {
      // A trailing "+" marks a place as signposted. Places count from 1, so the default of 0 marks
      // none.
      names.push_back("Ort" + std::to_string(k) + (k == signposted ? "+" : ""));
      if (k < n) legs.push_back({"A9", 1000});
    }
    return Chain(names, legs);
  }
  // The route covers just the leg 1 - 2, so whatever is found beyond place 2 comes from the search
  // along the road and not from the route.
  static std::string DirectionOfFirstLeg(const ChainMap& map) {
    auto reader = map.Reader();
    Itinerary it;
    Settings s = test::DefaultTestSettings();
    s.output.compressPlaces = false;
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function returning a string.
    EXPECT_TRUE(StartItinerary(it, 1, 2, PredecessorsAlong(map, {1, 2}), reader, s.speeds));
    BuildDisplayList(it, reader, s);
    return FindDirection(*it.displayHead, reader).str();
  }
};

// The "+" is a mark and does not appear in the result.
TEST_F(FindDirectionTest, FirstSignpostedPlaceAlongTheRoad) {
  EXPECT_EQ(DirectionOfFirstLeg(Road(20, 7)), "Ort7");
}

TEST_F(FindDirectionTest, EndOfTheRoadWithoutSignpost) {
  EXPECT_EQ(DirectionOfFirstLeg(Road(5)), "Ort5");
}

TEST_F(FindDirectionTest, StopsAtDepthSixty) {
  // The search starts at depth 3 with place 2, so depth 60 is place 59.
  EXPECT_EQ(DirectionOfFirstLeg(Road(70)), "Ort59");
  // Place k is at depth k + 1. A sign at 65 would be at depth 66 and is not reached, so the answer
  // is the same as without it, while 40 is at depth 41 and ends the search early.
  EXPECT_EQ(DirectionOfFirstLeg(Road(70, 65)), "Ort59");
  EXPECT_EQ(DirectionOfFirstLeg(Road(70, 59)), "Ort59");
  EXPECT_EQ(DirectionOfFirstLeg(Road(70, 40)), "Ort40");
}

// Counts the places read through it.
class CountingReader final : public PlaceReader {
 public:
  // Keeps a reference, so the inner reader must outlive this one.
  explicit CountingReader(const PlaceReader& inner) : inner_(inner) {}
  void ReadPlace(PlaceId k, Place& out) const override {
    ++reads;
    inner_.ReadPlace(k, out);
  }
  // Reading a name alone is passed on uncounted; the limit is checked against reads of whole
  // places.
  PlaceName ReadRawName(PlaceId k) const override { return inner_.ReadRawName(k); }
  PlaceName ReadDisplayName(PlaceId k) const override { return inner_.ReadDisplayName(k); }
  // Mutable because ReadPlace is const in the interface and still has to count.
  mutable long reads = 0;

 private:
  const PlaceReader& inner_;
};

TEST_F(FindDirectionTest, MeshOfOneRoadEnds) {
  // Two carriageways of "A9" joined at every place, shorter than the depth
  // limit: the paths along the road are countless, and the search still ends.
  ChainMap map;
  // Places 1 to 30 form one carriageway and 31 to 60 the other, with k and n + k opposite each
  // other.
  const int n = 30;
  for (int k = 1; k <= 2 * n; ++k) map.Add("Ort" + std::to_string(k));
  for (int k = 1; k < n; ++k) {
    map.ConnectBoth(static_cast<PlaceId>(k), static_cast<PlaceId>(k + 1), {"A9", 1000});
    map.ConnectBoth(static_cast<PlaceId>(n + k), static_cast<PlaceId>(n + k + 1), {"A9", 1000});
  }
  for (int k = 1; k <= n; ++k) map.ConnectBoth(static_cast<PlaceId>(k), static_cast<PlaceId>(n + k), {"A9", 100});
  auto reader = map.Reader();
  Itinerary it;
  Settings s = test::DefaultTestSettings();
  ASSERT_TRUE(StartItinerary(it, 1, 2, PredecessorsAlong(map, {1, 2}), reader, s.speeds));
  BuildDisplayList(it, reader, s);
  // Wrapped only now, so that reads made while building the itinerary do not count towards the
  // limit of the search.
  const CountingReader counting(reader);
  // Which place is named is left open; the search has to give some answer within its budget of
  // visits.
  EXPECT_FALSE(FindDirection(*it.displayHead, counting).empty());
  EXPECT_LE(counting.reads, kDirectionSearchVisits);
}

TEST_F(FindDirectionTest, OtherRoadsAreNotFollowed) {
  ChainMap map = Road(6, 0);
  // From place 3 a side road leads to a signposted place; the search stays on A9.
  const PlaceId side = map.Add("Abzweig+");
  // No place on the A9 is signposted here, so "Abzweig+" would win if the search left the road at
  // place 3.
  map.ConnectBoth(3, side, {"B5", 1000});
  EXPECT_EQ(DirectionOfFirstLeg(map), "Ort6");
}

TEST_F(FindDirectionTest, FerryAndDestination) {
  ChainMap map = Chain({"Hafen", "Insel$Nord", "Dorf"}, {{Cp(u8"Fähre"), 1000, 25}, {"L1", 1000}});
  map.places[0].connections[0].roadName = Cp(u8"Fähre");
  map.places[1].connections[0].roadName = Cp(u8"Fähre");
  auto reader = map.Reader();
  Settings s = test::DefaultTestSettings();
  Itinerary it;
  ASSERT_TRUE(StartItinerary(it, 1, 3, PredecessorsAlong(map, Range(1, 3)), reader, s.speeds));
  BuildDisplayList(it, reader, s);
  // The direction of a ferry leg is the place where it lands, with the name cut off at the "$".
  EXPECT_EQ(FindDirection(*it.displayHead, reader).str(), "Insel");
  // No leg leaves the destination, so it has no direction.
  EXPECT_EQ(FindDirection(*it.displayTail, reader).str(), "");
}

}  // namespace
}  // namespace kw
