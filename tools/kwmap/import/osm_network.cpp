// What stays of the road graph in one reduction: the largest connected
// network, the named places on the nearest road node a car can stop at and
// come to and leave from, the motorway junctions on their own nodes, and no
// dead end without a place.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "kwmap/import/osm_stages.h"

namespace kw::osmreduce {

std::size_t Degree(const RoadGraph& graph, const std::vector<std::uint8_t>& alive, std::uint32_t n) {
  std::uint32_t first = kNone;
  std::size_t count = 0;
  const std::span<const std::uint32_t> adj = graph.Adj(n);
  for (std::uint32_t e : adj) {
    if (!alive[e]) continue;
    const std::uint32_t o = graph.Other(e, n);
    if (count == 0) {
      first = o;
      count = 1;
    } else if (o != first) {
      // Two or more: count the distinct ones exactly.
      std::array<std::uint32_t, 16> few{};
      std::vector<std::uint32_t> many;
      std::size_t k = 0;
      for (std::uint32_t f : adj) {
        if (!alive[f]) continue;
        if (k < few.size()) {
          few[k++] = graph.Other(f, n);
        } else {
          if (many.empty()) many.assign(few.begin(), few.end());
          many.push_back(graph.Other(f, n));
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

namespace {

class NetworkReducer : GraphView {
 public:
  NetworkReducer(const RoadGraph& graph, const OsmExtract& x, const OsmImportOptions& options,
                 const PlaceHolding& holding, OsmImportStats& stats, Network& out)
      : GraphView(graph),
        x_(x),
        options_(options),
        holding_(holding),
        s_(stats),
        out_(out),
        alive_(out.alive),
        marks_(out.marks) {}

  bool Reduce(const std::vector<bool>& leftOut);

 private:
  bool KeepLargestNetwork();
  // Whether a car may go from n over segment e, and come to n over it.
  bool CarLeaves(std::uint32_t e, std::uint32_t n) const {
    return alive_[e] && CarType(graph_.Type(e)) && CanLeave(e, n);
  }
  bool CarEnters(std::uint32_t e, std::uint32_t n) const {
    return alive_[e] && CarType(graph_.Type(e)) && CanEnter(e, n);
  }
  std::vector<std::uint32_t> FinishingOrder() const;
  std::vector<bool> LargestCarComponent() const;
  std::vector<bool> SuitableNodes() const;
  void AttachPlaces();
  void AttachJunctions();
  void CutStubs();
  std::size_t Degree(std::uint32_t n) const { return osmreduce::Degree(graph_, alive_, n); }

  const OsmExtract& x_;
  const OsmImportOptions& options_;
  const PlaceHolding& holding_;
  OsmImportStats& s_;
  Network& out_;
  std::vector<std::uint8_t>& alive_;
  std::vector<std::int32_t>& marks_;
};

bool NetworkReducer::KeepLargestNetwork() {
  const std::uint32_t n = NodeCount(), m = EdgeCount();
  const std::vector<std::uint32_t>& from = graph_.from;
  const std::vector<std::uint32_t>& to = graph_.to;
  std::vector<std::uint32_t> parent(n);
  std::iota(parent.begin(), parent.end(), 0u);
  const auto find = [&](std::uint32_t v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  for (std::uint32_t e = 0; e < m; ++e)
    if (alive_[e]) parent[find(from[e])] = find(to[e]);
  // The network with the most car segments, then the most nodes, then the
  // first root: the nodes are counted only for the networks with the most
  // car segments.
  std::vector<std::uint32_t> carEdges(n, 0);
  for (std::uint32_t e = 0; e < m; ++e)
    if (alive_[e] && CarType(graph_.Type(e))) ++carEdges[find(from[e])];
  std::uint32_t most = 0;
  std::vector<std::uint32_t> roots;  // of the networks with the most car segments
  for (std::uint32_t v = 0; v < n; ++v) {
    if (find(v) != v || carEdges[v] == 0 || carEdges[v] < most) continue;
    if (carEdges[v] > most) roots.clear();
    most = carEdges[v];
    roots.push_back(v);
  }
  std::vector<std::uint32_t>().swap(carEdges);
  std::uint32_t best = roots.empty() ? kNone : roots.front();
  if (roots.size() > 1) {
    std::vector<std::size_t> nodes(roots.size(), 0);
    for (std::uint32_t v = 0; v < n; ++v) {
      const auto it = std::lower_bound(roots.begin(), roots.end(), find(v));
      if (it != roots.end() && *it == find(v)) ++nodes[static_cast<std::size_t>(it - roots.begin())];
    }
    std::size_t bestNodes = 0;
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (nodes[i] > bestNodes) {
        bestNodes = nodes[i];
        best = roots[i];
      }
  }
  if (best == kNone) return false;
  for (std::uint32_t e = 0; e < m; ++e) {
    if (!alive_[e] || find(from[e]) == best) continue;
    alive_[e] = false;
    ++s_.edgesOutsideNetwork;
  }
  return true;
}

// The nodes in the order the first pass of Kosaraju's search over the roads
// for cars finishes them (without recursion; the position in each node's
// segments is kept in `next`). The nodes finished and those on the stack
// are never the same, so they share one array: the finished from the front,
// the stack from the back.
std::vector<std::uint32_t> NetworkReducer::FinishingOrder() const {
  const std::uint32_t n = NodeCount();
  std::vector<std::uint32_t> order(n);
  std::vector<std::uint32_t> next(n, kNone);  // kNone: not seen yet
  std::uint32_t done = 0, top = n;            // order[0, done) finished, order[top, n) the stack
  for (std::uint32_t root = 0; root < n; ++root) {
    if (next[root] != kNone) continue;
    next[root] = 0;
    order[--top] = root;
    while (top < n) {
      const std::uint32_t v = order[top];
      const std::span<const std::uint32_t> adj = graph_.Adj(v);
      std::uint32_t& i = next[v];
      while (i < adj.size() && !CarLeaves(adj[i], v)) ++i;
      if (i < adj.size()) {
        const std::uint32_t w = Other(adj[i++], v);
        if (next[w] == kNone) {
          next[w] = 0;
          order[--top] = w;
        }
      } else {
        ++top;
        order[done++] = v;
      }
    }
  }
  return order;
}

std::vector<bool> NetworkReducer::LargestCarComponent() const {
  // Strongly connected components over the roads for cars (Kosaraju's two passes).
  const std::uint32_t n = NodeCount();
  const std::vector<std::uint32_t> finished = FinishingOrder();
  std::vector<std::uint32_t> component(n, kNone);
  // The largest component, of equally large ones the first made.
  std::uint32_t best = kNone, bestSize = 0, count = 0;
  std::vector<std::uint32_t> todo;
  for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
    if (component[*it] != kNone) continue;
    const std::uint32_t c = count++;
    std::uint32_t size = 0;
    component[*it] = c;
    todo.push_back(*it);
    while (!todo.empty()) {
      const std::uint32_t v = todo.back();
      todo.pop_back();
      ++size;
      for (std::uint32_t e : graph_.Adj(v)) {
        if (!CarEnters(e, v)) continue;
        const std::uint32_t w = Other(e, v);
        if (component[w] == kNone) {
          component[w] = c;
          todo.push_back(w);
        }
      }
    }
    if (size > bestSize) {
      best = c;
      bestSize = size;
    }
  }
  std::vector<bool> largest(n, false);
  if (best == kNone) return largest;
  for (std::uint32_t v = 0; v < n; ++v) {
    if (component[v] != best) continue;
    const std::span<const std::uint32_t> adj = graph_.Adj(v);
    largest[v] = std::any_of(adj.begin(), adj.end(), [&](std::uint32_t e) { return CarLeaves(e, v); });
  }
  return largest;
}

// Places stand on roads a car can stop at (not on motorways, ferries, cycle
// paths or footways), and where a car can come from and go on to the rest
// of the network: not in a quarter reached only on foot or against a
// one-way street.
std::vector<bool> NetworkReducer::SuitableNodes() const {
  const std::vector<bool> driveable = LargestCarComponent();
  std::vector<bool> suitable(NodeCount(), false);
  for (std::uint32_t e = 0; e < EdgeCount(); ++e) {
    const std::uint8_t type = graph_.Type(e);
    if (!alive_[e] || type < 5 || type > 24) continue;
    const std::uint32_t a = graph_.from[e], b = graph_.to[e];
    suitable[a] = suitable[a] || driveable[a];
    suitable[b] = suitable[b] || driveable[b];
  }
  return suitable;
}

void NetworkReducer::AttachPlaces() {
  marks_.assign(NodeCount(), -1);
  s_.placeNodes = x_.places.size();
  const std::vector<bool> suitable = SuitableNodes();
  const double cell = std::max(options_.attachMetres, 100.0);
  const double cellLat = cell / Radians(kImportEarthRadiusMetres);  // metres per degree
  double meanLat = 0;
  for (std::uint32_t v = 0; v < NodeCount(); ++v) meanLat += graph_.Point(v).lat;
  if (NodeCount() > 0) meanLat /= static_cast<double>(NodeCount());
  const double cellLon = cellLat / std::max(std::cos(Radians(meanLat)), 0.01);
  using Cell = std::pair<std::int64_t, std::int64_t>;
  const auto key = [&](double lat, double lon) {
    const auto a = static_cast<std::int64_t>(std::floor(lat / cellLat));
    const auto b = static_cast<std::int64_t>(std::floor(lon / cellLon));
    return Cell(a, b);
  };
  // Only the cells around a place are looked in; every node's cell is looked
  // up in each reduction, so in hash tables.
  const auto hash = [](const Cell& c) {
    return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(c.first) * 0x9E3779B97F4A7C15ull ^
                                      static_cast<std::uint64_t>(c.second));
  };
  std::unordered_set<Cell, decltype(hash)> wanted(0, hash);
  for (const OsmPlaceNode& p : x_.places) {
    const auto [ka, kb] = key(p.at.lat, p.at.lon);
    for (std::int64_t da = -1; da <= 1; ++da)
      for (std::int64_t db = -1; db <= 1; ++db) wanted.insert({ka + da, kb + db});
  }
  std::unordered_map<Cell, std::vector<std::uint32_t>, decltype(hash)> grid(0, hash);
  for (std::uint32_t v = 0; v < NodeCount(); ++v) {
    if (!suitable[v]) continue;
    const OsmPoint at = graph_.Point(v);
    if (const Cell c = key(at.lat, at.lon); wanted.count(c) != 0) grid[c].push_back(v);
  }

  std::vector<std::size_t> order(x_.places.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (x_.places[a].kind != x_.places[b].kind) return x_.places[a].kind < x_.places[b].kind;
    return x_.places[a].osmId < x_.places[b].osmId;
  });
  // Meridian arcs are never longer than the great circle, so a node farther
  // north or south than the best so far needs no distance worked out. The
  // place takes the nearest node, of equally near ones the first.
  const double perRadian = kImportEarthRadiusMetres * (1.0 - 1e-9);
  for (std::size_t i : order) {
    const OsmPlaceNode& p = x_.places[i];
    const double cosPlace = CosLat(p.at.lat);
    const double placeLat = Radians(p.at.lat);
    const auto [ka, kb] = key(p.at.lat, p.at.lon);
    std::uint32_t best = kNone;
    double bestMetres = options_.attachMetres;
    for (std::int64_t da = -1; da <= 1; ++da)
      for (std::int64_t db = -1; db <= 1; ++db) {
        const auto it = grid.find({ka + da, kb + db});
        if (it == grid.end()) continue;
        for (std::uint32_t v : it->second) {
          if (marks_[v] >= 0) continue;
          const OsmPoint at = graph_.Point(v);
          if (perRadian * std::abs(Radians(at.lat) - placeLat) - 1e-6 > bestMetres) continue;
          const double d = DistanceWithCosines(p.at, at, cosPlace, CosLat(at.lat));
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
    marks_[best] = static_cast<std::int32_t>(i);
    ++s_.placesAttached;
  }
}

void NetworkReducer::AttachJunctions() {
  for (std::size_t j = 0; j < graph_.junctionNode.size(); ++j) {
    const std::uint32_t v = graph_.junctionNode[j];
    if (v == kNone || marks_[v] >= 0 || Degree(v) == 0) continue;
    marks_[v] = -2 - static_cast<std::int32_t>(j);
  }
}

void NetworkReducer::CutStubs() {
  std::vector<std::uint32_t> queue(NodeCount());
  std::iota(queue.begin(), queue.end(), 0u);
  while (!queue.empty()) {
    const std::uint32_t n = queue.back();
    queue.pop_back();
    // A place a road only passes through keeps no dead end.
    if (out_.Holds(n)) continue;
    // A dead end, or a node that can only be entered or only be left (a
    // one-way road cut at the extract's edge), is on no route between two
    // other nodes.
    bool in = false, out = false, any = false;
    for (std::uint32_t e : graph_.Adj(n)) {
      if (!alive_[e]) continue;
      any = true;
      in = in || CanEnter(e, n);
      out = out || CanLeave(e, n);
    }
    if (!any || (Degree(n) > 1 && in && out)) continue;
    for (std::uint32_t e : graph_.Adj(n)) {
      if (!alive_[e]) continue;
      alive_[e] = false;
      ++s_.edgesInStubs;
      queue.push_back(Other(e, n));
    }
  }
}

bool NetworkReducer::Reduce(const std::vector<bool>& leftOut) {
  s_.edgesOutsideNetwork = 0;
  s_.edgesInStubs = 0;
  s_.placesAttached = 0;
  s_.placesTooFar = 0;
  alive_.assign(EdgeCount(), true);
  for (std::size_t e = 0; e < leftOut.size() && e < alive_.size(); ++e)
    if (leftOut[e]) alive_[e] = false;
  if (!KeepLargestNetwork()) return false;
  AttachPlaces();
  AttachJunctions();
  PassThrough(holding_, out_);
  CutStubs();
  return true;
}

}  // namespace

std::optional<Network> ReduceNetwork(const RoadGraph& graph, const OsmExtract& x, const OsmImportOptions& options,
                                     const std::vector<bool>& leftOut, OsmImportStats& stats,
                                     const PlaceHolding& holding) {
  Network out;
  if (!NetworkReducer(graph, x, options, holding, stats, out).Reduce(leftOut)) return std::nullopt;
  return out;
}

}  // namespace kw::osmreduce
