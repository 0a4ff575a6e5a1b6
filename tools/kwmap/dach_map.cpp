#include "kwmap/dach_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <numeric>
#include <queue>
#include <set>

#include "kwmap/dach_corridors.h"
#include "kwmap/dach_terrain.h"
#include "kwmap/nearest_point.h"
#include "kwmap/text_lines.h"
#include "kwmap/transliterate.h"
#include "map/great_circle.h"
#include "text/cp437.h"

namespace kw {
namespace {

// At namespace scope: clang 14 fails on this literal inside a function body.
constexpr std::string_view kBorderPrefix = u8"Grenzübergang "_cp;


// Detour factors: great-circle distance times this gives the road length.
constexpr double kRoadDetour = 1.22;
// A local road is added when the network's way between two neighbouring
// towns is longer than this many times their road distance.
constexpr double kSpannerStretch = 1.35;
constexpr std::size_t kCandidateNeighbours = 8;
constexpr int kSignpostedPopulation = 50000;
// Far above the largest city of the list; larger counts are refused.
constexpr long kMaxPopulation = 100'000'000;
constexpr double kMaxCorridorLegKm = 130.0;
// The links between the parts of a place split for its many roads.
constexpr double kTownPartKm = 1.5;
constexpr double kJunctionPartKm = 0.8;

struct Town {
  std::string name;  // CP437 base name (before disambiguation)
  std::string country;
  std::string admin1;
  std::string feature;
  long population = 0;
  double lat = 0, lon = 0;
};

enum class NodeKind : std::uint8_t { kTown, kJunction, kBorder };

struct Node {
  NodeKind kind = NodeKind::kTown;
  std::string name;  // CP437 stored name without part suffix
  double lat = 0, lon = 0;
  std::string country;
  long population = 0;
  bool alpine = false;
};

enum class EdgeClass : std::uint8_t { kMotorway, kExpressway, kMajor, kCountry, kMinor, kFerry, kCycle, kFoot, kClosed, kTown };

struct Edge {
  std::size_t a = 0, b = 0;
  EdgeClass cls = EdgeClass::kMinor;
  double km = 0;
  std::uint8_t type = 0;
  std::string road;  // CP437
  bool fixedName = false;  // a real road's name, kept by the numbering
};

double Bearing(const Node& from, const Node& to) {
  const double dx = (to.lon - from.lon) * std::cos(Radians(from.lat));
  const double dy = to.lat - from.lat;
  return std::atan2(dy, dx);
}

// The way from one place to another in km east and north (a plane about the
// first place: good for the few km between neighbouring places).
std::pair<double, double> EastNorthKm(const Node& from, const Node& to) {
  const double km_per_degree = Radians(kEarthRadiusKm);
  return {(to.lon - from.lon) * std::cos(Radians(from.lat)) * km_per_degree, (to.lat - from.lat) * km_per_degree};
}

// The position `east` and `north` km from a place.
std::pair<double, double> OffsetKm(const Node& from, double east, double north) {
  const double km_per_degree = Radians(kEarthRadiusKm);
  return {from.lat + north / km_per_degree, from.lon + east / (km_per_degree * std::cos(Radians(from.lat)))};
}

// A name of the source tables in code page 437 as TransliterateToCp437
// writes it, made fit to be stored: control characters go, a backquote is
// an apostrophe, and '$' and '+', which carry meaning in stored names, go.
std::string Transliterate(std::string_view utf8) {
  std::string out = TransliterateToCp437(utf8);
  std::erase_if(out, [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F || c == '$' || c == '+';
  });
  std::replace(out.begin(), out.end(), '`', '\'');
  return out;
}

// Cuts a name to at most `max` characters at a word boundary where there is
// one in the second half, so that no word is left half.
std::string CutName(std::string name, std::size_t max) {
  if (name.size() <= max) return name;
  std::size_t cut = max;
  for (std::size_t i = max; i > max / 2; --i) {
    if (name[i] == ' ' || name[i] == '-' || name[i] == '/') {
      cut = i;
      break;
    }
  }
  name.resize(cut);
  // An addition in parentheses goes whole or not at all.
  if (const auto open = name.rfind('('); open != std::string::npos && name.find(')', open) == std::string::npos)
    name.resize(open);
  // Nor does a name end in a dangling article or preposition ("bei Buchholz
  // in der" becomes "bei Buchholz").
  static constexpr std::array<std::string_view, 14> kSmallWords = {
      "in", "der", "an", "am", "im", "ob", "bei", "auf", "vor", "zu", "dem", "den", "die", "und"};
  for (bool again = true; again;) {
    again = false;
    while (!name.empty() && (name.back() == ' ' || name.back() == '-' || name.back() == '/' || name.back() == ','))
      name.pop_back();
    const std::size_t blank = name.rfind(' ');
    if (blank == std::string::npos) break;
    const std::string_view last = std::string_view(name).substr(blank + 1);
    if (std::find(kSmallWords.begin(), kSmallWords.end(), last) != kSmallWords.end()) {
      name.resize(blank);
      again = true;
    }
  }
  return name;
}

struct Region {
  std::string_view country, code, name, abbreviation;
};

constexpr std::array kRegions = {
    Region{"DE", "01", "Baden-Württemberg", "BW"}, Region{"DE", "02", "Bayern", "BY"},
    Region{"DE", "03", "Bremen", "HB"}, Region{"DE", "04", "Hamburg", "HH"},
    Region{"DE", "05", "Hessen", "HE"}, Region{"DE", "06", "Niedersachsen", "NI"},
    Region{"DE", "07", "Nordrhein-Westfalen", "NRW"}, Region{"DE", "08", "Rheinland-Pfalz", "RP"},
    Region{"DE", "09", "Saarland", "SL"}, Region{"DE", "10", "Schleswig-Holstein", "SH"},
    Region{"DE", "11", "Brandenburg", "BB"}, Region{"DE", "12", "Mecklenburg-Vorpommern", "MV"},
    Region{"DE", "13", "Sachsen", "SN"}, Region{"DE", "14", "Sachsen-Anhalt", "ST"},
    Region{"DE", "15", "Thüringen", "TH"}, Region{"DE", "16", "Berlin", "BE"},
    Region{"AT", "01", "Burgenland", "Bgld."}, Region{"AT", "02", "Kärnten", "Ktn."},
    Region{"AT", "03", "Niederösterreich", "NÖ"}, Region{"AT", "04", "Oberösterreich", "OÖ"},
    Region{"AT", "05", "Salzburg", "Sbg."}, Region{"AT", "06", "Steiermark", "Stmk."},
    Region{"AT", "07", "Tirol", "T"}, Region{"AT", "08", "Vorarlberg", "Vbg."},
    Region{"AT", "09", "Wien", "W"},
};

// The Land or canton: German Länder and Austrian Bundesländer by name, Swiss
// cantons by their usual abbreviation ("Buchs SG").
std::string RegionName(const Town& t, bool short_form) {
  if (t.country == "CH") return "Kanton " + t.admin1;
  for (const Region& r : kRegions)
    if (r.country == t.country && r.code == t.admin1)
      return Utf8ToCp437(short_form ? r.abbreviation : r.name);
  return t.country;
}

// The name with its distinguishing addition in parentheses. The addition is
// shortened at a word boundary when the whole would be too long; the name
// itself is never cut for it (a name that leaves no room comes back bare and
// is numbered later if it still collides).
std::string WithAddition(const std::string& base, const std::string& addition, std::size_t max) {
  if (base.size() + 3 + addition.size() <= max) return base + " (" + addition + ")";
  if (base.size() + 3 + 3 > max) return base;
  const std::string cut = CutName(addition, max - base.size() - 3);
  if (cut.size() < 3) return base;
  return base + " (" + cut + ")";
}

// A motorway leg between two corridor towns.
struct MotorwaySegment {
  std::size_t from, to;
  std::string road;
  bool expressway;
  double detour;
};

struct CorridorPlan {
  std::vector<MotorwaySegment> segments;
  std::map<std::size_t, std::vector<std::string>> roadsAt;
  // Corridor ends per town and road number: a number that ends once at a
  // town stops there (a Dreieck); two ends are one road passing through.
  std::map<std::size_t, std::map<std::string, int>> endsAt;
};

class Builder {
 public:
  bool Run(std::string_view tsv, DraftMap& out, DachStats& stats, std::string& error);

