// The positions the importer gives the places: the OSM node a place stands
// for, read back from the extract with libosmium; a point that splits an
// over-long connection lies on it. The coordinates file of `kwmap import`
// belongs to its map.
#include <gtest/gtest.h>

#include <osmium/handler.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/visitor.hpp>

#include <map>
#include <string>
#include <vector>

#include "kwmap/coordinates_check.h"
#include "kwmap/import/osm_import.h"
#include "kwmap/map_check.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

// Every node's position of an extract, by its OSM id.
std::map<std::int64_t, GeoPosition> NodePositions(const osmium::io::File& file) {
  struct Handler : osmium::handler::Handler {
    std::map<std::int64_t, GeoPosition> positions;
    void node(const osmium::Node& n) {
      // A node without a valid location gets no entry, so a place that stands for it fails the
      // lookup by id in ExpectPlacesAtTheirNodes.
      if (n.location().valid()) positions[n.id()] = GeoFromDegrees(n.location().lat(), n.location().lon());
    }
  } handler;
  osmium::io::Reader reader(file, osmium::osm_entity_bits::node);
  osmium::apply(reader, handler);
  reader.close();
  // The map is a member of a local object, so a plain return would copy it; the move hands it
  // over.
  return std::move(handler.positions);
}

// Returns void because the ASSERT macros leave the function with a bare return; the number of
// split points therefore comes back through `splits`.
void ExpectPlacesAtTheirNodes(const OsmImportResult& r, const std::map<std::int64_t, GeoPosition>& nodes,
                              std::size_t& splits) {
  ASSERT_EQ(r.placeNode.size(), r.map.size());
  splits = 0;
  for (std::size_t k = 0; k < r.map.size(); ++k) {
    ASSERT_TRUE(r.map[k].position.has_value()) << k + 1;
    // A negative entry marks a place that stands for no graph node, here a point that splits a
    // connection. It has no OSM position to compare with, so it is only counted and the caller
    // decides how many there may be.
    if (r.placeNode[k] < 0) {
      ++splits;
      continue;
    }
    // placeNode holds an index into graph.nodes, not an OSM id, so the id is looked up there
    // before it can be used as a key of `nodes`.
    const std::int64_t id = r.graph.nodes[static_cast<std::size_t>(r.placeNode[k])].osmId;
    ASSERT_TRUE(nodes.count(id)) << id;
    // The stored units are 1/10,000,000 degree, OSM's own precision.
    EXPECT_EQ(*r.map[k].position, nodes.at(id)) << "place " << k + 1 << ", node " << id;
  }
}

// The ferry from node 1 to node 3 spans 7 degrees of latitude, about 778 km, which is too long for
// one connection. The towns 100 and 101 belong to no way; they share their positions with the road
// nodes 2 and 4.
const char* kFerryExtract =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n"
    "<node id=\"1\" lat=\"40.0000000\" lon=\"11.5000000\"/>\n"
    "<node id=\"2\" lat=\"40.0010000\" lon=\"11.5000000\"/>\n"
    "<node id=\"3\" lat=\"47.0000000\" lon=\"11.5000000\"/>\n"
    "<node id=\"4\" lat=\"47.0010000\" lon=\"11.5000000\"/>\n"
    "<node id=\"100\" lat=\"40.0010000\" lon=\"11.5000000\"><tag k=\"place\" v=\"town\"/>"
    "<tag k=\"name\" v=\"Sudhafen\"/></node>\n"
    "<node id=\"101\" lat=\"47.0010000\" lon=\"11.5000000\"><tag k=\"place\" v=\"town\"/>"
    "<tag k=\"name\" v=\"Nordhafen\"/></node>\n"
    "<way id=\"10\"><nd ref=\"1\"/><nd ref=\"2\"/><tag k=\"highway\" v=\"residential\"/></way>\n"
    "<way id=\"11\"><nd ref=\"3\"/><nd ref=\"4\"/><tag k=\"highway\" v=\"residential\"/></way>\n"
    "<way id=\"12\"><nd ref=\"1\"/><nd ref=\"3\"/><tag k=\"route\" v=\"ferry\"/></way>\n"
    "</osm>\n";

TEST(OsmCoordinatesTest, PlacesLieAtTheirNodesAndSplitPointsOnTheirConnection) {
  const std::string xml = kFerryExtract;
  OsmImportResult r;
  ASSERT_TRUE(ImportOsmBytes(xml, {}, r)) << r.error;
  std::size_t splits = 0;
  // The file object reads straight from the memory of `xml`, which must outlive it. With no file
  // name to tell the format, "osm" names it.
  ExpectPlacesAtTheirNodes(r, NodePositions(osmium::io::File(xml.data(), xml.size(), "osm")), splits);
  ASSERT_EQ(splits, 1u);
  for (std::size_t k = 0; k < r.map.size(); ++k) {
    if (r.placeNode[k] >= 0) continue;
    // Halfway along the meridian between the two harbours.
    EXPECT_EQ(r.map[k].position->lon, 115000000);
    // (40 + 47) / 2 = 43.5; the tolerance of 0.01 degree is about 1.1 km.
    EXPECT_NEAR(LatDegrees(*r.map[k].position), 43.5, 0.01);
  }
}

TEST(OsmCoordinatesTest, TheBayreuthExtractGivesEveryPlaceItsNodesPosition) {
  const std::string extract = std::string(KW_SOURCE_DIR) + "/data/osm/north-bayreuth.osm.gz";
  OsmImportResult r;
  ASSERT_TRUE(ImportOsmFile(extract, {}, r)) << r.error;
  std::size_t splits = 0;
  ExpectPlacesAtTheirNodes(r, NodePositions(osmium::io::File(extract)), splits);
  // With no split points, no place was skipped, so the position of each one was compared with its
  // node.
  EXPECT_EQ(splits, 0u);
}

TEST(OsmCoordinatesTest, TheCommandWritesCoordinatesThatBelongToItsMap) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("ferry.osm", kFerryExtract));
  std::string input = dir.Path("ferry.osm");
  std::string output = dir.Path("FERRY.MAP");
  // The arguments point into `input` and `output`, so both strings must stay alive and unchanged
  // until RunOsmImport returns.
  std::vector<char*> args = {input.data(), const_cast<char*>("-o"), output.data()};
  std::ostringstream err;
  ASSERT_EQ(RunOsmImport(args, err), 0) << err.str();
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(ReadWholeFile(output, 1 << 20, bytes, error)) << error;
  const MapCheckReport report = CheckMapBytes(bytes);
  ASSERT_TRUE(report.decoded);
  // Only the map's name was passed to the command; the coordinates are expected beside it under
  // the same base name, and are checked against the places decoded from the written map.
  const CoordinatesCheck geo = CheckCoordinatesFile(dir.Path("FERRY.GEO"), report.map);
  EXPECT_TRUE(geo.present);
  EXPECT_TRUE(geo.faults.empty()) << geo.faults.front();
  EXPECT_EQ(geo.coordinates.positions.size(), report.map.size());
}

}  // namespace
}  // namespace kw
