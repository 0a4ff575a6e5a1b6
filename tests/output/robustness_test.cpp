// Settings come from files the user may have damaged: any column table, pause
// table and daily limit must give a well-formed display list and bounded lines.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "itinerary_fixture.h"
#include "output/line_layout.h"
#include "output/pauses.h"
#include "recording_output.h"

namespace kw {
namespace {

using test::ChainMap;
using test::PredecessorsAlong;
using test::Range;

// Links run both ways and end at head and tail.
::testing::AssertionResult WellFormed(const Itinerary& it) {
  // Starts as null, so the head must have no predecessor, and an empty list passes only if its
  // tail is null too.
  const ItineraryEntry* prev = nullptr;
  std::size_t n = 0;
  for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) {
    if (e->prev != prev) return ::testing::AssertionFailure() << "prev link broken at entry " << n;
    // Bounds the walk, so a list without an end fails the test instead of hanging it.
    if (++n > 100000) return ::testing::AssertionFailure() << "list does not end";
    prev = e;
  }
  if (prev != it.displayTail) return ::testing::AssertionFailure() << "tail is not the last entry";
  return ::testing::AssertionSuccess();
}

ChainMap MixedRoute(std::mt19937& rng, int legs) {
  ChainMap m;
  for (int k = 1; k <= legs + 1; ++k) m.Add("Ort" + std::to_string(k));
  // Hundredths of a kilometre over the whole 16-bit range, from legs of length zero to 655.35 km.
  std::uniform_int_distribution<int> length(0, 65535);
  std::uniform_int_distribution<int> type(0, 27);
  std::uniform_int_distribution<int> road(0, 2);
  // \x84 is the letter ä in code page 437; the h after it is no hex digit, so the escape ends
  // there.
  const char* roads[] = {"A7", "B1", "F\x84hre"};
  // Braced initialisers are evaluated from left to right, so the draws come in a fixed order:
  // road, length, type.
  for (int k = 1; k <= legs; ++k)
    m.ConnectBoth(static_cast<PlaceId>(k), static_cast<PlaceId>(k + 1),
                  {roads[road(rng)], static_cast<std::uint16_t>(length(rng)), static_cast<RoadType>(type(rng))});
  return m;
}

TEST(Robustness, AnyPauseTableAndDailyLimit) {
  // The fixed seed repeats the same cases on each run, though another standard library may draw
  // other numbers from its distributions.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 300; ++round) {
    // Between 1 and 40 legs.
    ChainMap map = MixedRoute(rng, 1 + round % 40);
    auto reader = map.Reader();
    Settings s = test::DefaultTestSettings();
    for (auto& row : s.pauses.rows)
      for (auto& slot : row) slot = {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng) % 32)};
    // One round in three takes any byte; the others stay below 30 half hours, where the limit cuts
    // routes more often. Zero can occur in both.
    s.dailyDrivingLimit = static_cast<std::uint8_t>(round % 3 == 0 ? byte(rng) : byte(rng) % 30);
    // Zero is among the speeds drawn, so travel times must cope with it.
    for (auto& v : s.speeds.kmh) v = static_cast<std::uint8_t>(byte(rng));
    s.output.compressPlaces = (round & 1) != 0;
    Itinerary it;
    const PlaceId n = static_cast<PlaceId>(map.places.size());
    ASSERT_TRUE(StartItinerary(it, 1, n, PredecessorsAlong(map, Range(1, n)), reader, s.speeds));
    if (round % 5 == 0) {
      // Drives back to the start after a stop of 0 to 1020 minutes, a range that covers entered
      // pauses as well as overnight stays.
      ASSERT_TRUE(ContinueItinerary(it, 1, byte(rng) * 4, PredecessorsAlong(map, Range(n, 1)), reader, s.speeds));
    }
    BuildDisplayList(it, reader, s);
    ASSERT_TRUE(WellFormed(it)) << "round " << round;
    // WellFormed accepts an empty list, so this has to come before the tail is dereferenced.
    ASSERT_TRUE(it.displayHead != nullptr);
    // Inserted markers must not end up behind the destination.
    EXPECT_EQ(it.displayTail->place, it.routeTail->place) << "round " << round;
  }
}

