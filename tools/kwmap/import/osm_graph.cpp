// The road graph of the classes kept: one node per OSM node of a kept road,
// one edge per segment, each with its length, road type (in a built-up
// land-use area or not), directions and road name.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "kwmap/import/osm_stages.h"

namespace kw::osmreduce {

double DistanceWithCosines(OsmPoint a, OsmPoint b, double cosA, double cosB) {
  return kImportEarthRadiusMetres * CentralAngle(a.lat, a.lon, b.lat, b.lon, cosA, cosB);
}

namespace {

// A land-use ring with its bounding box.
struct Ring {
  std::vector<OsmPoint> points;
  double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
};

bool InsideRing(const Ring& r, OsmPoint p) {
  if (p.lat < r.minLat || p.lat > r.maxLat || p.lon < r.minLon || p.lon > r.maxLon) return false;
  bool inside = false;
  for (std::size_t i = 0, j = r.points.size() - 1; i < r.points.size(); j = i++) {
    const OsmPoint& a = r.points[i];
    const OsmPoint& b = r.points[j];
    if ((a.lat > p.lat) != (b.lat > p.lat) &&
        p.lon < (b.lon - a.lon) * (p.lat - a.lat) / (b.lat - a.lat) + a.lon)
      inside = !inside;
  }
  return inside;
}

// The built-up land-use rings of an extract on a coarse grid, for the test
// whether the middle of a road lies in one.
class LandUseIndex {
 public:
  explicit LandUseIndex(const OsmExtract& x) {
    ReadRings(x);
    RoadBox(x);
    IndexCells(x);
  }

  bool Contains(OsmPoint p) const {
    if (const auto cell = ringCells_.find({CellOf(p.lat), CellOf(p.lon)}); cell != ringCells_.end()) {
      for (std::size_t i : cell->second)
        if (InsideRing(rings_[i], p)) return true;
    }
    return false;
  }

 private:
  void ReadRings(const OsmExtract& x) {
    for (const std::vector<std::uint32_t>& ids : x.landUseRings) {
      Ring ring;
      for (std::uint32_t id : ids)
        if (id != kOsmMissingNode) ring.points.push_back(x.NodeAt(id));
      if (ring.points.size() < 4) continue;
      ring.minLat = ring.maxLat = ring.points[0].lat;
      ring.minLon = ring.maxLon = ring.points[0].lon;
      for (const OsmPoint& p : ring.points) {
        ring.minLat = std::min(ring.minLat, p.lat);
        ring.maxLat = std::max(ring.maxLat, p.lat);
        ring.minLon = std::min(ring.minLon, p.lon);
        ring.maxLon = std::max(ring.maxLon, p.lon);
      }
      rings_.push_back(std::move(ring));
    }
  }

  // Only the middles of road ways are ever looked up, so the index covers no
  // more than the box of the roads' nodes: a ring around the whole world
  // costs no more than one around the extract.
  void RoadBox(const OsmExtract& x) {
    for (const OsmRoadWay& w : x.roads)
      for (std::uint32_t id : w.nodes)
        if (id != kOsmMissingNode) {
          const OsmPoint p = x.NodeAt(id);
          roadMinLat_ = std::min(roadMinLat_, p.lat);
          roadMaxLat_ = std::max(roadMaxLat_, p.lat);
          roadMinLon_ = std::min(roadMinLon_, p.lon);
          roadMaxLon_ = std::max(roadMaxLon_, p.lon);
        }
  }

  // Rings by the cells of a coarse grid their bounding box (within the roads'
  // box) touches, so that a way's middle is tested only against the rings
  // near it. The cells grow until the index has no more entries than the
  // extract has ring points and road nodes, so its size follows the input's.
  void IndexCells(const OsmExtract& x) {
    std::vector<std::size_t> indexed;
    for (std::size_t i = 0; i < rings_.size(); ++i) {
      const Ring& r = rings_[i];
      if (r.maxLat < roadMinLat_ || r.minLat > roadMaxLat_ || r.maxLon < roadMinLon_ || r.minLon > roadMaxLon_)
        continue;
      indexed.push_back(i);
    }
    std::size_t budget = 65536;
    for (const Ring& r : rings_) budget += 4 * r.points.size();
    for (const OsmRoadWay& w : x.roads) budget += 4 * w.nodes.size();
    for (;;) {
      double entries = 0;
      for (std::size_t i : indexed) {
        const auto [a0, a1, b0, b1] = CellSpan(rings_[i]);
        entries += static_cast<double>(a1 - a0 + 1) * static_cast<double>(b1 - b0 + 1);
      }
      if (entries <= static_cast<double>(budget)) break;
      cellSize_ *= 2;
    }
    for (std::size_t i : indexed) {
      const auto [a0, a1, b0, b1] = CellSpan(rings_[i]);
      for (std::int64_t a = a0; a <= a1; ++a)
        for (std::int64_t b = b0; b <= b1; ++b) ringCells_[{a, b}].push_back(i);
    }
  }

