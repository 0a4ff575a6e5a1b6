// From the road graph of an extract to the places and connections of a map.
//
// The graph has one node per OSM node of a kept road and one edge per segment.
// Only the largest connected network stays. Named places take the nearest
// suitable road node, motorway junctions their own node. Dead ends without a
// place are cut back. Every node that is not a place, a junction, an end, a
// branch or the point where a road changes its type, name or direction lies
// inside a chain, and each chain becomes one connection (one per direction)
// whose length is the sum of its segments. Shortest routes between places
// are therefore the same as on the graph, up to the rounding of each
// connection to 10 m.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <queue>
#include <span>

#include "kwmap/import/osm_extract.h"
#include "kwmap/import/osm_nearest.h"
#include "map/great_circle.h"
#include "map/map_file.h"
#include "map/place_names.h"
#include "text/cp437.h"

namespace kw {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::size_t kMaxLengthUnits = 65535;
// A node on a motorway or expressway is named after a junction this near.
constexpr double kJunctionNamingMetres = 3000.0;

bool CarType(std::uint8_t t) { return t <= kRoadTypeFerry; }

// The great-circle distance with the cosines of both latitudes given: the
// graph works them out once per node. The same arithmetic as without them.
double DistanceWithCosines(OsmPoint a, OsmPoint b, double cosA, double cosB) {
  return kImportEarthRadiusMetres * CentralAngle(a.lat, a.lon, b.lat, b.lon, cosA, cosB);
}

double CosLat(double lat) { return std::cos(Radians(lat)); }

// Names of junctions where motorways meet, as the itinerary tells them apart.
bool IsMotorwayCrossing(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  for (std::string_view word : {"kreuz", "dreieck", "knoten", "verzweigung"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

// Cheap distance for comparing nearness within one region.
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

struct Chain {
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::vector<std::uint32_t> inner;   // nodes between a and b, in order
  std::vector<double> innerAt;        // metres from a to each inner node
  double metres = 0.0;
  std::uint8_t roadType = 0;
  std::uint32_t firstEdge = 0;        // for the road name
  bool ab = false;                    // usable from a to b
  bool ba = false;
  bool dropped = false;
};

struct ConnectionOut {
  std::uint32_t to = 0;  // index into the places made
  std::uint16_t length = 0;
  std::uint8_t roadType = 0;
  std::string road;
};

struct PlaceOut {
  std::string name;
  std::int64_t graphNode = -1;
  OsmPoint point;  // a point that splits an over-long connection: where it lies
  std::vector<ConnectionOut> connections;
};

class Reducer {
 public:
  Reducer(const OsmExtract& x, const OsmImportOptions& options, OsmImportResult& result)
      : x_(x), options_(options), r_(result), g_(result.graph), s_(result.stats) {}

  // The road graph of the classes down to `lowestClass`, with or without
  // cycle paths and footways.
  void BuildGraph(int lowestClass, bool paths);
  // Reduces the graph without the segments set in `leftOut` (none when it
  // is empty), as far as the places and chains; false, with the error, when
  // no network for cars is left. It may run again with other segments.
  bool Reduce(const std::vector<bool>& leftOut);
  // The places the map of the last reduction would have.
  std::size_t PlaceCount() const;
  // Names the places of the last reduction and fills the result; false,
  // with the error, when no place is left.
  bool Finish();
  // The segments of `roadClass` in the order in which they are kept when the
  // class has to be thinned out, and how many of the first are needed to
  // join the higher classes' roads into one network.
  std::vector<std::uint32_t> ThinningOrder(int roadClass, std::size_t& needed) const;
  std::size_t EdgeCount() const { return g_.edges.size(); }
  // The way of the extract each segment comes from.
  const std::vector<std::uint32_t>& EdgeWays() const { return edgeWay_; }
  int EdgeClass(std::uint32_t e) const { return edgeClass_[e]; }
  // Whether the graph holds cycle paths or footways.
  bool PathsInGraph() const { return pathsInGraph_; }

 private:
  bool KeepLargestNetwork();
  std::vector<bool> LargestCarComponent() const;
  void AttachPlaces();
  void CutStubs();
  std::size_t Degree(std::uint32_t n) const;
  bool Compatible(std::uint32_t e1, std::uint32_t e2, std::uint32_t n) const;
  bool CanLeave(std::uint32_t e, std::uint32_t n) const { return g_.edges[e].from == n ? g_.edges[e].forward : g_.edges[e].backward; }
  bool CanEnter(std::uint32_t e, std::uint32_t n) const { return g_.edges[e].from == n ? g_.edges[e].backward : g_.edges[e].forward; }
  std::uint32_t Other(std::uint32_t e, std::uint32_t n) const { return g_.edges[e].from == n ? g_.edges[e].to : g_.edges[e].from; }
  void MakeChains();
  void MakePlaces();
  std::string DollarName(const std::string& base);
  // The names the attached places (indices into the extract's places) are
  // stored under, each shown name once.
  std::map<std::size_t, std::string> UniquePlaceNames(const std::vector<std::size_t>& attached) const;
  std::string BaseNameNear(OsmPoint at, bool fastRoad, const std::string& fallback) const;
  OsmPoint PointAlong(const Chain& c, double metres) const;
  void SortAndFinish();

  const OsmExtract& x_;
  const OsmImportOptions& options_;
  OsmImportResult& r_;
  OsmRoadGraph& g_;
  OsmImportStats& s_;

  // The graph node of each node of the extract's table, once a way uses it.
  std::vector<std::uint32_t> graphNodeOf_;
  std::vector<bool> edgeNameIsRef_;
  std::vector<double> cosLat_;  // of each graph node's latitude
  std::vector<std::uint32_t> edgeWay_;
  std::vector<std::int8_t> edgeClass_;  // the class of the segment's way, -1 for paths and ferries
  bool pathsInGraph_ = false;
  std::vector<std::uint8_t> alive_;  // bytes, not bits: read in every pass
  std::vector<std::vector<std::uint32_t>> adj_;
  std::vector<std::int32_t> placeOf_;     // index into x_.places
  std::vector<std::int32_t> junctionOf_;  // index into x_.junctions
  std::vector<std::uint8_t> promoted_;
  std::vector<std::uint8_t> kept_;
  std::vector<Chain> chains_;
  std::vector<PlaceOut> places_;
  std::map<std::string, int> dollarCount_;
  // Named places of the map, for naming the other nodes.
  std::vector<std::pair<OsmPoint, std::string>> settlements_;
  std::vector<std::pair<OsmPoint, std::string>> junctionNames_;
  // The same positions on grids, for the nearest of them.
  NearestPoint settlementGrid_;
  NearestPoint junctionGrid_;
};

void Reducer::BuildGraph(int lowestClass, bool paths) {
  s_.lowestClass = lowestClass;
  std::vector<Ring> rings;
  for (const std::vector<std::uint32_t>& ids : x_.landUseRings) {
    Ring ring;
    for (std::uint32_t id : ids)
      if (id != kOsmMissingNode) ring.points.push_back(x_.nodePoints[id]);
    if (ring.points.size() < 4) continue;
    ring.minLat = ring.maxLat = ring.points[0].lat;
    ring.minLon = ring.maxLon = ring.points[0].lon;
    for (const OsmPoint& p : ring.points) {
      ring.minLat = std::min(ring.minLat, p.lat);
      ring.maxLat = std::max(ring.maxLat, p.lat);
      ring.minLon = std::min(ring.minLon, p.lon);
      ring.maxLon = std::max(ring.maxLon, p.lon);
    }
    rings.push_back(std::move(ring));
  }
  // Only the middles of road ways are ever looked up, so the index covers no
  // more than the box of the roads' nodes: a ring around the whole world
  // costs no more than one around the extract.
  double roadMinLat = 90, roadMaxLat = -90, roadMinLon = 180, roadMaxLon = -180;
  for (const OsmRoadWay& w : x_.roads)
    for (std::uint32_t id : w.nodes)
      if (id != kOsmMissingNode) {
        const OsmPoint& p = x_.nodePoints[id];
        roadMinLat = std::min(roadMinLat, p.lat);
        roadMaxLat = std::max(roadMaxLat, p.lat);
        roadMinLon = std::min(roadMinLon, p.lon);
        roadMaxLon = std::max(roadMaxLon, p.lon);
      }
  std::vector<std::size_t> indexed;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const Ring& r = rings[i];
    if (r.maxLat < roadMinLat || r.minLat > roadMaxLat || r.maxLon < roadMinLon || r.minLon > roadMaxLon) continue;
    indexed.push_back(i);
  }
  // Rings by the cells of a coarse grid their bounding box (within the roads'
  // box) touches, so that a way's middle is tested only against the rings
  // near it. The cells grow until the index has no more entries than the
  // extract has ring points and road nodes, so its size follows the input's.
  std::size_t budget = 65536;
  for (const Ring& r : rings) budget += 4 * r.points.size();
  for (const OsmRoadWay& w : x_.roads) budget += 4 * w.nodes.size();
  double cellSize = 0.02;
  const auto cellOf = [&cellSize](double v) { return static_cast<std::int64_t>(std::floor(v / cellSize)); };
  const auto cellSpan = [&](const Ring& r) {
    return std::array<std::int64_t, 4>{cellOf(std::max(r.minLat, roadMinLat)), cellOf(std::min(r.maxLat, roadMaxLat)),
                                       cellOf(std::max(r.minLon, roadMinLon)), cellOf(std::min(r.maxLon, roadMaxLon))};
  };
  for (;;) {
    double entries = 0;
    for (std::size_t i : indexed) {
      const auto [a0, a1, b0, b1] = cellSpan(rings[i]);
      entries += static_cast<double>(a1 - a0 + 1) * static_cast<double>(b1 - b0 + 1);
    }
    if (entries <= static_cast<double>(budget)) break;
    cellSize *= 2;
  }
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::size_t>> ringCells;
  for (std::size_t i : indexed) {
    const auto [a0, a1, b0, b1] = cellSpan(rings[i]);
    for (std::int64_t a = a0; a <= a1; ++a)
      for (std::int64_t b = b0; b <= b1; ++b) ringCells[{a, b}].push_back(i);
  }

  std::vector<std::uint32_t>& index = graphNodeOf_;
  index.assign(x_.nodeIds.size(), kNone);
  // Room for the segments of the ways taken, made once.
  std::size_t room = 0;
  for (const OsmRoadWay& w : x_.roads)
    if (w.road.roadClass <= lowestClass && (paths || w.road.roadClass >= 0 || w.road.roadType == kRoadTypeFerry))
      room += w.nodes.size();
  g_.nodes.reserve(std::min(room, x_.nodeIds.size()));
  cosLat_.reserve(std::min(room, x_.nodeIds.size()));
  g_.edges.reserve(room);
  edgeNameIsRef_.reserve(room);
  edgeWay_.reserve(room);
  edgeClass_.reserve(room);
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
    pathsInGraph_ = pathsInGraph_ || path;
    std::uint8_t type = w.road.roadType;
    if (w.roadTypeInArea != type) {
      // The land-use test looks at the middle node of the way that has a position.
      const auto known = static_cast<std::size_t>(
          std::count_if(w.nodes.begin(), w.nodes.end(), [](std::uint32_t id) { return id != kOsmMissingNode; }));
      if (known > 0) {
        std::size_t m = 0;
        for (std::size_t before = known / 2;; ++m)
          if (w.nodes[m] != kOsmMissingNode && before-- == 0) break;
        const OsmPoint mid = x_.nodePoints[w.nodes[m]];
        if (const auto cell = ringCells.find({cellOf(mid.lat), cellOf(mid.lon)}); cell != ringCells.end()) {
          for (std::size_t i : cell->second)
            if (InsideRing(rings[i], mid)) {
              type = w.roadTypeInArea;
              break;
            }
        }
      }
    }
    std::uint32_t prev = kNone;
    bool cut = false;
    std::size_t added = 0;
    for (std::uint32_t id : w.nodes) {
      if (id == kOsmMissingNode) {
        cut = true;
        prev = kNone;
        continue;
      }
      const OsmPoint& pos = x_.nodePoints[id];
      if (index[id] == kNone) {
        index[id] = static_cast<std::uint32_t>(g_.nodes.size());
        g_.nodes.push_back({x_.nodeIds[id], pos.lat, pos.lon});
        cosLat_.push_back(CosLat(pos.lat));
      }
      const std::uint32_t n = index[id];
      if (prev != kNone && prev != n) {
        OsmGraphEdge e;
        e.from = prev;
        e.to = n;
        e.metres = DistanceWithCosines(pos, {g_.nodes[prev].lat, g_.nodes[prev].lon}, cosLat_[n], cosLat_[prev]);
        e.roadType = type;
        e.forward = w.road.forward;
        e.backward = w.road.backward;
        e.road = w.road.name;
        g_.edges.push_back(std::move(e));
        edgeNameIsRef_.push_back(w.road.nameIsRef);
        edgeWay_.push_back(static_cast<std::uint32_t>(&w - x_.roads.data()));
        edgeClass_.push_back(static_cast<std::int8_t>(std::max(w.road.roadClass, -1)));
        ++added;
      }
      prev = n;
    }
    if (added == 0) {
      ++s_.droppedNoNodes;
      continue;
    }
    ++s_.roadWays;
    if (cut) ++s_.cutAtEdge;
  }
  s_.graphNodes = g_.nodes.size();
  s_.graphEdges = g_.edges.size();
  alive_.assign(g_.edges.size(), true);
  adj_.assign(g_.nodes.size(), {});
  for (std::uint32_t e = 0; e < g_.edges.size(); ++e) {
    adj_[g_.edges[e].from].push_back(e);
    adj_[g_.edges[e].to].push_back(e);
  }
}

bool Reducer::KeepLargestNetwork() {
  std::vector<std::uint32_t> parent(g_.nodes.size());
  std::iota(parent.begin(), parent.end(), 0u);
  const auto find = [&](std::uint32_t v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  for (std::uint32_t e = 0; e < g_.edges.size(); ++e)
    if (alive_[e]) parent[find(g_.edges[e].from)] = find(g_.edges[e].to);
  // The network with the most car segments, then the most nodes.
  std::vector<std::size_t> carEdges(g_.nodes.size(), 0), nodes(g_.nodes.size(), 0);
  for (std::uint32_t e = 0; e < g_.edges.size(); ++e)
    if (alive_[e] && CarType(g_.edges[e].roadType)) ++carEdges[find(g_.edges[e].from)];
  for (std::uint32_t v = 0; v < g_.nodes.size(); ++v) ++nodes[find(v)];
  std::uint32_t best = kNone;
  for (std::uint32_t v = 0; v < g_.nodes.size(); ++v) {
    if (find(v) != v || carEdges[v] == 0) continue;
    if (best == kNone || carEdges[v] > carEdges[best] || (carEdges[v] == carEdges[best] && nodes[v] > nodes[best]))
      best = v;
  }
  if (best == kNone) return false;
  for (std::uint32_t e = 0; e < g_.edges.size(); ++e) {
    if (!alive_[e] || find(g_.edges[e].from) == best) continue;
    alive_[e] = false;
    ++s_.edgesOutsideNetwork;
  }
  return true;
}

std::size_t Reducer::Degree(std::uint32_t n) const {
  std::uint32_t first = kNone;
  std::size_t count = 0;
  for (std::uint32_t e : adj_[n]) {
    if (!alive_[e]) continue;
    const std::uint32_t o = Other(e, n);
    if (count == 0) {
      first = o;
      count = 1;
    } else if (o != first) {
      // Two or more: count the distinct ones exactly.
      std::array<std::uint32_t, 16> few{};
      std::vector<std::uint32_t> many;
      std::size_t k = 0;
      for (std::uint32_t f : adj_[n]) {
        if (!alive_[f]) continue;
        if (k < few.size()) {
          few[k++] = Other(f, n);
        } else {
          if (many.empty()) many.assign(few.begin(), few.end());
          many.push_back(Other(f, n));
        }
      }
      const auto distinct = [](auto begin, auto end) {
        std::sort(begin, end);
        return static_cast<std::size_t>(std::unique(begin, end) - begin);
      };
      return many.empty() ? distinct(few.begin(), few.begin() + static_cast<std::ptrdiff_t>(k))
                          : distinct(many.begin(), many.end());
    }
  }
  return count;
}

std::vector<bool> Reducer::LargestCarComponent() const {
  // Strongly connected components over the roads for cars (Kosaraju's two
  // passes, without recursion).
  const std::size_t n = g_.nodes.size();
  // Both directions' neighbours as ranges of one array each, in the order
  // of the segments.
  struct Lists {
    std::vector<std::uint32_t> start, items;
    std::span<const std::uint32_t> operator[](std::uint32_t v) const {
      return {items.data() + start[v], items.data() + start[v + 1]};
    }
  };
  Lists out, in;
  out.start.assign(n + 1, 0);
  in.start.assign(n + 1, 0);
  const auto each = [&](const auto& add) {
    for (std::uint32_t e = 0; e < g_.edges.size(); ++e) {
      const OsmGraphEdge& ed = g_.edges[e];
      if (!alive_[e] || !CarType(ed.roadType)) continue;
      if (ed.forward) add(ed.from, ed.to);
      if (ed.backward) add(ed.to, ed.from);
    }
  };
  each([&](std::uint32_t a, std::uint32_t b) {
    ++out.start[a + 1];
    ++in.start[b + 1];
  });
  for (std::size_t v = 0; v < n; ++v) {
    out.start[v + 1] += out.start[v];
    in.start[v + 1] += in.start[v];
  }
  out.items.resize(out.start[n]);
  in.items.resize(in.start[n]);
  {
    std::vector<std::uint32_t> outAt(out.start.begin(), out.start.end() - 1);
    std::vector<std::uint32_t> inAt(in.start.begin(), in.start.end() - 1);
    each([&](std::uint32_t a, std::uint32_t b) {
      out.items[outAt[a]++] = b;
      in.items[inAt[b]++] = a;
    });
  }
  std::vector<std::uint32_t> finished;
  finished.reserve(n);
  std::vector<bool> seen(n, false);
  std::vector<std::pair<std::uint32_t, std::size_t>> stack;
  for (std::uint32_t root = 0; root < n; ++root) {
    if (seen[root]) continue;
    seen[root] = true;
    stack.push_back({root, 0});
    while (!stack.empty()) {
      auto& [v, next] = stack.back();
      if (next < out[v].size()) {
        const std::uint32_t w = out[v][next++];
        if (!seen[w]) {
          seen[w] = true;
          stack.push_back({w, 0});
        }
      } else {
        finished.push_back(v);
        stack.pop_back();
      }
    }
  }
  std::vector<std::uint32_t> component(n, kNone);
  std::vector<std::size_t> size;
  std::vector<std::uint32_t> todo;
  for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
    if (component[*it] != kNone) continue;
    const auto c = static_cast<std::uint32_t>(size.size());
    size.push_back(0);
    component[*it] = c;
    todo.push_back(*it);
    while (!todo.empty()) {
      const std::uint32_t v = todo.back();
      todo.pop_back();
      ++size[c];
      for (std::uint32_t w : in[v])
        if (component[w] == kNone) {
          component[w] = c;
          todo.push_back(w);
        }
    }
  }
  std::vector<bool> largest(n, false);
  if (size.empty()) return largest;
  const auto best = static_cast<std::uint32_t>(std::max_element(size.begin(), size.end()) - size.begin());
  for (std::uint32_t v = 0; v < n; ++v) largest[v] = component[v] == best && !out[v].empty();
  return largest;
}

void Reducer::AttachPlaces() {
  placeOf_.assign(g_.nodes.size(), -1);
  junctionOf_.assign(g_.nodes.size(), -1);
  s_.placeNodes = x_.places.size();
  // Places stand on roads a car can stop at (not on motorways, ferries,
  // cycle paths or footways), and where a car can come from and go on to
  // the rest of the network: not in a quarter reached only on foot or
  // against a one-way street.
  const std::vector<bool> driveable = LargestCarComponent();
  std::vector<bool> suitable(g_.nodes.size(), false);
  for (std::uint32_t e = 0; e < g_.edges.size(); ++e) {
    const OsmGraphEdge& ed = g_.edges[e];
    if (!alive_[e] || ed.roadType < 5 || ed.roadType > 24) continue;
    suitable[ed.from] = suitable[ed.from] || driveable[ed.from];
    suitable[ed.to] = suitable[ed.to] || driveable[ed.to];
  }
  const double cell = std::max(options_.attachMetres, 100.0);
  const double cellLat = cell / Radians(kImportEarthRadiusMetres);  // metres per degree
  double meanLat = 0;
  for (const OsmGraphNode& n : g_.nodes) meanLat += n.lat;
  if (!g_.nodes.empty()) meanLat /= static_cast<double>(g_.nodes.size());
  const double cellLon = cellLat / std::max(std::cos(Radians(meanLat)), 0.01);
  const auto key = [&](double lat, double lon) {
    const auto a = static_cast<std::int64_t>(std::floor(lat / cellLat));
    const auto b = static_cast<std::int64_t>(std::floor(lon / cellLon));
    return std::pair<std::int64_t, std::int64_t>(a, b);
  };
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::uint32_t>> grid;
  for (std::uint32_t v = 0; v < g_.nodes.size(); ++v)
    if (suitable[v]) grid[key(g_.nodes[v].lat, g_.nodes[v].lon)].push_back(v);

  std::vector<std::size_t> order(x_.places.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (x_.places[a].kind != x_.places[b].kind) return x_.places[a].kind < x_.places[b].kind;
    return x_.places[a].osmId < x_.places[b].osmId;
  });
  for (std::size_t i : order) {
    const OsmPlaceNode& p = x_.places[i];
    const double cosPlace = CosLat(p.at.lat);
    const auto [ka, kb] = key(p.at.lat, p.at.lon);
    std::uint32_t best = kNone;
    double bestMetres = options_.attachMetres;
    for (std::int64_t da = -1; da <= 1; ++da)
      for (std::int64_t db = -1; db <= 1; ++db) {
        const auto it = grid.find({ka + da, kb + db});
        if (it == grid.end()) continue;
        for (std::uint32_t v : it->second) {
          if (placeOf_[v] >= 0) continue;
          const double d = DistanceWithCosines(p.at, {g_.nodes[v].lat, g_.nodes[v].lon}, cosPlace, cosLat_[v]);
          if (d < bestMetres || (d == bestMetres && best != kNone && v < best)) {
            best = v;
            bestMetres = d;
          }
        }
      }
    if (best == kNone) {
      ++s_.placesTooFar;
      continue;
    }
    placeOf_[best] = static_cast<std::int32_t>(i);
    ++s_.placesAttached;
  }
  for (std::size_t j = 0; j < x_.junctions.size(); ++j) {
    const std::uint32_t t = x_.junctions[j].node;
    const std::uint32_t v = t == kOsmMissingNode ? kNone : graphNodeOf_[t];
    if (v == kNone || placeOf_[v] >= 0 || Degree(v) == 0) continue;
    junctionOf_[v] = static_cast<std::int32_t>(j);
  }
}

void Reducer::CutStubs() {
  std::vector<std::uint32_t> queue(g_.nodes.size());
  std::iota(queue.begin(), queue.end(), 0u);
  while (!queue.empty()) {
    const std::uint32_t n = queue.back();
    queue.pop_back();
    if (placeOf_[n] >= 0 || junctionOf_[n] >= 0) continue;
    // A dead end, or a node that can only be entered or only be left (a
    // one-way road cut at the extract's edge), is on no route between two
    // other nodes.
    bool in = false, out = false, any = false;
    for (std::uint32_t e : adj_[n]) {
      if (!alive_[e]) continue;
      any = true;
      in = in || CanEnter(e, n);
      out = out || CanLeave(e, n);
    }
    if (!any || (Degree(n) > 1 && in && out)) continue;
    for (std::uint32_t e : adj_[n]) {
      if (!alive_[e]) continue;
      alive_[e] = false;
      ++s_.edgesInStubs;
      queue.push_back(Other(e, n));
    }
  }
}

bool Reducer::Compatible(std::uint32_t e1, std::uint32_t e2, std::uint32_t n) const {
  const OsmGraphEdge& a = g_.edges[e1];
  const OsmGraphEdge& b = g_.edges[e2];
  return a.roadType == b.roadType && a.road == b.road && CanEnter(e1, n) == CanLeave(e2, n) &&
         CanLeave(e1, n) == CanEnter(e2, n);
}

void Reducer::MakeChains() {
  promoted_.assign(g_.nodes.size(), false);
  for (;;) {
    kept_.assign(g_.nodes.size(), false);
    for (std::uint32_t n = 0; n < g_.nodes.size(); ++n) {
      std::uint32_t first = kNone, second = kNone;
      std::size_t incident = 0;
      for (std::uint32_t e : adj_[n]) {
        if (!alive_[e]) continue;
        (incident == 0 ? first : second) = e;
        ++incident;
        if (incident > 2) break;
      }
      if (incident == 0) continue;
      kept_[n] = placeOf_[n] >= 0 || junctionOf_[n] >= 0 || promoted_[n] || incident != 2 || Degree(n) != 2 ||
                 !Compatible(first, second, n);
    }
    chains_.clear();
    std::vector<std::uint8_t> used(g_.edges.size(), 0);
    for (std::uint32_t k = 0; k < g_.nodes.size(); ++k) {
      if (!kept_[k]) continue;
      for (std::uint32_t e0 : adj_[k]) {
        if (!alive_[e0] || used[e0]) continue;
        Chain c;
        c.a = k;
        c.roadType = g_.edges[e0].roadType;
        c.firstEdge = e0;
        c.ab = CanLeave(e0, k);
        c.ba = CanEnter(e0, k);
        std::uint32_t cur = k, e = e0;
        for (;;) {
          used[e] = true;
          c.metres += g_.edges[e].metres;
          const std::uint32_t next = Other(e, cur);
          if (kept_[next]) {
            c.b = next;
            break;
          }
          c.inner.push_back(next);
          c.innerAt.push_back(c.metres);
          std::uint32_t onward = kNone;
          for (std::uint32_t f : adj_[next])
            if (alive_[f] && f != e) onward = f;
          cur = next;
          e = onward;
        }
        chains_.push_back(std::move(c));
      }
    }
    // A closed ring without any kept node: keep one of its nodes and walk again.
    bool again = false;
    for (std::uint32_t e = 0; e < g_.edges.size() && !again; ++e) {
      if (alive_[e] && !used[e]) {
        promoted_[g_.edges[e].from] = true;
        again = true;
      }
    }
    if (again) continue;

    // At most one connection from a place to the same neighbour: of chains
    // between the same two nodes the shortest keeps its directions, a longer
    // one gets its middle node kept, and a second direct segment keeps only
    // the directions not yet served.
    // The chains by the pair of their ends (by the lower end, then the
    // higher one), in the order made within a pair.
    struct Ends {
      std::uint32_t low, high;
      std::size_t chain;
    };
    s_.loopsDropped = 0;
    s_.duplicateEdges = 0;
    std::vector<std::uint32_t> start(g_.nodes.size() + 1, 0);
    for (Chain& c : chains_) {
      if (c.a == c.b) {
        // A loop back to its own start never shortens a route.
        c.dropped = true;
        ++s_.loopsDropped;
        continue;
      }
      ++start[std::min(c.a, c.b) + 1];
    }
    for (std::size_t v = 0; v < g_.nodes.size(); ++v) start[v + 1] += start[v];
    std::vector<Ends> pairs(start.back());
    for (std::size_t i = 0; i < chains_.size(); ++i) {
      const Chain& c = chains_[i];
      if (c.a != c.b) pairs[start[std::min(c.a, c.b)]++] = {std::min(c.a, c.b), std::max(c.a, c.b), i};
    }
    // Each lower end's few chains in the order of the higher end.
    for (std::size_t p0 = 0, p1 = 0; p0 < pairs.size(); p0 = p1) {
      for (p1 = p0 + 1; p1 < pairs.size() && pairs[p1].low == pairs[p0].low;) ++p1;
      const auto first = pairs.begin() + static_cast<std::ptrdiff_t>(p0);
      if (p1 - p0 > 1)
        std::stable_sort(first, first + static_cast<std::ptrdiff_t>(p1 - p0),
                         [](const Ends& x, const Ends& y) { return x.high < y.high; });
    }
    std::vector<std::size_t> list;
    for (std::size_t p0 = 0, p1 = 0; p0 < pairs.size(); p0 = p1) {
      p1 = p0 + 1;
      while (p1 < pairs.size() && pairs[p1].low == pairs[p0].low && pairs[p1].high == pairs[p0].high) ++p1;
      if (p1 - p0 < 2) continue;
      const std::pair<std::uint32_t, std::uint32_t> ends{pairs[p0].low, pairs[p0].high};
      list.clear();
      for (std::size_t p = p0; p < p1; ++p) list.push_back(pairs[p].chain);
      std::stable_sort(list.begin(), list.end(), [&](std::size_t p, std::size_t q) {
        const bool pd = chains_[p].inner.empty(), qd = chains_[q].inner.empty();
        if (pd != qd) return pd;
        return chains_[p].metres < chains_[q].metres;
      });
      int served = 0;
      for (std::size_t i : list) {
        Chain& c = chains_[i];
        const bool fromLow = c.a == ends.first;
        int mask = ((fromLow ? c.ab : c.ba) ? 1 : 0) | ((fromLow ? c.ba : c.ab) ? 2 : 0);
        if ((mask & served) == 0) {
          served |= mask;
          continue;
        }
        if (!c.inner.empty()) {
          std::size_t mid = 0;
          for (std::size_t j = 1; j < c.inner.size(); ++j)
            if (std::abs(c.innerAt[j] - c.metres / 2) < std::abs(c.innerAt[mid] - c.metres / 2)) mid = j;
          promoted_[c.inner[mid]] = true;
          again = true;
          continue;
        }
        ++s_.duplicateEdges;
        mask &= ~served;
        served |= mask;
        if (mask == 0) {
          c.dropped = true;
          continue;
        }
        const bool low = (mask & 1) != 0, high = (mask & 2) != 0;
        c.ab = fromLow ? low : high;
        c.ba = fromLow ? high : low;
      }
    }
    if (!again) return;
  }
}

OsmPoint Reducer::PointAlong(const Chain& c, double metres) const {
  OsmPoint prev{g_.nodes[c.a].lat, g_.nodes[c.a].lon};
  double prevAt = 0.0;
  for (std::size_t i = 0; i <= c.inner.size(); ++i) {
    const std::uint32_t n = i < c.inner.size() ? c.inner[i] : c.b;
    const double at = i < c.inner.size() ? c.innerAt[i] : c.metres;
    const OsmPoint p{g_.nodes[n].lat, g_.nodes[n].lon};
    if (at >= metres) {
      const double f = at > prevAt ? (metres - prevAt) / (at - prevAt) : 0.0;
      return {prev.lat + (p.lat - prev.lat) * f, prev.lon + (p.lon - prev.lon) * f};
    }
    prev = p;
    prevAt = at;
  }
  return prev;
}

std::string Reducer::DollarName(const std::string& base) {
  const int n = ++dollarCount_[base];
  const std::string suffix = "$" + std::to_string(n);
  std::string name = base.substr(0, kMaxPlaceNameLength - suffix.size());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name + suffix;
}

std::map<std::size_t, std::string> Reducer::UniquePlaceNames(const std::vector<std::size_t>& attached) const {
  // As in the bundled map: of places that share a name, one that is much
  // larger (a city or town among villages and smaller places) keeps it bare;
  // the others are named after the nearest larger place of another name,
  // "Neudorf (bei Hof)"; what still collides is numbered.
  const auto rank = [](OsmPlaceKind k) {
    switch (k) {
      case OsmPlaceKind::kCity: return 0;
      case OsmPlaceKind::kTown: return 1;
      case OsmPlaceKind::kVillage: return 2;
      case OsmPlaceKind::kSuburb: return 3;
      case OsmPlaceKind::kHamlet: return 4;
    }
    return 4;
  };
  const std::size_t room = kMaxPlaceNameLength - 1;  // room for a '+'
  std::map<std::string, std::vector<std::size_t>> byName;
  for (std::size_t i : attached) byName[x_.places[i].name].push_back(i);
  std::map<std::size_t, std::string> out;
  std::map<std::string, int> used;
  for (auto& [name, ids] : byName) {
    if (ids.size() == 1) {
      out[ids[0]] = name;
      continue;
    }
    std::stable_sort(ids.begin(), ids.end(), [&](std::size_t a, std::size_t b) {
      const int ra = rank(x_.places[a].kind), rb = rank(x_.places[b].kind);
      return ra != rb ? ra < rb : x_.places[a].osmId < x_.places[b].osmId;
    });
    const int topRank = rank(x_.places[ids[0]].kind);
    const bool firstDominates = topRank <= 1 && rank(x_.places[ids[1]].kind) >= 2;
    for (std::size_t k = 0; k < ids.size(); ++k) {
      const OsmPlaceNode& p = x_.places[ids[k]];
      if (k == 0 && firstDominates) {
        out[ids[k]] = name;
        continue;
      }
      // The nearest place of the extract's towns and cities of another name,
      // else of any other name.
      const OsmPlaceNode* best = nullptr;
      for (int pass = 0; pass < 2 && best == nullptr; ++pass)
        for (const OsmPlaceNode& q : x_.places) {
          if (q.name == name || q.name.empty() || (pass == 0 && rank(q.kind) > 1)) continue;
          if (best == nullptr || NearSquared(p.at, q.at) < NearSquared(p.at, best->at)) best = &q;
        }
      std::string candidate = name;
      if (best != nullptr && name.size() + 8 + best->name.size() <= room)
        candidate = name + " (bei " + best->name + ")";
      out[ids[k]] = candidate;
    }
  }
  // Numbered in the order of the places' ids where a name still collides.
  std::vector<std::size_t> order(attached);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return x_.places[a].osmId < x_.places[b].osmId;
  });
  for (std::size_t i : order) ++used[out[i]];
  std::map<std::string, int> seen;
  for (std::size_t i : order) {
    std::string& n = out[i];
    if (used[n] == 1 || seen[n]++ == 0) continue;
    for (int k = 2;; ++k) {
      const std::string number = " " + std::to_string(k);
      std::string base = n.substr(0, room - number.size());
      while (!base.empty() && base.back() == ' ') base.pop_back();
      if (used.emplace(base + number, 1).second) {
        n = base + number;
        break;
      }
    }
  }
  return out;
}

