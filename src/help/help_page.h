// The bytes of one help page and what they show: lines of runs (plain text,
// links with their target and columns, highlighted text). The viewer draws
// these runs, and the help compiler checks and dumps pages through them, so
// the rules that turn bytes into a picture exist only here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// Control bytes of a page in the .HLP file.
namespace helpbyte {
inline constexpr char kEndOfPage = 0;
inline constexpr char kEndOfRun = 1;
inline constexpr char kLinkStart = 2;
inline constexpr char kHighlightStart = 4;
inline constexpr char kEndOfLine = 13;
// Between the text shown and the target page inside a link.
inline constexpr char kTargetSeparator = '|';
}  // namespace helpbyte

// True for a byte that a page cannot hold as a character.
constexpr bool IsHelpControlByte(char c) {
  return c == helpbyte::kEndOfPage || c == helpbyte::kEndOfRun || c == helpbyte::kLinkStart ||
         c == helpbyte::kHighlightStart || c == helpbyte::kEndOfLine;
}

// At most this many links of a page can be followed; later ones are drawn
// but not followed.
inline constexpr std::size_t kMaxHelpLinks = 200;

enum class HelpRunKind : std::uint8_t {
  kPlain,      // black
  kLink,       // yellow
  kHighlight,  // white
};

struct HelpRun {
  HelpRunKind kind = HelpRunKind::kPlain;
  // The text as shown (for a link without the "|" and its target).
  std::string text;
  // First window column of the text; every line starts with one blank in
  // column 0, so the first run of a line starts in column 1.
  int column = 1;
  // Links: the page it opens, and whether the bytes named it after a "|"
  // (otherwise the text is the target).
  std::string target;
  bool explicitTarget = false;
  // Links: closed by its end byte on its own line, so a click can follow it.
  bool followable = false;
};

struct HelpLine {
  std::vector<HelpRun> runs;
  // Columns the line uses, its leading blank included.
  int width = 1;
};

// A link as the viewer hit-tests it.
struct HelpLink {
  int row = 0;
  int firstColumn = 0;
  int lastColumn = -1;
  std::string target;
};

struct HelpPage {
  std::vector<HelpLine> lines;
  // Every followable link of the page in reading order (the viewer uses the
  // first kMaxHelpLinks).
  std::vector<HelpLink> links;
  // The page's end byte was found (a page cut off by the end of the file
  // has none).
  bool ended = false;
  // Text that cannot come from the source format: a link or highlighted
  // run broken by a line end or by another start byte, an end byte outside
  // a run, or a highlighted run holding a "|" (the viewer cuts a run that
  // ends with an end byte at its first "|").
  bool irregular = false;
};

// Reads a page from its first byte up to its end byte (or the end of the
// bytes).
HelpPage ReadHelpPage(std::string_view bytes);

// The widest line of the page in columns, the leading blank included.
int HelpPageWidth(const HelpPage& page);

}  // namespace kw
