// What stays of the road graph in one reduction: the largest connected
// network, the named places on the nearest road node a car can stop at and
// come to and leave from, the motorway junctions on their own nodes, and no
// dead end without a place.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <span>

#include "kwmap/import/osm_stages.h"

namespace kw::osmreduce {

std::size_t Degree(const RoadGraph& graph, const std::vector<std::uint8_t>& alive, std::uint32_t n) {
  std::uint32_t first = kNone;
  std::size_t count = 0;
  for (std::uint32_t e : graph.adj[n]) {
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
      for (std::uint32_t f : graph.adj[n]) {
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
  NetworkReducer(const RoadGraph& graph, const OsmExtract& x, const OsmImportOptions& options, OsmImportStats& stats,
                 Network& out)
      : GraphView(graph),
        x_(x),
        options_(options),
        s_(stats),
        cosLat_(graph.cosLat),
        graphNodeOf_(graph.graphNodeOf),
        alive_(out.alive),
        placeOf_(out.placeOf),
        junctionOf_(out.junctionOf) {}

  bool Reduce(const std::vector<bool>& leftOut);

 private:
  bool KeepLargestNetwork();
  // Neighbours of each node as ranges of one array, in the order of the segments.
  struct Lists {
    std::vector<std::uint32_t> start, items;
    std::span<const std::uint32_t> operator[](std::uint32_t v) const {
      return {items.data() + start[v], items.data() + start[v + 1]};
    }
  };
  void CarNeighbours(Lists& out, Lists& in) const;
  std::vector<bool> LargestCarComponent() const;
  void AttachPlaces();
  void CutStubs();
  std::size_t Degree(std::uint32_t n) const { return osmreduce::Degree(graph_, alive_, n); }

  const OsmExtract& x_;
  const OsmImportOptions& options_;
  OsmImportStats& s_;
  const std::vector<double>& cosLat_;
  const std::vector<std::uint32_t>& graphNodeOf_;
  std::vector<std::uint8_t>& alive_;
  std::vector<std::int32_t>& placeOf_;
  std::vector<std::int32_t>& junctionOf_;
};

bool NetworkReducer::KeepLargestNetwork() {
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

// Both directions' neighbours over the segments for cars alive.
void NetworkReducer::CarNeighbours(Lists& out, Lists& in) const {
  const std::size_t n = g_.nodes.size();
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
}

std::vector<bool> NetworkReducer::LargestCarComponent() const {
  // Strongly connected components over the roads for cars (Kosaraju's two
  // passes, without recursion).
  const std::size_t n = g_.nodes.size();
  Lists out, in;
  CarNeighbours(out, in);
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

void NetworkReducer::AttachPlaces() {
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

void NetworkReducer::CutStubs() {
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

bool NetworkReducer::Reduce(const std::vector<bool>& leftOut) {
  s_.edgesOutsideNetwork = 0;
  s_.edgesInStubs = 0;
  s_.placesAttached = 0;
  s_.placesTooFar = 0;
  alive_.assign(g_.edges.size(), true);
  for (std::size_t e = 0; e < leftOut.size() && e < alive_.size(); ++e)
    if (leftOut[e]) alive_[e] = false;
  if (!KeepLargestNetwork()) return false;
  AttachPlaces();
  CutStubs();
  return true;
}

}  // namespace

std::optional<Network> ReduceNetwork(const RoadGraph& graph, const OsmExtract& x, const OsmImportOptions& options,
                                     const std::vector<bool>& leftOut, OsmImportStats& stats) {
  Network out;
  if (!NetworkReducer(graph, x, options, stats, out).Reduce(leftOut)) return std::nullopt;
  return out;
}

}  // namespace kw::osmreduce
