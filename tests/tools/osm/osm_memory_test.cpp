// The importer's memory follows the size of the extract: a tiny extract whose
// land-use area spans the world imports within a small heap, and an extract
// that does not fit into the memory gives a message instead of an exception.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kw
