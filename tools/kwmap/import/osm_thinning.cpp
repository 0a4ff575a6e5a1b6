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
  Thinning(const RoadGraph& graph, int roadClass) : GraphView(graph), roadClass_(roadClass), n_(NodeCount()) {}

  std::vector<std::uint32_t> Order(std::size_t& needed);

 private:
  static constexpr double kUnreached = std::numeric_limits<double>::infinity();
  using Item = std::pair<double, std::uint32_t>;

  bool Thin(std::uint32_t e) const { return graph_.Class(e) == roadClass_; }
  // The parts of the higher roads, numbered.
  std::uint32_t Find(std::uint32_t p) {
    while (part_[p] != p) p = part_[p] = part_[part_[p]];
    return p;
  }
  void Sources();
  void Search();
  std::vector<std::uint32_t> Joins();
  std::vector<std::uint32_t> Reached();

  int roadClass_;
  std::uint32_t n_;
  std::vector<std::uint32_t> label_;  // of each node reached: the part of the higher roads it was reached from
  std::vector<std::uint32_t> part_;   // of each part: joined to which
  std::vector<double> dist_;
  std::vector<std::uint32_t> via_;
  std::vector<std::uint32_t> searched_;  // the nodes in the order they were searched from
};

std::vector<std::uint32_t> Thinning::Order(std::size_t& needed) {
  Sources();
  Search();
  const std::vector<std::uint32_t> joins = Joins();
  needed = joins.size();
  std::vector<std::uint32_t>().swap(label_);
  std::vector<double>().swap(dist_);
  std::vector<std::uint32_t>().swap(via_);
  std::vector<std::uint32_t> order = Reached();
  // The joins, then the segments as they were reached, then those never
  // reached, each once: made in place of the reached ones.
  std::vector<bool> taken(EdgeCount(), false);
  for (std::uint32_t e : order) taken[e] = true;  // reached
  for (std::uint32_t e = 0; e < EdgeCount(); ++e)
    if (Thin(e) && !taken[e]) order.push_back(e);
  std::fill(taken.begin(), taken.end(), false);
  for (std::uint32_t e : joins) taken[e] = true;
  std::erase_if(order, [&](std::uint32_t e) { return taken[e]; });
  order.insert(order.begin(), joins.begin(), joins.end());
  return order;
}

// The search starts at every node of the higher roads, labelled with its
// part of them; without any, at the node nearest the middle of the roads.
void Thinning::Sources() {
  label_.assign(n_, kNone);
  {
    std::vector<std::uint32_t> root(n_);
    std::iota(root.begin(), root.end(), 0u);
    const auto find = [&](std::uint32_t v) {
      while (root[v] != v) v = root[v] = root[root[v]];
      return v;
    };
    std::vector<bool> source(n_, false);
    for (std::uint32_t e = 0; e < EdgeCount(); ++e) {
      if (Thin(e)) continue;
      const std::uint32_t a = graph_.from[e], b = graph_.to[e];
      source[a] = source[b] = true;
      root[find(a)] = find(b);
    }
    for (std::uint32_t v = 0; v < n_; ++v)
      if (source[v]) label_[v] = find(v);
    // The roots numbered as they come.
    std::fill(root.begin(), root.end(), kNone);
    std::uint32_t parts = 0;
    for (std::uint32_t& l : label_) {
      if (l == kNone) continue;
      if (root[l] == kNone) root[l] = parts++;
      l = root[l];
    }
    part_.resize(parts);
    std::iota(part_.begin(), part_.end(), 0u);
  }
  dist_.assign(n_, kUnreached);
  via_.assign(n_, kNone);
  bool anySource = false;
  for (std::uint32_t v = 0; v < n_; ++v)
    if (label_[v] != kNone) {
      dist_[v] = 0;
      anySource = true;
    }
  if (anySource || n_ == 0) return;
  // Nothing higher: the class grows from the node nearest the middle of its roads.
  double lat = 0, lon = 0;
  for (std::uint32_t v = 0; v < n_; ++v) {
    const OsmPoint p = graph_.Point(v);
    lat += p.lat;
    lon += p.lon;
  }
  lat /= static_cast<double>(n_);
  lon /= static_cast<double>(n_);
  std::uint32_t best = 0;
  for (std::uint32_t v = 1; v < n_; ++v)
    if (NearSquared(graph_.Point(v), {lat, lon}) < NearSquared(graph_.Point(best), {lat, lon})) best = v;
  dist_[best] = 0;
  label_[best] = 0;
  part_.assign(1, 0);
}

