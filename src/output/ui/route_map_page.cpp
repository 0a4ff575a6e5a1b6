/*
 * Draws the route as a map of coloured half blocks in text cells and lets keys move and zoom it
 * until another key is pressed. ShowRouteMapPage loads the coordinates and fits a view to the
 * route; then DrawMap paints the view and MoveView changes it for the next round. Pan and zoom are
 * kept apart from the fitted view, so each picture is worked out anew from it. Without usable
 * coordinates a message takes the place of the map. The former screen comes back at the end.
 */
#include "output/ui/route_map_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "map/place_coordinates.h"
#include "output/route_map.h"
#include "text/cp437.h"
#include "ui/console.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {
namespace {

constexpr std::uint8_t kTitleAttr = AttrOf(palette::kPageText);
constexpr std::uint8_t kLegendAttr = AttrOf(palette::kPlainScreen);
constexpr unsigned char kLegendBlock = 0xDB;
constexpr unsigned char kTownMark = 0x07;  // a bullet

// Text is CP437, one byte to a cell, so a string's size is also its width in columns. It is cut
// off at the right edge only; x must not be negative.
void Write(Console& con, int page, int x, int y, std::string_view cp437, std::uint8_t attr, int columns) {
  for (std::size_t i = 0; i < cp437.size() && x + static_cast<int>(i) < columns; ++i)
    con.PutCell(page, x + static_cast<int>(i), y, MakeCell(static_cast<unsigned char>(cp437[i]), attr));
}

void Fill(Console& con, int page, int y, std::uint8_t attr, int columns) {
  for (int x = 0; x < columns; ++x) con.PutCell(page, x, y, MakeCell(' ', attr));
}

}  // namespace

namespace {

// Zoom steps in and out from the view that fits the route.
constexpr int kMaxZoomIn = 8;
// Each step is a factor of two, as MoveView reckons: up to 256 times larger or 16 times smaller
// than the fitted view.
constexpr int kMaxZoomOut = 4;

// What the page shows of the map and how it was moved.
struct MapPageView {
  MapView fitted;
  int zoom = 0;                  // steps from the fitted view
  double panX = 0, panY = 0;     // pixels of the fitted view's scale
  // The pan is applied at the fitted scale before the zoom, so a later zoom step leaves the stored
  // shift valid.
  MapView Current() const { return fitted.Panned(panX, panY).Zoomed(zoom); }
};

// The map area: rows 1 .. rows - 2, two pixels a row.
void DrawMap(Toolkit& tk, int page, const MapFile& map, const Itinerary& it, const PlaceReader& places,
             const PlaceCoordinates& coordinates, const MapPageView& pv) {
  Console& con = tk.console;
  const int columns = MaxColumn(tk) + 1;
  const int rows = MaxRow(tk) + 1;
  const int mapRows = std::max(1, rows - 2);
  // One town name at most per 160 cells, so that names do not crowd a small screen: 80 columns by
  // 23 map rows allow 11.
  const auto towns = static_cast<std::size_t>(std::max(1, columns * mapRows / 160));
  const RouteMapRaster raster =
      DrawRouteMap(it, places, map.placeCount, coordinates, pv.Current(), columns, mapRows * 2, towns);
  const std::vector<BlockCell> cells = HalfBlockRouteMap(raster);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int x = static_cast<int>(i % static_cast<std::size_t>(raster.width));
    // Cells come row by row, below the title row: with a width of 80, cell 165 goes to column 5,
    // row 3.
    const int y = 1 + static_cast<int>(i / static_cast<std::size_t>(raster.width));
    con.PutCell(page, x, y, MakeCell(cells[i].ch, cells[i].attr));
  }
  // The names in their colours on black, a town's place as a bullet.
  for (const PlacedLabel& l : PlaceLabels(raster, 1, 2)) {
    // A label without an ink of its own belongs to a town outside the route's list; it borrows the
    // colour of the listed places.
    const std::uint8_t attr = MapInkColour(l.ink == MapInk::kNone ? MapInk::kListed : l.ink);
    Write(con, page, l.column, 1 + l.row, l.name, attr, columns);
    // The bullet replaces a whole cell, hence both of its pixels must rank below the route in
    // MapInk; otherwise it would punch a gap into the route or a place mark.
    if (l.ink == MapInk::kNone && raster.At(l.markColumn, l.markRow * 2) < MapInk::kRoute &&
        raster.At(l.markColumn, l.markRow * 2 + 1) < MapInk::kRoute)
      con.PutCell(page, l.markColumn, 1 + l.markRow, MakeCell(kTownMark, attr));
  }
  // The legend: a block in each colour and what it stands for; the scale bar
  // at the right.
  const struct {
    MapInk ink;
    std::string_view text;
  } legend[] = {{MapInk::kStart, "Start"},
                {MapInk::kDestination, "Ziel"},
                {MapInk::kListed, "Orte der Liste"},
                {MapInk::kRoute, "Strecke"},
                {MapInk::kRoad, u8"Straßen"_cp}};
  Fill(con, page, rows - 1, kLegendAttr, columns);
  int x = 1;
  for (const auto& l : legend) {
    con.PutCell(page, x, rows - 1, MakeCell(kLegendBlock, MapInkColour(l.ink)));
    Write(con, page, x + 2, rows - 1, l.text, kLegendAttr, columns);
    // Block, blank, text and two blanks: "Start" at column 1 puts the next block at column 10.
    x += static_cast<int>(l.text.size()) + 4;
  }
  // The bar gets a quarter of the width at most, and no more than the legend leaves after 10
  // columns kept for its text and gaps: at 80 columns the legend ends at 58, so 12 cells remain.
  const ScaleBar bar = ChooseScaleBar(raster.kmPerPixel, std::min(columns / 4, columns - x - 10));
  // The two end pieces alone take 2 cells; a shorter bar is left out.
  if (bar.cells >= 2) {
    // Bar, blank and text end one column short of the right edge.
    const int at = columns - 2 - static_cast<int>(bar.text.size()) - bar.cells;
    std::string text(1, static_cast<char>(0xC3));
    text += std::string(static_cast<std::size_t>(bar.cells - 2), static_cast<char>(0xC4));
    text += static_cast<char>(0xB4);
    Write(con, page, at, rows - 1, text + " " + bar.text, kLegendAttr, columns);
  }
}

