// The keyboard overview and the program information window on the virtual
// console: every line of every overview section at its place, the window
// below unchanged afterwards, F1 on the overview; the information window's
// texts, the shortened map name and the map file's date.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <ctime>
#include <string>
#include <vector>

#include "shell/keyboard_overview.h"
#include "shell/program_info.h"
#include "shell/program_services.h"
#include "shell/screen_fixture.h"
#include "support/waiting_screen.h"
#include "support/screen_picture.h"
#include "ui/keyhints.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace kw::test {
namespace {

// ---- keyboard overview ----

struct Line {
  // Column and row count from 0 on the 80 x 25 screen. The title takes row 1 and its underline row
  // 2, so the headers stand on row 3 and the entries begin on row 4.
  int column;
  int row;
  // A view into a string literal, which lives as long as the program, so the lines can be copied
  // into the test parameters freely.
  std::u8string_view text;
};

// The lines of each section below its title, as the keyboard overview lists
// them: column headers in red, entries in black.
struct SectionCase {
  // The number handed to KeyboardOverview; it also makes the name of the test case.
  int section;
  // The part of the title that follows "Tastaturbelegung ".
  std::u8string_view name;
  std::vector<Line> headers;
  std::vector<Line> entries;
};

// Puts the texts on consecutive rows of one column: Column(41, 8, {a, b}) gives a on row 8 and b
// on row 9. To leave a blank row, start another Column further down.
std::vector<Line> Column(int column, int row, std::initializer_list<std::u8string_view> texts) {
  std::vector<Line> out;
  for (std::u8string_view t : texts) out.push_back({column, row++, t});
  return out;
}

// Appends the parts in the order given. Parts must not share cells, because Expected::Put would
// let the later one overwrite the earlier.
std::vector<Line> Join(std::initializer_list<std::vector<Line>> parts) {
  std::vector<Line> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The eleven editing keys fill rows 4 to 14 and Esc follows on row 15. Only the text for Esc
// differs: in the route input window it ends the program, elsewhere it cancels.
std::vector<Line> Editing(bool mainWindow) {
  return Join({Column(1, 4,
                      {u8"→         Zeichen rechts", u8"←         Zeichen links", u8"Pos1      Zeilenanfang",
                       u8"Ende      Zeilenende", u8"Zurück    Zeichen links löschen", u8"Entf      Zeichen löschen",
                       u8"Strg+←    Zeile löschen", u8"Strg+→    Vorgabe zurückholen",
                       u8"Strg+Entf ab Position löschen", u8"Einfg     Einfügen/Überschreiben",
                       u8"Return    Eingabe bestätigen"}),
               Column(1, 15, {mainWindow ? u8"Esc       Programm beenden" : u8"Esc       Abbruch"})});
}
// Rows 16 and 17, directly below the Esc line of Editing. Sections with a single input line leave
// them out, and the two rows stay blank.
const std::vector<Line> kTabs = Column(1, 16, {u8"Tab       nächstes Eingabefeld", u8"Shift+Tab vorheriges Eingabefeld"});
// Rows 19 to 23. The start is fixed, so these lines do not move up in sections that have no Tab
// lines.
const std::vector<Line> kPrefixes = Column(1, 19,
                                           {u8"Strg+O    nächste Taste ergibt Ortsname",
                                            u8"Strg+U    Sonderzeichen schreiben",
                                            u8"          danach a=å, A=Å, ä=æ, Ä=Æ,",
                                            u8"            c=ç, C=Ç, e=ë, i=ï, n=ñ,", u8"            N=Ñ, ö=φ, y=ÿ"});
// Three rows in the right half, from the given row on. Most sections put them at row 4; the index
// window has its own three keys there and a blank row 7, so they begin at row 8.
std::vector<Line> Help(int row) {
  return Column(41, row, {u8"F1        Hilfe", u8"Alt+F1    Letzte Hilfsseite", u8"Shift+F1  diese Übersicht"});
}
const std::vector<Line> kTextHeaders = {{1, 3, u8"Texteingabe"}, {41, 3, u8"weitere Tasten"}};
// For the two sections whose left half lists keys that move through a display instead of keys that
// edit text.
const std::vector<Line> kMoveHeaders = {{1, 3, u8"Steuertasten"}, {41, 3, u8"weitere Tasten"}};

// One case for each section from 1 to 10. Section 1 is the tightest: its 18 entries from row 7 on
// reach row 24, the last of the screen, so one more line would fall outside the rows of Expected.
// Section 2 writes its help lines out, as they stand in the middle of a longer run of keys.
std::vector<SectionCase> Sections() {
  return {
      {1, u8"bei der Eingabe", kTextHeaders,
       Join({Editing(true), kTabs, kPrefixes, Help(4),
             Column(41, 7,
                    {u8"F3        Karte laden", u8"F4        Index der Orte",
                     u8"Strg+F4   Index an aktueller Position", u8"Shift+F4  Orte auf Tasten speichern",
                     u8"F5        alle Konfigurationen", u8"Shift+F5  Suchoptionen einstellen",
                     u8"F6        Straßenverbindungen anzeigen", u8"F7        Informationen zu Orten",
                     u8"F8        Geschwindigkeiten ändern", u8"Shift+F8  Kostenfaktoren ändern",
                     u8"F9        Wegberechnung starten", u8"F10       Programm-Info", u8"Shift+F10 DOS Shell",
                     u8"Alt+F2    Konfiguration speichern", u8"Alt+F3    Konfiguration laden",
                     u8"Alt+#     Bildschirmmodus", u8"Alt+X     Programm beenden",
                     u8"Shift+F9  Start und Ziel tauschen"})})},
      {2, u8"bei der Ausgabe", kMoveHeaders,
       Join({Column(1, 4,
                    {u8"Pos1      Streckenanfang", u8"Bild↑     eine Seite höher", u8"Alt+↑     10 Zeilen höher",
                     u8"↑         eine Zeile höher", u8"↓         eine Zeile tiefer", u8"Alt+↓     10 Zeilen tiefer",
                     u8"Bild↓     eine Seite tiefer", u8"Ende      Streckenende"}),
             // The overnight stay is changed with Shift+F7 in the route
             // display, and the overview says so.
             Column(41, 4,
                    {u8"Return    Strecke fortsetzen", u8"Entf      Letzte Teilstrecke neu",
                     u8"Esc       Neue Strecke eingeben", u8"P         Strecke drucken", u8"Alt+P     Druckoptionen",
                     u8"F1        Hilfe", u8"Alt+F1    Letzte Hilfsseite", u8"Shift+F1  diese Übersicht",
                     u8"F2        Strecke speichern", u8"F4        Kostenanalyse",
                     u8"F5        Ausgabeoptionen festlegen", u8"F7        Pausenzeiten ändern",
                     u8"Shift+F7  Übernachtung ändern", u8"Shift+F8  Kostenfaktoren ändern",
                     u8"F10       Programm-Info", u8"Alt+X     Programm beenden",
                     u8"K         Strecke auf der Karte", u8"Shift+F9  Rückweg berechnen",
                     u8"Einfg     Zwischenziel einfügen"})})},
      {3, u8"im Indexfenster", kMoveHeaders,
       Join({Column(1, 4,
                    {u8"Pos1      Indexanfang", u8"Alt+↑     100 Zeilen höher", u8"Bild↑     eine Seite höher",
                     u8"Strg+Pos1 Seitenanfang", u8"↑         eine Zeile höher", u8"↓         eine Zeile tiefer",
                     u8"Strg+Ende Seitenende", u8"Bild↓     eine Seite tiefer", u8"Alt+↓     100 Zeilen tiefer",
                     u8"Ende      Indexende"}),
             Column(41, 4, {u8"Return    Schalter betätigen", u8"Tab       Schalter wechseln", u8"Esc       Abbruch"}),
             Help(8),
             Column(41, 11,
                    {u8"F4        Suchen eines Ortes", u8"F5        Suchoptionen", u8"F6        Straßen anzeigen",
                     u8"F7        Informationen zum Ort", u8"Alt+X     Programm beenden"}),
             Column(41, 17, {u8"A .. Z    Schnelle Suche im Index", u8"Zurück    Schnelle Suche löschen"})})},
      {4, u8"im Suchfenster", kTextHeaders,
       Join({Editing(false), kPrefixes, Help(4), Column(41, 8, {u8"F5        Suchoptionen einstellen"})})},
      {5, u8"Geschwindigkeit", kTextHeaders,
       Join({Editing(false), kTabs, Help(4),
             Column(41, 8, {u8"F2        Geschwindigkeiten speichern", u8"F3        Geschwindigkeiten laden"})})},
      {6, u8"Pausenzeiten", kTextHeaders,
       Join({Editing(false), kTabs, Help(4),
             Column(41, 8, {u8"F2        Pausenzeiten speichern", u8"F3        Pausenzeiten laden"})})},
      {7, u8"Straßen", kTextHeaders,
       Join({Editing(false), kPrefixes, Help(4),
             Column(41, 8,
                    {u8"F4        Index der Orte", u8"Strg+F4   Index an aktueller Position",
                     u8"F5        Suchoptionen einstellen"})})},
      {8, u8"Informationen", kTextHeaders,
       Join({Editing(false), kPrefixes, Help(4), Column(41, 8, {u8"F4        Informationsindex"})})},
      {9, u8"Kosten", kTextHeaders,
       Join({Editing(false), kTabs, kPrefixes, Help(4),
             Column(41, 8, {u8"F2        Kostenfaktoren speichern", u8"F3        Kostenfaktoren laden"})})},
      {10, u8"Weiter fahren", kTextHeaders,
       Join({Editing(false), kTabs, kPrefixes, Help(4),
             Column(41, 8,
                    {u8"F4        Index der Orte", u8"Strg+F4   Index an aktueller Position",
                     u8"F5        Suchoptionen einstellen", u8"F9        Wegberechnung starten"})})},
  };
}

// Gives one element for each screen cell. The size of the UTF-8 text would count an umlaut as two
// and spoil both the centring and the columns.
std::u32string U32(std::u8string_view text) { return Snapshot::Decode(Screen(text)); }

// A screen of 80 x 25 blanks with the lines put in.
struct Expected {
  // Indexed by row first, then by column, like the attributes below.
  std::vector<std::u32string> rows = std::vector<std::u32string>(25, std::u32string(80, U' '));
  // 0x70 is black on light grey, the colour of the page wherever no line is put.
  std::vector<std::vector<std::uint8_t>> attrs =
      std::vector<std::vector<std::uint8_t>>(25, std::vector<std::uint8_t>(80, 0x70));
  // Writes text and colour cell by cell without checking bounds or wrapping, so a line has to end
  // within column 79 and row 24.
  void Put(int column, int row, std::u8string_view text, std::uint8_t attr) {
    const std::u32string u = U32(text);
    for (std::size_t i = 0; i < u.size(); ++i) {
      rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column) + i] = u[i];
      attrs[static_cast<std::size_t>(row)][static_cast<std::size_t>(column) + i] = attr;
    }
  }
};

