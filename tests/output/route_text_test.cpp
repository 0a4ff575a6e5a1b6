/*
 * Tests the route text output: header, entry lines and cost analysis, written in file, printer and
 * screen mode. A fixture builds a three-place itinerary and its display list. Tests then pass
 * these to the writers and compare what a StringDevice or RecordingScreen captured, byte by byte
 * or line by line. Output for files and printers is split at CRLF, so expected values are
 * addressed by line index. Tests that continue the itinerary and then check its header must
 * rebuild the display list first.
 */
#include "output/route_text.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// Splits at CR LF. A final CR LF adds no empty line, while a blank line in between is kept:
// "a\r\n\r\n" gives "a" and "". Text without a closing CR LF still yields its last piece, so the
// result can't show whether the final line was terminated.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    if (end == std::string::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

class RouteTextTest : public ::testing::Test {
 protected:
  // Start -(100 km at 100 km/h)- Mitte -(20 km at 20 km/h)- Ziel$Ost
  ChainMap map = [] {
    ChainMap m;
    m.Add("Start");
    m.Add("Mitte");
    m.Add("Ziel$Ost");
    // Places are numbered from 1 in the order they were added. Distances are in hundredths of a
    // kilometre, so 10000 is 100 km.
    m.ConnectBoth(1, 2, {"B27", 10000, 6});
    m.ConnectBoth(2, 3, {"K5", 2000, 19});
    return m;
  }();
  // Members are initialised in declaration order, so map must stay above reader.
  MemoryPlaceReader reader = map.Reader();
  Settings settings = test::DefaultTestSettings();
  Itinerary it;

  void SetUp() override {
    settings.output.showPauses = false;
    // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so no test works
    // on a half-built itinerary.
    ASSERT_TRUE(StartItinerary(it, 1, 3, PredecessorsAlong(map, Range(1, 3)), reader, settings.speeds));
    BuildDisplayList(it, reader, settings);
  }
};

TEST_F(RouteTextTest, SavedRouteHasHeaderAndOneLinePerEntry) {
  StringDevice device;
  Output out{OutputMode::kFile, nullptr, &device};
  WriteRoute(out, it, reader, settings, RouteWeights{100, 0, 0});
  const auto lines = Lines(device.bytes());
  // Four header lines, the last one blank, plus one line for each of the three places. This has to
  // be an ASSERT because the lines are indexed below.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Weg von Start");
  EXPECT_EQ(lines[1], "   nach Ziel");
  EXPECT_EQ(lines[2], "        (100% Zeit, 0% Strecke, 0% Kosten)");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4].substr(0, 30), "  0:00        0km   Start     ");
  // 100 km at 100 km/h and 20 km at 20 km/h take one hour each, hence 2:00 and 120 km. The name is
  // shown only up to the "$". Only the first 30 characters are compared, which leaves the later
  // columns open.
  EXPECT_EQ(lines[6].substr(0, 30), "  2:00      120km   Ziel      ");
  // No printer codes and no form feed in a file.
  for (char c : device.bytes()) EXPECT_TRUE(c >= 32 || c == '\r' || c == '\n') << int(c);
  // Checked on the raw bytes, because Lines() gives the same result with or without the final CR
  // LF.
  EXPECT_EQ(device.bytes().substr(device.bytes().size() - 2), "\r\n");
}

TEST_F(RouteTextTest, PrintedHeaderHighlightsThePlaces) {
  StringDevice device;
  Output out{OutputMode::kPrinter, nullptr, &device};
  WriteRouteHeader(out, it, reader, RouteWeights{0, 100, 0}, settings.printer);
  using namespace std::string_literals;
  // The literal is split before "E" because a hex escape takes every hex digit that follows and
  // would swallow it.
  const std::string on = "\x1B-\x01\x1B" "E"s;
  // The s suffix keeps the zero byte; a conversion from a plain character pointer would stop
  // there.
  const std::string off = "\x1B-\x00\x1B" "F"s;
  const std::string expected = "Weg von " + on + "Start\r\n" + off + "   nach " + on + "Ziel\r\n" + off +
                               "        (0% Zeit, 100% Strecke, 0% Kosten)\r\n\r\n";
  EXPECT_EQ(device.bytes(), expected);
}

