// Reading an extract: a PBF file with libosmium in two passes (the ways, then
// the nodes they use), an XML file with the reader of our own in one; the
// place and junction nodes, the roads and the land-use rings; then the table
// of the nodes the ways use. Every error of reading stays in here and comes
// out as a message.
#include <osmium/handler.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>
#include <osmium/visitor.hpp>

#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "kwmap/import/osm_extract.h"
#include "kwmap/import/osm_xml.h"
#include "kwmap/input_file.h"
#include "map/map_file.h"

namespace kw {
namespace {

// The value of the first tag with `key`, of libosmium's list or the XML reader's.
std::string_view TagValue(const osmium::TagList& tags, std::string_view key) {
  for (const osmium::Tag& t : tags)
    if (key == t.key()) return t.value();
  return {};
}

std::string_view TagValue(std::span<const OsmXmlTag> tags, std::string_view key) {
  for (const OsmXmlTag& t : tags)
    if (key == t.key) return t.value;
  return {};
}

std::int64_t RefOf(const osmium::NodeRef& r) { return r.ref(); }
std::int64_t RefOf(std::int64_t r) { return r; }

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

// The facts of a place node's tags: population, elevation, postal code, the
// municipality (or the chain of areas it lies in), the Wikidata item and the
// Wikipedia article, each as written in the tag.
template <typename Tags>
std::vector<OsmPlaceFact> PlaceFacts(const Tags& tags) {
  struct Source {
    const char* key;
    const char* label;
  };
  static constexpr std::array<Source, 8> kSources = {{
      {"population", "Einwohner"},
      {"ele", "Höhe (m)"},
      {"postal_code", "Postleitzahl"},
      {"addr:postcode", "Postleitzahl"},
      {"is_in:municipality", "Gemeinde"},
      {"is_in", "Liegt in"},
      {"wikidata", "Wikidata"},
      {"wikipedia", "Wikipedia"},
  }};
  std::vector<OsmPlaceFact> facts;
  for (const Source& s : kSources) {
    const std::string_view v = TagValue(tags, s.key);
    if (v.empty()) continue;
    const bool labelTaken =
        std::any_of(facts.begin(), facts.end(), [&](const OsmPlaceFact& f) { return f.label == s.label; });
    if (!labelTaken) facts.push_back({s.label, std::string(v)});
  }
  return facts;
}

bool IsBuiltUpLandUse(std::string_view v) { return v == "residential" || v == "commercial" || v == "retail"; }

// What a node's tags make of it: a named place, a named motorway junction.
template <typename Tags>
void ReadNodeTags(std::int64_t id, const Tags& tags, osmium::Location loc, OsmExtract& x) {
  if (tags.empty()) return;
  const OsmPoint at{loc.lat(), loc.lon()};
  const std::string_view place = TagValue(tags, "place");
  if (!place.empty()) {
    for (const PlaceKindName& k : kPlaceKinds) {
      if (k.value != place) continue;
      std::string name = CleanName(TagValue(tags, "name"));
      if (name.empty()) break;
      if (name.size() > kMaxPlaceNameLength) name.resize(kMaxPlaceNameLength);
      x.places.push_back({id, at, std::move(name), k.kind, PlaceFacts(tags)});
      break;
    }
  }
  if (TagValue(tags, "highway") == "motorway_junction") {
    std::string name = CleanName(TagValue(tags, "name"));
    if (!name.empty()) x.junctions.push_back({id, kOsmMissingNode, std::move(name)});
  }
}

// The ways of an extract: the roads with their interpreted tags and the
// land-use rings, with the ids of their nodes in one list each, way after way.
class WayPass : public osmium::handler::Handler {
 public:
  WayPass(OsmExtract& x, const OsmImportOptions& options) : x_(x), options_(options), asked_(options) {
    // Every class is read; the reduction picks the classes it keeps.
    options_.lowestClass = kOsmClassNebenstrasse;
  }

  void way(const osmium::Way& w) { Way(w.tags(), w.nodes()); }