// Moves or zooms the view for a key of the page; false for a key that
// leaves it.
bool MoveView(MapPageView& pv, std::uint16_t key, int columns, int rows) {
  // A step of the arrows: about a quarter of the area in whole cells, at
  // the scale shown.
  const double scale = std::pow(2.0, -pv.zoom);
  // Pans are stored in pixels of the fitted view, so the step shrinks as the zoom grows. With 80
  // columns and 23 map rows at zoom 2, it is 20 * 0.25 = 5 across and 6 * 2 * 0.25 = 3 down, which
  // on the screen is still 20 columns and 6 rows.
  const double across = std::round(columns / 4.0) * scale, down = std::round(rows / 4.0) * 2 * scale;
  switch (key) {
    case kKeyLeft: case kKeyLeftE0: pv.panX -= across; return true;
    case kKeyRight: case kKeyRightE0: pv.panX += across; return true;
    case kKeyUp: case kKeyUpE0: pv.panY -= down; return true;
    case kKeyDown: case kKeyDownE0: pv.panY += down; return true;
    default: break;
  }
  // The low byte of the key code is its character. At the zoom limit the key still counts as one
  // of the page's, so it does not close the map.
  switch (static_cast<char>(key & 0xFF)) {
    case '+': pv.zoom = std::min(pv.zoom + 1, kMaxZoomIn); return true;
    case '-': pv.zoom = std::max(pv.zoom - 1, -kMaxZoomOut); return true;
    default: return false;
  }
}

void DrawTitle(Toolkit& tk, int page, const Itinerary& it, const PlaceReader& places, bool movable) {
  Console& con = tk.console;
  const int columns = MaxColumn(tk) + 1;
  const PlaceName start = places.ReadDisplayName(it.tripStart);
  std::string title = " Karte der Strecke " + start.str();
  // The destination is named only when the route list ends in a place; otherwise the title gives
  // just the start.
  if (it.routeTail != nullptr && it.routeTail->IsPlace())
    title += " - " + places.ReadDisplayName(it.routeTail->place).str();
  Fill(con, page, 0, kTitleAttr, columns);
  Write(con, page, 0, 0, title, kTitleAttr, columns);
  // The keys of the page, as long as the title leaves room for.
  const std::string_view hints[] = {u8"+ - Maßstab  Pfeile: Ausschnitt  andere Taste: zurück "_cp,
                                    u8"+ - Pfeile  Taste: zurück "_cp, u8"Taste: zurück "_cp};
  // Hints run from long to short and the first that fits is taken. Without a map the search begins
  // at the last one, which mentions neither moving nor zooming. If none fits, the title stands
  // alone.
  for (std::size_t i = movable ? 0 : 2; i < std::size(hints); ++i) {
    if (static_cast<int>(title.size() + hints[i].size()) >= columns) continue;
    Write(con, page, columns - static_cast<int>(hints[i].size()), 0, hints[i], kTitleAttr, columns);
    break;
  }
}

