// Key K on the route display: the route on a map on a video page of its own,
// in half blocks of the map colours with a title and a legend; any key
// returns to the itinerary as it was. A map without coordinates says so.
#include <gtest/gtest.h>

#include "map/place_coordinates.h"
#include "output/route_map.h"
#include "output/ui/route_screen.h"
#include "route/route_search.h"
#include "search/map_place_source.h"
#include "shell/screen_fixture.h"
#include "support/itinerary_lines.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

// Five places along the B1 from west to east, 10 km apart.
std::vector<MapWriterPlace> Row() {
  std::vector<MapWriterPlace> places;
  for (int k = 1; k <= 5; ++k) {
    MapWriterPlace p{"Ort " + std::to_string(k), {}};
    if (k > 1) p.connections.push_back({static_cast<PlaceId>(k - 1), 1000, 10, "B1"});
    if (k < 5) p.connections.push_back({static_cast<PlaceId>(k + 1), 1000, 10, "B1"});
    places.push_back(p);
  }
  return places;
}

class RouteMapPageTest : public ScreenTest {
 protected:
  void SetUp() override {
    LoadMap(Row());
    coordinates.checksum = PlaceNameChecksum(state->map);
    for (int k = 0; k < 5; ++k) coordinates.positions.push_back(GeoFromDegrees(50.0, 10.0 + 0.14 * k));
  }

  void Show(PlaceId start, PlaceId destination) {
    ASSERT_TRUE(RouteSearch(state->map, state->settings, screen.weights, state->route, start, destination));
    const MapPlaceSource places(state->map);
    PlaceSelection selection{places, state->settings.search, state->mapBaseName + ".CHG", state->settings.windows,
                             state->quitRequested};
    RouteScreenContext context{state->map, state->settings, screen.weights, state->route, state->quitRequested,
                               selection, services};
    ShowRoute(h.tk(), context, start, destination);
  }

  // Cells of video page `page`, row y, as CP437 text.
  std::string PageRow(int page, int y) {
    std::string row;
    for (int x = 0; x < h.console().Columns(); ++x) row += static_cast<char>(CellChar(h.console().GetCell(page, x, y)));
    return row;
  }
  int CountAttr(int page, std::uint8_t fg) {
    int n = 0;
    for (int y = 1; y < h.console().Rows() - 1; ++y)
      for (int x = 0; x < h.console().Columns(); ++x) {
        const Cell c = h.console().GetCell(page, x, y);
        n += (CellAttr(c) & 0x0F) == fg && CellChar(c) != ' ' ? 1 : 0;
      }
    return n;
  }

  // The map page after K and `keys` on the route display (then a key that
  // leaves the page and Esc, which leaves the display), as CP437 rows.
  std::vector<std::string> PageAfter(std::initializer_list<std::uint16_t> keys) {
    h.Keys({'K'});
    for (const std::uint16_t key : keys) h.Keys({key});
    h.Keys({kKeyEsc, kKeyEsc});
    Show(1, 4);
    std::vector<std::string> rows;
    for (int y = 0; y < h.console().Rows(); ++y) rows.push_back(PageRow(1, y));
    return rows;
  }
  static std::string Cp437(std::u8string_view text) { return Utf8ToCp437(text); }

  PlaceCoordinates coordinates;
};