  // A way of its tags and node references, from either reader.
  template <typename Tags, typename Refs>
  void Way(const Tags& tags, const Refs& refs) {
    ++x_.stats.waysRead;
    const OsmTagLookup lookup = [&tags](std::string_view key) { return TagValue(tags, key); };
    if (IsBuiltUpLandUse(TagValue(tags, "landuse")) && refs.size() >= 4 &&
        RefOf(refs.front()) == RefOf(refs.back())) {
      x_.landUseRings.emplace_back();
      for (const auto& r : refs) ringIds_.push_back(RefOf(r));
      ringEnds_.push_back(ringIds_.size());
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
    for (const auto& r : refs) roadIds_.push_back(RefOf(r));
    roadEnds_.push_back(roadIds_.size());
  }

  // The ids of every node the roads and rings use and of the nodes where
  // the roads left out meet, sorted, each once.
  std::vector<std::int64_t> UsedIds() const {
    std::vector<std::int64_t> ids;
    ids.reserve(roadIds_.size() + ringIds_.size() + meetingIds_.size());
    ids.insert(ids.end(), roadIds_.begin(), roadIds_.end());
    ids.insert(ids.end(), ringIds_.begin(), ringIds_.end());
    ids.insert(ids.end(), meetingIds_.begin(), meetingIds_.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    ids.shrink_to_fit();
    return ids;
  }

  // The node table of the nodes the roads and rings use that have a
  // position in `nodes` (sorted by id, each id once; an invalid location for
  // one without), and their indexes in place of the ids.
  void Resolve(std::vector<std::int64_t> ids, std::vector<osmium::Location> locs) {
    CountMeetingNodes(ids, locs);
    std::vector<std::uint32_t> table(ids.size(), kOsmMissingNode);  // index in the node table, once used
    const auto use = [&](std::int64_t id) {
      const auto it = std::lower_bound(ids.begin(), ids.end(), id);
      if (it == ids.end() || *it != id) return kOsmMissingNode;
      const auto i = static_cast<std::size_t>(it - ids.begin());
      if (!locs[i].valid()) return kOsmMissingNode;
      table[i] = 0;
      return static_cast<std::uint32_t>(i);
    };
    const auto resolve = [&](std::vector<std::int64_t>& all, std::vector<std::size_t>& ends, auto& lists,
                             auto member) {
      std::size_t begin = 0;
      for (std::size_t i = 0; i < ends.size(); ++i) {
        std::vector<std::uint32_t>& out = member(lists[i]);
        out.reserve(ends[i] - begin);
        for (std::size_t k = begin; k < ends[i]; ++k) out.push_back(use(all[k]));
        begin = ends[i];
      }
      std::vector<std::int64_t>().swap(all);
      std::vector<std::size_t>().swap(ends);
    };
    resolve(roadIds_, roadEnds_, x_.roads, [](OsmRoadWay& w) -> std::vector<std::uint32_t>& { return w.nodes; });
    resolve(ringIds_, ringEnds_, x_.landUseRings,
            [](std::vector<std::uint32_t>& ring) -> std::vector<std::uint32_t>& { return ring; });
    std::uint32_t next = 0;
    for (std::uint32_t& t : table)
      if (t == 0) t = next++;
    // The table in place of the ids, and the positions of the nodes used.
    x_.nodePoints.reserve(next);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (table[i] == kOsmMissingNode) continue;
      ids[kept++] = ids[i];
      x_.nodePoints.push_back({locs[i].y(), locs[i].x()});
    }
    std::vector<osmium::Location>().swap(locs);
    ids.resize(kept);
    ids.shrink_to_fit();
    x_.stats.nodeTable = kept;
    x_.nodeIds = std::move(ids);
    const auto renumber = [&](std::vector<std::uint32_t>& list) {
      for (std::uint32_t& n : list)
        if (n != kOsmMissingNode) n = table[n];
    };
    for (OsmRoadWay& w : x_.roads) renumber(w.nodes);
    for (std::vector<std::uint32_t>& ring : x_.landUseRings) renumber(ring);
    for (OsmJunctionNode& j : x_.junctions) {
      const auto it = std::lower_bound(x_.nodeIds.begin(), x_.nodeIds.end(), j.osmId);
      if (it != x_.nodeIds.end() && *it == j.osmId) j.node = static_cast<std::uint32_t>(it - x_.nodeIds.begin());
    }
  }

  // Leaves out the roads of the classes below the first one (counted from
  // the highest down) whose graph would be too large to thin out and whose
  // roads meet, with those above, at more nodes than the map may have
  // places: the reduction of such an extract goes down the classes from the
  // highest and stops there (see the reduction). Only when the roads asked
  // for are too many for one graph, and never on the word of the ids alone:
  // the meeting nodes are counted again once it is known which have a
  // position, and should the reduction need a class left out after all, the
  // extract is read again whole.
  void LeaveOutLowClasses() {
    if (!asked_.leaveOutClasses || Segments(asked_.lowestClass, asked_.paths) <= asked_.largeGraphSegments) return;
    const std::size_t limit = std::min(asked_.maxPlaces, kMaxPlaces);
    std::vector<std::uint64_t> ends;
    int below = -1;  // the first class that stops the reduction
    for (int c = kOsmClassAutobahn; c <= asked_.lowestClass && below < 0; ++c) {
      if (!AddEnds(c, ends)) return;
      std::size_t meeting = 0;
      WalkMeetingNodes(ends, [&](std::int64_t) { ++meeting; });
      if (Segments(c, false) > asked_.thinnedGraphSegments && meeting > limit) below = c;
    }
    // Nothing is left out when no class stops it, or nothing would be kept.
    if (below <= kOsmClassAutobahn || Segments(below - 1, false) == 0) return;
    WalkMeetingNodes(ends, [&](std::int64_t id) { meetingIds_.push_back(id); });
    std::vector<std::uint64_t>().swap(ends);
    x_.keptDownTo = below - 1;
    DropWaysBelow(below - 1);
  }

 private:
  static bool CountsForMeeting(const OsmRoadWay& w) {
    return w.road.roadClass >= 0 || w.road.roadType == kRoadTypeFerry;
  }

  // The segments of the ways down to `lowestClass`, as the reduction counts them.
  std::size_t Segments(int lowestClass, bool paths) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < x_.roads.size(); ++i) {
      const OsmRoadWay& w = x_.roads[i];
      const std::size_t refs = roadEnds_[i] - (i > 0 ? roadEnds_[i - 1] : 0);
      if (w.road.roadClass <= lowestClass && (paths || CountsForMeeting(w)) && refs > 1) n += refs - 1;
    }
    return n;
  }