 private:
  bool ReadTowns(std::string_view tsv, std::string& error);
  void MergeDistricts();
  void NameTowns();
  void SortTownsBySize();
  void MakeTownNodes();
  void NameSharedTowns(const std::string& name, const std::vector<std::size_t>& ids, std::size_t room);
  std::string NearTownAddition(std::size_t id, const std::string& name) const;
  void NumberCollidingNames(std::size_t room);
  bool ReadCorridors(CorridorPlan& plan, std::string& error) const;
  std::string JunctionName(std::size_t town, std::vector<std::string> roads, std::map<std::string, int>& ends) const;
  bool AddMotorways(std::string& error);
  bool AddExtraPlaces(std::string& error);
  void ReadTerrain();
  bool AddLinks(std::string& error);
  void AddLocalRoads();
  void ConnectComponents();
  void AddPaths();
  void InsertBorderCrossings();
  void NameRoads();
  void Assemble(DraftMap& out);
  std::vector<std::size_t> SlotOrder(std::size_t u, std::size_t parts) const;
  void AddParts(std::size_t u, DraftMap& out, std::vector<std::size_t>& ids, std::vector<std::size_t>& place_of_end);
  GeoPosition PartPosition(std::size_t u, std::size_t p, std::size_t parts, const std::vector<std::size_t>& roads) const;

  std::size_t FindTown(std::string_view wanted) const;
  double PlaceJunction(Node& junction, const Node& town, const std::vector<std::size_t>& neighbours, double km) const;
  std::size_t AddEdge(std::size_t a, std::size_t b, EdgeClass cls, double km, std::string road = {});
  std::uint8_t LocalType(EdgeClass cls, double km, const Node& a, const Node& b) const;
  double LocalNetworkDistance(std::size_t from, std::size_t to, double limit);
  bool Joined(std::size_t a, std::size_t b) const { return joined_.count({std::min(a, b), std::max(a, b)}) > 0; }
  bool Allowed(std::size_t a, std::size_t b) const;
  bool CrossesWater(std::pair<double, double> a, std::pair<double, double> b) const;
  bool Drivable(const Edge& e) const { return e.cls <= EdgeClass::kFerry || e.cls == EdgeClass::kTown; }

