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
      : x_(x), s_(stats), out_(out), g_(out.graph), landUse_(x) {}

  void Build(int lowestClass, bool paths);

 private:
  std::uint8_t RoadType(const OsmRoadWay& w) const;
  std::size_t AddSegments(const OsmRoadWay& w, std::uint8_t type, bool& cut);

  const OsmExtract& x_;
  OsmImportStats& s_;
  RoadGraph& out_;
  OsmRoadGraph& g_;
  LandUseIndex landUse_;
};

void GraphBuilder::Build(int lowestClass, bool paths) {
  s_.lowestClass = lowestClass;
  out_.graphNodeOf.assign(x_.nodeIds.size(), kNone);
  // Room for the segments of the ways taken, made once.
  std::size_t room = 0;
  for (const OsmRoadWay& w : x_.roads)
    if (w.road.roadClass <= lowestClass && (paths || w.road.roadClass >= 0 || w.road.roadType == kRoadTypeFerry))
      room += w.nodes.size();
  g_.nodes.reserve(std::min(room, x_.nodeIds.size()));
  out_.cosLat.reserve(std::min(room, x_.nodeIds.size()));
  g_.edges.reserve(room);
  out_.edgeNameIsRef.reserve(room);
  out_.edgeWay.reserve(room);
  out_.edgeClass.reserve(room);
  for (const OsmRoadWay& w : x_.roads) {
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
    if (AddSegments(w, RoadType(w), cut) == 0) {
      ++s_.droppedNoNodes;
      continue;
    }
    ++s_.roadWays;
    if (cut) ++s_.cutAtEdge;
  }
  s_.graphNodes = g_.nodes.size();
  s_.graphEdges = g_.edges.size();
  out_.adj.assign(g_.nodes.size(), {});
  for (std::uint32_t e = 0; e < g_.edges.size(); ++e) {
    out_.adj[g_.edges[e].from].push_back(e);
    out_.adj[g_.edges[e].to].push_back(e);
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
std::size_t GraphBuilder::AddSegments(const OsmRoadWay& w, std::uint8_t type, bool& cut) {
  std::vector<std::uint32_t>& index = out_.graphNodeOf;
  std::uint32_t prev = kNone;
  std::size_t added = 0;
  for (std::uint32_t id : w.nodes) {
    if (id == kOsmMissingNode) {
      cut = true;
      prev = kNone;
      continue;
    }
    const OsmPoint pos = x_.NodeAt(id);
    if (index[id] == kNone) {
      index[id] = static_cast<std::uint32_t>(g_.nodes.size());
      g_.nodes.push_back({x_.nodeIds[id], pos.lat, pos.lon});
      out_.cosLat.push_back(CosLat(pos.lat));
    }
    const std::uint32_t n = index[id];
    if (prev != kNone && prev != n) {
      OsmGraphEdge e;
      e.from = prev;
      e.to = n;
      e.metres =
          DistanceWithCosines(pos, {g_.nodes[prev].lat, g_.nodes[prev].lon}, out_.cosLat[n], out_.cosLat[prev]);
      e.roadType = type;
      e.forward = w.road.forward;
      e.backward = w.road.backward;
      e.road = w.road.name;
      g_.edges.push_back(std::move(e));
      out_.edgeNameIsRef.push_back(w.road.nameIsRef);
      out_.edgeWay.push_back(static_cast<std::uint32_t>(&w - x_.roads.data()));
      out_.edgeClass.push_back(static_cast<std::int8_t>(std::max(w.road.roadClass, -1)));
      ++added;
    }
    prev = n;
  }
  return added;
}

}  // namespace

RoadGraph BuildRoadGraph(const OsmExtract& x, int lowestClass, bool paths, OsmImportStats& stats) {
  RoadGraph out;
  GraphBuilder(x, stats, out).Build(lowestClass, paths);
  return out;
}

}  // namespace kw::osmreduce
