/*
 * Pins the built-in values of the settings tables and their encoded byte forms. The default tests
 * fill a table, compare it with literal numbers and in several cases encode it as well, so that a
 * changed value and a changed layout both show up. Some tables are given other values beforehand,
 * which proves what a default function overwrites and what it leaves as it was. The layout tests
 * at the end go the other way, decoding encoded or damaged bytes back into tables.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "settings/settings.h"

namespace kw {
namespace {

// Compares the whole array, so the order and the three unused-looking zeros at the end are fixed
// along with the speeds.
TEST(DefaultSpeedTable, HoldsTheBuiltInSpeedsPerRoadType) {
  SpeedTable t;
  DefaultSpeedTable(t);
  const std::array<std::uint8_t, 29> expected = {130, 110, 90, 70, 50, 110, 100, 80, 60, 40, 90, 70, 55, 40, 30,
                                                 70,  60,  45, 30, 20, 60,  50,  35, 20, 10, 20, 0,  0,  0};
  EXPECT_EQ(t.kmh, expected);
}

TEST(DefaultCostFactors, HoldsTheBuiltInValuesInOrder) {
  CostFactors f;
  DefaultCostFactors(f);
  const double expected[] = {0, 0, 1.5, 12, 9, 7, 6, 6, 8, 9, 10, 12};
  for (std::size_t i = 0; i < CostFactors::kCount; ++i) EXPECT_EQ(f.Value(i), expected[i]) << i;
  std::array<std::uint8_t, 72> bytes{};
  EncodeCostFactors(f, bytes);
  // Factors take 6 bytes each, so the third, 1.5, fills bytes 12 to 17. The first byte is the
  // exponent, 0x81 for 2 to the power 0, and 0x40 in the last adds the half. Zero is stored as six
  // zero bytes, as the two factors before it show.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 12, bytes.begin() + 18),
            (std::vector<std::uint8_t>{0x81, 0, 0, 0, 0, 0x40}));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 12), std::vector<std::uint8_t>(12, 0));
}

// Row and slot count from 1 here, while the table counts from 0, hence the "- 1" in the lookup.
struct PauseExpectation {
  int halfHours;  // row d
  int slot;       // 1..6
  int minutes;
  int due;
};

TEST(DefaultPauseTable, HoldsTheBuiltInPauses) {
  PauseTable t;
  t.rows[0][0] = {99, 99};  // set before: the defaults clear every other slot
  DefaultPauseTable(t);
  const PauseExpectation expected[] = {
      {5, 1, 5, 3},    {6, 1, 10, 4},   {8, 1, 20, 4},   {9, 2, 20, 7},   {12, 2, 45, 8},  {13, 3, 35, 11},
      {15, 3, 45, 13}, {16, 3, 60, 13}, {17, 4, 10, 17}, {18, 4, 15, 18}, {19, 5, 10, 20}, {21, 5, 20, 21},
      {22, 5, 30, 22}, {23, 6, 10, 25}, {24, 5, 40, 21}, {24, 6, 20, 25},
  };
  for (const auto& e : expected) {
    const PauseSlot& s = t.rows[e.halfHours - 1][e.slot - 1];
    EXPECT_EQ(s.minutes, e.minutes) << "row " << e.halfHours << " slot " << e.slot;
    EXPECT_EQ(s.dueHalfHours, e.due) << "row " << e.halfHours << " slot " << e.slot;
  }
  // The list above samples 16 slots; the total of 64 catches a pause too many or too few in the
  // others.
  int pauses = 0;
  for (const auto& row : t.rows)
    for (const auto& s : row) pauses += s.minutes != 0 ? 1 : 0;
  // 4 rows with one pause, 4 with two, 4 with three, 2 with four, 4 with five, 2 with six.
  EXPECT_EQ(pauses, 4 * 1 + 4 * 2 + 4 * 3 + 2 * 4 + 4 * 5 + 2 * 6);
  // The first four rows hold no pause, which includes the slot filled with 99 before the call.
  for (int d = 1; d <= 4; ++d) EXPECT_EQ(t.rows[d - 1], PauseTable{}.rows[0]) << d;

  std::array<std::uint8_t, 288> bytes{};
  EncodePauseTable(t, bytes);
  // Row 5 starts at 4 x 12 = 48, with the minutes before the due time.
  EXPECT_EQ(bytes[48], 5);
  EXPECT_EQ(bytes[49], 3);
}

// Each code is a length byte and four characters, padded with zeros. The last code has length 3,
// so its final 0 is a character to be sent and not padding.
TEST(DefaultPrinterCodes, AreTheEscapeSequencesAsStored) {
  PrinterCodes c;
  DefaultPrinterCodes(c);
  std::array<std::uint8_t, 20> bytes{};
  EncodePrinterCodes(c, bytes);
  const std::array<std::uint8_t, 20> expected = {2, 27, 69, 0, 0, 2, 27, 70, 0, 0,
                                                 3, 27, 45, 1, 0, 3, 27, 45, 0, 0};
  EXPECT_EQ(bytes, expected);
}

TEST(DefaultSettings, SetsEverySwitchAndTable) {
  Settings s;
  // These values all differ from the defaults, so a field that DefaultSettings forgot would keep
  // its old value and fail below.
  s.output = {false, false, true};
  s.search.streetNames = true;
  s.formFeedAfterPrint = true;
  s.dailyDrivingLimit = 7;
  s.columns = ColumnLayout2;
  s.placeKeys.names[3] = "Berlin";
  s.screenMode = 16;
  DefaultSettings(s);
  EXPECT_EQ(s.output, (OutputOptions{true, true, false}));
  EXPECT_EQ(s.search, (SearchOptions{true, true, true, true, false, false}));
  EXPECT_FALSE(s.formFeedAfterPrint);
  EXPECT_EQ(s.dailyDrivingLimit, 20);
  EXPECT_EQ(s.columns, ColumnLayout1);
  EXPECT_EQ(s.placeKeys, PlaceKeys{});
  EXPECT_EQ(s.screenMode, 16) << "the screen mode depends on the screen, not on the defaults";
}

TEST(DefaultWindowLayout, FollowsTheScreenHeightAndKeepsTheUnsetBytes) {
  struct Case {
    int rows;
    std::array<std::uint8_t, 52> expected;
  };
  // R = rows - 1; the bytes 7, 17 and 32 keep the fill value 0xAA.
  const Case cases[] = {
      {25, {23, 6,  19, 16, 20, 13, 31, 0xAA, 20, 2, 30, 4, 3, 3,  1,  2, 1, 0xAA, 15, 16, 13, 8,  10, 4, 10, 8,
            4,  14, 15, 17, 10, 15, 0xAA, 13, 13, 8, 10, 8, 20, 3, 5, 4, 5, 1, 8, 5,    3,  10, 4,  3,  8, 3}},
      {50, {23, 18, 19, 34, 20, 31, 31, 0xAA, 20, 2, 30, 4, 3, 3,  1,  2, 1, 0xAA, 15, 16, 13, 20, 10, 4, 10, 8,
            4,  14, 15, 42, 10, 15, 0xAA, 38, 13, 20, 10, 20, 20, 3, 5, 4, 5, 1, 8, 5, 3, 10, 4, 3, 8, 3}},
      // On a screen of 12 rows R/2 - 6 is negative; that window opens at the top.
      {12, {23, 0,  19, 6,  20, 3,  31, 0xAA, 20, 2, 30, 4, 3, 3,  1,  2, 1, 0xAA, 15, 16, 13, 1,  10, 4, 10, 8,
            4,  14, 15, 4,  10, 15, 0xAA, 0,  13, 1, 10, 1, 20, 3, 5, 4, 5, 1, 8, 5,    3,  10, 4,  3,  8, 3}},
  };
  // Halves are cut to whole numbers. For 25 rows R is 24 and byte 1 is 24 / 2 - 6 = 6; for 50 rows
  // it is 49 / 2 - 6 = 18; for 12 rows 11 / 2 - 6 gives -1, which is raised to 0 because a byte
  // cannot hold a negative row.
  for (const auto& c : cases) {
    WindowLayout layout;
    layout.bytes.fill(0xAA);
    DefaultWindowLayout(layout, c.rows);
    EXPECT_EQ(layout.bytes, c.expected) << c.rows << " rows";
    // Both route windows have to open at the same place at any of these heights.
    EXPECT_EQ(layout.Column(WindowSlot::kContinueRoute), layout.Column(WindowSlot::kRouteInput));
    EXPECT_EQ(layout.Row(WindowSlot::kContinueRoute), layout.Row(WindowSlot::kRouteInput));
  }
}

TEST(RecordLayouts, DecodeIsTheInverseOfEncode) {
  PlaceKeys keys;
  keys.names[0] = "Aachen";
  // A name of exactly 40 characters fills its field; the length byte in front makes a terminator
  // unnecessary.
  keys.names[25] = std::string(40, 'z');
  std::array<std::uint8_t, PlaceKeys::kFileSize> kb{};
  EncodePlaceKeys(keys, kb);
  EXPECT_EQ(kb[0], 6);
  EXPECT_EQ(kb[1], 'A');
  EXPECT_EQ(kb[25 * 41], 40);
  PlaceKeys back;
  DecodePlaceKeys(kb, back);
  EXPECT_EQ(back, keys);

  std::array<std::uint8_t, ColumnTable::kFileSize> cb{};
  EncodeColumnTable(ColumnLayout2, cb);
  EXPECT_EQ((std::array<std::uint8_t, 6>{cb[0], cb[1], cb[2], cb[3], cb[4], cb[5]}),
            (std::array<std::uint8_t, 6>{1, 1, 0, 42, 0, 2}));
  ColumnTable ct;
  DecodeColumnTable(cb, ct);
  EXPECT_EQ(ct, ColumnLayout2);
}

// The claimed 200 is cut to the field's 4 characters, "bcde". The next code is still read from
// byte 5, since fields have fixed places whatever their length bytes say.
TEST(RecordLayouts, AStringLengthBeyondItsCapacityIsCut) {
  std::array<std::uint8_t, PrinterCodes::kFileSize> bytes{};
  bytes[0] = 200;  // bold on: claims 200 characters in a field of 4
  for (int i = 1; i < 5; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('a' + i);
  bytes[5] = 1;
  bytes[6] = 'x';
  PrinterCodes c;
  DecodePrinterCodes(bytes, c);
  EXPECT_EQ(c.boldOn.view(), "bcde");
  EXPECT_EQ(c.boldOff.view(), "x");
  EXPECT_TRUE(c.underlineOn.empty());
}

}  // namespace
}  // namespace kw