// Gives the overview something to cover: a filled background, a menu bar, a window with text, a
// key hint and a cursor position. Whatever the overview fails to put back then shows up as a
// difference.
class KeyboardOverviewTest : public ScreenTest {
 protected:
  // A window with text and a menu bar on the screen below the overview.
  void DrawWindowBelow() {
    SetColors(h.tk(), 7, 0);
    // A fill character other than the blank, so that cells of the overview left behind, or cells
    // wiped by it, can be told from the background.
    ClearScreen(h.tk(), 0xB1);
    // The bar is a member and not a local variable because the toolkit holds a pointer to it,
    // which must stay valid after this method returns.
    bar = MenuTemplate;
    bar.alwaysShown = true;
    bar.menus[0].title = "~System";
    bar.menus[0].items[0] = "~Tastatur   Shift+F1";
    SetMenuBar(h.tk(), bar);
    CreateWindow(h.tk(), 10, 5, 50, 12, 14, 1, "Unten");
    WriteAt(h.tk(), 2, 2, "Text im Fenster");
    AddKeyHint(h.tk(), "F1", "Hilfe", kKeyF1);
    // Moves the cursor away from the end of the text, to a place of its own that the tests can
    // look for afterwards.
    GotoXY(h.tk(), 4, 3);
  }
  MenuBar bar;
};

