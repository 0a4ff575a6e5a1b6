// The chains of a reduced network: every node that is not a place, a
// junction, an end, a branch or the point where a road changes its type,
// name or direction lies inside a chain, and each chain becomes one
// connection (one per direction) whose length is the sum of its segments.
#include <algorithm>
#include <array>
#include <cmath>

#include "kwmap/import/osm_stages.h"

namespace kw::osmreduce {
namespace {

class ChainMaker : GraphView {
 public:
  ChainMaker(const RoadGraph& graph, const Network& network, OsmImportStats& stats, Chains& out)
      : GraphView(graph),
        s_(stats),
        alive_(network.alive),
        placeOf_(network.placeOf),
        junctionOf_(network.junctionOf),
        chains_(out.chains),
        kept_(out.kept),
        promoted_(out.promoted) {}

  void MakeChains();

 private:
  void MarkKept();
  bool WalkChains();
  bool OneConnectionPerNeighbour();
  struct Ends {
    std::uint32_t low, high;
    std::size_t chain;
  };
  std::vector<Ends> ChainsByEnds();
  bool Compatible(std::uint32_t e1, std::uint32_t e2, std::uint32_t n) const;
  std::size_t Degree(std::uint32_t n) const { return osmreduce::Degree(graph_, alive_, n); }

  OsmImportStats& s_;
  const std::vector<std::uint8_t>& alive_;
  const std::vector<std::int32_t>& placeOf_;
  const std::vector<std::int32_t>& junctionOf_;
  std::vector<Chain>& chains_;
  std::vector<std::uint8_t>& kept_;
  std::vector<std::uint8_t>& promoted_;
};

bool ChainMaker::Compatible(std::uint32_t e1, std::uint32_t e2, std::uint32_t n) const {
  const OsmGraphEdge& a = g_.edges[e1];
  const OsmGraphEdge& b = g_.edges[e2];
  return a.roadType == b.roadType && a.road == b.road && CanEnter(e1, n) == CanLeave(e2, n) &&
         CanLeave(e1, n) == CanEnter(e2, n);
}

void ChainMaker::MakeChains() {
  promoted_.assign(g_.nodes.size(), false);
  // Each node kept inside a chain to make it sound means a new walk.
  for (;;) {
    MarkKept();
    if (!WalkChains()) continue;
    if (!OneConnectionPerNeighbour()) return;
  }
}

// The nodes that stay: places, junctions, ends, branches, the points where
// a road changes, and the nodes promoted.
void ChainMaker::MarkKept() {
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
}

// The chains from every kept node along its segments to the next kept
// node; false, with a node of it promoted, when a closed ring has no kept
// node, so the walk has to be made again.
bool ChainMaker::WalkChains() {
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
  return !again;
}

// True when a node had to be promoted, so the chains are walked again.
// The chains by the pair of their ends (by the lower end, then the higher
// one), in the order made within a pair; loops back to their start dropped.
std::vector<ChainMaker::Ends> ChainMaker::ChainsByEnds() {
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
  return pairs;
}

bool ChainMaker::OneConnectionPerNeighbour() {
  bool again = false;
  // At most one connection from a place to the same neighbour: of chains
  // between the same two nodes the shortest keeps its directions, a longer
  // one gets its middle node kept, and a second direct segment keeps only
  // the directions not yet served.
  const std::vector<Ends> pairs = ChainsByEnds();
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
  return again;
}

}  // namespace

Chains MakeChains(const RoadGraph& graph, const Network& network, OsmImportStats& stats) {
  Chains out;
  ChainMaker(graph, network, stats, out).MakeChains();
  return out;
}

std::size_t PlaceCount(const RoadGraph& graph, const Chains& chains) {
  // As MakePlaces makes them: one per node with a chain, more where more
  // than four chains meet, and the points that split over-long chains.
  std::vector<std::uint32_t> ends(graph.graph.nodes.size(), 0);
  std::size_t count = 0;
  for (const Chain& c : chains.chains) {
    if (c.dropped) continue;
    ++ends[c.a];
    ++ends[c.b];
    const auto units = static_cast<std::uint64_t>(std::llround(c.metres / 10.0));
    if (units > kMaxLengthUnits) count += (units + kMaxLengthUnits - 1) / kMaxLengthUnits - 1;
  }
  for (std::uint32_t n = 0; n < graph.graph.nodes.size(); ++n)
    if (chains.kept[n] && ends[n] > 0) count += ends[n] <= kMaxConnections ? 1 : (ends[n] - 1) / 2;
  return count;
}

}  // namespace kw::osmreduce