  std::vector<Town> towns_;
  std::vector<Node> nodes_;
  std::size_t townCount_ = 0;
  std::vector<Edge> edges_;
  std::vector<std::vector<std::size_t>> incident_;
  std::set<std::pair<std::size_t, std::size_t>> joined_;
  std::set<std::string> usedNames_;
  // Per town: 0 on the mainland, else 1 + its island's number; whether it is car-free.
  std::vector<int> landMass_;
  std::vector<bool> carFree_;
  // Outlines of the waters and lines of the ridges, in degrees (lat, lon).
  std::vector<std::vector<std::pair<double, double>>> waters_, ridges_;
  // The towns' positions, for their nearest neighbours.
  NearestPoint townGrid_;
  std::vector<double> searchDistance_;
  std::vector<std::size_t> searchTouched_;
  DachStats* stats_ = nullptr;
};

bool Builder::ReadTowns(std::string_view tsv, std::string& error) {
  TextLines lines(tsv);
  std::string_view line;
  while (lines.Next(line)) {
    const std::size_t line_no = lines.number();
    if (line_no == 1 || line.empty()) continue;
    const std::vector<std::string_view> f = SplitTabs(line);
    if (f.size() != 8) {
      error = "line " + std::to_string(line_no) + ": 8 tab-separated fields expected";
      return false;
    }
    Town t;
    t.name = Transliterate(f[1]);
    t.country = std::string(f[2]);
    t.feature = std::string(f[3]);
    t.admin1 = std::string(f[4]);
    char* stop = nullptr;
    const std::string pop(f[5]), lat(f[6]), lon(f[7]);
    t.population = std::strtol(pop.c_str(), &stop, 10);
    const bool pop_ok = !pop.empty() && *stop == '\0';
    t.lat = std::strtod(lat.c_str(), &stop);
    const bool lat_ok = !lat.empty() && *stop == '\0';
    t.lon = std::strtod(lon.c_str(), &stop);
    const bool lon_ok = !lon.empty() && *stop == '\0';
    // A population beyond any town's (or below 0) would overflow the
    // comparisons of populations; a position that is no number (nan) passes
    // no range test, so the ranges are asked the other way round.
    const bool pop_in_range = t.population >= 0 && t.population <= kMaxPopulation;
    const bool position_in_range = t.lat >= 40 && t.lat <= 60 && t.lon >= 0 && t.lon <= 25;
    if (!pop_ok || !pop_in_range || !lat_ok || !lon_ok || t.name.empty() || !position_in_range) {
      error = "line " + std::to_string(line_no) + ": name, population or position is not usable";
      return false;
    }
    towns_.push_back(std::move(t));
    ++stats_->rows;
  }
  if (towns_.empty()) {
    error = "no places in the list";
    return false;
  }
  return true;
}

// City districts become part of their city: they are not places of their own.
void Builder::MergeDistricts() {
  std::vector<Town> kept;
  for (Town& t : towns_) {
    if (t.feature == "PPLX") {
      ++stats_->mergedDistricts;
      continue;
    }
    kept.push_back(std::move(t));
  }
  towns_ = std::move(kept);
}

// Larger places first, so the name space is handed out by importance and the
// order is the same on every run.
void Builder::SortTownsBySize() {
  std::vector<std::size_t> order(towns_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (towns_[a].population != towns_[b].population) return towns_[a].population > towns_[b].population;
    return towns_[a].name < towns_[b].name;
  });
  std::vector<Town> sorted;
  for (std::size_t i : order) sorted.push_back(towns_[i]);
  towns_ = std::move(sorted);
}

// One node for each town, in the towns' order.
void Builder::MakeTownNodes() {
  nodes_.resize(towns_.size());
  townCount_ = towns_.size();
  for (std::size_t i = 0; i < towns_.size(); ++i) {
    const Town& t = towns_[i];
    Node& n = nodes_[i];
    n.kind = NodeKind::kTown;
    n.lat = t.lat;
    n.lon = t.lon;
    n.country = t.country;
    n.population = t.population;
    n.alpine = (t.country != "DE" && t.lat < 47.45) || (t.country == "AT" && t.lon < 14.5 && t.lat < 47.6);
  }
}

// "bei" the nearest place of 10,000 or more of another name; the Land or
// canton when there is none.
std::string Builder::NearTownAddition(std::size_t id, const std::string& name) const {
  std::size_t best = SIZE_MAX;
  double best_km = 1e9;
  for (std::size_t j = 0; j < towns_.size() && towns_[j].population >= 10000; ++j) {
    if (towns_[j].name == name) continue;
    const double km = GreatCircleKm(towns_[id].lat, towns_[id].lon, towns_[j].lat, towns_[j].lon);
    if (km < best_km) { best_km = km; best = j; }
  }
  return best == SIZE_MAX ? RegionName(towns_[id], true) : "bei " + towns_[best].name;
}

// A name shared by several places (`ids`, largest first): the one place that
// is much larger keeps it bare, the others get their Land or canton, then the
// nearest larger town.
void Builder::NameSharedTowns(const std::string& name, const std::vector<std::size_t>& ids, std::size_t room) {
  const bool first_dominates = towns_[ids[0]].population >= kSignpostedPopulation &&
                               towns_[ids[0]].population >= 10 * towns_[ids[1]].population;
  std::map<std::string, std::size_t> per_region;
  for (std::size_t id : ids) ++per_region[RegionName(towns_[id], false)];
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const std::size_t id = ids[k];
    if (k == 0 && first_dominates) {
      nodes_[id].name = CutName(name, room);
      continue;
    }
    std::string candidate;
    const std::string region = RegionName(towns_[id], false);
    if (per_region[region] == 1) {
      candidate = WithAddition(name, region, room);
      if (candidate.size() > room || candidate.find('(') == std::string::npos)
        candidate = WithAddition(name, RegionName(towns_[id], true), room);
    } else {
      // Same name twice in one Land: name the nearest place of 10,000 or more.
      candidate = WithAddition(name, NearTownAddition(id, name), room);
    }
    nodes_[id].name = candidate;
  }
}

// Whatever still collides is numbered in order of size.
void Builder::NumberCollidingNames(std::size_t room) {
  for (std::size_t i = 0; i < townCount_; ++i) {
    std::string& n = nodes_[i].name;
    if (usedNames_.insert(n).second) continue;
    for (int k = 2;; ++k) {
      const std::string numbered = CutName(n, room - 1 - std::to_string(k).size()) + " " + std::to_string(k);
      if (usedNames_.insert(numbered).second) {
        n = numbered;
        break;
      }
    }
  }
}

void Builder::NameTowns() {
  SortTownsBySize();
  std::map<std::string, std::vector<std::size_t>> by_name;
  for (std::size_t i = 0; i < towns_.size(); ++i) by_name[towns_[i].name].push_back(i);
  MakeTownNodes();
  const std::size_t room = kDraftMaxNameLength - 1;  // keep room for '+'
  for (const auto& [name, ids] : by_name) {
    if (ids.size() == 1) {
      nodes_[ids[0]].name = CutName(name, room);
    } else {
      NameSharedTowns(name, ids, room);
    }
  }
  NumberCollidingNames(room);
  stats_->towns = townCount_ - stats_->extraPlaces;
}

std::size_t Builder::FindTown(std::string_view wanted) const {
  std::string_view name = wanted, country;
  if (const auto bar = wanted.find('|'); bar != std::string_view::npos) {
    name = wanted.substr(0, bar);
    country = wanted.substr(bar + 1);
  }
  const std::string cp = Transliterate(name);
  // Towns are sorted by population, so the first match is the largest.
  for (std::size_t i = 0; i < townCount_; ++i)
    if (towns_[i].name == cp && (country.empty() || towns_[i].country == country)) return i;
  return SIZE_MAX;
}

std::size_t Builder::AddEdge(std::size_t a, std::size_t b, EdgeClass cls, double km, std::string road) {
  Edge e;
  e.a = a;
  e.b = b;
  e.cls = cls;
  e.km = km;
  e.road = std::move(road);
  edges_.push_back(std::move(e));
  if (incident_.size() < nodes_.size()) incident_.resize(nodes_.size());
  incident_[a].push_back(edges_.size() - 1);
  incident_[b].push_back(edges_.size() - 1);
  joined_.insert({std::min(a, b), std::max(a, b)});
  return edges_.size() - 1;
}

