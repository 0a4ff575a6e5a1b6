// The standard dialogs as they wait for input: their windows, buttons, key
// hints and cursor as pictures of the screen.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"
#include "support/waiting_screen.h"
#include "text/cp437.h"
#include "ui/check_list_dialog.h"
#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace kw {
namespace {

using test::Picture;
using test::ScreenWhileWaiting;
using test::WaitingScreen;

// Each test gets a fresh harness and a layout holding the remembered positions of three dialogs. A
// stored position is the first cell inside the frame, so the frame starts one column to its left
// and one row above it: 19,16 gives a picture from 18,15. Changing a position here moves the
// matching rectangle and cursor expectations too.
class DialogPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    layout.Store(WindowSlot::kAskYesNo, 19, 16);
    layout.Store(WindowSlot::kAskFileName, 10, 8);
    layout.Store(WindowSlot::kConfirmOverwrite, 4, 14);
  }
  // The slot's byte holds the column and the next byte the row. WindowPos refers to these two
  // bytes instead of copying them, so layout must outlive the dialog that gets the result.
  WindowPos Pos(WindowSlot slot) { return {layout.bytes[SlotOffset(slot)], layout.bytes[SlotOffset(slot) + 1]}; }
  UiHarness h;
  WindowLayout layout;
};

