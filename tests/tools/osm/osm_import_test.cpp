// The importer on small extracts written for each rule: chains, one-way
// roads, branching, junction and place names, dead ends, parallel roads,
// long ferries, the place limit, every input format, and broken input.
#include "kwmap/import/osm_import.h"

#include <gtest/gtest.h>
#include <osmium/io/any_input.hpp>
#include <osmium/io/any_output.hpp>
#include <osmium/memory/buffer.hpp>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <queue>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "help/help_files.h"
#include "kwmap/import/osm_info.h"
#include "kwmap/map_check.h"
#include "map/map_file.h"
#include "map/place_names.h"
#include "text/cp437.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

// An extract written node by node and way by way.
class Extract {
 public:
  // A node at lat/lon with optional tags.
  void Node(long id, double lat, double lon, std::map<std::string, std::string> tags = {}) {
    xml_ << "<node id=\"" << id << "\" lat=\"" << Fixed(lat) << "\" lon=\"" << Fixed(lon) << "\"";
    if (tags.empty()) {
      xml_ << "/>\n";
      return;
    }
    xml_ << ">";
    for (const auto& [k, v] : tags) xml_ << "<tag k=\"" << k << "\" v=\"" << v << "\"/>";
    xml_ << "</node>\n";
  }
  void Way(long id, const std::vector<long>& nodes, std::map<std::string, std::string> tags) {
    ways_ << "<way id=\"" << id << "\">";
    for (long n : nodes) ways_ << "<nd ref=\"" << n << "\"/>";
    for (const auto& [k, v] : tags) ways_ << "<tag k=\"" << k << "\" v=\"" << v << "\"/>";
    ways_ << "</way>\n";
  }
  std::string Xml() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n" + xml_.str() + ways_.str() + "</osm>\n";
  }

 private:
  static std::string Fixed(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.7f", v);
    return b;
  }
  std::ostringstream xml_;
  std::ostringstream ways_;
};

OsmImportResult Import(const std::string& xml, OsmImportOptions options = {}) {
  OsmImportResult r;
  EXPECT_TRUE(ImportOsmBytes(xml, options, r)) << r.error;
  return r;
}

std::string Utf8(const std::string& cp437) { return Cp437ToUtf8Bytes(cp437); }

std::size_t PlaceNamed(const OsmImportResult& r, const std::string& utf8) {
  for (std::size_t k = 0; k < r.map.size(); ++k)
    if (Utf8(r.map[k].name) == utf8) return k + 1;
  ADD_FAILURE() << "no place " << utf8;
  return 0;
}

const DraftConnection* ConnectionTo(const OsmImportResult& r, std::size_t from, std::size_t to) {
  if (from == 0 || to == 0) return nullptr;
  for (const DraftConnection& c : r.map[from - 1].connections)
    if (c.neighbour == to) return &c;
  return nullptr;
}

// Shortest length in 10 m over the draft.
std::vector<long> Lengths(const DraftMap& map, std::size_t from) {
  std::vector<long> d(map.size() + 1, std::numeric_limits<long>::max());
  using Item = std::pair<long, std::size_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
  d[from] = 0;
  q.push({0, from});
  while (!q.empty()) {
    const auto [c, u] = q.top();
    q.pop();
    if (c > d[u]) continue;
    for (const DraftConnection& e : map[u - 1].connections)
      if (c + e.length < d[e.neighbour]) q.push({d[e.neighbour] = c + e.length, e.neighbour});
  }
  return d;
}

void ExpectWithinFormat(const OsmImportResult& r) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(EncodeDraft(r.map, bytes, error)) << error;
  const MapCheckReport report = CheckMapBytes(bytes);
  EXPECT_TRUE(report.faults.empty()) << report.faults.front();
  for (std::size_t k = 0; k < r.map.size(); ++k) {
    std::map<std::uint16_t, int> seen;
    for (const DraftConnection& c : r.map[k].connections)
      EXPECT_EQ(++seen[c.neighbour], 1) << "two connections from " << Utf8(r.map[k].name) << " to one place";
  }
}

// Points 0.001 degrees of latitude apart along the meridian 11.5 E are
// 111.195 m apart.
constexpr double kStep = 0.001;

TEST(OsmImportTest, ChainBetweenTwoPlacesIsOneConnection) {
  Extract x;
  for (long i = 1; i <= 5; ++i) x.Node(i, 50.0 + kStep * static_cast<double>(i - 1), 11.5);
  x.Node(100, 50.0, 11.5001, {{"place", "village"}, {"name", "Südheim"}});
  x.Node(101, 50.004, 11.5001, {{"place", "town"}, {"name", "Nordstadt"}});
  x.Way(10, {1, 2, 3}, {{"highway", "primary"}, {"ref", "B 2"}});
  x.Way(11, {3, 4, 5}, {{"highway", "primary"}, {"ref", "B 2"}});
  const OsmImportResult r = Import(x.Xml());
  ASSERT_EQ(r.map.size(), 2u);
  // A town is signposted with '+'.
  const std::size_t south = PlaceNamed(r, "Südheim"), north = PlaceNamed(r, "Nordstadt+");
  const DraftConnection* up = ConnectionTo(r, south, north);
  const DraftConnection* down = ConnectionTo(r, north, south);
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
  // 4 x 111.195 m = 444.78 m.
  EXPECT_EQ(up->length, 44);
  EXPECT_EQ(down->length, 44);
  EXPECT_EQ(up->roadType, 11);
  EXPECT_EQ(up->road, "B2");
  EXPECT_EQ(r.graph.nodes.size(), 5u);
  EXPECT_EQ(r.graph.edges.size(), 4u);
  EXPECT_EQ(r.placeNode[south - 1], 0);
  EXPECT_EQ(r.placeNode[north - 1], 4);
  EXPECT_EQ(r.stats.connections, 2u);
}

TEST(OsmImportTest, PlacesOfOneNameAreToldApart) {
  // Along one road: two villages Neudorf, two villages Mühle, a village and
  // a town Altdorf, the town Hof.
  Extract x;
  for (long i = 1; i <= 8; ++i) x.Node(i, 50.0 + kStep * static_cast<double>(i - 1), 11.5);
  const std::vector<std::pair<long, std::pair<const char*, const char*>>> places = {
      {1, {"village", "Neudorf"}}, {2, {"village", "M\u00fchle"}}, {3, {"town", "Hof"}},
      {4, {"village", "Altdorf"}}, {5, {"village", "M\u00fchle"}}, {6, {"village", "Neudorf"}},
      {8, {"town", "Altdorf"}},
  };
  for (const auto& [node, p] : places)
    x.Node(100 + node, 50.0 + kStep * static_cast<double>(node - 1), 11.5001,
           {{"place", p.first}, {"name", p.second}});
  x.Way(10, {1, 2, 3, 4, 5, 6, 7, 8}, {{"highway", "secondary"}, {"ref", "St 2"}});
  const OsmImportResult r = Import(x.Xml());
  // The town among villages keeps its name; the others are named after the
  // nearest town of another name, and what still collides is numbered.
  std::map<std::string, int> shown;
  for (const DraftPlace& p : r.map) ++shown[Utf8(std::string(DisplayNamePart(p.name)))];
  for (const char* name : {"Hof", "Altdorf", "Altdorf (bei Hof)", "Neudorf (bei Hof)", "Neudorf (bei Altdorf)",
                           "M\u00fchle (bei Hof)", "M\u00fchle (bei Hof) 2"})
    EXPECT_EQ(shown[name], 1) << name;
  EXPECT_EQ(shown.count("Neudorf"), 0u);
  EXPECT_EQ(shown.count("M\u00fchle"), 0u);
  ExpectWithinFormat(r);
}