// By metres over the class's segments, from all sources at once; of nodes
// equally near the first is searched from first.
void Thinning::Search() {
  std::priority_queue<Item, std::vector<Item>, std::greater<>> heap;
  for (std::uint32_t v = 0; v < n_; ++v)
    if (dist_[v] == 0) heap.push({0.0, v});
  searched_.reserve(n_);
  while (!heap.empty()) {
    const auto [d, v] = heap.top();
    heap.pop();
    if (d > dist_[v]) continue;
    searched_.push_back(v);
    for (std::uint32_t e : graph_.Adj(v)) {
      if (!Thin(e)) continue;
      const std::uint32_t w = Other(e, v);
      const double dw = d + graph_.Metres(e);
      if (dw < dist_[w]) {
        dist_[w] = dw;
        via_[w] = e;
        label_[w] = label_[v];
        heap.push({dw, w});
      }
    }
  }
}

// The class's segments in the order they were reached: when the first of
// their ends was searched from.
std::vector<std::uint32_t> Thinning::Reached() {
  std::size_t classEdges = 0;
  for (std::uint32_t e = 0; e < EdgeCount(); ++e) classEdges += Thin(e) ? 1 : 0;
  std::vector<std::uint32_t> reached;
  reached.reserve(classEdges);
  std::vector<bool> ranked(EdgeCount(), false);
  for (std::uint32_t v : searched_)
    for (std::uint32_t e : graph_.Adj(v))
      if (Thin(e) && !ranked[e]) {
        ranked[e] = true;
        reached.push_back(e);
      }
  std::vector<std::uint32_t>().swap(searched_);
  return reached;
}

// The joins: segments where two searches meet, shortest first, as long as
// they join parts not joined yet; each with the ways back to both parts.
std::vector<std::uint32_t> Thinning::Joins() {
  struct Join {
    double metres;
    std::uint32_t edge;
  };
  std::vector<Join> joins;
  for (std::uint32_t e = 0; e < EdgeCount(); ++e) {
    if (!Thin(e)) continue;
    const std::uint32_t a = graph_.from[e], b = graph_.to[e];
    if (dist_[a] == kUnreached || dist_[b] == kUnreached || label_[a] == label_[b]) continue;
    joins.push_back({dist_[a] + graph_.Metres(e) + dist_[b], e});
  }
  std::sort(joins.begin(), joins.end(),
            [](const Join& a, const Join& b) { return a.metres != b.metres ? a.metres < b.metres : a.edge < b.edge; });
  std::vector<std::uint32_t> order;
  std::vector<bool> taken(EdgeCount(), false);
  const auto take = [&](std::uint32_t e) {
    if (taken[e]) return;
    taken[e] = true;
    order.push_back(e);
  };
  for (const Join& j : joins) {
    const std::uint32_t from = graph_.from[j.edge], to = graph_.to[j.edge];
    const std::uint32_t a = Find(label_[from]), b = Find(label_[to]);
    if (a == b) continue;
    part_[a] = b;
    take(j.edge);
    for (std::uint32_t end : {from, to})
      for (std::uint32_t v = end; via_[v] != kNone; v = Other(via_[v], v)) take(via_[v]);
  }
  return order;
}

}  // namespace

std::vector<std::uint32_t> ThinningOrder(const RoadGraph& graph, int roadClass, std::size_t& needed) {
  return Thinning(graph, roadClass).Order(needed);
}

}  // namespace kw::osmreduce
