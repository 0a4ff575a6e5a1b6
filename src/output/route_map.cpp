#include "output/route_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "map/great_circle.h"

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

struct Projection {
  double west = 0, north = 0;  // projected units
  double scale = 1;            // pixels per projected unit
  double cosLat = 1;
  double X(GeoPosition p) const { return (LonDegrees(p) * cosLat - west) * scale; }
  double Y(GeoPosition p) const { return (north - LatDegrees(p)) * scale; }
};

void DrawLine(RouteMapRaster& r, double x0, double y0, double x1, double y1, MapInk ink) {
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
    DrawLine(r, x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy, ink);
    return;
  }
  const int n = static_cast<int>(steps);
  for (int i = 0; i <= n; ++i) {
    const double t = n == 0 ? 0 : static_cast<double>(i) / n;
    r.Mark(static_cast<int>(std::floor(x0 + t * (x1 - x0))), static_cast<int>(std::floor(y0 + t * (y1 - y0))), ink);
  }
}

bool KnownPlace(PlaceId k, std::size_t placeCount, const PlaceCoordinates& c) {
  return k >= 1 && k <= placeCount && k <= c.positions.size();
}

}  // namespace

void RouteMapRaster::Mark(int x, int y, MapInk kind) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  MapInk& at = ink[static_cast<std::size_t>(y * width + x)];
  if (kind > at) at = kind;
}

RouteMapRaster DrawRouteMap(const Itinerary& it, const PlaceReader& places, std::size_t placeCount,
                            const PlaceCoordinates& coordinates, int width, int maxHeight) {
  RouteMapRaster r;
  if (width < 1 || maxHeight < 1) return r;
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
  if (!any) return r;
  Projection proj;
  proj.cosLat = std::max(0.01, std::cos(Radians((south + north) / 2)));
  double x0 = west * proj.cosLat, x1 = east * proj.cosLat;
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
  proj.scale = std::min(width / (x1 - x0), maxHeight / (y1 - y0));
  // The narrower side is centred.
  const double spareX = width / proj.scale - (x1 - x0);
  proj.west = x0 - spareX / 2;
  proj.north = y1;
  r.width = width;
  r.height = std::clamp(static_cast<int>(std::ceil((y1 - y0) * proj.scale)), 1, maxHeight);
  r.ink.assign(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height), MapInk::kNone);

  // The connections that reach into the area, the important roads first: a
  // less important class is added only while the roads cover little of the
  // area, so a long route shows the motorways and a short one every lane.
  const std::size_t count = std::min(placeCount, coordinates.positions.size());
  const auto level = [](RoadType t) {
    if (t == kRoadTypeFerry) return 0;
    if (t < kRoadTypeFerry) return t / 5;
    return t == kRoadTypeClosed ? kRoadLevels : kRoadLevels - 1;
  };
  Place place;
  Place other;
  for (int drawn = 0; drawn < kRoadLevels; ++drawn) {
    for (std::size_t k = 1; k <= count; ++k) {
      const GeoPosition a = coordinates.positions[k - 1];
      places.ReadPlace(static_cast<PlaceId>(k), place);
      for (const Connection& c : place.connections) {
        if (c.neighbour == 0 || c.neighbour > count || level(c.roadType) != drawn) continue;
        // Each two-way pair is drawn once.
        if (c.neighbour < k) {
          bool back = false;
          places.ReadPlace(c.neighbour, other);
          for (const Connection& o : other.connections) back = back || o.neighbour == k;
          if (back) continue;
        }
        const GeoPosition b = coordinates.at(c.neighbour);
        DrawLine(r, proj.X(a), proj.Y(a), proj.X(b), proj.Y(b), MapInk::kRoad);
      }
    }
    const auto covered = std::count(r.ink.begin(), r.ink.end(), MapInk::kRoad);
    if (static_cast<double>(covered) > kRoadCoverage * static_cast<double>(r.ink.size())) break;
  }
  // The route over them.
  const ItineraryEntry* last = nullptr;
  for (const ItineraryEntry* e = it.routeHead; e != nullptr; e = e->next) {
    if (!e->IsPlace() || !KnownPlace(e->place, placeCount, coordinates)) continue;
    const GeoPosition b = coordinates.at(e->place);
    if (last != nullptr) {
      const GeoPosition a = coordinates.at(last->place);
      DrawLine(r, proj.X(a), proj.Y(a), proj.X(b), proj.Y(b), MapInk::kRoute);
    } else {
      r.Mark(static_cast<int>(proj.X(b)), static_cast<int>(proj.Y(b)), MapInk::kRoute);
    }
    last = e;
  }
  const auto mark = [&](PlaceId k, MapInk ink) {
    if (!KnownPlace(k, placeCount, coordinates)) return;
    const GeoPosition p = coordinates.at(k);
    r.Mark(static_cast<int>(std::floor(proj.X(p))), static_cast<int>(std::floor(proj.Y(p))), ink);
  };
  for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next)
    if (e->IsPlace()) mark(e->place, MapInk::kListed);
  mark(it.tripStart, MapInk::kStart);
  if (it.routeTail != nullptr && it.routeTail->IsPlace()) mark(it.routeTail->place, MapInk::kDestination);
  return r;
}

std::string BrailleRouteMap(const RouteMapRaster& raster, bool colour) {
  // Dot bits of the braille block by pixel (column, row) within a cell.
  static constexpr unsigned kDot[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  std::string text;
  const int columns = (raster.width + 1) / 2;
  const int rows = (raster.height + 3) / 4;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    std::size_t kept = 0;  // bytes up to the last non-blank cell
    MapInk shown = MapInk::kNone;
    for (int col = 0; col < columns; ++col) {
      unsigned bits = 0;
      MapInk top = MapInk::kNone;
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 2; ++dx) top = std::max(top, raster.At(col * 2 + dx, row * 4 + dy));
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int x = col * 2 + dx, y = row * 4 + dy;
          const MapInk ink = raster.At(x, y);
          // A cell of the route shows the route alone, so it stays a clear line.
          if (ink == MapInk::kNone || (ink == MapInk::kRoad && top > MapInk::kRoad)) continue;
          // Without colour the roads are dotted.
          if (!colour && ink == MapInk::kRoad && (x + y) % 2 != 0) continue;
          bits |= kDot[dy][dx];
        }
      if (top == MapInk::kRoad && bits == 0) top = MapInk::kNone;
      if (colour && top != shown && top != MapInk::kNone) {
        static constexpr const char* kAnsi[] = {"\x1b[0m", "\x1b[90m", "\x1b[93m", "\x1b[97m", "\x1b[92m", "\x1b[91m"};
        line += kAnsi[static_cast<int>(top)];
        shown = top;
      }
      switch (top) {
        case MapInk::kNone: line += ' '; continue;
        case MapInk::kStart: line += 'S'; break;
        case MapInk::kDestination: line += 'Z'; break;
        case MapInk::kListed: line += 'o'; break;
        default: {
          const unsigned cp = static_cast<unsigned>(kBrailleBlank) + bits;
          line += static_cast<char>(0xE0 | (cp >> 12));
          line += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          line += static_cast<char>(0x80 | (cp & 0x3F));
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