TEST_F(DialogPictures, AskYesNo) {
  // The rectangle is column, row, width and height. The window spans columns 19 to 57, its frame
  // 18 to 58, and the width of 42 adds one column outside the frame, so a dialog drawn too wide
  // would show.
  const WaitingScreen shot = ScreenWhileWaiting(h, {18, 15, 42, 7}, [&] {
    AskYesNo(h.tk(), Pos(WindowSlot::kAskYesNo), "Programm beenden ?", "Programm beenden", "Weiter machen");
  });
  EXPECT_EQ(shot.text, Picture(u8R"(
╔[■]════════════════════════════════════╗
║                                       ║
║          Programm beenden ?           ║
║                                       ║
║           Ja   ▄       Nein  ▄        ║
║         ▀▀▀▀▀▀▀▀      ▀▀▀▀▀▀▀▀        ║
╚═══════════════════════════════════════╝
)"));
  // The h cells are the letters J and N, which also answer as keys; s is the shadow right of and
  // below a button. The final dot of each row is the column outside the frame.
  EXPECT_EQ(shot.colours, R"(
ccccccccccccccccccccccccccccccccccccccccc.
ccccccccccccccccccccccccccccccccccccccccc.
ccccccccccccccccccccccccccccccccccccccccc.
ccccccccccccccccccccccccccccccccccccccccc.
cccccccccBBBhBBBBscccccBBhBBBBBsccccccccc.
ccccccccccssssssssccccccssssssssccccccccc.
ccccccccccccccccccccccccccccccccccccccccc.
)");
  // A hint is its key with a space on both sides, then its label and one more space. The J hint
  // takes 3 + 17 cells, so the N hint starts at column 20.
  EXPECT_EQ(shot.hints, Picture(u8R"(
 J Programm beenden  N Weiter machen
)"));
  EXPECT_EQ(shot.hintColours, R"(
gggyyyyyyyyyyyyyyyyygggyyyyyyyyyyyyyy-------------------------------------------
)");
  // Column and row come first, then the cursor's first and last line. The first button starts at
  // column 27 and the cursor rests on its second cell, 28, so the picture also proves that Ja has
  // the focus at the start.
  EXPECT_EQ(shot.cursor, "28,19 16-17");
}

// Both labels are longer than 20 characters and are cut there without any mark: "Programm jetzt
// sofort beenden" keeps "Programm jetzt sofor". The second hint moves right to column 24, directly
// after the cut one.
TEST_F(DialogPictures, AskYesNoCutsItsHints) {
  const WaitingScreen shot = ScreenWhileWaiting(h, {18, 15, 42, 7}, [&] {
    AskYesNo(h.tk(), Pos(WindowSlot::kAskYesNo), "Programm beenden ?", "Programm jetzt sofort beenden",
             "Mit der Arbeit weiter machen");
  });
  EXPECT_EQ(shot.hints, R"(
 J Programm jetzt sofor  N Mit der Arbeit weite
)");
}

// The file-name dialog after a few keys: the field as they leave it, and the
// cursor where and as they leave it (a line in insert mode, half a cell in
// overwrite mode), even after the program hid it.
struct AskFileNameCase {
  const char* name;
  bool cursorHiddenBefore;
  std::vector<std::uint16_t> keys;
  std::u8string_view fieldRow;
  const char* cursor;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name; without it,
// a failure would show the raw bytes of the struct.
void PrintTo(const AskFileNameCase& c, std::ostream* out) { *out << c.name; }

// Test comes in through DialogPictures, so the parameter is added with WithParamInterface;
// TestWithParam would bring in a second Test base.
class AskFileNamePictures : public DialogPictures, public ::testing::WithParamInterface<AskFileNameCase> {};

TEST_P(AskFileNamePictures, Dialog) {
  const AskFileNameCase& c = GetParam();
  // The expected cursor is visible although it is hidden here, so the dialog has to switch it on
  // itself.
  if (c.cursorHiddenBefore) HideCursor(h.tk());
  // The keys are queued before the dialog opens, and it works through them before the picture is
  // taken.
  for (const std::uint16_t key : c.keys) h.Keys({key});
  const WaitingScreen shot = ScreenWhileWaiting(h, {9, 7, 64, 7}, [&] {
    AskFileName(h.tk(), Pos(WindowSlot::kAskFileName), "Route speichern", "kwroute.txt", "Route speichern");
  });
  // The picture is joined from three parts. Every raw string begins with a line break, and
  // substr(1) drops it from the second and third part, which would otherwise leave blank rows in
  // the middle.
  EXPECT_EQ(shot.text, Picture(u8R"(
╔[■]═══════════════════ Route speichern ══════════════════════╗
║                                                             ║
)") + Picture(c.fieldRow).substr(1) + Picture(u8R"(
║                                                             ║
║          Speichern  ▄                     Abbruch   ▄       ║
║         ▀▀▀▀▀▀▀▀▀▀▀▀▀                   ▀▀▀▀▀▀▀▀▀▀▀▀▀       ║
╚═════════════════════════════════════════════════════════════╝
)").substr(1));
  EXPECT_EQ(shot.colours, R"(
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc.
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc.
cccccccccccccyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyc.
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc.
cccccccccBBBBBBBBBBBBBsccccccccccccccccccBBBBBBBBBBBBBscccccccc.
ccccccccccssssssssssssscccccccccccccccccccssssssssssssscccccccc.
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc.
)");
  EXPECT_EQ(shot.hints, Picture(u8R"(
 F1 Hilfe  Return Speichern  Esc Abbruch
)"));
  EXPECT_EQ(shot.hintColours, R"(
ggggyyyyyyggggggggyyyyyyyyyygggggyyyyyyyy---------------------------------------
)");
  EXPECT_EQ(shot.cursor, c.cursor);
}

// The field starts at column 22, so the cursor stands at 33 behind the 11 characters of the
// proposal. Two steps left give 31, and the inserted x pushes the rest right and leaves the cursor
// at 32. In the second case Home brings it back to 22. The names become part of the test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    DialogPictures, AskFileNamePictures,
    ::testing::Values(AskFileNameCase{"WithTheCursorInItsField", true, {kKeyLeft, kKeyLeft, 'x'},
                                      u8R"(
║ Dateiname: kwroute.txxt                                     ║
)", "32,9 17-17"},
                      AskFileNameCase{"InOverwriteMode", false, {kKeyIns, kKeyHome}, u8R"(
║ Dateiname: kwroute.txt                                      ║
)", "22,9 15-17"}),
    [](const ::testing::TestParamInfo<AskFileNameCase>& c) { return std::string(c.param.name); });

// The window is 71 columns wide inside its frame. The message has 33 characters and starts at (71
// - 33) / 2 = 19; the odd cell is left on its right.
TEST_F(DialogPictures, ConfirmOverwrite) {
  const WaitingScreen shot = ScreenWhileWaiting(h, {3, 13, 74, 7}, [&] {
    ConfirmOverwrite(h.tk(), Pos(WindowSlot::kConfirmOverwrite), "ROUTE.TXT", "Datei speichern");
  });
  EXPECT_EQ(shot.text, Picture(u8R"(
╔[■]════════════════════════════ Problem ═══════════════════════════════╗
║                                                                       ║
║                   Datei ROUTE.TXT existiert bereits                   ║
║                                                                       ║
║         Überschreiben ▄                  Abbruch  ▄                   ║
║         ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀                 ▀▀▀▀▀▀▀▀▀▀▀                   ║
╚═══════════════════════════════════════════════════════════════════════╝
)"));
  EXPECT_EQ(shot.colours, R"(
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc.
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc.
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc.
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc.
cccccccccBBBBBBBBBBBBBBBsccccccccccccccccBBBBBBBBBBBscccccccccccccccccccc.
ccccccccccssssssssssssssscccccccccccccccccssssssssssscccccccccccccccccccc.
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc.
)");
  EXPECT_EQ(shot.hints, Picture(u8R"(
 F1 Hilfe  Return Überschreiben  Esc Abbruch
)"));
  EXPECT_EQ(shot.hintColours, R"(
ggggyyyyyyggggggggyyyyyyyyyyyyyygggggyyyyyyyy-----------------------------------
)");
  EXPECT_EQ(shot.cursor, "13,17 16-17");
}

// WaitAcknowledge draws no window of its own: the caller opens it first, and the dialog waits on
// whatever is active. That is why SetUp stores nothing for kProgramInfo.
TEST_F(DialogPictures, WaitAcknowledge) {
  OpenWindow(h.tk(), 20, 5, 40, 7, 15, 3, "Info");
  const WaitingScreen shot =
      ScreenWhileWaiting(h, {19, 4, 24, 5}, [&] { WaitAcknowledge(h.tk(), Pos(WindowSlot::kProgramInfo), "Info-Fenster"); });
  EXPECT_EQ(shot.text, Picture(u8R"(
╔[■]════ Info ════════╗
║                     ║
║                     ║
║                     ║
╚═════════════════════╝
)"));
  EXPECT_EQ(shot.colours, R"(
ccccccccccccccccccccccc.
ccccccccccccccccccccccc.
ccccccccccccccccccccccc.
ccccccccccccccccccccccc.
ccccccccccccccccccccccc.
)");
  // No hints are set for this wait. The row below shows dots, the mark of cells outside a window,
  // and not the dashes that fill the rest of a hint line.
  EXPECT_EQ(shot.hints, Picture(u8R"(

)"));
  EXPECT_EQ(shot.hintColours, R"(
................................................................................
)");
  EXPECT_EQ(shot.cursor, "hidden");
}

// The text has 35 characters and starts 7 cells into a box 51 wide, which leaves 9 on its right.
TEST_F(DialogPictures, ShowSaveError) {
  EXPECT_EQ(ScreenWhileWaiting(h, test::kMessageBoxArea, [&] { ShowSaveError(h.tk()); }),
            test::MessageBoxPicture(u8"║       Fehler!  Daten nicht abgespeichert!         ║"));
}

// The menu bar is set to be always shown, yet row 0 must be blank while the dialog waits. The
// screen is cleared in a known colour first, so that anything left of the bar would stand out in
// the pictures.
TEST_F(DialogPictures, CheckListDialogTakesTheMenuBarOff) {
  SetColors(h.tk(), 7, 0);
  ClearScreen(h.tk(), ' ');
  MenuBar bar = MenuTemplate;
  bar.alwaysShown = true;
  bar.menus[0].title = "~Datei";
  SetMenuBar(h.tk(), bar);
  // The first letter is kept apart from the rest of the label because it is drawn in its own
  // colour, the l cells below. The flag is the answer: true shows as J, false as N.
  std::array<CheckListRow, 2> rows = {{{'A', "utobahn meiden", kKeyAltA, true}, {'F', u8"ähren meiden"_cp, kKeyAltF, false}}};
  // The third and fourth numbers are added to the position to give the last cell inside: columns
  // 10 to 40 and rows 5 to 12, with the frame one cell further out on each side.
  const CheckListDialog dialog{10, 5, 30, 7, "Meiden", "Meiden", 6};
  // One step down moves the cursor from the box on row 7 to the one on row 9, between its brackets
  // at column 14, and leaves both answers as they were.
  h.Keys({kKeyDown});
  int x = 0;
  int y = 0;
  const WaitingScreen shot = ScreenWhileWaiting(h, {0, 0, 42, 14}, [&] { RunCheckListDialog(h.tk(), dialog, rows, x, y); });
  EXPECT_EQ(shot.text, Picture(u8R"(




         ╔[■]════════ Meiden ════════════╗
         ║                               ║
         ║                               ║
         ║   [J] Autobahn meiden         ║
         ║                               ║
         ║   [N] Fähren meiden           ║
         ║                               ║
         ║     OK   ▄          Abbruch ▄ ║
         ║   ▀▀▀▀▀▀▀▀          ▀▀▀▀▀▀▀▀▀ ║
         ╚═══════════════════════════════╝
)"));
  EXPECT_EQ(shot.colours, R"(
..........................................
..........................................
..........................................
..........................................
.........ccccccccccccccccccccccccccccccccc
.........ccccccccccccccccccccccccccccccccc
.........ccccccccccccccccccccccccccccccccc
.........ccccwwwclcccccccccccccccccccccccc
.........ccccccccccccccccccccccccccccccccc
.........ccccwwwclcccccccccccccccccccccccc
.........ccccccccccccccccccccccccccccccccc
.........cccBBBBBBBBscccccccccBBBBBBBBBscc
.........ccccssssssssccccccccccssssssssscc
.........ccccccccccccccccccccccccccccccccc
)");
  EXPECT_EQ(shot.hints, Picture(u8R"(
 F1 Hilfe  Return Benutzen  Esc Abbruch
)"));
  EXPECT_EQ(shot.hintColours, R"(
ggggyyyyyyggggggggyyyyyyyyygggggyyyyyyyy----------------------------------------
)");
  EXPECT_EQ(shot.cursor, "14,9 16-17");
}

}  // namespace
}  // namespace kw