  // Adds to `ends` the nodes of the ways of class `c` (with the ferries of
  // no class to the first), once per way that uses them: the id and how
  // many ends of segments the way gives there (1 at its ends, 2 inside), in
  // one number each, all kept sorted so that the entries of a node come
  // together. False when an id is too large to be packed so.
  bool AddEnds(int c, std::vector<std::uint64_t>& ends) const {
    constexpr std::int64_t kLargest = std::int64_t{1} << 60;
    const std::size_t before = ends.size();
    std::size_t begin = 0;
    for (std::size_t i = 0; i < x_.roads.size(); ++i) {
      const OsmRoadWay& w = x_.roads[i];
      const std::size_t end = roadEnds_[i];
      if (CountsForMeeting(w) && std::max(w.road.roadClass, kOsmClassAutobahn) == c) {
        for (std::size_t k = begin; k < end; ++k) {
          const std::int64_t id = roadIds_[k];
          if (id >= kLargest || id <= -kLargest) return false;
          const std::uint64_t count = k == begin || k + 1 == end ? 1 : 2;
          ends.push_back((static_cast<std::uint64_t>(id) << 2) | count);
        }
      }
      begin = end;
    }
    const auto middle = ends.begin() + static_cast<std::ptrdiff_t>(before);
    std::sort(middle, ends.end());
    std::inplace_merge(ends.begin(), middle, ends.end());
    return true;
  }

  // Calls `meet(id)` for every node of `ends` with three or more ends of
  // segments: where the roads meet, as the reduction counts them.
  template <typename Meet>
  static void WalkMeetingNodes(const std::vector<std::uint64_t>& ends, Meet meet) {
    for (std::size_t i = 0; i < ends.size();) {
      const std::uint64_t node = ends[i] >> 2;
      unsigned sum = 0;
      for (; i < ends.size() && ends[i] >> 2 == node; ++i) sum += static_cast<unsigned>(ends[i] & 3);
      if (sum >= 3) meet(static_cast<std::int64_t>(ends[i - 1]) >> 2);
    }
  }

  // The ways of the classes below `lowest` go, with their nodes' ids; what
  // the reduction counts of them stays.
  void DropWaysBelow(int lowest) {
    std::size_t kept = 0, at = 0, begin = 0;
    for (std::size_t i = 0; i < x_.roads.size(); ++i) {
      OsmRoadWay& w = x_.roads[i];
      const std::size_t end = roadEnds_[i];
      if (w.road.roadClass > lowest) {
        if (w.road.roadClass <= kOsmClassNebenstrasse && end - begin > 1)
          x_.leftOutSegments[static_cast<std::size_t>(w.road.roadClass)] += end - begin - 1;
        ++x_.stats.droppedBelowClass;
      } else {
        for (std::size_t k = begin; k < end; ++k) roadIds_[at++] = roadIds_[k];
        roadEnds_[kept] = at;
        if (kept != i) x_.roads[kept] = std::move(w);
        ++kept;
      }
      begin = end;
    }
    x_.roads.resize(kept);
    x_.roads.shrink_to_fit();
    roadIds_.resize(at);
    roadIds_.shrink_to_fit();
    roadEnds_.resize(kept);
    roadEnds_.shrink_to_fit();
  }

  // The meeting nodes below the classes kept that have a position.
  void CountMeetingNodes(const std::vector<std::int64_t>& ids, const std::vector<osmium::Location>& locs) {
    for (const std::int64_t id : meetingIds_) {
      const auto it = std::lower_bound(ids.begin(), ids.end(), id);
      if (it != ids.end() && *it == id && locs[static_cast<std::size_t>(it - ids.begin())].valid())
        ++x_.meetingNodesBelow;
    }
    std::vector<std::int64_t>().swap(meetingIds_);
  }