TEST(OsmImportTest, OneWayRoadGivesOneConnection) {
  struct Case {
    std::map<std::string, std::string> tags;
    bool up, down;
  };
  const std::vector<Case> cases = {
      {{{"highway", "secondary"}, {"oneway", "yes"}}, true, false},
      {{{"highway", "secondary"}, {"oneway", "-1"}}, false, true},
      {{{"highway", "secondary"}}, true, true},
  };
  for (const Case& c : cases) {
    Extract x;
    for (long i = 1; i <= 3; ++i) x.Node(i, 50.0 + kStep * static_cast<double>(i - 1), 11.5);
    x.Node(100, 50.0, 11.5, {{"place", "hamlet"}, {"name", "Unten"}});
    x.Node(101, 50.002, 11.5, {{"place", "hamlet"}, {"name", "Oben"}});
    // The way back closes a loop through the fields, so neither end is a dead end.
    x.Node(4, 50.001, 11.51);
    x.Way(10, {1, 2, 3}, c.tags);
    x.Way(11, {3, 4, 1}, {{"highway", "unclassified"}, {"name", "Feldweg"}});
    const OsmImportResult r = Import(x.Xml());
    const std::size_t low = PlaceNamed(r, "Unten"), high = PlaceNamed(r, "Oben");
    // The secondary road is the direct connection in the directions it may
    // be driven; the field road joins the two both ways.
    const DraftConnection* up = ConnectionTo(r, low, high);
    const DraftConnection* down = ConnectionTo(r, high, low);
    EXPECT_EQ(up != nullptr && up->roadType == 16, c.up) << c.tags.size();
    EXPECT_EQ(down != nullptr && down->roadType == 16, c.down) << c.tags.size();
    // 2 x 111.2 m on the road, 2 x 723.3 m round by the fields.
    EXPECT_EQ(Lengths(r.map, low)[high], c.up ? 22 : 144) << c.tags.size();
    EXPECT_EQ(Lengths(r.map, high)[low], c.down ? 22 : 144) << c.tags.size();
    ExpectWithinFormat(r);
  }
}

TEST(OsmImportTest, NodeOfSixRoadsBecomesJoinedPlaces) {
  Extract x;
  x.Node(1, 50.0, 11.5);
  const std::vector<const char*> names = {"Eins", "Zwei", "Drei", "Vier", "Fünf", "Sechs"};
  for (long i = 0; i < 6; ++i) {
    const double a = static_cast<double>(i) * 3.14159265358979 / 3.0;
    x.Node(10 + i, 50.0 + 0.01 * std::sin(a), 11.5 + 0.015 * std::cos(a));
    x.Node(100 + i, 50.0 + 0.01 * std::sin(a), 11.5 + 0.015 * std::cos(a), {{"place", "hamlet"}, {"name", names[i]}});
    x.Way(20 + i, {1, 10 + i}, {{"highway", "tertiary"}});
  }
  const OsmImportResult r = Import(x.Xml());
  ExpectWithinFormat(r);
  // Six hamlets and the crossing as two places joined by zero-length connections.
  ASSERT_EQ(r.map.size(), 8u);
  EXPECT_EQ(r.stats.splitPlaces, 1u);
  std::vector<std::size_t> crossing;
  for (std::size_t k = 1; k <= r.map.size(); ++k)
    if (r.placeNode[k - 1] == 0) crossing.push_back(k);
  ASSERT_EQ(crossing.size(), 2u);
  for (std::size_t k : crossing) EXPECT_LE(r.map[k - 1].connections.size(), 4u);
  const DraftConnection* join = ConnectionTo(r, crossing[0], crossing[1]);
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(join->length, 0);
  ASSERT_NE(ConnectionTo(r, crossing[1], crossing[0]), nullptr);
  // Both show one name; the itinerary merges them.
  EXPECT_EQ(DisplayName(r.map[crossing[0] - 1].name).view(), DisplayName(r.map[crossing[1] - 1].name).view());
  // Every hamlet reaches every other over the crossing at the sum of both spokes.
  for (const char* a : names) {
    const std::size_t from = PlaceNamed(r, a);
    const std::vector<long> d = Lengths(r.map, from);
    for (const char* b : names) {
      const std::size_t to = PlaceNamed(r, b);
      if (from == to) continue;
      const long spokes = r.map[from - 1].connections[0].length + r.map[to - 1].connections[0].length;
      EXPECT_EQ(d[to], spokes) << a << " -> " << b;
    }
  }
}

