// The page viewer on the virtual console: colours, links followed by a
// click, the history behind Alt+F1, the error windows, help on the viewer,
// and information files from other hands that must not stop the program.
#include <gtest/gtest.h>

#include <string>

#include "help/help_files.h"
#include "help/ui/help_viewer.h"
#include "help_test_support.h"
#include "support/screen_picture.h"
#include "text/cp437.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {
namespace {

using std::string_literals::operator""s;
using test::AsString;
using test::MakeHelpFiles;
using test::ClickStep;
using test::KeyStep;
using test::Snapshot;

// An attribute byte holds the background in its high hex digit and the text colour in its low one:
// in 0x7E, 7 is the light grey behind and E the yellow in front.
constexpr std::uint8_t kTextAttr = 0x70;       // black on light grey
constexpr std::uint8_t kLinkAttr = 0x7E;       // yellow on light grey
constexpr std::uint8_t kHighlightAttr = 0x7F;  // white on light grey

// Each test scripts the input in vc.steps, runs the viewer to its end and then reads vc.idle,
// which has one snapshot for each wait for input. A step that keeps the viewer open adds a
// snapshot, so one click on a link gives two. When the steps run out the viewer closes by itself,
// so tests need no final Esc.
class HelpViewerTest : public ::testing::Test {
 protected:
  HelpViewerTest() : vc(80, 25), tk(vc) {
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    InitToolkit(tk);
    InstallToolkitParts(tk);
    tk.errorThreshold = kLevelFatal;
    // EXPECT_EXIT matches against the stderr of the child process, so fatal messages go there
    // instead of to the virtual console. The conversion to UTF-8 and the newline after each line
    // let the expected text be written as ordinary strings with "\n" between lines.
    tk.fatal.line = [](std::string_view s, std::uint8_t) {
      const std::string line = Cp437ToUtf8Bytes(s) + "\n";
      std::fputs(line.c_str(), stderr);
    };
  }

  // Builds the pair of files from page source and opens it. The owner decides what a missing page
  // does: with kProgram it ends the program, with kInformation it shows an error window. A failed
  // ASSERT in here returns from Open alone, not from the test that called it.
  void Open(std::string_view source, HelpFileOwner owner = HelpFileOwner::kProgram) {
    OpenHelpFiles(help, MakeHelpFiles(dir, "Kurswerk", source), owner);
    ASSERT_FALSE(help.helpFilesMissing);
  }

