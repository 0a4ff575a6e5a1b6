// Reading an extract with libosmium: the ways first (roads and land-use
// rings, and which nodes they need), then the nodes (positions of those, and
// the place and junction nodes). Every libosmium error stays in here and
// comes out as a message.
#include <osmium/handler.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>
#include <osmium/visitor.hpp>

#include <array>
#include <cstdio>
#include <exception>
#include <unordered_set>

#include "kwmap/import/osm_extract.h"
#include "map/map_file.h"

namespace kw {
namespace {

std::string_view TagValue(const osmium::TagList& tags, std::string_view key) {
  for (const osmium::Tag& t : tags)
    if (key == t.key()) return t.value();
  return {};
}

struct PlaceKindName {
  std::string_view value;
  OsmPlaceKind kind;
};
constexpr std::array<PlaceKindName, 5> kPlaceKinds = {{
    {"city", OsmPlaceKind::kCity},
    {"town", OsmPlaceKind::kTown},
    {"village", OsmPlaceKind::kVillage},
    {"suburb", OsmPlaceKind::kSuburb},
    {"hamlet", OsmPlaceKind::kHamlet},
}};

bool IsBuiltUpLandUse(std::string_view v) { return v == "residential" || v == "commercial" || v == "retail"; }

class WayPass : public osmium::handler::Handler {
 public:
  WayPass(OsmExtract& x, const OsmImportOptions& options, std::unordered_set<std::int64_t>& needed)
      : x_(x), options_(options), needed_(needed) {
    // Every class is read; the reduction picks the classes it keeps.
    options_.lowestClass = kOsmClassNebenstrasse;
  }

  void way(const osmium::Way& w) {
    ++x_.stats.waysRead;
    const osmium::TagList& tags = w.tags();
    const OsmTagLookup lookup = [&tags](std::string_view key) { return TagValue(tags, key); };
    const osmium::WayNodeList& refs = w.nodes();
    if (IsBuiltUpLandUse(TagValue(tags, "landuse")) && refs.size() >= 4 && refs.front().ref() == refs.back().ref()) {
      std::vector<std::int64_t>& ring = x_.landUseRings.emplace_back();
      for (const osmium::NodeRef& r : refs) {
        ring.push_back(r.ref());
        needed_.insert(r.ref());
      }
    }
    const OsmRoad outside = InterpretWay(lookup, false, options_);
    switch (outside.verdict) {
      case OsmWayVerdict::kRoad: break;
      case OsmWayVerdict::kNotARoad: return;
      case OsmWayVerdict::kNotForCars: ++x_.stats.droppedNotForCars; return;
      case OsmWayVerdict::kServiceOrTrack: ++x_.stats.droppedServiceOrTrack; return;
      case OsmWayVerdict::kBelowClass: ++x_.stats.droppedBelowClass; return;
      case OsmWayVerdict::kNoAccess: ++x_.stats.droppedNoAccess; return;
      case OsmWayVerdict::kArea: ++x_.stats.droppedArea; return;
      case OsmWayVerdict::kReversible: ++x_.stats.droppedReversible; return;
    }
    OsmRoadWay& road = x_.roads.emplace_back();
    road.road = outside;
    road.roadTypeInArea = InterpretWay(lookup, true, options_).roadType;
    road.nodes.reserve(refs.size());
    for (const osmium::NodeRef& r : refs) {
      road.nodes.push_back(r.ref());
      needed_.insert(r.ref());
    }
  }

 private:
  OsmExtract& x_;
  OsmImportOptions options_;
  std::unordered_set<std::int64_t>& needed_;
};

class NodePass : public osmium::handler::Handler {
 public:
  NodePass(OsmExtract& x, const std::unordered_set<std::int64_t>& needed) : x_(x), needed_(needed) {}

  void node(const osmium::Node& n) {
    ++x_.stats.nodesRead;
    const osmium::Location loc = n.location();
    if (!loc.valid()) return;
    const OsmPoint at{loc.lat(), loc.lon()};
    if (needed_.count(n.id()) != 0) x_.positions.emplace(n.id(), at);
    const osmium::TagList& tags = n.tags();
    if (tags.empty()) return;
    const std::string_view place = TagValue(tags, "place");
    if (!place.empty()) {
      for (const PlaceKindName& k : kPlaceKinds) {
        if (k.value != place) continue;
        std::string name = CleanName(TagValue(tags, "name"));
        if (name.empty()) break;
        if (name.size() > kMaxPlaceNameLength) name.resize(kMaxPlaceNameLength);
        x_.places.push_back({n.id(), at, std::move(name), k.kind});
        break;
      }
    }
    if (TagValue(tags, "highway") == "motorway_junction") {
      std::string name = CleanName(TagValue(tags, "name"));
      if (!name.empty()) x_.junctions.push_back({n.id(), std::move(name)});
    }
  }

