// The route on a map: what the raster holds for a small route, the braille
// cells and the half blocks drawn from it.
#include "output/route_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "output/itinerary_fixture.h"

namespace kw::test {
namespace {

// West Ost: A - B - C along one latitude (the route), a side road B - D to
// the north, and E far away to the south with a road to C.
struct Fixture {
  ChainMap map = Chain({"A", "B", "C", "D", "E"}, {{"B1", 1000}, {"B1", 1000}});
  PlaceCoordinates coordinates;
  Settings settings;
  Itinerary it;

  Fixture() {
    map.ConnectBoth(2, 4, {"L1", 500});
    map.ConnectBoth(3, 5, {"L2", 9000, 10});
    coordinates.positions = {GeoFromDegrees(50.0, 10.0), GeoFromDegrees(50.0, 10.1), GeoFromDegrees(50.0, 10.2),
                             GeoFromDegrees(50.03, 10.1), GeoFromDegrees(49.0, 10.2)};
    DefaultSettings(settings);
    settings.output.compressPlaces = false;
    const MemoryPlaceReader reader = map.Reader();
    const std::vector<PlaceId> pred = PredecessorsAlong(map, {1, 2, 3});
    EXPECT_TRUE(StartItinerary(it, 1, 3, pred, reader, settings.speeds));
    BuildDisplayList(it, reader, settings);
  }
};

// Pixel of a position in a raster of the fixture's projection (found from
// the start's and the destination's marks).
std::pair<int, int> Find(const RouteMapRaster& r, MapInk ink) {
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      if (r.At(x, y) == ink) return {x, y};
  return {-1, -1};
}

TEST(RouteMap, RasterHoldsTheRouteItsMarksAndTheRoadsAround) {
  Fixture f;
  const MemoryPlaceReader reader = f.map.Reader();
  const RouteMapRaster r = DrawRouteMap(f.it, reader, 5, f.coordinates, 60, 60);
  ASSERT_EQ(r.width, 60);
  // A route along a latitude is wide and low.
  EXPECT_LT(r.height, 40);
  const auto [sx, sy] = Find(r, MapInk::kStart);
  const auto [zx, zy] = Find(r, MapInk::kDestination);
  ASSERT_GE(sx, 0);
  ASSERT_GE(zx, 0);
  EXPECT_EQ(sy, zy);
  EXPECT_LT(sx, zx);
  // West and east margins alike.
  EXPECT_NEAR(sx, r.width - 1 - zx, 1);
  // The route between them, the middle place listed.
  for (int x = sx + 1; x < zx; ++x) EXPECT_GE(r.At(x, sy), MapInk::kRoute) << x;
  const auto [bx, by] = Find(r, MapInk::kListed);
  EXPECT_NEAR(bx, (sx + zx) / 2, 1);
  EXPECT_EQ(by, sy);
  // The side road to the north is drawn up to D, inside the margin.
  for (int y = sy - 8; y < sy; ++y) EXPECT_EQ(r.At(bx, y), MapInk::kRoad) << y;
  EXPECT_EQ(r.At(bx, 0), MapInk::kNone);
  // The road to the far place runs south out of the area from C.
  EXPECT_EQ(r.At(zx, r.height - 1), MapInk::kRoad);
  EXPECT_EQ(std::count(r.ink.begin(), r.ink.end(), MapInk::kStart), 1);
}

TEST(RouteMap, EmptyWithoutPositionsOrRoom) {
  Fixture f;
  const MemoryPlaceReader reader = f.map.Reader();
  EXPECT_EQ(DrawRouteMap(f.it, reader, 5, PlaceCoordinates{}, 60, 60).ink.size(), 0u);
  EXPECT_EQ(DrawRouteMap(f.it, reader, 5, f.coordinates, 0, 60).ink.size(), 0u);
  // A route of one place still shows the area around it.
  Itinerary one;
  const std::vector<PlaceId> pred(6, 0);
  ASSERT_TRUE(StartItinerary(one, 2, 2, pred, reader, f.settings.speeds));
  BuildDisplayList(one, reader, f.settings);
  const RouteMapRaster r = DrawRouteMap(one, reader, 5, f.coordinates, 20, 20);
  EXPECT_EQ(r.height, 20);
  EXPECT_NE(Find(r, MapInk::kDestination).first, -1);
  EXPECT_GT(std::count(r.ink.begin(), r.ink.end(), MapInk::kRoad), 5);
}

// A coarse map around a route A - B - C along 50° north, a degree apart: a
// signposted town with a Nebenstraße, a town with two Bundesstraßen, a small
// town with a Landstraße and a motorway junction with its motorway.
struct Towns {
  ChainMap map = Chain({"A", "B", "C", "Gross+", "Mittel", "Klein", "A7 Kreuz Mittel"},
                       {{"B1", 8000, 10}, {"B1", 8000, 10}});
  PlaceCoordinates coordinates;
  Settings settings;
  Itinerary it;

