#include "output/pauses.h"

#include <gtest/gtest.h>

#include "itinerary_fixture.h"
#include "text/cp437.h"

namespace kw {
namespace {

using test::Cp;

using test::ChainMap;
using test::DisplaySequence;
using test::Leg;
using test::PredecessorsAlong;
using test::Range;
using test::Chain;

// Pauses and stays only; every place shown.
Settings PauseSettings() {
  Settings s = test::DefaultTestSettings();
  s.output.compressPlaces = false;
  return s;
}

// A chain of places 1..legs+1 joined by legs of `minutes` each on road "B1"
// at 60 km/h.
ChainMap EvenRoute(int legs, int minutes) {
  ChainMap m;
  for (int k = 1; k <= legs + 1; ++k) m.Add("Ort" + std::to_string(k));
  for (int k = 1; k <= legs; ++k)
    m.ConnectBoth(static_cast<PlaceId>(k), static_cast<PlaceId>(k + 1),
                  {"B1", static_cast<std::uint16_t>(minutes * 100)});
  return m;
}

struct Built {
  ChainMap map;
  MemoryPlaceReader reader;
  Itinerary it;
  explicit Built(ChainMap m) : map(std::move(m)), reader(map.Reader()) {}
};

void BuildAlong(Built& b, const Settings& s) {
  const PlaceId n = static_cast<PlaceId>(b.map.places.size());
  ASSERT_TRUE(StartItinerary(b.it, 1, n, PredecessorsAlong(b.map, Range(1, n)), b.reader, s.speeds));
  BuildDisplayList(b.it, b.reader, s);
}

TEST(HalfHours, RoundsAQuarterHourUp) {
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
      {0, 0}, {14, 0}, {15, 1}, {44, 1}, {45, 2}, {480, 16}, {599, 20}, {614, 20}, {615, 21}};
  for (auto [m, h] : cases) EXPECT_EQ(HalfHours(m), h) << m;
}

TEST(InsertPauses, EightHoursWithTheDefaultTable) {
  // Places every 30 minutes: the pauses of row 16 (15, 25 and 60 minutes due
  // at 2:00, 4:00 and 6:30 elapsed) fall at the last places before those times.
  Built b(EvenRoute(16, 30));
  BuildAlong(b, PauseSettings());
  EXPECT_EQ(DisplaySequence(b.it), "1 2 3 4 P15 5 6 7 8 P25 9 10 11 12 P60 13 14 15 16 17");
  EXPECT_EQ(b.it.displayTail->Minutes(), 480 + 100);
  // The route list is not touched.
  EXPECT_EQ(b.it.routeTail->Minutes(), 480);
}

TEST(InsertPauses, ShortDaysGetNoPause) {
  for (int legs : {1, 2, 3, 4}) {
    Built b(EvenRoute(legs, 30));
    BuildAlong(b, PauseSettings());
    EXPECT_EQ(DisplaySequence(b.it).find('P'), std::string::npos) << legs;
  }
  Built b(EvenRoute(5, 30));  // 2:30: 5 minutes after 1:30
  BuildAlong(b, PauseSettings());
  EXPECT_EQ(DisplaySequence(b.it), "1 2 3 P5 4 5 6");
}

TEST(InsertPauses, PausesOffShowsNone) {
  Built b(EvenRoute(16, 30));
  Settings s = PauseSettings();
  s.output.showPauses = false;
  BuildAlong(b, s);
  EXPECT_EQ(DisplaySequence(b.it), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17");
}

TEST(InsertPauses, DaysLongerThanTwelveHoursUseTheLastRow) {
  // 13 hours in one day (limit 24 half hours = 12 hours would cut it, so
  // call the pause routine on the whole route directly).
  Built b(EvenRoute(13, 60));
  Settings s = PauseSettings();
  s.output.showPauses = false;
  BuildAlong(b, s);
  InsertPauses(b.it, b.it.displayHead, b.it.displayTail, s.pauses);
  int pauses = 0;
  int minutes = 0;
  for (const ItineraryEntry* e = b.it.displayHead; e != nullptr; e = e->next)
    if (e->IsPause()) {
      ++pauses;
      minutes += e->Minutes();
    }
  EXPECT_EQ(pauses, 6);
  EXPECT_EQ(minutes, 10 + 20 + 60 + 10 + 40 + 20);
}

TEST(InsertPauses, FerryShortensTheDayAndPostponesPauses) {
  // 30-minute legs with a 45-minute ferry (25 minutes at 60 km/h plus the
  // 20-minute charge) between places 3 and 4: 8:45 in all, 8:00 of driving.
  ChainMap m;
  for (int k = 1; k <= 18; ++k) m.Add("Ort" + std::to_string(k));
  for (int k = 1; k <= 17; ++k) {
    const bool ferry = k == 3;
    m.ConnectBoth(static_cast<PlaceId>(k), static_cast<PlaceId>(k + 1),
                  ferry ? Leg{Cp(u8"Fähre"), 2500, 25} : Leg{"B1", 3000});
  }
  Settings s = PauseSettings();
  s.speeds.kmh[25] = 60;
  Built b(std::move(m));
  BuildAlong(b, s);
  // Row 16 as without the ferry; every pause is 45 minutes later: the first
  // is due at 2:45 elapsed, so it stands before place 6 (2:45), not before
  // place 5 (2:15).
  EXPECT_EQ(DisplaySequence(b.it), "1 2 3 4 5 P15 6 7 8 9 P25 10 11 12 13 P60 14 15 16 17 18");
}

TEST(InsertOvernightStays, DayOfExactlyTheLimitHasNoStay) {
  Built b(EvenRoute(10, 60));
  BuildAlong(b, PauseSettings());
  EXPECT_EQ(DisplaySequence(b.it).find('N'), std::string::npos);
}

TEST(InsertOvernightStays, TwentyOneHoursGiveTwoStays) {
  Built b(EvenRoute(21, 60));
  BuildAlong(b, PauseSettings());
  const std::string seq = DisplaySequence(b.it);
  EXPECT_EQ(seq, "1 2 P10 3 4 P20 5 6 P60 7 8 P15 9 10 N 11 P10 12 13 P20 14 15 P60 16 17 P15 18 19 N 20 P10 21 22")
      << seq;
  // The stay falls at the last place before ten hours of driving. Times
  // restart after each stay (the first place of a day has its first leg
  // behind it); distances run on.
  std::vector<std::int32_t> afterStay;
  for (const ItineraryEntry* e = b.it.displayHead; e != nullptr; e = e->next)
    if (e->IsOvernight()) afterStay.push_back(e->next->Minutes());
  EXPECT_EQ(afterStay, (std::vector<std::int32_t>{60, 60}));
  EXPECT_EQ(b.it.displayTail->distance, 21 * 6000);
  EXPECT_EQ(b.it.displayTail->Minutes(), 180 + 10);
}

TEST(InsertOvernightStays, SingleLegLongerThanTheLimit) {
  // 1 -> 2 is 11 hours: the stay comes right after the start of the day.
  ChainMap m;
  for (int k = 1; k <= 3; ++k) m.Add("Ort" + std::to_string(k));
  m.ConnectBoth(1, 2, {"B1", 66000 / 2, 26});  // 330 km at 30 km/h: 11 hours
  m.ConnectBoth(2, 3, {"B1", 6000});
  Settings s = PauseSettings();
  s.speeds.kmh[26] = 30;
  Built b(std::move(m));
  BuildAlong(b, s);
  const std::string seq = DisplaySequence(b.it);
  EXPECT_NE(seq.find('N'), std::string::npos) << seq;
  EXPECT_EQ(b.it.displayTail->place, 3);
}

TEST(InsertOvernightStays, UserStaysSplitTheSegments) {
  // Two 6-hour routes with an overnight stay entered in between: no stay is
  // added, each day gets its own 6-hour pauses.
  Built b(EvenRoute(12, 60));
  Settings s = PauseSettings();
  ASSERT_TRUE(StartItinerary(b.it, 1, 7, PredecessorsAlong(b.map, Range(1, 7)), b.reader, s.speeds));
  ASSERT_TRUE(ContinueItinerary(b.it, 13, 700, PredecessorsAlong(b.map, Range(7, 13)), b.reader, s.speeds));
  BuildDisplayList(b.it, b.reader, s);
  EXPECT_EQ(DisplaySequence(b.it), "1 2 P15 3 4 P45 5 6 7 N 7 8 P15 9 10 P45 11 12 13");
}

TEST(InsertPauses, UserPauseCountsForADueTablePause) {
  // 2:00 of driving, a pause entered at the intermediate destination, 2:00
  // more: row 8 asks for 20 minutes after 2:00, where the user's pause stands.
  struct Case {
    std::int32_t userPause;
    const char* expected;
  };
  for (const Case& c : {Case{30, "1 2 3 4 5 P30 5 6 7 8 9"}, Case{20, "1 2 3 4 5 P20 5 6 7 8 9"},
                        Case{15, "1 2 3 4 5 P20 P15 5 6 7 8 9"}}) {
    Built b(EvenRoute(8, 30));
    Settings s = PauseSettings();
    ASSERT_TRUE(StartItinerary(b.it, 1, 5, PredecessorsAlong(b.map, Range(1, 5)), b.reader, s.speeds));
    ASSERT_TRUE(
        ContinueItinerary(b.it, 9, c.userPause, PredecessorsAlong(b.map, Range(5, 9)), b.reader, s.speeds));
    BuildDisplayList(b.it, b.reader, s);
    EXPECT_EQ(DisplaySequence(b.it), c.expected) << c.userPause;
  }
}

TEST(InsertPauses, ABreakJustTakenBeforeThePlaceCountsToo) {
  // 1:30 of driving, a pause entered at the intermediate destination, 2:30
  // more: the 20 minutes of row 8 fall due at 2:00, during or just after the
  // user's pause, so the table pause would follow it at once (before the new
  // start, or after it, which is the same stop). The user's pause is the
  // break: a table pause not longer than it is not added.
  struct Case {
    std::int32_t userPause;
    const char* expected;
  };
  for (const Case& c : {Case{60, "1 2 3 4 P60 4 5 6 7 8 9"}, Case{20, "1 2 3 4 P20 4 5 6 7 8 9"},
                        Case{15, "1 2 3 4 P15 4 P20 5 6 7 8 9"}}) {
    Built b(EvenRoute(8, 30));
    Settings s = PauseSettings();
    ASSERT_TRUE(StartItinerary(b.it, 1, 4, PredecessorsAlong(b.map, Range(1, 4)), b.reader, s.speeds));
    ASSERT_TRUE(
        ContinueItinerary(b.it, 9, c.userPause, PredecessorsAlong(b.map, Range(4, 9)), b.reader, s.speeds));
    BuildDisplayList(b.it, b.reader, s);
    EXPECT_EQ(DisplaySequence(b.it), c.expected) << c.userPause;
  }
}

TEST(InsertPauses, APauseOfTheTableJustInsertedCountsForTheNextOne) {
  // One leg of 5:00 from 1:45 on: every pause of row 16 falls due on it and
  // stops at place 3. The second and third are longer than the pauses
  // already standing there and are added; with a table whose second pause is
  // shorter than the first, the second is not.
  ChainMap m = Chain({"Ort1", "Ort2", "Ort3", "Ort4"}, {{"B1", 10500}, {"B1", 30000}, {"B1", 6000}});
  {
    Built b(m);
    BuildAlong(b, PauseSettings());
    EXPECT_EQ(DisplaySequence(b.it), "1 2 P15 P25 P60 3 4");
  }
  Settings s = PauseSettings();
  s.pauses.rows[15][1].minutes = 10;
  Built b(std::move(m));
  BuildAlong(b, s);
  EXPECT_EQ(DisplaySequence(b.it), "1 2 P15 P60 3 4");
}

TEST(InsertOvernightStays, StayAfterAnEnteredPauseKeepsTheDaysPauses) {
  // 9:45 of driving to an intermediate destination, a pause of 30 minutes
  // there, then on: the limit is reached at the new start, so the stay comes
  // right after the entered pause. The day still gets its table pauses.
  Built b(EvenRoute(12, 65));
  Settings s = PauseSettings();
  ASSERT_TRUE(StartItinerary(b.it, 1, 10, PredecessorsAlong(b.map, Range(1, 10)), b.reader, s.speeds));
  ASSERT_TRUE(ContinueItinerary(b.it, 13, 30, PredecessorsAlong(b.map, Range(10, 13)), b.reader, s.speeds));
  BuildDisplayList(b.it, b.reader, s);
  EXPECT_EQ(DisplaySequence(b.it), "1 2 P10 3 4 P20 5 6 P60 7 P10 8 P15 9 10 P30 N 10 11 P15 12 13");
}

TEST(InsertPauses, LongUserPauseBeforeTheDueTimeAbsorbsIt) {
  // 1:30 of driving, 150 minutes of pause, 2:30 more: the pause itself
  // reaches the 2:00 due time of row 8, and the table pause is not added.
  Built b(EvenRoute(8, 30));
  Settings s = PauseSettings();
  ASSERT_TRUE(StartItinerary(b.it, 1, 4, PredecessorsAlong(b.map, Range(1, 4)), b.reader, s.speeds));
  ASSERT_TRUE(ContinueItinerary(b.it, 9, 150, PredecessorsAlong(b.map, Range(4, 9)), b.reader, s.speeds));
  BuildDisplayList(b.it, b.reader, s);
  EXPECT_EQ(DisplaySequence(b.it), "1 2 3 4 P150 4 5 6 7 8 9");
}

TEST(MarkerLines, Texts) {
  ItineraryEntry pause;
  pause.place = PauseMarker;
  pause.time = 1500;
  EXPECT_EQ(PauseLineText(pause), std::string(23, ' ') + "-- 15 min Pause --");
  EXPECT_EQ(OvernightLineText(), std::string(21, ' ') + Cp(u8"---- Übernachtung ----"));
}

}  // namespace
}  // namespace kw
