// The route on a map: the roads around a route drawn into a raster of square
// pixels from the places' coordinates, the route over them and its start,
// destination and listed places marked. Two renderings: braille cells (2 x 4
// pixels a cell, UTF-8, for kwroute) and CP437 half blocks (1 x 2 pixels a
// cell in foreground and background colour, for the program's screen).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map/place_coordinates.h"
#include "output/itinerary.h"
#include "output/place_reader.h"

namespace kw {

// What a pixel shows, in rising precedence: a later kind overdraws an earlier.
enum class MapInk : std::uint8_t { kNone, kRoad, kRoute, kListed, kStart, kDestination };

// A place whose name the drawing shows: the start, the destination and the
// larger towns in the drawn area, at the pixel of their position.
struct MapLabel {
  int x = 0, y = 0;  // pixel
  MapInk ink = MapInk::kNone;  // kStart, kDestination, or kNone for a town
  std::string name;  // CP437
};

// The area a drawing shows: the projection (longitude times the cosine of
// one latitude, kept while the view moves), its centre and its scale.
struct MapView {
  double cosLat = 1;
  double centreX = 0;  // projected degrees
  double centreY = 0;  // degrees of latitude
  double pixelsPerDegree = 0;
  // Pixels the route is drawn across (2 lets it stand out among the roads
  // where there is no colour).
  int routeWidth = 1;

  double KmPerPixel() const;
  // Twice as close per step in (`steps` > 0), twice as far per step out.
  MapView Zoomed(int steps) const;
  // Moved by a number of pixels (east and south positive).
  MapView Panned(double dx, double dy) const;
};

struct RouteMapRaster {
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::vector<MapInk> ink;  // row-major
  double kmPerPixel = 0;
  // The start, the destination, then the towns in the area, larger first.
  std::vector<MapLabel> labels;
  std::size_t maxTowns = 0;  // towns' names shown at most

  MapInk At(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? MapInk::kNone
                                                       : ink[static_cast<std::size_t>(y * width + x)];
  }
  // Sets the pixel when `kind` ranks above what it shows; outside is ignored.
  void Mark(int x, int y, MapInk kind);
};

// Draws the route of `it` (its route list, every continuation) and the
// display list's places over every connection of the map's `placeCount`
// places that reaches into the drawn area. The area is the route's extent
// with a margin, projected with the cosine of its middle latitude and scaled
// to fit `width` x `maxHeight` pixels (the raster is `width` wide and as high
// as the route's shape needs). `coordinates` must belong to the map.
RouteMapRaster DrawRouteMap(const Itinerary& it, const PlaceReader& places, std::size_t placeCount,
                            const PlaceCoordinates& coordinates, int width, int maxHeight);

// The view that fits the route as above, and the height in pixels it needs
// (at most `maxHeight`); a view with pixelsPerDegree 0 when nothing of the
// route has a position.
MapView FitRouteView(const Itinerary& it, std::size_t placeCount, const PlaceCoordinates& coordinates, int width,
                     int maxHeight, int& height);

// Draws `view` into a raster of `width` x `height` pixels. The roads are
// drawn by class as the scale allows: motorways, expressways and ferries
// always, the Bundesstraßen from about 3 km a pixel, the Landstraßen from
// about 1 km, the rest from about 250 m. The labels hold the start, the
// destination and up to `maxTowns` larger towns in the area: towns are
// ranked by whether the map signposts them (a trailing '+', the places the
// direction column names), then by the roads that meet there over all their
// parts (a Bundesstraße or a larger road counting twice); junctions and
// border crossings are not towns.
RouteMapRaster DrawRouteMap(const Itinerary& it, const PlaceReader& places, std::size_t placeCount,
                            const PlaceCoordinates& coordinates, const MapView& view, int width, int height,
                            std::size_t maxTowns);

// A label as placed on a grid of text cells: the name beside its place's
// cell, clear of other names; a town's name also clear of the route and
// the marks.
struct PlacedLabel {
  int column = 0, row = 0;  // of the name's first character
  int markColumn = 0, markRow = 0;  // the place's own cell
  MapInk ink = MapInk::kNone;
  std::string name;  // CP437
};

// Places the raster's labels on cells of `cellWidth` x `cellHeight` pixels;
// labels that find no room are left out (the start and the destination get
// the first choice).
std::vector<PlacedLabel> PlaceLabels(const RouteMapRaster& raster, int cellWidth, int cellHeight);

// A scale bar: a round length (1, 2 or 5 times a power of ten km) that
// takes at most `maxCells` cells of `kmPerCell`, and its text ("50 km",
// "0,5 km").
struct ScaleBar {
  int cells = 0;
  std::string text;
};
ScaleBar ChooseScaleBar(double kmPerCell, int maxCells);

// The scale bar as a UTF-8 line for the braille rendering ("├───┤ 50 km"),
// at most a quarter of `columns` long; empty without a scale.
std::string BrailleScaleLine(double kmPerCell, int columns);

// Braille rendering, one text line per 4 pixel rows, '\n' after each; blank
// cells are spaces, trailing blanks are left off. The place marks are letters
// in their cell: "S" start, "Z" destination, "o" a listed place; the labels
// are written beside them (in UTF-8), a town's cell marked with a bullet.
// With `colour`, ANSI colours: roads grey, the route yellow, marks and names
// bright.
std::string BrailleRouteMap(const RouteMapRaster& raster, bool colour);

// One CP437 character with its attribute.
struct BlockCell {
  unsigned char ch = ' ';
  std::uint8_t attr = 0;
};

// Colours of the half-block rendering (foreground codes 0..15).
inline constexpr std::uint8_t kMapColourBackground = 0;   // black
inline constexpr std::uint8_t kMapColourRoad = 7;         // light grey
inline constexpr std::uint8_t kMapColourRoute = 14;       // yellow
inline constexpr std::uint8_t kMapColourListed = 15;      // white
inline constexpr std::uint8_t kMapColourStart = 10;       // light green
inline constexpr std::uint8_t kMapColourDestination = 12; // light red

// The colour a kind of pixel is shown in.
std::uint8_t MapInkColour(MapInk ink);

// Half-block rendering: (raster.height + 1) / 2 rows of raster.width cells,
// row-major: two pixels a cell as an upper or lower half block in
// foreground and background colour (backgrounds only 0..7).
std::vector<BlockCell> HalfBlockRouteMap(const RouteMapRaster& raster);

}  // namespace kw
