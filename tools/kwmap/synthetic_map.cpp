#include "kwmap/synthetic_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>
#include <unordered_set>

#include "text/cp437.h"

namespace kw {
namespace {

// At namespace scope: clang 14 fails on this literal inside a function body.
constexpr std::string_view kBorderPrefix = u8"Grenzübergang "_cp;

// splitmix64: small, fast and the same on every platform, unlike the
// standard distributions.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n).
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  bool Chance(double p) { return Unit() < p; }

 private:
  std::uint64_t state_;
};

constexpr std::array<std::string_view, 24> kPrefixes = {
    "Alt", "Bad", "Berg", "Bir", "Dorn", "Eich", "Fal", "Gar", "Hain", "Hoh", "Kirch", "Lin",
    "Mar", "Neu", "Ober", "Ros", "Sand", "Stein", "Tann", "Unter", "Wald", "Wei", "Wolf", "Zell"};
constexpr std::array<std::string_view, 7> kMiddles = {"", "en", "er", "ing", "ten", "lin", "ers"};
constexpr std::array<std::string_view, 16> kSuffixes = {
    "au", "bach", "berg", "burg", "dorf", "feld", "hausen", "heim",
    "hof", "ingen", "kirchen", "rode", "stadt", "tal", "weiler", "wil"};
constexpr std::size_t kBaseNames = kPrefixes.size() * kMiddles.size() * kSuffixes.size();

// `q` runs from 0 to 7, because the generator draws codes below 8 * kBaseNames; another qualifier
// needs that factor raised too.
std::string Qualifier(std::size_t q) {
  switch (q) {
    case 0: return "";
    case 1: return " am See";
    case 2: return " im Tal";
    case 3: return " an der Au";
    case 4: return " bei Berg";
    case 5: return "-Nord";
    case 6: return std::string(u8"-Süd"_cp);
    default: return "-Ost";
  }
}

// Reads the code as a mixed-radix number in which the prefix varies fastest, then middle, suffix
// and qualifier. Code 673 is 1 + 24 * (0 + 7 * 4): "Bad", no middle, "dorf". A doubled letter
// before the suffix is merged, giving "Badorf".
std::string InventedName(std::size_t code) {
  std::size_t base = code % kBaseNames;
  const std::size_t q = code / kBaseNames;
  std::string s(kPrefixes[base % kPrefixes.size()]);
  base /= kPrefixes.size();
  s += kMiddles[base % kMiddles.size()];
  base /= kMiddles.size();
  std::string suffix(kSuffixes[base % kSuffixes.size()]);
  if (s.back() == suffix.front()) s.pop_back();
  return s + suffix + Qualifier(q);
}

struct Point {
  double x = 0, y = 0;   // km
  double importance = 0; // 0 .. 1, larger is a bigger town
  // Index of the place this one is the second part of; SIZE_MAX for an ordinary place.
  std::size_t twinOf = SIZE_MAX;
};

struct Edge {
  std::size_t a, b;
  bool tree;  // part of the spanning tree: always a two-way road for cars
};

// Buckets of place ids over the square, so neighbour searches look at a few cells instead of all
// places. It holds ids only; the caller keeps the points.
class Grid {
 public:
  Grid(double side, std::size_t n) {
    // About two places a cell: 1000 places give sqrt(500), cut to 22 cells a side. At least one
    // cell remains for tiny maps.
    cells_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::sqrt(static_cast<double>(n) / 2.0)));
    cell_ = side / static_cast<double>(cells_) + 1e-9;
    buckets_.resize(cells_ * cells_);
  }
  std::size_t Cell(double v) const {
    const auto c = static_cast<std::size_t>(std::max(0.0, v / cell_));
    return std::min(c, cells_ - 1);
  }
  void Add(std::size_t id, const Point& p) { buckets_[Cell(p.y) * cells_ + Cell(p.x)].push_back(id); }
  // Ids in the rings of cells around p, up to `rings` away.
  template <typename F>
  void Visit(const Point& p, std::size_t rings, F&& f) const {
    const auto cx = static_cast<long>(Cell(p.x));
    const auto cy = static_cast<long>(Cell(p.y));
    const auto r = static_cast<long>(rings);
    const auto n = static_cast<long>(cells_);
    for (long y = std::max(0L, cy - r); y <= std::min(n - 1, cy + r); ++y)
      for (long x = std::max(0L, cx - r); x <= std::min(n - 1, cx + r); ++x)
        for (std::size_t id : buckets_[static_cast<std::size_t>(y * n + x)]) f(id);
  }
  std::size_t Cells() const { return cells_; }

 private:
  std::size_t cells_;
  double cell_;
  std::vector<std::vector<std::size_t>> buckets_;
};