std::string Reducer::BaseNameNear(OsmPoint at, bool fastRoad, const std::string& fallback) const {
  if (fastRoad) {
    const std::ptrdiff_t j = junctionGrid_.Find(at);
    if (j >= 0 && DistanceMetres(at, junctionNames_[static_cast<std::size_t>(j)].first) <= kJunctionNamingMetres) {
      return junctionNames_[static_cast<std::size_t>(j)].second;
    }
  }
  if (const std::ptrdiff_t s = settlementGrid_.Find(at); s >= 0) return settlements_[static_cast<std::size_t>(s)].second;
  return fallback.empty() ? std::string("Kreuzung") : fallback;
}

void Reducer::MakePlaces() {
  // Chains at each kept node, in the order of their direction from it.
  std::vector<std::vector<std::pair<std::size_t, bool>>> at(g_.nodes.size());  // chain, at its a end
  for (std::size_t i = 0; i < chains_.size(); ++i) {
    if (chains_[i].dropped) continue;
    at[chains_[i].a].push_back({i, true});
    at[chains_[i].b].push_back({i, false});
  }
  const auto bearing = [&](std::uint32_t n, const std::pair<std::size_t, bool>& end) {
    const Chain& c = chains_[end.first];
    const std::uint32_t next = end.second ? (c.inner.empty() ? c.b : c.inner.front())
                                          : (c.inner.empty() ? c.a : c.inner.back());
    return std::atan2(g_.nodes[next].lat - g_.nodes[n].lat, g_.nodes[next].lon - g_.nodes[n].lon);
  };

  // Names of the named places first, so the other nodes can be named after them.
  std::vector<std::string> baseOf(g_.nodes.size());
  std::vector<std::uint32_t> nodesInMap;
  for (std::uint32_t n = 0; n < g_.nodes.size(); ++n)
    if (kept_[n] && !at[n].empty()) nodesInMap.push_back(n);
  std::sort(nodesInMap.begin(), nodesInMap.end(),
            [&](std::uint32_t a, std::uint32_t b) { return g_.nodes[a].osmId < g_.nodes[b].osmId; });
  std::vector<std::string> storedOf(g_.nodes.size());
  std::map<std::string, int> junctionUses;
  // A place whose road was only a loop back to it is not in the map after all.
  s_.placesAttached = 0;
  std::vector<std::size_t> attached;
  for (std::uint32_t n : nodesInMap)
    if (placeOf_[n] >= 0) attached.push_back(static_cast<std::size_t>(placeOf_[n]));
  const std::map<std::size_t, std::string> unique = UniquePlaceNames(attached);
  for (std::uint32_t n : nodesInMap) {
    if (placeOf_[n] >= 0) {
      ++s_.placesAttached;
      const OsmPlaceNode& p = x_.places[static_cast<std::size_t>(placeOf_[n])];
      const std::string& name = unique.at(static_cast<std::size_t>(placeOf_[n]));
      baseOf[n] = name;
      const bool signposted = p.kind == OsmPlaceKind::kCity || p.kind == OsmPlaceKind::kTown;
      storedOf[n] = signposted ? name.substr(0, kMaxPlaceNameLength - 1) + "+" : name;
      settlements_.push_back({p.at, name});
    }
  }
  // A junction is named with the number of its motorway in front. The
  // motorway may be cut off at the extract's edge, so every segment read at
  // the node counts; a node that only links meet takes the number another
  // node of the same junction has.
  std::vector<std::string> prefixOf(g_.nodes.size());
  std::map<std::string, std::string> prefixByName;
  std::map<std::string, std::vector<std::string>> prefixesByName;
  for (std::uint32_t n : nodesInMap) {
    if (junctionOf_[n] < 0 || placeOf_[n] >= 0) continue;
    std::uint8_t prefixType = 10;
    for (std::uint32_t e : adj_[n]) {
      const OsmGraphEdge& ed = g_.edges[e];
      if (ed.roadType >= prefixType || !edgeNameIsRef_[e]) continue;
      prefixOf[n] = ed.road.substr(0, ed.road.find('/'));
      prefixType = ed.roadType;
    }
    const std::string& name = x_.junctions[static_cast<std::size_t>(junctionOf_[n])].name;
    if (prefixOf[n].empty()) continue;
    prefixByName.emplace(name, prefixOf[n]);
    std::vector<std::string>& all = prefixesByName[name];
    if (std::find(all.begin(), all.end(), prefixOf[n]) == all.end()) all.push_back(prefixOf[n]);
  }
  for (std::uint32_t n : nodesInMap) {
    if (junctionOf_[n] < 0 || placeOf_[n] >= 0) continue;
    std::string name = x_.junctions[static_cast<std::size_t>(junctionOf_[n])].name;
    std::string prefix = prefixOf[n];
    if (const auto it = prefixByName.find(name); prefix.empty() && it != prefixByName.end()) prefix = it->second;
    if (IsMotorwayCrossing(name) && prefixesByName[name].size() > 1) {
      // Where motorways meet ("A9/A70 Dreieck ..."), every node of the
      // crossing names all of them, so the itinerary keeps it as a junction.
      prefix.clear();
      for (const std::string& one : prefixesByName[name]) prefix += (prefix.empty() ? "" : "/") + one;
    }
    if (!prefix.empty() && name.substr(0, prefix.size() + 1) != prefix + " ") name = prefix + " " + name;
    if (name.size() > kMaxPlaceNameLength) name.resize(kMaxPlaceNameLength);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    baseOf[n] = name;
    junctionNames_.push_back({{g_.nodes[n].lat, g_.nodes[n].lon}, name});
  }
  for (std::uint32_t n : nodesInMap) {
    if (junctionOf_[n] < 0 || placeOf_[n] >= 0) continue;
    // The carriageways of one junction share its name; the itinerary merges them.
    storedOf[n] = junctionUses[baseOf[n]]++ == 0 ? baseOf[n] : DollarName(baseOf[n]);
    ++s_.junctions;
  }
  const auto positions = [](const std::vector<std::pair<OsmPoint, std::string>>& named) {
    std::vector<OsmPoint> points;
    points.reserve(named.size());
    for (const auto& p : named) points.push_back(p.first);
    return points;
  };
  settlementGrid_ = NearestPoint(positions(settlements_));
  junctionGrid_ = NearestPoint(positions(junctionNames_));
  for (std::uint32_t n : nodesInMap) {
    if (!storedOf[n].empty()) continue;
    bool fast = false, car = false;
    std::string_view pathKind = u8"Fußweg"_cp;
    std::string fallback;
    for (const auto& end : at[n]) {
      const Chain& c = chains_[end.first];
      fast = fast || c.roadType < 10;
      car = car || CarType(c.roadType);
      if (c.roadType == kRoadTypeCyclePath) pathKind = "Radweg";
      if (fallback.empty()) fallback = g_.edges[c.firstEdge].road;
    }
    baseOf[n] = BaseNameNear({g_.nodes[n].lat, g_.nodes[n].lon}, fast, fallback);
    if (!car) {
      // A node of cycle paths and footways only must not answer the name of
      // the place a driver asks for, so it says what it is.
      std::string what = std::string(" ") + std::string(pathKind);
      baseOf[n] = baseOf[n].substr(0, kMaxPlaceNameLength - 4 - what.size()) + what;
    }
    storedOf[n] = DollarName(baseOf[n]);
    ++s_.dollarPlaces;
  }

  // Places: one per kept node, several joined by zero-length connections
  // where more than four roads meet.
  std::vector<std::uint32_t> firstPlace(g_.nodes.size(), kNone);
  std::vector<std::vector<std::uint32_t>> endPlace(chains_.size(), std::vector<std::uint32_t>(2, kNone));
  for (std::uint32_t n : nodesInMap) {
    std::vector<std::pair<std::size_t, bool>>& ends = at[n];
    std::stable_sort(ends.begin(), ends.end(), [&](const auto& p, const auto& q) { return bearing(n, p) < bearing(n, q); });
    const std::size_t count = ends.size();
    const std::size_t members = count <= kMaxConnections ? 1 : (count - 1) / 2;
    firstPlace[n] = static_cast<std::uint32_t>(places_.size());
    for (std::size_t m = 0; m < members; ++m) {
      PlaceOut p;
      p.name = m == 0 ? storedOf[n] : DollarName(baseOf[n]);
      p.graphNode = n;
      places_.push_back(std::move(p));
      if (m > 0) ++s_.splitPlaces;
    }
    // The first and the last place take three roads, the others two.
    std::size_t e = 0;
    for (std::size_t m = 0; m < members; ++m) {
      const std::size_t capacity = members == 1 ? count : (m == 0 || m + 1 == members) ? 3 : 2;
      for (std::size_t k = 0; k < capacity && e < count; ++k, ++e)
        endPlace[ends[e].first][ends[e].second ? 0 : 1] = firstPlace[n] + static_cast<std::uint32_t>(m);
    }
    if (members > 1) {
      // The joining connections take the best road for cars that meets here.
      std::size_t bestEnd = 0;
      for (std::size_t k = 1; k < count; ++k) {
        const std::uint8_t t = chains_[ends[k].first].roadType;
        const std::uint8_t b = chains_[ends[bestEnd].first].roadType;
        const bool tUsable = t < kRoadTypeFerry, bUsable = b < kRoadTypeFerry;
        if ((tUsable && !bUsable) || (tUsable == bUsable && t < b)) bestEnd = k;
      }
      const Chain& bc = chains_[ends[bestEnd].first];
      const std::uint8_t type = bc.roadType == kRoadTypeFerry ? std::uint8_t{24} : bc.roadType;
      const std::string& road = g_.edges[bc.firstEdge].road;
      for (std::size_t m = 0; m + 1 < members; ++m) {
        const std::uint32_t p = firstPlace[n] + static_cast<std::uint32_t>(m);
        places_[p].connections.push_back({p + 1, 0, type, road});
        places_[p + 1].connections.push_back({p, 0, type, road});
      }
    }
  }

  // Connections along the chains; one longer than the format's 655.35 km is
  // cut into equal parts at points named like any other node.
  for (std::size_t i = 0; i < chains_.size(); ++i) {
    const Chain& c = chains_[i];
    if (c.dropped) continue;
    const auto units = static_cast<std::uint64_t>(std::llround(c.metres / 10.0));
    const std::uint64_t parts = units == 0 ? 1 : (units + kMaxLengthUnits - 1) / kMaxLengthUnits;
    const std::string& road = g_.edges[c.firstEdge].road;
    std::vector<std::uint32_t> stops{endPlace[i][0]};
    for (std::uint64_t k = 1; k < parts; ++k) {
      const OsmPoint p = PointAlong(c, c.metres * static_cast<double>(k) / static_cast<double>(parts));
      PlaceOut split;
      split.name = DollarName(BaseNameNear(p, c.roadType < 10, road));
      split.point = p;
      stops.push_back(static_cast<std::uint32_t>(places_.size()));
      places_.push_back(std::move(split));
      ++s_.longSplits;
    }
    stops.push_back(endPlace[i][1]);
    for (std::uint64_t k = 0; k < parts; ++k) {
      const auto length = static_cast<std::uint16_t>(units * (k + 1) / parts - units * k / parts);
      const std::uint32_t from = stops[k], to = stops[k + 1];
      if (c.ab) places_[from].connections.push_back({to, length, c.roadType, road});
      if (c.ba) places_[to].connections.push_back({from, length, c.roadType, road});
    }
  }
}