  Towns() {
    map.ConnectBoth(2, 4, {"K1", 6000, 21});
    map.ConnectBoth(5, 1, {"B2", 8000, 10});
    map.ConnectBoth(5, 2, {"B2", 8000, 10});
    map.ConnectBoth(6, 3, {"L1", 6000, 16});
    map.ConnectBoth(7, 3, {"A7", 6000, 0});
    coordinates.positions = {GeoFromDegrees(50, 10), GeoFromDegrees(50, 11), GeoFromDegrees(50, 12),
                             GeoFromDegrees(51, 11), GeoFromDegrees(49, 10.5), GeoFromDegrees(49, 13),
                             GeoFromDegrees(51, 12)};
    DefaultSettings(settings);
    const MemoryPlaceReader reader = map.Reader();
    EXPECT_TRUE(StartItinerary(it, 1, 3, PredecessorsAlong(map, {1, 2, 3}), reader, settings.speeds));
    BuildDisplayList(it, reader, settings);
  }
};

TEST(RouteMap, RoadClassesByScale) {
  Towns f;
  const MemoryPlaceReader reader = f.map.Reader();
  const double cosLat = std::cos(50.0 * std::numbers::pi / 180);
  // The middle of each road, and the largest km a pixel it is drawn at.
  struct Road {
    const char* name;
    double lat, lon;
    double drawnUpTo;
  };
  const Road roads[] = {{"Autobahn", 50.5, 12, 1e9}, {"Bundesstraße", 49.5, 10.25, 3},
                        {"Landstraße", 49.5, 12.5, 1}, {"Nebenstraße", 50.5, 11, 0.25}};
  for (const double km : {10.0, 2.0, 0.5, 0.2})
    for (const Road& road : roads) {
      // A small view centred on the road's middle at `km` a pixel.
      MapView view;
      view.cosLat = cosLat;
      view.centreX = road.lon * cosLat;
      view.centreY = road.lat;
      view.pixelsPerDegree = 6371.0 * std::numbers::pi / 180 / km;
      EXPECT_NEAR(view.KmPerPixel(), km, 1e-9);
      const RouteMapRaster r = DrawRouteMap(f.it, reader, 7, f.coordinates, view, 21, 21, 0);
      EXPECT_EQ(r.At(10, 10) == MapInk::kRoad, km <= road.drawnUpTo) << road.name << " at " << km << " km";
    }
}

TEST(RouteMap, LabelsNameTheEndsThenTheLargerTowns) {
  Towns f;
  const MemoryPlaceReader reader = f.map.Reader();
  // 20 pixels a degree around B: 80 braille cells by 20.
  MapView view;
  view.cosLat = std::cos(50.0 * std::numbers::pi / 180);
  view.centreX = 11 * view.cosLat;
  view.centreY = 50;
  view.pixelsPerDegree = 20;
  const int height = 80;
  const RouteMapRaster r = DrawRouteMap(f.it, reader, 7, f.coordinates, view, 160, height, 5);
  // The signposted town first, then by the roads that meet there (B: two
  // Bundesstraßen of the route and one more counted twice, a Nebenstraße
  // once); the junction is no town, the start's and the destination's
  // places are named as the ends.
  std::vector<std::pair<std::string, MapInk>> labels;
  for (const MapLabel& l : r.labels) labels.emplace_back(l.name, l.ink);
  EXPECT_EQ(labels, (std::vector<std::pair<std::string, MapInk>>{{"A", MapInk::kStart},
                                                                 {"C", MapInk::kDestination},
                                                                 {"Gross", MapInk::kNone},
                                                                 {"B", MapInk::kNone},
                                                                 {"Mittel", MapInk::kNone},
                                                                 {"Klein", MapInk::kNone}}));
  // Placed on braille cells: B is left out, its place too near the start's
  // (names spread over the area); each name is beside its place, no town's
  // name on the route.
  const std::vector<PlacedLabel> placed = PlaceLabels(r, 2, 4);
  std::vector<std::string> names;
  for (const PlacedLabel& p : placed) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "Gross", "Mittel", "Klein"}));
  for (const PlacedLabel& p : placed) {
    EXPECT_LE(std::abs(p.row - p.markRow), 1) << p.name;
    EXPECT_TRUE(p.column == p.markColumn + 1 || p.column + static_cast<int>(p.name.size()) == p.markColumn) << p.name;
    if (p.ink != MapInk::kNone) continue;
    for (int c = p.column; c < p.column + static_cast<int>(p.name.size()); ++c)
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 2; ++dx) EXPECT_LT(r.At(c * 2 + dx, p.row * 4 + dy), MapInk::kRoute) << p.name;
  }
  const std::string text = BrailleRouteMap(r, false);
  for (const char* name : {"Gross", "Mittel", "Klein"}) EXPECT_NE(text.find(name), std::string::npos) << name;
  // At most as many towns as asked for, the larger first.
  const std::string one = BrailleRouteMap(DrawRouteMap(f.it, reader, 7, f.coordinates, view, 160, height, 1), false);
  EXPECT_NE(one.find("Gross"), std::string::npos);
  EXPECT_EQ(one.find("Mittel"), std::string::npos);
  EXPECT_NE(one.find("\u2022Gross"), std::string::npos) << "a town's place is a bullet";
}

