// The small settings dialogs as they wait for input: their windows, fields,
// buttons and key hints as pictures of the screen.
#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "settings/ui/cost_dialog.h"
#include "settings/ui/output_options_dialog.h"
#include "settings/ui/printer_dialog.h"
#include "settings/ui/screen_mode_dialog.h"
#include "settings/ui/settings_files_ui.h"
#include "support/temp_dir.h"
#include "support/waiting_screen.h"
#include "text/cp437.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw::test {
namespace {

// Opens the small settings dialogs on a virtual console, stops them where they wait for input and
// compares what the screen shows at that moment. The fixture fills one Settings object with
// defaults and with a window layout for the console's height. A test hands ScreenWhileWaiting an
// area and a closure that runs the dialog, so input meant for the dialog has to be queued on h
// before that call. Text, colours, key hints and cursor of a dialog are compared one by one, which
// tells a moved field from a changed colour; the message boxes are compared in one piece.
class SettingsDialogPictures : public ::testing::Test {
 protected:
  // One number sets both the height of the console and the height the layout is made for. If the
  // two differed, windows would be placed for a screen of another size. The default of 25 also
  // lets the fixture be built without arguments, as TEST_F requires.
  explicit SettingsDialogPictures(int rows = 25) : h(80, rows) {
    DefaultSettings(settings);
    // The window positions depend on the number of rows, so the layout gets its own call with that
    // number after the general defaults.
    DefaultWindowLayout(settings.windows, rows);
  }
  UiHarness h;
  Settings settings;
};

TEST_F(SettingsDialogPictures, PrinterCodes) {
  // The literal is in two parts because a hex escape swallows all hex digits that follow it, and E
  // is one. Its two bytes are 27 and 69, which is why the field for Fettdruck reads 27,69 in the
  // picture.
  settings.printer.boldOn = ShortStr<4>("\x1B" "E");
  // The area starts at the top left corner and is 80 columns by 24 rows. The 25th row holds the
  // key hints and is compared apart from it, through hints and hintColours.
  const WaitingScreen shot = ScreenWhileWaiting(h, {0, 0, 80, 24}, [&] { EditPrinterCodes(h.tk(), settings); });
  // Columns and rows count from 0, so the frame's corner is at column 7, row 2. A code appears as
  // the decimal values of its bytes with commas between them: 27,45,1 is a code of three bytes.
  EXPECT_EQ(shot.text, Picture(u8R"(


       ╔[■]═══════ Druckeranpassung ══════════╗
       ║                                      ║
       ║ [N] nach Druck Form Feed ausgeben    ║
       ║                                      ║
       ║                                      ║
       ║ Codes für Druckformatierung:         ║
       ║ Fettdruck:         27,69             ║
       ║ Fettdruck aus:     27,70             ║
       ║ Unterstreichen:    27,45,1           ║
       ║ Unterstreichen aus:27,45,0           ║
       ║                                      ║
       ║      OK   ▄         Abbruch ▄        ║
       ║    ▀▀▀▀▀▀▀▀         ▀▀▀▀▀▀▀▀▀        ║
       ╚══════════════════════════════════════╝








)"));
  // Each letter is the colour of the cell at the same place in the text picture. Here c lies on
  // the window, w on the switch, y on the code fields, B on a button and s on its shadow, with
  // dots outside the window. OK covers columns 11 to 18; its shadow takes column 19 beside it and
  // columns 12 to 19 on the row below, one cell further right than the button.
  EXPECT_EQ(shot.colours, R"(
................................................................................
................................................................................
.......cccccccccccccccccccccccccccccccccccccccc.................................
.......cccccccccccccccccccccccccccccccccccccccc.................................
.......ccwwwccccccccccccccccccccccccccccccccccc.................................
.......cccccccccccccccccccccccccccccccccccccccc.................................
.......cccccccccccccccccccccccccccccccccccccccc.................................
.......cccccccccccccccccccccccccccccccccccccccc.................................
.......cccccccccccccccccccccyyyyyyyyyyyyyyyyccc.................................
.......cccccccccccccccccccccyyyyyyyyyyyyyyyyccc.................................
.......cccccccccccccccccccccyyyyyyyyyyyyyyyyccc.................................
.......cccccccccccccccccccccyyyyyyyyyyyyyyyyccc.................................
.......cccccccccccccccccccccccccccccccccccccccc.................................
.......ccccBBBBBBBBsccccccccBBBBBBBBBsccccccccc.................................
.......cccccsssssssscccccccccsssssssssccccccccc.................................
.......cccccccccccccccccccccccccccccccccccccccc.................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
)");
  EXPECT_EQ(shot.hints, Picture(u8R"(
 F1 Hilfe  Return Benutzen  Esc Abbruch
)"));
  // The key names are g and their explanations y, with the blanks around them included: 4 cells
  // for F1, 6 for Hilfe, 8 for Return, 9 for Benutzen, 5 for Esc and 8 for Abbruch. That makes 40
  // cells, and the dashes fill the other 40 of the row.
  EXPECT_EQ(shot.hintColours, R"(
ggggyyyyyyggggggggyyyyyyyyygggggyyyyyyyy----------------------------------------
)");
  // The first pair is column and row. Column 10 on row 4 is the letter between the brackets, so
  // the dialog opens with the focus on the form feed switch.
  EXPECT_EQ(shot.cursor, "10,4 16-17");
}

TEST_F(SettingsDialogPictures, OutputOptions) {
  OutputOptions options;
  options.showPauses = true;
  // Queued before the dialog opens, so the dialog has already handled the key when the picture is
  // taken. It moves the focus from the first box to the second.
  h.Keys({kKeyDown});
  const WaitingScreen shot =
      ScreenWhileWaiting(h, {0, 0, 80, 24}, [&] { EditOutputOptions(h.tk(), options, settings.windows); });
  // The frame starts at column 2, row 9, which puts the inside of the window at (3, 10). The boxes
  // are on rows 12, 14 and 16.
  EXPECT_EQ(shot.text, Picture(u8R"(









  ╔[■]══════════════ Ausgabeoptionen ═════════════════╗
  ║                                                   ║
  ║                                                   ║
  ║   [J] Pausen ermitteln                            ║
  ║                                                   ║
  ║   [N] Zwischenorte anzeigen                       ║
  ║                                                   ║
  ║   [N] Genauigkeit 100 m                           ║
  ║                                                   ║
  ║                                                   ║
  ║     OK   ▄          Abbruch ▄                     ║
  ║   ▀▀▀▀▀▀▀▀          ▀▀▀▀▀▀▀▀▀                     ║
  ╚═══════════════════════════════════════════════════╝


)"));
  // All three boxes have the same w, the focused one too, so the colours don't tell where the
  // focus is; only the cursor does. The l at column 10 marks the first letter of each caption, P,
  // Z and G.
  EXPECT_EQ(shot.colours, R"(
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
..ccccccccccccccccccccccccccccccccccccccccccccccccccccc.........................
..ccccccccccccccccccccccccccccccccccccccccccccccccccccc.........................
..ccccccccccccccccccccccccccccccccccccccccccccccccccccc.........................
..ccccwwwclcccccccccccccccccccccccccccccccccccccccccccc.........................
..ccccccccccccccccccccccccccccccccccccccccccccccccccccc.........................
..ccccwwwclcccccccccccccccccccccccccccccccccccccccccccc.........................
..ccccccccccccccccccccccccccccccccccccccccccccccccccccc.........................
..ccccwwwclcccccccccccccccccccccccccccccccccccccccccccc.........................
..ccccccccccccccccccccccccccccccccccccccccccccccccccccc.........................
..ccccccccccccccccccccccccccccccccccccccccccccccccccccc.........................
..cccBBBBBBBBscccccccccBBBBBBBBBscccccccccccccccccccccc.........................
..ccccssssssssccccccccccssssssssscccccccccccccccccccccc.........................
..ccccccccccccccccccccccccccccccccccccccccccccccccccccc.........................
................................................................................
................................................................................
)");
  EXPECT_EQ(shot.hints, Picture(u8R"(
 F1 Hilfe  Return Benutzen  Esc Abbruch
)"));
  EXPECT_EQ(shot.hintColours, R"(
ggggyyyyyyggggggggyyyyyyyyygggggyyyyyyyy----------------------------------------
)");
  // Row 14 is the second box. Without the queued Down the cursor would be on row 12.
  EXPECT_EQ(shot.cursor, "7,14 16-17");
}

// A 30-row console for the screen mode list. TEST_F builds its fixture without arguments, so
// another height needs a class of its own that passes the number on.
class ScreenModePictures : public SettingsDialogPictures {
 protected:
  ScreenModePictures() : SettingsDialogPictures(30) {}
};

TEST_F(ScreenModePictures, ScreenModeList) {
  std::uint8_t mode = 11;
  // Cuts 45 by 12 cells out of the screen, starting at column 18, row 14. The window is 43 cells
  // wide and begins at column 19, row 15, so the picture keeps one strip of background above it
  // and on either side, where a window that is too wide would show.
  const WaitingScreen shot =
      ScreenWhileWaiting(h, {18, 14, 45, 12}, [&] { ScreenModeDialog(h.tk(), mode, settings.windows); });
  EXPECT_EQ(shot.text, Picture(u8R"(

 ╔[■]═══════ Bildschirmauflösung ══════════╗
 ║                                         ║
 ║      80 Zeichen in 25 Zeilen            ║
 ║      80 Zeichen in 28 Zeilen            ║
 ║      80 Zeichen in 30 Zeilen            ║
 ║                                         ║
 ║                                         ║
 ║                                         ║
 ║                                         ║
 ║                                         ║
 ╚═════════════════════════════════════════╝
)"));
  // The second entry has a colour letter different from its neighbours, so the bar is on the mode
  // with 28 rows. An entry is coloured over 25 cells: the 23 characters of its text and one blank
  // on each side.
  EXPECT_EQ(shot.colours, R"(
.............................................
.ccccccccccccccccccccccccccccccccccccccccccc.
.ccccccccccccccccccccccccccccccccccccccccccc.
.ccccccwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccc.
.cccccc?????????????????????????cccccccccccc.
.ccccccwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccc.
.ccccccccccccccccccccccccccccccccccccccccccc.
.ccccccccccccccccccccccccccccccccccccccccccc.
.ccccccccccccccccccccccccccccccccccccccccccc.
.ccccccccccccccccccccccccccccccccccccccccccc.
.ccccccccccccccccccccccccccccccccccccccccccc.
.ccccccccccccccccccccccccccccccccccccccccccc.
)");
  // This list offers no F1, unlike the other dialogs pictured here, so a help key added to it
  // would fail here.
  EXPECT_EQ(shot.hints, Picture(u8R"(
 Return Modus auswählen  Esc Abbruch
)"));
  EXPECT_EQ(shot.hintColours, R"(
ggggggggyyyyyyyyyyyyyyyygggggyyyyyyyy-------------------------------------------
)");
  // The bar alone shows the place in the list; nothing is typed here, and the text cursor has to
  // be off.
  EXPECT_EQ(shot.cursor, "hidden");
}

TEST_F(SettingsDialogPictures, CostFactors) {
  // The dialog can save and load, so it gets a directory that belongs to this test and not one
  // with real settings files.
  TempDir dir;
  std::string lastFile;
  const WaitingScreen shot = ScreenWhileWaiting(h, {0, 0, 80, 24}, [&] {
    CostDialog(h.tk(), {settings.costs, settings.windows, lastFile, dir.path()});
  });
  // The window reaches from column 19 to column 79, the last one of the screen, so there is no
  // room to make it wider in this place. Consumption is given for nine speeds, from 20 to 180 km/h
  // in steps of 20: four on the upper line and five on the lower.
  EXPECT_EQ(shot.text, Picture(u8R"(


                   ╔[■]══════════════════ Kostenfaktoren ══════════════════════╗
                   ║                                                           ║
                   ║ Kosten pro km:            0.00  DM                        ║
                   ║                                                           ║
                   ║ Kosten pro Minute:        0.00  DM                        ║
                   ║                                                           ║
                   ║ Benzinpreis pro Liter:    1.50  DM                        ║
                   ║                                                           ║
                   ║ Verbrauch in Litern      20km/h  40km/h  60km/h  80km/h   ║
                   ║                          12.00    9.00    7.00    6.00    ║
                   ║ auf 100 km:                                               ║
                   ║                  100km/h 120km/h 140km/h 160km/h 180km/h  ║
                   ║                   6.00    8.00    9.00   10.00   12.00    ║
                   ║                                                           ║
                   ║                                               Löschen  ▄  ║
                   ║                                              ▀▀▀▀▀▀▀▀▀▀▀  ║
                   ║        Laden   ▄          Abbruch  ▄           Reset   ▄  ║
                   ║      ▀▀▀▀▀▀▀▀▀▀▀         ▀▀▀▀▀▀▀▀▀▀▀         ▀▀▀▀▀▀▀▀▀▀▀  ║
                   ║      Speichern ▄                    Benutzen           ▄  ║
                   ║      ▀▀▀▀▀▀▀▀▀▀▀         ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀  ║
                   ╚═══════════════════════════════════════════════════════════╝

)"));
  // The h picks out one letter of a button: L in Laden, R in Reset, S in Speichern, but the ö in
  // Löschen, as L already belongs to Laden. Abbruch and Benutzen have none. A new button needs a
  // letter that is still free.
  EXPECT_EQ(shot.colours, R"(
................................................................................
................................................................................
...................ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
...................ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
...................ccccccccccccccccccccccccccyyyyyyycccccccccccccccccccccccccccc
...................ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
...................ccccccccccccccccccccccccccyyyyyyycccccccccccccccccccccccccccc
...................ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
...................ccccccccccccccccccccccccccyyyyyyycccccccccccccccccccccccccccc
...................ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
...................ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
...................cccccccccccccccccccccccccccyyyyyyccyyyyyyccyyyyyyccyyyyyycccc
...................ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
...................ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
...................cccccccccccccccccccyyyyyyccyyyyyyccyyyyyyccyyyyyyccyyyyyycccc
...................ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
...................ccccccccccccccccccccccccccccccccccccccccccccccBBBhBBBBBBBsccc
...................cccccccccccccccccccccccccccccccccccccccccccccccsssssssssssccc
...................ccccccBBBhBBBBBBBsccccccccBBBBBBBBBBBsccccccccBBBhBBBBBBBsccc
...................cccccccssssssssssscccccccccssssssssssscccccccccsssssssssssccc
...................ccccccBhBBBBBBBBBsccccccccBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBsccc
...................cccccccssssssssssscccccccccsssssssssssssssssssssssssssssssccc
...................ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
................................................................................
)");
  EXPECT_EQ(shot.hints, Picture(u8R"(
 F1 Hilfe  F2 Speichern  F3 Laden  Return Benutzen  Esc Abbruch
)"));
  EXPECT_EQ(shot.hintColours, R"(
ggggyyyyyyggggyyyyyyyyyyggggyyyyyyggggggggyyyyyyyyygggggyyyyyyyy----------------
)");
  // Column 51 is the cell right behind 0.00, so the first field opens with the cursor at the end
  // of its value.
  EXPECT_EQ(shot.cursor, "51,4 17-17");
}

TEST_F(SettingsDialogPictures, RefusedCostFactorsWaitForOneEvent) {
  TempDir dir;
  std::string lastFile;
  // Tab leaves the first field, the number goes into the next one, and Return asks to accept. The
  // value is refused at that point, so the dialog does not close but ends up waiting in the error
  // box.
  h.Keys({kKeyTab, kKeyCtrlY}).Type(u8"999999").Keys({kKeyReturn});
  // Only the place of the message box is compared; the cost dialog around it has its own picture
  // in the test before.
  EXPECT_EQ(ScreenWhileWaiting(h, kMessageBoxArea,
                               [&] { CostDialog(h.tk(), {settings.costs, settings.windows, lastFile, dir.path()}); }),
            MessageBoxPicture(u8"║          Fehler!  Kostenfaktor zu groß            ║", '-'));
}

TEST_F(SettingsDialogPictures, FileMessage) {
  // The message is called directly, without a dialog beneath it. It is the text that the pause
  // dialog shows when a file has the wrong size.
  EXPECT_EQ(ScreenWhileWaiting(h, kMessageBoxArea, [&] { ShowFileMessage(h.tk(), kMsgFileFormat); }),
            MessageBoxPicture(u8"║        Fehler! Dateiformat nicht korrekt          ║"));
}

}  // namespace
}  // namespace kw::test