void Reducer::SortAndFinish() {
  std::vector<std::uint32_t> order(places_.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int c = CompareIndexOrder(places_[a].name, places_[b].name);
    if (c != 0) return c < 0;
    return places_[a].name < places_[b].name;
  });
  // Places that show the same name may stand in any order among themselves.
  // The exact name lookup of the place search is a binary search that stops
  // at the first place of such a run it meets; the place itself (the one
  // without a '$') goes to that position, so that a name typed in full
  // finds the village or the junction and not one of its road crossings.
  const std::size_t n = order.size();
  for (std::size_t a = 0; a < n;) {
    const std::string shown(DisplayName(places_[order[a]].name).view());
    std::size_t b = a + 1;
    while (b < n && DisplayName(places_[order[b]].name).view() == shown) ++b;
    if (b - a > 1) {
      // Positions 1..n as the search counts them; the run is a+1..b.
      std::size_t lo = 1, hi = n, hit = a + 1;
      while (lo <= hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (mid < a + 1) {
          lo = mid + 1;
        } else if (mid > b) {
          hi = mid - 1;
        } else {
          hit = mid;
          break;
        }
      }
      for (std::size_t k = a; k < b; ++k)
        if (places_[order[k]].name.find('$') == std::string::npos) {
          std::swap(order[k], order[hit - 1]);
          break;
        }
    }
    a = b;
  }
  std::vector<std::uint32_t> id(places_.size());
  for (std::uint32_t k = 0; k < order.size(); ++k) id[order[k]] = k + 1;
  r_.map.resize(places_.size());
  r_.placeNode.resize(places_.size());
  s_.connections = 0;
  for (std::uint32_t k = 0; k < order.size(); ++k) {
    PlaceOut& p = places_[order[k]];
    DraftPlace& d = r_.map[k];
    d.name = std::move(p.name);
    r_.placeNode[k] = p.graphNode;
    const OsmPoint at = p.graphNode >= 0 ? OsmPoint{g_.nodes[static_cast<std::size_t>(p.graphNode)].lat,
                                                     g_.nodes[static_cast<std::size_t>(p.graphNode)].lon}
                                         : p.point;
    d.position = GeoFromDegrees(at.lat, at.lon);
    for (ConnectionOut& c : p.connections) {
      d.connections.push_back({static_cast<std::uint16_t>(id[c.to]), c.length, c.roadType, std::move(c.road)});
      ++s_.connections;
    }
  }
  s_.places = places_.size();
}