TEST(RouteMap, ScaleBarIsARoundLength) {
  struct Case {
    double kmPerCell;
    int maxCells;
    int cells;
    const char* text;
  };
  const Case cases[] = {{0.45, 20, 11, "5 km"}, {0.05, 15, 10, "0,5 km"}, {10, 20, 20, "200 km"},
                        {4.5, 14, 11, "50 km"}, {0.02, 5, 5, "0,1 km"}, {0, 20, 0, ""}, {1, 0, 0, ""}};
  for (const Case& c : cases) {
    const ScaleBar bar = ChooseScaleBar(c.kmPerCell, c.maxCells);
    EXPECT_EQ(bar.cells, c.cells) << c.kmPerCell;
    EXPECT_EQ(bar.text, c.text) << c.kmPerCell;
  }
  EXPECT_EQ(BrailleScaleLine(4.5, 60), "\u251C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2524 50 km\n");
  EXPECT_EQ(BrailleScaleLine(0, 60), "");
}

RouteMapRaster Raster(int w, int h, std::initializer_list<MapInk> ink) {
  RouteMapRaster r;
  r.width = w;
  r.height = h;
  r.ink = ink;
  return r;
}

TEST(RouteMap, BrailleCells) {
  using enum MapInk;
  // One cell of 2 x 4 pixels: the route on the left column, a road on the
  // right, which the route's cell leaves out.
  const RouteMapRaster left = Raster(2, 4, {kRoute, kRoad, kRoute, kRoad, kRoute, kRoad, kRoute, kRoad});
  EXPECT_EQ(BrailleRouteMap(left, false), "\u2847\n");
  EXPECT_EQ(BrailleRouteMap(left, true), "\x1b[93m\u2847\x1b[0m\n");
  // Roads alone: all dots, with colour and without (roads drawn as lines,
  // not dotted, so they read as roads).
  const RouteMapRaster road = Raster(2, 4, {kRoad, kRoad, kRoad, kRoad, kRoad, kRoad, kRoad, kRoad});
  EXPECT_EQ(BrailleRouteMap(road, true), "\x1b[90m\u28FF\x1b[0m\n");
  EXPECT_EQ(BrailleRouteMap(road, false), "\u28FF\n");
  // Marks are letters; blank cells are spaces, trailing ones left out.
  const RouteMapRaster marks = Raster(8, 4, {kNone, kStart, kNone, kListed, kNone, kDestination, kNone, kNone,  //
                                             kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,            //
                                             kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,            //
                                             kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone});
  EXPECT_EQ(BrailleRouteMap(marks, false), "SoZ\n");
  EXPECT_EQ(BrailleRouteMap(marks, true), "\x1b[92mS\x1b[97mo\x1b[91mZ\x1b[0m\n");
  // Rows of cells, a half-filled last row.
  EXPECT_EQ(BrailleRouteMap(Raster(1, 5, {kRoute, kNone, kNone, kNone, kRoute}), false), "\u2801\n\u2801\n");
}

TEST(RouteMap, HalfBlocksKeepBackgroundsDark) {
  using enum MapInk;
  struct Case {
    MapInk upper, lower;
    unsigned char ch;
    std::uint8_t attr;
  };
  const std::vector<Case> cases = {
      {kNone, kNone, ' ', 0x00},
      {kRoad, kRoad, ' ', 0x70},
      {kRoute, kRoute, 0xDB, 0x0E},
      {kRoute, kNone, 0xDF, 0x0E},
      {kNone, kRoute, 0xDC, 0x0E},
      {kRoute, kRoad, 0xDF, 0x7E},
      {kRoad, kStart, 0xDC, 0x7A},
      // Two bright colours: the one that ranks higher fills the cell.
      {kRoute, kDestination, 0xDB, 0x0C},
      {kListed, kRoute, 0xDB, 0x0F},
  };
  for (const Case& c : cases) {
    const std::vector<BlockCell> cells = HalfBlockRouteMap(Raster(1, 2, {c.upper, c.lower}));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].ch, c.ch) << int(c.upper) << "/" << int(c.lower);
    EXPECT_EQ(cells[0].attr, c.attr) << int(c.upper) << "/" << int(c.lower);
    EXPECT_LT(cells[0].attr >> 4, 8) << "no blinking background";
  }
  // An odd height: the last row's lower half is blank.
  EXPECT_EQ(HalfBlockRouteMap(Raster(2, 3, {kRoad, kRoad, kRoad, kRoad, kRoute, kNone})).size(), 4u);
}

}  // namespace
}  // namespace kw::test
