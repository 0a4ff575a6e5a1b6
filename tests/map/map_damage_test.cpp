/*
 * Checks that damage in a .MAP file is found and ends the program with a report. Such a file is a
 * 16-bit count N, N 32-bit offsets from its start, then the place records. The index, record and
 * road type functions are called directly on byte strings built by the helpers here. MapDeathTest
 * writes maps to disk and opens, loads and reads them in a child process, because damage there
 * ends the process; the parent checks exit code and standard error.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "map/map_file.h"
#include "map/map_writer.h"
#include "platform/fatal.h"
#include "platform/system.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace kw {
namespace {

// The span points into `s` and copies nothing, so the string must outlive it; a temporary lives
// long enough when the span is used within the same full expression.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Low byte first, as the map stores its numbers: 16384 gives 00 40.
std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A header of N = offsets.size() followed by `body`.
std::string MapBytes(const std::vector<std::uint32_t>& offsets, const std::string& body) {
  // The offsets are written as given, so a case can pass wrong ones. The header takes 2 + 4N
  // bytes: records start at 6 for one place and at 10 for two.
  std::string s = Le16(static_cast<unsigned>(offsets.size()));
  for (auto o : offsets) s += Le32(o);
  return s + body;
}

struct IndexCase {
  const char* what;
  std::string file;
  MapDamage damage;
};

TEST(CheckMapIndex, FindsEveryDamageTheOffsetTableShows) {
  const std::string a("A\0", 2);
  // With one place the table ends at 6 and the file at 8, so offsets 5 and 8 are both refused. A
  // record may have 129 bytes: a name of 40 and its 0 byte, plus four connections of 5 + 16 + 1 =
  // 22. The file with 16384 places is long enough for its table, so the count is the damage, not
  // the length.
  const std::vector<IndexCase> cases = {
      {"empty file", "", MapDamage::kTruncated},
      {"one byte", std::string("\x01", 1), MapDamage::kTruncated},
      {"no places", MapBytes({}, a), MapDamage::kNoPlaces},
      {"too many places", Le16(16384) + std::string(4 * 16384 + 2, '\0'), MapDamage::kTooManyPlaces},
      {"table cut short", Le16(3) + Le32(14), MapDamage::kTruncated},
      {"offset inside the table", MapBytes({5}, a), MapDamage::kOffsetOutOfRange},
      {"offset at the end", MapBytes({8}, a), MapDamage::kOffsetOutOfRange},
      {"offset past the end", MapBytes({10, 0xFFFFFFF0u}, a + a), MapDamage::kOffsetOutOfRange},
      {"offsets descending", MapBytes({12, 10}, a + a), MapDamage::kOffsetsOutOfOrder},
      {"offsets equal", MapBytes({10, 10}, a + a), MapDamage::kOffsetsOutOfOrder},
      {"middle record too long", MapBytes({10, 140}, std::string(130, 'x') + a), MapDamage::kRecordTooLong},
      {"last record too long", MapBytes({6}, std::string(130, 'x')), MapDamage::kRecordTooLong},
      {"sound", MapBytes({10, 12}, a + a), MapDamage::kNone},
      {"last record of 129 bytes", MapBytes({6}, std::string(129, 'x')), MapDamage::kNone},
  };
  for (const auto& c : cases) {
    std::vector<std::uint32_t> offsets;
    EXPECT_EQ(CheckMapIndex(Bytes(c.file), offsets), c.damage) << c.what;
  }
}

TEST(CheckMapIndex, AcceptsTheLargestMap) {
  std::vector<MapWriterPlace> places(kMaxPlaces, MapWriterPlace{"P", {}});
  places.back().connections.push_back({static_cast<PlaceId>(kMaxPlaces), 1, 0, ""});
  std::string bytes;
  ASSERT_TRUE(BuildMapBytes(places, bytes).ok());
  std::vector<std::uint32_t> offsets;
  ASSERT_EQ(CheckMapIndex(Bytes(bytes), offsets), MapDamage::kNone);
  EXPECT_EQ(offsets.size(), kMaxPlaces + 1);
}

struct RecordCase {
  const char* what;
  std::string record;
  MapDamage damage;
};

TEST(DecodePlaceRecord, FindsDamageInsideARecord) {
  const std::string name("Ort\0", 4);
  // A connection is five fixed bytes, the last of them the road type, then the road name and its 0
  // byte.
  auto conn = [](unsigned neighbour, unsigned type, const std::string& road) {
    return Le16(neighbour) + Le16(100) + std::string(1, static_cast<char>(type)) + road + std::string(1, '\0');
  };
  // Decoded with N = 2, so neighbour 2 passes and 3 is refused. Cutting the B1 connection to 7
  // bytes removes just its final 0 byte. A record with no 0 byte at all, even an empty one, counts
  // as too long a name.
  const std::vector<RecordCase> cases = {
      {"empty record", "", MapDamage::kNameTooLong},
      {"name without its 0 byte", "Ort", MapDamage::kNameTooLong},
      {"name of 41 characters", std::string(41, 'n') + std::string(1, '\0'), MapDamage::kNameTooLong},
      {"connection cut after 3 bytes", name + "abc", MapDamage::kTruncated},
      {"connection without road name end", name + conn(1, 0, "B1").substr(0, 7), MapDamage::kTruncated},
      {"road name of 17 characters", name + conn(1, 0, std::string(17, 'r')), MapDamage::kRoadNameTooLong},
      {"neighbour above N", name + conn(3, 0, ""), MapDamage::kNeighbourOutOfRange},
      {"road type 29", name + conn(1, 29, ""), MapDamage::kRoadTypeOutOfRange},
      {"five connections", name + conn(1, 0, "") + conn(1, 0, "") + conn(1, 0, "") + conn(1, 0, "") + conn(1, 0, ""),
       MapDamage::kTooManyConnections},
      {"no connections", name, MapDamage::kNone},
      {"name of 40 characters", std::string(40, 'n') + std::string(1, '\0'), MapDamage::kNone},
      {"four connections", name + conn(2, 28, std::string(16, 'r')) + conn(1, 0, "") + conn(1, 0, "") + conn(0, 0, ""),
       MapDamage::kNone},
  };
  for (const auto& c : cases) {
    Place p;
    EXPECT_EQ(DecodePlaceRecord(Bytes(c.record), 2, p), c.damage) << c.what;
  }
}

TEST(RoadTypeByteOffset, SkipsTheNameAndTheConnectionsBefore) {
  const std::string record = std::string("Ort\0", 4) + Le16(1) + Le16(5) + "\x03" + std::string("AB\0", 3) + Le16(1) +
                             Le16(5) + "\x04" + std::string("\0", 1);
  // The name takes bytes 0 to 3. The first connection starts at 4, with its type at 8 and its road
  // name at 9 to 11; the second starts at 12, with its type at 16. Connections count from 1, so 0
  // finds none.
  EXPECT_EQ(RoadTypeByteOffset(Bytes(record), 1), 8);
  EXPECT_EQ(RoadTypeByteOffset(Bytes(record), 2), 16);
  EXPECT_EQ(RoadTypeByteOffset(Bytes(record), 3), -1);
  EXPECT_EQ(RoadTypeByteOffset(Bytes(record), 0), -1);
  // Nine bytes still hold the type at 8, but the road name and its end are gone, so the connection
  // is not whole.
  EXPECT_EQ(RoadTypeByteOffset(Bytes(record.substr(0, 9)), 1), -1);
}

class MapDeathTest : public ::testing::Test {
 protected:
  // Writes `bytes` as bad.MAP and returns its base name.
  std::string Write(const std::string& bytes) {
    EXPECT_TRUE(dir_.WriteFile("bad.MAP", bytes));
    return dir_.Path("bad");
  }
  static void Load(const std::string& base) {
    // Runs in the child of EXPECT_EXIT, so the handler stays out of the test process. Returning,
    // when the map does not open or loads without a stop, fails the test, since the child must
    // exit.
    test::InstallStderrFatalHandler();
    MapFile map;
    if (OpenMapFile(map, base) != MapOpenStatus::kOk) return;
    LoadMapIndex(map);
  }
  static void ReadAll(const std::string& base) {
    test::InstallStderrFatalHandler();
    MapFile map;
    if (OpenMapFile(map, base) != MapOpenStatus::kOk) return;
    LoadMapIndex(map);
    for (PlaceId k = 1; k <= map.placeCount; ++k) ReadPlace(map, k);
    // Tells a full read, 0, from a fatal stop, 1.
    std::exit(0);
  }
  test::TempDir dir_;
};

TEST_F(MapDeathTest, NoPlacesStopsWithTheFaultyMapLineAndItsReason) {
  for (const std::string& bytes : {Le16(0) + "xyz", std::string(4096, '\0')}) {
    const std::string base = Write(bytes);
    EXPECT_EXIT(Load(base), ::testing::ExitedWithCode(1), "^Datei .*/bad\\.MAP fehlerhaft!\nkeine Orte\n$");
  }
}

