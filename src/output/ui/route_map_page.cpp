/*
 * Fills one text page with a title row, the drawn route and a legend row, waits for a key and
 * brings the former screen back. The coordinates of the map decide what the middle holds: once
 * loaded, they go through DrawRouteMap and HalfBlockRouteMap into cells; otherwise a centred
 * sentence gives the reason. Drawing goes to a page that is not shown where there is one, else
 * over the shown page, whose cells are saved first and put back last.
 */
#include "output/ui/route_map_page.h"

#include <algorithm>
#include <string>

#include "map/place_coordinates.h"
#include "output/route_map.h"
#include "text/cp437.h"
#include "ui/console.h"
#include "ui/event.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {
namespace {

constexpr std::uint8_t kTitleAttr = 0x70;   // black on light grey
constexpr std::uint8_t kLegendAttr = 0x07;  // light grey on black
constexpr unsigned char kLegendBlock = 0xDB;

// Texts are in code page 437, one byte a cell, so the size of a string is also its width. What
// runs past the right edge is cut; x itself must not be negative.
void Write(Console& con, int page, int x, int y, std::string_view cp437, std::uint8_t attr, int columns) {
  for (std::size_t i = 0; i < cp437.size() && x + static_cast<int>(i) < columns; ++i)
    con.PutCell(page, x + static_cast<int>(i), y, MakeCell(static_cast<unsigned char>(cp437[i]), attr));
}

void Fill(Console& con, int page, int y, std::uint8_t attr, int columns) {
  for (int x = 0; x < columns; ++x) con.PutCell(page, x, y, MakeCell(' ', attr));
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
  HideMouse(tk);
  if (!ownPage) {
    saved.reserve(static_cast<std::size_t>(columns * rows));
    // Saved row by row, so cell (x, y) lies at y * columns + x, the index the restoring loop uses.
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) saved.push_back(con.GetCell(page, x, y));
  }
  // The shift moves the ink into the background half of the attribute, since a blank shows only
  // its background.
  for (int y = 0; y < rows; ++y) Fill(con, page, y, MapInkColour(MapInk::kNone) << 4, columns);

  const PlaceName start = places.ReadDisplayName(it.tripStart);
  std::string title = " Karte der Strecke " + start.str();
  if (it.routeTail != nullptr && it.routeTail->IsPlace())
    title += " - " + places.ReadDisplayName(it.routeTail->place).str();
  Fill(con, page, 0, kTitleAttr, columns);
  Write(con, page, 0, 0, title, kTitleAttr, columns);
  const std::string_view back = u8"Taste: zurück "_cp;
  // The hint is left out unless at least one column stays free between it and the title.
  if (static_cast<int>(title.size() + back.size()) < columns)
    Write(con, page, columns - static_cast<int>(back.size()), 0, back, kTitleAttr, columns);

  PlaceCoordinates coordinates;
  std::string why;
  const CoordinatesStatus status = LoadPlaceCoordinates(map, coordinates, why);
  if (status == CoordinatesStatus::kOk) {
    // A text row holds two raster rows: 25 rows less title and legend give 23 * 2 = 46.
    const RouteMapRaster raster =
        DrawRouteMap(it, places, map.placeCount, coordinates, columns, std::max(1, rows - 2) * 2);
    const std::vector<BlockCell> cells = HalfBlockRouteMap(raster);
    // An odd raster height still takes a whole last row. 30 raster rows on a screen of 25 lines
    // need 15, so top is 1 + (23 - 15) / 2 = 5.
    const int top = 1 + (rows - 2 - (raster.height + 1) / 2) / 2;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int x = static_cast<int>(i % static_cast<std::size_t>(raster.width));
      const int y = top + static_cast<int>(i / static_cast<std::size_t>(raster.width));
      con.PutCell(page, x, y, MakeCell(cells[i].ch, cells[i].attr));
    }
    // The legend: a block in each colour and what it stands for.
    const struct {
      MapInk ink;
      std::string_view text;
    } legend[] = {{MapInk::kStart, "Start"},
                  {MapInk::kDestination, "Ziel"},
                  {MapInk::kListed, "Orte der Liste"},
                  {MapInk::kRoute, "Strecke"},
                  {MapInk::kRoad, u8"Straßen"_cp}};
    int x = 1;
    for (const auto& l : legend) {
      con.PutCell(page, x, rows - 1, MakeCell(kLegendBlock, MapInkColour(l.ink)));
      Write(con, page, x + 2, rows - 1, l.text, kLegendAttr, columns);
      // Block, gap, text and two blanks: "Start" at column 1 puts the next block at 1 + 5 + 4 =
      // 10.
      x += static_cast<int>(l.text.size()) + 4;
    }
  } else {
    // Without a path separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the
    // whole name.
    const std::string base = map.baseName.substr(map.baseName.find_last_of("/\\") + 1);
    const std::string text = status == CoordinatesStatus::kMissing
                                 ? "Die Karte " + base + " hat keine Koordinaten (" + base +
                                       std::string(kCoordinatesExtension) + " fehlt)."
                                 : "Die Koordinaten " + base + std::string(kCoordinatesExtension) +
                                       (status == CoordinatesStatus::kOtherMap
                                            ? std::string(u8" gehören zu einer anderen Karte."_cp)
                                            : std::string(" sind fehlerhaft."));
    // A text wider than the screen begins in column 0 and loses its end.
    const int x = std::max(0, (columns - static_cast<int>(text.size())) / 2);
    Write(con, page, x, rows / 2, text, kLegendAttr, columns);
  }

  if (ownPage) SetActivePage(tk, page);
  ReadKey(tk);
  if (ownPage) {
    SetActivePage(tk, shownPage);
  } else {
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) con.PutCell(page, x, y, saved[static_cast<std::size_t>(y * columns + x)]);
  }
  ShowMouse(tk);
}

}  // namespace kw