  OsmExtract& x_;
  OsmImportOptions options_;
  OsmImportOptions asked_;             // the options as given
  std::vector<std::int64_t> meetingIds_;  // where the roads left out meet, with those above
  std::vector<std::int64_t> roadIds_;  // the node ids of x_.roads, one way after the other
  std::vector<std::size_t> roadEnds_;  // where the ids of x_.roads[i] end
  std::vector<std::int64_t> ringIds_;  // of x_.landUseRings
  std::vector<std::size_t> ringEnds_;
};

// The nodes of an extract after its ways: the positions of the nodes the
// ways use (the first position of an id given twice), the places and
// junctions. An extract sorted by id (as PBF files are) is looked up in one
// walk; one that is not, by a search for each node.
class NodePass : public osmium::handler::Handler {
 public:
  NodePass(OsmExtract& x, const std::vector<std::int64_t>& ids) : x_(x), ids_(ids), locs_(ids.size()) {}

  void node(const osmium::Node& n) { Node(n.id(), n.location(), n.tags()); }

  // A node of its id, position and tags, from either reader.
  template <typename Tags>
  void Node(std::int64_t id, osmium::Location loc, const Tags& tags) {
    ++x_.stats.nodesRead;
    if (!loc.valid()) return;
    if (next_ >= ids_.size() || ids_[next_] < id || (next_ > 0 && ids_[next_ - 1] >= id))
      next_ = static_cast<std::size_t>(std::lower_bound(ids_.begin(), ids_.end(), id) - ids_.begin());
    if (next_ < ids_.size() && ids_[next_] == id) {
      if (!locs_[next_].valid()) locs_[next_] = loc;
      ++next_;
    }
    ReadNodeTags(id, tags, loc, x_);
  }

  std::vector<osmium::Location> TakeLocations() { return std::move(locs_); }

 private:
  OsmExtract& x_;
  const std::vector<std::int64_t>& ids_;
  std::vector<osmium::Location> locs_;
  std::size_t next_ = 0;  // where the next id is looked for first
};

// One pass over an extract whose nodes and ways come in any order (an XML
// extract is read once): the position of every node (16 bytes each) besides
// the places, junctions and ways; afterwards the node table as above.
class ExtractPass final : public OsmXmlHandler {
 public:
  ExtractPass(OsmExtract& x, const OsmImportOptions& options) : x_(x), ways_(x, options) {}

  void Node(std::int64_t id, bool located, std::int32_t lat, std::int32_t lon,
            std::span<const OsmXmlTag> tags) override {
    ++x_.stats.nodesRead;
    const osmium::Location loc(lon, lat);
    if (!located || !loc.valid()) return;
    if (!nodes_.empty() && id < nodes_.back().id) sorted_ = false;
    nodes_.push_back({id, loc});
    ReadNodeTags(id, tags, loc, x_);
  }

  void Way(std::span<const std::int64_t> refs, std::span<const OsmXmlTag> tags) override { ways_.Way(tags, refs); }

  // The node table as WayPass makes it, from the nodes the ways use.
  void Resolve() {
    const auto before = [](const NodeAt& a, const NodeAt& b) { return a.id < b.id; };
    if (!sorted_) std::stable_sort(nodes_.begin(), nodes_.end(), before);
    std::vector<std::int64_t> ids = ways_.UsedIds();
    std::vector<osmium::Location> locs(ids.size());
    // Both in the order of the ids; of an id given twice the first position.
    std::size_t k = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      while (k < nodes_.size() && nodes_[k].id < ids[i]) ++k;
      if (k < nodes_.size() && nodes_[k].id == ids[i]) locs[i] = nodes_[k].loc;
    }
    std::vector<NodeAt>().swap(nodes_);
    ways_.Resolve(std::move(ids), std::move(locs));
  }

 private:
  struct NodeAt {
    std::int64_t id;
    osmium::Location loc;
  };

  OsmExtract& x_;
  WayPass ways_;
  std::vector<NodeAt> nodes_;
  bool sorted_ = true;
};

// The passes of an XML extract read twice: its ways, then its nodes.
class XmlWayPass final : public OsmXmlHandler {
 public:
  explicit XmlWayPass(WayPass& ways) : ways_(ways) {}
  void Node(std::int64_t, bool, std::int32_t, std::int32_t, std::span<const OsmXmlTag>) override {}
  void Way(std::span<const std::int64_t> refs, std::span<const OsmXmlTag> tags) override { ways_.Way(tags, refs); }

 private:
  WayPass& ways_;
};

class XmlNodePass final : public OsmXmlHandler {
 public:
  explicit XmlNodePass(NodePass& nodes) : nodes_(nodes) {}
  void Node(std::int64_t id, bool located, std::int32_t lat, std::int32_t lon,
            std::span<const OsmXmlTag> tags) override {
    nodes_.Node(id, located ? osmium::Location(lon, lat) : osmium::Location(), tags);
  }
  void Way(std::span<const std::int64_t>, std::span<const OsmXmlTag>) override {}