TEST_F(RouteMapPageTest, KeyKShowsTheRouteOnItsOwnPageAndAnyKeyReturns) {
  ASSERT_TRUE(dir.WriteFile("testmap.GEO", EncodeCoordinates(coordinates)));
  h.Keys({kKeyF1, 'K', 'x', kKeyF1, 'k', kKeyReturn, kKeyF1, kKeyEsc});
  Show(1, 4);
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(h.console().DisplayPage(), 0);
  // The itinerary is as it was after each visit to the map, and Return on the
  // map page did not continue the route.
  EXPECT_EQ(snaps[1].rows, snaps[0].rows);
  EXPECT_EQ(snaps[1].attrs, snaps[0].attrs);
  EXPECT_EQ(snaps[2].rows, snaps[0].rows);
  EXPECT_EQ(snaps[0].topic, "Ausgabe");
  // The map page as it was left on video page 1.
  EXPECT_EQ(PageRow(1, 0).substr(0, 33), " Karte der Strecke Ort 1 - Ort 4 ");
  EXPECT_NE(PageRow(1, 0).find(Utf8ToCp437(std::u8string_view(u8"Taste: zurück"))), std::string::npos);
  EXPECT_EQ(CellAttr(h.console().GetCell(1, 1, 0)), 0x70);
  const std::string legend = PageRow(1, h.console().Rows() - 1);
  EXPECT_EQ(legend.substr(0, 56), Utf8ToCp437(std::u8string_view(u8" █ Start  █ Ziel  █ Orte der Liste  █ Strecke  █ Straßen")));
  EXPECT_EQ(CellAttr(h.console().GetCell(1, 1, h.console().Rows() - 1)), kMapColourStart);
  EXPECT_EQ(CellAttr(h.console().GetCell(1, 10, h.console().Rows() - 1)), kMapColourDestination);
  // One start, one destination, each with its name ("Ort 1": four
  // characters and a blank); the route in yellow between them; the road on
  // to Ort 5 in grey (a background colour).
  EXPECT_EQ(CountAttr(1, kMapColourStart), 1 + 4);
  EXPECT_EQ(CountAttr(1, kMapColourDestination), 1 + 4);
  EXPECT_GT(CountAttr(1, kMapColourRoute), 30);
  int grey = 0;
  for (int y = 1; y < h.console().Rows() - 1; ++y)
    for (int x = 0; x < h.console().Columns(); ++x) {
      const Cell c = h.console().GetCell(1, x, y);
      grey += CellAttr(c) >> 4 == kMapColourRoad || ((CellAttr(c) & 0x0F) == kMapColourRoad && CellChar(c) != ' ');
    }
  EXPECT_GE(grey, 3);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RouteMapPageTest, NamesTheEndsAndTheTownsAndShowsAScaleBar) {
  ASSERT_TRUE(dir.WriteFile("testmap.GEO", EncodeCoordinates(coordinates)));
  const std::vector<std::string> rows = PageAfter({});
  // Above the route: the start's name in green, the destination's in red,
  // the towns between them in white; the route and the road on to Ort 5
  // below them; at the bottom right a bar of 5 km (11 cells of 0.45 km).
  EXPECT_EQ(rows[0], Cp437(u8" Karte der Strecke Ort 1 - Ort 4                      + - Pfeile  Taste: zurück "));
  EXPECT_EQ(rows[11], "      Ort 1                  Ort 2                  Ort 3                  Ort 4");
  EXPECT_EQ(rows[12], "     " + std::string(75, '\xDF'));
  EXPECT_EQ(rows[24].substr(56), Cp437(u8"       ├─────────┤ 5 km "));
  EXPECT_EQ(CellAttr(h.console().GetCell(1, 6, 11)), kMapColourStart);
  EXPECT_EQ(CellAttr(h.console().GetCell(1, 75, 11)), kMapColourDestination);
  EXPECT_EQ(CellAttr(h.console().GetCell(1, 29, 11)), kMapColourListed);
  EXPECT_EQ(CellAttr(h.console().GetCell(1, 79, 12)), kMapColourRoad) << "the road on to Ort 5";
  EXPECT_EQ(CellAttr(h.console().GetCell(1, 40, 12)), kMapColourRoute);
}