TEST(OsmImportTest, MotorwayJunctionsAndTheOtherNodes) {
  Extract x;
  // The A9 northwards; junction node 2 on it, with a second junction node of
  // the same name on the other carriageway's exit (node 12).
  x.Node(1, 50.0, 11.5);
  x.Node(2, 50.01, 11.5, {{"highway", "motorway_junction"}, {"name", "Bayreuth-Nord"}, {"ref", "40"}});
  x.Node(3, 50.02, 11.5);
  x.Node(11, 50.02, 11.501);
  x.Node(12, 50.01, 11.501, {{"highway", "motorway_junction"}, {"name", "Bayreuth-Nord"}});
  x.Node(13, 50.0, 11.501);
  x.Way(1, {1, 2, 3}, {{"highway", "motorway"}, {"ref", "A 9"}});
  x.Way(2, {11, 12, 13}, {{"highway", "motorway"}, {"ref", "A 9"}});
  // Links to a primary road with a village on it.
  x.Node(20, 50.012, 11.51);
  x.Node(21, 50.008, 11.51);
  x.Node(22, 50.010, 11.53);
  x.Node(23, 50.010, 11.535);
  x.Node(24, 50.010, 11.545);
  x.Node(25, 50.0, 11.535);
  x.Node(100, 50.010, 11.531, {{"place", "village"}, {"name", "Bindlach"}});
  x.Node(101, 50.0, 11.535, {{"place", "hamlet"}, {"name", "Weiler"}});
  x.Way(3, {2, 20}, {{"highway", "motorway_link"}, {"oneway", "yes"}});
  x.Way(4, {21, 12}, {{"highway", "motorway_link"}, {"oneway", "yes"}});
  x.Way(5, {20, 21, 22, 23, 24}, {{"highway", "primary"}, {"ref", "B 2"}});
  x.Way(8, {23, 25}, {{"highway", "residential"}});
  // The carriageways meet at both ends, so they are no dead ends.
  x.Way(6, {3, 11}, {{"highway", "motorway"}, {"ref", "A 9"}, {"oneway", "yes"}});
  x.Way(7, {13, 1}, {{"highway", "motorway"}, {"ref", "A 9"}, {"oneway", "yes"}});
  const OsmImportResult r = Import(x.Xml());
  ExpectWithinFormat(r);
  std::map<std::string, std::int64_t> nodeOf;
  for (std::size_t k = 0; k < r.map.size(); ++k) nodeOf[Utf8(r.map[k].name)] = r.placeNode[k];
  // The junction nodes: the motorway number in front, the second one of the
  // same name with a '$' so that the itinerary merges them.
  ASSERT_EQ(nodeOf.count("A9 Bayreuth-Nord"), 1u);
  EXPECT_EQ(r.graph.nodes[static_cast<std::size_t>(nodeOf["A9 Bayreuth-Nord"])].osmId, 2);
  ASSERT_EQ(nodeOf.count("A9 Bayreuth-Nord$1"), 1u);
  EXPECT_EQ(r.graph.nodes[static_cast<std::size_t>(nodeOf["A9 Bayreuth-Nord$1"])].osmId, 12);
  EXPECT_EQ(nodeOf.count("Bindlach"), 1u);
  EXPECT_EQ(nodeOf.count("Weiler"), 1u);
  EXPECT_EQ(r.stats.junctions, 2u);
  // Every other place is named after a place near it, with a '$': nodes on
  // the motorway and its links after the junction, the others after the
  // nearest village or hamlet.
  for (const auto& [name, node] : nodeOf) {
    if (name == "A9 Bayreuth-Nord" || name == "Bindlach" || name == "Weiler") continue;
    const std::int64_t id = r.graph.nodes[static_cast<std::size_t>(node)].osmId;
    const std::string expected = id == 23 ? "Bindlach$" : "A9 Bayreuth-Nord$";
    EXPECT_EQ(name.substr(0, expected.size()), expected) << name << " node " << id;
  }
  // The dead end beyond the branch is gone.
  for (const auto& [name, node] : nodeOf) EXPECT_NE(r.graph.nodes[static_cast<std::size_t>(node)].osmId, 24);
  // The motorway link takes the motorway's class: Autobahn langsam.
  const DraftConnection* link = nullptr;
  for (const DraftConnection& c : r.map[PlaceNamed(r, "A9 Bayreuth-Nord") - 1].connections)
    if (c.road.empty()) link = &c;
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->roadType, 2);
}

TEST(OsmImportTest, CrossingOfTwoMotorwaysNamesBoth) {
  Extract x;
  // The A9 north-south, the A70 leaving it westwards at the Dreieck; the
  // junction node on each motorway, and the link between them.
  x.Node(1, 50.0, 11.5);
  x.Node(2, 50.01, 11.5, {{"highway", "motorway_junction"}, {"name", "Dreieck Bayreuth/Kulmbach"}});
  x.Node(3, 50.02, 11.5);
  x.Node(4, 50.012, 11.49, {{"highway", "motorway_junction"}, {"name", "Dreieck Bayreuth/Kulmbach"}});
  x.Node(5, 50.012, 11.45);
  x.Node(6, 50.011, 11.49);
  x.Node(100, 50.0, 11.5, {{"place", "village"}, {"name", "Süd"}});
  x.Node(101, 50.02, 11.5, {{"place", "village"}, {"name", "Nord"}});
  x.Node(102, 50.012, 11.45, {{"place", "village"}, {"name", "West"}});
  x.Way(1, {1, 2, 3}, {{"highway", "motorway"}, {"ref", "A 9"}, {"oneway", "no"}});
  x.Way(2, {4, 5}, {{"highway", "motorway"}, {"ref", "A 70"}, {"oneway", "no"}});
  x.Way(3, {2, 6, 4}, {{"highway", "motorway_link"}});
  // The villages stand on roads a car can stop at.
  x.Way(4, {1, 3}, {{"highway", "tertiary"}});
  x.Way(5, {5, 1}, {{"highway", "tertiary"}});
  const OsmImportResult r = Import(x.Xml());
  ExpectWithinFormat(r);
  std::vector<std::string> names;
  for (const DraftPlace& p : r.map) names.push_back(Utf8(p.name));
  EXPECT_NE(std::find(names.begin(), names.end(), "A9/A70 Dreieck Bayreuth/Kulmbach"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "A9/A70 Dreieck Bayreuth/Kulmbach$1"), names.end());
}

TEST(OsmImportTest, PlacesStandWhereACarCanComeAndGo) {
  struct Case {
    const char* pocketAccess;  // how the lane to the village's own street is tagged
    long expectedNode;
  };
  const std::vector<Case> cases = {
      // A lane for cars: the village takes its own street.
      {"tertiary", 11},
      // Only a footway leads there: the village takes the nearest node of the network.
      {"footway", 2},
  };
  for (const Case& c : cases) {
    Extract x;
    x.Node(1, 50.0, 11.5);
    x.Node(2, 50.001, 11.5);
    x.Node(3, 50.002, 11.5);
    x.Node(4, 50.003, 11.5);
    x.Node(5, 50.004, 11.5);
    x.Node(10, 50.001, 11.503);
    x.Node(11, 50.001, 11.506);
    x.Node(12, 50.0015, 11.506);
    x.Node(100, 50.0, 11.5, {{"place", "hamlet"}, {"name", "Anfang"}});
    x.Node(101, 50.004, 11.5, {{"place", "hamlet"}, {"name", "Ende"}});
    x.Node(102, 50.001, 11.5061, {{"place", "village"}, {"name", "Dorf"}});
    // The network's part of five nodes is larger than the village's loop of three.
    x.Way(1, {1, 2, 3, 4, 5}, {{"highway", "tertiary"}});
    x.Way(2, {2, 10}, {{"highway", c.pocketAccess}});
    x.Way(3, {10, 11, 12, 10}, {{"highway", "residential"}});
    const OsmImportResult r = Import(x.Xml());
    ExpectWithinFormat(r);
    const std::size_t dorf = PlaceNamed(r, "Dorf");
    ASSERT_GT(dorf, 0u);
    EXPECT_EQ(r.graph.nodes[static_cast<std::size_t>(r.placeNode[dorf - 1])].osmId, c.expectedNode) << c.pocketAccess;
  }
}

