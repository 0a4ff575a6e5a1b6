// Screen tests as pictures: a part of the virtual console (or of a snapshot
// of it) rendered as text rows, and as a picture of colour letters, to be
// compared with a raw-string screen:
//
//   EXPECT_EQ(TextPicture(console, {0, 24, 80, 1}), Picture(u8R"(
//  F1 Hilfe  F4 Index  F6 Straßen
// )"));
//   EXPECT_EQ(ColourPicture(console, {0, 24, 12, 1}, {{'g', 0x1A}, {'y', 0x1E}}), R"(
// yggyyyyyyyyg
// )");
//
// A picture starts with a newline and ends every row with one, so the raw
// string starts on the line after the call. In the text picture trailing
// blanks of a row are left out (a raw string cannot show them); the colour
// picture has one letter for every cell, '?' for an attribute the legend does
// not name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kw::test {

// Cells x .. x+width-1 of rows y .. y+height-1.
struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 80;
  int height = 1;
};

struct ColourLetter {
  char letter;
  std::uint8_t attr;
};

namespace picture_detail {

// Cells [from, from + count) of a UTF-8 row (every cell one character).
inline std::string CellsOf(std::string_view row, int from, int count) {
  std::string out;
  int cell = 0;
  for (std::size_t i = 0; i < row.size();) {
    std::size_t length = 1;
    const auto c = static_cast<unsigned char>(row[i]);
    if (c >= 0xF0) length = 4;
    else if (c >= 0xE0) length = 3;
    else if (c >= 0xC0) length = 2;
    if (cell >= from && cell < from + count) out.append(row.substr(i, length));
    ++cell;
    i += length;
  }
  return out;
}

template <typename Screen>
std::uint8_t AttrOf(const Screen& screen, int x, int y) {
  if constexpr (requires { screen.AttrAt(x, y); }) return screen.AttrAt(x, y);
  else return screen.Attr(x, y);
}

}  // namespace picture_detail

// A picture written as a UTF-8 literal (u8R"(...)"), as the bytes the
// pictures are made of.
inline std::string Picture(std::u8string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

// The area's text rows; trailing blanks of each row left out.
template <typename Screen>
std::string TextPicture(const Screen& screen, ScreenArea area) {
  std::string out = "\n";
  for (int y = area.y; y < area.y + area.height; ++y) {
    std::string row = picture_detail::CellsOf(screen.Row(y), area.x, area.width);
    row.erase(row.find_last_not_of(' ') + 1);
    out += row;
    out += '\n';
  }
  return out;
}

// The area's attributes as the legend's letters.
template <typename Screen>
std::string ColourPicture(const Screen& screen, ScreenArea area, std::initializer_list<ColourLetter> legend) {
  std::string out = "\n";
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      const std::uint8_t attr = picture_detail::AttrOf(screen, x, y);
      char letter = '?';
      for (const ColourLetter& l : legend)
        if (l.attr == attr) letter = l.letter;
      out += letter;
    }
    out += '\n';
  }
  return out;
}

}  // namespace kw::test