// The corridors of the table as motorway legs between towns, the road
// numbers at each town and how many corridors of each number end there.
bool Builder::ReadCorridors(CorridorPlan& plan, std::string& error) const {
  for (const dach::Corridor& c : dach::kCorridors) {
    std::vector<std::size_t> ids;
    std::string_view rest = c.towns;
    while (!rest.empty()) {
      const std::size_t semi = rest.find(';');
      const std::string_view wanted = rest.substr(0, semi);
      rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
      const std::size_t town = FindTown(wanted);
      if (town == SIZE_MAX) {
        error = "motorway " + std::string(c.road) + ": no place " + std::string(wanted) + " in the list";
        return false;
      }
      ids.push_back(town);
    }
    const std::string road = Utf8ToCp437(c.road);
    const std::string number = road.substr(0, road.find('/'));
    for (std::size_t k = 0; k < ids.size(); ++k) {
      auto& list = plan.roadsAt[ids[k]];
      if (std::find(list.begin(), list.end(), number) == list.end()) list.push_back(number);
      if (k == 0 || k + 1 == ids.size()) ++plan.endsAt[ids[k]][number];
      if (k == 0) continue;
      // Corridor towns are listed a short way apart; a long leg means the
      // list names a different place of the same name.
      const Node& from = nodes_[ids[k - 1]];
      const Node& to = nodes_[ids[k]];
      if (GreatCircleKm(from.lat, from.lon, to.lat, to.lon) > kMaxCorridorLegKm) {
        error = "motorway " + std::string(c.road) + ": " + Cp437ToUtf8Bytes(from.name) + " and " +
                Cp437ToUtf8Bytes(to.name) + " are too far apart for neighbours on the road";
        return false;
      }
      plan.segments.push_back({ids[k - 1], ids[k], road, c.expressway, c.detour});
    }
  }
  return true;
}

// "A7 Flensburg", "A1/A7 Kreuz Hamburg", "A2/A30 Dreieck Bad Oeynhausen".
std::string Builder::JunctionName(std::size_t town, std::vector<std::string> roads,
                                  std::map<std::string, int>& ends) const {
  // The index sets a road number aside only when it is an A-road, so an
  // expressway is named in the junction only where no motorway meets it.
  std::vector<std::string> motorways;
  for (const std::string& r : roads)
    if (r[0] == 'A') motorways.push_back(r);
  if (!motorways.empty()) roads = motorways;
  std::string prefix;
  if (roads.size() == 1) {
    prefix = roads[0] + " ";
  } else {
    const bool one_ends = roads.size() == 2 && (ends[roads[0]] == 1 || ends[roads[1]] == 1);
    prefix = roads[0] + "/" + roads[1] + (one_ends ? " Dreieck " : " Kreuz ");
  }
  return prefix + CutName(nodes_[town].name, kDraftMaxNameLength - 3 - prefix.size());
}

bool Builder::AddMotorways(std::string& error) {
  CorridorPlan plan;
  if (!ReadCorridors(plan, error)) return false;
  // One motorway node per town on a corridor, shared where corridors meet.
  std::map<std::size_t, std::size_t> node_of_town;
  for (auto& [town, roads] : plan.roadsAt) {
    Node n;
    n.kind = NodeKind::kJunction;
    n.lat = nodes_[town].lat;
    n.lon = nodes_[town].lon;
    n.country = nodes_[town].country;
    n.alpine = nodes_[town].alpine;
    n.name = JunctionName(town, roads, plan.endsAt[town]);
    if (!usedNames_.insert(n.name).second) continue;
    node_of_town[town] = nodes_.size();
    nodes_.push_back(std::move(n));
    ++stats_->junctions;
  }
  incident_.resize(nodes_.size());
  std::map<std::size_t, std::vector<std::size_t>> neighbours;
  for (const MotorwaySegment& s : plan.segments) {
    neighbours[s.from].push_back(s.to);
    neighbours[s.to].push_back(s.from);
  }
  for (auto& [town, node] : node_of_town) {
    // The town's own road to its motorway: longer in large cities. The
    // junction lies that far out, where the motorway passes the town.
    const double pop = static_cast<double>(std::max(10000L, nodes_[town].population));
    const double km = std::clamp(2.0 + 4.0 * std::log10(pop / 10000.0), 2.0, 11.0);
    const double off = PlaceJunction(nodes_[node], nodes_[town], neighbours[town], km / kRoadDetour);
    AddEdge(town, node, EdgeClass::kMajor, std::max(1.0, off * kRoadDetour));
  }
  for (const MotorwaySegment& s : plan.segments) {
    const std::size_t a = node_of_town.at(s.from), b = node_of_town.at(s.to);
    if (Joined(a, b)) continue;
    const double km = GreatCircleKm(nodes_[a].lat, nodes_[a].lon, nodes_[b].lat, nodes_[b].lon) * s.detour;
    AddEdge(a, b, s.expressway ? EdgeClass::kExpressway : EdgeClass::kMotorway, km, s.road);
  }
  return true;
}

// A town's junction lies about `km` from its centre where the motorway
// passes it: towards the one neighbour at a motorway's end, towards the
// inside of the motorway's bend, beside the town where it runs straight
// through, nearer than at its end. Where several motorways meet, the junction
// stays nearer the centre, so that none of them makes a detour. Gives the
// distance taken.
double Builder::PlaceJunction(Node& junction, const Node& town, const std::vector<std::size_t>& neighbours,
                              double km) const {
  double sx = 0, sy = 0, fx = 0, fy = 0, shortest = 1e300;
  std::size_t count = 0;
  for (const std::size_t n : neighbours) {
    const auto [dx, dy] = EastNorthKm(town, nodes_[n]);
    const double len = std::hypot(dx, dy);
    if (len <= 0) continue;
    if (count++ == 0) fx = dx / len, fy = dy / len;
    shortest = std::min(shortest, len);
    sx += dx / len;
    sy += dy / len;
  }
  if (count == 0) return 0;
  double len = std::hypot(sx, sy);
  if (len < 0.3) {
    // Straight through, or a cross: beside the first road's direction.
    sx = -fy;
    sy = fx;
    len = 1;
  }
  // Where it runs past, the motorway passes nearer the town than where it ends.
  double d = count == 1 ? km : km * std::max(count == 2 ? 0.6 : 0.25, len / static_cast<double>(count));
  // Never beyond a third of the way to the nearest town on the motorway.
  d = std::min(d, shortest / 3);
  // Not out in a lake: the other side of the town, or nearer to it.
  for (const double scale : {1.0, -1.0, 0.5, -0.5, 0.25, -0.25, 0.0}) {
    const auto [lat, lon] = OffsetKm(town, sx / len * d * scale, sy / len * d * scale);
    if (scale != 0.0 && CrossesWater({town.lat, town.lon}, {lat, lon})) continue;
    junction.lat = lat;
    junction.lon = lon;
    return d * std::fabs(scale);
  }
  return 0;
}

// The ports and stations that the links need and the list lacks join the
// towns, as towns without inhabitants.
bool Builder::AddExtraPlaces(std::string& error) {
  for (const dach::ExtraPlace& x : dach::kExtraPlaces) {
    Town t;
    t.name = Transliterate(x.name);
    t.country = std::string(x.country);
    t.admin1 = std::string(x.admin1);
    t.feature = "PPL";
    t.lat = x.lat;
    t.lon = x.lon;
    for (const Town& other : towns_)
      if (other.name == t.name && other.country == t.country) {
        error = "extra place " + std::string(x.name) + " is in the list already";
        return false;
      }
    towns_.push_back(std::move(t));
    ++stats_->extraPlaces;
  }
  return true;
}