 private:
  NodePass& nodes_;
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

// Reads `size` bytes at `offset`; false when the input ends before.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t size, std::string& out)>;

bool Varint(std::string_view b, std::size_t& p, std::uint64_t& v) {
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (p >= b.size()) return false;
    const auto c = static_cast<unsigned char>(b[p++]);
    v |= static_cast<std::uint64_t>(c & 0x7f) << shift;
    if ((c & 0x80) == 0) return true;
  }
  return false;
}

// Walks the blobs of a PBF file before libosmium reads it: every blob header
// must be a sound message that names its type, which libosmium itself does
// not make sure of before it compares the type.
bool CheckPbfBlobs(const ReadAt& readAt, std::uint64_t total, std::string& error) {
  constexpr std::size_t kMaxHeader = 64 * 1024;
  constexpr std::uint64_t kMaxBlob = 32 * 1024 * 1024;
  std::uint64_t at = 0;
  std::string bytes;
  for (bool first = true;; first = false) {
    // Each blob: its header's length (4 bytes, big-endian), the header, the blob.
    if (at == total && !first) return true;
    if (at > total) {
      error = "the PBF extract is cut short inside a blob";
      return false;
    }
    if (!readAt(at, 4, bytes)) {
      error = "the PBF extract ends inside a blob length";
      return false;
    }
    const std::size_t length = (static_cast<std::size_t>(static_cast<unsigned char>(bytes[0])) << 24) |
                               (static_cast<std::size_t>(static_cast<unsigned char>(bytes[1])) << 16) |
                               (static_cast<std::size_t>(static_cast<unsigned char>(bytes[2])) << 8) |
                               static_cast<std::size_t>(static_cast<unsigned char>(bytes[3]));
    if (length == 0 || length > kMaxHeader || !readAt(at + 4, length, bytes)) {
      error = "the PBF extract has a damaged blob header";
      return false;
    }
    std::size_t p = 0;
    bool typed = false;
    std::uint64_t dataSize = 0;
    while (p < bytes.size()) {
      std::uint64_t key = 0, v = 0;
      if (!Varint(bytes, p, key)) break;
      const std::uint64_t field = key >> 3, wire = key & 7;
      bool ok = true;
      if (wire == 0) {
        ok = Varint(bytes, p, v);
        if (field == 3) dataSize = v;
      } else if (wire == 2) {
        ok = Varint(bytes, p, v) && v <= bytes.size() - p;
        if (ok && field == 1 && v > 0) typed = true;
        if (ok) p += static_cast<std::size_t>(v);
      } else if (wire == 1 || wire == 5) {
        const std::size_t n = wire == 1 ? 8 : 4;
        ok = n <= bytes.size() - p;
        p += ok ? n : 0;
      } else {
        ok = false;
      }
      if (!ok) {
        typed = false;
        break;
      }
    }
    if (!typed || dataSize == 0 || dataSize > kMaxBlob) {
      error = "the PBF extract has a damaged blob header";
      return false;
    }
    at += 4 + length + dataSize;
  }
}

// The threads libosmium reads with: a pool that unpacks the blocks of a PBF
// file, as many threads as the file has blocks to keep busy (one for a small
// file), and for as long as the
// reading lasts a stack of 2 MB for each new thread instead of the system's
// default (8 MB, or whatever `ulimit -s` says), so that a limit on the
// address space leaves room for them. The threads allocate from the main
// heap: a heap of their own would take 64 MB of address space each, which
// under a limit leaves too little to the others at random, a failure in a
// reader thread that ends the program.
class ReaderThreads {
 public:
  explicit ReaderThreads(std::uint64_t bytes) {
    ::mallopt(M_ARENA_MAX, 1);
    if (::pthread_getattr_default_np(&saved_) == 0) {
      pthread_attr_t small;
      if (::pthread_attr_init(&small) == 0) {
        restore_ = ::pthread_attr_setstacksize(&small, kStackBytes) == 0 && ::pthread_setattr_default_np(&small) == 0;
        ::pthread_attr_destroy(&small);
      }
      if (!restore_) ::pthread_attr_destroy(&saved_);
    }
    const std::uint64_t hardware = std::max(2u, std::thread::hardware_concurrency());
    const std::uint64_t wanted = 1 + bytes / kBytesPerThread;
    try {
      pool_ = std::make_unique<osmium::thread::Pool>(static_cast<int>(std::min({wanted, hardware - 1, kMaxThreads})));
    } catch (...) {
      Restore();
      throw;
    }
  }
  ~ReaderThreads() {
    pool_.reset();
    Restore();
  }
  ReaderThreads(const ReaderThreads&) = delete;
  ReaderThreads& operator=(const ReaderThreads&) = delete;
  osmium::thread::Pool& pool() { return *pool_; }

