// The places and connections of the map from the chains of a reduced
// network: the named places and motorway junctions under their names, every
// other node that stays named after the nearest place with a '$' suffix,
// several places joined by connections of length 0 where more than four
// roads meet, connections longer than the format allows cut into parts, and
// all of them in the map's index order.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>

#include "kwmap/import/osm_nearest.h"
#include "kwmap/import/osm_stages.h"
#include "map/place_names.h"
#include "text/cp437.h"

namespace kw::osmreduce {
namespace {

// A node on a motorway or expressway is named after a junction this near.
constexpr double kJunctionNamingMetres = 3000.0;

// Names of junctions where motorways meet, as the itinerary tells them apart.
bool IsMotorwayCrossing(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  for (std::string_view word : {"kreuz", "dreieck", "knoten", "verzweigung"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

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

class PlaceMaker : GraphView {
 public:
  PlaceMaker(const RoadGraph& graph, const Network& network, const Chains& chains, const OsmExtract& x,
             OsmImportResult& result)
      : GraphView(graph),
        x_(x),
        r_(result),
        s_(result.stats),
        network_(network),
        chains_(chains.chains),
        inner_(chains.inner),
        innerAt_(chains.innerAt),
        kept_(chains.kept) {}

  // False, with the error, when no place is left.
  bool Make();

 private:
  void MakePlaces();
  void ChainsAtNodes();
  void NameSettlements();
  void NameJunctions();
  void NameOtherNodes();
  void PlacesOfNodes();
  void ConnectionsAlongChains();
  std::string DollarName(const std::string& base);
  // The names the attached places (indices into the extract's places) are
  // stored under, each shown name once.
  std::map<std::size_t, std::string> UniquePlaceNames(const std::vector<std::size_t>& attached) const;
  std::string BaseNameNear(OsmPoint at, bool fastRoad, const std::string& fallback) const;
  OsmPoint PointAlong(const Chain& c, double metres) const;
  void SortAndFinish();

  const OsmExtract& x_;
  OsmImportResult& r_;
  OsmImportStats& s_;
  std::int32_t PlaceOf(std::uint32_t n) const { return network_.PlaceOf(n); }
  std::int32_t JunctionOf(std::uint32_t n) const { return network_.JunctionOf(n); }
  std::uint32_t Inner(const Chain& c, std::size_t i) const { return inner_[c.innerBegin + i]; }
  double InnerAt(const Chain& c, std::size_t i) const { return innerAt_[c.innerBegin + i]; }

  const Network& network_;
  const std::vector<Chain>& chains_;
  const std::vector<std::uint32_t>& inner_;
  const std::vector<double>& innerAt_;
  const std::vector<std::uint8_t>& kept_;
  std::vector<PlaceOut> places_;
  std::vector<std::uint32_t> nodesInMap_;  // the nodes with chains, by their OSM ids
  std::vector<std::uint32_t> mapIndex_;    // of each graph node: its index in nodesInMap_, or kNone
  // Of each node of the map (by its index in nodesInMap_):
  std::vector<std::vector<std::pair<std::size_t, bool>>> at_;  // the chains there, whether each starts there
  std::vector<std::string> baseOf_;        // the name its places are named after
  std::vector<std::string> storedOf_;      // the name its first place is stored under
  // Of each chain: the places at its a and b ends.
  std::vector<std::vector<std::uint32_t>> endPlace_;
  std::map<std::string, int> dollarCount_;
  // Named places of the map, for naming the other nodes.
  std::vector<std::pair<OsmPoint, std::string>> settlements_;
  std::vector<std::pair<OsmPoint, std::string>> junctionNames_;
  // The same positions on grids, for the nearest of them.
  NearestPoint settlementGrid_;
  NearestPoint junctionGrid_;
};

bool PlaceMaker::Make() {
  MakePlaces();
  if (places_.empty()) {
    r_.error = "the roads of the extract make no network of places (only loops or dead ends)";
    return false;
  }
  SortAndFinish();
  return true;
}

OsmPoint PlaceMaker::PointAlong(const Chain& c, double metres) const {
  OsmPoint prev = graph_.Point(c.a);
  double prevAt = 0.0;
  for (std::size_t i = 0; i <= c.innerCount; ++i) {
    const std::uint32_t n = i < c.innerCount ? Inner(c, i) : c.b;
    const double at = i < c.innerCount ? InnerAt(c, i) : c.metres;
    const OsmPoint p = graph_.Point(n);
    if (at >= metres) {
      const double f = at > prevAt ? (metres - prevAt) / (at - prevAt) : 0.0;
      return {prev.lat + (p.lat - prev.lat) * f, prev.lon + (p.lon - prev.lon) * f};
    }
    prev = p;
    prevAt = at;
  }
  return prev;
}

std::string PlaceMaker::DollarName(const std::string& base) {
  const int n = ++dollarCount_[base];
  const std::string suffix = "$" + std::to_string(n);
  std::string name = base.substr(0, kMaxPlaceNameLength - suffix.size());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name + suffix;
}

std::map<std::size_t, std::string> PlaceMaker::UniquePlaceNames(const std::vector<std::size_t>& attached) const {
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

std::string PlaceMaker::BaseNameNear(OsmPoint at, bool fastRoad, const std::string& fallback) const {
  if (fastRoad) {
    const std::ptrdiff_t j = junctionGrid_.Find(at);
    if (j >= 0 && DistanceMetres(at, junctionNames_[static_cast<std::size_t>(j)].first) <= kJunctionNamingMetres) {
      return junctionNames_[static_cast<std::size_t>(j)].second;
    }
  }
  if (const std::ptrdiff_t s = settlementGrid_.Find(at); s >= 0) return settlements_[static_cast<std::size_t>(s)].second;
  return fallback.empty() ? std::string("Kreuzung") : fallback;
}

void PlaceMaker::MakePlaces() {
  ChainsAtNodes();
  NameSettlements();
  NameJunctions();
  NameOtherNodes();
  PlacesOfNodes();
  ConnectionsAlongChains();
}

// The chains at each kept node, and the nodes of the map in the order of
// their ids.
void PlaceMaker::ChainsAtNodes() {
  std::vector<bool> hasChain(graph_.NodeCount(), false);
  for (const Chain& c : chains_)
    if (!c.dropped) hasChain[c.a] = hasChain[c.b] = true;
  for (std::uint32_t n = 0; n < graph_.NodeCount(); ++n)
    if (kept_[n] && hasChain[n]) nodesInMap_.push_back(n);
  // The node table is in the order of the ids.
  std::sort(nodesInMap_.begin(), nodesInMap_.end(),
            [&](std::uint32_t a, std::uint32_t b) { return graph_.nodeRef[a] < graph_.nodeRef[b]; });
  mapIndex_.assign(graph_.NodeCount(), kNone);
  for (std::uint32_t i = 0; i < nodesInMap_.size(); ++i) mapIndex_[nodesInMap_[i]] = i;
  // Chains at each kept node, in the order of their direction from it.
  at_.assign(nodesInMap_.size(), {});
  for (std::size_t i = 0; i < chains_.size(); ++i) {
    if (chains_[i].dropped) continue;
    at_[mapIndex_[chains_[i].a]].push_back({i, true});
    at_[mapIndex_[chains_[i].b]].push_back({i, false});
  }
}

// The named places, first, so the other nodes can be named after them.
void PlaceMaker::NameSettlements() {
  baseOf_.assign(nodesInMap_.size(), {});
  storedOf_.assign(nodesInMap_.size(), {});
  // A place whose road was only a loop back to it is not in the map after all.
  s_.placesAttached = 0;
  std::vector<std::size_t> attached;
  for (std::uint32_t n : nodesInMap_)
    if (PlaceOf(n) >= 0) attached.push_back(static_cast<std::size_t>(PlaceOf(n)));
  // The places the roads only pass through still name the nodes near them,
  // so that the location index finds them there.
  std::vector<std::size_t> passed;
  for (std::uint32_t n = 0; n < network_.passedThrough.size(); ++n)
    if (network_.passedThrough[n] != 0 && !kept_[n] && network_.PlaceOf(n) >= 0)
      passed.push_back(static_cast<std::size_t>(network_.PlaceOf(n)));
  std::vector<std::size_t> named(attached);
  named.insert(named.end(), passed.begin(), passed.end());
  const std::map<std::size_t, std::string> unique = UniquePlaceNames(named);
  for (std::size_t i : passed) settlements_.push_back({x_.places[i].at, unique.at(i)});
  for (std::uint32_t i = 0; i < nodesInMap_.size(); ++i) {
    const std::uint32_t n = nodesInMap_[i];
    if (PlaceOf(n) >= 0) {
      ++s_.placesAttached;
      const OsmPlaceNode& p = x_.places[static_cast<std::size_t>(PlaceOf(n))];
      const std::string& name = unique.at(static_cast<std::size_t>(PlaceOf(n)));
      baseOf_[i] = name;
      const bool signposted = p.kind == OsmPlaceKind::kCity || p.kind == OsmPlaceKind::kTown;
      storedOf_[i] = signposted ? name.substr(0, kMaxPlaceNameLength - 1) + "+" : name;
      settlements_.push_back({p.at, name});
    }
  }
}

void PlaceMaker::NameJunctions() {
  // A junction is named with the number of its motorway in front. The
  // motorway may be cut off at the extract's edge, so every segment read at
  // the node counts; a node that only links meet takes the number another
  // node of the same junction has.
  std::vector<std::string> prefixOf(nodesInMap_.size());
  std::map<std::string, std::string> prefixByName;
  std::map<std::string, std::vector<std::string>> prefixesByName;
  for (std::uint32_t i = 0; i < nodesInMap_.size(); ++i) {
    const std::uint32_t n = nodesInMap_[i];
    if (JunctionOf(n) < 0 || PlaceOf(n) >= 0) continue;
    std::uint8_t prefixType = 10;
    for (std::uint32_t e : graph_.Adj(n)) {
      const std::uint8_t type = graph_.Type(e);
      if (type >= prefixType || !graph_.Road(e).nameIsRef) continue;
      const std::string& road = graph_.Name(e);
      prefixOf[i] = road.substr(0, road.find('/'));
      prefixType = type;
    }
    const std::string& name = x_.junctions[static_cast<std::size_t>(JunctionOf(n))].name;
    if (prefixOf[i].empty()) continue;
    prefixByName.emplace(name, prefixOf[i]);
    std::vector<std::string>& all = prefixesByName[name];
    if (std::find(all.begin(), all.end(), prefixOf[i]) == all.end()) all.push_back(prefixOf[i]);
  }
  for (std::uint32_t i = 0; i < nodesInMap_.size(); ++i) {
    const std::uint32_t n = nodesInMap_[i];
    if (JunctionOf(n) < 0 || PlaceOf(n) >= 0) continue;
    std::string name = x_.junctions[static_cast<std::size_t>(JunctionOf(n))].name;
    std::string prefix = prefixOf[i];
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
    baseOf_[i] = name;
    junctionNames_.push_back({graph_.Point(n), name});
  }
  std::map<std::string, int> junctionUses;
  for (std::uint32_t i = 0; i < nodesInMap_.size(); ++i) {
    const std::uint32_t n = nodesInMap_[i];
    if (JunctionOf(n) < 0 || PlaceOf(n) >= 0) continue;
    // The carriageways of one junction share its name; the itinerary merges them.
    storedOf_[i] = junctionUses[baseOf_[i]]++ == 0 ? baseOf_[i] : DollarName(baseOf_[i]);
    ++s_.junctions;
  }
}

// Every other node after the nearest junction or place, with a '$'.
void PlaceMaker::NameOtherNodes() {
  const auto positions = [](const std::vector<std::pair<OsmPoint, std::string>>& named) {
    std::vector<OsmPoint> points;
    points.reserve(named.size());
    for (const auto& p : named) points.push_back(p.first);
    return points;
  };
  settlementGrid_ = NearestPoint(positions(settlements_));
  junctionGrid_ = NearestPoint(positions(junctionNames_));
  for (std::uint32_t i = 0; i < nodesInMap_.size(); ++i) {
    if (!storedOf_[i].empty()) continue;
    bool fast = false, car = false;
    std::string_view pathKind = u8"Fußweg"_cp;
    std::string fallback;
    for (const auto& end : at_[i]) {
      const Chain& c = chains_[end.first];
      fast = fast || c.roadType < 10;
      car = car || CarType(c.roadType);
      if (c.roadType == kRoadTypeCyclePath) pathKind = "Radweg";
      if (fallback.empty()) fallback = graph_.Name(c.firstEdge);
    }
    baseOf_[i] = BaseNameNear(graph_.Point(nodesInMap_[i]), fast, fallback);
    if (!car) {
      // A node of cycle paths and footways only must not answer the name of
      // the place a driver asks for, so it says what it is.
      std::string what = std::string(" ") + std::string(pathKind);
      baseOf_[i] = baseOf_[i].substr(0, kMaxPlaceNameLength - 4 - what.size()) + what;
    }
    storedOf_[i] = DollarName(baseOf_[i]);
    ++s_.dollarPlaces;
  }

}

void PlaceMaker::PlacesOfNodes() {
  const auto bearing = [&](std::uint32_t n, const std::pair<std::size_t, bool>& end) {
    const Chain& c = chains_[end.first];
    const std::uint32_t next = end.second ? (c.innerCount == 0 ? c.b : Inner(c, 0))
                                          : (c.innerCount == 0 ? c.a : Inner(c, c.innerCount - 1));
    const OsmPoint p = graph_.Point(next), q = graph_.Point(n);
    return std::atan2(p.lat - q.lat, p.lon - q.lon);
  };

  // Places: one per kept node, several joined by zero-length connections
  // where more than four roads meet.
  std::vector<std::uint32_t> firstPlace(nodesInMap_.size(), kNone);
  endPlace_.assign(chains_.size(), std::vector<std::uint32_t>(2, kNone));
  for (std::uint32_t i = 0; i < nodesInMap_.size(); ++i) {
    const std::uint32_t n = nodesInMap_[i];
    std::vector<std::pair<std::size_t, bool>>& ends = at_[i];
    std::stable_sort(ends.begin(), ends.end(), [&](const auto& p, const auto& q) { return bearing(n, p) < bearing(n, q); });
    const std::size_t count = ends.size();
    const std::size_t members = count <= kMaxConnections ? 1 : (count - 1) / 2;
    firstPlace[i] = static_cast<std::uint32_t>(places_.size());
    for (std::size_t m = 0; m < members; ++m) {
      PlaceOut p;
      p.name = m == 0 ? storedOf_[i] : DollarName(baseOf_[i]);
      p.graphNode = n;
      places_.push_back(std::move(p));
      if (m > 0) ++s_.splitPlaces;
    }
    // The first and the last place take three roads, the others two.
    std::size_t e = 0;
    for (std::size_t m = 0; m < members; ++m) {
      const std::size_t capacity = members == 1 ? count : (m == 0 || m + 1 == members) ? 3 : 2;
      for (std::size_t k = 0; k < capacity && e < count; ++k, ++e)
        endPlace_[ends[e].first][ends[e].second ? 0 : 1] = firstPlace[i] + static_cast<std::uint32_t>(m);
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
      const std::string& road = graph_.Name(bc.firstEdge);
      for (std::size_t m = 0; m + 1 < members; ++m) {
        const std::uint32_t p = firstPlace[i] + static_cast<std::uint32_t>(m);
        places_[p].connections.push_back({p + 1, 0, type, road});
        places_[p + 1].connections.push_back({p, 0, type, road});
      }
    }
  }

}

void PlaceMaker::ConnectionsAlongChains() {
  // Connections along the chains; one longer than the format's 655.35 km is
  // cut into equal parts at points named like any other node.
  for (std::size_t i = 0; i < chains_.size(); ++i) {
    const Chain& c = chains_[i];
    if (c.dropped) continue;
    const auto units = static_cast<std::uint64_t>(std::llround(c.metres / 10.0));
    const std::uint64_t parts = units == 0 ? 1 : (units + kMaxLengthUnits - 1) / kMaxLengthUnits;
    const std::string& road = graph_.Name(c.firstEdge);
    std::vector<std::uint32_t> stops{endPlace_[i][0]};
    for (std::uint64_t k = 1; k < parts; ++k) {
      const OsmPoint p = PointAlong(c, c.metres * static_cast<double>(k) / static_cast<double>(parts));
      PlaceOut split;
      split.name = DollarName(BaseNameNear(p, c.roadType < 10, road));
      split.point = p;
      stops.push_back(static_cast<std::uint32_t>(places_.size()));
      places_.push_back(std::move(split));
      ++s_.longSplits;
    }
    stops.push_back(endPlace_[i][1]);
    for (std::uint64_t k = 0; k < parts; ++k) {
      const auto length = static_cast<std::uint16_t>(units * (k + 1) / parts - units * k / parts);
      const std::uint32_t from = stops[k], to = stops[k + 1];
      if (c.ab) places_[from].connections.push_back({to, length, c.roadType, road});
      if (c.ba) places_[to].connections.push_back({from, length, c.roadType, road});
    }
  }
}

void PlaceMaker::SortAndFinish() {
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
    const OsmPoint at = p.graphNode >= 0 ? graph_.Point(static_cast<std::uint32_t>(p.graphNode)) : p.point;
    d.position = GeoFromDegrees(at.lat, at.lon);
    for (ConnectionOut& c : p.connections) {
      d.connections.push_back({static_cast<std::uint16_t>(id[c.to]), c.length, c.roadType, std::move(c.road)});
      ++s_.connections;
    }
  }
  s_.places = places_.size();
}

}  // namespace

namespace {

// The population a place's tags give, 0 when they give none: the digits of
// the number as written ("12,345" and "12.345" are 12345; what follows a
// blank or a ';' is not read).
std::uint64_t Population(const OsmPlaceNode& p) {
  for (const OsmPlaceFact& f : p.facts) {
    if (f.label != "Einwohner") continue;
    std::uint64_t n = 0;
    for (char c : f.value) {
      if (c >= '0' && c <= '9') {
        n = std::min<std::uint64_t>(n * 10 + static_cast<std::uint64_t>(c - '0'), 1'000'000'000'000ULL);
      } else if (c != ',' && c != '.' && c != '\'') {
        break;
      }
    }
    return n;
  }
  return 0;
}

}  // namespace

std::vector<std::uint32_t> PlaceRanks(const OsmExtract& x) {
  std::vector<std::uint64_t> population(x.places.size());
  for (std::size_t i = 0; i < x.places.size(); ++i) population[i] = Population(x.places[i]);
  std::vector<std::uint32_t> order(x.places.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const OsmPlaceNode& p = x.places[a];
    const OsmPlaceNode& q = x.places[b];
    if (p.kind != q.kind) return p.kind < q.kind;
    if (population[a] != population[b]) return population[a] > population[b];
    return p.osmId != q.osmId ? p.osmId < q.osmId : a < b;
  });
  std::vector<std::uint32_t> rank(x.places.size());
  for (std::uint32_t k = 0; k < order.size(); ++k) rank[order[k]] = k;
  return rank;
}

void PassThrough(const PlaceHolding& holding, Network& network) {
  network.passedThrough.clear();
  network.gradesMerged = holding.rank != nullptr;
  if (holding.rank == nullptr) return;
  network.passedThrough.assign(network.marks.size(), 0);
  for (std::uint32_t n = 0; n < network.marks.size(); ++n)
    if (network.PlaceOf(n) >= 0 && !holding.Holds(network.PlaceOf(n))) network.passedThrough[n] = 1;
}

bool MakeMap(const RoadGraph& graph, const Network& network, const Chains& chains, const OsmExtract& x,
             OsmImportResult& result) {
  return PlaceMaker(graph, network, chains, x, result).Make();
}

}  // namespace kw::osmreduce
