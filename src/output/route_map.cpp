#include "output/route_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <unordered_map>

#include "map/great_circle.h"
#include "map/place_names.h"
#include "text/cp437.h"

namespace kw {
namespace {

// The braille pattern without dots; a dot pattern is added to it.
constexpr char32_t kBrailleBlank = U'\u2800';
// Smallest extent drawn, in degrees of latitude (about 5.5 km), so a route
// within one town still shows its surroundings.
constexpr double kMinimumExtent = 0.05;
// Margin around the route, as a share of its extent.
constexpr double kMargin = 0.08;
// Road classes (Autobahn .. Nebenstraße with the paths), drawn one after another.
constexpr int kRoadLevels = 5;
// Share of the pixels the roads may cover before no further class is drawn.
constexpr double kRoadCoverage = 0.12;
// Largest km a pixel at which each class is drawn (Autobahn and ferries,
// Schnellstraße, Bundesstraße, Landstraße, the rest).
constexpr double kRoadLevelKmPerPixel[kRoadLevels] = {1e9, 1e9, 3.0, 1.0, 0.25};
// Cells between the places of two towns' names, at least.
constexpr int kTownSpacingColumns = 12;
constexpr int kTownSpacingRows = 3;
// Km of a degree of latitude.
constexpr double kKmPerDegree = kEarthRadiusKm * std::numbers::pi / 180;

struct Projection {
  double west = 0, north = 0;  // projected units
  double scale = 1;            // pixels per projected unit
  double cosLat = 1;
  double X(GeoPosition p) const { return (LonDegrees(p) * cosLat - west) * scale; }
  double Y(GeoPosition p) const { return (north - LatDegrees(p)) * scale; }
};

void DrawLine(RouteMapRaster& r, double x0, double y0, double x1, double y1, MapInk ink, int pen = 1) {
  // A segment wholly beside the raster draws nothing.
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= r.width && x1 >= r.width) ||
      (y0 >= r.height && y1 >= r.height))
    return;
  const double steps = std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)));
  // A segment of a far place can be very long in pixels; only its part over
  // the raster is walked.
  const double limit = 4.0 * (r.width + r.height);
  if (steps > limit) {
    // Clip to the raster with a margin (Liang-Barsky).
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + 1, r.width - x0, y0 + 1, r.height - y0};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return;
        continue;
      }
      const double t = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
    }
    if (t0 > t1) return;
    DrawLine(r, x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy, ink, pen);
    return;
  }
  const int n = static_cast<int>(steps);
  for (int i = 0; i <= n; ++i) {
    const double t = n == 0 ? 0 : static_cast<double>(i) / n;
    const int x = static_cast<int>(std::floor(x0 + t * (x1 - x0)));
    const int y = static_cast<int>(std::floor(y0 + t * (y1 - y0)));
    for (int py = 0; py < pen; ++py)
      for (int px = 0; px < pen; ++px) r.Mark(x + px, y + py, ink);
  }
}

bool KnownPlace(PlaceId k, std::size_t placeCount, const PlaceCoordinates& c) {
  return k >= 1 && k <= placeCount && k <= c.positions.size();
}


// Drawing class of a road type: 0 Autobahn and ferries .. 4 Nebenstraße and
// paths; kRoadLevels for closed roads, which are not drawn.
int RoadLevel(RoadType t) {
  if (t == kRoadTypeFerry) return 0;
  if (t < kRoadTypeFerry) return t / 5;
  return t == kRoadTypeClosed ? kRoadLevels : kRoadLevels - 1;
}

struct Segment {
  double x0, y0, x1, y1;
};

// A town as the labels rank it: its parts share the shown name.
struct Town {
  PlaceId place = 0;  // the first part
  bool signposted = false;
  int roads = 0;
};

struct MapContents {
  std::vector<Segment> roads[kRoadLevels];  // the segments that reach into the area, by class
  std::unordered_map<std::string, Town> towns;
};

