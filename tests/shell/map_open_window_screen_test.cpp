// The window for a map that is found but cannot be opened.
#include <gtest/gtest.h>

#include "shell/map_open_window.h"
#include "shell/screen_fixture.h"
#include "support/screen_picture.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

// Checks the window shown when a map file cannot be opened, first its look and then the answers it
// takes. The drawing tests open it and read the virtual console without running it, so they close
// it themselves. The answer tests queue clicks or keys, hand the control returned on opening to
// the run call, and expect true for another try and false for ending the program.
class MapOpenWindowTest : public ScreenTest {};

TEST_F(MapOpenWindowTest, ShowsTheMessageItsReasonAndTwoButtons) {
  OpenMapOpenFailureWindow(h.tk(), MapOpenStatus::kNoAccess);
  // Inner rectangle (10, 10) .. (70, 14), yellow on red, titled "Fehler".
  EXPECT_NE(h.Row(9).find(" Fehler "), std::string::npos);
  // The text is centred in the 61 inner columns: 39 characters leave 11 blanks on each side, and
  // the 37 of the reason below leave 12.
  EXPECT_EQ(h.Cells(10, 11, 61), Screen(u8"           Kartendatei kann nicht geöffnet werden.           "));
  EXPECT_EQ(h.Cells(10, 12, 61), Screen(u8"            Keine Leseberechtigung für die Datei.            "));
  EXPECT_EQ(h.AttrAt(12, 11), 0x4E);
  EXPECT_EQ(h.Cells(13, 13, 19), " Nochmal versuchen ");
  EXPECT_EQ(h.Cells(40, 13, 18), " Programm beenden ");
  CloseWindow(h.tk());
}

TEST_F(MapOpenWindowTest, TheWindowAsAPicture) {
  OpenMapOpenFailureWindow(h.tk(), MapOpenStatus::kNoAccess);
  // The area is one cell larger than the inner rectangle on each side, so that the frame is
  // compared too: columns 9 to 71, rows 9 to 15.
  EXPECT_EQ(TextPicture(h, {9, 9, 63, 7}), Picture(u8R"(
╔[■]═══════════════════════ Fehler ═══════════════════════════╗
║                                                             ║
║           Kartendatei kann nicht geöffnet werden.           ║
║            Keine Leseberechtigung für die Datei.            ║
║    Nochmal versuchen ▄        Programm beenden ▄            ║
║    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀            ║
╚═════════════════════════════════════════════════════════════╝
)"));
  // Yellow on red, the buttons yellow on green with their shadow.
  EXPECT_EQ(ColourPicture(h, {9, 12, 63, 2}, {{'y', 0x4E}, {'B', 0x2E}, {'s', 0x48}}), R"(
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
yyyyBBBBBBBBBBBBBBBBBBBsyyyyyyyBBBBBBBBBBBBBBBBBBsyyyyyyyyyyyyy
)");
  CloseWindow(h.tk());
}

struct Answer {
  const char* name;
  bool click;       // a click at (x, y), else the keys
  int x, y;
  // Left empty in the click cases, so the key loop then queues nothing.
  std::vector<std::uint16_t> keys;
  // The expected result: true to try again, false to end.
  bool again;
};

class MapOpenWindowAnswers : public MapOpenWindowTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(MapOpenWindowAnswers, EndOrTryAgain) {
  const Answer& a = GetParam();
  const Control* retry = OpenMapOpenFailureWindow(h.tk(), MapOpenStatus::kLocked);
  if (a.click) h.Click(a.x, a.y);
  for (std::uint16_t k : a.keys) h.Keys({k});
  EXPECT_EQ(RunMapOpenFailureWindow(h.tk(), retry), a.again);
  // The answer must come from the queued input, not from a script that has run dry.
  EXPECT_FALSE(h.ScriptRanOut());
  // The window is gone.
  EXPECT_EQ(h.Row(9).find("Fehler"), std::string::npos);
}

// The clicks land on row 13 inside the buttons, which cover columns 13 to 31 and 40 to 57; column
// 10 of row 9 is the close box's left bracket. Case names become part of the test names, so they
// must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Answers, MapOpenWindowAnswers,
    ::testing::Values(Answer{"ReturnOnTheFocusedRetry", false, 0, 0, {kKeyReturn}, true},
                      Answer{"TabAndReturnEnds", false, 0, 0, {kKeyTab, kKeyReturn}, false},
                      Answer{"ClickOnRetry", true, 15, 13, {}, true},
                      Answer{"ClickOnEnd", true, 45, 13, {}, false},
                      Answer{"CloseBox", true, 10, 9, {}, false},
                      // Esc and other keys only reach the window's controls.
                      Answer{"EscIsNoAnswer", false, 0, 0, {kKeyEsc, 'x', kKeyReturn}, true}),
    [](const ::testing::TestParamInfo<Answer>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kw::test