TEST_F(MapDeathTest, DamagedOffsetTableStopsAtLoad) {
  // In the second file 9 lies below 10 and inside the 10-byte header; in the third 6 lies inside
  // it and 400 past the end. The first line of the report is enough here.
  for (const std::string& bytes : {std::string(), Le16(2) + Le32(10) + Le32(9) + "A", MapBytes({6, 400}, "A")}) {
    const std::string base = Write(bytes);
    EXPECT_EXIT(Load(base), ::testing::ExitedWithCode(1), "^Datei .*/bad\\.MAP fehlerhaft!\n");
  }
}

TEST_F(MapDeathTest, DamagedRecordStopsWhenItIsRead) {
  // The offsets are good, 10 for Gut and 14 for Bad, so the load passes. Neighbour 9 in a map of 2
  // places shows when place 2 is decoded.
  const std::string base = Write(MapBytes({10, 14}, std::string("Gut\0Bad\0", 8) + Le16(9) + Le16(1) + "\x01" +
                                                        std::string("\0", 1)));
  EXPECT_EXIT(ReadAll(base), ::testing::ExitedWithCode(1), "fehlerhaft!\nOrt Nr\\. 2: Nachbarort nicht vorhanden");
}

TEST_F(MapDeathTest, SoundMapReadsToTheEnd) {
  // The same layout with neighbour 1, which shows that the stop above is due to the neighbour.
  const std::string base = Write(MapBytes({10, 14}, std::string("Gut\0Gut\0", 8) + Le16(1) + Le16(1) + "\x01" +
                                                        std::string("\0", 1)));
  EXPECT_EXIT(ReadAll(base), ::testing::ExitedWithCode(0), "");
}