// One pass over the map's places: the roads by class (each two-way pair
// once) and each town's rank.
MapContents ReadMapContents(const RouteMapRaster& r, const Projection& proj, const PlaceReader& places,
                            std::size_t count, const PlaceCoordinates& coordinates, bool withTowns) {
  MapContents m;
  std::vector<std::string> townOf(withTowns ? count + 1 : 0);
  if (withTowns)
    for (std::size_t k = 1; k <= count; ++k) {
      const PlaceName raw = places.ReadRawName(static_cast<PlaceId>(k));
      std::string name(DisplayNamePart(raw.view()));
      if (JunctionPrefixLength(name) != 0) continue;
      Town& t = m.towns[name];
      if (t.place == 0) t.place = static_cast<PlaceId>(k);
      t.signposted = t.signposted || (!raw.view().empty() && raw.view().back() == '+');
      townOf[k] = std::move(name);
    }
  Place place;
  Place other;
  for (std::size_t k = 1; k <= count; ++k) {
    const GeoPosition a = coordinates.positions[k - 1];
    places.ReadPlace(static_cast<PlaceId>(k), place);
    for (const Connection& c : place.connections) {
      const int level = RoadLevel(c.roadType);
      if (c.neighbour == 0 || c.neighbour > count || c.neighbour == k || level >= kRoadLevels) continue;
      // Each two-way pair is counted and drawn once.
      if (c.neighbour < k) {
        bool back = false;
        places.ReadPlace(c.neighbour, other);
        for (const Connection& o : other.connections) back = back || o.neighbour == k;
        if (back) continue;
      }
      if (withTowns && townOf[k] != townOf[c.neighbour]) {
        const int weight = level <= 2 ? 2 : 1;
        if (!townOf[k].empty()) m.towns[townOf[k]].roads += weight;
        if (!townOf[c.neighbour].empty()) m.towns[townOf[c.neighbour]].roads += weight;
      }
      const GeoPosition b = coordinates.at(c.neighbour);
      const Segment s{proj.X(a), proj.Y(a), proj.X(b), proj.Y(b)};
      if ((s.x0 < 0 && s.x1 < 0) || (s.y0 < 0 && s.y1 < 0) || (s.x0 >= r.width && s.x1 >= r.width) ||
          (s.y0 >= r.height && s.y1 >= r.height))
        continue;
      m.roads[level].push_back(s);
    }
  }
  return m;
}

// The roads, the important classes first: a class is added where the scale
// allows it and while the roads cover little of the area.
void DrawRoads(RouteMapRaster& r, const MapContents& m) {
  for (int level = 0; level < kRoadLevels; ++level) {
    if (r.kmPerPixel > kRoadLevelKmPerPixel[level]) break;
    for (const Segment& s : m.roads[level]) DrawLine(r, s.x0, s.y0, s.x1, s.y1, MapInk::kRoad);
    const auto covered = std::count(r.ink.begin(), r.ink.end(), MapInk::kRoad);
    if (static_cast<double>(covered) > kRoadCoverage * static_cast<double>(r.ink.size())) break;
  }
}

void DrawRoute(RouteMapRaster& r, const Projection& proj, const Itinerary& it, std::size_t placeCount,
               const PlaceCoordinates& coordinates, int pen) {
  const ItineraryEntry* last = nullptr;
  for (const ItineraryEntry* e = it.routeHead; e != nullptr; e = e->next) {
    if (!e->IsPlace() || !KnownPlace(e->place, placeCount, coordinates)) continue;
    const GeoPosition b = coordinates.at(e->place);
    if (last != nullptr) {
      const GeoPosition a = coordinates.at(last->place);
      DrawLine(r, proj.X(a), proj.Y(a), proj.X(b), proj.Y(b), MapInk::kRoute, pen);
    } else {
      r.Mark(static_cast<int>(proj.X(b)), static_cast<int>(proj.Y(b)), MapInk::kRoute);
    }
    last = e;
  }
}

