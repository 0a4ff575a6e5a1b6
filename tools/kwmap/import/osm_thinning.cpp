// The order in which the segments of a class are kept when the map would
// have too many places: by their nearness along the class's roads to the
// higher classes' roads, the shortest joins between the parts of those first.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <queue>

#include "kwmap/import/osm_nearest.h"
#include "kwmap/import/osm_stages.h"

namespace kw::osmreduce {
namespace {

// Nearness along the roads of the class to the higher classes' roads (and
// ferries): a search from all their nodes at once. A segment takes its
// place in the order when the first of its ends is reached, so the
// segments before it join it to a higher road and every leading part of
// the order is one network with them. Where the higher roads are not one
// network of their own, the shortest joins between their parts (over the
// meeting of the searches) come first.
class Thinning : GraphView {
 public:
  Thinning(const RoadGraph& graph, int roadClass)
      : GraphView(graph),
        roadClass_(roadClass),
        n_(graph.graph.nodes.size()),
        part_(n_),
        dist_(n_, kUnreached),
        via_(n_, kNone),
        label_(n_, kNone) {}

  std::vector<std::uint32_t> Order(std::size_t& needed);

 private:
  static constexpr double kUnreached = std::numeric_limits<double>::infinity();
  using Item = std::pair<double, std::uint32_t>;

  bool Thin(std::uint32_t e) const { return graph_.edgeClass[e] == roadClass_; }
  // The part of the higher roads a node belongs to.
  std::uint32_t Find(std::uint32_t v) {
    while (part_[v] != v) v = part_[v] = part_[part_[v]];
    return v;
  }
  void Sources();
  void Search();
  std::vector<std::uint32_t> Joins();

  int roadClass_;
  std::size_t n_;
  std::vector<std::uint32_t> part_;
  std::vector<double> dist_;
  std::vector<std::uint32_t> via_, label_;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> heap_;
  std::vector<std::uint32_t> reached_;  // the class's segments as they are reached
};

std::vector<std::uint32_t> Thinning::Order(std::size_t& needed) {
  Sources();
  Search();
  std::vector<std::uint32_t> order = Joins();
  needed = order.size();
  std::vector<bool> taken(g_.edges.size(), false);
  for (std::uint32_t e : order) taken[e] = true;
  const auto take = [&](std::uint32_t e) {
    if (taken[e]) return;
    taken[e] = true;
    order.push_back(e);
  };
  for (std::uint32_t e : reached_) take(e);
  for (std::uint32_t e = 0; e < g_.edges.size(); ++e)
    if (Thin(e)) take(e);
  return order;
}

// The search starts at every node of the higher roads, labelled with its
// part of them; without any, at the node nearest the middle of the roads.
void Thinning::Sources() {
  std::iota(part_.begin(), part_.end(), 0u);
  std::vector<bool> source(n_, false);
  for (std::uint32_t e = 0; e < g_.edges.size(); ++e) {
    if (Thin(e)) continue;
    source[g_.edges[e].from] = source[g_.edges[e].to] = true;
    part_[Find(g_.edges[e].from)] = Find(g_.edges[e].to);
  }
  bool anySource = false;
  for (std::uint32_t v = 0; v < n_; ++v)
    if (source[v]) {
      dist_[v] = 0;
      label_[v] = Find(v);
      heap_.push({0.0, v});
      anySource = true;
    }
  if (anySource || n_ == 0) return;
  // Nothing higher: the class grows from the node nearest the middle of its roads.
  double lat = 0, lon = 0;
  for (const OsmGraphNode& g : g_.nodes) {
    lat += g.lat;
    lon += g.lon;
  }
  lat /= static_cast<double>(n_);
  lon /= static_cast<double>(n_);
  std::uint32_t best = 0;
  for (std::uint32_t v = 1; v < n_; ++v)
    if (NearSquared({g_.nodes[v].lat, g_.nodes[v].lon}, {lat, lon}) <
        NearSquared({g_.nodes[best].lat, g_.nodes[best].lon}, {lat, lon}))
      best = v;
  dist_[best] = 0;
  label_[best] = best;
  heap_.push({0.0, best});
}

// By metres over the class's segments; each segment is ranked when the
// first of its ends is reached.
void Thinning::Search() {
  // The class's segments at each node, in the order of adj_, as ranges of one array.
  std::vector<std::uint32_t> start(n_ + 1, 0), atNode;
  for (std::uint32_t v = 0; v < n_; ++v) {
    for (std::uint32_t e : adj_[v])
      if (Thin(e)) atNode.push_back(e);
    start[v + 1] = static_cast<std::uint32_t>(atNode.size());
  }
  std::vector<std::uint8_t> ranked(g_.edges.size(), 0);
  while (!heap_.empty()) {
    const auto [d, v] = heap_.top();
    heap_.pop();
    if (d > dist_[v]) continue;
    for (std::uint32_t i = start[v]; i < start[v + 1]; ++i) {
      const std::uint32_t e = atNode[i];
      if (!ranked[e]) {
        ranked[e] = 1;
        reached_.push_back(e);
      }
      const std::uint32_t w = Other(e, v);
      const double dw = d + g_.edges[e].metres;
      if (dw < dist_[w]) {
        dist_[w] = dw;
        via_[w] = e;
        label_[w] = label_[v];
        heap_.push({dw, w});
      }
    }
  }
}

// The joins: segments where two searches meet, shortest first, as long as
// they join parts not joined yet; each with the ways back to both parts.
std::vector<std::uint32_t> Thinning::Joins() {
  struct Join {
    double metres;
    std::uint32_t edge;
  };
  std::vector<Join> joins;
  for (std::uint32_t e : reached_) {
    const OsmGraphEdge& ed = g_.edges[e];
    if (dist_[ed.from] == kUnreached || dist_[ed.to] == kUnreached || label_[ed.from] == label_[ed.to]) continue;
    joins.push_back({dist_[ed.from] + ed.metres + dist_[ed.to], e});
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
    const std::uint32_t a = Find(label_[ed.from]), b = Find(label_[ed.to]);
    if (a == b) continue;
    part_[a] = b;
    take(j.edge);
    for (std::uint32_t end : {ed.from, ed.to})
      for (std::uint32_t v = end; via_[v] != kNone; v = Other(via_[v], v)) take(via_[v]);
  }
  return order;
}

}  // namespace

std::vector<std::uint32_t> ThinningOrder(const RoadGraph& graph, int roadClass, std::size_t& needed) {
  return Thinning(graph, roadClass).Order(needed);
}

}  // namespace kw::osmreduce
