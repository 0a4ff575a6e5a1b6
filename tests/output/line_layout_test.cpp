/*
 * Checks how itinerary entries turn into text lines, from single helpers up to complete output on
 * a screen, in a file and on a printer. The helper tests call the formatting functions directly on
 * plain values or hand-linked entries. The fixture tests build a three-place route once in SetUp,
 * change columns or output settings afterwards, and pass displayed entries to WriteItineraryEntry.
 * That call takes the row by reference and moves it on by the lines it used, so successive calls
 * must share one row variable. Expected lines are put together box by box with Pad.
 */
#include "output/line_layout.h"

#include <gtest/gtest.h>

#include "itinerary_fixture.h"
#include "recording_output.h"
#include "text/cp437.h"

namespace kw {
namespace {

using test::Cp;

using test::ChainMap;
using test::PredecessorsAlong;
using test::Range;
using test::RecordingScreen;
using test::StringDevice;

// Cuts or fills to exactly w bytes, so an expected box has its full column width whatever the
// length of its text.
std::string Pad(std::string_view s, std::size_t w) {
  std::string r(s.substr(0, w));
  r.resize(w, ' ');
  return r;
}

TEST(DistanceText, PrecisionOnAndOff) {
  struct Case {
    std::int32_t distance;
    bool precision;
    const char* text;
  };
  // Distances count hundredths of a kilometre: 12350 is 123.50 km, shown as 123.5 with precision
  // and rounded to 124 without. The number is right-aligned in six or four places and grows beyond
  // them when needed, as 12345.7 does.
  for (const Case& c : {Case{12350, true, " 123.5km"}, Case{12350, false, " 124km"}, Case{0, false, "   0km"},
                        Case{0, true, "   0.0km"}, Case{123456, false, "1235km"}, Case{123456, true, "1234.6km"},
                        Case{1234567, true, "12345.7km"}})
    EXPECT_EQ(DistanceText(c.distance, c.precision), c.text) << c.distance;
}

TEST(ColumnWidth, RunsToTheNextColumnOrToColumn79) {
  // The boxes start after one blank, so the widths add up to 78: 1 + 10 + 9 + 42 + 17 = 79.
  const std::vector<int> layout1 = {10, 9, 42, 17};
  for (std::size_t i = 0; i < layout1.size(); ++i) EXPECT_EQ(ColumnWidth(ColumnLayout1, i), layout1[i]) << i;
  // The first four boxes fill line one (1 + 41 + 11 + 10 + 16 = 79). The other four start at
  // column 8 of line two (8 + 11 + 10 + 10 + 40 = 79), so box 3 must end at its own line's edge
  // and not at the next entry.
  const std::vector<int> layout2 = {41, 11, 10, 16, 11, 10, 10, 40};
  for (std::size_t i = 0; i < layout2.size(); ++i) EXPECT_EQ(ColumnWidth(ColumnLayout2, i), layout2[i]) << i;
  EXPECT_FALSE(TwoLineLayout(ColumnLayout1));
  EXPECT_TRUE(TwoLineLayout(ColumnLayout2));
  // Positions out of order (a damaged configuration) give no negative width.
  ColumnTable bad = ColumnLayout1;
  // Box 0 starts at column 1, so the plain difference to the next position would be 0 - 1 = -1.
  bad.entries[1].position = 0;
  EXPECT_EQ(ColumnWidth(bad, 0), 0);
}

// Entries wired by hand: a place, what follows it, and the place after that.
struct LegCase {
  const char* what;
  std::uint16_t nextKind;  // 0 none, 1 place, PauseMarker, OvernightMarker
  // For a place this is the cumulative time in hundredths of a minute; for a pause it is the
  // length of the pause itself.
  std::int32_t nextTime;
  std::int32_t nextDistance;
  bool afterNext;  // a place entry follows the marker
  std::int32_t afterTime;
  std::int32_t afterDistance;
  const char* km;
  const char* min;
  const char* kmh;
};

TEST(LegColumns, LookPastOneMarker) {
  // The leg time includes a pause but the speed does not: 2500 is 25 minutes, less 1500 of pause
  // leaves 10 minutes for 10 km, hence 60 km/h. After an overnight stay the clock restarts, so
  // only the distance can be given. A driving time of zero leaves the speed blank, as there is
  // nothing to divide by.
  const std::vector<LegCase> cases = {
      {"destination", 0, 0, 0, false, 0, 0, "", "", ""},
      {"plain leg", 1, 1500, 1000, false, 0, 0, "  10km", " 0:15", "  40km/h"},
      {"pause of 15 minutes", PauseMarker, 1500, 0, true, 2500, 1000, "  10km", " 0:25", "  60km/h"},
      {"pause at the end", PauseMarker, 1500, 0, false, 0, 0, "", "", ""},
      {"overnight stay", OvernightMarker, 0, 0, true, 600, 1000, "  10km", "", ""},
      {"overnight stay at the end", OvernightMarker, 0, 0, false, 0, 0, "", "", ""},
      {"leg too short for a time unit", 1, 0, 1, false, 0, 0, "   0km", " 0:00", ""},
      {"pause after a leg without time", PauseMarker, 1500, 0, true, 1500, 1, "   0km", " 0:15", ""},
  };
  for (const LegCase& c : cases) {
    ItineraryEntry x;
    x.place = 1;
    x.time = 0;
    x.distance = 0;
    ItineraryEntry n;
    ItineraryEntry after;
    after.place = 3;
    after.time = c.afterTime;
    after.distance = c.afterDistance;
    if (c.nextKind != 0) {
      n.place = c.nextKind == 1 ? 2 : c.nextKind;
      n.time = c.nextTime;
      n.distance = c.nextDistance;
      // Without a next entry x stays unlinked, which is how a destination looks to the leg
      // functions.
      x.next = &n;
      n.prev = &x;
      if (c.afterNext) {
        n.next = &after;
        after.prev = &n;
      }
    }
    EXPECT_EQ(LegDistanceText(x, false), c.km) << c.what;
    EXPECT_EQ(LegTimeText(x), c.min) << c.what;
    EXPECT_EQ(LegSpeedText(x), c.kmh) << c.what;
  }
}

class LineLayoutTest : public ::testing::Test {
 protected:
  // Anfang -(B1, 10 km)- Mitte+ -(A7, 26 km at 130)- Ende
  ChainMap map = [] {
    ChainMap m;
    m.Add("Anfang");
    m.Add("Mitte+");
    m.Add("Ende");
    m.ConnectBoth(1, 2, {"B1", 1000});
    m.ConnectBoth(2, 3, {"A7", 2600, 0});
    return m;
  }();
  // Must stay declared after map, because members are initialised in declaration order and the
  // reader is made from the map.
  MemoryPlaceReader reader = map.Reader();
  Settings settings = [] {
    Settings s = test::DefaultTestSettings();
    // Pause markers would add entries to the display list and shift the lines the tests count on.
    s.output.showPauses = false;
    return s;
  }();
  Itinerary it;