 private:
  void Restore() {
    if (!restore_) return;
    ::pthread_setattr_default_np(&saved_);
    ::pthread_attr_destroy(&saved_);
    restore_ = false;
  }

  static constexpr std::size_t kStackBytes = std::size_t{2} << 20;
  static constexpr std::uint64_t kBytesPerThread = std::uint64_t{16} << 20;
  static constexpr std::uint64_t kMaxThreads = 8;
  pthread_attr_t saved_{};
  bool restore_ = false;
  std::unique_ptr<osmium::thread::Pool> pool_;
};

// Whether a failure of the system is the lack of memory or of threads.
bool OutOfResources(const std::system_error& e) {
  return e.code() == std::errc::resource_unavailable_try_again || e.code() == std::errc::not_enough_memory;
}

// Where a pass over the file reports to.
struct PassReport {
  const OsmProgressReport& report;
  std::string_view phase;
  std::uint64_t bytes;  // of the file
  const OsmImportStats& stats;

  void operator()(std::uint64_t offset) const {
    if (!report) return;
    const double done = bytes > 0 ? std::min(1.0, static_cast<double>(offset) / static_cast<double>(bytes)) : -1.0;
    report({phase, stats.nodesRead, stats.waysRead, done});
  }
  // At the end of the pass: all of the file.
  void Done() const {
    if (report) report({phase, stats.nodesRead, stats.waysRead, bytes > 0 ? 1.0 : -1.0});
  }
};

// Libosmium reads the entities `which` of `file` into `handler`, block by block.
template <typename Handler>
void Apply(const osmium::io::File& file, osmium::osm_entity_bits::type which, osmium::thread::Pool& pool,
           Handler& handler, const PassReport& report) {
  osmium::io::Reader reader(file, which, osmium::io::read_meta::no, pool);
  report(0);
  while (osmium::memory::Buffer buffer = reader.read()) {
    osmium::apply(buffer, handler);
    report(reader.offset());
  }
  reader.close();
  report.Done();
}

// How many bytes of text a byte of a compressed XML extract unpacks to, about.
constexpr std::uint64_t kCompressedTextRatio = 10;

// Where an extract is: a file, open as `fd`, or bytes in memory (fd -1).
struct ExtractInput {
  osmium::io::File file;  // as libosmium opens it, with its format and compression
  int fd = -1;
  std::string_view bytes;
};

// The text of an XML extract, unpacked on this thread as it is read, and
// where in the extract the reading is.
class XmlText {
 public:
  explicit XmlText(const ExtractInput& in)
      : bytes_(in.bytes), compressed_(in.file.compression() != osmium::io::file_compression::none) {
    auto& factory = osmium::io::CompressionFactory::instance();
    const osmium::io::file_compression compression = in.file.compression();
    if (in.fd >= 0) {
      const int fd = ::dup(in.fd);
      if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
        const int failure = errno;
        if (fd >= 0) ::close(fd);
        throw std::system_error(failure, std::system_category(), "cannot read the file again");
      }
      unpacker_ = factory.create_decompressor(compression, fd);
    } else if (compression != osmium::io::file_compression::none) {
      unpacker_ = factory.create_decompressor(compression, bytes_.data(), bytes_.size());
    }
    if (unpacker_) unpacker_->set_offset_ptr(&offset_);
  }

  // The next piece, empty at the end: from memory in pieces as a file gives them.
  std::string Next() {
    if (unpacker_) return unpacker_->read();
    const std::string_view piece = bytes_.substr(std::min(at_, bytes_.size()), kPiece);
    at_ += piece.size();
    offset_ = at_;
    return std::string(piece);
  }

  void Close() {
    if (unpacker_) unpacker_->close();
  }
  std::uint64_t Offset() const { return offset_; }
  bool Compressed() const { return compressed_; }

 private:
  static constexpr std::size_t kPiece = osmium::io::Decompressor::input_buffer_size;
  std::string_view bytes_;
  bool compressed_;
  std::size_t at_ = 0;
  std::unique_ptr<osmium::io::Decompressor> unpacker_;
  std::atomic<std::size_t> offset_{0};
};