std::vector<std::pair<double, double>> ParsePoints(std::string_view text) {
  std::vector<std::pair<double, double>> points;
  while (!text.empty()) {
    const std::size_t semi = text.find(';');
    const std::string point(text.substr(0, semi));
    text = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);
    const std::size_t comma = point.find(',');
    points.push_back({std::stod(point.substr(0, comma)), std::stod(point.substr(comma + 1))});
  }
  return points;
}

// Whether the segments p-q and r-s cross, in a plane of degrees with the
// longitude scaled to the latitude's width.
bool SegmentsCross(std::pair<double, double> p, std::pair<double, double> q, std::pair<double, double> r,
                   std::pair<double, double> s) {
  constexpr double kWidth = 0.68;  // cos 47.5 degrees: the middle of the map
  auto side = [](std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> c) {
    const double v = ((b.second - a.second) * kWidth) * (c.first - a.first) -
                     (b.first - a.first) * ((c.second - a.second) * kWidth);
    return (v > 0) - (v < 0);
  };
  return side(p, q, r) * side(p, q, s) < 0 && side(r, s, p) * side(r, s, q) < 0;
}

bool CrossesLine(const std::vector<std::pair<double, double>>& line, bool closed, std::pair<double, double> a,
                 std::pair<double, double> b) {
  const std::size_t n = line.size();
  for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
    if (SegmentsCross(a, b, line[i], line[(i + 1) % n])) return true;
  return false;
}


// The islands, the car-free places, the waters and the ridges.
void Builder::ReadTerrain() {
  landMass_.assign(townCount_, 0);
  carFree_.assign(townCount_, false);
  for (std::size_t k = 0; k < dach::kIslands.size(); ++k) {
    std::string_view rest = dach::kIslands[k].towns;
    while (!rest.empty()) {
      const std::size_t semi = rest.find(';');
      if (const std::size_t t = FindTown(rest.substr(0, semi)); t != SIZE_MAX) landMass_[t] = static_cast<int>(k + 1);
      rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    }
  }
  for (const std::string_view name : dach::kCarFree)
    if (const std::size_t t = FindTown(name); t != SIZE_MAX) carFree_[t] = true;
  for (const dach::Water& w : dach::kWaters) waters_.push_back(ParsePoints(w.outline));
  for (const dach::Ridge& r : dach::kRidges) ridges_.push_back(ParsePoints(r.line));
}

// Whether a generated road may join two towns: on the same land, neither
// car-free, and not across water or a main crest of the Alps.
bool Builder::CrossesWater(std::pair<double, double> a, std::pair<double, double> b) const {
  for (const auto& w : waters_)
    if (CrossesLine(w, true, a, b)) return true;
  return false;
}

bool Builder::Allowed(std::size_t a, std::size_t b) const {
  if (a >= townCount_ || b >= townCount_) return true;
  if (landMass_[a] != landMass_[b] || carFree_[a] || carFree_[b]) return false;
  const std::pair<double, double> pa{nodes_[a].lat, nodes_[a].lon}, pb{nodes_[b].lat, nodes_[b].lon};
  if (CrossesWater(pa, pb)) return false;
  for (const auto& r : ridges_)
    if (CrossesLine(r, false, pa, pb)) return false;
  return true;
}

// The real crossings: ferries and trains as ferry connections, the pass and
// tunnel roads as Bundesstraßen with their own names.
bool Builder::AddLinks(std::string& error) {
  for (const dach::Link& l : dach::kLinks) {
    const std::size_t a = FindTown(l.from), b = FindTown(l.to);
    if (a == SIZE_MAX || b == SIZE_MAX) {
      error = "link " + std::string(l.from) + " - " + std::string(l.to) + ": no place " +
              std::string(a == SIZE_MAX ? l.from : l.to) + " in the list";
      return false;
    }
    if (Joined(a, b)) continue;
    // Never shorter than the line between the two towns' centres.
    const double line = GreatCircleKm(nodes_[a].lat, nodes_[a].lon, nodes_[b].lat, nodes_[b].lon);
    const double km = std::max({1.0, l.km, line * 1.02});
    const EdgeClass cls = l.kind == dach::LinkKind::kRoad ? EdgeClass::kMajor : EdgeClass::kFerry;
    const std::size_t ei = AddEdge(a, b, cls, km, Utf8ToCp437(l.road));
    edges_[ei].fixedName = true;
  }
  return true;
}

double Builder::LocalNetworkDistance(std::size_t from, std::size_t to, double limit) {
  // Dijkstra over the roads so far, given up beyond `limit` km. Only the
  // entries it touched are reset, so each call costs what it explores.
  std::vector<double>& dist = searchDistance_;
  std::vector<std::size_t>& touched = searchTouched_;
  if (dist.size() < nodes_.size()) dist.assign(nodes_.size(), 1e300);
  for (std::size_t t : touched) dist[t] = 1e300;
  touched.clear();
  using Item = std::pair<double, std::size_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  dist[from] = 0;
  touched.push_back(from);
  queue.push({0, from});
  while (!queue.empty()) {
    const auto [d, u] = queue.top();
    queue.pop();
    if (d > dist[u]) continue;
    if (u == to) return d;
    if (d > limit) break;
    for (std::size_t ei : incident_[u]) {
      const Edge& e = edges_[ei];
      if (!Drivable(e)) continue;
      const std::size_t v = e.a == u ? e.b : e.a;
      const double nd = d + e.km;
      if (nd < dist[v] && nd <= limit) {
        if (dist[v] == 1e300) touched.push_back(v);
        dist[v] = nd;
        queue.push({nd, v});
      }
    }
  }
  return 1e300;
}