  // The display list is fixed here. A test that changes settings later affects how entries are
  // drawn, not which entries there are.
  void SetUp() override {
    ASSERT_TRUE(StartItinerary(it, 1, 3, PredecessorsAlong(map, Range(1, 3)), reader, settings.speeds));
    BuildDisplayList(it, reader, settings);
  }
  // Put together at each call, so it reflects the settings a test has just changed.
  LineContext Context() const { return {settings.columns, settings.output, settings.printer, reader}; }
  std::string FileText() {
    StringDevice device;
    Output out{OutputMode::kFile, nullptr, &device};
    int row = 0;
    for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) WriteItineraryEntry(out, *e, row, Context());
    return device.bytes();
  }
};

TEST_F(LineLayoutTest, DefaultLayoutInAFile) {
  // The road box names the road leaving the place, so the last line has none. Times add up: 10 km
  // at 60 km/h take 10 minutes, 26 km at 130 take 12 more, giving 0:22. The plus sign at the end
  // of "Mitte+" is not printed.
  const std::string expected = " " + Pad(" 0:00", 10) + Pad("   0km", 9) + Pad("Anfang", 42) + Pad("B1", 17) + "\r\n" +
                               " " + Pad(" 0:10", 10) + Pad("  10km", 9) + Pad("Mitte", 42) + Pad("A7", 17) + "\r\n" +
                               " " + Pad(" 0:22", 10) + Pad("  36km", 9) + Pad("Ende", 42) + Pad("", 17) + "\r\n";
  EXPECT_EQ(FileText(), expected);
}

TEST_F(LineLayoutTest, PrecisionInTheTotalColumn) {
  settings.output.precision100m = true;
  const std::string text = FileText();
  // Third line, after the blank and the time.
  EXPECT_EQ(text.substr(2 * 81 + 11, 9), "  36.0km ") << text;
}

TEST_F(LineLayoutTest, DefaultLayoutOnTheScreenLeavesColumn79) {
  RecordingScreen screen;
  Output out{OutputMode::kScreen, &screen, nullptr};
  int row = 1;
  WriteItineraryEntry(out, *it.displayHead, row, Context());
  // The row is that of the last line written: it is raised first, and the text then goes to row 2.
  EXPECT_EQ(row, 2);
  EXPECT_EQ(screen.Row(2), " " + Pad(" 0:00", 10) + Pad("   0km", 9) + Pad("Anfang", 42) + Pad("B1", 17) + ".");
  EXPECT_EQ(screen.Row(3), std::string(80, '.'));
}

TEST_F(LineLayoutTest, TwoLineLayoutOnScreenPrinterAndFile) {
  settings.columns = ColumnLayout2;
  const ItineraryEntry& first = *it.displayHead;
  const std::string line1 = " " + Pad("Anfang", 41) + Pad(" 0:00", 11) + Pad("   0km", 10) + Pad("B1", 16);
  const std::string line2 = std::string(8, ' ') + Pad(" 0:10", 11) + Pad("  10km", 10) + Pad("  60km/h", 10) +
                            Pad("Mitte", 40);
  {
    RecordingScreen screen;
    Output out{OutputMode::kScreen, &screen, nullptr};
    int row = 1;
    WriteItineraryEntry(out, first, row, Context());
    EXPECT_EQ(row, 3);
    EXPECT_EQ(screen.Row(2), line1 + ".");
    // Both lines stop after 79 cells, so the last cell of each row keeps the dot of an untouched
    // cell.
    EXPECT_EQ(screen.Row(3), line2 + ".");
    // The place name is bold (white), the rest black.
    EXPECT_EQ(screen.Colours(2).substr(1, 41), std::string(41, 'a' + 15));
    EXPECT_EQ(screen.Colours(2).substr(42, 11), std::string(11, 'a'));
  }
  {
    StringDevice device;
    Output out{OutputMode::kFile, nullptr, &device};
    int row = 0;
    WriteItineraryEntry(out, first, row, Context());
    EXPECT_EQ(row, 2);
    EXPECT_EQ(device.bytes(), line1 + "\r\n" + line2 + "\r\n");
  }
  {
    StringDevice device;
    Output out{OutputMode::kPrinter, nullptr, &device};
    int row = 0;
    WriteItineraryEntry(out, first, row, Context());
    // The bold codes take no part in the width: the name's 6 letters and 35 blanks fill the box of
    // 41, and bold ends before the blanks. The literals are split because E and F are hex digits
    // and would otherwise be read as part of the \x1B escape.
    const std::string bold = " \x1B" "EAnfang\x1B" "F" + std::string(35, ' ');
    EXPECT_EQ(device.bytes().substr(0, bold.size()), bold);
    EXPECT_EQ(device.bytes().substr(bold.size()), line1.substr(42) + "\r\n" + line2 + "\r\n");
  }
}

TEST_F(LineLayoutTest, PrinterStyleCodes) {
  settings.columns = ColumnTable{};
  settings.columns.entries[0] = {0, kStyleUnderlined, kColumnRoad};
  settings.columns.entries[1] = {10, kStyleBoldUnderlined, kColumnRoad};
  settings.columns.entries[2] = {20, kStyleBold, kColumnRoad};
  StringDevice device;
  Output out{OutputMode::kPrinter, nullptr, &device};
  int row = 0;
  WriteItineraryEntry(out, *it.displayHead, row, Context());
  // The explicit lengths keep the zero byte of the underline-off code, at which a plain literal
  // would end. With both styles, underline is switched first and bold second, on as well as off.
  // The last box runs from 20 to 79: 2 letters and 57 blanks.
  const std::string expected = std::string("\x1B-\x01", 3) + "B1" + std::string("\x1B-\x00", 3) + Pad("", 8) +
                               std::string("\x1B-\x01\x1B" "E", 5) + "B1" + std::string("\x1B-\x00\x1B" "F", 5) +
                               Pad("", 8) + "\x1B" "EB1\x1B" "F" + Pad("", 57) + "\r\n";
  EXPECT_EQ(device.bytes(), expected);
}

TEST_F(LineLayoutTest, OnlySecondLineColumns) {
  // Every box moved to the second line: the first line stays empty.
  settings.columns = ColumnTable{};
  // Positions from 80 on belong to the second line: 85 is its column 5, and the box is 100 - 85 =
  // 15 wide.
  settings.columns.entries[0] = {85, 0, kColumnPlace};
  settings.columns.entries[1] = {100, 0, kColumnRoad};
  StringDevice device;
  Output out{OutputMode::kFile, nullptr, &device};
  int row = 0;
  WriteItineraryEntry(out, *it.displayHead, row, Context());
  EXPECT_EQ(row, 2);
  EXPECT_EQ(device.bytes(), "\r\n" + std::string(5, ' ') + Pad("Anfang", 15) + Pad("B1", 59) + "\r\n");

  settings.columns = ColumnTable{};  // nothing shown
  StringDevice empty;
  Output out2{OutputMode::kFile, nullptr, &empty};
  // Even without a box to draw, the entry still ends one line.
  WriteItineraryEntry(out2, *it.displayHead, row, Context());
  EXPECT_EQ(empty.bytes(), "\r\n");
}

TEST_F(LineLayoutTest, MarkerLines) {
  ItineraryEntry pause;
  pause.place = PauseMarker;
  pause.time = 1500;
  ItineraryEntry night;
  night.place = OvernightMarker;
  const std::string pauseText = std::string(23, ' ') + "-- 15 min Pause --";
  const std::string nightText = std::string(21, ' ') + Cp(u8"---- Übernachtung ----");
  // On the printer a marker takes one line in either layout and is not filled up with blanks.
  for (const ColumnTable& layout : {ColumnLayout1, ColumnLayout2}) {
    settings.columns = layout;
    StringDevice device;
    Output out{OutputMode::kPrinter, nullptr, &device};
    int row = 0;
    WriteItineraryEntry(out, pause, row, Context());
    WriteItineraryEntry(out, night, row, Context());
    EXPECT_EQ(row, 2);
    EXPECT_EQ(device.bytes(), pauseText + "\r\n" + nightText + "\r\n");
  }
  settings.columns = ColumnLayout2;
  RecordingScreen screen;
  Output out{OutputMode::kScreen, &screen, nullptr};
  int row = 1;
  WriteItineraryEntry(out, pause, row, Context());
  // On the screen a marker takes as many rows as a place does in the layout, so the two-line
  // layout gets a blank second row.
  EXPECT_EQ(row, 3);
  EXPECT_EQ(screen.Row(2), "." + Pad(pauseText, 79));
  EXPECT_EQ(screen.Row(3), std::string(80, ' '));
  settings.columns = ColumnLayout1;
  WriteItineraryEntry(out, night, row, Context());
  EXPECT_EQ(row, 4);
  EXPECT_EQ(screen.Row(4), "." + Pad(nightText, 79));
}

TEST_F(LineLayoutTest, DirectionColumn) {
  settings.columns = ColumnTable{};
  settings.columns.entries[0] = {0, 0, kColumnPlace};
  settings.columns.entries[1] = {20, 0, kColumnDirection};
  const std::string text = FileText();
  // The direction box of the first entry names the place that follows it.
  EXPECT_EQ(text.substr(0, 79), Pad("Anfang", 20) + Pad("Mitte", 59));
}

TEST(WeightsText, WeightsAndIntermediateDestination) {
  EXPECT_EQ(WeightsText({100, 0, 0}, 1), "100% Zeit, 0% Strecke, 0% Kosten");
  EXPECT_EQ(WeightsText({30, 50, 20}, 2), "30% Zeit, 50% Strecke, 20% Kosten mit Zwischenziel");
  // Three-digit weights with the suffix make 11 + 14 + 11 + 17 = 53 characters.
  EXPECT_LE(WeightsText({255, 255, 255}, 3).size(), 54u);
}

TEST(Output, DeviceFailureIsKeptAndLaterTextDropped) {
  StringDevice device;
  // "abcd" with its line end is exactly 6 bytes, so the first line still fits and the next one
  // cannot.
  device.FailAfter(6);
  Output out{OutputMode::kFile, nullptr, &device};
  OutLine(out, "abcd");
  EXPECT_FALSE(out.failed);
  OutLine(out, "efgh");
  EXPECT_TRUE(out.failed);
  // A further call must not clear the flag.
  OutLine(out, "");
  EXPECT_TRUE(out.failed);
  EXPECT_EQ(device.bytes(), "abcd\r\n");
}

}  // namespace
}  // namespace kw