TEST(OsmImportTest, DeadEndsWithoutPlaceAreCut) {
  Extract x;
  for (long i = 1; i <= 3; ++i) x.Node(i, 50.0 + kStep * static_cast<double>(i - 1), 11.5);
  x.Node(100, 50.0, 11.5, {{"place", "hamlet"}, {"name", "Anfang"}});
  x.Node(101, 50.002, 11.5, {{"place", "hamlet"}, {"name", "Ende"}});
  // A cul-de-sac of two segments off node 2, and one with a hamlet at its end.
  x.Node(4, 50.001, 11.501);
  x.Node(5, 50.001, 11.502);
  x.Node(6, 50.001, 11.499);
  x.Node(102, 50.001, 11.499, {{"place", "hamlet"}, {"name", "Sackgasse"}});
  x.Way(10, {1, 2, 3}, {{"highway", "unclassified"}});
  x.Way(11, {2, 4, 5}, {{"highway", "residential"}});
  x.Way(12, {2, 6}, {{"highway", "residential"}});
  const OsmImportResult r = Import(x.Xml());
  ExpectWithinFormat(r);
  EXPECT_EQ(r.stats.edgesInStubs, 2u);
  // Anfang, Ende, Sackgasse and the branch node 2.
  EXPECT_EQ(r.map.size(), 4u);
  for (std::int64_t n : r.placeNode) {
    ASSERT_GE(n, 0);
    EXPECT_NE(r.graph.nodes[static_cast<std::size_t>(n)].osmId, 5);
  }
}

TEST(OsmImportTest, ParallelRoadsKeepOneConnectionPerNeighbour) {
  Extract x;
  x.Node(1, 50.0, 11.5);
  x.Node(2, 50.002, 11.5);
  x.Node(100, 50.0, 11.5, {{"place", "village"}, {"name", "West"}});
  x.Node(101, 50.002, 11.5, {{"place", "village"}, {"name", "Ost"}});
  // The short road and a longer one round the hill between the same two places.
  x.Node(3, 50.001, 11.5);
  x.Node(4, 50.0005, 11.503);
  x.Node(5, 50.0015, 11.503);
  x.Way(10, {1, 3, 2}, {{"highway", "secondary"}, {"ref", "St 1"}});
  x.Way(11, {1, 4, 5, 2}, {{"highway", "secondary"}, {"ref", "St 1"}});
  // And a second segment between the same two nodes.
  x.Way(12, {1, 3}, {{"highway", "secondary"}, {"ref", "St 1"}});
  const OsmImportResult r = Import(x.Xml());
  ExpectWithinFormat(r);
  const std::size_t west = PlaceNamed(r, "West"), east = PlaceNamed(r, "Ost");
  // The short road: 2 x 111.195 m.
  EXPECT_EQ(Lengths(r.map, west)[east], 22);
  EXPECT_EQ(Lengths(r.map, east)[west], 22);
  EXPECT_EQ(r.stats.duplicateEdges, 1u);
}

TEST(OsmImportTest, FerryLongerThanTheFormatAllowsIsSplit) {
  Extract x;
  // Two harbours 7 degrees of latitude apart: 778.4 km of ferry.
  x.Node(1, 40.0, 11.5);
  x.Node(2, 40.001, 11.5);
  x.Node(3, 47.0, 11.5);
  x.Node(4, 47.001, 11.5);
  x.Node(100, 40.001, 11.5, {{"place", "town"}, {"name", "Südhafen"}});
  x.Node(101, 47.001, 11.5, {{"place", "town"}, {"name", "Nordhafen"}});
  x.Way(10, {1, 2}, {{"highway", "residential"}});
  x.Way(11, {3, 4}, {{"highway", "residential"}});
  x.Way(12, {1, 3}, {{"route", "ferry"}});
  const OsmImportResult r = Import(x.Xml());
  ExpectWithinFormat(r);
  EXPECT_EQ(r.stats.longSplits, 1u);
  const std::size_t south = PlaceNamed(r, "Südhafen+"), north = PlaceNamed(r, "Nordhafen+");
  // 7 degrees along a meridian is 778,370 m; the two land segments 11 each.
  EXPECT_EQ(Lengths(r.map, south)[north], 77837 + 11 + 11);
  for (const DraftPlace& p : r.map)
    for (const DraftConnection& c : p.connections)
      if (c.roadType == kRoadTypeFerry) {
        EXPECT_GT(c.length, 30000);
        EXPECT_EQ(c.road, u8"Fähre"_cp);
      }
}

// A grid of residential streets with more crossings than a map may have
// places, and a primary road through it.
std::string GridExtract(int side) {
  Extract x;
  const auto id = [side](int i, int j) { return static_cast<long>(i * side + j + 1); };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) x.Node(id(i, j), 50.0 + 0.001 * i, 11.0 + 0.0015 * j);
  for (int i = 0; i < side; ++i) {
    std::vector<long> row, column;
    for (int j = 0; j < side; ++j) {
      row.push_back(id(i, j));
      column.push_back(id(j, i));
    }
    x.Way(1000000 + i, row, {{"highway", i == side / 2 ? "primary" : "residential"}});
    x.Way(2000000 + i, column, {{"highway", "residential"}});
  }
  x.Node(9000001, 50.0 + 0.001 * (side / 2), 11.0, {{"place", "village"}, {"name", "Westend"}});
  x.Node(9000002, 50.0 + 0.001 * (side / 2), 11.0 + 0.0015 * (side - 1), {{"place", "village"}, {"name", "Ostend"}});
  return x.Xml();
}