class OverviewSections : public KeyboardOverviewTest, public ::testing::WithParamInterface<SectionCase> {};

// Builds the whole expected screen from the tables and compares it row by row, so a stray
// character outside the listed lines fails the test just as a missing line does.
TEST_P(OverviewSections, ShowEveryLineAtItsPlace) {
  const SectionCase& c = GetParam();
  DrawWindowBelow();
  // F1 takes the snapshot of the overview; any key then ends it.
  h.Keys({kKeyF1, 'x'});
  KeyboardOverview(h.tk(), c.section);
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.topic, "Tastaturbelegung");

  Expected e;
  const std::u8string title = u8"Tastaturbelegung " + std::u8string(c.name);
  // Counted in cells by way of U32, since the centring below depends on the width on the screen.
  const int titleLength = static_cast<int>(U32(title).size());
  // Centred, with an odd remainder rounded down. "Tastaturbelegung Informationen" has 30 cells and
  // starts at (80 - 30) / 2 = 25; "Tastaturbelegung Kosten" has 23 and starts at 28. 0x74 is red
  // on light grey.
  e.Put((80 - titleLength) / 2, 1, title, 0x74);
  std::u8string underline;
  // The underline has 32 cells for every section, whatever the length of the title, so it begins
  // at column (80 - 32) / 2 = 24.
  for (int i = 0; i < 32; ++i) underline += u8"▀";
  e.Put(24, 2, underline, 0x74);
  for (const Line& l : c.headers) e.Put(l.column, l.row, l.text, 0x74);
  for (const Line& l : c.entries) e.Put(l.column, l.row, l.text, 0x70);
  // The title rows are written across in red; blanks keep the page's grey.
  for (int y = 0; y < 25; ++y) {
    // Both sides are turned into the same encoding, so a failure prints two readable rows.
    EXPECT_EQ(s.Row(y), Snapshot::Encode(e.rows[static_cast<std::size_t>(y)])) << "row " << y;
    for (int x = 0; x < 80; ++x) {
      if (e.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == U' ') continue;
      EXPECT_EQ(s.Attr(x, y), e.attrs[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
          << "cell " << x << ", " << y;
    }
  }
  EXPECT_EQ(s.Attr(5, 10), 0x70);
  // The script held just the F1 and the closing key; the overview must not have asked for another.
  EXPECT_FALSE(h.ScriptRanOut());
}

INSTANTIATE_TEST_SUITE_P(AllTen, OverviewSections, ::testing::ValuesIn(Sections()),
                         [](const ::testing::TestParamInfo<SectionCase>& p) {
                           // Googletest allows only letters, digits and underscores in these
                           // names, so the number is used and not the German title with its blanks
                           // and umlauts.
                           return "Section" + std::to_string(p.param.section);
                         });

// Checks the table behind the overview directly, without drawing. Sections 5 and 6 must not offer
// the keys for place names and special characters, and sections 4, 7 and 8 must not offer a change
// between input fields.
TEST_F(KeyboardOverviewTest, NoPrefixKeysForNumbersAndNoTabsForSingleLines) {
  for (int section : {5, 6}) {
    for (const OverviewLine& l : OverviewLines(section)) {
      // Only the key at the start of the line is compared, so a change to the description after it
      // does not let a forbidden key slip through.
      EXPECT_NE(l.text.substr(0, 6), "Strg+O") << section;
      EXPECT_NE(l.text.substr(0, 6), "Strg+U") << section;
    }
  }
  for (int section : {4, 7, 8}) {
    for (const OverviewLine& l : OverviewLines(section)) EXPECT_NE(l.text.substr(0, 3), "Tab") << section;
  }
  // Numbers just below and just above the valid range give an empty list, which KeyboardOverview
  // relies on no window being shown for.
  EXPECT_TRUE(OverviewLines(0).empty());
  EXPECT_TRUE(OverviewLines(11).empty());
}

struct EndingCase {
  const char* name;
  // True sends a mouse click in place of a key, and the key field is then not used.
  bool click;
  std::uint16_t key;
};

class OverviewEnds : public KeyboardOverviewTest, public ::testing::WithParamInterface<EndingCase> {};

// Records text, colours, cursor and menu bar before the overview and compares them after it, for
// each kind of event that can end it.
TEST_P(OverviewEnds, AndTheWindowBelowIsAsItWas) {
  DrawWindowBelow();
  // Brings pending output to the console first; otherwise the recorded screen could lack part of
  // what was just drawn. The same is needed before the second reading.
  h.console().Flush();
  const std::vector<std::string> before = h.console().Screen();
  std::vector<std::uint8_t> attrsBefore;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x) attrsBefore.push_back(h.AttrAt(x, y));
  const int cursorX = h.console().CursorColumn();
  const int cursorY = h.console().CursorRow();
  const bool cursorShown = CursorShown(h.tk());

  // The click falls on cell (20, 8), where the window below lies. It must only end the overview
  // and have no effect on that window.
  if (GetParam().click) h.Click(20, 8);
  else h.Keys({GetParam().key});
  KeyboardOverview(h.tk(), 1);
  h.console().Flush();
  EXPECT_FALSE(h.ScriptRanOut());
  EXPECT_EQ(h.console().Screen(), before);
  std::vector<std::uint8_t> attrsAfter;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x) attrsAfter.push_back(h.AttrAt(x, y));
  EXPECT_EQ(attrsAfter, attrsBefore);
  EXPECT_EQ(h.console().CursorColumn(), cursorX);
  EXPECT_EQ(h.console().CursorRow(), cursorY);
  EXPECT_EQ(CursorShown(h.tk()), cursorShown);
  // Compares addresses: the toolkit must point to the very same bar again, not to a copy with
  // equal contents.
  EXPECT_EQ(h.tk().menuBar, &bar);
  // Page 0 has to be the active one again, or later output would go to a page that belongs to the
  // overview.
  EXPECT_EQ(ActivePage(h.tk()), 0);
  // The window is still the one written to.
  WriteAt(h.tk(), 2, 3, "weiter");
  // The window's coordinates start at (10, 5) on the screen, so column 2 and row 3 inside it are
  // cell (12, 8).
  EXPECT_EQ(h.Cells(12, 8, 6), "weiter");
}