  // The order matters: members are built from top to bottom, and the toolkit is constructed from
  // the console, so vc has to come before tk.
  test::SnapConsole vc;
  Toolkit tk;
  test::TempDir dir;
  HelpState help;
};

// "@window" gives column, row, width and height of the inside; the frame lies one cell further
// out, so a window at row 5 has its title on row 4. "[text|page]" shows a text and leads to
// another page, "[page]" uses one name for both, and "{...}" is a highlight.
const char kLinkPages[] =
    "@page Start\n"
    "@window 10 5 40 6\n"
    "Siehe [Index der Orte|Ortsindex] oder {F9}.\n"
    "[Karte] und mehr\n"
    "@page Ortsindex\n"
    "@window 12 7 30 4\n"
    "Alle Orte.\n"
    "@page Karte\n"
    "@window 20 12 30 4\n"
    "Die Karte.\n";

TEST_F(HelpViewerTest, APageInItsWindowWithYellowLinksAndWhiteHighlights) {
  Open(kLinkPages);
  ShowHelpPage(tk, help, "Start");
  ASSERT_EQ(vc.idle.size(), 1u);
  const Snapshot& s = vc.idle[0];
  EXPECT_TRUE(s.HasTitle(4, "Start"));
  EXPECT_EQ(s.Attr(9, 4), 0x7F);  // white frame on light grey
  EXPECT_EQ(s.Cells(10, 5, 40), " Siehe Index der Orte oder F9.          ");
  EXPECT_EQ(s.Attr(10, 5), kTextAttr);
  EXPECT_EQ(s.Attr(11, 5), kTextAttr);
  // The text starts one blank inside the window, at column 11. "Siehe " fills 11 to 16, so the 14
  // letters of "Index der Orte" cover 17 to 30. Brackets and target name take no cells.
  for (int x = 17; x <= 30; ++x) EXPECT_EQ(s.Attr(x, 5), kLinkAttr) << x;
  EXPECT_EQ(s.Attr(31, 5), kTextAttr);
  EXPECT_EQ(s.Attr(37, 5), kHighlightAttr);
  EXPECT_EQ(s.Attr(38, 5), kHighlightAttr);
  EXPECT_EQ(s.Attr(39, 5), kTextAttr);
  EXPECT_EQ(s.Row(24).find(AsString(u8" F1 Hilfe  F4 Index  Alt-F1 Zurück  Esc Abbruch")), 0u) << s.Row(24);
  // Leaving the viewer puts the page on the history and takes the window away.
  EXPECT_EQ(help.history.size(), 1u);
  EXPECT_EQ(tk.activeWindow, nullptr);
}

TEST_F(HelpViewerTest, AClickOnALinkOpensItsTarget) {
  Open(kLinkPages);
  vc.steps = {ClickStep(22, 5)};  // "Index der Orte"
  ShowHelpPage(tk, help, "Start");
  ASSERT_EQ(vc.idle.size(), 2u);
  EXPECT_TRUE(vc.idle[1].HasTitle(6, "Ortsindex"));
  EXPECT_EQ(vc.idle[1].Cells(12, 7, 11), " Alle Orte.");
  // Both pages count: "Start" when its link was followed, "Ortsindex" when the viewer was left.
  EXPECT_EQ(help.history.size(), 2u);
}

TEST_F(HelpViewerTest, AClickOnTheBlankAfterALinkDoesNothing) {
  Open(kLinkPages);
  vc.steps = {ClickStep(16, 6), ClickStep(15, 6)};  // "Karte" is on columns 11..15
  ShowHelpPage(tk, help, "Start");
  ASSERT_EQ(vc.idle.size(), 3u);
  EXPECT_TRUE(vc.idle[1].HasTitle(4, "Start"));
  // The click one cell past the link still counts as a wait, but the text of the screen must be
  // unchanged. The second click, on the last letter, shows that the link does reach column 15.
  EXPECT_EQ(vc.idle[1].rows, vc.idle[0].rows);
  EXPECT_TRUE(vc.idle[2].HasTitle(11, "Karte"));
}

TEST_F(HelpViewerTest, AltF1AfterEscReopensThePageTwice) {
  Open(kLinkPages);
  ShowHelpPage(tk, help, "Karte");
  ReopenLastHelpPage(tk, help);
  ReopenLastHelpPage(tk, help);
  ASSERT_EQ(vc.idle.size(), 3u);
  for (const Snapshot& s : vc.idle) EXPECT_TRUE(s.HasTitle(11, "Karte"));
  // Reopening a page and leaving it again must not pile up copies of it, or Alt+F1 would later
  // step through the same page several times.
  EXPECT_EQ(help.history.size(), 1u);
}

TEST_F(HelpViewerTest, TwentyTwoPagesByLinksThenBackReachesTheTwentyBefore) {
  std::string source;
  auto name = [](int i) { return std::string("Seite ") + (i < 10 ? "0" : "") + std::to_string(i); };
  for (int i = 1; i <= 22; ++i)
    source += "@page " + name(i) + "\n@window 10 5 40 4\n[weiter|" + name(i + 1) + "]\n";
  // Page 22 links to page 23, so that target has to exist although no click goes there.
  source += "@page " + name(23) + "\n@window 10 5 40 4\nEnde\n";
  Open(source);
  // 21 clicks lead from page 1 to page 22 and 21 times Alt+F1 leads back, which makes 42 steps and
  // 43 snapshots. Column 12 lies within "weiter", which starts at column 11.
  for (int i = 1; i < 22; ++i) vc.steps.push_back(ClickStep(12, 5));
  for (int i = 0; i < 21; ++i) vc.steps.push_back(KeyStep(kKeyAltF1));
  ShowHelpPage(tk, help, name(1));
  ASSERT_EQ(vc.idle.size(), 43u);
  EXPECT_TRUE(vc.idle[21].HasTitle(4, name(22)));
  // Snapshot 21 shows page 22, and each Alt+F1 goes back one page: i = 1 gives page 21 in snapshot
  // 22, i = 20 gives page 2 in snapshot 41.
  for (int i = 1; i <= 20; ++i) EXPECT_TRUE(vc.idle[static_cast<std::size_t>(21 + i)].HasTitle(4, name(22 - i))) << i;
  // The first page fell out of the history: one Alt+F1 more stays on page 2.
  EXPECT_TRUE(vc.idle[42].HasTitle(4, name(2)));
}

TEST_F(HelpViewerTest, ATopicWithoutItsOwnPageOpensThePageBeforeItsLastDash) {
  Open(kLinkPages);
  // These files belong to the program, so a failed lookup would end the process. The topic has to
  // fall back to "Karte" before it is treated as missing.
  ShowHelpPage(tk, help, "Karte-laden");
  ASSERT_EQ(vc.idle.size(), 1u);
  EXPECT_TRUE(vc.idle[0].HasTitle(11, "Karte"));
}

TEST_F(HelpViewerTest, F4OpensTheInformationIndexHookAndStaysOnThePage) {
  Open(kLinkPages);
  int opened = 0;
  help.openInformationIndex = [&opened] { ++opened; };
  vc.steps = {KeyStep(kKeyF4)};
  ShowHelpPage(tk, help, "Start");
  EXPECT_EQ(opened, 1);
  // The second snapshot proves that the viewer waits for input again once the hook has returned.
  ASSERT_EQ(vc.idle.size(), 2u);
  EXPECT_TRUE(vc.idle[1].HasTitle(4, "Start"));
}

TEST_F(HelpViewerTest, MissingFilesShowTheErrorWindow) {
  // Nothing was written to the temporary directory, so the base name leads to no files.
  OpenHelpFiles(help, dir.Path("KURSWERK"), HelpFileOwner::kProgram);
  ASSERT_TRUE(help.helpFilesMissing);
  ShowHelpPage(tk, help, "Startort");
  ASSERT_FALSE(vc.idle.empty());
  const Snapshot& s = vc.idle[0];
  EXPECT_TRUE(s.HasTitle(9, "Fehler"));
  EXPECT_EQ(s.Cells(19, 9, 1), "╔");
  EXPECT_EQ(s.Cells(20, 10, 31), "Hilfe-Datei nicht gefunden     ");
  EXPECT_EQ(s.Attr(20, 10), 0x7F);
  EXPECT_EQ(s.Cells(51, 16, 1), "╝");
  EXPECT_EQ(tk.activeWindow, nullptr);
  // An error window is no page, so it must leave nothing behind for Alt+F1.
  EXPECT_TRUE(help.history.empty());
}

TEST_F(HelpViewerTest, HelpOnHelpLines) {
  Open(kLinkPages);
  vc.steps = {KeyStep(kKeyF1)};
  ShowHelpPage(tk, help, "Start");
  // The page, the help on the viewer, and the page once more after that window has closed.
  ASSERT_EQ(vc.idle.size(), 3u);
  const Snapshot& s = vc.idle[1];
  EXPECT_TRUE(s.HasTitle(4, "Hilfe zum Informationssystem"));
  const std::string lines[] = {
      "Sie befinden sich im Informationssystem KURSWERK",
      "",
      "Diese Seite wird durch beliebigen Tastendruck geschlossen.",
      "Danach haben Sie folgende Tasten zur Auswahl:",
      "F4 Index               Alt+F1 Letzte Seite wiederholen",
      "F1 Diese Seite         Esc    Informationssystem verlassen",
      "",
      AsString(u8"Alle gelb gekennzeichneten Begriffe führen zu weiteren"),
      "Fenstern, wenn sie mit der Maus angeklickt werden.",
      "",
      "",
  };
  for (int i = 0; i < 11; ++i) {
    std::string row = s.Cells(5, 5 + i, 66);
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row is
    // erased and equals the empty string expected.
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, lines[i]) << i;
  }
  EXPECT_EQ(s.Attr(5, 5), 0x70);
  EXPECT_EQ(s.Row(24).find(AsString(u8" Leertaste Fenster schließen")), 0u) << s.Row(24);
  // Closing it returns to the page.
  EXPECT_TRUE(vc.idle[2].HasTitle(4, "Start"));
}