void Builder::AddLocalRoads() {
  struct Candidate {
    double km;
    std::size_t a, b;
  };
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < townCount_; ++i) {
    for (std::size_t j : townGrid_.Nearest({nodes_[i].lat, nodes_[i].lon}, kCandidateNeighbours, i)) {
      const double km = GreatCircleKm(nodes_[i].lat, nodes_[i].lon, nodes_[j].lat, nodes_[j].lon) * kRoadDetour;
      candidates.push_back({km, std::min(i, j), std::max(i, j)});
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
    if (x.km != y.km) return x.km < y.km;
    if (x.a != y.a) return x.a < y.a;
    return x.b < y.b;
  });
  candidates.erase(std::unique(candidates.begin(), candidates.end(),
                               [](const Candidate& x, const Candidate& y) { return x.a == y.a && x.b == y.b; }),
                   candidates.end());
  auto cap = [&](std::size_t n) -> std::size_t {
    return nodes_[n].population >= kSignpostedPopulation ? 6 : kDraftMaxConnections;
  };
  for (const Candidate& c : candidates) {
    if (Joined(c.a, c.b) || !Allowed(c.a, c.b)) continue;
    if (incident_[c.a].size() >= cap(c.a) || incident_[c.b].size() >= cap(c.b)) continue;
    if (LocalNetworkDistance(c.a, c.b, c.km * kSpannerStretch) <= c.km * kSpannerStretch) continue;
    const long smaller = std::min(nodes_[c.a].population, nodes_[c.b].population);
    const long larger = std::max(nodes_[c.a].population, nodes_[c.b].population);
    EdgeClass cls = EdgeClass::kMinor;
    if (smaller >= 8000 || (larger >= 30000 && smaller >= 3000)) cls = EdgeClass::kMajor;
    else if (smaller >= 2000 || larger >= 10000) cls = EdgeClass::kCountry;
    AddEdge(c.a, c.b, cls, c.km);
  }
}

void Builder::ConnectComponents() {
  // Join what the degree limits left apart: each smaller part to the nearest
  // place outside it.
  for (;;) {
    std::vector<std::size_t> comp(nodes_.size(), SIZE_MAX);
    std::vector<std::size_t> sizes;
    for (std::size_t s = 0; s < nodes_.size(); ++s) {
      if (comp[s] != SIZE_MAX) continue;
      const std::size_t id = sizes.size();
      sizes.push_back(0);
      std::vector<std::size_t> stack{s};
      comp[s] = id;
      while (!stack.empty()) {
        const std::size_t u = stack.back();
        stack.pop_back();
        ++sizes[id];
        for (std::size_t ei : incident_[u]) {
          const Edge& e = edges_[ei];
          if (!Drivable(e)) continue;
          const std::size_t v = e.a == u ? e.b : e.a;
          if (comp[v] == SIZE_MAX) {
            comp[v] = id;
            stack.push_back(v);
          }
        }
      }
    }
    if (sizes.size() <= 1) return;
    const std::size_t main = static_cast<std::size_t>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    bool joined_any = false;
    std::set<std::size_t> done;
    for (std::size_t u = 0; u < townCount_; ++u) {
      // Each stray part finds its way out once, from its first town.
      if (comp[u] == main || !done.insert(comp[u]).second) continue;
      double best_km = 1e300;
      std::size_t best_a = SIZE_MAX, best_b = SIZE_MAX;
      for (std::size_t a = 0; a < townCount_; ++a) {
        if (comp[a] != comp[u]) continue;
        for (std::size_t b : townGrid_.Nearest({nodes_[a].lat, nodes_[a].lon}, 24, a)) {
          if (comp[b] == comp[u] || !Allowed(a, b)) continue;
          const double km = GreatCircleKm(nodes_[a].lat, nodes_[a].lon, nodes_[b].lat, nodes_[b].lon);
          if (km < best_km) { best_km = km; best_a = a; best_b = b; }
        }
      }
      if (best_a == SIZE_MAX) continue;
      AddEdge(best_a, best_b, EdgeClass::kCountry, best_km * kRoadDetour);
      joined_any = true;
    }
    if (!joined_any) return;
  }
}

// A few cycle paths and footpaths between neighbouring villages, and one
// closed road, so every kind of road is on the map.
void Builder::AddPaths() {
  int cycle = 0, foot = 0, closed = 0;
  for (std::size_t i = townCount_ / 3; i < townCount_ && (cycle < 12 || foot < 8 || closed < 1); i += 37) {
    if (incident_[i].size() >= kDraftMaxConnections) continue;
    for (std::size_t j : townGrid_.Nearest({nodes_[i].lat, nodes_[i].lon}, 3, i)) {
      if (Joined(i, j) || incident_[j].size() >= kDraftMaxConnections || !Allowed(i, j)) continue;
      const double km = GreatCircleKm(nodes_[i].lat, nodes_[i].lon, nodes_[j].lat, nodes_[j].lon) * kRoadDetour;
      EdgeClass cls;
      if (closed < 1) { cls = EdgeClass::kClosed; ++closed; }
      else if (cycle <= foot * 2) { cls = EdgeClass::kCycle; ++cycle; }
      else { cls = EdgeClass::kFoot; ++foot; }
      AddEdge(i, j, cls, km);
      break;
    }
  }
}

// Motorways and major roads that leave the country pass a border crossing.
void Builder::InsertBorderCrossings() {
  const std::size_t count = edges_.size();
  for (std::size_t ei = 0; ei < count; ++ei) {
    Edge e = edges_[ei];
    if (e.cls != EdgeClass::kMotorway && e.cls != EdgeClass::kExpressway && e.cls != EdgeClass::kMajor) continue;
    const Node& a = nodes_[e.a];
    const Node& b = nodes_[e.b];
    if (a.country == b.country) continue;
    // Walk along the road until the nearest town lies in the other country.
    double t_border = 0.5;
    std::size_t last_home = e.a;
    for (int step = 1; step < 20; ++step) {
      const double t = step / 20.0;
      const double lat = a.lat + (b.lat - a.lat) * t, lon = a.lon + (b.lon - a.lon) * t;
      const auto near = townGrid_.Nearest({lat, lon}, 1, SIZE_MAX);
      if (near.empty()) continue;
      if (nodes_[near[0]].country == a.country) {
        last_home = near[0];
        continue;
      }
      t_border = t - 0.025;
      break;
    }
    Node n;
    n.kind = NodeKind::kBorder;
    n.lat = a.lat + (b.lat - a.lat) * t_border;
    n.lon = a.lon + (b.lon - a.lon) * t_border;
    n.country = a.country;
    const std::string prefix(kBorderPrefix);
    // Named after the last town before the border, by its own name.
    const std::string& home = towns_[last_home].name;
    n.name = prefix + CutName(home, kDraftMaxNameLength - 3 - prefix.size());
    for (int k = 2; usedNames_.count(n.name) > 0; ++k)
      n.name = prefix + CutName(home, kDraftMaxNameLength - 6 - prefix.size()) + " " + std::to_string(k);
    usedNames_.insert(n.name);
    const std::size_t id = nodes_.size();
    nodes_.push_back(std::move(n));
    incident_.resize(nodes_.size());
    ++stats_->borderCrossings;
    // The old edge now ends at the crossing; a new one continues beyond it.
    Edge& old = edges_[ei];
    const std::size_t far = old.b;
    auto& far_list = incident_[far];
    far_list.erase(std::find(far_list.begin(), far_list.end(), ei));
    old.b = id;
    incident_[id].push_back(ei);
    const double total = old.km;
    old.km = total * t_border;
    AddEdge(id, far, old.cls, total * (1 - t_border), old.road);
  }
}