TEST_F(RouteTextTest, CostAnalysisWithDefaultFactors) {
  StringDevice device;
  Output out{OutputMode::kFile, nullptr, &device};
  WriteCostAnalysis(out, it, settings.costs, settings.printer);
  const auto lines = Lines(device.bytes());
  // The factors per km and minute are zero, so only fuel costs money: 20 km at 12 l/100 km is 2.4
  // l, 100 km at 6 l is 6.0 l, and 8.4 l at 1.50 DM make 12.60 DM.
  const std::vector<std::string> expected = {
      "Gefahrene Strecke:   120 km",
      "Festkosten pro km:    0.00 DM",
      std::string(25, ' ') + "Zwischensumme Strecke:       0.00 DM",
      "",
      Cp(u8"Benötigte Fahrzeit: ") + " 120 min",
      "Festkosten pro min:   0.00 DM",
      std::string(25, ' ') + "Zwischensumme Zeit:          0.00 DM",
      "",
      "Geschwindigkeit  Strecke  Verbrauch/100km  Verbrauch",
      " 20km/h:         20.0 km       12.0 l         2.4 l",
      "100km/h:        100.0 km        6.0 l         6.0 l",
      "Gesamtverbrauch:" + std::string(27, ' ') + "   8.4 l",
      "Benzinpreis:    " + std::string(27, ' ') + "  1.50 DM",
      std::string(25, ' ') + "Zwischensumme Verbrauch:    12.60 DM",
      std::string(25, ' ') + "Gesamtkosten der Strecke:   12.60 DM",
  };
  EXPECT_EQ(lines, expected);
  // Subtotals and the total end in column 57.
  for (std::size_t i : {2u, 6u, 13u, 14u}) EXPECT_EQ(lines[i].size(), 61u) << i;
}

TEST_F(RouteTextTest, CostAnalysisWithCostsPerKmAndMinute) {
  settings.costs.factor[kCostPerKm] = Real48::FromDouble(0.5);
  settings.costs.factor[kCostPerMinute] = Real48::FromDouble(0.25);
  StringDevice device;
  Output out{OutputMode::kFile, nullptr, &device};
  WriteCostAnalysis(out, it, settings.costs, settings.printer);
  const auto lines = Lines(device.bytes());
  ASSERT_EQ(lines.size(), 15u);
  // 120 km at 0.50 DM are 60.00, 120 minutes at 0.25 DM are 30.00, and with 12.60 for fuel the
  // total is 102.60.
  EXPECT_EQ(lines[2], std::string(25, ' ') + "Zwischensumme Strecke:      60.00 DM");
  EXPECT_EQ(lines[6], std::string(25, ' ') + "Zwischensumme Zeit:         30.00 DM");
  EXPECT_EQ(lines[14], std::string(25, ' ') + "Gesamtkosten der Strecke:  102.60 DM");
}

TEST_F(RouteTextTest, CostAnalysisOnThePrinterDrawsARule) {
  StringDevice device;
  Output out{OutputMode::kPrinter, nullptr, &device};
  WriteCostAnalysis(out, it, settings.costs, settings.printer);
  const auto lines = Lines(device.bytes());
  // One line more than in a file: the rule at index 14 pushes the total to index 15.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[14], std::string(50, ' ') + std::string("\x1B-\x01", 3) + std::string(9, ' ') +
                           std::string("\x1B-\x00", 3));
}

TEST_F(RouteTextTest, PrintedCostAnalysisTitleAndFormFeed) {
  for (bool formFeed : {false, true}) {
    StringDevice device;
    Output out{OutputMode::kPrinter, nullptr, &device};
    WritePrintedCostAnalysis(out, it, settings.costs, settings.printer, formFeed);
    const std::string& bytes = device.bytes();
    // "Kostenanalyse" and the 3-byte code centred in 78 columns.
    const std::string title = std::string("\x1B-\x01", 3) + std::string(31, ' ') + "Kostenanalyse" +
                              std::string("\x1B-\x00", 3) + std::string(31, ' ') + "\r\n\r\n";
    EXPECT_EQ(bytes.substr(0, title.size()), title);
    EXPECT_EQ(bytes.back() == '\f', formFeed);
    // Together with the check of the last byte, the count rules out a second form feed earlier in
    // the text.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\f'), formFeed ? 1 : 0);
  }
}