 private:
  OsmExtract& x_;
  const std::unordered_set<std::int64_t>& needed_;
};

// The libosmium format of an extract from its first bytes.
bool SniffFormat(std::string_view head, std::string& format, std::string& error) {
  if (head.empty()) {
    error = "the extract is empty";
    return false;
  }
  const auto b = [&](std::size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0u; };
  if (b(0) == 0x1f && b(1) == 0x8b) {
    format = "osm.gz";
  } else if (head.substr(0, 3) == "BZh") {
    format = "osm.bz2";
  } else if (head.size() >= 15 && b(4) == 0x0a && b(5) == 0x09 && head.substr(6, 9) == "OSMHeader") {
    // A PBF file starts with the length of its first blob header, whose
    // first field is the blob type "OSMHeader".
    format = "pbf";
  } else {
    std::size_t i = 0;
    if (head.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n')) ++i;
    if (i >= head.size() || head[i] != '<') {
      error = "not an OpenStreetMap extract (neither OSM XML nor PBF, plain, gzip or bzip2)";
      return false;
    }
    format = "osm";
  }
  return true;
}

template <typename MakeFile>
bool ReadExtract(const MakeFile& makeFile, const OsmImportOptions& options, OsmExtract& x, std::string& error) {
  try {
    std::unordered_set<std::int64_t> needed;
    {
      WayPass ways(x, options, needed);
      osmium::io::Reader reader(makeFile(), osmium::osm_entity_bits::way, osmium::io::read_meta::no);
      osmium::apply(reader, ways);
      reader.close();
    }
    {
      NodePass nodes(x, needed);
      osmium::io::Reader reader(makeFile(), osmium::osm_entity_bits::node, osmium::io::read_meta::no);
      osmium::apply(reader, nodes);
      reader.close();
    }
  } catch (const std::exception& e) {
    error = std::string("the extract cannot be read: ") + e.what();
    return false;
  }
  return true;
}

bool ImportExtract(const OsmExtract& x, const OsmImportOptions& options, OsmImportResult& result) {
  // When the map would be too large, cycle paths and footways go first (the
  // default speeds do not use them), then the lowest class, one at a time.
  std::vector<std::pair<int, bool>> attempts{{options.lowestClass, options.paths}};
  if (options.paths) attempts.emplace_back(options.lowestClass, false);
  for (int c = options.lowestClass - 1; c >= kOsmClassAutobahn; --c) attempts.emplace_back(c, false);
  std::size_t asked = 0;
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    bool tooMany = false;
    result = OsmImportResult{};
    if (!ReduceExtract(x, options, attempts[i].first, attempts[i].second, result, tooMany)) return false;
    if (i == 0) asked = result.stats.places;
    if (tooMany) continue;
    if (i > 0) {
      result.stats.placesBeforeRaise = asked;
      result.stats.pathsDropped = options.paths;
      result.stats.classRaised = attempts[i].first != options.lowestClass;
    }
    return true;
  }
  result = OsmImportResult{};
  result.error = "the extract has too many roads for one map even with motorways only (" + std::to_string(asked) +
                 " places, at most 16383)";
  return false;
}

}  // namespace

bool ImportOsmFile(const std::string& path, const OsmImportOptions& options, OsmImportResult& result) {
  result = OsmImportResult{};
  std::array<char, 64> head{};
  std::size_t got = 0;
  if (std::FILE* f = std::fopen(path.c_str(), "rb"); f != nullptr) {
    got = std::fread(head.data(), 1, head.size(), f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
      result.error = "cannot read " + path;
      return false;
    }
  } else {
    result.error = "cannot open " + path;
    return false;
  }
  std::string format;
  if (!SniffFormat(std::string_view(head.data(), got), format, result.error)) return false;
  OsmExtract x;
  if (!ReadExtract([&] { return osmium::io::File(path, format); }, options, x, result.error)) return false;
  return ImportExtract(x, options, result);
}

bool ImportOsmBytes(std::string_view bytes, const OsmImportOptions& options, OsmImportResult& result) {
  result = OsmImportResult{};
  std::string format;
  if (!SniffFormat(bytes.substr(0, 64), format, result.error)) return false;
  OsmExtract x;
  if (!ReadExtract([&] { return osmium::io::File(bytes.data(), bytes.size(), format); }, options, x, result.error))
    return false;
  return ImportExtract(x, options, result);
}

}  // namespace kw