// The start's and the destination's labels, then the larger towns in the area.
void AddLabels(RouteMapRaster& r, const Projection& proj, const PlaceReader& places, std::size_t placeCount,
               const PlaceCoordinates& coordinates, const MapContents& m, PlaceId start, PlaceId destination,
               std::size_t maxTowns) {
  const auto pixel = [&](PlaceId k, int& x, int& y) {
    const GeoPosition p = coordinates.at(k);
    x = static_cast<int>(std::floor(proj.X(p)));
    y = static_cast<int>(std::floor(proj.Y(p)));
    return x >= 0 && y >= 0 && x < r.width && y < r.height;
  };
  std::vector<std::string> ends;
  for (const auto& [k, ink] : {std::pair{start, MapInk::kStart}, std::pair{destination, MapInk::kDestination}}) {
    if (!KnownPlace(k, placeCount, coordinates)) continue;
    MapLabel l{0, 0, ink, places.ReadDisplayName(k).str()};
    ends.push_back(l.name);
    if (pixel(k, l.x, l.y) && (ink == MapInk::kStart || k != start)) r.labels.push_back(std::move(l));
  }
  r.maxTowns = maxTowns;
  if (maxTowns == 0) return;
  std::vector<std::pair<const std::string*, const Town*>> inView;
  for (const auto& [name, town] : m.towns) {
    int x = 0, y = 0;
    if (std::find(ends.begin(), ends.end(), name) == ends.end() && pixel(town.place, x, y))
      inView.emplace_back(&name, &town);
  }
  std::sort(inView.begin(), inView.end(), [](const auto& a, const auto& b) {
    if (a.second->signposted != b.second->signposted) return a.second->signposted;
    if (a.second->roads != b.second->roads) return a.second->roads > b.second->roads;
    return *a.first < *b.first;
  });
  // More candidates than names shown: some find no room.
  for (std::size_t i = 0; i < inView.size() && i < 4 * maxTowns; ++i) {
    MapLabel l{0, 0, MapInk::kNone, *inView[i].first};
    pixel(inView[i].second->place, l.x, l.y);
    r.labels.push_back(std::move(l));
  }
}
}  // namespace

double MapView::KmPerPixel() const { return pixelsPerDegree > 0 ? kKmPerDegree / pixelsPerDegree : 0; }

MapView MapView::Zoomed(int steps) const {
  MapView v = *this;
  v.pixelsPerDegree = pixelsPerDegree * std::pow(2.0, steps);
  return v;
}

MapView MapView::Panned(double dx, double dy) const {
  MapView v = *this;
  if (pixelsPerDegree <= 0) return v;
  v.centreX += dx / pixelsPerDegree;
  v.centreY = std::clamp(centreY - dy / pixelsPerDegree, -90.0, 90.0);
  return v;
}

void RouteMapRaster::Mark(int x, int y, MapInk kind) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  MapInk& at = ink[static_cast<std::size_t>(y * width + x)];
  if (kind > at) at = kind;
}

MapView FitRouteView(const Itinerary& it, std::size_t placeCount, const PlaceCoordinates& coordinates, int width,
                     int maxHeight, int& height) {
  MapView view;
  height = 0;
  if (width < 1 || maxHeight < 1) return view;
  // The route's extent.
  double south = 90, north = -90, west = 180, east = -180;
  bool any = false;
  for (const ItineraryEntry* e = it.routeHead; e != nullptr; e = e->next) {
    if (!e->IsPlace() || !KnownPlace(e->place, placeCount, coordinates)) continue;
    const GeoPosition p = coordinates.at(e->place);
    south = std::min(south, LatDegrees(p));
    north = std::max(north, LatDegrees(p));
    west = std::min(west, LonDegrees(p));
    east = std::max(east, LonDegrees(p));
    any = true;
  }
  if (!any) return view;
  view.cosLat = std::max(0.01, std::cos(Radians((south + north) / 2)));
  double x0 = west * view.cosLat, x1 = east * view.cosLat;
  double y0 = south, y1 = north;
  const auto widen = [](double& lo, double& hi, double extent) {
    const double mid = (lo + hi) / 2;
    lo = std::min(lo, mid - extent / 2);
    hi = std::max(hi, mid + extent / 2);
  };
  widen(x0, x1, kMinimumExtent);
  widen(y0, y1, kMinimumExtent);
  const double margin = kMargin * std::max(x1 - x0, y1 - y0);
  x0 -= margin;
  x1 += margin;
  y0 -= margin;
  y1 += margin;
  view.pixelsPerDegree = std::min(width / (x1 - x0), maxHeight / (y1 - y0));
  height = std::clamp(static_cast<int>(std::ceil((y1 - y0) * view.pixelsPerDegree)), 1, maxHeight);
  view.centreX = (x0 + x1) / 2;
  // The top edge stays at the extent's north; the centre follows the height.
  view.centreY = y1 - height / view.pixelsPerDegree / 2;
  return view;
}