TEST_F(MapDeathTest, AWriteErrorOnTheMapIsAFailedWriteNotAStop) {
  const std::string base = test::WriteTestMap(dir_, "karte", {{"A", {{1, 5, 3, "B1"}}}});
  // The child exits with 0 when the failed write is returned to the caller, 3 when it counts as
  // written and 2 when the map did not open. A fatal stop would give 1 and text on standard error.
  EXPECT_EXIT(
      {
        test::InstallStderrFatalHandler();
        MapFile map;
        if (OpenMapFile(map, base) != MapOpenStatus::kOk) std::exit(2);
        LoadMapIndex(map);
        map.file.Close();  // the file is gone from under the map
        std::exit(WriteRoadType(map, 1, 1, 4) == RoadTypeWrite::kWritten ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "^$");
  // The file keeps its type.
  MapFile map;
  ASSERT_EQ(OpenMapFile(map, base), MapOpenStatus::kOk);
  LoadMapIndex(map);
  EXPECT_EQ(ReadPlace(map, 1).connections[0].roadType, 3);
}

#if !defined(__SANITIZE_ADDRESS__)
// Left out under the address sanitizer, which reserves a very large address range of its own.
TEST_F(MapDeathTest, TooLittleMemoryForTheTablesStopsWithTheMemoryReport) {
  const std::string base =
      test::WriteTestMap(dir_, "gross", std::vector<MapWriterPlace>(kMaxPlaces, MapWriterPlace{"P", {}}));
  // The limit is set in the child and after the map is open, so it is the load that runs short and
  // the test process keeps its own limit. The needed size is a fixed figure and changes with the
  // size of the tables.
  EXPECT_EXIT(
      {
        test::InstallStderrFatalHandler();
        MapFile map;
        if (OpenMapFile(map, base) != MapOpenStatus::kOk) std::exit(2);
        // Leave less room in the address space than the tables need.
        const rlim_t used = static_cast<rlim_t>(AddressSpaceUsed());
        struct rlimit limit {};
        limit.rlim_cur = used + 4096;
        limit.rlim_max = RLIM_INFINITY;
        if (::setrlimit(RLIMIT_AS, &limit) != 0) std::exit(3);
        LoadMapIndex(map);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1),
      "^Vorhandener Platz: [0-9]+\nBen.+tigter Platz: 294894\nLaufzeitfehler: Zu wenig Speicherplatz vorhanden\n");
}
#endif

TEST(FatalStop, DefaultHandlerWritesUtf8ToStandardOutput) {
  // Death tests capture standard error, so the child first points standard output there. The ö
  // must arrive as its two UTF-8 bytes, C3 B6.
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        SetFatalHandler(nullptr);
        FatalStop(u8"Datei Köln.MAP fehlerhaft!"_cp, 1);
      },
      ::testing::ExitedWithCode(1), "^Datei K\xc3\xb6ln\\.MAP fehlerhaft!\n$");
}

}  // namespace
}  // namespace kw
