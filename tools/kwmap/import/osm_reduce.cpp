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
// connection to 10 m. The stages are in osm_stages.h; here they run, again
// for each class and count of segments tried when the map would have too
// many places.
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "kwmap/import/osm_extract.h"
#include "kwmap/import/osm_stages.h"
#include "map/map_file.h"

namespace kw {
namespace {

using namespace osmreduce;

// The stages' results for one graph: the graph, and of its last reduction
// the network and the chains.
class Reducer {
 public:
  Reducer(const OsmExtract& x, const OsmImportOptions& options, OsmImportResult& result)
      : x_(x), options_(options), r_(result) {}

  void BuildGraph(int lowestClass, bool paths) {
    graph_ = BuildRoadGraph(x_, lowestClass, paths, r_.stats);
  }
  // Reduces the graph without the segments set in `leftOut`, as far as the
  // chains; false, with the error, when no network for cars is left.
  bool Reduce(const std::vector<bool>& leftOut) {
    OsmImportStats& s = r_.stats;
    s.edgesOutsideNetwork = 0;
    s.edgesInStubs = 0;
    s.placesAttached = 0;
    s.placesTooFar = 0;
    Release();
    network_ = ReduceNetwork(graph_, x_, options_, leftOut, s, holding_);
    if (!network_) {
      r_.error = "the extract holds no roads for cars";
      return false;
    }
    chains_ = MakeChains(graph_, *network_, s, false);
    places_ = chains_.places;
    return true;
  }
  // The places of the last reduction.
  std::size_t PlaceCount() const { return places_; }
  // Which places keep their nodes from the next reduction on.
  void Hold(const PlaceHolding& holding) { holding_ = holding; }
  // Names the places of the last reduction and fills the result, the graph
  // with it when asked for; false, with the error, when no place is left.
  bool Finish() {
    chains_ = MakeChains(graph_, *network_, r_.stats, true);
    std::size_t passed = 0;
    for (std::size_t n = 0; n < network_->passedThrough.size(); ++n)
      passed += network_->passedThrough[n] != 0 && chains_.kept[n] == 0 ? 1 : 0;
    r_.stats.placesPassedThrough = passed;
    const bool made = MakeMap(graph_, *network_, chains_, x_, r_);
    if (options_.keepGraph) r_.graph = FullGraph(graph_);
    return made;
  }
  // The network and chains of the last reduction are given up first: the
  // search needs the room.
  std::vector<std::uint32_t> ThinningOrder(int roadClass, std::size_t& needed) {
    Release();
    return osmreduce::ThinningOrder(graph_, roadClass, needed);
  }
  std::size_t EdgeCount() const { return graph_.EdgeCount(); }
  const RoadGraph& Graph() const { return graph_; }
  bool PathsInGraph() const { return graph_.pathsInGraph; }

 private:
  const OsmExtract& x_;
  const OsmImportOptions& options_;
  OsmImportResult& r_;
  RoadGraph graph_;
  std::optional<Network> network_;
  Chains chains_;
  std::size_t places_ = 0;
  PlaceHolding holding_;