RouteMapRaster DrawRouteMap(const Itinerary& it, const PlaceReader& places, std::size_t placeCount,
                            const PlaceCoordinates& coordinates, int width, int maxHeight) {
  int height = 0;
  const MapView view = FitRouteView(it, placeCount, coordinates, width, maxHeight, height);
  if (view.pixelsPerDegree <= 0) return RouteMapRaster{};
  return DrawRouteMap(it, places, placeCount, coordinates, view, width, height, 0);
}

RouteMapRaster DrawRouteMap(const Itinerary& it, const PlaceReader& places, std::size_t placeCount,
                            const PlaceCoordinates& coordinates, const MapView& view, int width, int height,
                            std::size_t maxTowns) {
  RouteMapRaster r;
  if (width < 1 || height < 1 || view.pixelsPerDegree <= 0) return r;
  Projection proj;
  proj.cosLat = view.cosLat;
  proj.scale = view.pixelsPerDegree;
  proj.west = view.centreX - width / proj.scale / 2;
  proj.north = view.centreY + height / proj.scale / 2;
  r.width = width;
  r.height = height;
  r.kmPerPixel = view.KmPerPixel();
  r.ink.assign(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height), MapInk::kNone);
  const MapContents contents =
      ReadMapContents(r, proj, places, std::min(placeCount, coordinates.positions.size()), coordinates, maxTowns > 0);
  DrawRoads(r, contents);
  DrawRoute(r, proj, it, placeCount, coordinates, view.routeWidth);
  const auto mark = [&](PlaceId k, MapInk ink) {
    if (!KnownPlace(k, placeCount, coordinates)) return;
    const GeoPosition p = coordinates.at(k);
    r.Mark(static_cast<int>(std::floor(proj.X(p))), static_cast<int>(std::floor(proj.Y(p))), ink);
  };
  for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next)
    if (e->IsPlace()) mark(e->place, MapInk::kListed);
  mark(it.tripStart, MapInk::kStart);
  const PlaceId destination = it.routeTail != nullptr && it.routeTail->IsPlace() ? it.routeTail->place : 0;
  mark(destination, MapInk::kDestination);
  AddLabels(r, proj, places, placeCount, coordinates, contents, it.tripStart, destination, maxTowns);
  return r;
}