// The pieces of a compressed extract's text unpacked on a thread of its own
// while the pieces before are parsed, at most two of them waiting. When the
// system cannot make the thread (under a tight limit on the address space),
// the text is unpacked on the calling thread as it is parsed.
class UnpackAhead {
 public:
  explicit UnpackAhead(XmlText& text) : text_(text) {
    // The thread allocates from the main heap, not from one of its own
    // (64 MB of address space), as libosmium's threads do.
    ::mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0) return;
    started_ = ::pthread_attr_setstacksize(&attributes, kStackBytes) == 0 &&
               ::pthread_create(&thread_, &attributes, &UnpackAhead::Start, this) == 0;
    ::pthread_attr_destroy(&attributes);
  }
  ~UnpackAhead() {
    if (!started_) return;
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    ::pthread_join(thread_, nullptr);
  }
  UnpackAhead(const UnpackAhead&) = delete;
  UnpackAhead& operator=(const UnpackAhead&) = delete;

  // The next piece, empty at the end; what the unpacker threw, thrown here.
  std::string Next() {
    if (!started_) return text_.Next();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || ended_; });
    if (ready_.empty()) {
      if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
      return {};
    }
    std::string piece = std::move(ready_.front());
    ready_.pop_front();
    changed_.notify_all();
    return piece;
  }

 private:
  static constexpr std::size_t kStackBytes = std::size_t{1} << 20;
  static constexpr std::size_t kWaiting = 2;

  static void* Start(void* self) {
    static_cast<UnpackAhead*>(self)->Run();
    return nullptr;
  }

  void Run() {
    std::exception_ptr failure;
    try {
      for (;;) {
        std::string piece = text_.Next();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return ready_.size() < kWaiting || stop_; });
        if (stop_) return;
        if (piece.empty()) break;
        ready_.push_back(std::move(piece));
        changed_.notify_all();
      }
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    failure_ = failure;
    ended_ = true;
    changed_.notify_all();
  }

  XmlText& text_;
  bool started_ = false;
  pthread_t thread_{};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> ready_;
  bool ended_ = false;  // the unpacker gave its last piece or failed
  bool stop_ = false;   // the reading has ended before
  std::exception_ptr failure_;
};

// One reading of an XML extract into `handler`, reported as `phase`.
void ReadXmlText(const ExtractInput& in, OsmXmlHandler& handler, const PassReport& report) {
  XmlText text(in);
  report(0);
  {
    std::optional<UnpackAhead> ahead;
    if (text.Compressed()) ahead.emplace(text);
    const OsmXmlSource source = [&] { return ahead ? ahead->Next() : text.Next(); };
    try {
      ReadOsmXml(source, handler, [&] { report(text.Offset()); });
    } catch (const OsmXmlError&) {
      // Text that ends too soon may be compressed data cut short: that is
      // the fault to tell, when the unpacker knows of it.
      ahead.reset();
      text.Close();
      throw;
    }
  }
  text.Close();
  report.Done();
}

// An XML extract is read, unpacked and parsed once, all positions kept
// until its ways are read (its nodes come first); one whose text would be
// large is read twice as PBF is, keeping only the positions the ways use.
void ReadXml(const ExtractInput& in, std::uint64_t bytes, const OsmImportOptions& options,
             const OsmProgressReport& progress, OsmExtract& x) {
  const bool compressed = in.file.compression() != osmium::io::file_compression::none;
  const std::uint64_t text = compressed ? bytes * kCompressedTextRatio : bytes;
  if (text <= options.xmlTwoPassBytes) {
    ExtractPass pass(x, options);
    ReadXmlText(in, pass, {progress, "reading", bytes, x.stats});
    pass.Resolve();
    return;
  }
  WayPass ways(x, options);
  XmlWayPass wayPass(ways);
  ReadXmlText(in, wayPass, {progress, "reading the ways", bytes, x.stats});
  ways.LeaveOutLowClasses();
  std::vector<std::int64_t> ids = ways.UsedIds();
  NodePass nodes(x, ids);
  XmlNodePass nodePass(nodes);
  ReadXmlText(in, nodePass, {progress, "reading the nodes", bytes, x.stats});
  ways.Resolve(std::move(ids), nodes.TakeLocations());
}

// A PBF extract is read twice: its ways, then only the positions of the
// nodes they use (and the place and junction nodes), so that the memory
// follows the roads and not the extract's other nodes; of a large extract
// only the roads of the classes the map can keep.
void ReadPbf(const osmium::io::File& file, std::uint64_t bytes, const OsmImportOptions& options,
             const OsmProgressReport& progress, OsmExtract& x) {
  ReaderThreads threads(bytes);
  WayPass ways(x, options);
  Apply(file, osmium::osm_entity_bits::way, threads.pool(), ways, {progress, "reading the ways", bytes, x.stats});
  ways.LeaveOutLowClasses();
  std::vector<std::int64_t> ids = ways.UsedIds();
  NodePass nodes(x, ids);
  Apply(file, osmium::osm_entity_bits::node, threads.pool(), nodes, {progress, "reading the nodes", bytes, x.stats});
  ways.Resolve(std::move(ids), nodes.TakeLocations());
}

