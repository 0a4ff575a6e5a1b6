// The help source format: what it compiles to, every refusal with its file
// and line, and the dump that builds back to the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_page.h"
#include "help_test_support.h"
#include "kwhelp/help_source.h"

namespace kw {
namespace {

using std::string_literals::operator""s;

std::vector<HelpSourcePage> Parse(std::string_view source, std::vector<HelpDiagnostic>& faults) {
  std::vector<HelpSourcePage> pages;
  ParseHelpSource("seiten.txt", source, pages, faults);
  return pages;
}

// Every fault of parsing, compiling and checking, as "file:line: message".
std::vector<std::string> AllFaults(std::string_view source) {
  std::vector<HelpDiagnostic> faults;
  const std::vector<HelpSourcePage> pages = Parse(source, faults);
  HelpFilesBytes files;
  // The first stage that finds faults ends the run: compiling needs a parse without faults,
  // checking a successful compile. The list therefore holds the faults of one stage, and a case
  // meant for the check must parse and compile.
  if (faults.empty() && CompileHelpPages(pages, files, faults)) faults = CheckHelpPages(pages);
  std::vector<std::string> out;
  for (const HelpDiagnostic& d : faults) out.push_back(d.Text());
  return out;
}

TEST(HelpSource, CompilesToTheFileFormat) {
  // Zielort covers the escapes, a CR LF line end and two blank lines at the end, which are not
  // stored; Ort has no text at all.
  const std::string source =
      "@# comment\n"
      "@page Zielort\n"
      "@window 10 2 60 5\n"
      "Das {Ziel}: [Ort] oder [Index der Orte|Ortsindex].\n"
      "@@ am Anfang, \\[eckig\\] \\{ \\} \\| \\\\ und Straße\r\n"
      "\n"
      "\n"
      "@page Ort\n"
      "@window 1 1 20 3\n"
      "@page Ortsindex\n"
      "@window 1 1 20 3\n"
      "x\n";
  std::vector<HelpDiagnostic> faults;
  const std::vector<HelpSourcePage> pages = Parse(source, faults);
  ASSERT_TRUE(faults.empty()) << faults[0].Text();
  HelpFilesBytes files;
  ASSERT_TRUE(CompileHelpPages(pages, files, faults));
  EXPECT_TRUE(CheckHelpPages(pages).empty());
  ASSERT_EQ(files.index.size(), 3 * kHelpRecordSize);
  // Sorted as the lookup searches: Ort, Ortsindex, Zielort; pages in that order.
  const HelpIndexEntry ort = DecodeHelpRecord(files.index.substr(0, 49));
  const HelpIndexEntry index = DecodeHelpRecord(files.index.substr(49, 49));
  const HelpIndexEntry ziel = DecodeHelpRecord(files.index.substr(98, 49));
  EXPECT_EQ(ort.name.str(), "Ort");
  // Positions are byte offsets into the pages: Ort is a lone end byte at 0, Ortsindex is x and its
  // end byte at 1 and 2, so Zielort starts at 3.
  EXPECT_EQ(ort.position, 0);
  EXPECT_EQ(index.name.str(), "Ortsindex");
  EXPECT_EQ(index.position, 1);
  EXPECT_EQ(ziel.name.str(), "Zielort");
  EXPECT_EQ(ziel.position, 3);
  EXPECT_EQ(ziel.column, 10);
  EXPECT_EQ(ziel.row, 2);
  EXPECT_EQ(ziel.width, 60);
  EXPECT_EQ(ziel.height, 5);
  // Byte 02 opens a link, 04 a highlighted run, and 01 closes either; CR parts lines and 0 ends a
  // page. The s suffix keeps what follows the first 0, and the literal is split after \xE1 because
  // the e would be read as another hex digit.
  EXPECT_EQ(files.pages,
            "\0x\0"
            "Das \x04Ziel\x01: \x02Ort\x01 oder \x02Index der Orte|Ortsindex\x01.\r"
            "@ am Anfang, [eckig] { } | \\ und Stra\xE1" "e\0"s);
}

TEST(HelpSource, EveryRefusalNamesItsFileAndLine) {
  const std::string ok = "@page Ziel\n@window 10 2 40 3\nText\n";
  std::string manyLinks = "@page Viele\n@window 1 1 78 21\n";
  for (int i = 0; i < 201; ++i) manyLinks += "[Ziel]" + std::string(i % 10 == 9 ? "\n" : "");
  manyLinks += "\n" + ok;
  // Several cases stand just past a limit. Column 40 + width 40 = 80 is refused, while 1 + 78 = 79
  // passes in AFullPageAtTheLimitsPasses; row 20 + height 4 = 24 is refused, 1 + 22 = 23 passes. A
  // line is measured as displayed: [12345|Ziel]67890 counts 5 + 5 = 10 characters, without the
  // brackets and the page name.
  const struct {
    std::string source;
    std::string fault;
  } cases[] = {
      {"@page A\n@window 10 2 40 3\n[Nirgends]\n" + ok, "seiten.txt:3: link to missing page Nirgends"},
      {"@page A\n@window 10 2 40 2\neins\nzwei\ndrei\n" + ok, "seiten.txt:5: page A has 3 lines, more than its HEIGHT 2"},
      {"@page A\n@window 10 2 10 3\n1234567890\n" + ok, "seiten.txt:3: line of 10 characters is longer than WIDTH - 1 = 9"},
      {"@page A\n@window 10 2 10 3\n[12345|Ziel]67890\n" + ok, "seiten.txt:3: line of 10 characters"},
      {"@page A\n@window 0 2 40 3\n" + ok, "seiten.txt:2: window off the 80 x 25 screen"},
      {"@page A\n@window 40 2 40 3\n" + ok, "seiten.txt:2: window off the 80 x 25 screen"},
      {"@page A\n@window 10 20 40 4\n" + ok, "seiten.txt:2: window off the 80 x 25 screen"},
      {"@page A\n@window 10 2 0 3\n" + ok, "seiten.txt:2: window off the 80 x 25 screen"},
      {manyLinks, "seiten.txt:23: more than 200 links on the page"},
      {ok + "@page ziel\n@window 10 2 40 3\n", "seiten.txt:4: duplicate page name ziel (first at seiten.txt:1)"},
      {ok + "@seite X\n", "seiten.txt:4: unknown directive @seite"},
      {"Vorwort\n" + ok, "seiten.txt:1: text before the first @page"},
      {"@page A\nText\n@window 1 1 9 9\n" + ok, "seiten.txt:2: @window must follow @page directly"},
      {"@page A\n" + ok, "seiten.txt:1: @page A without its @window"},
      {"@page A\n@window 1 1 9\n" + ok, "seiten.txt:2: @window takes four numbers"},
      {"@page A\n@window 1 1 9 256\n" + ok, "seiten.txt:2: @window takes four numbers"},
      {"@page \n@window 1 1 9 9\n" + ok, "seiten.txt:1: a page name has 1 to 40 characters"},
      {"@page " + std::string(41, 'N') + "\n@window 1 1 9 9\n" + ok, "seiten.txt:1: a page name has 1 to 40"},
      {ok + "[offen\n", "seiten.txt:4: link not closed on its line"},
      {ok + "{offen\n", "seiten.txt:4: highlighted run not closed on its line"},
      {ok + "[a{b}]\n", "seiten.txt:4: links and highlighted runs do not nest"},
      {ok + "zu]\n", "seiten.txt:4: ']' without its '['"},
      {ok + "zu}\n", "seiten.txt:4: '}' without its '{'"},
      {ok + "C:\\KW\n", "seiten.txt:4: unknown escape"},
      {ok + "{a|b}\n", "seiten.txt:4: '|' cannot stand in the text of a link or a highlighted run"},
      {ok + "[a\\|b|Ziel]\n", "seiten.txt:4: '|' cannot stand"},
      {ok + test::AsString(u8"5 €\n"), "seiten.txt:4: character U+20AC has no code page 437 code"},
      {ok + test::AsString(u8"☺\n"), "seiten.txt:4: character U+263A is a control byte of the .HLP file"},
      {ok + "a\tb\n", "seiten.txt:4: control character U+0009"},
      {ok + "[|Ziel]\n", "seiten.txt:4: a link without text cannot be clicked"},
      {ok + "[a|]\n", "seiten.txt:4: a link with '|' and no page after it"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> faults = AllFaults(c.source);
    ASSERT_FALSE(faults.empty()) << c.source;
    // Compared up to the length of the expected text, so a case may give just the start of a
    // message. Later faults do not count.
    EXPECT_EQ(faults[0].substr(0, c.fault.size()), c.fault) << c.source;
  }
  // [Ziel-mehr] is accepted though the one page is Ziel, [ziel] matches without regard to case,
  // and an @ inside a line needs no doubling.
  EXPECT_TRUE(AllFaults(ok + "[Ziel-mehr] [ziel] @ am Ende\n").empty());
}

TEST(HelpSource, AByteOrderMarkAtTheStartIsSkipped) {
  std::vector<HelpSourcePage> pages;
  std::vector<HelpDiagnostic> faults;
  // Left in place, the three bytes would stand before @page, and the line would not begin with its
  // directive.
  ParseHelpSource("seiten.txt", "\xEF\xBB\xBF@page Ziel\n@window 10 2 40 3\nText\n", pages, faults);
  EXPECT_TRUE(faults.empty());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].name, "Ziel");
  EXPECT_EQ(pages[0].lines, std::vector<std::string>{"Text"});
  // Elsewhere it is the character U+FEFF, which code page 437 has not.
  EXPECT_EQ(AllFaults("@page Ziel\n@window 10 2 40 3\n\xEF\xBB\xBFText\n").size(), 1u);
}

TEST(HelpSource, AFullPageAtTheLimitsPasses) {
  std::string source = "@page Voll\n@window 1 1 78 22\n";
  // 77 is WIDTH - 1 and 22 is HEIGHT, the most that the check lets through.
  for (int i = 0; i < 22; ++i) source += std::string(77, 'x') + "\n";
  EXPECT_TRUE(AllFaults(source).empty());
}

TEST(HelpDump, BuildsBackToTheSameBytes) {
  // ♥ is byte 03 in code page 437 and may stand in a page, unlike ☺, whose 01 is the closing byte.
  // The bare | in a|b is allowed because it is outside a link or highlighted run.
  std::string source =
      "@page Start\n@window 10 2 60 8\n"
      "@@ Zeile mit [Ziel] und {hell} und [Text|Ziel] \\[x\\] \\\\ \\| a|b\n"
      "\n"
      "  eingerückt ♥ ß\n"
      "@page Ziel\n@window 1 1 20 3\n"
      "@page Leer\n@window 1 1 20 3\n\n\nx\n";
  std::vector<HelpDiagnostic> faults;
  const std::vector<HelpSourcePage> pages = Parse(source, faults);
  ASSERT_TRUE(faults.empty()) << faults[0].Text();
  HelpFilesBytes files;
  ASSERT_TRUE(CompileHelpPages(pages, files, faults));
  std::string dumped, error;
  ASSERT_TRUE(DumpHelpFiles(files.index, files.pages, dumped, error)) << error;
  const std::vector<HelpSourcePage> again = Parse(dumped, faults);
  ASSERT_TRUE(faults.empty()) << faults[0].Text();
  HelpFilesBytes rebuilt;
  ASSERT_TRUE(CompileHelpPages(again, rebuilt, faults));
  // The bytes are compared and not the text, since the source can write one page in several ways,
  // for example with \| or a bare | outside a link.
  EXPECT_EQ(rebuilt.index, files.index);
  EXPECT_EQ(rebuilt.pages, files.pages);
}

TEST(HelpDump, RefusesWhatTheSourceCannotSay) {
  HelpIndexEntry e;
  e.name = "Seite";
  e.position = 0;
  e.width = 10;
  e.height = 3;
  // The first three pages cannot come from a source: a | in a highlighted run, a link across a
  // line end, and an empty last line, which would be dropped on the way back. The last case has
  // two pages but one record, so the second page belongs to no name.
  const struct {
    std::string index, pages, reason;
  } cases[] = {
      {EncodeHelpRecord(e), "\x04" "a|b\x01\0"s, "holds what the source format cannot say"},
      {EncodeHelpRecord(e), "\x02" "a\rb\x01\0"s, "holds what the source format cannot say"},
      {EncodeHelpRecord(e), "a\r\0"s, "holds what the source format cannot say"},
      {EncodeHelpRecord(e), "ohne Ende"s, "without its end byte"},
      {EncodeHelpRecord(e) + "x", "a\0"s, "not a whole number"},
      {EncodeHelpRecord(e), "\0\0"s, "not in the order and places"},
  };
  for (const auto& c : cases) {
    std::string source, error;
    EXPECT_FALSE(DumpHelpFiles(c.index, c.pages, source, error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // The cases above were encoded before this change. Position 7 lies past the two bytes of pages.
  e.position = 7;
  std::string source, error;
  EXPECT_FALSE(DumpHelpFiles(EncodeHelpRecord(e), "a\0"s, source, error));
  EXPECT_NE(error.find("has no page"), std::string::npos) << error;
}

}  // namespace
}  // namespace kw
