/*
 * The generator builds maps from a seed and a number of places, and these tests check the result
 * in three forms: as bytes through CheckMapBytes, as a draft, and as a file opened with the
 * program's own map reader. The same options must give the same map, which the file test uses by
 * generating the draft a second time to compare names.
 */
#include "kwmap/synthetic_map.h"

#include <gtest/gtest.h>

#include <set>

#include "kwmap/map_check.h"
#include "map/map_file.h"

namespace kw {
namespace {

TEST(SyntheticMap, IsASoundConnectedMapOfTheRequestedSize) {
  struct Case {
    std::uint64_t seed;
    std::size_t places;
  };
  // The sizes run from the smallest map, a single place, to the largest the format allows, 16383.
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 50}, Case{4, 3000}, Case{5, 16383}}) {
    SyntheticMapOptions options;
    options.seed = c.seed;
    options.placeCount = c.places;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(GenerateSyntheticMap(options, bytes)) << c.places;
    const MapCheckReport r = CheckMapBytes(bytes);
    EXPECT_TRUE(r.faults.empty()) << c.places << ": " << (r.faults.empty() ? "" : r.faults[0]);
    ASSERT_EQ(r.map.size(), c.places);
    // Each place must be reachable by car, so a part joined only by other means would fail here.
    EXPECT_EQ(r.reachableByCar, c.places);
    // Small maps are left out because two places joined by one road cannot reach an average of 2.
    if (c.places >= 50) {
      const double average = static_cast<double>(r.connections) / static_cast<double>(c.places);
      EXPECT_GE(average, 2.0) << c.places;
      EXPECT_LE(average, 4.0) << c.places;
    }
  }
}

TEST(SyntheticMap, SameSeedSameBytesOtherSeedOtherMap) {
  SyntheticMapOptions options;
  options.placeCount = 800;
  std::vector<std::uint8_t> a, b, c;
  options.seed = 42;
  ASSERT_TRUE(GenerateSyntheticMap(options, a));
  // The second call uses unchanged options, so it also shows that no state is carried over from
  // the first.
  ASSERT_TRUE(GenerateSyntheticMap(options, b));
  options.seed = 43;
  ASSERT_TRUE(GenerateSyntheticMap(options, c));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(SyntheticMap, RefusesSizesOutsideTheFormat) {
  for (const std::size_t places : {std::size_t{0}, std::size_t{16384}, std::size_t{100000}}) {
    SyntheticMapOptions options;
    options.placeCount = places;
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(GenerateSyntheticMap(options, bytes)) << places;
    // The draft generator has no error result; an empty draft is its refusal.
    EXPECT_TRUE(GenerateSyntheticDraft(options).empty()) << places;
  }
}

TEST(SyntheticMap, MixesRoadTypesAndNameKinds) {
  SyntheticMapOptions options;
  options.seed = 9;
  options.placeCount = 5000;
  const DraftMap map = GenerateSyntheticDraft(options);
  std::set<int> classes;
  std::set<int> special;
  std::size_t parts = 0, signposted = 0, junctions = 0, one_way = 0;
  for (std::size_t k = 0; k < map.size(); ++k) {
    const DraftPlace& p = map[k];
    // The comparisons add 0 or 1, so each of these counts places, and one place can count in
    // several.
    parts += p.name.find('$') != std::string::npos;
    signposted += !p.name.empty() && p.name.back() == '+';
    junctions += p.name.find(" Dreieck ") != std::string::npos || p.name.find(" Kreuz ") != std::string::npos;
    for (const DraftConnection& c : p.connections) {
      // Types 0 to 24 form five groups of five, so type 13 falls into group 13 / 5 = 2. Types from
      // 25 up are collected one by one.
      if (c.roadType < 25) classes.insert(c.roadType / 5);
      else special.insert(c.roadType);
      // A connection is one-way if the neighbour has none leading back. k counts from 0 and
      // neighbours from 1, hence k + 1 here and neighbour - 1 as the index.
      bool back = false;
      for (const DraftConnection& d : map[c.neighbour - 1].connections) back = back || d.neighbour == k + 1;
      one_way += !back;
    }
  }
  EXPECT_EQ(classes, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(special, (std::set<int>{25, 26, 27, 28}));
  EXPECT_GT(parts, 20u);
  EXPECT_GT(signposted, 100u);
  EXPECT_GT(junctions, 50u);
  EXPECT_GT(one_way, 10u);
}

TEST(SyntheticMap, WritesAFileTheProgramReads) {
  SyntheticMapOptions options;
  options.placeCount = 300;
  const std::string path = ::testing::TempDir() + "kwmap_synthetic_test.MAP";
  std::string error;
  ASSERT_TRUE(WriteSyntheticMap(options, path, error)) << error;
  MapFile map;
  // OpenMapFile takes the path without its extension, so the four characters of ".MAP" are cut
  // off.
  ASSERT_EQ(OpenMapFile(map, path.substr(0, path.size() - 4)), MapOpenStatus::kOk);
  LoadMapIndex(map);
  EXPECT_EQ(map.placeCount, 300);
  const DraftMap draft = GenerateSyntheticDraft(options);
  // Place k of the file is draft[k - 1]. The raw names are compared, with endings such as + still
  // on them.
  for (PlaceId k = 1; k <= 300; ++k) EXPECT_EQ(ReadRawName(map, k).str(), draft[k - 1].name);
  CloseMapFile(map);
  FreeMapTables(map);
  std::remove(path.c_str());
  options.placeCount = 0;
  EXPECT_FALSE(WriteSyntheticMap(options, path, error));
}

}  // namespace
}  // namespace kw