  std::int64_t CellOf(double v) const { return static_cast<std::int64_t>(std::floor(v / cellSize_)); }
  std::array<std::int64_t, 4> CellSpan(const Ring& r) const {
    return {CellOf(std::max(r.minLat, roadMinLat_)), CellOf(std::min(r.maxLat, roadMaxLat_)),
            CellOf(std::max(r.minLon, roadMinLon_)), CellOf(std::min(r.maxLon, roadMaxLon_))};
  }

  std::vector<Ring> rings_;
  double roadMinLat_ = 90, roadMaxLat_ = -90, roadMinLon_ = 180, roadMaxLon_ = -180;
  double cellSize_ = 0.02;
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::size_t>> ringCells_;
};

class GraphBuilder {
 public:
  GraphBuilder(const OsmExtract& x, OsmImportStats& stats, RoadGraph& out)
      : x_(x), s_(stats), out_(out), landUse_(x) {}

  void Build(int lowestClass, bool paths);

 private:
  std::uint8_t RoadType(const OsmRoadWay& w) const;
  std::size_t AddSegments(const OsmRoadWay& w, std::uint8_t attr, std::vector<std::uint32_t>& graphNodeOf, bool& cut);
  void MakeAdjacency();

  const OsmExtract& x_;
  OsmImportStats& s_;
  RoadGraph& out_;
  LandUseIndex landUse_;
};

void GraphBuilder::Build(int lowestClass, bool paths) {
  s_.lowestClass = lowestClass;
  out_.x = &x_;
  // Of each node of the extract's table: its graph node, once a way uses it.
  std::vector<std::uint32_t> graphNodeOf(x_.nodePoints.size(), kNone);
  // Room for the segments of the ways taken, made once.
  std::size_t room = 0;
  for (const OsmRoadWay& w : x_.roads)
    if (w.road.roadClass <= lowestClass && (paths || w.road.roadClass >= 0 || w.road.roadType == kRoadTypeFerry))
      room += w.nodes.size();
  out_.nodeRef.reserve(std::min(room, x_.nodePoints.size()));
  out_.from.reserve(room);
  out_.to.reserve(room);
  out_.attr.reserve(room);
  out_.wayFirst.reserve(x_.roads.size() + 1);
  for (const OsmRoadWay& w : x_.roads) {
    out_.wayFirst.push_back(static_cast<std::uint32_t>(out_.from.size()));
    if (w.road.roadClass > lowestClass) {
      ++s_.droppedBelowClass;
      continue;
    }
    const bool path = w.road.roadClass < 0 && w.road.roadType != kRoadTypeFerry;
    if (path && !paths) {
      ++s_.droppedNotForCars;
      continue;
    }
    out_.pathsInGraph = out_.pathsInGraph || path;
    bool cut = false;
    const auto attr = static_cast<std::uint8_t>(RoadType(w) | (w.road.forward ? kForward : 0) |
                                                (w.road.backward ? kBackward : 0));
    if (AddSegments(w, attr, graphNodeOf, cut) == 0) {
      ++s_.droppedNoNodes;
      continue;
    }
    ++s_.roadWays;
    if (cut) ++s_.cutAtEdge;
  }
  out_.wayFirst.push_back(static_cast<std::uint32_t>(out_.from.size()));
  out_.nodeRef.shrink_to_fit();
  out_.junctionNode.reserve(x_.junctions.size());
  for (const OsmJunctionNode& j : x_.junctions)
    out_.junctionNode.push_back(j.node == kOsmMissingNode ? kNone : graphNodeOf[j.node]);
  std::vector<std::uint32_t>().swap(graphNodeOf);
  s_.graphNodes = out_.NodeCount();
  s_.graphEdges = out_.EdgeCount();
  MakeAdjacency();
}

// The segments at each node as ranges of one array, in the order of the segments.
void GraphBuilder::MakeAdjacency() {
  const std::size_t n = out_.NodeCount();
  out_.adjStart.assign(n + 1, 0);
  for (std::uint32_t e = 0; e < out_.EdgeCount(); ++e) {
    ++out_.adjStart[out_.from[e] + 1];
    ++out_.adjStart[out_.to[e] + 1];
  }
  for (std::size_t v = 0; v < n; ++v) out_.adjStart[v + 1] += out_.adjStart[v];
  out_.adjEdges.resize(out_.adjStart[n]);
  std::vector<std::uint32_t> at(out_.adjStart.begin(), out_.adjStart.end() - 1);
  for (std::uint32_t e = 0; e < out_.EdgeCount(); ++e) {
    out_.adjEdges[at[out_.from[e]]++] = e;
    out_.adjEdges[at[out_.to[e]]++] = e;
  }
}

// The road type of a way: the one in a built-up area when its middle node
// (of those that have a position) lies in a land-use ring.
std::uint8_t GraphBuilder::RoadType(const OsmRoadWay& w) const {
  if (w.roadTypeInArea == w.road.roadType) return w.road.roadType;
  const auto known = static_cast<std::size_t>(
      std::count_if(w.nodes.begin(), w.nodes.end(), [](std::uint32_t id) { return id != kOsmMissingNode; }));
  if (known == 0) return w.road.roadType;
  std::size_t m = 0;
  for (std::size_t before = known / 2;; ++m)
    if (w.nodes[m] != kOsmMissingNode && before-- == 0) break;
  return landUse_.Contains(x_.NodeAt(w.nodes[m])) ? w.roadTypeInArea : w.road.roadType;
}

// The segments of a way between its nodes that have a position, the nodes
// added as they first come; how many were added, and in `cut` whether the
// way misses nodes outside the extract.
std::size_t GraphBuilder::AddSegments(const OsmRoadWay& w, std::uint8_t attr, std::vector<std::uint32_t>& index,
                                      bool& cut) {
  std::uint32_t prev = kNone;
  std::size_t added = 0;
  for (std::uint32_t id : w.nodes) {
    if (id == kOsmMissingNode) {
      cut = true;
      prev = kNone;
      continue;
    }
    if (index[id] == kNone) {
      index[id] = static_cast<std::uint32_t>(out_.nodeRef.size());
      out_.nodeRef.push_back(id);
    }
    const std::uint32_t n = index[id];
    if (prev != kNone && prev != n) {
      out_.from.push_back(prev);
      out_.to.push_back(n);
      out_.attr.push_back(static_cast<std::uint8_t>(attr | (added == 0 ? kWayStart : 0)));
      ++added;
    }
    prev = n;
  }
  return added;
}

}  // namespace

std::uint32_t RoadGraph::WayOf(std::uint32_t e) const {
  return static_cast<std::uint32_t>(std::upper_bound(wayFirst.begin(), wayFirst.end() - 1, e) - wayFirst.begin()) -
         1;
}

bool RoadGraph::SameName(std::uint32_t e1, std::uint32_t e2) const {
  const std::uint32_t lo = std::min(e1, e2), hi = std::max(e1, e2);
  // The segments of one way follow one another.
  if (hi == lo + 1 && (attr[hi] & kWayStart) == 0) return true;
  const std::uint32_t w1 = WayOf(lo), w2 = WayOf(hi);
  return w1 == w2 || x->roads[w1].road.name == x->roads[w2].road.name;
}

double RoadGraph::Metres(std::uint32_t e) const {
  const OsmPoint a = Point(to[e]), b = Point(from[e]);
  return DistanceWithCosines(a, b, CosLat(a.lat), CosLat(b.lat));
}

RoadGraph BuildRoadGraph(const OsmExtract& x, int lowestClass, bool paths, OsmImportStats& stats) {
  RoadGraph out;
  GraphBuilder(x, stats, out).Build(lowestClass, paths);
  return out;
}

OsmRoadGraph FullGraph(const RoadGraph& graph) {
  OsmRoadGraph g;
  g.nodes.reserve(graph.NodeCount());
  for (std::uint32_t n = 0; n < graph.NodeCount(); ++n) {
    const OsmPoint p = graph.Point(n);
    g.nodes.push_back({graph.x->nodeIds[graph.nodeRef[n]], p.lat, p.lon});
  }
  g.edges.reserve(graph.EdgeCount());
  for (std::uint32_t e = 0; e < graph.EdgeCount(); ++e) {
    OsmGraphEdge edge;
    edge.from = graph.from[e];
    edge.to = graph.to[e];
    edge.metres = graph.Metres(e);
    edge.roadType = graph.Type(e);
    edge.forward = (graph.attr[e] & kForward) != 0;
    edge.backward = (graph.attr[e] & kBackward) != 0;
    edge.road = graph.Name(e);
    g.edges.push_back(std::move(edge));
  }
  return g;
}

}  // namespace kw::osmreduce