// Alt+S is the hotkey of the "~System" menu drawn below. It is included to show that the overview
// takes the key for itself and the menu stays closed.
INSTANTIATE_TEST_SUITE_P(Events, OverviewEnds,
                         ::testing::Values(EndingCase{"Letter", false, 'x'}, EndingCase{"Esc", false, kKeyEsc},
                                           EndingCase{"Return", false, kKeyReturn},
                                           EndingCase{"ShiftF1", false, kKeyShiftF1},
                                           EndingCase{"MenuHotkey", false, kKeyAltS},
                                           EndingCase{"Click", true, 0}),
                         [](const ::testing::TestParamInfo<EndingCase>& p) { return std::string(p.param.name); });

// Replaces two services by recorders. The screen is copied once during the F1 help and once more
// at Alt+F1, which comes after that help has returned, so equal copies show that the overview
// survived the first help.
TEST_F(KeyboardOverviewTest, HelpOnTheOverviewReturnsToIt) {
  DrawWindowBelow();
  std::vector<std::string> topics;
  std::vector<std::string> overviewDuringHelp;
  std::vector<std::string> overviewAfterHelp;
  int lastPages = 0;
  // Filled before the two assignments below, so that the recorders are what remains in place.
  FillProgramServices(services, h.tk(), *state, screen);
  services.helpPage = [&](std::string_view topic) {
    topics.push_back(Cp437ToUtf8Bytes(topic));
    h.console().Flush();
    overviewDuringHelp = h.console().Screen();
  };
  services.lastHelpPage = [&] {
    ++lastPages;
    h.console().Flush();
    overviewAfterHelp = h.console().Screen();
  };
  RouteHelpToServices(h.tk(), services);
  // F1, Alt+F1, then a key that ends the overview.
  h.Keys({kKeyF1, kKeyAltF1, 'q'});
  KeyboardOverview(h.tk(), 3);
  EXPECT_EQ(topics, std::vector<std::string>{"Tastaturbelegung"});
  EXPECT_EQ(lastPages, 1);
  // Stops the test here if no help page was asked for, because the next line reads the second row
  // of this list.
  ASSERT_EQ(overviewDuringHelp.size(), 25u);
  EXPECT_NE(overviewDuringHelp[1].find("Tastaturbelegung im Indexfenster"), std::string::npos);
  EXPECT_EQ(overviewAfterHelp, overviewDuringHelp);
  EXPECT_FALSE(h.ScriptRanOut());
}