TEST(OsmImportTest, TooLargeExtractKeepsTheHigherClasses) {
  const OsmImportResult r = Import(GridExtract(130));
  ExpectWithinFormat(r);
  EXPECT_GT(r.stats.placesBeforeRaise, kMaxPlaces);
  // The residential streets are thinned out to fit, not dropped.
  EXPECT_FALSE(r.stats.classRaised);
  EXPECT_TRUE(r.stats.classThinned);
  EXPECT_EQ(r.stats.lowestClass, kOsmClassNebenstrasse);
  EXPECT_LE(r.map.size(), kMaxPlaces);
  EXPECT_GT(r.map.size(), kMaxPlaces * 99 / 100);
  // The primary road stays whole: both villages on it, joined by it alone.
  const std::size_t west = PlaceNamed(r, "Westend"), east = PlaceNamed(r, "Ostend");
  std::vector<bool> seen(r.map.size() + 1, false);
  std::vector<std::size_t> todo{west};
  seen[west] = true;
  while (!todo.empty()) {
    const std::size_t p = todo.back();
    todo.pop_back();
    for (const DraftConnection& c : r.map[p - 1].connections)
      if (c.roadType / 5 == kOsmClassBundesstrasse && !seen[c.neighbour]) {
        seen[c.neighbour] = true;
        todo.push_back(c.neighbour);
      }
  }
  EXPECT_TRUE(seen[east]);
  const std::string summary = OsmImportSummary(r.stats);
  EXPECT_NE(summary.find("more than 16383"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Nebenstraße: "), std::string::npos) << summary;
  EXPECT_EQ(summary.find("only roads down to"), std::string::npos) << summary;

  // The lowest class asked for drops the residential streets from the start.
  OsmImportOptions primary;
  primary.lowestClass = kOsmClassBundesstrasse;
  const OsmImportResult asked = Import(GridExtract(130), primary);
  EXPECT_FALSE(asked.stats.classRaised);
  EXPECT_EQ(asked.map.size(), 2u);
}

// A small real-shaped extract written by libosmium in each of its formats.
std::string SmallExtract() {
  Extract x;
  for (long i = 1; i <= 5; ++i) x.Node(i, 50.0 + kStep * static_cast<double>(i - 1), 11.5);
  x.Node(6, 50.002, 11.502);
  x.Node(100, 50.0, 11.5, {{"place", "village"}, {"name", "Unterdorf"}});
  x.Node(101, 50.004, 11.5, {{"place", "village"}, {"name", "Oberdorf"}});
  x.Node(102, 50.002, 11.502, {{"place", "hamlet"}, {"name", "Mühle"}});
  x.Way(10, {1, 2, 3, 4, 5}, {{"highway", "secondary"}, {"ref", "St 2183"}});
  x.Way(11, {3, 6}, {{"highway", "residential"}, {"name", "Mühlweg"}});
  return x.Xml();
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The text of a gzip file holding `text`.
std::string Gzip(const std::string& text) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Only lat and lon attributes are coordinates: not the same words in a
// comment or in a tag's value.
TEST(OsmImportTest, CoordinateCheckReadsOnlyAttributes) {
  std::string xml = SmallExtract();
  xml.insert(xml.find("<node"), "<!-- lat=\"1e308\" <node lat='999'/> -->\n");
  xml.insert(xml.find("</way>"), "<tag k=\"lat\" v=\"1e308\"/><tag k=\"note\" v=\"x lat='999'\"/>");
  const OsmImportResult r = Import(xml);
  EXPECT_EQ(r.map.size(), 4u);
}

// The check reads a file in pieces of 1 MiB: a coordinate, or the value of
// another attribute, cut by the end of a piece is judged as a whole.
TEST(OsmImportTest, CoordinateCheckAcrossThePiecesOfAFile) {
  constexpr std::size_t kPiece = 1024 * 1024;
  test::TempDir dir;
  struct Case {
    const char* from;
    const char* to;
    bool refused;
  };
  const Case cases[] = {
      {"lat=\"50.0000000\"", "lat=\"1e308\"", true},
      {"lat=\"50.0000000\"", "lat=\"50.0000000\"", false},
      {"lat=\"50.0000000\"", "lat=\"50.00000000000000000000000000000001\"", true},
      {"<node id=\"1\"", "<node note=\"lat=&quot;1e308&quot;\" id=\"1\"", false},
  };
  for (const Case& c : cases)
    for (std::size_t before = 0; before <= 8; ++before) {
      std::string xml = SmallExtract();
      const std::size_t at = xml.find(c.from);
      xml.replace(at, std::string_view(c.from).size(), c.to);
      // A comment in front puts the value's first character `before` bytes
      // ahead of the end of the first piece.
      const std::size_t value = xml.find('"', xml.find(c.to) + 1 + std::string_view(c.to).find('=')) + 1;
      const std::size_t pad = kPiece - before - value - 8;
      xml.insert(xml.find("<node"), "<!--" + std::string(pad, 'x') + "-->\n");
      ASSERT_EQ(xml.find('"', xml.find(c.to) + 1 + std::string_view(c.to).find('=')) + 1, kPiece - before);
      ASSERT_TRUE(dir.WriteFile("cut.osm", xml));
      OsmImportResult r;
      const bool imported = ImportOsmFile(dir.Path("cut.osm"), OsmImportOptions{}, r);
      EXPECT_EQ(imported, !c.refused) << c.to << " " << before << ": " << r.error;
      if (c.refused) EXPECT_NE(r.error.find("no number within range: lat="), std::string::npos) << r.error;
      else EXPECT_EQ(r.map.size(), 4u) << c.to << " " << before;
    }
}

TEST(OsmImportTest, EveryFormatGivesTheSameMap) {
  const std::string xml = SmallExtract();
  const OsmImportResult plain = Import(xml);
  ASSERT_EQ(plain.map.size(), 4u);
  test::TempDir dir;
  for (const char* suffix : {"osm", "osm.gz", "osm.bz2", "osm.pbf"}) {
    const std::string path = dir.Path(std::string("extract.") + suffix);
    {
      osmium::io::Reader reader(osmium::io::File(xml.data(), xml.size(), "osm"));
      osmium::io::Writer writer(path);
      while (osmium::memory::Buffer buffer = reader.read()) writer(std::move(buffer));
      writer.close();
      reader.close();
    }
    OsmImportResult fromFile;
    ASSERT_TRUE(ImportOsmFile(path, OsmImportOptions{}, fromFile)) << suffix << ": " << fromFile.error;
    std::vector<std::uint8_t> a, b;
    std::string error;
    ASSERT_TRUE(EncodeDraft(plain.map, a, error));
    ASSERT_TRUE(EncodeDraft(fromFile.map, b, error));
    EXPECT_EQ(a, b) << suffix;
    // The format comes from the bytes, not from the name.
    const std::string renamed = dir.Path(std::string("renamed-") + suffix + ".dat");
    ASSERT_TRUE(dir.WriteFile(std::string("renamed-") + suffix + ".dat", ReadAll(path)));
    OsmImportResult fromRenamed;
    ASSERT_TRUE(ImportOsmFile(renamed, OsmImportOptions{}, fromRenamed)) << suffix << ": " << fromRenamed.error;
    EXPECT_EQ(fromRenamed.map.size(), plain.map.size()) << suffix;
  }
}

// The extract is read in one pass: ways before their nodes, nodes out of
// the order of their ids, or a node given twice (its first position counts)
// make the same map.
TEST(OsmImportTest, OrderOfNodesAndWaysDoesNotMatter) {
  const std::string xml = SmallExtract();
  std::vector<std::string> head, nodes, ways, tail;
  std::istringstream lines(xml);
  for (std::string line; std::getline(lines, line);) {
    line += "\n";
    std::vector<std::string>& part = line.rfind("<node", 0) == 0 ? nodes
                                     : line.rfind("<way", 0) == 0  ? ways
                                     : nodes.empty()               ? head
                                                                   : tail;
    part.push_back(line);
  }
  ASSERT_EQ(nodes.size(), 9u);
  ASSERT_EQ(ways.size(), 2u);
  const auto join = [&](const std::vector<std::string>& body) {
    std::string out;
    for (const std::vector<std::string>* part : {&std::as_const(head), &body, &std::as_const(tail)})
      for (const std::string& line : *part) out += line;
    return out;
  };
  std::vector<std::string> waysFirst(ways);
  waysFirst.insert(waysFirst.end(), nodes.begin(), nodes.end());
  std::vector<std::string> mixed(nodes.rbegin(), nodes.rend());
  mixed.insert(mixed.begin() + 4, ways[1]);
  mixed.insert(mixed.begin() + 1, ways[0]);
  std::vector<std::string> twice(nodes);
  twice.push_back(R"(<node id="3" lat="50.5000000" lon="11.9000000"/>)" "\n");
  twice.insert(twice.end(), ways.begin(), ways.end());
  const OsmImportResult plain = Import(xml);
  std::vector<std::uint8_t> expected;
  std::string error;
  ASSERT_TRUE(EncodeDraft(plain.map, expected, error)) << error;
  for (const auto& [what, body] : {std::pair{"ways first", waysFirst}, {"mixed", mixed}, {"node twice", twice}}) {
    const OsmImportResult r = Import(join(body));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodeDraft(r.map, bytes, error)) << error;
    EXPECT_EQ(bytes, expected) << what;
    ASSERT_EQ(r.map.size(), plain.map.size()) << what;
    for (std::size_t k = 0; k < r.map.size(); ++k) EXPECT_EQ(r.map[k].position, plain.map[k].position) << what;
  }
}

// A compressed file cut short ends its XML too soon: the message tells of
// the compressed data, the cause, not of the XML.
TEST(OsmImportTest, CompressedFileCutShortSaysSo) {
  test::TempDir dir;
  const std::string gz = Gzip(SmallExtract());
  for (const std::size_t keep : {gz.size() / 3, gz.size() / 2, gz.size() - 12}) {
    ASSERT_TRUE(dir.WriteFile("cut.osm.gz", gz.substr(0, keep)));
    OsmImportResult r;
    EXPECT_FALSE(ImportOsmFile(dir.Path("cut.osm.gz"), OsmImportOptions{}, r)) << keep;
    EXPECT_NE(r.error.find("cannot be read: gzip error"), std::string::npos) << keep << ": " << r.error;
  }
}

// A large XML extract is read twice, its ways and then its nodes: the map,
// the summary and the information pages are those of the one reading, for
// nodes in any order, a node given twice, a file and bytes, plain and gzip.
TEST(OsmImportTest, XmlReadTwiceGivesWhatOneReadingGives) {
  const std::string small = SmallExtract();
  std::string waysFirst = small;
  const std::size_t firstWay = waysFirst.find("<way"), end = waysFirst.find("</osm>");
  waysFirst.insert(waysFirst.find("<node"), waysFirst.substr(firstWay, end - firstWay));
  waysFirst.erase(waysFirst.find("</osm>") - (end - firstWay), end - firstWay);
  ASSERT_LT(waysFirst.find("<way"), waysFirst.find("<node"));
  std::string twice = small;
  twice.insert(twice.find("<way"), "<node id=\"3\" lat=\"50.5000000\" lon=\"11.9000000\"/>\n");
  test::TempDir dir;
  const std::string bayreuth = std::string(KW_SOURCE_DIR) + "/data/osm/north-bayreuth.osm.gz";
  ASSERT_TRUE(dir.WriteFile("small.osm.gz", Gzip(small)));
  struct Case {
    const char* label;
    std::string bytes;  // or the file
    std::string path;
  };
  const std::vector<Case> cases = {{"small", small, ""},
                                   {"ways first", waysFirst, ""},
                                   {"node twice", twice, ""},
                                   {"small gzip file", "", dir.Path("small.osm.gz")},
                                   {"north-bayreuth gzip", ReadAll(bayreuth), ""},
                                   {"north-bayreuth gzip file", "", bayreuth}};
  const auto import = [](const Case& c, std::uint64_t twoPass) {
    OsmImportOptions options;
    options.xmlTwoPassBytes = twoPass;
    OsmImportResult r;
    const bool ok = c.path.empty() ? ImportOsmBytes(c.bytes, options, r) : ImportOsmFile(c.path, options, r);
    EXPECT_TRUE(ok) << c.label << ": " << r.error;
    std::vector<std::uint8_t> map;
    std::string error;
    EXPECT_TRUE(EncodeDraft(r.map, map, error)) << error;
    std::size_t pages = 0;
    return std::pair{map, OsmImportSummary(r.stats) + OsmInformationSource(r, pages)};
  };
  for (const Case& c : cases) {
    const auto once = import(c, std::uint64_t{1} << 40);
    const auto read2 = import(c, 0);
    EXPECT_FALSE(once.first.empty()) << c.label;
    EXPECT_EQ(once.first, read2.first) << c.label;
    EXPECT_EQ(once.second, read2.second) << c.label;
  }
}

// A compressed file is unpacked ahead of the reading: a fault found early,
// while more text waits, or late ends it the same, and a sound file of many
// pieces gives the map of its plain text.
TEST(OsmImportTest, CompressedFileUnpackedAheadEndsAtTheFault) {
  test::TempDir dir;
  const std::string padding = "<!--" + std::string(6 << 20, '-') + "-->\n";
  std::string late = SmallExtract();
  late.insert(late.find("<node"), padding);
  std::string early = late;
  early.replace(early.find("lat=\"50.0000000\""), 16, "lat=\"1e308\"");
  std::string ok = late;
  late.replace(late.rfind("lat=\"50.0000000\""), 16, "lat=\"1e308\"");
  early.insert(early.find("<!--"), "<node id=\"99\" lat=\"1e308\" lon=\"1\"/>\n");
  for (const auto& [label, text] : {std::pair{"early", early}, {"late", late}}) {
    ASSERT_TRUE(dir.WriteFile("fault.osm.gz", Gzip(text)));
    OsmImportResult r;
    EXPECT_FALSE(ImportOsmFile(dir.Path("fault.osm.gz"), OsmImportOptions{}, r)) << label;
    EXPECT_NE(r.error.find("no number within range: lat=\"1e308\""), std::string::npos) << label << ": " << r.error;
  }
  ASSERT_TRUE(dir.WriteFile("ok.osm.gz", Gzip(ok)));
  OsmImportResult r;
  ASSERT_TRUE(ImportOsmFile(dir.Path("ok.osm.gz"), OsmImportOptions{}, r)) << r.error;
  std::vector<std::uint8_t> a, b;
  std::string error;
  ASSERT_TRUE(EncodeDraft(r.map, a, error));
  ASSERT_TRUE(EncodeDraft(Import(SmallExtract()).map, b, error));
  EXPECT_EQ(a, b);
}

TEST(OsmImportTest, BrokenExtractsAreRefused) {
  test::TempDir dir;
  const std::string xml = SmallExtract();
  // Compressed forms of the good extract, cut short.
  std::string gz, bz2, pbf;
  for (const char* suffix : {"osm.gz", "osm.bz2", "osm.pbf"}) {
    const std::string path = dir.Path(std::string("good.") + suffix);
    osmium::io::Reader reader(osmium::io::File(xml.data(), xml.size(), "osm"));
    osmium::io::Writer writer(path);
    while (osmium::memory::Buffer buffer = reader.read()) writer(std::move(buffer));
    writer.close();
    reader.close();
    (std::string(suffix) == "osm.gz" ? gz : std::string(suffix) == "osm.bz2" ? bz2 : pbf) = ReadAll(path);
  }
  struct Case {
    std::string label;
    std::string bytes;
    std::string message;
  };
  const auto replaced = [&xml](const std::string& from, const std::string& to) {
    std::string x = xml;
    x.replace(x.find(from), from.size(), to);
    return x;
  };
  const std::string hugeLatitude = replaced("lat=\"50.0000000\"", "lat=\"1e308\"");
  const std::vector<Case> cases = {
      {"empty", "", "the extract is empty"},
      // Coordinates are refused before libosmium's parser computes with them.
      {"latitude 1e308", hugeLatitude, "coordinate that is no number within range: lat=\"1e308\""},
      {"latitude 1e308 compressed", Gzip(hugeLatitude), "coordinate that is no number within range"},
      {"latitude beyond the pole", replaced("lat=\"50.0000000\"", "lat=\"90.5\""), "no number within range"},
      {"longitude beyond 180", replaced("lon=\"11.5000000\"", "lon='-180.0001'"), "no number within range"},
      {"latitude not a number", replaced("lat=\"50.0000000\"", "lat = 'nan'"), "no number within range"},
      {"garbage", "hello, world\n", "not an OpenStreetMap extract"},
      {"binary", std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 16),
       "not an OpenStreetMap extract"},
      {"truncated XML", xml.substr(0, xml.size() / 2), "cannot be read"},
      {"not OSM XML", "<html><body>no map</body></html>", "cannot be read"},
      {"XML without roads", "<?xml version=\"1.0\"?><osm version=\"0.6\"><node id=\"1\" lat=\"50\" lon=\"11\"/></osm>",
       "no roads for cars"},
      {"only footways",
       "<osm version=\"0.6\"><node id=\"1\" lat=\"50\" lon=\"11\"/><node id=\"2\" lat=\"50.1\" lon=\"11\"/>"
       "<way id=\"1\"><nd ref=\"1\"/><nd ref=\"2\"/><tag k=\"highway\" v=\"footway\"/></way></osm>",
       "no roads for cars"},
      {"way without node positions",
       "<osm version=\"0.6\"><way id=\"1\"><nd ref=\"1\"/><nd ref=\"2\"/><tag k=\"highway\" v=\"primary\"/></way></osm>",
       "no roads for cars"},
      {"truncated gzip", gz.substr(0, gz.size() / 2), "cannot be read"},
      {"gzip of garbage", gz.substr(0, 10) + std::string(200, 'x'), "cannot be read"},
      {"truncated bzip2", bz2.substr(0, bz2.size() / 2), "cannot be read"},
      {"bzip2 of garbage", "BZh9" + std::string(200, 'x'), "cannot be read"},
      {"PBF garbage", std::string("\x00\x00\x00\x0d\x0a\x09OSMHeader", 15) + std::string(100, '\xff'),
       "damaged blob header"},
      {"truncated PBF", pbf.substr(0, pbf.size() - 10), "cut short"},
      // A second blob header without its type.
      {"PBF blob without type", pbf + std::string("\x00\x00\x00\x02\x18\x05", 6) + std::string(5, '\0'),
       "damaged blob header"},
      {"PBF blob data damaged", pbf.substr(0, pbf.size() - 10) + std::string(10, '\x55'), "cannot be read"},
  };
  for (const Case& c : cases) {
    OsmImportResult r;
    EXPECT_FALSE(ImportOsmBytes(c.bytes, OsmImportOptions{}, r)) << c.label;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << c.label << ": " << r.error;
    EXPECT_TRUE(r.map.empty()) << c.label;

    // Through the command: a clear message and no map file.
    ASSERT_TRUE(dir.WriteFile("broken.osm", c.bytes));
    const std::string out = dir.Path("BROKEN.MAP");
    std::string input = dir.Path("broken.osm");
    std::vector<char*> args = {input.data(), const_cast<char*>("-o"), const_cast<char*>(out.c_str())};
    std::ostringstream err;
    EXPECT_EQ(RunOsmImport(args, err), 1) << c.label;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.label << ": " << err.str();
    EXPECT_NE(err.str().find("no map written"), std::string::npos) << c.label;
    EXPECT_TRUE(ReadAll(out).empty()) << c.label;
    std::ifstream probe(out);
    EXPECT_FALSE(probe.good()) << c.label;
  }
}

TEST(OsmImportTest, CommandWritesTheMapAndTheSummary) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("small.osm", SmallExtract()));
  std::string input = dir.Path("small.osm");
  std::string output = dir.Path("SMALL.MAP");
  std::vector<char*> args = {input.data(), const_cast<char*>("-o"), output.data()};
  std::ostringstream err;
  ASSERT_EQ(RunOsmImport(args, err), 0) << err.str();
  EXPECT_NE(err.str().find("4 places (3 named places"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("6 connections"), std::string::npos) << err.str();
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(ReadWholeFile(output, 1 << 20, bytes, error)) << error;
  const MapCheckReport report = CheckMapBytes(bytes);
  EXPECT_TRUE(report.faults.empty());
  EXPECT_EQ(report.map.size(), 4u);

  // Bad usage: exit code 2, nothing written.
  struct Case {
    std::vector<std::string> args;
  };
  const std::vector<Case> bad = {
      {{}},
      {{input}},
      {{"-o", dir.Path("X.MAP")}},
      {{input, "-o", dir.Path("X.MAP"), "--lowest-class", "motorways"}},
      {{input, "-o", dir.Path("X.MAP"), "--frobnicate"}},
      {{input, "-o"}},
  };
  for (const Case& c : bad) {
    std::vector<std::string> copy = c.args;
    std::vector<char*> argv;
    for (std::string& s : copy) argv.push_back(s.data());
    std::ostringstream e;
    EXPECT_EQ(RunOsmImport(argv, e), 2) << c.args.size();
    EXPECT_NE(e.str().find("usage"), std::string::npos);
  }
  std::ifstream probe(dir.Path("X.MAP"));
  EXPECT_FALSE(probe.good());
}

