// The information index and the place information window on the virtual
// console: the index over the program's help and over a map's information
// files, its quick search, keys and clicks; the window with and without the
// map's files, started at once or asking, the switch between the two pairs
// of files and what it does to the page history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_files.h"
#include "help/ui/help_viewer.h"
#include "help/ui/information_index.h"
#include "help/ui/place_information_window.h"
#include "help_test_support.h"
#include "support/screen_picture.h"
#include "settings/settings.h"
#include "text/cp437.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "shell/program_services.h"
#include "ui/toolkit.h"

namespace kw {
namespace {

using test::ClickStep;
using test::KeyStep;
using test::MakeHelpFiles;
using test::Snapshot;

// The index window (1, 2) .. (57, 22) on 25 rows: window cell (x, y) is
// screen cell (1 + x, 2 + y); its list has 21 rows, the middle one is 10.
constexpr int kIx = 1, kIy = 2;
// The information window (30, 4) .. (78, 10).
constexpr int kWx = 30, kWy = 4;

constexpr std::uint8_t kNameAttr = 0x70;    // black on light grey
constexpr std::uint8_t kPrefixAttr = 0x7F;  // white
constexpr std::uint8_t kCursorAttr = 0x79;  // light blue

const char kProgramPages[] =
    "@page Eingabe\n@window 10 5 40 4\nDie Eingabe.\n"
    "@page Index\n@window 10 5 40 4\nDer Index.\n"
    "@page Informationen\n@window 10 5 40 4\nDas Fenster.\n"
    "@page Karte\n@window 10 5 40 4\nDie Karte.\n"
    "@page Kosten\n@window 10 5 40 4\nDie Kosten.\n";

const char kMapPages[] =
    "@page Augsburg\n@window 14 6 40 4\nIn Schwaben.\n[München] 57 km\n"
    "@page Graz\n@window 14 6 40 4\nIn der Steiermark.\n"
    "@page München\n@window 14 6 40 4\nIn Bayern.\n[Augsburg] 57 km\n"
    "@page Zürich\n@window 14 6 40 4\nIm Kanton Zürich.\n";

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::function<void(test::SnapConsole&)> TypeStep(std::string_view text) {
  return [t = std::string(text)](test::SnapConsole& c) {
    for (char ch : t) c.PushKey(static_cast<unsigned char>(ch));
  };
}

class InformationTest : public ::testing::Test {
 protected:
  InformationTest() : vc(80, 25), tk(vc) {
    InitToolkit(tk);
    InstallToolkitParts(tk);
    tk.errorThreshold = kLevelFatal;
    DefaultWindowLayout(layout, 25);
    programBase = MakeHelpFiles(dir, "Kurswerk", kProgramPages);
    OpenHelpFiles(help, programBase, HelpFileOwner::kProgram);
    mapBase = dir.Path("Karte");
    tk.help = [this](Toolkit&, std::uint16_t key, std::string_view topic, int section) {
      hooks.push_back(std::to_string(key) + " " + Cp437ToUtf8Bytes(topic) + " " + std::to_string(section));
    };
  }

  void WriteMapFiles() { MakeHelpFiles(dir, "Karte", kMapPages); }

  std::string Window(std::string_view name, bool atOnce) {
    PlaceInformationContext context{help, mapBase, layout, keys, placeInfoOpen};
    return Cp437ToUtf8Bytes(PlaceInformationWindow(tk, context, Utf8ToCp437(name), atOnce));
  }

  // The name in index row r.
  static std::string IndexRow(const Snapshot& s, int r) { return Trim(s.Cells(kIx + 1, kIy + r, 40)); }

