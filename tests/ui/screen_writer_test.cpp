/*
 * Feeds an 80 x 25 cell grid to a ScreenWriter and compares the terminal bytes it sends. The
 * writer remembers the last frame, so a test usually renders once to get the full picture out of
 * the way, changes cells or the cursor, and checks what the next call sends. Grid positions count
 * from 0, those in escape sequences from 1. The colour mapping is tested apart, by calling
 * SgrForAttr directly.
 */
#include "ui/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp437.h"
#include "ui/terminal/colors.h"

namespace kw {
namespace {

class WriterTest : public ::testing::Test {
 protected:
  WriterTest() : cells(80 * 25, MakeCell(' ', 7)) {}

  // Starts with an empty string but the same writer, so the result is just what this call sent
  // relative to the previous one. Smaller visible sizes model a terminal that shows only the
  // grid's top-left part.
  std::string Render(int visibleColumns = 80, int visibleRows = 25) {
    FrameInput f;
    f.cells = cells.data();
    f.columns = 80;
    f.rows = 25;
    f.visibleColumns = visibleColumns;
    f.visibleRows = visibleRows;
    f.cursorX = cursorX;
    f.cursorY = cursorY;
    f.cursorHidden = cursorHidden;
    f.cursorTop = cursorTop;
    f.colors = colors;
    f.cursorStyles = cursorStyles;
    std::string out;
    writer.Render(f, out);
    return out;
  }
  void Put(int x, int y, unsigned char ch, std::uint8_t attr) { cells[static_cast<std::size_t>(y * 80 + x)] = MakeCell(ch, attr); }

  std::vector<Cell> cells;
  ScreenWriter writer;
  int cursorX = 0, cursorY = 0;
  bool cursorHidden = true;
  std::uint8_t cursorTop = 16;
  int colors = 16;
  bool cursorStyles = true;
};

// The printable text of the output, with every escape sequence removed.
std::string TextOnly(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
      // Skips the parameters up to the final byte (0x40 to 0x7E), which the loop's own ++i then
      // steps over: "\x1b[3;5HX" leaves "X". Other control bytes are kept, so the check for them
      // further down can see them.
      i += 2;
      while (i < s.size() && !(s[i] >= 0x40 && s[i] <= 0x7E)) ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

TEST_F(WriterTest, FirstFrameIsFullThenOnlyChangesAreSent) {
  const std::string first = Render();
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_EQ(TextOnly(first).size(), 80u * 25u);
  EXPECT_EQ(Render(), "");
  Put(4, 2, 'X', 0x07);
  const std::string one = Render();
  // Cell 4, 2 is row 3, column 5 for the terminal.
  EXPECT_NE(one.find("\x1b[3;5H"), std::string::npos);
  EXPECT_EQ(TextOnly(one), "X");
  EXPECT_LT(one.size(), 40u);
}

TEST_F(WriterTest, OutputGrowsWithTheChangedCellsOnly) {
  Render();
  for (int x = 0; x < 10; ++x) Put(x, 5, 'a', 0x1E);
  const std::size_t ten = Render().size();
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) Put(x, y + 10, 'b', 0x1E);
  const std::size_t hundred = Render().size();
  EXPECT_GT(hundred, ten * 5);
  EXPECT_LT(hundred, ten * 20);
}

TEST_F(WriterTest, AttributesAreSentOnlyWhenTheyChange) {
  Render();
  Put(0, 0, 'a', 0x1E);
  Put(1, 0, 'b', 0x1E);
  Put(2, 0, 'c', 0x4F);
  const std::string out = Render();
  // a and b share 0x1E and thus one colour sequence; 0x4F needs a new one. The cursor is hidden
  // before painting and its final state is sent again at the end.
  EXPECT_EQ(out, "\x1b[?25l\x1b[1;1H\x1b[0;93;44mab\x1b[0;97;41mc\x1b[?25l");
}

TEST_F(WriterTest, RowJumpsUseColumnMovesWithinARow) {
  Render();
  Put(3, 1, 'a', 7);
  Put(10, 1, 'b', 7);
  const std::string out = Render();
  EXPECT_NE(out.find("\x1b[2;4H"), std::string::npos);
  // The unchanged cells between the two are jumped over, not sent again; within a row the column
  // alone (10 + 1) is enough.
  EXPECT_NE(out.find("\x1b[11G"), std::string::npos);
}

struct ColourCase {
  std::uint8_t attr;
  int colors;
  bool blinking;
  std::string sgr;
};

class ColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourTest, MapsPcColoursToSgr) {
  const ColourCase& c = GetParam();
  EXPECT_EQ(SgrForAttr(c.attr, c.colors, c.blinking), c.sgr);
}

// 0x1E is text 14 on background 1. Text 14 is brown 6 plus the bright bit, so ANSI 3 in the bright
// range, 93; background 1 is ANSI 4, 44. With eight colours the bright bit becomes bold, 1;33. For
// 0xC0 the top bit means bright red (101) or, with blinking on, plain red and 5.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColourTest,
    ::testing::Values(ColourCase{0x07, 16, false, "\x1b[0;37;40m"},
                      // Blue (PC 1) is ANSI 4, red (PC 4) is ANSI 1, brown (6) is ANSI 3.
                      ColourCase{0x14, 16, false, "\x1b[0;31;44m"}, ColourCase{0x06, 16, false, "\x1b[0;33;40m"},
                      ColourCase{0x3B, 16, false, "\x1b[0;96;46m"}, ColourCase{0x1E, 16, false, "\x1b[0;93;44m"},
                      ColourCase{0xC0, 16, false, "\x1b[0;30;101m"}, ColourCase{0x9F, 16, false, "\x1b[0;97;104m"},
                      // Eight colours: bold for bright text, dark backgrounds.
                      ColourCase{0x1E, 8, false, "\x1b[0;1;33;44m"}, ColourCase{0xC0, 8, false, "\x1b[0;30;41m"},
                      // Blinking on: bit 7 blinks.
                      ColourCase{0xC0, 16, true, "\x1b[0;30;41;5m"}, ColourCase{0x70, 16, true, "\x1b[0;30;47m"}));

