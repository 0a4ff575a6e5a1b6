/*
 * Builds the notice that stands in for the program's screen on a terminal smaller than the text
 * mode. TerminalTooSmall decides, and TooSmallScreen wraps the message to the width and paints it
 * centred over blank cells. No state is kept, so a changed size needs a new call.
 */
#include "ui/terminal/too_small_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "ui/palette.h"

namespace kw {

namespace {

constexpr std::uint8_t kBlankAttr = AttrOf(palette::kPlainScreen);
constexpr std::uint8_t kMessageAttr = AttrOf(palette::kErrorMessage);

// The words of text in lines of at most width characters; a word longer
// than a line is cut.
std::vector<std::string> BreakLines(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // The last word has no blank after it: find gives npos, min turns that into the text's end,
    // and pos then passes the end and stops the loop.
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    std::string word(text.substr(pos, end - pos));
    pos = end + 1;
    if (word.size() > static_cast<std::size_t>(width)) word.resize(static_cast<std::size_t>(width));
    // The 1 is the joining blank. At width 18, "Das Terminal ist" (16) plus "zu" makes 19, so "zu"
    // starts a new line.
    if (!line.empty() && line.size() + 1 + word.size() > static_cast<std::size_t>(width)) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

bool TerminalTooSmall(TerminalSize terminal, int columns, int rows) {
  return terminal.columns < columns || terminal.rows < rows;
}

std::vector<Cell> TooSmallScreen(TerminalSize terminal, int columns, int rows) {
  const int w = std::max(terminal.columns, 0);
  const int h = std::max(terminal.rows, 0);
  std::vector<Cell> cells(static_cast<std::size_t>(w * h), MakeCell(' ', kBlankAttr));
  if (w == 0 || h == 0) return cells;
  const std::string text = "Das Terminal ist zu klein: mindestens " + std::to_string(columns) + " x " +
                           std::to_string(rows) + " Zeichen";
  // A blank on either side of the text where the terminal has room for it.
  const int margin = w >= 3 ? 1 : 0;
  // Margins are taken only from width 3 up, so at least one character per line remains.
  const std::vector<std::string> lines = BreakLines(text, w - 2 * margin);
  // With more lines than rows, top is 0 and the loop drops the lines that do not fit.
  const int top = std::max(0, (h - static_cast<int>(lines.size())) / 2);
  for (std::size_t k = 0; k < lines.size() && top + static_cast<int>(k) < h; ++k) {
    const int len = static_cast<int>(lines[k].size()) + 2 * margin;
    // Never negative, as a line with its margins is at most w wide: "Zeichen" at w 20 has len 9
    // and starts at column 5.
    const int x0 = (w - len) / 2;
    Cell* row = cells.data() + static_cast<std::size_t>((top + static_cast<int>(k)) * w);
    for (int x = 0; x < len; ++x) {
      const int i = x - margin;
      const char c = i >= 0 && i < static_cast<int>(lines[k].size()) ? lines[k][static_cast<std::size_t>(i)] : ' ';
      row[x0 + x] = MakeCell(static_cast<unsigned char>(c), kMessageAttr);
    }
  }
  return cells;
}

}  // namespace kw