bool Reducer::Reduce(const std::vector<bool>& leftOut) {
  s_.edgesOutsideNetwork = 0;
  s_.edgesInStubs = 0;
  s_.placesAttached = 0;
  s_.placesTooFar = 0;
  alive_.assign(g_.edges.size(), true);
  for (std::size_t e = 0; e < leftOut.size() && e < alive_.size(); ++e)
    if (leftOut[e]) alive_[e] = false;
  if (!KeepLargestNetwork()) {
    r_.error = "the extract holds no roads for cars";
    return false;
  }
  AttachPlaces();
  CutStubs();
  MakeChains();
  return true;
}

std::size_t Reducer::PlaceCount() const {
  // As MakePlaces makes them: one per node with a chain, more where more
  // than four chains meet, and the points that split over-long chains.
  std::vector<std::uint32_t> ends(g_.nodes.size(), 0);
  std::size_t count = 0;
  for (const Chain& c : chains_) {
    if (c.dropped) continue;
    ++ends[c.a];
    ++ends[c.b];
    const auto units = static_cast<std::uint64_t>(std::llround(c.metres / 10.0));
    if (units > kMaxLengthUnits) count += (units + kMaxLengthUnits - 1) / kMaxLengthUnits - 1;
  }
  for (std::uint32_t n = 0; n < g_.nodes.size(); ++n)
    if (kept_[n] && ends[n] > 0) count += ends[n] <= kMaxConnections ? 1 : (ends[n] - 1) / 2;
  return count;
}

