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

struct RouteMapRaster {
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::vector<MapInk> ink;  // row-major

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

// Braille rendering, one text line per 4 pixel rows, '\n' after each; blank
// cells are spaces, trailing blanks are left off. The place marks are letters
// in their cell: "S" start, "Z" destination, "o" a listed place. With
// `colour`, ANSI colours: roads grey, the route yellow, marks bright; without,
// roads are dotted so the solid route stands out.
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