  test::SnapConsole vc;
  Toolkit tk;
  test::TempDir dir;
  HelpState help;
  std::string programBase;
  std::string mapBase;
  WindowLayout layout;
  PlaceKeys keys;
  bool placeInfoOpen = false;
  std::vector<std::string> hooks;
};

// ---- the information index ----

TEST_F(InformationTest, TheIndexListsThePagesInOrderWithItsControls) {
  vc.steps = {KeyStep(kKeyEsc)};
  InformationIndex(tk, help);
  ASSERT_EQ(vc.idle.size(), 1u);
  const Snapshot& s = vc.idle[0];
  EXPECT_TRUE(s.HasTitle(kIy - 1, "Informationsindex"));
  const std::vector<std::string> names{"Eingabe", "Index", "Informationen", "Karte", "Kosten"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(IndexRow(s, r), names[static_cast<std::size_t>(r)]) << r;
  EXPECT_EQ(IndexRow(s, 5), "");
  // The cursor row in light blue, the others in black.
  EXPECT_EQ(s.Attr(kIx + 1, kIy), kCursorAttr);
  EXPECT_EQ(s.Attr(kIx + 1, kIy + 1), kNameAttr);
  // Scroll column, alphabet block, buttons and key hints.
  EXPECT_EQ(s.Cells(kIx + 41, kIy, 1), "↑");
  EXPECT_EQ(s.Cells(kIx + 41, kIy + 9, 1), "↑");
  EXPECT_EQ(s.Cells(kIx + 41, kIy + 10, 1), " ");
  EXPECT_EQ(s.Cells(kIx + 41, kIy + 11, 1), "↓");
  EXPECT_EQ(s.Cells(kIx + 41, kIy + 20, 1), "↓");
  EXPECT_EQ(s.Cells(kIx + 44, kIy, 13), "ABCDEFGHIJKLM");
  EXPECT_EQ(s.Cells(kIx + 44, kIy + 1, 13), "NOPQRSTUVWXYZ");
  EXPECT_EQ(s.Cells(kIx + 44, kIy + 2, 13), "<────────────");
  EXPECT_EQ(s.Cells(kIx + 45, kIy + 8, 10), " Anzeigen ");
  EXPECT_EQ(s.Cells(kIx + 45, kIy + 18, 9), " Abbruch ");
  EXPECT_NE(s.Row(24).find("Pos1 Anfang  Ende Ende  Bild↓ weiter  Bild↑ zurück"), std::string::npos);
  // No text cursor, not even on the focused "Anzeigen" button.
  EXPECT_FALSE(s.cursorShown);
  EXPECT_FALSE(help.infoIndexOpen);
}

TEST_F(InformationTest, ReturnShowsThePageAndF4OnItComesBackToTheIndex) {
  vc.steps = {KeyStep(kKeyDown), KeyStep(kKeyDown), KeyStep(kKeyReturn), KeyStep(kKeyF4), KeyStep(kKeyEsc)};
  InformationIndex(tk, help);
  ASSERT_EQ(vc.idle.size(), 5u);
  EXPECT_EQ(vc.idle[2].Attr(kIx + 1, kIy + 2), kCursorAttr);
  EXPECT_TRUE(vc.idle[3].HasTitle(4, "Informationen"));
  EXPECT_TRUE(vc.idle[3].Row(24).find("F4 Index") != std::string::npos);
  // Back in the index, the cursor where it was.
  EXPECT_TRUE(vc.idle[4].HasTitle(kIy - 1, "Informationsindex"));
  EXPECT_EQ(vc.idle[4].Attr(kIx + 1, kIy + 2), kCursorAttr);
  EXPECT_EQ(vc.idle[4].Row(5).find("Das Fenster."), std::string::npos);
  EXPECT_NE(vc.idle[3].Row(5).find("Das Fenster."), std::string::npos);
  EXPECT_EQ(help.history.size(), 1u);
}

TEST_F(InformationTest, TheViewersF4OpensTheIndexOnTopOfAPage) {
  help.openInformationIndex = [this] { InformationIndex(tk, help); };
  vc.steps = {KeyStep(kKeyF4), KeyStep(kKeyEsc), KeyStep(kKeyEsc)};
  ShowHelpPage(tk, help, "Karte");
  ASSERT_EQ(vc.idle.size(), 3u);
  EXPECT_TRUE(vc.idle[1].HasTitle(kIy - 1, "Informationsindex"));
  EXPECT_TRUE(vc.idle[2].HasTitle(4, "Karte"));
}

TEST_F(InformationTest, TypedLettersSearchAndALetterThatStartsNoNameIsRefused) {
  // "k" goes to "Karte", "o" to "Kosten"; "x" continues no name.
  vc.steps = {TypeStep("k"), TypeStep("o"), TypeStep("x"), KeyStep(kKeyEsc)};
  InformationIndex(tk, help);
  ASSERT_EQ(vc.idle.size(), 4u);
  EXPECT_EQ(vc.idle[1].Attr(kIx + 1, kIy + 3), kPrefixAttr);
  EXPECT_EQ(vc.idle[1].Attr(kIx + 2, kIy + 3), kCursorAttr);
  EXPECT_EQ(vc.idle[2].Attr(kIx + 2, kIy + 4), kPrefixAttr);
  EXPECT_EQ(vc.idle[2].Attr(kIx + 3, kIy + 4), kCursorAttr);
  EXPECT_EQ(vc.idle[3].rows, vc.idle[2].rows);
  EXPECT_EQ(vc.idle[3].attrs, vc.idle[2].attrs);
}

TEST_F(InformationTest, QuickSearchCases) {
  struct Case {
    std::string prefix;
    std::uint64_t record;
    std::uint16_t key;
    std::string wantPrefix;
    std::uint64_t wantRecord;
  };
  const std::vector<Case> cases = {
      {"", 3, 'i', "i", 2},           // the first of "Index", "Informationen"
      {"i", 2, 'N', "iN", 2},         // case does not count
      {"in", 2, 'f', "inf", 3},
      {"inf", 3, 'x', "inf", 3},      // refused: prefix and cursor stay
      {"kax", 5, 0, "ka", 4},         // key 0 shortens until it matches
      {"xyz", 5, 0, "", 5},           // nothing matches: empty, cursor stays
      {"k", 4, kKeyBackspace, "", 1}, // Backspace that empties goes to 1
      {"ko", 5, kKeyBackspace, "k", 4},
      {"", 3, kKeyBackspace, "", 1},
  };
  for (const Case& c : cases) {
    InfoIndexCursor cursor{c.record, c.prefix};
    InfoQuickSearch(help, cursor, c.key);
    EXPECT_EQ(cursor.prefix, c.wantPrefix) << c.prefix << " + " << c.key;
    EXPECT_EQ(cursor.record, c.wantRecord) << c.prefix << " + " << c.key;
  }
}

// A prefix that the first record and later ones start with: the cursor goes
// to the first record, from wherever it stood.
TEST_F(InformationTest, QuickSearchOnAPrefixOfTheFirstRecordGoesToRecordOne) {
  const std::string base = MakeHelpFiles(dir, "Anfang",
                                         "@page Anfang\n@window 1 1 20 3\nx\n@page Anker\n@window 1 1 20 3\nx\n"
                                         "@page Ast\n@window 1 1 20 3\nx\n@page Berg\n@window 1 1 20 3\nx\n");
  HelpState pages;
  OpenHelpFiles(pages, base, HelpFileOwner::kProgram);
  ASSERT_FALSE(pages.helpFilesMissing);
  for (const std::uint64_t from : {1u, 2u, 3u, 4u}) {
    InfoIndexCursor cursor{from, ""};
    InfoQuickSearch(pages, cursor, 'a');
    EXPECT_EQ(cursor.record, 1u) << "from " << from;
    InfoQuickSearch(pages, cursor, 'N');
    EXPECT_EQ(cursor.record, 1u) << "from " << from;
    InfoQuickSearch(pages, cursor, 'k');
    EXPECT_EQ(cursor.record, 2u) << "from " << from;
  }
  CloseHelpFiles(pages);
}

TEST_F(InformationTest, ClicksOnLettersRowsAndTheScrollColumn) {
  // "K" on the alphabet block, "O" (row 1), "<" empties; a click on row 1 of
  // the list; the bottom arrow jumps to the end, the top one to the start.
  vc.steps = {ClickStep(kIx + 44 + 10, kIy), ClickStep(kIx + 44 + 1, kIy + 1), ClickStep(kIx + 44, kIy + 2),
              ClickStep(kIx + 5, kIy + 1), ClickStep(kIx + 41, kIy + 20), ClickStep(kIx + 41, kIy),
              KeyStep(kKeyEsc)};
  InformationIndex(tk, help);
  ASSERT_EQ(vc.idle.size(), 7u);
  EXPECT_EQ(vc.idle[1].Attr(kIx + 1, kIy + 3), kPrefixAttr);   // K: Karte
  EXPECT_EQ(vc.idle[2].Attr(kIx + 2, kIy + 4), kPrefixAttr);   // KO: Kosten
  EXPECT_EQ(vc.idle[3].Attr(kIx + 1, kIy + 4), kCursorAttr);   // emptied, cursor stays
  EXPECT_EQ(vc.idle[4].Attr(kIx + 1, kIy + 1), kCursorAttr);   // row 1
  EXPECT_EQ(vc.idle[5].Attr(kIx + 1, kIy + 4), kCursorAttr);   // the last record
  EXPECT_EQ(vc.idle[6].Attr(kIx + 1, kIy), kCursorAttr);       // the first
}

TEST_F(InformationTest, TheWheelMovesTheCursorThreeRowsANotchLikeTheArrows) {
  const auto wheel = [](bool down) {
    return [down](test::SnapConsole& c) { c.Wheel(kIx + 5, kIy + 2, down); };
  };
  vc.steps = {wheel(true), wheel(true), wheel(false), KeyStep(kKeyEsc)};
  InformationIndex(tk, help);
  ASSERT_EQ(vc.idle.size(), 4u);
  const test::ScreenArea cursorColumn{kIx + 1, kIy, 1, 5};
  const auto rows = [&](const Snapshot& s) {
    return test::ColourPicture(s, cursorColumn, {{'c', kCursorAttr}, {'.', kNameAttr}});
  };
  EXPECT_EQ(rows(vc.idle[0]), "\nc\n.\n.\n.\n.\n");
  EXPECT_EQ(rows(vc.idle[1]), "\n.\n.\n.\nc\n.\n") << "Down three times: Karte";
  EXPECT_EQ(rows(vc.idle[2]), "\n.\n.\n.\n.\nc\n") << "stops at the last record, as Down does";
  EXPECT_EQ(rows(vc.idle[3]), "\n.\nc\n.\n.\n.\n");
}

TEST_F(InformationTest, TheButtonsShowThePageAndClose) {
  vc.steps = {KeyStep(kKeyEnd), ClickStep(kIx + 47, kIy + 8), KeyStep(kKeyEsc), ClickStep(kIx + 47, kIy + 18)};
  InformationIndex(tk, help);
  ASSERT_EQ(vc.idle.size(), 4u);
  EXPECT_TRUE(vc.idle[2].HasTitle(4, "Kosten"));
  EXPECT_TRUE(vc.idle[3].HasTitle(kIy - 1, "Informationsindex"));
}

TEST_F(InformationTest, MissingFilesShowOnlyTheErrorWindow) {
  OpenHelpFiles(help, dir.Path("Fehlt"), HelpFileOwner::kProgram);
  ASSERT_TRUE(help.helpFilesMissing);
  vc.steps = {KeyStep(kKeyEsc)};
  InformationIndex(tk, help);
  ASSERT_EQ(vc.idle.size(), 1u);
  EXPECT_NE(vc.idle[0].Row(10).find("Hilfe-Datei nicht gefunden"), std::string::npos);
  EXPECT_EQ(vc.idle[0].Row(1).find("Informationsindex"), std::string::npos);
}

TEST_F(InformationTest, AnEmptyIndexAndARecordWithoutAPageKeepTheWindow) {
  // An empty pair: Return does nothing and the window stays.
  ASSERT_TRUE(dir.WriteFile("Leer.IDX", ""));
  ASSERT_TRUE(dir.WriteFile("Leer.HLP", ""));
  HelpState empty;
  OpenHelpFiles(empty, dir.Path("Leer"), HelpFileOwner::kInformation);
  ASSERT_FALSE(empty.helpFilesMissing);
  vc.steps = {KeyStep(kKeyReturn), TypeStep("a"), KeyStep(kKeyDown), KeyStep(kKeyEsc)};
  InformationIndex(tk, empty);
  ASSERT_EQ(vc.idle.size(), 4u);
  for (const Snapshot& s : vc.idle) EXPECT_TRUE(s.HasTitle(kIy - 1, "Informationsindex"));
  EXPECT_EQ(IndexRow(vc.idle[3], 0), "");

  // A record whose page position is negative, before one with a page.
  HelpIndexEntry none;
  none.name = "Aalen";
  none.position = -1;
  HelpIndexEntry page;
  page.name = "Bonn";
  page.position = 0;
  page.column = 10;
  page.row = 5;
  page.width = 30;
  page.height = 3;
  ASSERT_TRUE(dir.WriteFile("Teil.IDX", EncodeHelpRecord(none) + EncodeHelpRecord(page)));
  ASSERT_TRUE(dir.WriteFile("Teil.HLP", std::string("Bonn am Rhein.") + '\0'));
  HelpState partly;
  OpenHelpFiles(partly, dir.Path("Teil"), HelpFileOwner::kInformation);
  vc.idle.clear();
  vc.steps = {KeyStep(kKeyReturn), KeyStep(kKeyDown), KeyStep(kKeyReturn), KeyStep(kKeyEsc), KeyStep(kKeyEsc)};
  InformationIndex(tk, partly);
  ASSERT_EQ(vc.idle.size(), 5u);
  EXPECT_EQ(vc.idle[1].rows, vc.idle[0].rows);
  EXPECT_TRUE(vc.idle[3].HasTitle(4, "Bonn"));
}

// ---- the place information window ----

TEST_F(InformationTest, WithoutInformationFilesOnlyTheLightRedMessage) {
  vc.steps = {KeyStep(kKeyF1), KeyStep(' ')};
  EXPECT_EQ(Window("München", true), "");
  ASSERT_EQ(vc.idle.size(), 2u);
  const Snapshot& s = vc.idle[0];
  EXPECT_TRUE(s.HasTitle(kWy - 1, "Informationen"));
  EXPECT_EQ(Trim(s.Cells(kWx, kWy + 1, 49)).find("Anzeigen von Informationen"), 11u);
  EXPECT_EQ(Trim(s.Cells(kWx + 1, kWy + 4, 45)), "         keine Information verfügbar");
  EXPECT_EQ(s.Attr(kWx + 10, kWy + 4), 0x3C);  // light red on cyan
  EXPECT_EQ(s.Row(kWy + 3).find("Ort:"), std::string::npos);
  EXPECT_NE(s.Row(24).find("F1 Hilfe  Leertaste Abbruch"), std::string::npos);
  EXPECT_EQ(s.Row(24).find("F4"), std::string::npos);
  // F1 asked for the window's page; the key closed it.
  EXPECT_EQ(hooks, (std::vector<std::string>{std::to_string(kKeyF1) + " Informationen 0"}));
  EXPECT_TRUE(vc.idle[1].HasTitle(kWy - 1, "Informationen"));
  EXPECT_FALSE(vc.Take().HasTitle(kWy - 1, "Informationen"));
  EXPECT_FALSE(placeInfoOpen);
  EXPECT_EQ(help.baseName, programBase);
  EXPECT_EQ(help.owner, HelpFileOwner::kProgram);
}

TEST_F(InformationTest, TheWindowAsAPicture) {
  WriteMapFiles();
  vc.steps = {KeyStep(kKeyEsc)};
  Window("Graz", false);
  ASSERT_EQ(vc.idle.size(), 1u);
  const Snapshot& s = vc.idle[0];
  EXPECT_EQ(test::TextPicture(s, {kWx - 1, kWy - 1, 51, 9}), test::Picture(u8R"(
╔[■]══════════════ Informationen ═════════════════╗
║                                                 ║
║           Anzeigen von Informationen            ║
║                                                 ║
║ Ort: Graz                                       ║
║                                                 ║
║  Anzeigen ▄                                     ║
║  ▀▀▀▀▀▀▀▀▀▀                                     ║
╚═════════════════════════════════════════════════╝
)"));
  EXPECT_EQ(test::TextPicture(s, {0, 24, 80, 1}), test::Picture(u8R"(
 F1 Hilfe  F4 Informationsindex  Esc Abbruch
)"));
  // White on cyan, the line yellow on blue, the button yellow on green with
  // its shadow; the hints light green and yellow on blue.
  const std::initializer_list<test::ColourLetter> legend = {{'w', 0x3F}, {'l', 0x1E}, {'B', 0x2E}, {'s', 0x38},
                                                            {'k', 0x1A}, {'b', 0x10}, {'e', 0x1F}};
  EXPECT_EQ(test::ColourPicture(s, {kWx - 1, kWy + 3, 51, 3}, legend), R"(
wwwwwwwlllllllllllllllllllllllllllllllllllllllllwww
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwBBBBBBBBBBswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
)");
  EXPECT_EQ(test::ColourPicture(s, {0, 24, 80, 1}, legend), R"(
kkkkllllllkkkkllllllllllllllllllkkkkkllllllllbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbe
)");
}

TEST_F(InformationTest, WithoutInformationFilesAsAPicture) {
  vc.steps = {KeyStep(' ')};
  Window("Graz", true);
  ASSERT_EQ(vc.idle.size(), 1u);
  const Snapshot& s = vc.idle[0];
  EXPECT_EQ(test::TextPicture(s, {kWx - 1, kWy - 1, 51, 9}), test::Picture(u8R"(
╔[■]══════════════ Informationen ═════════════════╗
║                                                 ║
║           Anzeigen von Informationen            ║
║                                                 ║
║                                                 ║
║          keine Information verfügbar            ║
║                                                 ║
║                                                 ║
╚═════════════════════════════════════════════════╝
)"));
  EXPECT_EQ(test::TextPicture(s, {0, 24, 80, 1}), test::Picture(u8R"(
 F1 Hilfe  Leertaste Abbruch
)"));
  // The message light red on cyan; the hints light green and yellow on blue.
  const std::initializer_list<test::ColourLetter> legend = {{'w', 0x3F}, {'r', 0x3C}, {'k', 0x1A},
                                                            {'l', 0x1E}, {'b', 0x10}, {'e', 0x1F}};
  EXPECT_EQ(test::ColourPicture(s, {kWx - 1, kWy + 4, 51, 1}, legend), R"(
wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwww
)");
  EXPECT_EQ(test::ColourPicture(s, {0, 24, 80, 1}, legend), R"(
kkkkllllllkkkkkkkkkkkllllllllbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
)");
}

TEST_F(InformationTest, StartedAtOnceThePageOpensAndLeavingItClosesTheWindow) {
  WriteMapFiles();
  // The page of München, its link to Augsburg followed, Esc there.
  vc.steps = {ClickStep(14 + 2, 7), KeyStep(kKeyEsc)};
  EXPECT_EQ(Window("München", true), "Augsburg");
  ASSERT_EQ(vc.idle.size(), 2u);
  EXPECT_TRUE(vc.idle[0].HasTitle(5, "München"));
  EXPECT_TRUE(vc.idle[1].HasTitle(5, "Augsburg"));
  EXPECT_FALSE(placeInfoOpen);
  // The program's files are current again, with an empty history.
  EXPECT_EQ(help.baseName, programBase);
  EXPECT_EQ(help.owner, HelpFileOwner::kProgram);
  EXPECT_TRUE(help.history.empty());
}

TEST_F(InformationTest, APlaceWithoutAPageKeepsTheWindowForAnotherName) {
  WriteMapFiles();
  // Started at once for a place without a page: the message, and the window
  // stays; the page of the next name closes it.
  vc.steps = {KeyStep(kKeyCtrlLeft), TypeStep("graz"), KeyStep(kKeyReturn), KeyStep(kKeyEsc)};
  EXPECT_EQ(Window("Bonn", true), "Graz");
  ASSERT_EQ(vc.idle.size(), 4u);
  const Snapshot& s = vc.idle[0];
  EXPECT_EQ(Trim(s.Cells(kWx + 6, kWy + 3, 41)), "Bonn");
  EXPECT_EQ(s.Attr(kWx + 6, kWy + 3), 0x1E);  // yellow on blue
  EXPECT_EQ(Trim(s.Cells(kWx + 15, kWy + 5, 30)), " keine Information verfügbar");
  EXPECT_EQ(s.Attr(kWx + 20, kWy + 5), 0x3F);
  EXPECT_NE(s.Row(24).find("F1 Hilfe  F4 Informationsindex  Esc Abbruch"), std::string::npos);
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 5, 10), " Anzeigen ");
  EXPECT_EQ(Trim(vc.idle[2].Cells(kWx + 6, kWy + 3, 41)), "graz");
  EXPECT_TRUE(vc.idle[3].HasTitle(5, "Graz"));
  EXPECT_FALSE(vc.Take().HasTitle(kWy - 1, "Informationen"));
}

TEST_F(InformationTest, AnEmptyNameIsNoLookupAndEscLeavesWithoutAPage) {
  WriteMapFiles();
  vc.steps = {KeyStep(kKeyReturn), KeyStep(kKeyEsc)};
  EXPECT_EQ(Window("", false), "");
  ASSERT_EQ(vc.idle.size(), 2u);
  EXPECT_EQ(vc.idle[1].rows, vc.idle[0].rows);
}

TEST_F(InformationTest, NotStartedAtOnceTheWindowStaysAfterThePage) {
  WriteMapFiles();
  // "Bonn" has no page; "zürich" (any case) has, and the window stays for
  // another name with the message gone.
  vc.steps = {KeyStep(kKeyReturn), KeyStep(kKeyCtrlLeft), TypeStep(Utf8ToCp437(std::string_view("zürich"))),
              KeyStep(kKeyReturn), KeyStep(kKeyEsc), KeyStep(kKeyEsc)};
  EXPECT_EQ(Window("Bonn", false), "Zürich");
  ASSERT_EQ(vc.idle.size(), 6u);
  EXPECT_EQ(Trim(vc.idle[0].Cells(kWx + 15, kWy + 5, 30)), "");
  EXPECT_EQ(Trim(vc.idle[1].Cells(kWx + 15, kWy + 5, 30)), " keine Information verfügbar");
  EXPECT_TRUE(vc.idle[4].HasTitle(5, "Zürich"));
  EXPECT_TRUE(vc.idle[5].HasTitle(kWy - 1, "Informationen"));
  EXPECT_EQ(Trim(vc.idle[5].Cells(kWx + 15, kWy + 5, 30)), "");
}

TEST_F(InformationTest, F4OpensTheIndexOfThePlacesAndF4OnAPageReturnsToIt) {
  WriteMapFiles();
  vc.steps = {KeyStep(kKeyF4), TypeStep("m"), KeyStep(kKeyReturn), KeyStep(kKeyF4), KeyStep(kKeyEsc),
              KeyStep(kKeyEsc)};
  EXPECT_EQ(Window("", false), "");
  ASSERT_EQ(vc.idle.size(), 6u);
  const Snapshot& index = vc.idle[1];
  EXPECT_TRUE(index.HasTitle(kIy - 1, "Informationsindex"));
  EXPECT_EQ(IndexRow(index, 0), "Augsburg");
  EXPECT_EQ(IndexRow(index, 2), "München");
  EXPECT_EQ(IndexRow(index, 3), "Zürich");
  EXPECT_TRUE(vc.idle[3].HasTitle(5, "München"));
  EXPECT_TRUE(vc.idle[4].HasTitle(kIy - 1, "Informationsindex"));
  EXPECT_EQ(vc.idle[4].Attr(kIx + 1, kIy + 2), kPrefixAttr);
  EXPECT_TRUE(vc.idle[5].HasTitle(kWy - 1, "Informationen"));
  EXPECT_EQ(help.baseName, programBase);
}

TEST_F(InformationTest, AltF1HasNothingToReopenAfterTheSwitch) {
  WriteMapFiles();
  // A page of the program's help was left: Alt+F1 could reopen it.
  vc.steps = {KeyStep(kKeyEsc)};
  ShowHelpPage(tk, help, "Karte");
  ASSERT_EQ(help.history.size(), 1u);
  vc.steps = {KeyStep(kKeyEsc)};
  EXPECT_EQ(Window("Graz", true), "Graz");
  EXPECT_TRUE(help.history.empty());
  vc.idle.clear();
  ReopenLastHelpPage(tk, help);
  EXPECT_TRUE(vc.idle.empty());
}

TEST_F(InformationTest, TheHelpKeysOfTheWindowAndItsPlaceKeys) {
  WriteMapFiles();
  keys.names[6] = "Graz";  // the letter g
  vc.steps = {KeyStep(kKeyF1), KeyStep(kKeyShiftF1), KeyStep(kKeyAltF1), KeyStep(kKeyCtrlO), TypeStep("g"),
              KeyStep(kKeyReturn), KeyStep(kKeyEsc), KeyStep(kKeyEsc)};
  EXPECT_EQ(Window("", false), "Graz");
  EXPECT_EQ(hooks, (std::vector<std::string>{std::to_string(kKeyF1) + " Informationen 0",
                                             std::to_string(kKeyShiftF1) + "  8", std::to_string(kKeyAltF1) + "  0"}));
}

TEST_F(InformationTest, TheWindowOpensWhereItWasLeft) {
  WriteMapFiles();
  layout.Store(WindowSlot::kPlaceSearch, 20, 6);
  vc.steps = {KeyStep(kKeyEsc)};
  Window("", false);
  ASSERT_EQ(vc.idle.size(), 1u);
  EXPECT_TRUE(vc.idle[0].HasTitle(5, "Informationen"));
  EXPECT_EQ(layout.Column(WindowSlot::kPlaceSearch), 20);
  EXPECT_EQ(layout.Row(WindowSlot::kPlaceSearch), 6);
}

}  // namespace
}  // namespace kw