// On a terminal a progress line tells the phases and what has been read,
// and is gone (written over with blanks) before the summary; anywhere else
// the output is the summary alone, the same either way.
TEST(OsmImportTest, ProgressLineOnlyOnATerminal) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("small.osm", SmallExtract()));
  std::string input = dir.Path("small.osm");
  struct Case {
    const char* extract;
    bool terminal;
    std::vector<const char*> phases;
  };
  {
    osmium::io::Reader reader(input);
    osmium::io::Writer writer(dir.Path("small.osm.pbf"), reader.header());
    while (osmium::memory::Buffer read = reader.read()) writer(std::move(read));
    writer.close();
    reader.close();
  }
  const Case cases[] = {
      {"small.osm", false, {}},
      {"small.osm.pbf", false, {}},
      {"small.osm", true, {"kwmap: reading: ", "kwmap: making the map: 9 nodes, 2 ways read"}},
      {"small.osm.pbf", true,
       {"kwmap: reading the ways: ", "kwmap: reading the nodes: ", "kwmap: making the map: 9 nodes, 2 ways read"}},
  };
  std::string plain;
  for (const Case& c : cases) {
    std::string in = dir.Path(c.extract), out = dir.Path("SMALL.MAP");
    std::vector<char*> args = {in.data(), const_cast<char*>("-o"), out.data()};
    std::ostringstream err;
    const OsmTerminalWriter terminal = [&err](std::string_view text) { err << text; };
    ASSERT_EQ(RunOsmImport(args, err, c.terminal ? terminal : OsmTerminalWriter()), 0) << err.str();
    const std::string text = err.str();
    if (!c.terminal) {
      EXPECT_EQ(text.find('\r'), std::string::npos) << text;
      if (plain.empty()) plain = text;
      EXPECT_EQ(text, plain);
      continue;
    }
    std::size_t at = 0;
    for (const char* phase : c.phases) {
      at = text.find(std::string("\r") + phase, at);
      EXPECT_NE(at, std::string::npos) << phase << " in " << text;
      if (at == std::string::npos) break;
    }
    EXPECT_NE(text.find("100 %"), std::string::npos) << text;
    // The line is blanked out and the summary follows as without a terminal.
    const std::size_t last = text.rfind('\r');
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(text.substr(last + 1), plain);
    const std::size_t blank = text.rfind('\r', last - 1);
    EXPECT_EQ(text.substr(blank + 1, last - blank - 1).find_first_not_of(' '), std::string::npos);
  }
}