  void Release() {
    network_.reset();
    chains_ = Chains{};
  }
};

// The segments of a graph of the classes down to `lowestClass`, with or
// without the paths, as BuildGraph would make it at most.
std::size_t GraphSegments(const OsmExtract& x, int lowestClass, bool paths) {
  std::size_t n = 0;
  for (int c = x.keptDownTo + 1; c <= lowestClass; ++c) n += x.leftOutSegments[static_cast<std::size_t>(c)];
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

// One reduction of an extract to its map: the roads asked for, and when
// they make too many places, the classes thinned out from the lowest up.
class Reduction {
 public:
  Reduction(const OsmExtract& x, const OsmImportOptions& options, OsmImportResult& result)
      : x_(x), options_(options), r_(result), limit_(std::min(options.maxPlaces, kMaxPlaces)) {}

  bool Run();

 private:
  // Why a class could not be thinned out.
  enum class Thinned : std::uint8_t { kDone, kNextClass, kFailed };

  // A fresh result and a graph of the classes down to `lowestClass`.
  void Build(int lowestClass, bool paths) {
    if (lowestClass > x_.keptDownTo) throw OsmLeftOutClassNeeded{};
    r_ = OsmImportResult{};
    r_.stats = x_.stats;
    r_.stats.maxPlaces = limit_;
    reducer_ = std::make_unique<Reducer>(x_, options_, r_);
    if (byJunctions_) reducer_->Hold({&ranks_, towns_});
    reducer_->BuildGraph(lowestClass, paths);
    built_ = lowestClass;
  }
  int CountFromTheTop();
  bool ByJunctions();
  std::size_t MeetingNodes(int lowestClass) const;
  bool FillWithPlaces(int c);
  Thinned ThinClass(int c);
  // The places of one reduction of the graph built, 0 when it failed.
  using PlacesOf = std::function<std::size_t(std::size_t)>;
  std::optional<std::size_t> MostThatFit(std::size_t lo, std::size_t hi, std::size_t hiPlaces, const PlacesOf& placesOf,
                                         std::size_t& places);
  bool TooMany() {
    r_ = OsmImportResult{};
    r_.error = "the extract has too many roads for one map even with motorways only (" + std::to_string(asked_) +
               " places, at most " + std::to_string(limit_) + ")";
    return false;
  }
  void Raised(int lowestClass) {
    r_.stats.placesBeforeRaise = asked_;
    r_.stats.placesCountedDownTo = counted_;
    r_.stats.pathsDropped = pathsAsked_;
    r_.stats.classRaised = lowestClass != options_.lowestClass;
  }
  void CountThinnedWays(int c, const std::vector<bool>& leftOut);

  const OsmExtract& x_;
  const OsmImportOptions& options_;
  OsmImportResult& r_;
  const std::size_t limit_;
  std::unique_ptr<Reducer> reducer_;
  std::size_t asked_ = 0;  // the places of the roads asked for
  int counted_ = -1;       // the class down to which `asked_` counts, when not all were
  bool pathsAsked_ = false;
  int built_ = -1;         // the lowest class of the graph built
  // Once the classes are kept by their junctions: the places' ranks, and
  // how many of the first always keep their nodes (the cities and towns).
  bool byJunctions_ = false;
  std::vector<std::uint32_t> ranks_;
  std::size_t towns_ = 0;
};



bool Reduction::Run() {
  pathsAsked_ = options_.paths && PathsInExtract(x_);
  int highest = options_.lowestClass + 1;  // the class thinned first
  if (GraphSegments(x_, options_.lowestClass, options_.paths) > options_.largeGraphSegments)
    highest = CountFromTheTop();
  if (highest > options_.lowestClass) {
    // The roads asked for.
    highest = options_.lowestClass;
    counted_ = -1;
    Build(options_.lowestClass, options_.paths);
    if (!reducer_->Reduce({})) return false;
    asked_ = reducer_->PlaceCount();
    if (asked_ <= limit_) return reducer_->Finish();
  }
  // Too many places: cycle paths and footways go first (the default speeds
  // do not use them). Then the lowest class is thinned out, its segments
  // farthest from the higher classes first, as far as the map needs; when
  // even the segments that join the higher roads are too many, the class
  // goes and the next one is tried.
  for (int c = highest; c >= kOsmClassAutobahn; --c) {
    if (c < options_.lowestClass) return ByJunctions();
    if (c != highest || reducer_->PathsInGraph()) {
      // A graph of its own (without the paths, or the lower classes).
      Build(c, false);
      if (!reducer_->Reduce({})) break;
      if (reducer_->PlaceCount() <= limit_) {
        Raised(c);
        return reducer_->Finish();
      }
    }
    const Thinned thinned = ThinClass(c);
    if (thinned == Thinned::kDone) return true;
    if (thinned == Thinned::kFailed) break;
  }
  return TooMany();
}

// The places on the higher roads are too many for even a part of the lowest
// class asked for: from here on the roads pass through the villages on
// them, and places are spent first on the nodes where the roads branch, end
// or change, the motorway junctions and the cities and towns. The classes
// are taken from the highest down as long as they fit so; the first that
// does not is thinned out as above, with every place on its roads where
// that fits, else with the villages passed through. When it cannot be
// thinned, the places left go to the villages on the roads kept.
bool Reduction::ByJunctions() {
  ranks_ = PlaceRanks(x_);
  towns_ = static_cast<std::size_t>(std::count_if(x_.places.begin(), x_.places.end(), [](const OsmPlaceNode& p) {
    return p.kind == OsmPlaceKind::kCity || p.kind == OsmPlaceKind::kTown;
  }));
  byJunctions_ = true;
  int whole = -1;  // the lowest class that fits whole
  for (int c = kOsmClassAutobahn; c <= options_.lowestClass; ++c) {
    // A graph too large to be made for nothing: its roads alone meet at
    // more nodes than fit.
    if (GraphSegments(x_, c, false) > options_.thinnedGraphSegments && MeetingNodes(c) > limit_) break;
    Build(c, false);
    if (!reducer_->Reduce({})) continue;
    if (reducer_->PlaceCount() <= limit_) {
      whole = c;
      continue;
    }
    for (const PlaceHolding& holding : {PlaceHolding{}, PlaceHolding{&ranks_, towns_}}) {
      reducer_->Hold(holding);
      if (!reducer_->Reduce({})) return TooMany();
      const Thinned thinned = ThinClass(c);
      if (thinned == Thinned::kDone) return true;
      if (thinned == Thinned::kFailed) return TooMany();
    }
    break;
  }
  if (whole < 0) return TooMany();
  return FillWithPlaces(whole);
}

// The nodes where the roads of the classes down to `lowestClass` meet (three
// or more ends of segments), counted in the extract without a graph.
std::size_t Reduction::MeetingNodes(int lowestClass) const {
  // Below the classes the reading kept, it counted them.
  if (lowestClass == x_.keptDownTo + 1) return x_.meetingNodesBelow;
  if (lowestClass > x_.keptDownTo) throw OsmLeftOutClassNeeded{};
  std::vector<std::uint8_t> ends(x_.nodePoints.size(), 0);  // the ids may be given up already
  const auto add = [&](std::uint32_t n, int k) {
    if (n != kOsmMissingNode) ends[n] = static_cast<std::uint8_t>(std::min(ends[n] + k, 3));
  };
  for (const OsmRoadWay& w : x_.roads) {
    if (w.road.roadClass > lowestClass || (w.road.roadClass < 0 && w.road.roadType != kRoadTypeFerry)) continue;
    for (std::size_t i = 0; i < w.nodes.size(); ++i) add(w.nodes[i], i == 0 || i + 1 == w.nodes.size() ? 1 : 2);
  }
  return static_cast<std::size_t>(std::count(ends.begin(), ends.end(), std::uint8_t{3}));
}

// The classes down to `c` whole: every place on them when they fit so (as
// when the class is kept whole otherwise), else the towns and as many of
// the villages as fit, the largest first, with the grades merged.
bool Reduction::FillWithPlaces(int c) {
  if (built_ != c) Build(c, false);
  const std::size_t all = x_.places.size();
  const PlacesOf placesOf = [&](std::size_t k) {
    reducer_->Hold(k > all ? PlaceHolding{} : PlaceHolding{&ranks_, k});
    return reducer_->Reduce({}) ? reducer_->PlaceCount() : std::size_t{0};
  };
  std::size_t places = placesOf(all + 1);
  if (places > limit_ && !MostThatFit(towns_, all + 1, places, placesOf, places)) return TooMany();
  if (places == 0) return TooMany();
  r_.error.clear();
  Raised(c);
  return reducer_->Finish();
}

// A graph of all the roads asked for would take much memory: the classes
// are added from the highest down until they make too many places, and the
// lower classes are never made into a graph. The class that made too many
// (with its graph built), or one below the lowest asked for when they all
// fit: then the roads asked for are taken as for any extract.
int Reduction::CountFromTheTop() {
  int highest = kOsmClassAutobahn;
  for (; highest <= options_.lowestClass; ++highest) {
    Build(highest, false);
    if (!reducer_->Reduce({})) continue;
    asked_ = reducer_->PlaceCount();
    if (asked_ > limit_) break;
  }
  // Down to the lowest class and without paths to leave out, that count is
  // the count of all the roads asked for.
  counted_ = highest == options_.lowestClass && !pathsAsked_ ? -1 : highest;
  return highest;
}

// Keeps the segments of class `c` in their thinning order, as many as fit.
Reduction::Thinned Reduction::ThinClass(int c) {
  std::size_t needed = 0;
  const std::vector<std::uint32_t> order = reducer_->ThinningOrder(c, needed);
  std::vector<bool> leftOut(reducer_->EdgeCount(), false);
  const PlacesOf placesOf = [&](std::size_t k) {
    for (std::size_t i = 0; i < order.size(); ++i) leftOut[order[i]] = i >= k;
    return reducer_->Reduce(leftOut) ? reducer_->PlaceCount() : std::size_t{0};
  };
  std::size_t places = 0;
  if (!MostThatFit(needed, order.size(), reducer_->PlaceCount(), placesOf, places)) return Thinned::kNextClass;
  r_.error.clear();
  if (places == 0 || !reducer_->Finish()) return Thinned::kFailed;
  Raised(c);
  CountThinnedWays(c, leftOut);
  return Thinned::kDone;
}

// The most of the counts `lo` .. `hi` that fit, where `hi` makes `hiPlaces`
// places, too many: found by interpolating between a count that fits and
// one that does not (and halving once the same end has moved twice in a
// row), until the map is within half a percent of the limit or the two
// counts are neighbours. The reducer is left with that count's reduction
// and `places` with its places (0 when it failed); nothing when not even
// `lo` fits.
std::optional<std::size_t> Reduction::MostThatFit(std::size_t lo, std::size_t hi, std::size_t hiPlaces,
                                                  const PlacesOf& placesOf, std::size_t& places) {
  std::size_t last = hi;
  const auto fits = [&](std::size_t k, std::size_t& count) {
    last = k;
    count = placesOf(k);
    return count <= limit_;
  };
  std::size_t loPlaces = 0;
  if (!fits(lo, loPlaces)) return std::nullopt;
  int sameSide = 0;  // steps in a row that moved the same end
  bool movedLow = false;
  while (hi - lo > 1 && loPlaces < limit_ - limit_ / 200) {
    std::size_t mid = lo + (hi - lo) / 2;
    if (sameSide < 2 && hiPlaces > loPlaces) {
      const double f = static_cast<double>(limit_ - loPlaces) / static_cast<double>(hiPlaces - loPlaces);
      mid = std::clamp(lo + static_cast<std::size_t>(f * static_cast<double>(hi - lo)), lo + 1, hi - 1);
    }
    std::size_t count = 0;
    const bool fit = fits(mid, count);
    sameSide = fit == movedLow ? sameSide + 1 : 1;
    movedLow = fit;
    (fit ? lo : hi) = mid;
    (fit ? loPlaces : hiPlaces) = count;
  }
  places = loPlaces;
  if (last != lo && placesOf(lo) == 0) places = 0;
  return lo;
}

// Of the ways of class `c` in the graph: those left out entirely and those cut short.
void Reduction::CountThinnedWays(int c, const std::vector<bool>& leftOut) {
  OsmImportStats& s = r_.stats;
  s.classThinned = true;
  const RoadGraph& g = reducer_->Graph();
  for (std::size_t w = 0; w + 1 < g.wayFirst.size(); ++w) {
    int way = 0;  // 1 kept, 2 left out, 3 both
    for (std::uint32_t e = g.wayFirst[w]; e < g.wayFirst[w + 1]; ++e)
      if (g.Class(e) == c) way |= leftOut[e] ? 2 : 1;
    s.thinnedWays += way != 0 ? 1 : 0;
    s.thinnedWaysLeftOut += way == 2 ? 1 : 0;
    s.thinnedWaysCut += way == 3 ? 1 : 0;
  }
}

}  // namespace

double DistanceMetres(OsmPoint a, OsmPoint b) { return DistanceWithCosines(a, b, CosLat(a.lat), CosLat(b.lat)); }

bool ReduceExtract(const OsmExtract& extract, const OsmImportOptions& options, OsmImportResult& result) {
  // Arrays of a megabyte and more are mapped each of their own, so that what
  // a stage gives up goes back to the system at once: glibc would otherwise
  // raise that threshold after the first such array is freed and keep the
  // freed room of later ones in its heap, where the next stage's arrays do
  // not always fit.
  ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
  return Reduction(extract, options, result).Run();
}

}  // namespace kw