std::string CoordinatesMessage(const MapFile& map, CoordinatesStatus status) {
  // For a name without a path find_last_of gives npos, and npos + 1 is 0, so the whole name is
  // kept.
  const std::string base = map.baseName.substr(map.baseName.find_last_of("/\\") + 1);
  return status == CoordinatesStatus::kMissing
             ? "Die Karte " + base + " hat keine Koordinaten (" + base + std::string(kCoordinatesExtension) + " fehlt)."
             : "Die Koordinaten " + base + std::string(kCoordinatesExtension) +
                   (status == CoordinatesStatus::kOtherMap ? std::string(u8" gehören zu einer anderen Karte."_cp)
                                                           : std::string(" sind fehlerhaft."));
}

}  // namespace

void ShowRouteMapPage(Toolkit& tk, const MapFile& map, const Itinerary& it, const PlaceReader& places) {
  Console& con = tk.console;
  const int shownPage = ActivePage(tk);
  // The next video page when the mode has one; otherwise the shown page is
  // kept aside and put back.
  const bool ownPage = shownPage < MaxPage(tk);
  const int page = ownPage ? shownPage + 1 : shownPage;
  const int columns = MaxColumn(tk) + 1;
  const int rows = MaxRow(tk) + 1;
  std::vector<Cell> saved;
  // Hidden before any cell is read or written, and shown again only after the old screen is back.
  HideMouse(tk);
  if (!ownPage) {
    saved.reserve(static_cast<std::size_t>(columns * rows));
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) saved.push_back(con.GetCell(page, x, y));
  }
  // The ink's colour is shifted into the background half of the attribute, since the cells hold
  // blanks.
  for (int y = 0; y < rows; ++y) Fill(con, page, y, MapInkColour(MapInk::kNone) << 4, columns);

  PlaceCoordinates coordinates;
  std::string why;
  const CoordinatesStatus status = LoadPlaceCoordinates(map, coordinates, why);
  MapPageView pv;
  if (status == CoordinatesStatus::kOk) {
    int height = 0;
    // Two pixels to a text row, the same area DrawMap uses; a different size here would put the
    // fitted route off the picture's middle.
    pv.fitted = FitRouteView(it, map.placeCount, coordinates, columns, std::max(1, rows - 2) * 2, height);
  }
  // Loaded coordinates are not enough: a view without a positive scale cannot be drawn and leads
  // to the message as well.
  const bool drawn = status == CoordinatesStatus::kOk && pv.fitted.pixelsPerDegree > 0;
  DrawTitle(tk, page, it, places, drawn);
  if (!drawn) {
    const std::string text = CoordinatesMessage(map, status);
    const int x = std::max(0, (columns - static_cast<int>(text.size())) / 2);
    Write(con, page, x, rows / 2, text, kLegendAttr, columns);
  }
  // Switched only now, so the title and any message are already in place when the page appears.
  if (ownPage) SetActivePage(tk, page);
  // Without a map the condition stops before ReadKey, and the single wait after the loop keeps the
  // message on the screen.
  do {
    if (drawn) DrawMap(tk, page, map, it, places, coordinates, pv);
  } while (drawn && MoveView(pv, ReadKey(tk), columns, std::max(1, rows - 2)));
  if (!drawn) ReadKey(tk);
  if (ownPage) {
    SetActivePage(tk, shownPage);
  } else {
    // Same order as when saving, row by row, so cell (x, y) is at y * columns + x.
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) con.PutCell(page, x, y, saved[static_cast<std::size_t>(y * columns + x)]);
  }
  ShowMouse(tk);
}

}  // namespace kw