// ---- information pages from the places' tags ----

// A road through three villages and a town: Neudorf's and Kulmbach's tags
// carry facts, Altdorf's none.
std::string ExtractWithFacts() {
  Extract x;
  x.Node(1, 50.00, 11.50);
  x.Node(2, 50.00, 11.53);
  x.Node(3, 50.00, 11.56);
  x.Way(10, {1, 2, 3}, {{"highway", "secondary"}});
  x.Node(100, 50.001, 11.50,
         {{"place", "village"}, {"name", "Neudorf"}, {"population", "1234"}, {"ele", "420"},
          {"postal_code", "95463"}, {"wikidata", "Q123"},
          {"is_in", "Bindlach,Bayreuth,Oberfranken,Bayern,Bundesrepublik Deutschland,Europe"}});
  x.Node(101, 50.001, 11.53, {{"place", "village"}, {"name", "Altdorf"}});
  x.Node(102, 50.001, 11.56,
         {{"place", "town"}, {"name", "Kulmbach"}, {"population", "25866"}, {"wikipedia", "de:Kulmbach"}});
  return x.Xml();
}

TEST(OsmInformation, PagesForThePlacesWhoseTagsCarryFacts) {
  const OsmImportResult r = Import(ExtractWithFacts());
  std::size_t pages = 0;
  const std::string source = OsmInformationSource(r, pages);
  EXPECT_EQ(pages, 2u);
  const std::string neudorf =
      "@page Neudorf\n@window 14 6 50 7\n{Neudorf}\nEinwohner: 1234\nHöhe (m): 420\nPostleitzahl: 95463\n"
      "Liegt in: Bindlach, Bayreuth, Oberfranken, Bayern\nWikidata: Q123\nQuelle: OpenStreetMap (ODbL)\n";
  EXPECT_NE(source.find(neudorf), std::string::npos) << source;
  // The town's page bears its name without the signpost mark.
  EXPECT_NE(source.find("@page Kulmbach\n"), std::string::npos) << source;
  EXPECT_NE(source.find("Wikipedia: de:Kulmbach\n"), std::string::npos) << source;
  EXPECT_EQ(source.find("Altdorf"), std::string::npos) << source;
}