TEST(Robustness, AnyColumnTable) {
  std::mt19937 rng(777);
  std::uniform_int_distribution<int> byte(0, 255);
  ChainMap map = MixedRoute(rng, 6);
  auto reader = map.Reader();
  Settings s = test::DefaultTestSettings();
  Itinerary it;
  ASSERT_TRUE(StartItinerary(it, 1, 7, PredecessorsAlong(map, Range(1, 7)), reader, s.speeds));
  ASSERT_TRUE(ContinueItinerary(it, 3, 30, PredecessorsAlong(map, Range(7, 3)), reader, s.speeds));
  BuildDisplayList(it, reader, s);
  for (int round = 0; round < 600; ++round) {
    // Positions go up to 255, beyond the 160 cells of two lines, and may be in any order or equal.
    ColumnTable columns;
    for (ColumnEntry& c : columns.entries)
      c = {static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng) % 6),
           static_cast<std::uint8_t>(byte(rng) % 12)};
    const LineContext ctx{columns, s.output, s.printer, reader};
    test::StringDevice device;
    Output out{OutputMode::kFile, nullptr, &device};
    // The checks below read the file's bytes; the screen is drawn to run that path as well, and
    // RecordingScreen ignores cells outside its rows.
    test::RecordingScreen screen(60);
    Output onScreen{OutputMode::kScreen, &screen, nullptr};
    int row = 0;
    int screenRow = 0;
    for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) {
      WriteItineraryEntry(out, *e, row, ctx);
      WriteItineraryEntry(onScreen, *e, screenRow, ctx);
    }
    // No file line is longer than the 80 columns of a line.
    std::size_t from = 0;
    // Each line must have its line end, the last one included, since a missing one makes find
    // return npos.
    while (from < device.bytes().size()) {
      const std::size_t end = device.bytes().find("\r\n", from);
      ASSERT_NE(end, std::string::npos);
      ASSERT_LE(end - from, 80u) << "round " << round;
      from = end + 2;
    }
  }
}

// A route far longer than any real one (600 legs of 655.35 km at 1 km/h): the
// cumulative time stops at its largest value instead of wrapping to negative
// times, and the text shows no negative time or distance.
TEST(Robustness, CumulativeTimeOfAnEndlessRouteSaturates) {
  // One leg takes 655.35 hours, or 3932100 hundredths of a minute. The largest 32-bit value,
  // 2147483647, is passed on leg 547 of the 599, so the limit is reached before the way back
  // begins.
  constexpr PlaceId kPlaces = 600;
  ChainMap map;
  for (PlaceId k = 1; k <= kPlaces; ++k) map.Add("Ort" + std::to_string(k));
  for (PlaceId k = 1; k < kPlaces; ++k) map.ConnectBoth(k, static_cast<PlaceId>(k + 1), {"B1", 65535, test::kSixtyKmh});
  auto reader = map.Reader();
  Settings s = test::DefaultTestSettings();
  s.speeds.kmh[test::kSixtyKmh] = 1;
  Itinerary it;
  ASSERT_TRUE(StartItinerary(it, 1, kPlaces, PredecessorsAlong(map, Range(1, kPlaces)), reader, s.speeds));
  ASSERT_TRUE(ContinueItinerary(it, 1, 300, PredecessorsAlong(map, Range(kPlaces, 1)), reader, s.speeds));
  // Starting from zero makes the first comparison rule out negative values too.
  std::int32_t time = 0, distance = 0;
  for (const ItineraryEntry* e = it.routeHead; e != nullptr; e = e->next) {
    // Markers are skipped because a pause holds its own length and not a running total.
    if (!e->IsPlace()) continue;
    ASSERT_GE(e->time, time);
    ASSERT_GE(e->distance, distance);
    time = e->time;
    distance = e->distance;
  }
  EXPECT_EQ(time, std::numeric_limits<std::int32_t>::max());
  // The distance does not saturate: 2 * 599 * 65535 = 78510930 fits easily.
  EXPECT_EQ(distance, 2 * (kPlaces - 1) * 65535);

  BuildDisplayList(it, reader, s);
  ASSERT_TRUE(WellFormed(it));
  const LineContext ctx{s.columns, s.output, s.printer, reader};
  test::StringDevice device;
  Output out{OutputMode::kFile, nullptr, &device};
  int row = 0;
  for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) {
    EXPECT_GE(e->time, 0);
    WriteItineraryEntry(out, *e, row, ctx);
  }
  const std::string& text = device.bytes();
  // A minus sign directly before a digit means a negative number. The dashes of marker lines are
  // followed by a dash, a blank or the line end, so they do not match.
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    ASSERT_FALSE(text[i] == '-' && text[i + 1] >= '0' && text[i + 1] <= '9') << text.substr(i < 40 ? 0 : i - 40, 80);
}

}  // namespace
}  // namespace kw
