/*
 * TextLines cuts a text into lines and counts them, and SplitTabs cuts a line into fields; both
 * keep empty pieces. SaveToolFile writes a whole file, and a save that fails must leave existing
 * files as they were.
 */
#include "kwmap/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kwmap/map_draft.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

// Reads until Next returns false and copies each view into a string. last_number gets the number
// of the last line and stays untouched if the text has none.
std::vector<std::string> AllLines(std::string_view text, std::size_t* last_number = nullptr) {
  TextLines lines(text);
  std::vector<std::string> out;
  std::string_view line;
  while (lines.Next(line)) {
    out.emplace_back(line);
    if (last_number) *last_number = lines.number();
  }
  return out;
}

TEST(TextLines, SplitsAtLineEndsAndDropsTheCarriageReturn) {
  struct Case {
    std::string_view text;
    std::vector<std::string> lines;
  };
  // A line end closes a line and does not open another, so "a\n" is one line and "\n\n" is two
  // empty ones. A '\r' inside a line stays.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"\n\n", {"", ""}},
      {"a\r\r\nb", {"a\r", "b"}},  // only the one '\r' before the line end goes
      {"x\ry\n", {"x\ry"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllLines(c.text), c.lines) << c.text;
}

TEST(TextLines, NumbersTheLinesFromOne) {
  std::size_t last = 0;
  AllLines("eins\n\ndrei\n", &last);
  EXPECT_EQ(last, 3u);
  TextLines lines("x");
  // Before the first call of Next the number is 0.
  EXPECT_EQ(lines.number(), 0u);
}

TEST(SplitTabs, FieldsBetweenTabs) {
  // The number of fields is the number of tabs plus one, so an empty line still gives one empty
  // field.
  EXPECT_EQ(SplitTabs(""), (std::vector<std::string_view>{""}));
  EXPECT_EQ(SplitTabs("a"), (std::vector<std::string_view>{"a"}));
  EXPECT_EQ(SplitTabs("a\tb"), (std::vector<std::string_view>{"a", "b"}));
  EXPECT_EQ(SplitTabs("\ta\t\t"), (std::vector<std::string_view>{"", "a", "", ""}));
}

TEST(SaveToolFile, ReplacesTheFileOrLeavesItAlone) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("K.CHG", "alt"));
  std::string error;
  // The explicit length of 5 keeps the zero byte and the x behind it; a plain literal would end at
  // "neu".
  ASSERT_TRUE(SaveToolFile(dir.Path("K.CHG"), std::string_view("neu\0x", 5), error)) << error;
  EXPECT_EQ(dir.ReadFile("K.CHG"), std::string("neu\0x", 5));
  // A directory that does not exist: the reason names the path, nothing is left behind.
  EXPECT_FALSE(SaveToolFile(dir.Path("fehlt/K.CHG"), "x", error));
  EXPECT_NE(error.find("fehlt/K.CHG"), std::string::npos) << error;
  // A name the program could not open again is refused.
  EXPECT_FALSE(SaveToolFile(dir.Path("\xe2\x82\xac.CHG"), "x", error));
  EXPECT_NE(error.find("code page 437"), std::string::npos) << error;
  // Neither of the two failed saves may have touched the file written before.
  EXPECT_EQ(dir.ReadFile("K.CHG"), std::string("neu\0x", 5));
}

}  // namespace
}  // namespace kw