TEST(OsmInformation, FilesBesideTheMapOrNoneWithoutFacts) {
  test::TempDir dir;
  const std::string map = dir.Path("Test.MAP");
  const OsmImportResult r = Import(ExtractWithFacts());
  std::size_t pages = 0;
  std::string error;
  ASSERT_TRUE(WriteOsmInformationFiles(r, map, pages, error)) << error;
  EXPECT_EQ(pages, 2u);
  HelpState help;
  OpenHelpFiles(help, dir.Path("Test"), HelpFileOwner::kInformation);
  ASSERT_FALSE(help.helpFilesMissing);
  EXPECT_EQ(help.recordCount, 2u);
  EXPECT_TRUE(HasHelpPage(help, "Neudorf"));
  EXPECT_TRUE(HasHelpPage(help, "kulmbach"));
  EXPECT_FALSE(HasHelpPage(help, "Altdorf"));
  CloseHelpFiles(help);

  // The same map without any fact: the old pair is removed.
  OsmImportResult bare = r;
  bare.placeFacts.clear();
  ASSERT_TRUE(WriteOsmInformationFiles(bare, map, pages, error)) << error;
  EXPECT_EQ(pages, 0u);
  OpenHelpFiles(help, dir.Path("Test"), HelpFileOwner::kInformation);
  EXPECT_TRUE(help.helpFilesMissing);
}

TEST(OsmInformation, LongAndOddValuesStayWithinTheLine) {
  OsmImportResult r = Import(ExtractWithFacts());
  for (OsmPlaceFacts& f : r.placeFacts) {
    if (f.name != "Neudorf") continue;
    f.facts = {{"Wikipedia", "de:" + std::string(80, 'x')}, {"Gemeinde", "[Klammer] {Zeichen} | \\"},
               {"Liegt in", "Europe"}};
  }
  std::size_t pages = 0;
  const std::string source = OsmInformationSource(r, pages);
  EXPECT_NE(source.find("Wikipedia: de:" + std::string(49 - 14, 'x') + "\n"), std::string::npos) << source;
  EXPECT_NE(source.find("Gemeinde: \\[Klammer\\] \\{Zeichen\\} \\| \\\\\n"), std::string::npos) << source;
  // An area list of nothing but the continent says nothing.
  EXPECT_EQ(source.find("Liegt in"), std::string::npos) << source;
  // The pages pass the help compiler's checks.
  std::string error;
  test::TempDir dir;
  EXPECT_TRUE(WriteOsmInformationFiles(r, dir.Path("Odd.MAP"), pages, error)) << error;
}

// A place whose name holds a '|' (which ends a highlighted run in the
// viewer) has its page with the name as plain text, and the import its map.
TEST(OsmInformation, NameWithABarHeadsItsPageUnhighlighted) {
  std::string xml = ExtractWithFacts();
  const std::size_t at = xml.find("\"Neudorf\"");
  ASSERT_NE(at, std::string::npos);
  xml.replace(at, 9, "\"Neu|dorf\"");
  const OsmImportResult r = Import(xml);
  std::size_t pages = 0;
  const std::string source = OsmInformationSource(r, pages);
  EXPECT_NE(source.find("@window 14 6 50 7\nNeu\\|dorf\nEinwohner: 1234\n"), std::string::npos) << source;
  std::string error;
  test::TempDir dir;
  EXPECT_TRUE(WriteOsmInformationFiles(r, dir.Path("Bar.MAP"), pages, error)) << error;
  EXPECT_EQ(pages, 2u);
}

}  // namespace
}  // namespace kw