double Dist(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Hundredths of a kilometre, held between 0.1 km and the largest 16-bit value, 655.35 km, so a
// long road does not wrap.
std::uint16_t LengthUnits(double km) {
  const double units = std::round(km * 100.0);
  return static_cast<std::uint16_t>(std::clamp(units, 10.0, 65535.0));
}

// Types 0..24 are class * 5 + grade: class 2 with grade 1 is 11. One draw decides the special
// types by its range, ferry first; for a car road the values from 0.010 to 0.048 fall through to
// the ordinary classes. Short roads get grade 3 or 4, longer ones 0 to 2.
std::uint8_t RoadTypeFor(double importance, double km, bool for_cars, Rng& rng) {
  const double u = rng.Unit();
  if (u < 0.010) return 25;  // ferry
  if (!for_cars) {
    if (u < 0.025) return 26;  // cycle path
    if (u < 0.040) return 27;  // footpath
    if (u < 0.048) return 28;  // closed
  }
  int road_class;
  if (importance > 0.93 && km > 8) road_class = 0;
  else if (importance > 0.85) road_class = 1;
  else if (importance > 0.6) road_class = 2;
  else if (importance > 0.3) road_class = 3;
  else road_class = 4;
  int grade;
  if (km < 2.5) grade = rng.Chance(0.5) ? 3 : 4;
  else grade = static_cast<int>(rng.Below(3));
  return static_cast<std::uint8_t>(road_class * 5 + grade);
}

// Undoes the coding of RoadTypeFor: 11 / 5 is class 2, so the letter is "B". Types above the ferry
// and about half of class 4 stay without a name.
std::string RoadNameFor(std::uint8_t type, Rng& rng) {
  if (type >= 25) return type == 25 ? std::string(u8"Fähre"_cp) : std::string();
  const int road_class = type / 5;
  static constexpr std::array<std::string_view, 5> kLetter = {"A", "S", "B", "L", "K"};
  if (road_class == 4 && rng.Chance(0.5)) return {};
  const std::size_t number = 1 + rng.Below(road_class == 0 ? 99 : 2999);
  std::string name = std::string(kLetter[static_cast<std::size_t>(road_class)]) + std::to_string(number);
  if (road_class == 0 && rng.Chance(0.3)) name += "/E" + std::to_string(30 + rng.Below(40));
  return name;
}

// Places strewn over a square of `side` km.
std::vector<Point> PlacePoints(std::size_t n, double side, Rng& rng) {
  std::vector<Point> points(n);
  for (std::size_t i = 0; i < n; ++i) {
    Point& p = points[i];
    // A few places are a second part of the place before them: same town.
    if (i > 0 && points[i - 1].twinOf == SIZE_MAX && rng.Chance(0.02)) {
      p.twinOf = i - 1;
      p.x = std::clamp(points[i - 1].x + 0.8, 0.0, side);
      p.y = points[i - 1].y;
      p.importance = points[i - 1].importance;
      continue;
    }
    p.x = rng.Unit() * side;
    p.y = rng.Unit() * side;
    p.importance = std::pow(rng.Unit(), 0.5);
  }
  return points;
}

// A place's name decorated now and then as a motorway junction, a border
// crossing or (for big towns) with the '+' mark, unless that makes it too long.
std::string DecoratedName(std::string name, double importance, Rng& rng) {
  const double u = rng.Unit();
  if (u < 0.03) {
    std::string junction = "A" + std::to_string(1 + rng.Below(99)) +
                           (rng.Chance(0.5) ? " Dreieck " : " Kreuz ") + name;
    if (junction.size() <= kDraftMaxNameLength) name = junction;
  } else if (u < 0.04) {
    std::string border = std::string(kBorderPrefix) + name;
    if (border.size() <= kDraftMaxNameLength) name = border;
  } else if (importance > 0.9 && name.size() < kDraftMaxNameLength) {
    name += '+';
  }
  return name;
}

// Names: distinct codes drawn from the invented name space; the second part
// of a town takes its leader's name with "$2".
std::vector<std::string> NamePlaces(const std::vector<Point>& points, Rng& rng) {
  const std::size_t n = points.size();
  std::vector<std::string> names(n);
  std::unordered_set<std::size_t> used;
  // Different codes can spell the same name ("Tann-ers-stadt", "Tann-er-stadt").
  std::unordered_set<std::string> taken;
  const std::size_t name_space = kBaseNames * 8;
  for (std::size_t i = 0; i < n; ++i) {
    if (points[i].twinOf != SIZE_MAX) continue;
    std::size_t code = rng.Below(name_space);
    while (!used.insert(code).second || taken.count(InventedName(code))) code = (code + 1) % name_space;
    std::string name = InventedName(code);
    taken.insert(name);
    name = DecoratedName(std::move(name), points[i].importance, rng);
    if (!taken.insert(name).second) name = InventedName(code);  // a junction name already given
    names[i] = std::move(name);
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (points[i].twinOf == SIZE_MAX) continue;
    std::string& leader = names[points[i].twinOf];
    if (!leader.empty() && leader.back() == '+') leader.pop_back();
    if (leader.size() > kDraftMaxNameLength - 2) leader.resize(kDraftMaxNameLength - 2);
    names[i] = leader + "$2";
  }
  return names;
}

// The roads between the places as they are laid out, with each place's count.
struct Network {
  Network(double side, std::size_t n) : grid(side, n), degree(n, 0) {}
  void Join(std::size_t a, std::size_t b, bool tree) {
    edges.push_back({a, b, tree});
    joined.insert({std::min(a, b), std::max(a, b)});
    ++degree[a];
    ++degree[b];
  }
  bool Joined(std::size_t a, std::size_t b) const { return joined.count({std::min(a, b), std::max(a, b)}) != 0; }

  Grid grid;
  std::vector<int> degree;
  std::vector<Edge> edges;
  std::set<std::pair<std::size_t, std::size_t>> joined;
};

// The earlier place that place `i` joins in the spanning tree: its town's
// leader, else the nearest with room for one more road, else the first with
// room at all; SIZE_MAX when none has.
std::size_t TreeParent(const Network& net, const std::vector<Point>& points, std::size_t i) {
  if (points[i].twinOf != SIZE_MAX) return points[i].twinOf;
  std::size_t best = SIZE_MAX;
  for (std::size_t rings = 1; best == SIZE_MAX && rings <= net.grid.Cells(); rings *= 2) {
    double best_d = 1e300;
    net.grid.Visit(points[i], rings, [&](std::size_t id) {
      const double d = Dist(points[i], points[id]);
      if (net.degree[id] < 3 && d < best_d) {
        best_d = d;
        best = id;
      }
    });
  }
  if (best == SIZE_MAX) {
    for (std::size_t id = 0; id < i; ++id)
      if (net.degree[id] < 4) return id;
  }
  return best;
}

// A spanning tree: each place joins the nearest earlier place that still
// has room, so the network is connected.
void JoinSpanningTree(Network& net, const std::vector<Point>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) {
      const std::size_t parent = TreeParent(net, points, i);
      if (parent != SIZE_MAX) net.Join(i, parent, true);
    }
    net.grid.Add(i, points[i]);
  }
}