std::uint8_t Builder::LocalType(EdgeClass cls, double km, const Node& a, const Node& b) const {
  const bool alpine = a.alpine || b.alpine;
  const int road_class = cls == EdgeClass::kMajor ? 2 : cls == EdgeClass::kCountry ? 3 : 4;
  int grade = 1;
  if (km < 3.0) grade = 3;  // through the built-up area
  else if (alpine) grade = 2;
  else if (km > 12.0 && road_class < 4) grade = 0;
  return static_cast<std::uint8_t>(road_class * 5 + grade);
}

// Roads of one class that continue straight through a place keep their name,
// so a Bundesstraße reads "B27" from town to town.
void Builder::NameRoads() {
  std::vector<std::size_t> parent(edges_.size());
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  auto find = [&](std::size_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  for (std::size_t u = 0; u < nodes_.size(); ++u) {
    const auto& list = incident_[u];
    struct Pair { double straightness; std::size_t x, y; };
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < list.size(); ++i)
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        const Edge& x = edges_[list[i]];
        const Edge& y = edges_[list[j]];
        if (x.cls != y.cls || x.cls < EdgeClass::kMajor || x.cls > EdgeClass::kMinor) continue;
        const double bx = Bearing(nodes_[u], nodes_[x.a == u ? x.b : x.a]);
        const double by = Bearing(nodes_[u], nodes_[y.a == u ? y.b : y.a]);
        double turn = std::fabs(bx - by);
        if (turn > std::numbers::pi) turn = 2 * std::numbers::pi - turn;
        if (turn > std::numbers::pi * 2 / 3) pairs.push_back({turn, list[i], list[j]});
      }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& p, const Pair& q) {
      if (p.straightness != q.straightness) return p.straightness > q.straightness;
      return std::make_pair(p.x, p.y) < std::make_pair(q.x, q.y);
    });
    std::set<std::size_t> used;
    for (const Pair& p : pairs) {
      if (used.count(p.x) || used.count(p.y)) continue;
      used.insert(p.x);
      used.insert(p.y);
      parent[find(p.x)] = find(p.y);
    }
  }
  std::map<std::size_t, std::string> names;
  std::map<std::string, int> counters;
  for (std::size_t ei = 0; ei < edges_.size(); ++ei) {
    Edge& e = edges_[ei];
    const Node& a = nodes_[e.a];
    const Node& b = nodes_[e.b];
    switch (e.cls) {
      case EdgeClass::kMotorway: e.type = a.alpine || b.alpine ? 1 : a.country == "DE" ? 0 : 1; continue;
      case EdgeClass::kExpressway: e.type = a.alpine || b.alpine ? 7 : 6; continue;
      case EdgeClass::kFerry: e.type = 25; continue;
      case EdgeClass::kCycle: e.type = 26; continue;
      case EdgeClass::kFoot: e.type = 27; continue;
      case EdgeClass::kClosed: e.type = 28; e.road = "K" + std::to_string(1000 + ei % 9000); continue;
      case EdgeClass::kTown: continue;
      default: break;
    }
    e.type = LocalType(e.cls, e.km, a, b);
    if (e.fixedName) continue;
    const std::size_t root = find(ei);
    auto it = names.find(root);
    if (it == names.end()) {
      // Numbered by the country where the road's first stretch begins.
      const std::string& country = nodes_[edges_[root].a].country;
      std::string prefix;
      int start = 1;
      if (e.cls == EdgeClass::kMajor) { prefix = country == "CH" ? "H" : "B"; }
      else if (e.cls == EdgeClass::kCountry) { prefix = country == "DE" ? "L" : country == "AT" ? "L" : "K"; start = 100; }
      else { prefix = country == "DE" ? "K" : country == "AT" ? "L" : ""; start = 1000; }
      std::string name;
      if (!prefix.empty()) {
        const int number = start + counters[country + prefix]++;
        name = prefix + std::to_string(number);
      }
      it = names.emplace(root, name).first;
    }
    e.road = it->second;
  }
}

// Where part `p` of a place split into `parts` lies: the first part on the
// place's own position, the others a little way out in the direction of
// their roads (closer at a junction, whose parts are joined by shorter links).
GeoPosition Builder::PartPosition(std::size_t u, std::size_t p, std::size_t parts,
                                  const std::vector<std::size_t>& roads) const {
  const Node& n = nodes_[u];
  if (p == 0) return GeoFromDegrees(n.lat, n.lon);
  double sx = 0, sy = 0;
  for (const std::size_t ei : roads) {
    const auto [dx, dy] = EastNorthKm(n, nodes_[edges_[ei].a == u ? edges_[ei].b : edges_[ei].a]);
    const double len = std::hypot(dx, dy);
    if (len > 0) sx += dx / len, sy += dy / len;
  }
  double len = std::hypot(sx, sy);
  if (len < 0.1) {
    const double angle = 2 * std::numbers::pi * static_cast<double>(p) / static_cast<double>(parts);
    sx = std::cos(angle);
    sy = std::sin(angle);
    len = 1;
  }
  const double r = n.kind == NodeKind::kJunction ? kJunctionPartKm / 2 : kTownPartKm / 3;
  const auto [lat, lon] = OffsetKm(n, sx / len * r, sy / len * r);
  return GeoFromDegrees(lat, lon);
}

// The roads of node u in the order of its parts' slots: by bearing, and
// when it is split, its three most important roads (its motorway feeder
// first) at the front for the first part, so a trip by motorway starts and
// ends at the town's own place rather than passing through its other parts.
std::vector<std::size_t> Builder::SlotOrder(std::size_t u, std::size_t parts) const {
  const Node& n = nodes_[u];
  std::vector<std::size_t> list = incident_[u];
  std::sort(list.begin(), list.end(), [&](std::size_t x, std::size_t y) {
    const double bx = Bearing(n, nodes_[edges_[x].a == u ? edges_[x].b : edges_[x].a]);
    const double by = Bearing(n, nodes_[edges_[y].a == u ? edges_[y].b : edges_[y].a]);
    if (bx != by) return bx < by;
    return x < y;
  });
  if (parts <= 1) return list;
  auto rank = [&](std::size_t ei) {
    const Edge& e = edges_[ei];
    const std::size_t other = e.a == u ? e.b : e.a;
    if (e.cls == EdgeClass::kMotorway || e.cls == EdgeClass::kExpressway) return 0;
    if (nodes_[other].kind == NodeKind::kJunction) return 0;
    return static_cast<int>(e.cls);
  };
  std::vector<std::size_t> order = list;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return rank(x) < rank(y); });
  std::vector<std::size_t> first(order.begin(), order.begin() + 3);
  std::vector<std::size_t> arranged;
  for (std::size_t ei : list)
    if (std::find(first.begin(), first.end(), ei) != first.end()) arranged.push_back(ei);
  for (std::size_t ei : list)
    if (std::find(first.begin(), first.end(), ei) == first.end()) arranged.push_back(ei);
  return arranged;
}

