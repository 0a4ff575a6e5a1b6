/*
 * Pins the byte layout of the 1825-byte configuration record and what reading, writing and naming
 * such a file do. SampleSettings supplies values chosen to differ from the defaults, RecordBytes
 * encodes them, and the layout test looks at single offsets in the result, while the round trip
 * sends the same settings through a real file in a temporary directory. Later tests feed files of
 * odd sizes, unsuitable screen modes and plain garbage, and check which of the caller's variables
 * may change for a given status. ReadConfigFile works on settings the caller has already set up,
 * so DefaultSettings runs before it.
 */
#include "settings/config_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/temp_dir.h"

namespace kw {
namespace {

// DefaultSettings has to come first, as it would overwrite the values set after it. It leaves the
// screen mode alone, so that is set here in any case.
Settings SampleSettings() {
  Settings s;
  DefaultSettings(s);
  s.speeds.kmh[0] = 140;
  s.speeds.kmh[28] = 5;
  s.pauses.rows[10][2] = {33, 44};
  s.costs.factor[kCostPerMinute] = Real48::FromDouble(0.25);
  s.dailyDrivingLimit = 16;
  s.output = {false, false, true};
  s.search = {false, true, false, true, true, true};
  s.formFeedAfterPrint = true;
  s.printer.boldOn = "\x1bG";
  s.printer.underlineOff = "";
  s.screenMode = 15;
  DefaultWindowLayout(s.windows, 50);
  // The default layout does not write byte 7, so a distinct value here shows that the record
  // carries this byte too.
  s.windows.bytes[7] = 77;
  s.placeKeys.names[1] = "Berlin";
  s.placeKeys.names[25] = "Z\x81rich";
  s.columns = ColumnLayout2;
  return s;
}

// Returns the record as a string so that tests can cut it with substr and compare it directly with
// a file's content.
std::string RecordBytes(const std::string& mapName, const Settings& s) {
  std::array<std::uint8_t, kConfigRecordSize> bytes{};
  EncodeConfigRecord(ConfigRecord{mapName, s}, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// The offsets follow from the field sizes: map name 256 (length byte and 255 characters), speeds
// 29, pauses 288, costs 72, daily limit 1, switches 10, printer codes 20, screen mode 1, windows
// 52, place keys 26 x 41 = 1066. The column table thus starts at 1795 and has the last 30 bytes.
// Resizing one field moves all that follow it.
TEST(ConfigFile, FieldsLieAtTheirOffsets) {
  const std::string b = RecordBytes("/karten/EUROPA", SampleSettings());
  ASSERT_EQ(b.size(), 1825u);
  EXPECT_EQ(b.substr(0, 15), "\x0e/karten/EUROPA");
  EXPECT_EQ(static_cast<unsigned char>(b[256]), 140);
  EXPECT_EQ(static_cast<unsigned char>(b[284]), 5);
  // A row takes 12 bytes and a slot 2, so rows[10][2] lies 124 bytes into the table: 33 minutes,
  // then 44 half hours.
  EXPECT_EQ(b.substr(285 + 12 * 10 + 4, 2), "\x21\x2c");
  EXPECT_EQ(b.substr(573 + 6, 6), std::string("\x7f\0\0\0\0\0", 6));  // 0.25
  EXPECT_EQ(static_cast<unsigned char>(b[645]), 16);
  // Three output switches, six search switches and the form feed, one byte each. The explicit
  // length is needed because the literal holds zero bytes.
  EXPECT_EQ(b.substr(646, 10), std::string("\0\0\1\0\1\0\1\1\1\1", 10));
  // Four fields of five bytes, a length and up to four characters. The literal is split before "F"
  // because F is a hex digit and would otherwise be read as part of the escape; G is not one.
  EXPECT_EQ(b.substr(656, 20), std::string("\2\x1bG\0\0\2\x1b" "F\0\0\3\x1b-\1\0\0\0\0\0\0", 20));
  EXPECT_EQ(static_cast<unsigned char>(b[676]), 15);
  EXPECT_EQ(static_cast<unsigned char>(b[677]), 23);
  EXPECT_EQ(static_cast<unsigned char>(b[677 + 7]), 77);
  EXPECT_EQ(b.substr(729 + 41, 7), "\6Berlin");
  EXPECT_EQ(b.substr(729 + 25 * 41, 7), "\6Z\x81rich");
  EXPECT_EQ(b.substr(1795, 6), std::string("\1\1\0\x2a\0\2", 6));
}

TEST(ConfigFile, WriterAndReaderRoundTripByteExactly) {
  test::TempDir dir;
  const Settings s = SampleSettings();
  ASSERT_TRUE(WriteConfigFile(dir.Path("REISE.CNF"), "/karten/EUROPA", s));
  const std::string written = dir.ReadFile("REISE.CNF");
  EXPECT_EQ(written, RecordBytes("/karten/EUROPA", s));

  Settings back;
  DefaultSettings(back);
  std::string mapName = "kwdata";
  const ConfigReadResult r = ReadConfigFile(dir.Path("REISE.CNF"), mapName, back);
  EXPECT_EQ(r.status, ConfigReadStatus::kRead);
  // The mode in the fresh settings has to differ from the stored 15, or no change would be
  // reported.
  EXPECT_TRUE(r.screenModeChanged);
  EXPECT_EQ(mapName, "/karten/EUROPA");
  EXPECT_EQ(back.speeds, s.speeds);
  EXPECT_EQ(back.pauses, s.pauses);
  EXPECT_EQ(back.costs, s.costs);
  EXPECT_EQ(back.dailyDrivingLimit, s.dailyDrivingLimit);
  EXPECT_EQ(back.output, s.output);
  EXPECT_EQ(back.search, s.search);
  EXPECT_EQ(back.formFeedAfterPrint, s.formFeedAfterPrint);
  EXPECT_EQ(back.printer, s.printer);
  EXPECT_EQ(back.screenMode, s.screenMode);
  EXPECT_EQ(back.windows, s.windows);
  EXPECT_EQ(back.placeKeys, s.placeKeys);
  EXPECT_EQ(back.columns, s.columns);

  // Writing the settings just read must give the same bytes again, which also catches a loss in a
  // part not compared above.
  ASSERT_TRUE(WriteConfigFile(dir.Path("AGAIN.CNF"), mapName, back));
  EXPECT_EQ(dir.ReadFile("AGAIN.CNF"), written);
}

struct SizeCase {
  std::size_t size;
  ConfigReadStatus status;
};

// A file is read when it holds one whole record and less than two: 1825 to 3649 bytes. One byte
// less, or 3650 = 2 x 1825, is defective. Extra bytes after the first record are ignored.
TEST(ConfigFile, OnlyAFileOfOneWholeRecordIsRead) {
  const SizeCase cases[] = {
      {1825, ConfigReadStatus::kRead},      {3000, ConfigReadStatus::kRead},
      {3649, ConfigReadStatus::kRead},      {1824, ConfigReadStatus::kDefective},
      {3650, ConfigReadStatus::kDefective}, {5000, ConfigReadStatus::kDefective},
      {0, ConfigReadStatus::kDefective},    {1, ConfigReadStatus::kDefective},
  };
  const std::string record = RecordBytes("ANDERS", SampleSettings());
  for (const auto& c : cases) {
    test::TempDir dir;
    std::string content = record.substr(0, std::min(c.size, record.size()));
    // Cuts the record for small sizes and pads it with a filler byte for large ones.
    content.resize(c.size, '\x55');
    ASSERT_TRUE(dir.WriteFile("KW.CNF", content));
    Settings s;
    DefaultSettings(s);
    // Same mode as in the record, so even a successful read reports no change.
    s.screenMode = 15;
    const Settings before = s;
    std::string mapName = "kwdata";
    const ConfigReadResult r = ReadConfigFile(dir.Path("KW.CNF"), mapName, s);
    EXPECT_EQ(r.status, c.status) << c.size;
    EXPECT_FALSE(r.screenModeChanged) << c.size;
    if (c.status == ConfigReadStatus::kRead) {
      EXPECT_EQ(mapName, "ANDERS");
      EXPECT_EQ(s.dailyDrivingLimit, 16);
    } else {
      EXPECT_EQ(mapName, "kwdata") << c.size;
      EXPECT_EQ(s.speeds, before.speeds) << c.size;
      EXPECT_EQ(s.placeKeys, before.placeKeys) << c.size;
      EXPECT_EQ(s.search, before.search) << c.size;
    }
  }
}

// A name that exists but cannot be read as a file is told apart from a name that is not there;
// neither touches the map name.
TEST(ConfigFile, ADirectoryUnderTheNameIsDefectiveNotMissing) {
  test::TempDir dir;
  ASSERT_TRUE(dir.MakeDirectory("KW.CNF"));
  Settings s;
  DefaultSettings(s);
  std::string map = "kwdata";
  EXPECT_EQ(ReadConfigFile(dir.Path("KW.CNF"), map, s).status, ConfigReadStatus::kDefective);
  EXPECT_EQ(ReadConfigFile(dir.Path("FEHLT.CNF"), map, s).status, ConfigReadStatus::kNotFound);
  EXPECT_EQ(map, "kwdata");
}

TEST(ConfigFile, MissingFileChangesNothing) {
  test::TempDir dir;
  Settings s;
  DefaultSettings(s);
  std::string mapName = "kwdata";
  EXPECT_EQ(ReadConfigFile(dir.Path("KW.CNF"), mapName, s).status, ConfigReadStatus::kNotFound);
  EXPECT_EQ(mapName, "kwdata");
  EXPECT_EQ(kMsgConfigDefective, "Konfigurationsdatei defekt");
  EXPECT_EQ(kMsgDataNotFound, "Fehler!  Daten nicht gefunden");
}

// With every byte 0xFF all length bytes claim 255 characters. The map name can hold that many, a
// place key is cut to 40 and a printer code to 4. A nonzero byte counts as true, and the screen
// mode comes out raw: the range is checked by ReadConfigFile, not by the decoder.
TEST(ConfigFile, GarbageFieldsAreTakenWithinTheirBounds) {
  std::array<std::uint8_t, kConfigRecordSize> bytes{};
  bytes.fill(0xFF);
  ConfigRecord r;
  DecodeConfigRecord(bytes, r);
  EXPECT_EQ(r.mapBaseName.size(), 255u);
  EXPECT_EQ(r.settings.placeKeys.names[25].size(), 40u);
  EXPECT_EQ(r.settings.printer.underlineOff.size(), 4u);
  EXPECT_TRUE(r.settings.search.caseSensitive);
  EXPECT_EQ(r.settings.screenMode, 255);
}

}  // namespace
}  // namespace kw

namespace kw {
namespace {

TEST(ConfigSaveFileName, CancelsOrNamesTheConfigurationFile) {
  for (const char* cancel : {"", "\x1b", "CON", "con"}) EXPECT_FALSE(ConfigSaveFileName(cancel, "/cfg/")) << cancel;
  // No base name: a hidden ".CNF" or a directory would be written.
  for (const char* cancel : {".HIDDEN", ".", ".CNF", "SUB/.X", "/x/", "/x/.REISE.CNF"})
    EXPECT_FALSE(ConfigSaveFileName(cancel, "/cfg/")) << cancel;
  struct Case {
    const char* typed;
    const char* expected;
  };
  // An extension is replaced, not appended to, and a typed directory stands in place of the
  // default one. "CONFIG" shows that the device name "CON" is refused as a whole name, not as a
  // prefix.
  const Case cases[] = {
      {"KW", "/cfg/KW.CNF"},
      {"MEIN.TXT", "/cfg/MEIN.CNF"},
      {"/x/REISE.CNF", "/x/REISE.CNF"},
      {"CONFIG", "/cfg/CONFIG.CNF"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConfigSaveFileName(c.typed, "/cfg/").value_or("-"), c.expected) << c.typed;
}

}  // namespace
}  // namespace kw

namespace kw {
namespace {

// Only the 80-column modes of 25 to 60 lines are taken from a file; any other
// code keeps the mode in use and asks for no rebuild.
TEST(ConfigFile, OnlyAnOfferedScreenModeIsTakenOver) {
  struct Case {
    std::uint8_t stored;
    std::uint8_t expected;
  };
  // The reader starts in mode 11, so an expected 11 means the stored code was passed over. 9 and
  // 17 lie just outside the accepted range of 10 to 16.
  const Case cases[] = {{3, 11}, {7, 11}, {0, 11}, {9, 11}, {17, 11}, {28, 11}, {200, 11},
                        {10, 10}, {12, 12}, {16, 16}};
  for (const Case& c : cases) {
    test::TempDir dir;
    Settings stored = SampleSettings();
    stored.screenMode = c.stored;
    ASSERT_TRUE(dir.WriteFile("KW.CNF", RecordBytes("ANDERS", stored)));
    Settings s;
    DefaultSettings(s);
    s.screenMode = kScreenMode80x28;
    std::string mapName = "kwdata";
    const ConfigReadResult r = ReadConfigFile(dir.Path("KW.CNF"), mapName, s);
    ASSERT_EQ(r.status, ConfigReadStatus::kRead) << int(c.stored);
    EXPECT_EQ(s.screenMode, c.expected) << int(c.stored);
    EXPECT_EQ(r.screenModeChanged, c.expected != kScreenMode80x28) << int(c.stored);
    // The rest of the record is taken over all the same.
    EXPECT_EQ(mapName, "ANDERS");
    EXPECT_EQ(s.dailyDrivingLimit, 16);
  }
}

}  // namespace
}  // namespace kw
