// The chains of a reduced network: every node that is not a place, a
// junction, an end, a branch or the point where a road changes its type,
// name or direction lies inside a chain, and each chain becomes one
// connection (one per direction) whose length is the sum of its segments.
//
// The chains are walked from their lower end (in the order of the nodes),
// so that all chains between the same two nodes are met at once; only for
// the map are they kept. To count the places, a chain needs its length only
// where it may be too long for one connection or where another chain joins
// the same two nodes: elsewhere a bound from the positions does.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "kwmap/import/osm_stages.h"

namespace kw::osmreduce {
namespace {

// The longest chain that surely needs no split, in metres.
constexpr double kNoSplitMetres = 655340.0;

class ChainMaker : GraphView {
 public:
  ChainMaker(const RoadGraph& graph, const Network& network, OsmImportStats& stats, bool forMap, Chains& out)
      : GraphView(graph), s_(stats), alive_(network.alive), network_(network), forMap_(forMap), out_(out) {}

  void MakeChains();

 private:
  // A chain made at its lower end `a` while the chains there are looked at.
  struct Local {
    Chain chain;
    bool exact = false;     // chain.metres is the length, not a bound
    bool innerEmpty = false;
  };
  void MarkKept();
  bool Pass();
  Local Walk(std::uint32_t k, std::uint32_t e0);
  double Length(const Chain& c, std::vector<std::uint32_t>* inner, std::vector<double>* innerAt) const;
  bool OneConnectionPerNeighbour();
  std::uint32_t MiddleNode(const Local& c) const;
  void Finish();
  bool PromoteRing();
  std::size_t CountPlaces();
  bool Compatible(std::uint32_t e1, std::uint32_t e2, std::uint32_t n) const;
  static bool SameClass(std::uint8_t a, std::uint8_t b) { return a < kRoadTypeFerry && b < kRoadTypeFerry && a / 5 == b / 5; }
  static std::uint8_t MostType(const std::array<double, kTypeBits + 1>& metres);
  std::size_t Degree(std::uint32_t n) const { return osmreduce::Degree(graph_, alive_, n); }

