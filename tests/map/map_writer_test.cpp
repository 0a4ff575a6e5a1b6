/*
 * Compares the writer's output with bytes laid out by hand, and checks that it accepts the limits
 * of the format and refuses values beyond them. A refusal gives an error with the place and
 * connection at fault and leaves the output empty. Writing to disk has to give the same bytes as
 * building in memory.
 */
#include "map/map_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kw {
namespace {

TEST(BuildMapBytes, WritesTheExactFileLayout) {
  const std::vector<MapWriterPlace> places = {
      {"Ab", {{2, 0x1234, 5, "A1"}}},
      {"C+", {}},
  };
  std::string bytes;
  ASSERT_TRUE(BuildMapBytes(places, bytes).ok());
  // The first record starts at 2 + 2 * 4 = 10 (0x0A) and takes 3 + 5 + 3 = 11 bytes, so the second
  // starts at 21 (0x15). The length 24 is given because the text holds 0 bytes, and the literal is
  // split after the type byte so that the A of A1 isn't read as a hex digit.
  const std::string expected(
      "\x02\x00"
      "\x0A\x00\x00\x00"
      "\x15\x00\x00\x00"
      "Ab\0"
      "\x02\x00\x34\x12\x05"
      "A1\0"
      "C+\0",
      24);
  EXPECT_EQ(bytes, expected);
  std::vector<std::uint8_t> vec;
  ASSERT_TRUE(BuildMapBytes(places, vec).ok());
  EXPECT_EQ(std::string(vec.begin(), vec.end()), expected);
}

TEST(WriteMapFile, FileHoldsTheBuiltBytesAndReplacesAnOldOne) {
  test::TempDir dir;
  const std::vector<MapWriterPlace> places = {{"X", {{1, 7, 28, ""}}}};
  ASSERT_TRUE(dir.WriteFile("k.MAP", "old content"));
  ASSERT_TRUE(WriteMapFile(dir.Path("k.MAP"), places).ok());
  std::string bytes;
  ASSERT_TRUE(BuildMapBytes(places, bytes).ok());
  EXPECT_EQ(dir.ReadFile("k.MAP"), bytes);
}

TEST(WriteMapFile, ReportsADirectoryThatCannotBeWritten) {
  test::TempDir dir;
  // The parent directory doesn't exist, so the file can't be created and the result carries a
  // system error number.
  const MapWriteResult r = WriteMapFile(dir.Path("fehlt/k.MAP"), {{"X", {}}});
  EXPECT_EQ(r.error, MapWriteError::kCannotWrite);
  EXPECT_NE(r.errorNumber, 0);
}

// place and connection count from 1; 0 means that the fault belongs to no single one, as with five
// connections, where only the place is given.
struct RefusalCase {
  const char* what;
  std::vector<MapWriterPlace> places;
  MapWriteError error;
  std::size_t place;
  std::size_t connection;
};

TEST(BuildMapBytes, RefusesWhatIsOutsideTheFormat) {
  const MapWriterPlace ok{"P", {}};
  const std::vector<RefusalCase> cases = {
      {"no places", {}, MapWriteError::kNoPlaces, 0, 0},
      {"16384 places", std::vector<MapWriterPlace>(16384, ok), MapWriteError::kTooManyPlaces, 0, 0},
      {"name of 41", {ok, {std::string(41, 'n'), {}}}, MapWriteError::kNameTooLong, 2, 0},
      {"0 byte in a name", {{std::string("a\0b", 3), {}}}, MapWriteError::kNameHasZeroByte, 1, 0},
      {"road name of 17", {{"P", {{1, 1, 0, std::string(17, 'r')}}}}, MapWriteError::kRoadNameTooLong, 1, 1},
      {"0 byte in a road name", {{"P", {{1, 1, 0, std::string("\0", 1)}}}}, MapWriteError::kRoadNameHasZeroByte, 1, 1},
      {"five connections", {{"P", std::vector<MapWriterConnection>(5, {1, 1, 0, ""})}},
       MapWriteError::kTooManyConnections, 1, 0},
      {"road type 29", {{"P", {{1, 1, 0, ""}, {1, 1, 29, ""}}}}, MapWriteError::kRoadTypeOutOfRange, 1, 2},
      {"neighbour 0", {{"P", {{0, 1, 0, ""}}}}, MapWriteError::kNeighbourOutOfRange, 1, 1},
      {"neighbour N + 1", {ok, {"Q", {{3, 1, 0, ""}}}}, MapWriteError::kNeighbourOutOfRange, 2, 1},
  };
  for (const auto& c : cases) {
    // The old content must be gone after a refusal, so no caller can take it for a map.
    std::string bytes = "stale";
    const MapWriteResult r = BuildMapBytes(c.places, bytes);
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(r.place, c.place) << c.what;
    EXPECT_EQ(r.connection, c.connection) << c.what;
    EXPECT_TRUE(bytes.empty()) << c.what;
    EXPECT_FALSE(DescribeMapWriteError(r).empty());
  }
}

// Several links to the same place and a link from a place to itself are accepted too.
TEST(BuildMapBytes, AcceptsEveryLimitExactly) {
  const std::vector<MapWriterPlace> places = {
      {std::string(40, 'n'),
       {{2, 65535, 28, std::string(16, 'r')},
        {2, 0, 0, std::string(16, 'r')},
        {1, 1, 1, std::string(16, 'r')},
        {2, 2, 2, std::string(16, 'r')}}},
      {"Q", {}},
  };
  std::string bytes;
  ASSERT_TRUE(BuildMapBytes(places, bytes).ok());
  // The longest possible record: 41 + 4 x 22 = 129 bytes.
  EXPECT_EQ(bytes.size(), 2u + 8u + 129u + 2u);
}

}  // namespace
}  // namespace kw
