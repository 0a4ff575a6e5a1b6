/*
 * ParseSubstitutionSource reads rules of typed text, one tab and replacement from UTF-8 text, and
 * EncodeSubstitutionFile writes them as fixed columns in code page 437. A source with a bad rule
 * is refused as a whole, with its line number and an empty rule list. UnknownReplacement then
 * checks the parsed rules against the places of a map.
 */
#include "kwmap/substitution_source.h"

#include <gtest/gtest.h>

#include "text/cp437.h"

namespace kw {
namespace {

TEST(SubstitutionSource, WritesFixedColumnsWithDosLineEnds) {
  std::vector<SubstitutionRule> rules;
  std::string error;
  ASSERT_TRUE(ParseSubstitutionSource("# comment\n\nmuenchen\tMünchen\r\nleer\t\n", rules, error)) << error;
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].line, 3u);
  // The typed text is filled with blanks to 40 columns, 8 + 32 and 4 + 36 here; the replacement
  // follows without filling.
  const std::string expected = "muenchen" + std::string(32, ' ') + Utf8ToCp437(u8"München") + "\r\n" +
                               "leer" + std::string(36, ' ') + "\r\n";
  EXPECT_EQ(EncodeSubstitutionFile(rules), expected);
}

TEST(SubstitutionSource, RefusesRulesOutsideTheFormat) {
  struct Bad {
    const char* what;
    std::string text;
    std::string error;
  };
  // Both columns are limited to 40 characters. A blank at the end of the typed text could not be
  // told from the filling in the written file.
  const std::vector<Bad> cases = {
      {"no tab", "muenchen München\n", "line 1: a rule is the typed text, one tab"},
      {"two tabs", "a\tb\tc\n", "line 1: a rule is the typed text, one tab"},
      {"empty typed", "\tMünchen\n", "line 1: the typed text is empty"},
      {"typed of 41", std::string(41, 'x') + "\ty\n", "line 1: typed text and replacement have at most 40"},
      {"replacement of 41", "x\t" + std::string(41, 'y') + "\n", "line 1: typed text and replacement have at most 40"},
      {"no CP437 code", "ok\tok\nvandœuvres\tVandoeuvres\n", "line 2: a character without a code page 437 code"},
      {"malformed UTF-8", "a\xC3\tb\n", "line 1: a character without a code page 437 code"},
      {"trailing blank", "koeln \tKöln\n", "line 1: leading or trailing blanks"},
      {"twice", "koeln\tKöln\nkoeln\tKoeln\n", "line 2: a second rule for the same typed text"},
  };
  for (const Bad& c : cases) {
    std::vector<SubstitutionRule> rules;
    std::string error;
    EXPECT_FALSE(ParseSubstitutionSource(c.text, rules, error)) << c.what;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
    EXPECT_TRUE(rules.empty()) << c.what;
  }
}

TEST(SubstitutionSource, ReplacementsMustBePlacesOfTheMap) {
  DraftMap map(2);
  map[0].name = Utf8ToCp437(u8"Köln+");
  map[1].name = "Wien$2";
  std::vector<SubstitutionRule> rules;
  std::string error;
  ASSERT_TRUE(ParseSubstitutionSource("cologne\tKöln\nvienna\tWien\n", rules, error));
  // Names are compared without their endings, so Köln finds Köln+ and Wien finds Wien$2. An empty
  // result means that no replacement is unknown.
  EXPECT_EQ(UnknownReplacement(rules, map), "");
  ASSERT_TRUE(ParseSubstitutionSource("cologne\tKöln\nrome\tRom\n", rules, error));
  EXPECT_EQ(UnknownReplacement(rules, map), "line 2: no place of the map is called Rom");
}

}  // namespace
}  // namespace kw