TEST_F(HelpViewerTest, HelpOnHelpAsAPicture) {
  Open(kLinkPages);
  vc.steps = {KeyStep(kKeyF1)};
  ShowHelpPage(tk, help, "Start");
  ASSERT_EQ(vc.idle.size(), 3u);
  const Snapshot& s = vc.idle[1];
  // The area is column, row, width and height. It takes in the frame around the 66 by 11 cells of
  // the inside, hence 68 by 13.
  EXPECT_EQ(test::TextPicture(s, {4, 4, 68, 13}), test::Picture(u8R"(
╔[■]═══════════════ Hilfe zum Informationssystem ══════════════════╗
║Sie befinden sich im Informationssystem KURSWERK                  ║
║                                                                  ║
║Diese Seite wird durch beliebigen Tastendruck geschlossen.        ║
║Danach haben Sie folgende Tasten zur Auswahl:                     ║
║F4 Index               Alt+F1 Letzte Seite wiederholen            ║
║F1 Diese Seite         Esc    Informationssystem verlassen        ║
║                                                                  ║
║Alle gelb gekennzeichneten Begriffe führen zu weiteren            ║
║Fenstern, wenn sie mit der Maus angeklickt werden.                ║
║                                                                  ║
║                                                                  ║
╚══════════════════════════════════════════════════════════════════╝
)"));
  EXPECT_EQ(test::TextPicture(s, {0, 24, 80, 1}), test::Picture(u8R"(
 Leertaste Fenster schließen
)"));
  // White frame, black text on light grey; the hint light green and yellow
  // on blue.
  const std::initializer_list<test::ColourLetter> legend = {{'w', 0x7F}, {'t', kTextAttr}, {'k', 0x1A},
                                                            {'l', 0x1E}, {'b', 0x10}, {'e', 0x1F}};
  // Cells after the end of the text keep the window's own 0x7F; the text colour covers just the
  // written part of the row.
  EXPECT_EQ(test::ColourPicture(s, {4, 4, 68, 2}, legend), R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wttttttttttttttttttttttttttttttttttttttttttttttttwwwwwwwwwwwwwwwwwww
)");
  EXPECT_EQ(test::ColourPicture(s, {0, 24, 80, 1}, legend), R"(
kkkkkkkkkkkllllllllllllllllllbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
)");
}

TEST_F(HelpViewerTest, AMissingPageOfTheProgramsOwnHelpIsFatal) {
  // The call runs in a child process, so its exit leaves this test running and able to open other
  // files below. The expected message is a regular expression, in which a dot matches any
  // character.
  Open(kLinkPages);
  EXPECT_EXIT(ShowHelpPage(tk, help, "Gibtsnicht"), ::testing::ExitedWithCode(1),
              "Laufzeitfehler: Hilfsseite Gibtsnicht nicht vorhanden.\nProgramm wird beendet.");
  const std::string broken = "@page Start\n@window 10 5 40 4\n[Nirgends]\n";
  Open(broken);
  vc.steps = {ClickStep(12, 5)};
  EXPECT_EXIT(ShowHelpPage(tk, help, "Start"), ::testing::ExitedWithCode(1),
              "Laufzeitfehler: Hilfsseite Nirgends nicht vorhanden.");
}

// Information files from other hands: faults are shown, and the viewer
// stays usable.
TEST_F(HelpViewerTest, ALinkToAMissingPageOfForeignFilesShowsTheErrorAndStays) {
  Open("@page Bayreuth\n@window 10 5 40 4\n[Nirgends]\n", HelpFileOwner::kInformation);
  vc.steps = {ClickStep(12, 5)};
  ShowHelpPage(tk, help, "Bayreuth");
  // The error window waits for input as well: page, error, page again.
  ASSERT_EQ(vc.idle.size(), 3u);
  EXPECT_TRUE(vc.idle[1].HasTitle(9, "Fehler"));
  // The message has 36 characters and the window 31 columns, so it wraps before "vorhanden.". With
  // the shorter name "Hof" below it is exactly 31 long and stays on one row.
  EXPECT_EQ(vc.idle[1].Cells(20, 10, 31), "Hilfsseite Nirgends nicht      ");
  EXPECT_EQ(vc.idle[1].Cells(20, 11, 31), "vorhanden.                     ");
  EXPECT_TRUE(vc.idle[2].HasTitle(4, "Bayreuth"));
  EXPECT_FALSE(vc.idle[2].HasTitle(9, "Fehler"));
  // A name that is not there at all gives the same window.
  vc.idle.clear();
  ShowHelpPage(tk, help, "Hof");
  ASSERT_FALSE(vc.idle.empty());
  EXPECT_EQ(vc.idle[0].Cells(20, 10, 31), "Hilfsseite Hof nicht vorhanden.");
}

TEST_F(HelpViewerTest, APagePastTheEndOfForeignFilesIsMissing) {
  Open("@page Hof\n@window 10 5 40 4\nText\n", HelpFileOwner::kInformation);
  HelpIndexEntry e = FindHelpEntry(help, "Hof");
  // The entry stays valid except for its position, which now lies far behind the few bytes of the
  // page file. The lookup by name succeeds, and the fault shows up when the page is read.
  e.position = 1000;
  ASSERT_TRUE(dir.WriteFile("Kurswerk.IDX", EncodeHelpRecord(e)));
  OpenHelpFiles(help, dir.Path("Kurswerk"), HelpFileOwner::kInformation);
  ShowHelpPage(tk, help, "Hof");
  ASSERT_FALSE(vc.idle.empty());
  EXPECT_EQ(vc.idle[0].Cells(20, 10, 31), "Hilfsseite Hof nicht vorhanden.");
}

TEST_F(HelpViewerTest, APageWithoutItsEndByteStopsAtTheEndOfTheFile) {
  Open("@page Hof\n@window 10 5 40 4\nErste Zeile\nZweite Zeile\n", HelpFileOwner::kInformation);
  std::string pages = dir.ReadFile("Kurswerk.HLP");
  // The last byte of the file is the end mark of its one page. Without it, reading has to stop at
  // the end of the file and still show the last line.
  pages.pop_back();
  ASSERT_TRUE(dir.WriteFile("Kurswerk.HLP", pages));
  OpenHelpFiles(help, dir.Path("Kurswerk"), HelpFileOwner::kInformation);
  ShowHelpPage(tk, help, "Hof");
  ASSERT_FALSE(vc.idle.empty());
  EXPECT_EQ(vc.idle[0].Cells(10, 6, 13), " Zweite Zeile");
}

TEST_F(HelpViewerTest, AWindowLargerThanTheScreenIsFittedToIt) {
  std::string source = "@page Hof\n@window 0 0 200 100\n";
  // More rows and longer lines than the screen can hold, so that clipping is tested in both
  // directions.
  for (int i = 0; i < 30; ++i) source += "Zeile " + std::to_string(i) + std::string(90, 'x') + "\n";
  Open(source, HelpFileOwner::kInformation);
  ShowHelpPage(tk, help, "Hof");
  ASSERT_FALSE(vc.idle.empty());
  const Snapshot& s = vc.idle[0];
  EXPECT_EQ(s.Cells(0, 0, 1), "╔");
  // The frame ends on row 23 because row 24 belongs to the key hints. That leaves rows 1 to 22 for
  // text, "Zeile 0" to "Zeile 21", and columns 1 to 78.
  EXPECT_EQ(s.Cells(79, 23, 1), "╝");
  EXPECT_EQ(s.Cells(1, 1, 8), " Zeile 0");
  EXPECT_EQ(s.Cells(1, 22, 9), " Zeile 21");
  EXPECT_EQ(s.Cells(78, 1, 1), "x");
}

TEST_F(HelpViewerTest, LinksPastTheTwoHundredthAreNotFollowed) {
  std::string source = "@page Viele\n@window 1 1 78 5\n";
  for (int line = 0; line < 3; ++line) {
    // Every link shows a single "a", so one cell is one link. Two lines hold 140 links, and the
    // 60th on the third line, at screen column 61, is number 200.
    for (int i = 0; i < 70; ++i) source += "[a|Ziel]";
    source += "\n";
  }
  source += "@page Ziel\n@window 10 10 30 3\nDa.\n";
  Open(source, HelpFileOwner::kInformation);
  // Link 201 is on row 2, column 61; link 200 one column left.
  vc.steps = {ClickStep(2 + 60, 3), ClickStep(1 + 60, 3)};
  ShowHelpPage(tk, help, "Viele");
  ASSERT_EQ(vc.idle.size(), 3u);
  EXPECT_TRUE(vc.idle[1].HasTitle(0, "Viele"));
  EXPECT_TRUE(vc.idle[2].HasTitle(9, "Ziel"));
}

TEST_F(HelpViewerTest, F4LeavesTheViewerWhileTheInformationIndexIsOpen) {
  Open(kLinkPages);
  help.infoIndexOpen = true;
  vc.steps = {KeyStep(kKeyF4)};
  ShowHelpPage(tk, help, "Start");
  // With the index already open below, F4 ends the viewer and so returns to that index instead of
  // opening a second one. No second wait follows, but the page still enters the history.
  EXPECT_EQ(vc.idle.size(), 1u);
  EXPECT_EQ(help.history.size(), 1u);
}

TEST_F(HelpViewerTest, TheHelpHookShowsTopicsOnF1AndTheLastPageOnAltF1) {
  Open(kLinkPages);
  tk.help = HelpKeyHandler(help);
  Event ev = Event::Key(kKeyF1);
  EXPECT_TRUE(HelpKey(tk, ev, "Karte"));
  ev = Event::Key(kKeyAltF1);
  EXPECT_TRUE(HelpKey(tk, ev, ""));
  ev = Event::Key(kKeyShiftF1);
  EXPECT_TRUE(HelpKey(tk, ev, "Karte"));
  // Three keys but two pages: Shift+F1 is reported as handled although the viewer shows nothing
  // for it. Alt+F1 needs no topic, since its page comes from the history that F1 left.
  ASSERT_EQ(vc.idle.size(), 2u);
  EXPECT_TRUE(vc.idle[0].HasTitle(11, "Karte"));
  EXPECT_TRUE(vc.idle[1].HasTitle(11, "Karte"));
}

}  // namespace
}  // namespace kw
