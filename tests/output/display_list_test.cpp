#include <gtest/gtest.h>

#include "itinerary_fixture.h"
#include "output/itinerary.h"
#include "map/place_names.h"
#include "text/cp437.h"

namespace kw {
namespace {

using test::Cp;

using test::Chain;
using test::ChainMap;
using test::DisplaySequence;
using test::Leg;
using test::PredecessorsAlong;
using test::Range;

// Without pauses the sequence holds place numbers alone, and a difference can only come from
// dropping or merging.
Settings NoPauses() {
  Settings s = test::DefaultTestSettings();
  s.output.showPauses = false;
  return s;
}

std::string DisplayAlong(const ChainMap& map, const Settings& s) {
  auto reader = map.Reader();
  Itinerary it;
  const PlaceId n = static_cast<PlaceId>(map.places.size());
  // EXPECT instead of ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a string.
  EXPECT_TRUE(StartItinerary(it, 1, n, PredecessorsAlong(map, Range(1, n)), reader, s.speeds));
  BuildDisplayList(it, reader, s);
  return DisplaySequence(it);
}

TEST(CompressPlaces, KeepsJunctionsSignpostsBordersAndRoadChanges) {
  // Place 3 stays for its '/' and junction word, 4 for the '+', 5 as a border crossing, and 6
  // because the route arrives on A7 and leaves on B3. Places 1 and 9 are the ends.
  const ChainMap map = Chain({"Start", "Ort2", "A7/A1 Dreieck Nord", "Ort4+", Cp(u8"Grenzübergang Ost"),
                              "Ort6", "Ort7", "A7 Kreuz West", "Ziel"},
                             {{"A7", 1000}, {"A7", 1000}, {"A7", 1000}, {"A7", 1000}, {"A7", 1000},
                              {"B3", 1000}, {"B3", 1000}, {"B3", 1000}});
  // Ort2 and Ort7 run on on the same road; "A7 Kreuz West" has no '/' and is
  // no junction to keep.
  EXPECT_EQ(DisplayAlong(map, NoPauses()), "1 3 4 5 6 9");
  Settings all = NoPauses();
  all.output.compressPlaces = false;
  EXPECT_EQ(DisplayAlong(map, all), "1 2 3 4 5 6 7 8 9");
}

// With case ignored DREIECK counts as a junction word. With the switch on it does not, and place 2
// is dropped since the road stays A7.
TEST(CompressPlaces, JunctionWordsFollowTheCaseSwitch) {
  const ChainMap map = Chain({"Start", "A7/A1 DREIECK", "Ziel"}, {{"A7", 1000}, {"A7", 1000}});
  EXPECT_EQ(DisplayAlong(map, NoPauses()), "1 2 3");
  Settings cs = NoPauses();
  cs.search.caseSensitive = true;
  EXPECT_EQ(DisplayAlong(map, cs), "1 3");
}

// The slash is the seventh character in place 2 and the fifth in place 3; the fifth still counts,
// the seventh no longer does.
TEST(CompressPlaces, SlashTooFarInIsNoJunction) {
  const ChainMap map = Chain({"Start", "Abcdef/Kreuz", "Abcd/Kreuz", "Ziel"}, {{"A7", 1000}, {"A7", 1000}, {"A7", 1000}});
  EXPECT_EQ(DisplayAlong(map, NoPauses()), "1 3 4");
}

// Both names share the part before the '$', but as start and destination they must both stay.
TEST(CompressPlaces, TwoPlaceRouteIsLeftAlone) {
  const ChainMap map = Chain({"Stadt$Nord", "Stadt$Süd"}, {{"A7", 1000}});
  EXPECT_EQ(DisplayAlong(map, NoPauses()), "1 2");
}

TEST(CompressPlaces, KeepsThePlaceWhereTheRouteTurnsBack) {
  const ChainMap map = Chain({"Start", "Mitte", "Wende", "Ende"}, {{"B1", 1000}, {"B1", 1000}, {"B1", 1000}});
  auto reader = map.Reader();
  const Settings s = NoPauses();
  Itinerary it;
  ASSERT_TRUE(StartItinerary(it, 1, 3, PredecessorsAlong(map, Range(1, 3)), reader, s.speeds));
  ASSERT_TRUE(ContinueItinerary(it, 2, 0, PredecessorsAlong(map, Range(3, 2)), reader, s.speeds));
  BuildDisplayList(it, reader, s);
  // Place 2 is dropped on the way out and shown as the destination; place 3 stays although the
  // road is B1 on both sides.
  EXPECT_EQ(DisplaySequence(it), "1 3 2");
}

TEST(CompressPlaces, TurnStaysWhenAPauseFollowsIt) {
  // Two hours out on one road and back: the day's pause, due at 2:30, falls
  // right after the turning place, which must still be shown.
  ChainMap map;
  for (int k = 1; k <= 5; ++k) map.Add("Ort" + std::to_string(k));
  // A leg takes 40 minutes: place 4 is reached at 2:00 and place 3 again at 2:40, so a pause at
  // 2:30 comes between them.
  for (PlaceId k = 1; k < 5; ++k) map.ConnectBoth(k, static_cast<PlaceId>(k + 1), {"B1", 4000});
  auto reader = map.Reader();
  Settings s = test::DefaultTestSettings();
  s.pauses.rows[7][0] = {30, 5};  // 4:00 of driving: 30 minutes after 2:30
  Itinerary it;
  ASSERT_TRUE(StartItinerary(it, 1, 4, PredecessorsAlong(map, Range(1, 4)), reader, s.speeds));
  ASSERT_TRUE(ContinueItinerary(it, 1, 0, PredecessorsAlong(map, Range(4, 1)), reader, s.speeds));
  BuildDisplayList(it, reader, s);
  EXPECT_EQ(DisplaySequence(it), "1 4 P30 1");
}

TEST(MergeDollarPlaces, PlacesOfOneTownShowOnceWithTheLastRoad) {
  const ChainMap map = Chain({"Start", "Stadt$Nord", Cp(u8"Stadt$Süd"), "Stadt$West", "Stadtbahn$1", "Ziel"},
                             {{"L1", 1000}, {"B1", 1000}, {"B2", 1000}, {"B3", 1000}, {"B4", 1000}});
  auto reader = map.Reader();
  const Settings s = NoPauses();
  Itinerary it;
  ASSERT_TRUE(StartItinerary(it, 1, 6, PredecessorsAlong(map, Range(1, 6)), reader, s.speeds));
  BuildDisplayList(it, reader, s);
  EXPECT_EQ(DisplaySequence(it), "1 2 5 6");
  const ItineraryEntry* stadt = it.displayHead->next;
  EXPECT_EQ(reader.ReadDisplayName(stadt->place).str(), "Stadt");
  // The road is the one that leaves the last part, place 4, towards Stadtbahn; B1 and B2 run
  // inside the town and vanish. The distance below is still the arrival at place 2, after one leg.
  EXPECT_EQ(stadt->road.str(), "B3");
  // The merged entry keeps its own arrival values.
  EXPECT_EQ(stadt->distance, 1000);
}

TEST(MergeDollarPlaces, APartRightAfterThePlainTownNameIsMerged) {
  // "Stadt" is as long as the part before the '$' of "Stadt$Nord": the two
  // are one town; "Stadtbahn$1" has a longer part and stays.
  const ChainMap map = Chain({"Start", "Stadt", "Stadt$Nord", "Stadtbahn$1", "Ziel"},
                             {{"L1", 1000}, {"B1", 1000}, {"B2", 1000}, {"B3", 1000}});
  auto reader = map.Reader();
  const Settings s = NoPauses();
  Itinerary it;
  ASSERT_TRUE(StartItinerary(it, 1, 5, PredecessorsAlong(map, Range(1, 5)), reader, s.speeds));
  BuildDisplayList(it, reader, s);
  EXPECT_EQ(DisplaySequence(it), "1 2 4 5");
  const ItineraryEntry* stadt = it.displayHead->next;
  EXPECT_EQ(stadt->road.str(), "B2");
  EXPECT_EQ(stadt->next->road.str(), "B3");
}

TEST(MergeDollarPlaces, PartsNextToTheStartAndTheDestinationGoIntoThem) {
  // The route leaves its town through a second part and enters the
  // destination's town through two others: each town shows once. The start
  // takes over the road leaving its town; the destination keeps its own
  // arrival values, and the place before it the road into the town.
  const ChainMap map = Chain({"Stadt$1+", "Stadt$2", "Mitte", "Dorf$3", "Dorf$2", "Dorf$1"},
                             {{"", 150}, {"B1", 1000}, {"B2", 1000}, {"", 150}, {"", 150}});
  auto reader = map.Reader();
  const Settings s = NoPauses();
  Itinerary it;
  ASSERT_TRUE(StartItinerary(it, 1, 6, PredecessorsAlong(map, Range(1, 6)), reader, s.speeds));
  BuildDisplayList(it, reader, s);
  EXPECT_EQ(DisplaySequence(it), "1 3 6");
  EXPECT_EQ(it.displayHead->road.str(), "B1");
  EXPECT_EQ(it.displayHead->next->road.str(), "B2");
  EXPECT_EQ(it.displayTail->distance, 2450);
  EXPECT_EQ(it.displayTail->time, 2450);
  // Three parts of one town: the middle one goes into the start; the
  // destination stays, as in a route of two parts.
  EXPECT_EQ(DisplayAlong(Chain({"Stadt$Nord", Cp(u8"Stadt$Süd"), "Stadt$Ost"}, {{"L1", 1000}, {"B1", 1000}}), s),
            "1 3");
  // A place that is no part of the destination's town stays before it.
  EXPECT_EQ(DisplayAlong(Chain({"Start", "Dorfen", "Dorf"}, {{"L1", 1000}, {"B1", 1000}}), s), "1 2 3");
}

TEST(MergeDollarPlaces, APauseBeforeTheDestinationsTownStays) {
  // Table row 8 (four hours) has 20 minutes due at 2:00: at the last place
  // before it, the town part just before the destination. The part goes, the
  // pause stays, and the destination keeps the time with the pause.
  const ChainMap map = Chain({"Start", "Dorf$2", "Dorf$1"}, {{"B1", 11500}, {"", 12500}});
  auto reader = map.Reader();
  const Settings s = test::DefaultTestSettings();
  Itinerary it;
  ASSERT_TRUE(StartItinerary(it, 1, 3, PredecessorsAlong(map, Range(1, 3)), reader, s.speeds));
  BuildDisplayList(it, reader, s);
  EXPECT_EQ(DisplaySequence(it), "1 P20 3");
  EXPECT_EQ(it.displayTail->Minutes(), 240 + 20);
}

TEST(BuildDisplayList, RebuildingReplacesTheOldCopy) {
  const ChainMap map = Chain({"A", "B", "C"}, {{"B1", 1000}, {"B2", 1000}});
  auto reader = map.Reader();
  const Settings s = NoPauses();
  Itinerary it;
  ASSERT_TRUE(StartItinerary(it, 1, 3, PredecessorsAlong(map, Range(1, 3)), reader, s.speeds));
  // A build that added to the old list instead of replacing it would repeat the places.
  for (int i = 0; i < 3; ++i) BuildDisplayList(it, reader, s);
  EXPECT_EQ(DisplaySequence(it), "1 2 3");
  // Copies are separate entries pointing into the route list.
  EXPECT_NE(it.displayHead, it.routeHead);
  // A copy's routeNext leads back into the route list, so the display list depends on that list
  // staying alive.
  EXPECT_EQ(it.displayHead->routeNext, it.routeHead->next);
}

}  // namespace
}  // namespace kw