TEST_F(RouteMapPageTest, PlusAndMinusZoomTheArrowsMoveAndTheRouteStaysDrawn) {
  ASSERT_TRUE(dir.WriteFile("testmap.GEO", EncodeCoordinates(coordinates)));
  const std::vector<std::string> fitted = PageAfter({});
  // Twice as close: the bar is 2 km (9 cells of 0.23 km); the route runs across the whole width,
  // the start and the destination are out of view.
  const std::vector<std::string> closer = PageAfter({'+'});
  EXPECT_NE(closer[24].find(Cp437(u8"├───────┤ 2 km")), std::string::npos) << closer[24];
  EXPECT_EQ(closer[12], std::string(80, '\xDF'));
  EXPECT_EQ(CountAttr(1, kMapColourStart), 0);
  // Plus then minus is the fitted view again; minus alone is twice as far.
  EXPECT_EQ(PageAfter({'+', '-'}), fitted);
  const std::vector<std::string> farther = PageAfter({'-'});
  EXPECT_NE(farther[24].find(Cp437(u8"├─────────┤ 10 km")), std::string::npos) << farther[24];
  EXPECT_EQ(CountAttr(1, kMapColourStart), 1 + 4);
  // Right moves the view a quarter of the width east: the route and its
  // names move 20 columns west; down moves the route up 12 pixels (6 rows).
  const std::vector<std::string> east = PageAfter({kKeyRight});
  EXPECT_EQ(east[11].substr(0, 60), fitted[11].substr(20, 60));
  EXPECT_EQ(east[12].substr(0, 55), std::string(55, '\xDF'));
  const std::vector<std::string> south = PageAfter({kKeyDownE0});
  EXPECT_EQ(south[5], fitted[11]);
  EXPECT_EQ(south[6], fitted[12]);
  EXPECT_EQ(PageAfter({kKeyLeft, kKeyRightE0, kKeyUp, kKeyDown}), fitted);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(RouteMapPageTest, TheStreckeMenuAndTheKeyHintOpenThePage) {
  // Strecke, "Karte zeigen": the map page, which a key leaves; then a click on
  // the key hint "K Plan" opens it again.
  ASSERT_TRUE(dir.WriteFile("testmap.GEO", EncodeCoordinates(coordinates)));
  h.Keys({kKeyF1, kKeyAltT, 'z', 'x', kKeyF1});
  Then([this] {
    h.console().PutCell(1, 1, 0, MakeCell(static_cast<unsigned char>('#'), 0x70));
    const std::size_t at = snaps.back().Row(24).find("K Plan");
    ASSERT_NE(at, std::string::npos);
    // The page the click opens is left by the Esc of the ended script.
    h.Click(static_cast<int>(at), 24);
  });
  Show(1, 4);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(RTrim(snaps[0].Row(24)), " F1 Hilfe  F4 Kosten  P Drucken  Ret Weiter  Esc Neueingabe  K Plan");
  // The page drawn anew after the click (the mark put on it is gone).
  EXPECT_EQ(PageRow(1, 0).substr(0, 33), " Karte der Strecke Ort 1 - Ort 4 ");
  EXPECT_EQ(snaps[1].rows, snaps[0].rows);
  EXPECT_EQ(h.console().DisplayPage(), 0);
}

TEST_F(RouteMapPageTest, WithoutCoordinatesThePageSaysSo) {
  h.Keys({'K', kKeyEsc, kKeyF1, kKeyEsc});
  Show(1, 3);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(snaps[0].Shows("Ort 3"));
  bool said = false;
  for (int y = 0; y < h.console().Rows(); ++y)
    said = said || PageRow(1, y).find("Die Karte testmap hat keine Koordinaten (testmap.GEO fehlt).") != std::string::npos;
  EXPECT_TRUE(said);
  // Esc on the map page returned to the itinerary, not to the input screen.
  EXPECT_FALSE(state->quitRequested);
}

TEST_F(RouteMapPageTest, CoordinatesOfAnotherMapAreNotDrawn) {
  PlaceCoordinates other = coordinates;
  other.checksum ^= 1;
  ASSERT_TRUE(dir.WriteFile("testmap.GEO", EncodeCoordinates(other)));
  h.Keys({'k', kKeyEsc, kKeyEsc});
  Show(1, 3);
  bool said = false;
  for (int y = 0; y < h.console().Rows(); ++y)
    said = said || PageRow(1, y).find(Utf8ToCp437(std::u8string_view(u8"Die Koordinaten testmap.GEO gehören zu einer anderen Karte."))) !=
                       std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_EQ(CountAttr(1, kMapColourRoute), 0);
}

}  // namespace
}  // namespace kw::test