// Extra roads to near neighbours, up to four connections a place.
void JoinNeighbours(Network& net, const std::vector<Point>& points, Rng& rng) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::vector<std::pair<double, std::size_t>> near;
    net.grid.Visit(points[i], 1, [&](std::size_t id) {
      if (id != i) near.push_back({Dist(points[i], points[id]), id});
    });
    std::sort(near.begin(), near.end());
    if (near.size() > 6) near.resize(6);
    for (const auto& [d, id] : near) {
      if (net.degree[i] >= 4) break;
      if (net.degree[id] >= 4 || net.Joined(i, id)) continue;
      if (net.degree[i] >= 2 && !rng.Chance(0.35)) continue;
      net.Join(i, id, false);
    }
  }
}

// The draft of the laid-out places and roads, each road given its type,
// name and length, in the order of the index.
DraftMap MakeDraft(const std::vector<Point>& points, std::vector<std::string> names, const std::vector<Edge>& edges,
                   double oneWayShare, Rng& rng) {
  DraftMap map(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) map[i].name = std::move(names[i]);
  for (const Edge& e : edges) {
    const double km = Dist(points[e.a], points[e.b]) * 1.25;
    const bool twin = points[e.a].twinOf == e.b || points[e.b].twinOf == e.a;
    DraftConnection c;
    c.length = LengthUnits(km);
    if (twin) {
      c.roadType = 24;  // town roads between the parts of one town
    } else {
      c.roadType = RoadTypeFor(std::min(points[e.a].importance, points[e.b].importance), km, e.tree, rng);
    }
    c.road = twin ? std::string() : RoadNameFor(c.roadType, rng);
    const bool one_way = !e.tree && rng.Chance(oneWayShare);
    c.neighbour = static_cast<std::uint16_t>(e.b + 1);
    map[e.a].connections.push_back(c);
    if (!one_way) {
      c.neighbour = static_cast<std::uint16_t>(e.a + 1);
      map[e.b].connections.push_back(c);
    }
  }
  for (DraftPlace& p : map)
    std::sort(p.connections.begin(), p.connections.end(),
              [](const DraftConnection& a, const DraftConnection& b) { return a.length < b.length; });
  SortIntoIndexOrder(map);
  return map;
}

}  // namespace

DraftMap GenerateSyntheticDraft(const SyntheticMapOptions& options) {
  const std::size_t n = options.placeCount;
  if (n == 0 || n > kDraftMaxPlaces) return {};
  Rng rng(options.seed ^ 0x4B57'4D41'5047'454EULL);
  const double side = std::sqrt(static_cast<double>(n) * 20.0) + 1.0;
  const std::vector<Point> points = PlacePoints(n, side, rng);
  std::vector<std::string> names = NamePlaces(points, rng);
  Network net(side, n);
  JoinSpanningTree(net, points);
  JoinNeighbours(net, points, rng);
  return MakeDraft(points, std::move(names), net.edges, options.oneWayShare, rng);
}

bool GenerateSyntheticMap(const SyntheticMapOptions& options, std::vector<std::uint8_t>& out) {
  const DraftMap map = GenerateSyntheticDraft(options);
  std::string error;
  return EncodeDraft(map, out, error);
}

bool WriteSyntheticMap(const SyntheticMapOptions& options, const std::string& path,
                       std::string& error) {
  const DraftMap map = GenerateSyntheticDraft(options);
  if (map.empty()) {
    error = "place count outside 1..16383";
    return false;
  }
  return WriteDraftFile(map, path, error);
}

}  // namespace kw
