/*
 * Checks the coordinates file kept beside a map: its byte layout, the refusal of damaged input,
 * the range and text of positions, and whether the file belongs to the open map. The first tests
 * pass Sample() through EncodeCoordinates and DecodeCoordinates in memory. The fixture tests write
 * a map to a temporary directory, put an encoded file next to it and let LoadPlaceCoordinates
 * judge it by place count and name checksum.
 */
#include "map/place_coordinates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/map_writer.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace kw {
namespace {

using test::TempDir;
using test::WriteTestMap;

// Each road is entered at both of its ends with the same length: 12000 between places 1 and 2,
// 6500 between 2 and 3.
std::vector<MapWriterPlace> ThreePlaces() {
  return {{"Bremen", {{2, 12000, 0, "A1"}}}, {"Hamburg", {{1, 12000, 0, "A1"}, {3, 6500, 10, "B75"}}},
          {"Lübeck", {{2, 6500, 10, "B75"}}}};
}

// A view without a copy, so the string has to outlive the span.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

PlaceCoordinates Sample() {
  PlaceCoordinates c;
  c.checksum = 0x12345678u;
  c.positions = {GeoFromDegrees(53.0793, 8.8017), GeoFromDegrees(53.5507, 9.993), GeoFromDegrees(-33.8688, -151.2093)};
  return c;
}

TEST(PlaceCoordinates, EncodesTheDocumentedLayoutAndReadsItBack) {
  const std::string bytes = EncodeCoordinates(Sample());
  ASSERT_EQ(bytes.size(), kCoordinatesHeaderBytes + 3 * kCoordinatesBytesPerPlace);
  EXPECT_EQ(bytes.substr(0, 4), "KWGE");
  // The explicit length keeps the zero byte, at which a plain literal would end.
  EXPECT_EQ(bytes.substr(4, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(bytes.substr(6, 2), std::string("\x03\x00", 2));
  EXPECT_EQ(bytes.substr(8, 4), "\x78\x56\x34\x12");
  // 53.0793 degrees = 530793000 = 0x1FA34228, little-endian.
  EXPECT_EQ(bytes.substr(12, 4), "\x28\x42\xA3\x1F");
  PlaceCoordinates back;
  std::string why;
  ASSERT_TRUE(DecodeCoordinates(Bytes(bytes), back, why)) << why;
  EXPECT_EQ(back.checksum, 0x12345678u);
  EXPECT_EQ(back.positions, Sample().positions);
  // at() counts places from one, so this is positions[2]; -33.8688 degrees are -338688000 units of
  // 1e-7 degree.
  EXPECT_EQ(back.at(3).lat, -338688000);
}

TEST(PlaceCoordinates, RefusesDamagedFiles) {
  const std::string good = EncodeCoordinates(Sample());
  const auto with = [&](std::size_t at, std::string_view patch) {
    std::string b = good;
    b.replace(at, patch.size(), patch);
    return b;
  };
  struct Case {
    std::string bytes;
    const char* why;
  };
  // Eleven bytes end just before the first position at offset 12. The bytes 00 40 read as 0x4000 =
  // 16384, and eight extra bytes are one place more than the count of 3. Offset 12 + 8 + 4 is the
  // longitude of place 2.
  const std::vector<Case> cases = {
      {"", "not a coordinates file"},
      {good.substr(0, 11), "not a coordinates file"},
      {with(0, "KWGX"), "not a coordinates file"},
      {with(4, std::string("\x02\x00", 2)), "version 2"},
      {with(6, std::string("\x00\x00", 2)), "place count 0"},
      {with(6, std::string("\x00\x40", 2)), "place count 16384"},
      {good.substr(0, good.size() - 1), "file size"},
      {good + std::string(8, '\0'), "file size"},
      // Latitude 90.0000001 degrees, longitude -180.0000001 degrees.
      {with(12, std::string("\x01\xE9\xA4\x35", 4)), "place 1: position outside"},
      {with(12 + 8 + 4, std::string("\xFF\x2D\xB6\x94", 4)), "place 2: position outside"},
  };
  for (const Case& c : cases) {
    PlaceCoordinates out;
    std::string why;
    EXPECT_FALSE(DecodeCoordinates(Bytes(c.bytes), out, why)) << c.why;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    // In the last case place 1 is still good, yet nothing of it may reach the output.
    EXPECT_TRUE(out.empty());
  }
}

TEST(PlaceCoordinates, PositionsAndTheirText) {
  EXPECT_TRUE(GeoPositionValid(GeoFromDegrees(90, 180)));
  EXPECT_TRUE(GeoPositionValid(GeoFromDegrees(-90, -180)));
  EXPECT_FALSE(GeoPositionValid(GeoFromDegrees(90.0000001, 0)));
  EXPECT_FALSE(GeoPositionValid(GeoFromDegrees(0, -180.0000001)));
  // Too large for 32 bits: the conversion must end in an invalid position, not wrap round to a
  // valid one.
  EXPECT_FALSE(GeoPositionValid(GeoFromDegrees(1e300, 0)));
  EXPECT_FALSE(GeoPositionValid(GeoFromDegrees(0, -1e300)));
  // Seven decimals are rounded to six: 535507349 goes up, -5 is half a step and goes away from
  // zero, and -4 becomes zero without a minus sign.
  const std::vector<std::pair<std::int32_t, std::string>> texts = {
      {0, "0.000000"},          {535507300, "53.550730"}, {535507349, "53.550735"},
      {-4, "0.000000"},         {-5, "-0.000001"},        {-1512093000, "-151.209300"},
      {1800000000, "180.000000"}};
  for (const auto& [units, text] : texts) EXPECT_EQ(GeoDegreesText(units), text) << units;
  // Hamburg - München, about 612 km as the crow flies.
  EXPECT_NEAR(GeoDistanceKm(GeoFromDegrees(53.5507, 9.993), GeoFromDegrees(48.1374, 11.5755)), 612.0, 2.0);
}

// The ending .map in upper or lower case is replaced; another ending, or a name that is nothing
// but .MAP, stays and .GEO is added.
TEST(PlaceCoordinates, PathBesideTheMap) {
  EXPECT_EQ(CoordinatesPathFor("maps/kwdata.MAP"), "maps/kwdata.GEO");
  EXPECT_EQ(CoordinatesPathFor("maps/kwdata.map"), "maps/kwdata.GEO");
  EXPECT_EQ(CoordinatesPathFor("maps/kwdata"), "maps/kwdata.GEO");
  EXPECT_EQ(CoordinatesPathFor("kwdata.MAPS"), "kwdata.MAPS.GEO");
  EXPECT_EQ(CoordinatesPathFor(".MAP"), ".MAP.GEO");
}

class CoordinatesBesideMap : public ::testing::Test {
 protected:
  void SetUp() override {
    base = WriteTestMap(dir, "karte", ThreePlaces());
    ASSERT_EQ(OpenMapFile(map, base), MapOpenStatus::kOk);
    LoadMapIndex(map);
  }
  void TearDown() override {
    FreeMapTables(map);
    CloseMapFile(map);
  }
  PlaceCoordinates ForTheMap() {
    PlaceCoordinates c = Sample();
    c.checksum = PlaceNameChecksum(map);
    return c;
  }

  TempDir dir;
  std::string base;
  MapFile map;
};

TEST_F(CoordinatesBesideMap, BelongToTheMapOrNot) {
  PlaceCoordinates out;
  std::string why;
  EXPECT_EQ(LoadPlaceCoordinates(map, out, why), CoordinatesStatus::kMissing);
  ASSERT_TRUE(dir.WriteFile("karte.GEO", EncodeCoordinates(ForTheMap())));
  ASSERT_EQ(LoadPlaceCoordinates(map, out, why), CoordinatesStatus::kOk) << why;
  EXPECT_EQ(out.positions, Sample().positions);

  // The coordinates of a map with other names, or with another place count.
  PlaceCoordinates other = Sample();
  // 'Hamburg+' replaces 'Hamburg' while the count stays three, so the checksum has to tell the
  // maps apart.
  other.checksum = PlaceNameChecksum(3, [](std::size_t k) { return k == 2 ? "Hamburg+" : k == 1 ? "Bremen" : "Lübeck"; });
  ASSERT_TRUE(dir.WriteFile("karte.GEO", EncodeCoordinates(other)));
  EXPECT_EQ(LoadPlaceCoordinates(map, out, why), CoordinatesStatus::kOtherMap);
  EXPECT_TRUE(out.empty());
  // Here the checksum fits and the count, 2 against 3, does not.
  PlaceCoordinates fewer = ForTheMap();
  fewer.positions.pop_back();
  ASSERT_TRUE(dir.WriteFile("karte.GEO", EncodeCoordinates(fewer)));
  EXPECT_EQ(LoadPlaceCoordinates(map, out, why), CoordinatesStatus::kOtherMap);

  // The magic is right but the header is cut short: damaged, not missing.
  ASSERT_TRUE(dir.WriteFile("karte.GEO", "KWGE"));
  EXPECT_EQ(LoadPlaceCoordinates(map, out, why), CoordinatesStatus::kDamaged);
  EXPECT_NE(why.find("not a coordinates file"), std::string::npos) << why;
}

TEST_F(CoordinatesBesideMap, StayWithTheMapWhenARoadTypeIsChanged) {
  ASSERT_TRUE(dir.WriteFile("karte.GEO", EncodeCoordinates(ForTheMap())));
  // The checksum covers names, so a changed road type leaves it equal and the file still loads.
  const std::uint32_t before = PlaceNameChecksum(map);
  ASSERT_EQ(WriteRoadType(map, 2, 2, 15), RoadTypeWrite::kWritten);
  EXPECT_EQ(PlaceNameChecksum(map), before);
  PlaceCoordinates out;
  std::string why;
  EXPECT_EQ(LoadPlaceCoordinates(map, out, why), CoordinatesStatus::kOk) << why;
}

}  // namespace
}  // namespace kw