std::vector<PlacedLabel> PlaceLabels(const RouteMapRaster& raster, int cellWidth, int cellHeight) {
  std::vector<PlacedLabel> placed;
  if (cellWidth < 1 || cellHeight < 1 || raster.width < 1) return placed;
  const int columns = (raster.width + cellWidth - 1) / cellWidth;
  const int rows = (raster.height + cellHeight - 1) / cellHeight;
  // What a cell holds, as bits.
  constexpr std::uint8_t kRoadBit = 1, kRouteBit = 2, kNameBit = 4;
  std::vector<std::uint8_t> cell(static_cast<std::size_t>(columns * rows), 0);
  const auto at = [&](int c, int r) -> std::uint8_t& { return cell[static_cast<std::size_t>(r * columns + c)]; };
  for (int y = 0; y < raster.height; ++y)
    for (int x = 0; x < raster.width; ++x) {
      const MapInk ink = raster.At(x, y);
      if (ink != MapInk::kNone) at(x / cellWidth, y / cellHeight) |= ink == MapInk::kRoad ? kRoadBit : kRouteBit;
    }
  for (const MapLabel& l : raster.labels)
    if (l.ink != MapInk::kNone) at(l.x / cellWidth, l.y / cellHeight) |= kNameBit;
  std::size_t towns = 0;
  for (const MapLabel& l : raster.labels) {
    const bool town = l.ink == MapInk::kNone;
    if (town && towns >= raster.maxTowns) break;
    const int mc = l.x / cellWidth, mr = l.y / cellHeight;
    const int len = static_cast<int>(l.name.size());
    if (town && (at(mc, mr) & kNameBit) != 0) continue;
    // Towns keep a distance from the names placed before, so the names spread
    // over the area rather than crowd where many towns are.
    if (town && std::any_of(placed.begin(), placed.end(), [&](const PlacedLabel& p) {
          return std::abs(p.markColumn - mc) < kTownSpacingColumns && std::abs(p.markRow - mr) < kTownSpacingRows;
        }))
      continue;
    // A name fits where its cells hold nothing to avoid and one cell on each
    // side no other name.
    const auto fits = [&](int c, int r, std::uint8_t avoid) {
      if (r < 0 || r >= rows || c < 0 || c + len > columns) return false;
      for (int i = std::max(0, c - 1); i <= c + len && i < columns; ++i)
        if ((at(i, r) & (i >= c && i < c + len ? avoid : kNameBit)) != 0) return false;
      return true;
    };
    const std::pair<int, int> tries[] = {{mc + 1, mr},     {mc - len, mr},     {mc + 1, mr - 1},
                                         {mc + 1, mr + 1}, {mc - len, mr - 1}, {mc - len, mr + 1}};
    // Where it can, a name covers nothing; a town's name never covers the
    // route, the start's and the destination's may where nothing else is free.
    const std::uint8_t passes[] = {static_cast<std::uint8_t>(kNameBit | kRouteBit | kRoadBit),
                                   static_cast<std::uint8_t>(kNameBit | kRouteBit), kNameBit};
    bool done = false;
    for (const std::uint8_t avoid : passes) {
      if (town && avoid == kNameBit) break;
      for (const auto& [c, r] : tries) {
        if (done || !fits(c, r, avoid)) continue;
        for (int i = c; i < c + len; ++i) at(i, r) |= kNameBit;
        if (town) {
          at(mc, mr) |= kNameBit;
          ++towns;
        }
        placed.push_back({c, r, mc, mr, l.ink, l.name});
        done = true;
      }
    }
  }
  return placed;
}

ScaleBar ChooseScaleBar(double kmPerCell, int maxCells) {
  ScaleBar bar;
  if (!(kmPerCell > 0) || maxCells < 1) return bar;
  for (double power = 0.1; power <= 10000; power *= 10)
    for (const double m : {1.0, 2.0, 5.0}) {
      const double km = m * power;
      const int cells = static_cast<int>(std::lround(km / kmPerCell));
      if (cells < 1 || cells > maxCells) continue;
      bar.cells = cells;
      if (km < 0.95) {
        bar.text = "0," + std::to_string(static_cast<int>(std::lround(km * 10))) + " km";
      } else {
        bar.text = std::to_string(static_cast<long>(std::lround(km))) + " km";
      }
    }
  return bar;
}

std::string BrailleScaleLine(double kmPerCell, int columns) {
  // The bar's ends are its first and its last cell.
  const ScaleBar bar = ChooseScaleBar(kmPerCell, std::max(1, columns / 4));
  if (bar.cells < 2) return {};
  std::string line = "\u251C";
  for (int i = 2; i < bar.cells; ++i) line += "\u2500";
  return line + "\u2524 " + bar.text + "\n";
}