// The place, or the chain of places, of node u: its ids in `ids`, and for
// each end of its roads the place it starts from.
void Builder::AddParts(std::size_t u, DraftMap& out, std::vector<std::size_t>& ids,
                       std::vector<std::size_t>& place_of_end) {
  const Node& n = nodes_[u];
  const std::size_t m = incident_[u].size();
  const std::size_t parts = m <= kDraftMaxConnections ? 1 : (m - 2 + 1) / 2;
  const std::vector<std::size_t> list = SlotOrder(u, parts);
  // Every part of a split place carries a suffix, so the itinerary shows the
  // place once whichever part a route enters by. A signposted town keeps its
  // '+' at the very end ("Köln$1+"): the direction column and the
  // compressed itinerary look at the stored name's last character.
  const bool signposted = n.kind == NodeKind::kTown && n.population >= kSignpostedPopulation;
  std::string main_name = n.name;
  if (parts > 1) main_name = CutName(n.name, kDraftMaxNameLength - 3) + "$1";
  if (signposted) main_name += '+';
  std::size_t next = 0;
  for (std::size_t p = 0; p < parts; ++p) {
    DraftPlace place;
    if (p == 0) {
      place.name = main_name;
    } else {
      const std::string suffix = "$" + std::to_string(p + 1);
      place.name = CutName(n.name, kDraftMaxNameLength - suffix.size()) + suffix;
      ++stats_->townParts;
    }
    const std::size_t id = out.size();
    ids.push_back(id);
    const std::size_t take = parts == 1 ? m : (p == 0 || p + 1 == parts) ? 3 : 2;
    std::vector<std::size_t> own;
    for (std::size_t k = 0; k < take && next < m; ++k, ++next) {
      const std::size_t ei = list[next];
      own.push_back(ei);
      place_of_end[ei * 2 + (edges_[ei].a == u ? 0 : 1)] = id;
    }
    place.position = PartPosition(u, p, parts, own);
    out.push_back(std::move(place));
  }
}

void Builder::Assemble(DraftMap& out) {
  // Every node becomes one place, or a chain of places when it has more than
  // four roads: the parts keep the name with a '$' suffix and are joined by
  // short town roads (or motorway links at a junction).
  std::vector<std::vector<std::size_t>> part_ids(nodes_.size());
  std::vector<std::size_t> place_of_end(edges_.size() * 2, SIZE_MAX);
  out.clear();
  for (std::size_t u = 0; u < nodes_.size(); ++u) AddParts(u, out, part_ids[u], place_of_end);
  auto connect = [&](std::size_t from, std::size_t to, double km, std::uint8_t type, const std::string& road) {
    DraftConnection c;
    c.neighbour = static_cast<std::uint16_t>(to + 1);
    c.length = static_cast<std::uint16_t>(std::clamp(std::lround(km * 100.0), 1L, 65535L));
    c.roadType = type;
    c.road = road;
    out[from].connections.push_back(std::move(c));
    ++stats_->connections;
  };
  for (std::size_t u = 0; u < nodes_.size(); ++u) {
    const auto& ids = part_ids[u];
    for (std::size_t p = 0; p + 1 < ids.size(); ++p) {
      const bool junction = nodes_[u].kind == NodeKind::kJunction;
      const double km = junction ? kJunctionPartKm : kTownPartKm;
      const std::uint8_t type = junction ? 1 : nodes_[u].population >= 100000 ? 14 : 13;
      const std::string road = junction ? nodes_[u].name.substr(0, nodes_[u].name.find(' ')) : std::string();
      const std::string link = road.size() <= kDraftMaxRoadNameLength ? road : std::string();
      connect(ids[p], ids[p + 1], km, type, link);
      connect(ids[p + 1], ids[p], km, type, link);
    }
  }
  // Roads in the order of their places' slots: a place lists its motorways
  // and major roads in the order they were laid out.
  for (std::size_t ei = 0; ei < edges_.size(); ++ei) {
    const Edge& e = edges_[ei];
    const std::size_t pa = place_of_end[ei * 2], pb = place_of_end[ei * 2 + 1];
    // A road ends at the part of its town it belongs to: never shorter than
    // the straight line between the two parts.
    const double km = std::max(e.km, GeoDistanceKm(*out[pa].position, *out[pb].position));
    connect(pa, pb, km, e.type, e.road);
    connect(pb, pa, km, e.type, e.road);
  }
}

bool Builder::Run(std::string_view tsv, DraftMap& out, DachStats& stats, std::string& error) {
  stats = DachStats{};
  stats_ = &stats;
  if (!ReadTowns(tsv, error)) return false;
  MergeDistricts();
  if (!AddExtraPlaces(error)) return false;
  NameTowns();
  std::vector<LatLon> positions;
  for (std::size_t i = 0; i < townCount_; ++i) positions.push_back({nodes_[i].lat, nodes_[i].lon});
  townGrid_ = NearestPoint(positions);
  ReadTerrain();
  incident_.assign(nodes_.size(), {});
  if (!AddMotorways(error)) return false;
  if (!AddLinks(error)) return false;
  AddLocalRoads();
  ConnectComponents();
  AddPaths();
  InsertBorderCrossings();
  NameRoads();
  Assemble(out);
  if (out.size() > kDraftMaxPlaces) {
    error = "the map would have " + std::to_string(out.size()) + " places, more than 16383";
    return false;
  }
  for (const DraftPlace& p : out)
    if (p.connections.size() > kDraftMaxConnections) {
      error = "internal: " + Cp437ToUtf8Bytes(p.name) + " has more than 4 connections";
      return false;
    }
  SortIntoIndexOrder(out);
  error = DraftFault(out);
  return error.empty();
}

}  // namespace

bool GenerateDachDraft(std::string_view tsv, DraftMap& out, DachStats& stats, std::string& error) {
  Builder builder;
  out.clear();
  return builder.Run(tsv, out, stats, error);
}

std::string DachNameToCp437(std::string_view utf8) { return Transliterate(utf8); }

}  // namespace kw