TEST_F(RouteTextTest, CostAnalysisOnScreenPutsTheTotalOnTheLastRow) {
  const std::string subtotal = std::string(25, ' ') + "Zwischensumme Verbrauch:";
  const std::string total = std::string(25, ' ') + "Gesamtkosten der Strecke: ";
  {
    // A window of 22 rows with all nine bands listed: no row to spare.
    for (std::size_t b = 1; b <= 9; ++b) it.SpeedBandKm[b] = 1.0;
    RecordingScreen screen(22);
    Output out{OutputMode::kScreen, &screen, nullptr};
    WriteCostAnalysis(out, it, settings.costs, settings.printer);
    // Rows 0 to 8 hold the distance and time blocks and the table heading, 9 to 17 the nine bands,
    // 18 and 19 total consumption and fuel price. That puts the subtotal on row 20, directly above
    // the total.
    EXPECT_EQ(screen.Row(20).substr(0, subtotal.size()), subtotal);
    EXPECT_EQ(screen.Row(21).substr(0, total.size()), total);
  }
  {
    // One band: the rows between the subtotal and the total stay free.
    it.SpeedBandKm = {};
    // Both blocks share the itinerary, so the bands set above have to be cleared first. Index 5 is
    // the 100 km/h band, as row 9 shows.
    it.SpeedBandKm[5] = 120.0;
    RecordingScreen screen(22);
    Output out{OutputMode::kScreen, &screen, nullptr};
    WriteCostAnalysis(out, it, settings.costs, settings.printer);
    EXPECT_EQ(screen.Row(9).substr(0, 8), "100km/h:");
    EXPECT_EQ(screen.Row(12).substr(0, subtotal.size()), subtotal);
    for (int r = 13; r <= 20; ++r) EXPECT_EQ(screen.Row(r), std::string(80, '.')) << r;
    EXPECT_EQ(screen.Row(21).substr(0, total.size()), total);
  }
}

TEST_F(RouteTextTest, ContinuedRouteSaysSo) {
  ASSERT_TRUE(ContinueItinerary(it, 2, 0, PredecessorsAlong(map, Range(3, 2)), reader, settings.speeds));
  // The list built in SetUp describes the route before the continuation.
  BuildDisplayList(it, reader, settings);
  StringDevice device;
  Output out{OutputMode::kFile, nullptr, &device};
  WriteRouteHeader(out, it, reader, RouteWeights{100, 0, 0}, settings.printer);
  const auto lines = Lines(device.bytes());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "   nach Mitte");
  EXPECT_EQ(lines[2], "        (100% Zeit, 0% Strecke, 0% Kosten mit Zwischenziel)");
}

TEST_F(RouteTextTest, TheRuleUsesTheUnderlineCodes) {
  // A code unlike the default shows that the rule takes it from the printer settings instead of
  // fixed bytes.
  settings.printer.underlineOn = "\x1B[4m";
  settings.printer.underlineOff = "";
  StringDevice device;
  Output out{OutputMode::kPrinter, nullptr, &device};
  WriteCostAnalysis(out, it, settings.costs, settings.printer);
  const auto lines = Lines(device.bytes());
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[14], std::string(50, ' ') + "\x1B[4m" + std::string(9, ' '));
}

// Start -(1:00 h)- Mitte -(1:00 h)- Ziel$Ost, then on to Mitte after a pause
// of 30 minutes, to Ziel after a night and to Start after one more: three days.
TEST_F(RouteTextTest, EveryDayOfATripCounts) {
  // Times are in hundredths of a minute: two hours are 120 minutes, or 12000.
  EXPECT_EQ(TripTime(it), 12000);
  ASSERT_TRUE(ContinueItinerary(it, 2, 30, PredecessorsAlong(map, Range(3, 2)), reader, settings.speeds));
  // The pause and the leg back to Mitte are part of the first day.
  EXPECT_EQ(TripTime(it), 12000 + 3000 + 6000);
  // 601 minutes count as an overnight stay, so the pause itself adds nothing. The tail's time
  // starts again at zero and holds just the one-hour leg, while TripTime sums all days.
  ASSERT_TRUE(ContinueItinerary(it, 3, 601, PredecessorsAlong(map, Range(2, 3)), reader, settings.speeds));
  EXPECT_EQ(it.routeTail->time, 6000) << "the last day alone";
  EXPECT_EQ(TripTime(it), 12000 + 3000 + 6000 + 6000);
  ASSERT_TRUE(ContinueItinerary(it, 1, 700, PredecessorsAlong(map, Range(3, 1)), reader, settings.speeds));
  // The second night adds nothing either; the two-hour leg back to Start brings the sum to 39000,
  // or 390 minutes.
  EXPECT_EQ(TripTime(it), 12000 + 3000 + 6000 + 6000 + 12000);

  settings.costs.factor[kCostPerMinute] = Real48::FromDouble(1.0);
  StringDevice device;
  Output out{OutputMode::kFile, nullptr, &device};
  WriteCostAnalysis(out, it, settings.costs, settings.printer);
  const auto lines = Lines(device.bytes());
  ASSERT_GE(lines.size(), 7u);
  // The legs are 120, 20, 20 and 120 km. The analysis must cover all three days, not just the last
  // one.
  EXPECT_EQ(lines[0], "Gefahrene Strecke:   280 km");
  EXPECT_EQ(lines[4], Cp(u8"Benötigte Fahrzeit: ") + " 390 min");
  EXPECT_EQ(lines[6], std::string(25, ' ') + "Zwischensumme Zeit:        390.00 DM");
}

}  // namespace
}  // namespace kw