bool Reducer::Finish() {
  MakePlaces();
  if (places_.empty()) {
    r_.error = "the roads of the extract make no network of places (only loops or dead ends)";
    return false;
  }
  SortAndFinish();
  return true;
}

std::vector<std::uint32_t> Reducer::ThinningOrder(int roadClass, std::size_t& needed) const {
  // Nearness along the roads of the class to the higher classes' roads (and
  // ferries): a search from all their nodes at once. A segment takes its
  // place in the order when the first of its ends is reached, so the
  // segments before it join it to a higher road and every leading part of
  // the order is one network with them. Where the higher roads are not one
  // network of their own, the shortest joins between their parts (over the
  // meeting of the searches) come first.
  const std::size_t n = g_.nodes.size();
  const auto thin = [&](std::uint32_t e) { return EdgeClass(e) == roadClass; };
  std::vector<std::uint32_t> part(n);
  std::iota(part.begin(), part.end(), 0u);
  const auto find = [&part](std::uint32_t v) {
    while (part[v] != v) v = part[v] = part[part[v]];
    return v;
  };
  std::vector<bool> source(n, false);
  for (std::uint32_t e = 0; e < g_.edges.size(); ++e) {
    if (thin(e)) continue;
    source[g_.edges[e].from] = source[g_.edges[e].to] = true;
    part[find(g_.edges[e].from)] = find(g_.edges[e].to);
  }
  constexpr double kUnreached = std::numeric_limits<double>::infinity();
  std::vector<double> dist(n, kUnreached);
  std::vector<std::uint32_t> via(n, kNone), label(n, kNone);
  using Item = std::pair<double, std::uint32_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> heap;
  bool anySource = false;
  for (std::uint32_t v = 0; v < n; ++v)
    if (source[v]) {
      dist[v] = 0;
      label[v] = find(v);
      heap.push({0.0, v});
      anySource = true;
    }
  if (!anySource) {
    // Nothing higher: the class grows from the node nearest the middle of its roads.
    double lat = 0, lon = 0;
    for (const OsmGraphNode& g : g_.nodes) {
      lat += g.lat;
      lon += g.lon;
    }
    if (n > 0) {
      lat /= static_cast<double>(n);
      lon /= static_cast<double>(n);
      std::uint32_t best = 0;
      for (std::uint32_t v = 1; v < n; ++v)
        if (NearSquared({g_.nodes[v].lat, g_.nodes[v].lon}, {lat, lon}) <
            NearSquared({g_.nodes[best].lat, g_.nodes[best].lon}, {lat, lon}))
          best = v;
      dist[best] = 0;
      label[best] = best;
      heap.push({0.0, best});
    }
  }
  // The class's segments at each node, in the order of adj_, as ranges of one array.
  std::vector<std::uint32_t> start(n + 1, 0), atNode;
  for (std::uint32_t v = 0; v < n; ++v) {
    for (std::uint32_t e : adj_[v])
      if (thin(e)) atNode.push_back(e);
    start[v + 1] = static_cast<std::uint32_t>(atNode.size());
  }
  std::vector<std::uint32_t> reached;  // the class's segments as they are reached
  std::vector<std::uint8_t> ranked(g_.edges.size(), 0);
  while (!heap.empty()) {
    const auto [d, v] = heap.top();
    heap.pop();
    if (d > dist[v]) continue;
    for (std::uint32_t i = start[v]; i < start[v + 1]; ++i) {
      const std::uint32_t e = atNode[i];
      if (!ranked[e]) {
        ranked[e] = 1;
        reached.push_back(e);
      }
      const std::uint32_t w = Other(e, v);
      const double dw = d + g_.edges[e].metres;
      if (dw < dist[w]) {
        dist[w] = dw;
        via[w] = e;
        label[w] = label[v];
        heap.push({dw, w});
      }
    }
  }
  // The joins: segments where two searches meet, shortest first, as long as
  // they join parts not joined yet; each with the ways back to both parts.
  struct Join {
    double metres;
    std::uint32_t edge;
  };
  std::vector<Join> joins;
  for (std::uint32_t e : reached) {
    const OsmGraphEdge& ed = g_.edges[e];
    if (dist[ed.from] == kUnreached || dist[ed.to] == kUnreached || label[ed.from] == label[ed.to]) continue;
    joins.push_back({dist[ed.from] + ed.metres + dist[ed.to], e});
  }
  std::sort(joins.begin(), joins.end(),
            [](const Join& a, const Join& b) { return a.metres != b.metres ? a.metres < b.metres : a.edge < b.edge; });
  std::vector<std::uint32_t> order;
  std::vector<bool> taken(g_.edges.size(), false);
  const auto take = [&](std::uint32_t e) {
    if (taken[e]) return;
    taken[e] = true;
    order.push_back(e);
  };
  for (const Join& j : joins) {
    const OsmGraphEdge& ed = g_.edges[j.edge];
    const std::uint32_t a = find(label[ed.from]), b = find(label[ed.to]);
    if (a == b) continue;
    part[a] = b;
    take(j.edge);
    for (std::uint32_t end : {ed.from, ed.to})
      for (std::uint32_t v = end; via[v] != kNone; v = Other(via[v], v)) take(via[v]);
  }
  needed = order.size();
  for (std::uint32_t e : reached) take(e);
  for (std::uint32_t e = 0; e < g_.edges.size(); ++e)
    if (thin(e)) take(e);
  return order;
}