bool ReadExtract(const ExtractInput& in, std::uint64_t bytes, const OsmImportOptions& options,
                 const OsmProgressReport& progress, OsmExtract& x, std::string& error) {
  try {
    if (in.file.format() == osmium::io::file_format::pbf) ReadPbf(in.file, bytes, options, progress, x);
    else ReadXml(in, bytes, options, progress, x);
  } catch (const OsmXmlError& e) {
    const std::string_view what = e.what();
    error = what.starts_with(kOsmBadCoordinate) ? std::string(what) : "the extract cannot be read: " + std::string(what);
    return false;
  } catch (const std::bad_alloc&) {
    // A way or a buffer larger than the memory (a compressed extract can
    // unpack to far more than it looks like) ends the reading, not the program.
    error = "not enough memory to read the extract";
    return false;
  } catch (const std::system_error& e) {
    // So does a thread the system cannot make (its stack is memory too).
    error = OutOfResources(e) ? "not enough memory to read the extract"
                              : std::string("the extract cannot be read: ") + e.what();
    return false;
  } catch (const std::exception& e) {
    error = std::string("the extract cannot be read: ") + e.what();
    return false;
  }
  return true;
}

// Nothing when the reduction needs a class the reading left out.
std::optional<bool> ImportExtract(OsmExtract& x, const OsmImportOptions& options, const OsmProgressReport& progress,
                                  OsmImportResult& result) {
  if (progress) progress({"making the map", x.stats.nodesRead, x.stats.waysRead, -1.0});
  // Without the graph in the result the nodes' ids are not needed (the table
  // is in their order): their room goes to the reduction.
  if (!options.keepGraph) std::vector<std::int64_t>().swap(x.nodeIds);
  try {
    if (!ReduceExtract(x, options, result)) return false;
    for (const OsmPlaceNode& p : x.places)
      if (!p.facts.empty()) result.placeFacts.push_back({p.name, GeoFromDegrees(p.at.lat, p.at.lon), p.facts});
    return true;
  } catch (const OsmLeftOutClassNeeded&) {
    result = OsmImportResult{};
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    result = OsmImportResult{};
    result.error = "not enough memory for the road graph of the extract";
    return false;
  }
}

// Reads the extract and makes the map of it; a second time, whole, when the
// reduction needs a class the first reading left out.
bool ReadAndImport(const ExtractInput& in, std::uint64_t bytes, const OsmImportOptions& options,
                   const OsmProgressReport& progress, OsmImportResult& result) {
  OsmImportOptions whole = options;
  whole.leaveOutClasses = false;
  for (const OsmImportOptions* o : std::array<const OsmImportOptions*, 2>{&options, &whole}) {
    std::optional<bool> made;
    {
      OsmExtract x;
      if (!ReadExtract(in, bytes, *o, progress, x, result.error)) return false;
      made = ImportExtract(x, *o, progress, result);
    }
    if (made) return *made;
  }
  return false;
}

}  // namespace

bool ImportOsmFile(const std::string& path, const OsmImportOptions& options, OsmImportResult& result,
                   const OsmProgressReport& progress) {
  result = OsmImportResult{};
  std::array<char, 64> head{};
  std::size_t got = 0;
  // Only a regular file is read: libosmium opens the name again and would
  // wait on a FIFO without end.
  const InputFile file = OpenInputFile(path, result.error);
  if (!file) return false;
  std::FILE* const f = file.get();
  got = std::fread(head.data(), 1, head.size(), f);
  if (std::ferror(f) != 0) {
    result.error = "cannot read " + path;
    return false;
  }
  std::string format;
  if (!SniffFormat(std::string_view(head.data(), got), format, result.error)) return false;
  std::uint64_t total = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long end = std::ftell(f);
    total = end > 0 ? static_cast<std::uint64_t>(end) : 0;
  }
  if (format == "pbf") {
    const ReadAt readAt = [f](std::uint64_t offset, std::size_t size, std::string& out) {
      out.assign(size, '\0');
      if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) {
        out.clear();
        return false;
      }
      const std::size_t n = std::fread(out.data(), 1, size, f);
      out.resize(n);
      return n == size;
    };
    if (!CheckPbfBlobs(readAt, total, result.error)) return false;
  }
  return ReadAndImport({osmium::io::File(path, format), ::fileno(f), {}}, total, options, progress, result);
}

bool ImportOsmBytes(std::string_view bytes, const OsmImportOptions& options, OsmImportResult& result,
                    const OsmProgressReport& progress) {
  result = OsmImportResult{};
  std::string format;
  if (!SniffFormat(bytes.substr(0, 64), format, result.error)) return false;
  if (format == "pbf") {
    const ReadAt readAt = [bytes](std::uint64_t offset, std::size_t size, std::string& out) {
      if (offset >= bytes.size()) {
        out.clear();
        return false;
      }
      out.assign(bytes.substr(static_cast<std::size_t>(offset), size));
      return out.size() == size;
    };
    if (!CheckPbfBlobs(readAt, bytes.size(), result.error)) return false;
  }
  return ReadAndImport({osmium::io::File(bytes.data(), bytes.size(), format), -1, bytes}, bytes.size(), options,
                       progress, result);
}

}  // namespace kw