TEST_F(WriterTest, EveryCodeBecomesItsGlyphAndNoControlByteIsSent) {
  for (int c = 0; c < 256; ++c) Put(c % 16, c / 16, static_cast<unsigned char>(c), 7);
  Render();
  std::string expected;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) AppendUtf8(expected, kCp437ToUnicode[static_cast<std::size_t>(y * 16 + x)]);
  // The cells have not changed since the Render above, so the writer must forget them for the
  // whole picture to be sent again.
  writer.Invalidate();
  std::string out;
  FrameInput f;
  f.cells = cells.data();
  f.columns = 80;
  f.rows = 25;
  f.visibleColumns = 16;
  f.visibleRows = 16;
  f.cursorHidden = true;
  writer.Render(f, out);
  const std::string text = TextOnly(out);
  EXPECT_EQ(text, expected);
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    EXPECT_TRUE(b >= 0x20 && b != 0x7F) << int(b);
  }
  EXPECT_EQ(text[0], ' ');
  EXPECT_NE(text.find("↑↓→←"), std::string::npos);
  EXPECT_NE(text.find("⌂"), std::string::npos);
  EXPECT_NE(text.find("■\xc2\xa0"), std::string::npos);
}

TEST_F(WriterTest, WithoutCursorStylesTheCursorIsOnlyShownOrHidden) {
  cursorStyles = false;
  Render();
  cursorHidden = false;
  cursorX = 2;
  cursorY = 1;
  EXPECT_EQ(Render(), "\x1b[2;3H\x1b[?25h");
  cursorTop = 15;
  // The shape changed, but without style support there is no sequence for it, so nothing is sent.
  EXPECT_EQ(Render(), "");
  cursorHidden = true;
  EXPECT_EQ(Render(), "\x1b[?25l");
}

TEST_F(WriterTest, CellsBeyondTheTerminalAreNotSent) {
  Put(60, 3, 'Z', 7);
  Put(5, 20, 'Y', 7);
  const std::string out = TextOnly(Render(50, 10));
  EXPECT_EQ(out.size(), 500u);
  EXPECT_EQ(out.find('Z'), std::string::npos);
  EXPECT_EQ(out.find('Y'), std::string::npos);
}

TEST_F(WriterTest, CursorShapeAndVisibility) {
  Render();
  cursorHidden = false;
  cursorX = 7;
  cursorY = 3;
  EXPECT_EQ(Render(), "\x1b[4;8H\x1b[3 q\x1b[?25h");
  EXPECT_EQ(Render(), "");
  cursorTop = 15;
  EXPECT_EQ(Render(), "\x1b[4;8H\x1b[1 q\x1b[?25h");
  cursorHidden = true;
  EXPECT_EQ(Render(), "\x1b[?25l");
  // A cursor outside the terminal's part is hidden.
  cursorHidden = false;
  cursorX = 70;
  const std::string out = Render(60, 25);
  EXPECT_EQ(out.find("\x1b[?25h"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 6), "\x1b[?25l");
}

}  // namespace
}  // namespace kw