// The segments of a graph of the classes down to `lowestClass`, with or
// without the paths, as BuildGraph would make it at most.
std::size_t GraphSegments(const OsmExtract& x, int lowestClass, bool paths) {
  std::size_t n = 0;
  for (const OsmRoadWay& w : x.roads)
    if (w.road.roadClass <= lowestClass && (paths || w.road.roadClass >= 0 || w.road.roadType == kRoadTypeFerry) &&
        w.nodes.size() > 1)
      n += w.nodes.size() - 1;
  return n;
}

// Whether the extract has cycle paths or footways.
bool PathsInExtract(const OsmExtract& x) {
  return std::any_of(x.roads.begin(), x.roads.end(),
                     [](const OsmRoadWay& w) { return w.road.roadClass < 0 && w.road.roadType != kRoadTypeFerry; });
}

}  // namespace

double DistanceMetres(OsmPoint a, OsmPoint b) { return DistanceWithCosines(a, b, CosLat(a.lat), CosLat(b.lat)); }

bool ReduceExtract(const OsmExtract& extract, const OsmImportOptions& options, OsmImportResult& result) {
  const std::size_t limit = std::min(options.maxPlaces, kMaxPlaces);
  const auto fresh = [&] {
    result = OsmImportResult{};
    result.stats = extract.stats;
    result.stats.maxPlaces = limit;
  };
  std::unique_ptr<Reducer> reducer;
  std::size_t asked = 0;
  int highest = options.lowestClass + 1;  // the class thinned first
  int counted = -1;  // the class down to which `asked` counts, when not all were
  if (GraphSegments(extract, options.lowestClass, options.paths) > options.largeGraphSegments) {
    // A graph of all the roads asked for would take much memory: the
    // classes are added from the highest down until they make too many
    // places, and the lower classes are never made into a graph. When they
    // all fit, the roads asked for are taken as for any extract.
    for (highest = kOsmClassAutobahn; highest <= options.lowestClass; ++highest) {
      fresh();
      reducer = std::make_unique<Reducer>(extract, options, result);
      reducer->BuildGraph(highest, false);
      if (!reducer->Reduce({})) continue;
      asked = reducer->PlaceCount();
      if (asked > limit) break;
    }
    counted = highest;
  }
  const bool pathsAsked = options.paths && PathsInExtract(extract);
  // Down to the lowest class and without paths to leave out, that count is
  // the count of all the roads asked for.
  if (counted == options.lowestClass && !pathsAsked) counted = -1;
  if (highest > options.lowestClass) {
    // The roads asked for.
    highest = options.lowestClass;
    counted = -1;
    fresh();
    reducer = std::make_unique<Reducer>(extract, options, result);
    reducer->BuildGraph(options.lowestClass, options.paths);
    if (!reducer->Reduce({})) return false;
    asked = reducer->PlaceCount();
    if (asked <= limit) return reducer->Finish();
  }
  // Too many places: cycle paths and footways go first (the default speeds
  // do not use them). Then the lowest class is thinned out, its segments
  // farthest from the higher classes first, as far as the map needs; when
  // even the segments that join the higher roads are too many, the class
  // goes and the next one is tried.
  const auto raised = [&](int lowestClass) {
    result.stats.placesBeforeRaise = asked;
    result.stats.placesCountedDownTo = counted;
    result.stats.pathsDropped = pathsAsked;
    result.stats.classRaised = lowestClass != options.lowestClass;
  };
  for (int c = highest; c >= kOsmClassAutobahn; --c) {
    if (c != highest || reducer->PathsInGraph()) {
      // A graph of its own (without the paths, or the lower classes).
      fresh();
      reducer = std::make_unique<Reducer>(extract, options, result);
      reducer->BuildGraph(c, false);
      if (!reducer->Reduce({})) break;
      if (reducer->PlaceCount() <= limit) {
        raised(c);
        return reducer->Finish();
      }
    }
    std::size_t needed = 0;
    const std::vector<std::uint32_t> order = reducer->ThinningOrder(c, needed);
    std::vector<bool> leftOut(reducer->EdgeCount(), false);
    const auto keep = [&](std::size_t k) {
      for (std::size_t i = 0; i < order.size(); ++i) leftOut[order[i]] = i >= k;
    };
    // The number of the order's segments kept: the most that fit, found by
    // interpolating between a count that fits and one that does not (and
    // halving once the same end has moved twice in a row), until the map is
    // within half a percent of the limit or the two counts are neighbours.
    std::size_t last = order.size();
    const auto fits = [&](std::size_t k, std::size_t& places) {
      keep(k);
      last = k;
      places = reducer->Reduce(leftOut) ? reducer->PlaceCount() : 0;
      return places <= limit;
    };
    std::size_t lo = needed, loPlaces = 0, hi = order.size(), hiPlaces = reducer->PlaceCount();
    if (!fits(lo, loPlaces)) continue;
    int sameSide = 0;  // steps in a row that moved the same end
    bool movedLow = false;
    while (hi - lo > 1 && loPlaces < limit - limit / 200) {
      std::size_t mid = lo + (hi - lo) / 2;
      if (sameSide < 2 && hiPlaces > loPlaces) {
        const double f = static_cast<double>(limit - loPlaces) / static_cast<double>(hiPlaces - loPlaces);
        mid = std::clamp(lo + static_cast<std::size_t>(f * static_cast<double>(hi - lo)), lo + 1, hi - 1);
      }
      std::size_t places = 0;
      const bool fit = fits(mid, places);
      sameSide = fit == movedLow ? sameSide + 1 : 1;
      movedLow = fit;
      (fit ? lo : hi) = mid;
      (fit ? loPlaces : hiPlaces) = places;
    }
    result.error.clear();
    if (last != lo) {
      keep(lo);
      if (!reducer->Reduce(leftOut)) break;
    }
    if (loPlaces == 0 || !reducer->Finish()) break;
    raised(c);
    OsmImportStats& s = result.stats;
    s.classThinned = true;
    std::vector<std::uint8_t> way(extract.roads.size(), 0);  // 1 kept, 2 left out, 3 both
    for (std::uint32_t e = 0; e < leftOut.size(); ++e)
      if (reducer->EdgeClass(e) == c) way[reducer->EdgeWays()[e]] |= leftOut[e] ? 2 : 1;
    for (std::uint8_t w : way) {
      s.thinnedWays += w != 0 ? 1 : 0;
      s.thinnedWaysLeftOut += w == 2 ? 1 : 0;
      s.thinnedWaysCut += w == 3 ? 1 : 0;
    }
    return true;
  }
  result = OsmImportResult{};
  result.error = "the extract has too many roads for one map even with motorways only (" + std::to_string(asked) +
                 " places, at most " + std::to_string(limit) + ")";
  return false;
}

}  // namespace kw
