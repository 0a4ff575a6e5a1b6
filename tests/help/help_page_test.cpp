// A page's bytes as lines of runs: colours, link targets and columns, and
// bytes that the compiler never writes.
#include <gtest/gtest.h>

#include <string>

#include "help/help_page.h"

namespace kw {
namespace {

using std::string_literals::operator""s;

// A line written as runs: P plain, L link, H highlight, each "kind:column:text".
std::string Describe(const HelpLine& line) {
  std::string out;
  for (const HelpRun& run : line.runs) {
    const char kind = run.kind == HelpRunKind::kLink ? 'L' : run.kind == HelpRunKind::kHighlight ? 'H' : 'P';
    out += std::string(1, kind) + ":" + std::to_string(run.column) + ":" + run.text;
    if (run.kind == HelpRunKind::kLink) out += "->" + run.target + (run.followable ? "" : "(dead)");
    out += " ";
  }
  return out;
}

TEST(HelpPage, RunsAndColumns) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    bool ended;
    bool irregular;
  };
  const Case cases[] = {
      {"abc\0"s, {"P:1:abc "}, true, false},
      {"\x02Karte\x01 laden\0"s, {"L:1:Karte->Karte P:6: laden "}, true, false},
      {"Siehe \x02Index der Orte|Ortsindex\x01.\0"s, {"P:1:Siehe  L:7:Index der Orte->Ortsindex P:21:. "}, true, false},
      {"\x04" "F9\x01 sucht\0"s, {"H:1:F9 P:3: sucht "}, true, false},
      {"eins\rzwei\r\rdrei\0"s, {"P:1:eins ", "P:1:zwei ", "", "P:1:drei "}, true, false},
      {"\0"s, {""}, true, false},
      {"ohne Ende"s, {"P:1:ohne Ende "}, false, false},
      {"a\0hinter dem Ende"s, {"P:1:a "}, true, false},
      // A link broken by a line end keeps its colour but cannot be followed.
      {"\x02" "ab\rcd\x01\0"s, {"L:1:ab->(dead) ", "L:1:cd->(dead) "}, true, true},
      // An end byte cuts any run at its first "|".
      {"\x04" "a|b\x01\0"s, {"H:1:a "}, true, true},
      {"x\x01y\0"s, {"P:1:x P:2:y "}, true, true},
      {"\x02" "a\x02" "b\x01\0"s, {"L:1:a->(dead) L:2:b->b "}, true, true},
  };
  for (const Case& c : cases) {
    const HelpPage page = ReadHelpPage(c.bytes);
    std::vector<std::string> lines;
    for (const HelpLine& line : page.lines) lines.push_back(Describe(line));
    EXPECT_EQ(lines, c.lines) << c.bytes;
    EXPECT_EQ(page.ended, c.ended) << c.bytes;
    EXPECT_EQ(page.irregular, c.irregular) << c.bytes;
  }
}

TEST(HelpPage, LinksCarryTheirRowAndColumns) {
  const HelpPage page = ReadHelpPage("Text\r  \x02Index der Orte|Ortsindex\x01 und \x02Karte\x01\0"s);
  ASSERT_EQ(page.links.size(), 2u);
  EXPECT_EQ(page.links[0].row, 1);
  EXPECT_EQ(page.links[0].firstColumn, 3);
  EXPECT_EQ(page.links[0].lastColumn, 16);
  EXPECT_EQ(page.links[0].target, "Ortsindex");
  EXPECT_EQ(page.links[1].firstColumn, 22);
  EXPECT_EQ(page.links[1].lastColumn, 26);
  EXPECT_EQ(page.lines[1].width, 27);
  EXPECT_EQ(HelpPageWidth(page), 27);
}

TEST(HelpPage, AnEmptyLinkCannotBeHit) {
  const HelpPage page = ReadHelpPage("\x02\x01\0"s);
  ASSERT_EQ(page.links.size(), 1u);
  EXPECT_LT(page.links[0].lastColumn, page.links[0].firstColumn);
}

}  // namespace
}  // namespace kw
