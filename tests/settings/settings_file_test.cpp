/*
 * Checks the files that hold a single settings table each: 29 bytes of speeds, 72 of cost factors
 * or 288 of pauses. What the writer puts on disk is compared with the output of the matching
 * encoder, and reading must give the same table back. Other tests make reads and writes fail and
 * look at what is left in the table and on disk. The last test builds the path for a save from
 * what the user typed.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/temp_dir.h"

namespace kw {
namespace {

std::string Bytes(std::span<const std::uint8_t> b) { return std::string(b.begin(), b.end()); }

Settings NonDefaultTables() {
  Settings s;
  DefaultSettings(s);
  // Gives 200 down to 172, a different value for each entry, so that swapped or shifted bytes are
  // noticed.
  for (std::size_t i = 0; i < s.speeds.kmh.size(); ++i) s.speeds.kmh[i] = static_cast<std::uint8_t>(200 - i);
  s.costs.factor[kCostPerKm] = Real48::FromDouble(0.35);
  s.costs.factor[kConsumption180] = Real48::FromDouble(2.25);
  s.pauses.rows[23][5] = {250, 251};
  s.pauses.rows[0][0] = {1, 2};
  return s;
}

// Comparing with the encoders ties the file to the record format; the round trip alone would also
// pass if writer and reader shared the same mistake.
TEST(SettingsFile, WritesTheRecordBytesAndReadsThemBack) {
  test::TempDir dir;
  const Settings s = NonDefaultTables();
  ASSERT_TRUE(WriteSettingsFile(dir.Path("A.SPD"), s.speeds));
  ASSERT_TRUE(WriteSettingsFile(dir.Path("A.KOS"), s.costs));
  ASSERT_TRUE(WriteSettingsFile(dir.Path("A.PAU"), s.pauses));

  std::array<std::uint8_t, 29> spd{};
  EncodeSpeedTable(s.speeds, spd);
  std::array<std::uint8_t, 72> kos{};
  EncodeCostFactors(s.costs, kos);
  std::array<std::uint8_t, 288> pau{};
  EncodePauseTable(s.pauses, pau);
  EXPECT_EQ(dir.ReadFile("A.SPD"), Bytes(spd));
  EXPECT_EQ(dir.ReadFile("A.KOS"), Bytes(kos));
  EXPECT_EQ(dir.ReadFile("A.PAU"), Bytes(pau));
  // The last slot of the last row: 12 * 23 + 10 = 286, the final two of the 288 bytes, with 250
  // and 251 as 0xFA and 0xFB.
  EXPECT_EQ(dir.ReadFile("A.PAU").substr(12 * 23 + 10, 2), "\xFA\xFB");

  Settings back;
  ASSERT_TRUE(ReadSettingsFile(dir.Path("A.SPD"), back.speeds));
  ASSERT_TRUE(ReadSettingsFile(dir.Path("A.KOS"), back.costs));
  ASSERT_TRUE(ReadSettingsFile(dir.Path("A.PAU"), back.pauses));
  EXPECT_EQ(back.speeds, s.speeds);
  EXPECT_EQ(back.costs, s.costs);
  EXPECT_EQ(back.pauses, s.pauses);
}

TEST(SettingsFile, DefaultCostFactorsFileHoldsTwelveRealNumbers) {
  test::TempDir dir;
  CostFactors f;
  DefaultCostFactors(f);
  ASSERT_TRUE(WriteSettingsFile(dir.Path("KW.KOS"), f));
  const std::string bytes = dir.ReadFile("KW.KOS");
  ASSERT_EQ(bytes.size(), 72u);
  EXPECT_EQ(bytes.substr(12, 6), std::string("\x81\0\0\0\0\x40", 6));
  // The exponent 0x84 is 132, less the bias of 129 gives 2^3, and the 0x40 adds a half to the
  // implied 1: 8 * 1.5 = 12.
  EXPECT_EQ(bytes.substr(18, 6), std::string("\x84\0\0\0\0\x40", 6));  // 12 litres
}

struct SizeCase {
  std::size_t size;
  bool read;
};

// There is no upper limit on the size, unlike for the configuration file: 2900 bytes are a hundred
// records and still read. With 28 bytes the table must stay wholly unchanged, not be filled in
// part.
TEST(SettingsFile, ReadsOnlyAWholeFirstRecord) {
  // Longer files give their first 29 bytes; shorter ones keep what the table had.
  const SizeCase cases[] = {{29, true}, {40, true}, {2900, true}, {28, false}, {1, false}, {0, false}};
  for (const auto& c : cases) {
    test::TempDir dir;
    std::string content(c.size, '\0');
    // The bytes count up from 1, so the check below also proves that the record is taken from the
    // start of the file. Values past 255 wrap, but only the first 29 are compared.
    for (std::size_t i = 0; i < c.size; ++i) content[i] = static_cast<char>(i + 1);
    ASSERT_TRUE(dir.WriteFile("KW.SPD", content));
    SpeedTable t;
    DefaultSpeedTable(t);
    const SpeedTable before = t;
    EXPECT_EQ(ReadSettingsFile(dir.Path("KW.SPD"), t), c.read) << c.size;
    if (c.read) {
      for (std::size_t i = 0; i < 29; ++i) EXPECT_EQ(t.kmh[i], i + 1) << c.size;
    } else {
      EXPECT_EQ(t, before) << c.size;
    }
  }
}

// A directory of the requested name must fail like a missing file, without touching the table.
TEST(SettingsFile, MissingFileLeavesTheRecordAndFails) {
  test::TempDir dir;
  PauseTable t;
  DefaultPauseTable(t);
  const PauseTable before = t;
  EXPECT_FALSE(ReadSettingsFile(dir.Path("NONE.PAU"), t));
  EXPECT_EQ(t, before);
  ASSERT_TRUE(dir.MakeDirectory("DIR.PAU"));
  EXPECT_FALSE(ReadSettingsFile(dir.Path("DIR.PAU"), t));
  EXPECT_EQ(t, before);
}

// The lookup itself has to ignore case, since a file system that tells kw.spd from KW.SPD would
// not find the file.
TEST(SettingsFile, NameMatchesWithoutRegardToCase) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("kw.spd", std::string(29, '\x07')));
  SpeedTable t;
  ASSERT_TRUE(ReadSettingsFile(dir.Path("KW.SPD"), t));
  EXPECT_EQ(t.kmh[28], 7);
}

TEST(SettingsFile, FailedWriteReportsFalseAndKeepsTheOldFile) {
  test::TempDir dir;
  SpeedTable t;
  DefaultSpeedTable(t);
  // The writer does not create missing parent directories.
  EXPECT_FALSE(WriteSettingsFile(dir.Path("no/such/dir/X.SPD"), t));
  ASSERT_TRUE(dir.WriteFile("OLD.SPD", "old"));
  ASSERT_TRUE(dir.MakeDirectory("OLD.SPD.d"));
  // A directory in the way of the name cannot be replaced by a file.
  EXPECT_FALSE(WriteSettingsFile(dir.Path("OLD.SPD.d"), t));
  EXPECT_EQ(dir.ReadFile("OLD.SPD"), "old");
  // An existing file is replaced as a whole: the 3 bytes become a record of 29.
  ASSERT_TRUE(WriteSettingsFile(dir.Path("OLD.SPD"), t));
  EXPECT_EQ(dir.ReadFile("OLD.SPD").size(), 29u);
}

}  // namespace
}  // namespace kw

namespace kw {
namespace {

// The name is cut at the first dot after the last slash, so b.c.d becomes b, while the dot in the
// directory .kw stays. Relative names keep their own subdirectory below the configuration
// directory, and absolute ones are not moved.
TEST(SaveFileName, ReplacesTheExtensionAndPlacesRelativeNamesInTheConfigurationDirectory) {
  struct Case {
    const char* typed;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"mein.txt", ".SPD", "/cfg/mein.SPD"},
      {"REISE", ".PAU", "/cfg/REISE.PAU"},
      {"a/b.c.d", ".KOS", "/cfg/a/b.KOS"},
      {"/x/REISE.SPD", ".SPD", "/x/REISE.SPD"},
      {"/home/u/.kw/reise.kos", ".KOS", "/home/u/.kw/reise.KOS"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveFileName(c.typed, c.extension, "/cfg/"), c.expected) << c.typed;
}

}  // namespace
}  // namespace kw
