// The dialog "Straßen meiden" on the virtual console: its rows as they are
// avoided now, and what accepting and cancelling leave.
#include <gtest/gtest.h>

#include "route/ui/avoid_dialog.h"
#include "shell/screen_fixture.h"
#include "support/screen_picture.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

class AvoidDialogTest : public ScreenTest {
 protected:
  bool Edit() { return EditRoadAvoidance(h.tk(), avoid); }
  RoadAvoidance avoid{.ferries = true};
};

TEST_F(AvoidDialogTest, ShowsTheFourClassesAsTheyAreAvoided) {
  h.Keys({kKeyF1, kKeyEsc});
  EXPECT_FALSE(Edit());
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].topic, "Straßen meiden");
  // Centred on the screen; a ticked box shows "J", an empty one "N".
  EXPECT_EQ(TextPicture(snaps[0], {16, 5, 49, 16}), Picture(u8R"(
╔[■]════════════ Straßen meiden ════════════════╗
║                                               ║
║                                               ║
║   [N] Autobahnen                              ║
║                                               ║
║   [J] Fähren                                  ║
║                                               ║
║   [N] langsame Straßen (unbefestigt, Pässe)   ║
║                                               ║
║   [N] Nebenstraßen                            ║
║                                               ║
║                                               ║
║     OK   ▄          Abbruch ▄                 ║
║   ▀▀▀▀▀▀▀▀          ▀▀▀▀▀▀▀▀▀                 ║
║                                               ║
╚═══════════════════════════════════════════════╝
)"));
  EXPECT_EQ(TextPicture(snaps[0], {0, 24, 80, 1}), R"(
 F1 Hilfe  Return Benutzen  Esc Abbruch
)");
}

TEST_F(AvoidDialogTest, ReturnTakesTheTickedClassesAndEscLeavesThemAlone) {
  // Alt+A and the space bar tick motorways; Alt+F and the space bar untick
  // the ferries.
  h.Keys({kKeyAltA, ' ', kKeyAltF, ' ', kKeyReturn});
  EXPECT_TRUE(Edit());
  EXPECT_EQ(avoid, (RoadAvoidance{.motorways = true}));
  h.Keys({kKeyAltN, ' ', kKeyEsc});
  EXPECT_FALSE(Edit());
  EXPECT_EQ(avoid, (RoadAvoidance{.motorways = true}));
}

}  // namespace
}  // namespace kw::test