// Written out as a picture, independent of the tables above, so a mistake shared by the helpers
// Column, Join or Put cannot hide here.
TEST_F(KeyboardOverviewTest, TheInformationSectionAsAPicture) {
  DrawWindowBelow();
  h.Keys({kKeyF1, 'x'});
  KeyboardOverview(h.tk(), 8);
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = Snap(0);
  EXPECT_EQ(TextPicture(s, {0, 0, 80, 25}), Picture(u8R"(

                         Tastaturbelegung Informationen
                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
 Texteingabe                             weitere Tasten
 →         Zeichen rechts                F1        Hilfe
 ←         Zeichen links                 Alt+F1    Letzte Hilfsseite
 Pos1      Zeilenanfang                  Shift+F1  diese Übersicht
 Ende      Zeilenende
 Zurück    Zeichen links löschen         F4        Informationsindex
 Entf      Zeichen löschen
 Strg+←    Zeile löschen
 Strg+→    Vorgabe zurückholen
 Strg+Entf ab Position löschen
 Einfg     Einfügen/Überschreiben
 Return    Eingabe bestätigen
 Esc       Abbruch



 Strg+O    nächste Taste ergibt Ortsname
 Strg+U    Sonderzeichen schreiben
           danach a=å, A=Å, ä=æ, Ä=Æ,
             c=ç, C=Ç, e=ë, i=ï, n=ñ,
             N=Ñ, ö=φ, y=ÿ

)"));
  // Titles red, keys black, on light grey.
  EXPECT_EQ(ColourPicture(s, {0, 1, 80, 4}, {{'r', 0x74}, {'k', 0x70}}), R"(
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
krrrrrrrrrrrkkkkkkkkkkkkkkkkkkkkkkkkkkkkkrrrrrrrrrrrrrrkkkkkkkkkkkkkkkkkkkkkkkkk
kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
)");
}

// The key put in beforehand must still be waiting after both calls, which shows that neither of
// them read input.
TEST_F(KeyboardOverviewTest, ASectionOutsideTheTenShowsNothing) {
  DrawWindowBelow();
  h.Keys({'x'});
  KeyboardOverview(h.tk(), 0);
  KeyboardOverview(h.tk(), 11);
  EXPECT_TRUE(h.console().KeyWaiting());
  EXPECT_EQ(ActivePage(h.tk()), 0);
}

// ---- program information ----

struct NameCase {
  // The path handed to InfoMapName, extension included.
  std::string base;
  std::string shown;
};

class InfoMapNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(InfoMapNames, ShowTheFileNameAndTheDirectoriesThatFit) {
  EXPECT_EQ(InfoMapName(GetParam().base), GetParam().shown);
}

// The limit is 24 characters, the leading dots included. ".../MAP/kwdata.MAP" has 18, and
// "kurswerk/" in front of "MAP" would make 27, so that directory is dropped.
// ".../kurswerk/europa.MAP" has 23 and stays. The overlong file name keeps its last 21 characters
// behind three dots, which makes 24 again.
INSTANTIATE_TEST_SUITE_P(
    Names, InfoMapNames,
    ::testing::Values(NameCase{"kwdata.MAP", "kwdata.MAP"},
                      // 24 characters stay whole.
                      NameCase{"/tmp/Karten/europa.MAP", "/tmp/Karten/europa.MAP"},
                      NameCase{"/x/abcdefghijklmnopq.MAP", "/x/abcdefghijklmnopq.MAP"},
                      // The installed map: its name and the directory that fits,
                      // never a piece of a directory's name.
                      NameCase{"/usr/share/kurswerk/MAP/kwdata.MAP", ".../MAP/kwdata.MAP"},
                      NameCase{"/home/user/Karten/kurswerk/europa.MAP", ".../kurswerk/europa.MAP"},
                      // No directory fits: the file name alone.
                      NameCase{"/xy/abcdefghijklmnopqr.MAP", "abcdefghijklmnopqr.MAP"},
                      // A file name too long for the window: its end.
                      NameCase{"abcdefghijklmnopqrstuvwxyz1234.MAP", "...nopqrstuvwxyz1234.MAP"},
                      NameCase{"", ""}));

// Takes the day, month and year as people write them. The struct counts months from 0 and years
// from 1900, so 5.3.1995 becomes month 2 and year 95.
std::time_t LocalTime(int day, int month, int year) {
  std::tm t{};
  t.tm_mday = day;
  t.tm_mon = month - 1;
  t.tm_year = year - 1900;
  // Noon keeps the date well away from midnight, so an hour's shift cannot turn it into the
  // neighbouring day.
  t.tm_hour = 12;
  // A negative value leaves it to mktime to find out whether summer time applies on that day.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST(InfoDates, HaveNoLeadingZeros) {
  EXPECT_EQ(InfoDate(LocalTime(5, 3, 1995)), "5.3.1995");
  EXPECT_EQ(InfoDate(LocalTime(31, 12, 2026)), "31.12.2026");
  EXPECT_EQ(InfoDate(LocalTime(1, 10, 2000)), "1.10.2000");
  // Without a date the text is empty, not a date made from zero.
  EXPECT_EQ(InfoDate(std::nullopt), "");
}

class ProgramInfoTest : public ScreenTest {};

TEST_F(ProgramInfoTest, ShowsVersionMapDateAndPlaces) {
  // A map whose file name has 34 characters (with ".MAP"), dated 5 March 1995.
  const std::string name = "abcdefghijklmnopqrstuvwxyz1234";
  // The returned path has no extension; it is added below for the file whose date is set.
  const std::string base = WriteTestMap(dir, name, {{"Aachen", {}}, {"Bonn", {}}, {"Celle", {}}});
  const std::time_t when = LocalTime(5, 3, 1995);
  // The first entry is the access time, the second the modification time; both get the same value.
  const timeval times[2] = {{when, 0}, {when, 0}};
  // Done before the map is opened, so the window shows this date whether it is read then or when
  // the window is drawn.
  ASSERT_EQ(::utimes((base + ".MAP").c_str(), times), 0);
  OpenMap(base);
  // F1 takes the snapshot, the space bar closes the window.
  h.Keys({kKeyF1, ' '});
  ProgramInfo(h.tk(), *state);
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.topic, "Info-Fenster");
  // The window's inner rectangle is (23, 6) .. (56, 17) on 25 rows, white on
  // cyan, without a title; its texts centred in 34 columns.
  std::u8string frame = u8"╔[■]";
  for (int i = 0; i < 31; ++i) frame += u8"═";
  EXPECT_EQ(s.Cells(22, 5, 36), Screen(frame + u8"╗"));
  // The text has 15 cells, leaving 19; the odd one goes to the right, so 9 blanks stand before it
  // and 10 after it.
  EXPECT_EQ(s.Cells(23, 7, 34), std::string(9, ' ') + "KURSWERK   V3.0" + std::string(10, ' '));
  // "Karte: " and the 24 characters of the shortened name make 31 of the 34 cells, with one blank
  // before and two after.
  EXPECT_EQ(s.Cells(23, 14, 34), " Karte: ...nopqrstuvwxyz1234.MAP  ");
  EXPECT_EQ(s.Cells(23, 15, 34), "    Stand der Daten: 5.3.1995     ");
  EXPECT_EQ(s.Cells(23, 16, 34), "          Anzahl Orte: 3          ");
  for (int y = 8; y <= 13; ++y) EXPECT_EQ(s.Cells(23, y, 34), std::string(34, ' ')) << y;
  // Cell (32, 7) is the first letter of the title line and (23, 16) is a blank at the left edge,
  // so text and background are both checked for white on cyan.
  EXPECT_EQ(s.Attr(32, 7), 0x3F);
  EXPECT_EQ(s.Attr(23, 16), 0x3F);
  EXPECT_NE(s.Row(24).find(Screen(u8"Leertaste Fenster schließen")), std::string::npos);
  // Closed by the key, its position kept.
  EXPECT_EQ(h.Row(7).find("KURSWERK"), std::string::npos);
  // What is stored is the corner of the inner rectangle, not that of the frame, which begins one
  // cell further up and left.
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kProgramInfo), 23);
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kProgramInfo), 6);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(ProgramInfoTest, OpensWhereItWasLeft) {
  LoadMap({{"Aachen", {}}});
  // Column first, then row, again for the inner rectangle: its top frame is therefore on row 2,
  // where the drag below takes hold.
  state->settings.windows.Store(WindowSlot::kProgramInfo, 2, 3);
  // Dragged by its top frame from (10, 2) to (20, 4): it closes there on
  // the next key and remembers the place.
  h.Keys({kKeyF1});
  // The drag moves the window 10 columns right and 2 rows down, so the stored (2, 3) becomes (12,
  // 5).
  Then([this] { h.Press(10, 2).Move(20, 4).Release(20, 4); });
  Then([this] { h.Keys({kKeyEsc}); });
  ProgramInfo(h.tk(), *state);
  ASSERT_GE(snaps.size(), 1u);
  // This snapshot was taken before the drag. The title line is the second inner row, so with the
  // window at row 3 it stands on row 4.
  EXPECT_NE(Snap(0).Row(4).find("KURSWERK   V3.0"), std::string::npos);
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kProgramInfo), 12);
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kProgramInfo), 5);
}

