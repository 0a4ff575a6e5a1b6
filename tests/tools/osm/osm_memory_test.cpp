// The importer's memory follows the size of the extract: a tiny extract whose
// land-use area spans the world imports within a small heap, and an extract
// that does not fit into the memory gives a message instead of an exception.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "heap_limit.h"
#include "kwmap/import/osm_import.h"

namespace kw {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::string Node(long id, const char* lat, const char* lon, const std::string& tags = "") {
  const std::string head = "<node id=\"" + std::to_string(id) + "\" lat=\"" + lat + "\" lon=\"" + lon + "\"";
  return tags.empty() ? head + "/>\n" : head + ">" + tags + "</node>\n";
}

std::string Village(const char* name) {
  return std::string("<tag k=\"place\" v=\"village\"/><tag k=\"name\" v=\"") + name + "\"/>";
}

// Two villages on a road from (lat1, lon1) to (lat2, lon2), inside a
// residential ring with the corners given (south, west, north, east).
std::string Extract(const char* lat1, const char* lon1, const char* lat2, const char* lon2,
                    const std::vector<const char*>& ring) {
  std::string x = "<osm version=\"0.6\">\n";
  x += Node(1, lat1, lon1) + Node(2, lat2, lon2);
  x += Node(3, lat1, lon1, Village("Aue")) + Node(4, lat2, lon2, Village("Berg"));
  x += Node(11, ring[0], ring[1]) + Node(12, ring[0], ring[3]) + Node(13, ring[2], ring[3]) + Node(14, ring[2], ring[1]);
  x += "<way id=\"1\"><nd ref=\"1\"/><nd ref=\"2\"/><tag k=\"highway\" v=\"secondary\"/></way>\n";
  x += "<way id=\"2\"><nd ref=\"11\"/><nd ref=\"12\"/><nd ref=\"13\"/><nd ref=\"14\"/><nd ref=\"11\"/>"
       "<tag k=\"landuse\" v=\"residential\"/></way>\n</osm>\n";
  return x;
}

struct RingCase {
  const char* what;
  std::string extract;
  std::string nearRing;  // the same roads in a ring just around them
};

TEST(OsmImportMemory, LandUseAroundTheWorldNeedsLittleMemory) {
  const std::vector<const char*> world = {"-90", "-180", "90", "180"};
  const RingCase cases[] = {
      {"short road", Extract("50.0", "11.5", "50.01", "11.5", world),
       Extract("50.0", "11.5", "50.01", "11.5", {"49.99", "11.49", "50.02", "11.51"})},
      {"road across the world", Extract("-89.0", "-179.0", "89.0", "179.0", world),
       Extract("-89.0", "-179.0", "89.0", "179.0", {"-89.5", "-179.5", "89.5", "179.5"})},
  };
  for (const RingCase& c : cases) {
    OsmImportResult near;
    ASSERT_TRUE(ImportOsmBytes(c.nearRing, OsmImportOptions{}, near)) << c.what << ": " << near.error;
    ASSERT_FALSE(near.map.empty()) << c.what;
    ASSERT_FALSE(near.map[0].connections.empty()) << c.what;
    OsmImportResult r;
    {
      const test::HeapLimit limit(256 * kMiB);
      ASSERT_TRUE(ImportOsmBytes(c.extract, OsmImportOptions{}, r)) << c.what << ": " << r.error;
    }
    ASSERT_EQ(r.map.size(), near.map.size()) << c.what;
    ASSERT_FALSE(r.map[0].connections.empty()) << c.what;
    // The road lies in the built-up area either way.
    EXPECT_EQ(r.map[0].connections[0].roadType, near.map[0].connections[0].roadType) << c.what;
  }
}

TEST(OsmImportMemory, ExtractLargerThanTheMemoryGivesAMessage) {
  // One road of two million nodes (OpenStreetMap allows 2000).
  std::string x = "<osm version=\"0.6\">\n<way id=\"1\">";
  for (long id = 1; id <= 2'000'000; ++id) x += "<nd ref=\"" + std::to_string(id) + "\"/>";
  x += "<tag k=\"highway\" v=\"secondary\"/></way>\n</osm>\n";
  OsmImportResult r;
  bool imported = true;
  {
    const test::HeapLimit limit(48 * kMiB);
    imported = ImportOsmBytes(x, OsmImportOptions{}, r);
  }
  EXPECT_FALSE(imported);
  EXPECT_EQ(r.error, "not enough memory to read the extract");
}

// A street grid of side x side crossings about 110 m apart, a secondary road
// on every tenth line, a village every ten crossings: more crossings than a
// map has places for, so the streets are thinned.
std::string StreetGrid(int side) {
  std::string x = "<osm version=\"0.6\">\n";
  char at[64];
  const auto id = [side](int i, int j) { return std::to_string(i * side + j + 1); };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      std::snprintf(at, sizeof at, "%.7f\" lon=\"%.7f", 50.0 + 0.001 * i, 11.0 + 0.0015 * j);
      x += "<node id=\"" + id(i, j) + "\" lat=\"" + at + "\"/>\n";
    }
  for (int i = 5; i < side; i += 10)
    for (int j = 5; j < side; j += 10) {
      std::snprintf(at, sizeof at, "%.7f\" lon=\"%.7f", 50.0 + 0.001 * i + 0.0002, 11.0 + 0.0015 * j + 0.0003);
      x += "<node id=\"" + std::to_string(10'000'000 + i * side + j) + "\" lat=\"" + at + "\">" +
           Village(("Dorf " + std::to_string(i * side + j)).c_str()) + "</node>\n";
    }
  int way = 0;
  for (int dir = 0; dir < 2; ++dir)
    for (int line = 0; line < side; ++line)
      for (int start = 0; start + 1 < side; start += 25) {
        x += "<way id=\"" + std::to_string(++way) + "\">";
        for (int k = start; k <= std::min(start + 25, side - 1); ++k)
          x += "<nd ref=\"" + (dir == 0 ? id(line, k) : id(k, line)) + "\"/>";
        x += std::string("<tag k=\"highway\" v=\"") + (line % 10 == 3 ? "secondary" : "residential") + "\"/></way>\n";
      }
  return x + "</osm>\n";
}

TEST(OsmImportMemory, ThinnedStreetGridNeedsLittleMemoryPerCrossing) {
  // 90,000 crossings, 180,000 segments: the road graph, the search that
  // thins the streets and the reductions take some 80 bytes a crossing
  // besides the map of 16,383 places itself (about 22 MB in all), not the
  // 500 that a graph of vectors and strings per node takes.
  const std::string x = StreetGrid(300);
  OsmImportOptions options;
  options.keepGraph = false;
  OsmImportResult r;
  bool imported = false;
  {
    const test::HeapLimit limit(32 * kMiB);
    imported = ImportOsmBytes(x, options, r);
  }
  ASSERT_TRUE(imported) << r.error;
  EXPECT_TRUE(r.stats.classThinned);
  EXPECT_LE(r.map.size(), 16383u);
}

}  // namespace
}  // namespace kw