std::string BrailleRouteMap(const RouteMapRaster& raster, bool colour) {
  // Dot bits of the braille block by pixel (column, row) within a cell.
  static constexpr unsigned kDot[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  static constexpr const char* kAnsi[] = {"\x1b[0m", "\x1b[90m", "\x1b[93m", "\x1b[97m", "\x1b[92m", "\x1b[91m"};
  const int columns = (raster.width + 1) / 2;
  const int rows = (raster.height + 3) / 4;
  // The names and town marks over the cells, with the colour of their kind.
  std::vector<std::pair<char32_t, MapInk>> over(static_cast<std::size_t>(columns * rows), {0, MapInk::kNone});
  const auto cellTop = [&](int col, int row) {
    MapInk top = MapInk::kNone;
    for (int dy = 0; dy < 4; ++dy)
      for (int dx = 0; dx < 2; ++dx) top = std::max(top, raster.At(col * 2 + dx, row * 4 + dy));
    return top;
  };
  for (const PlacedLabel& l : PlaceLabels(raster, 2, 4)) {
    const MapInk ink = l.ink == MapInk::kNone ? MapInk::kListed : l.ink;
    for (std::size_t i = 0; i < l.name.size(); ++i)
      over[static_cast<std::size_t>(l.row * columns + l.column) + i] = {
          kCp437ToUnicode[static_cast<unsigned char>(l.name[i])], ink};
    if (l.ink == MapInk::kNone && cellTop(l.markColumn, l.markRow) < MapInk::kRoute)
      over[static_cast<std::size_t>(l.markRow * columns + l.markColumn)] = {U'\u2022', ink};
  }
  std::string text;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    std::size_t kept = 0;  // bytes up to the last non-blank cell
    MapInk shown = MapInk::kNone;
    for (int col = 0; col < columns; ++col) {
      const auto [overChar, overInk] = over[static_cast<std::size_t>(row * columns + col)];
      MapInk top = overChar != 0 ? overInk : cellTop(col, row);
      unsigned bits = 0;
      for (int dy = 0; dy < 4 && overChar == 0; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const MapInk ink = raster.At(col * 2 + dx, row * 4 + dy);
          // A cell of the route shows the route alone, so it stays a clear line.
          if (ink == MapInk::kNone || (ink == MapInk::kRoad && top > MapInk::kRoad)) continue;
          bits |= kDot[dy][dx];
        }
      if (top == MapInk::kRoad && bits == 0) top = MapInk::kNone;
      if (colour && top != shown && top != MapInk::kNone) {
        line += kAnsi[static_cast<int>(top)];
        shown = top;
      }
      if (overChar != 0) {
        AppendUtf8(line, overChar);
      } else {
        switch (top) {
          case MapInk::kNone: line += ' '; continue;
          case MapInk::kStart: line += 'S'; break;
          case MapInk::kDestination: line += 'Z'; break;
          case MapInk::kListed: line += 'o'; break;
          default: AppendUtf8(line, kBrailleBlank + bits);
        }
      }
      kept = line.size();
    }
    line.resize(kept);
    if (colour && shown != MapInk::kNone) line += "\x1b[0m";
    text += line;
    text += '\n';
  }
  return text;
}

std::uint8_t MapInkColour(MapInk ink) {
  switch (ink) {
    case MapInk::kNone: return kMapColourBackground;
    case MapInk::kRoad: return kMapColourRoad;
    case MapInk::kRoute: return kMapColourRoute;
    case MapInk::kListed: return kMapColourListed;
    case MapInk::kStart: return kMapColourStart;
    case MapInk::kDestination: return kMapColourDestination;
  }
  return kMapColourBackground;
}

std::vector<BlockCell> HalfBlockRouteMap(const RouteMapRaster& raster) {
  constexpr unsigned char kUpperHalf = 0xDF;
  constexpr unsigned char kLowerHalf = 0xDC;
  constexpr unsigned char kFullBlock = 0xDB;
  const auto attr = [](std::uint8_t fg, std::uint8_t bg) { return static_cast<std::uint8_t>((bg << 4) | fg); };
  const int rows = (raster.height + 1) / 2;
  std::vector<BlockCell> cells;
  cells.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(raster.width));
  for (int row = 0; row < rows; ++row)
    for (int x = 0; x < raster.width; ++x) {
      const MapInk upperInk = raster.At(x, row * 2), lowerInk = raster.At(x, row * 2 + 1);
      const std::uint8_t upper = MapInkColour(upperInk), lower = MapInkColour(lowerInk);
      // Backgrounds take only the colours 0..7 (8..15 would blink); a cell of
      // two bright colours shows the one that ranks higher.
      if (upper == lower) cells.push_back(upper < 8 ? BlockCell{' ', attr(0, upper)} : BlockCell{kFullBlock, attr(upper, 0)});
      else if (lower < 8) cells.push_back({kUpperHalf, attr(upper, lower)});
      else if (upper < 8) cells.push_back({kLowerHalf, attr(lower, upper)});
      else cells.push_back({kFullBlock, attr(MapInkColour(std::max(upperInk, lowerInk)), 0)});
    }
  return cells;
}

}  // namespace kw