TEST_F(ProgramInfoTest, ThePictureOfTheWindowAndItsHint) {
  // Down to the map's name: the date below it is the day the test map was
  // written.
  LoadMap({{"Aachen", {}}, {"Bonn", {}}});
  // The area covers columns 21 to 58 and rows 4 to 14: the frame with one cell of background at
  // the left, right and top, ending above the date on row 15.
  const WaitingScreen shot = ScreenWhileWaiting(h, {21, 4, 38, 11}, [&] { ProgramInfo(h.tk(), *state); });
  // The shortened name has 15 characters. A directory name of up to 8 characters plus its slash
  // would still fit into 24 and change this line, so the picture depends on the test directory
  // having a longer name.
  EXPECT_EQ(shot.text, Picture(u8R"(

 ╔[■]═══════════════════════════════╗
 ║                                  ║
 ║         KURSWERK   V3.0          ║
 ║                                  ║
 ║                                  ║
 ║                                  ║
 ║                                  ║
 ║                                  ║
 ║                                  ║
 ║      Karte: .../testmap.MAP      ║
)"));
  EXPECT_EQ(shot.colours, R"(
......................................
.cccccccccccccccccccccccccccccccccccc.
.cccccccccccccccccccccccccccccccccccc.
.cccccccccccccccccccccccccccccccccccc.
.cccccccccccccccccccccccccccccccccccc.
.cccccccccccccccccccccccccccccccccccc.
.cccccccccccccccccccccccccccccccccccc.
.cccccccccccccccccccccccccccccccccccc.
.cccccccccccccccccccccccccccccccccccc.
.cccccccccccccccccccccccccccccccccccc.
.cccccccccccccccccccccccccccccccccccc.
)");
  EXPECT_EQ(shot.hints, Picture(u8R"(
 Leertaste Fenster schließen
)"));
  EXPECT_EQ(shot.hintColours, R"(
gggggggggggyyyyyyyyyyyyyyyyyy---------------------------------------------------
)");
  // The window takes no text, so no cursor may be visible while it waits.
  EXPECT_EQ(shot.cursor, "hidden");
}

}  // namespace
}  // namespace kw::test
