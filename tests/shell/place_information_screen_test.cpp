// The place information through the program's services: F7 and Ctrl+F7 on
// the route input screen over the bundled map and its information files, a
// map without them, the window started at once as the lists open it, and
// the information index behind F4 on a help page.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "shell/program_services.h"
#include "shell/route_input_screen.h"
#include "shell/screen_fixture.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

// The information window (30, 4) .. (78, 10).
constexpr int kWx = 30, kWy = 4;

class PlaceInformationScreenTest : public ScreenTest {
 protected:
  // The bundled map with the information files the build made beside it.
  void LoadMapWithInformation() {
    const char* build = std::getenv("KW_BUILD_DIR");
    const std::string base = std::string(build != nullptr ? build : KW_BUILD_DIR_PATH) + "/data/kwdata";
    for (const char* ext : {".IDX", ".HLP"}) {
      std::ifstream in(base + ext, std::ios::binary);
      ASSERT_TRUE(in) << base << ext;
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ASSERT_TRUE(dir.WriteFile(std::string("kwdata") + ext, bytes));
    }
    LoadBundledMap();
    FillProgramServices(services, h.tk(), *state, screen);
  }
  void Run() { outcome = RouteInputScreen(h.tk(), *state, screen, services); }
  std::optional<RouteInputOutcome> outcome;
};

TEST_F(PlaceInformationScreenTest, CtrlF7TakesTheStartLineAndShowsThePage) {
  LoadMapWithInformation();
  // Ctrl+F7 on the start line: the window with the name; F1 and Shift+F1
  // reach the window's help; Return shows the page, Esc leaves it, Esc
  // closes the window; F1 back on the input screen.
  h.Type(u8"Graz").Keys({kKeyCtrlF7, kKeyF1, kKeyShiftF1, kKeyReturn, kKeyEsc, kKeyF1, kKeyEsc, kKeyF1, kKeyEsc, 'j'});
  Run();
  ASSERT_EQ(snaps.size(), 4u);
  const Snapshot& window = Snap(0);
  EXPECT_EQ(window.topic, "Informationen");
  EXPECT_EQ(window.Cells(kWx + 1, kWy + 3, 9), "Ort: Graz");
  EXPECT_NE(window.Row(24).find("F1 Hilfe  F4 Informationsindex  Esc Abbruch"), std::string::npos);
  EXPECT_EQ(Snap(1).section, 8);
  // After the page the window is still there, for another name.
  EXPECT_EQ(Snap(2).topic, "Informationen");
  EXPECT_EQ(Snap(2).Cells(kWx + 1, kWy + 3, 9), "Ort: Graz");
  EXPECT_EQ(Snap(3).topic, "Startort");
  EXPECT_FALSE(Snap(3).Shows("Anzeigen von Informationen"));
  EXPECT_FALSE(screen.openWindows.placeInfoOpen);
}

TEST_F(PlaceInformationScreenTest, StartedAtOnceItGivesBackThePageLeftLast) {
  LoadMapWithInformation();
  // The page of München opens at once; Esc leaves it and the window.
  h.Keys({kKeyEsc});
  EXPECT_EQ(services.placeInformationAtOnce(Utf8ToCp437(std::u8string_view(u8"München"))),
            Utf8ToCp437(std::u8string_view(u8"München")));
  // A place without a page: the window stays with its message until Esc.
  h.Keys({kKeyF1, kKeyEsc});
  EXPECT_EQ(services.placeInformationAtOnce("Abtenau"), "");
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(Snap(0).Shows(Screen(u8"keine Information verfügbar")));
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(PlaceInformationScreenTest, F7OnAMapWithoutInformationShowsOnlyTheMessage) {
  LoadMap({{"Aachen", {}}, {"Bonn", {}}});
  FillProgramServices(services, h.tk(), *state, screen);
  // F7: the message; F1 inside it asks for its page, a key closes it.
  h.Keys({kKeyF7, kKeyF1, ' ', kKeyF1, kKeyEsc, 'j'});
  Run();
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(Snap(0).topic, "Informationen");
  EXPECT_EQ(Snap(0).Cells(kWx + 10, kWy + 4, 27), Screen(u8"keine Information verfügbar"));
  EXPECT_EQ(Snap(0).Attr(kWx + 10, kWy + 4), 0x3C);
  EXPECT_FALSE(Snap(0).Shows("Ort:"));
  EXPECT_EQ(Snap(1).topic, "Startort");
  EXPECT_FALSE(Snap(1).Shows(Screen(u8"keine Information verfügbar")));
}

TEST_F(PlaceInformationScreenTest, TheViewersF4OpensTheInformationIndex) {
  LoadMap({{"Aachen", {}}});
  EXPECT_FALSE(state->help.openInformationIndex);
  FillProgramServices(services, h.tk(), *state, screen);
  EXPECT_TRUE(state->help.openInformationIndex);
  EXPECT_TRUE(services.placeInformation);
  EXPECT_TRUE(services.placeInformationAtOnce);
}

}  // namespace
}  // namespace kw::test