  OsmImportStats& s_;
  const std::vector<std::uint8_t>& alive_;
  const Network& network_;
  const bool forMap_;
  Chains& out_;
  std::vector<bool> used_;              // of each segment: walked in this pass
  std::vector<Local> local_;            // the chains made at the node being looked at
  std::vector<std::uint32_t> droppedEnds_;  // both ends of each dropped chain
  std::size_t splitPoints_ = 0;         // the points that split over-long chains
  bool promotedHere_ = false;
};

bool ChainMaker::Compatible(std::uint32_t e1, std::uint32_t e2, std::uint32_t n) const {
  const std::uint8_t t1 = graph_.Type(e1), t2 = graph_.Type(e2);
  const bool sameType = t1 == t2 || (network_.gradesMerged && SameClass(t1, t2));
  return sameType && CanEnter(e1, n) == CanLeave(e2, n) && CanLeave(e1, n) == CanEnter(e2, n) &&
         graph_.SameName(e1, e2);
}

// The road type of most of a chain's length (of equal lengths the lower type).
std::uint8_t ChainMaker::MostType(const std::array<double, kTypeBits + 1>& metres) {
  std::size_t best = 0;
  for (std::size_t t = 1; t < metres.size(); ++t)
    if (metres[t] > metres[best]) best = t;
  return static_cast<std::uint8_t>(best);
}

void ChainMaker::MakeChains() {
  out_.promoted.assign(NodeCount(), 0);
  // Each node kept inside a chain to make it sound means a new walk.
  for (;;) {
    MarkKept();
    if (!Pass()) break;
  }
  out_.places = CountPlaces();
}

// The nodes that stay: places, junctions, ends, branches, the points where
// a road changes, and the nodes promoted.
void ChainMaker::MarkKept() {
  out_.kept.assign(NodeCount(), 0);
  for (std::uint32_t n = 0; n < NodeCount(); ++n) {
    std::uint32_t first = kNone, second = kNone;
    std::size_t incident = 0;
    for (std::uint32_t e : graph_.Adj(n)) {
      if (!alive_[e]) continue;
      (incident == 0 ? first : second) = e;
      ++incident;
      if (incident > 2) break;
    }
    if (incident == 0) continue;
    out_.kept[n] = network_.Holds(n) || out_.promoted[n] || incident != 2 || Degree(n) != 2 ||
                   !Compatible(first, second, n);
  }
}

// The chains from every kept node along its segments to the next kept node,
// looked at node by node; true, with nodes promoted, when the chains have to
// be walked again: a longer one of two between the same nodes, or a closed
// ring without any kept node.
bool ChainMaker::Pass() {
  s_.loopsDropped = 0;
  s_.duplicateEdges = 0;
  used_.assign(EdgeCount(), false);
  droppedEnds_.clear();
  splitPoints_ = 0;
  promotedHere_ = false;
  out_.chains.clear();
  out_.inner.clear();
  out_.innerAt.clear();
  for (std::uint32_t k = 0; k < NodeCount(); ++k) {
    if (!out_.kept[k]) continue;
    local_.clear();
    for (std::uint32_t e0 : graph_.Adj(k))
      if (alive_[e0] && !used_[e0]) local_.push_back(Walk(k, e0));
    if (local_.size() > 1) promotedHere_ = OneConnectionPerNeighbour() || promotedHere_;
    Finish();
  }
  const bool ring = PromoteRing();
  return ring || promotedHere_;
}

// The chain from kept node k over segment e0; for the map with its inner
// nodes and length, else with a bound of its length.
ChainMaker::Local ChainMaker::Walk(std::uint32_t k, std::uint32_t e0) {
  Local l;
  Chain& c = l.chain;
  c.a = k;
  c.roadType = graph_.Type(e0);
  c.firstEdge = e0;
  c.ab = CanLeave(e0, k);
  c.ba = CanEnter(e0, k);
  c.innerBegin = static_cast<std::uint32_t>(out_.inner.size());
  l.exact = forMap_;
  l.innerEmpty = out_.kept[Other(e0, k)] != 0;
  std::int64_t bound = 0;  // in 10^-7 degrees
  std::uint32_t cur = k, e = e0;
  std::array<double, kTypeBits + 1> typeMetres{};  // where grades merge
  for (;;) {
    used_[e] = true;
    const std::uint32_t next = Other(e, cur);
    if (forMap_) {
      const double metres = graph_.Metres(e);
      c.metres += metres;
      typeMetres[graph_.Type(e)] += metres;
    } else {
      const OsmFixedPoint& p = graph_.Fixed(cur);
      const OsmFixedPoint& q = graph_.Fixed(next);
      bound += std::abs(static_cast<std::int64_t>(q.lat) - p.lat) + std::abs(static_cast<std::int64_t>(q.lon) - p.lon);
    }
    if (out_.kept[next]) {
      c.b = next;
      break;
    }
    if (forMap_) {
      out_.inner.push_back(next);
      out_.innerAt.push_back(c.metres);
    }
    std::uint32_t onward = kNone;
    for (std::uint32_t f : graph_.Adj(next))
      if (alive_[f] && f != e) onward = f;
    cur = next;
    e = onward;
  }
  c.innerCount = static_cast<std::uint32_t>(out_.inner.size()) - c.innerBegin;
  if (forMap_ && network_.gradesMerged) c.roadType = MostType(typeMetres);
  // A great circle is never longer than the way along the meridian and then
  // the parallel.
  if (!forMap_) c.metres = static_cast<double>(bound) * 1e-7 * Radians(1.0) * kImportEarthRadiusMetres * 1.000001;
  if (c.a == c.b) {
    // A loop back to its own start never shortens a route.
    c.dropped = true;
    ++s_.loopsDropped;
  }
  return l;
}

// The length of a chain walked again from its start, as the walk adds it
// up, with its inner nodes and their metres from a when asked.
double ChainMaker::Length(const Chain& c, std::vector<std::uint32_t>* inner, std::vector<double>* innerAt) const {
  double metres = 0.0;
  std::uint32_t cur = c.a, e = c.firstEdge;
  for (;;) {
    metres += graph_.Metres(e);
    const std::uint32_t next = Other(e, cur);
    if (out_.kept[next]) return metres;
    if (inner != nullptr) {
      inner->push_back(next);
      innerAt->push_back(metres);
    }
    std::uint32_t onward = kNone;
    for (std::uint32_t f : graph_.Adj(next))
      if (alive_[f] && f != e) onward = f;
    cur = next;
    e = onward;
  }
}

// The inner node nearest the middle of a chain.
std::uint32_t ChainMaker::MiddleNode(const Local& l) const {
  const Chain& c = l.chain;
  std::vector<std::uint32_t> inner;
  std::vector<double> innerAt;
  if (forMap_) {
    inner.assign(out_.inner.begin() + c.innerBegin, out_.inner.begin() + c.innerBegin + c.innerCount);
    innerAt.assign(out_.innerAt.begin() + c.innerBegin, out_.innerAt.begin() + c.innerBegin + c.innerCount);
  } else {
    Length(c, &inner, &innerAt);
  }
  std::size_t mid = 0;
  for (std::size_t j = 1; j < inner.size(); ++j)
    if (std::abs(innerAt[j] - c.metres / 2) < std::abs(innerAt[mid] - c.metres / 2)) mid = j;
  return inner[mid];
}

// At most one connection from a place to the same neighbour: of chains
// between the same two nodes (all made at the lower one) the shortest
// keeps its directions, a longer one gets its middle node kept, and a second
// direct segment keeps only the directions not yet served. True when a node
// was promoted.
bool ChainMaker::OneConnectionPerNeighbour() {
  std::vector<std::size_t> byEnd;
  for (std::size_t i = 0; i < local_.size(); ++i)
    if (!local_[i].chain.dropped) byEnd.push_back(i);
  std::stable_sort(byEnd.begin(), byEnd.end(),
                   [&](std::size_t p, std::size_t q) { return local_[p].chain.b < local_[q].chain.b; });
  bool again = false;
  std::vector<std::size_t> list;
  for (std::size_t p0 = 0, p1 = 0; p0 < byEnd.size(); p0 = p1) {
    p1 = p0 + 1;
    while (p1 < byEnd.size() && local_[byEnd[p1]].chain.b == local_[byEnd[p0]].chain.b) ++p1;
    if (p1 - p0 < 2) continue;
    list.assign(byEnd.begin() + static_cast<std::ptrdiff_t>(p0), byEnd.begin() + static_cast<std::ptrdiff_t>(p1));
    for (std::size_t i : list) {
      Local& l = local_[i];
      if (!l.exact) l.chain.metres = Length(l.chain, nullptr, nullptr);
      l.exact = true;
    }
    std::stable_sort(list.begin(), list.end(), [&](std::size_t p, std::size_t q) {
      const bool pd = local_[p].innerEmpty, qd = local_[q].innerEmpty;
      if (pd != qd) return pd;
      return local_[p].chain.metres < local_[q].chain.metres;
    });
    int served = 0;
    for (std::size_t i : list) {
      Chain& c = local_[i].chain;
      int mask = (c.ab ? 1 : 0) | (c.ba ? 2 : 0);
      if ((mask & served) == 0) {
        served |= mask;
        continue;
      }
      if (!local_[i].innerEmpty) {
        out_.promoted[MiddleNode(local_[i])] = true;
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
      c.ab = (mask & 1) != 0;
      c.ba = (mask & 2) != 0;
    }
  }
  return again;
}

// The chains made at a node counted, and kept for the map.
void ChainMaker::Finish() {
  for (Local& l : local_) {
    Chain& c = l.chain;
    if (c.dropped) {
      droppedEnds_.push_back(c.a);
      droppedEnds_.push_back(c.b);
    } else {
      if (!l.exact && c.metres >= kNoSplitMetres) {
        c.metres = Length(c, nullptr, nullptr);
        l.exact = true;
      }
      if (l.exact) {
        const auto units = static_cast<std::uint64_t>(std::llround(c.metres / 10.0));
        if (units > kMaxLengthUnits) splitPoints_ += (units + kMaxLengthUnits - 1) / kMaxLengthUnits - 1;
      }
    }
    if (forMap_) out_.chains.push_back(c);
  }
}

// A closed ring without any kept node: one of its nodes is kept.
bool ChainMaker::PromoteRing() {
  for (std::uint32_t e = 0; e < EdgeCount(); ++e) {
    if (alive_[e] && !used_[e]) {
      out_.promoted[graph_.from[e]] = true;
      return true;
    }
  }
  return false;
}

// As MakePlaces makes them: one per node with a chain, more where more than
// four chains meet, and the points that split over-long chains. Every
// segment alive at a kept node is the end of one chain there.
std::size_t ChainMaker::CountPlaces() {
  std::sort(droppedEnds_.begin(), droppedEnds_.end());
  std::size_t count = splitPoints_;
  auto dropped = droppedEnds_.begin();
  for (std::uint32_t n = 0; n < NodeCount(); ++n) {
    if (!out_.kept[n]) continue;
    std::size_t ends = 0;
    for (std::uint32_t e : graph_.Adj(n)) ends += alive_[e] ? 1 : 0;
    while (dropped != droppedEnds_.end() && *dropped < n) ++dropped;
    for (; dropped != droppedEnds_.end() && *dropped == n; ++dropped) --ends;
    if (ends > 0) count += ends <= kMaxConnections ? 1 : (ends - 1) / 2;
  }
  return count;
}

}  // namespace

Chains MakeChains(const RoadGraph& graph, const Network& network, OsmImportStats& stats, bool forMap) {
  Chains out;
  ChainMaker(graph, network, stats, forMap, out).MakeChains();
  return out;
}

}  // namespace kw::osmreduce
