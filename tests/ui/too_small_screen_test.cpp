/*
 * Checks the message shown when the terminal is smaller than the program needs, and the test that
 * decides when this is so. A helper turns the coloured cells into lines of text, so the expected
 * screens can be written out as pictures. The cases go from a roomy terminal through wrapped lines
 * down to a single cell and to no cells at all.
 */
#include "ui/terminal/too_small_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kw {
namespace {

// The rows of a screen as text, with '#' for a blank in the message's
// colour (white on red); every other cell is light grey on black.
std::vector<std::string> Picture(const std::vector<Cell>& cells, int columns) {
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < cells.size(); at += static_cast<std::size_t>(columns)) {
    std::string row;
    for (int x = 0; x < columns; ++x) {
      const Cell c = cells[at + static_cast<std::size_t>(x)];
      const bool red = CellAttr(c) == 0x4F;
      EXPECT_TRUE(red || CellAttr(c) == 0x07);
      // Blanks inside the message show as blanks, those around it as '#'.
      const bool edge = x == 0 || x == columns - 1 || CellAttr(cells[at + static_cast<std::size_t>(x - 1)]) != 0x4F ||
                        CellAttr(cells[at + static_cast<std::size_t>(x + 1)]) != 0x4F;
      // The marks make the red margin visible: a red blank at the screen's side or next to a cell
      // that is not red becomes '#', while blanks between words stay blanks.
      row += CellChar(c) == ' ' && red && edge ? '#' : static_cast<char>(CellChar(c));
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(TooSmallScreenTest, MessageCentredInTheTerminal) {
  // The text has 53 characters and a margin blank on both sides, 55 in all. Of the 25 columns left
  // over, 12 go to the left and the odd one to the right.
  const std::vector<std::string> expected = {
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "            #Das Terminal ist zu klein: mindestens 80 x 25 Zeichen#             ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
  };
  EXPECT_EQ(Picture(TooSmallScreen({80, 7}, 80, 25), 80), expected);
}

TEST(TooSmallScreenTest, NarrowTerminalBreaksAtBlanks) {
  const std::vector<std::string> expected = {
      "                          ",
      "  #Das Terminal ist zu#   ",
      " #klein: mindestens 80 x# ",
      "       #50 Zeichen#       ",
      "                          ",
  };
  EXPECT_EQ(Picture(TooSmallScreen({26, 5}, 80, 50), 26), expected);
}

TEST(TooSmallScreenTest, TinyTerminalsKeepWhatFits) {
  // Two of the five columns are margins, so "Terminal" is cut to three letters, and lines beyond
  // the height are dropped. At one column the margins go too.
  EXPECT_EQ(Picture(TooSmallScreen({5, 2}, 80, 25), 5), (std::vector<std::string>{"#Das#", "#Ter#"}));
  EXPECT_EQ(Picture(TooSmallScreen({1, 1}, 80, 25), 1), std::vector<std::string>{"D"});
  EXPECT_TRUE(TooSmallScreen({0, 0}, 80, 25).empty());
}

TEST(TooSmallScreenTest, TooSmallWhenEitherSideIsShort) {
  EXPECT_TRUE(TerminalTooSmall({80, 24}, 80, 25));
  // Spare rows do not make up for a missing column.
  EXPECT_TRUE(TerminalTooSmall({79, 50}, 80, 25));
  EXPECT_FALSE(TerminalTooSmall({80, 25}, 80, 25));
  EXPECT_FALSE(TerminalTooSmall({132, 60}, 80, 50));
}

}  // namespace
}  // namespace kw
