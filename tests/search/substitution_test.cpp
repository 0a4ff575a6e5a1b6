/*
 * Checks how a rule file rewrites a query before the search. A rule is a line with its key in
 * columns 1 to 40 and the replacement in columns 41 to 80; the rules run once in file order, each
 * on the result of the one before. Most tests build the text with Rule and run it in memory
 * through Apply. The others write files to a temporary directory and read them for one query, or
 * load them once into a SubstitutionRules that serves later queries.
 */
#include "search/substitution.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/file.h"
#include "text/cp437.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

// The columns of a rule are counted in bytes, so an umlaut must be a single byte before the key is
// filled with blanks.
std::string Cp(std::u8string_view s) { return Utf8ToCp437(s); }

// One rule line: the key blank-filled to 40 columns, then the replacement.
std::string Rule(std::u8string_view key, std::u8string_view replacement) {
  std::string line = Cp(key);
  line.resize(40, ' ');
  return line + Cp(replacement);
}

// ApplySubstitutionText changes the query in place; the copy is returned so that a case can
// compare it. The query is passed on as written, without folding.
std::string Apply(std::string_view contents, std::u8string_view query, bool caseSensitive = false) {
  ShortStr<kMaxPlaceName> q(Cp(query));
  ApplySubstitutionText(contents, q, caseSensitive);
  return q.str();
}

TEST(Substitution, RulesTable) {
  // Makes a line far longer than the 80 columns in use, to show that its rest is skipped and not
  // taken for a new rule.
  const std::string longTail(10000, 'y');
  struct Case {
    const char* what;
    std::string contents;
    std::u8string_view query;
    std::u8string_view expected;
  };
  // A line needs at least 40 columns to be a rule: with 39 it is ignored, with exactly 40 it
  // replaces the query by nothing. Order matters: a to b, then b to c turns "a" into "c", while
  // the reverse order stops at "b" because the rule for b has already passed. The key must equal
  // the whole query, accents aside. Ctrl+Z ends the text, but what stands before it on the same
  // line still counts.
  const Case cases[] = {
      {"spelling rule", Rule(u8"muenchen", u8"münchen") + "\r\n", u8"muenchen", u8"münchen"},
      {"upper-case rule line is folded", Rule(u8"MUENCHEN", u8"München") + "\r\n", u8"muenchen", u8"münchen"},
      {"accents do not count", Rule(u8"koln", u8"köln") + "\r\n", u8"köln", u8"köln"},
      {"accented rule, plain query", Rule(u8"köln", u8"cologne") + "\r\n", u8"koln", u8"cologne"},
      {"no matching rule", Rule(u8"muenchen", u8"münchen") + "\r\n", u8"berlin", u8"berlin"},
      {"query longer than the key", Rule(u8"muenchen", u8"münchen") + "\r\n", u8"muenchen-ost", u8"muenchen-ost"},
      {"line of 30 characters", std::string("muenchen") + std::string(22, ' ') + "\r\n", u8"muenchen", u8"muenchen"},
      {"line of 39 characters", Rule(u8"muenchen", u8"").substr(0, 39) + "\r\n", u8"muenchen", u8"muenchen"},
      {"line of exactly 40 characters", Rule(u8"muenchen", u8"") + "\r\n", u8"muenchen", u8""},
      {"chain in file order", Rule(u8"a", u8"b") + "\r\n" + Rule(u8"b", u8"c") + "\r\n", u8"a", u8"c"},
      {"reverse order", Rule(u8"b", u8"c") + "\r\n" + Rule(u8"a", u8"b") + "\r\n", u8"a", u8"b"},
      {"last matching rule wins", Rule(u8"x", u8"x") + "\n" + Rule(u8"X", u8"two") + "\n", u8"x", u8"two"},
      {"LF lines", Rule(u8"a", u8"b") + "\n" + Rule(u8"b", u8"c") + "\n", u8"a", u8"c"},
      {"last line without line end", Rule(u8"a", u8"b") + "\r\n" + Rule(u8"b", u8"c"), u8"a", u8"c"},
      {"Ctrl+Z ends the file", Rule(u8"a", u8"b") + "\r\n\x1A" + Rule(u8"b", u8"c") + "\r\n", u8"a", u8"b"},
      {"Ctrl+Z inside a line", Rule(u8"a", u8"bb") + "\x1A" + "z\r\n", u8"a", u8"bb"},
      {"columns beyond 80 are ignored", Rule(u8"a", u8"0123456789012345678901234567890123456789XYZ") + "\r\n",
       u8"a", u8"0123456789012345678901234567890123456789"},
      {"replacement keeps its blanks", Rule(u8"a", u8"b  ") + "\r\n", u8"a", u8"b  "},
      {"very long line, then a rule", Rule(u8"zzz", u8"q") + longTail + "\r\n" + Rule(u8"a", u8"b") + "\r\n", u8"a",
       u8"b"},
      {"very long matching line", Rule(u8"a", u8"b") + longTail + "\r\n", u8"a",
       u8"byyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"},
      {"rule with a junction prefix", Rule(u8"a7 dreieck hamburg", u8"hh") + "\r\n", u8"a7 dreieck hamburg", u8"hh"},
      {"junction prefix is part of the key", Rule(u8"a7 dreieck hamburg", u8"hh") + "\r\n", u8"hamburg",
       u8"hamburg"},
      {"empty file", "", u8"a", u8"a"},
      {"blank lines only", "\r\n\n\r\n", u8"a", u8"a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Apply(c.contents, c.query), Cp(c.expected)) << c.what;
}

TEST(Substitution, CaseSensitiveKeepsTheReplacementAsWritten) {
  const std::string rules = Rule(u8"Koln", u8"Köln") + "\r\n";
  // Only the replacement differs between the two calls: case-sensitive it arrives as written,
  // otherwise it is folded to lower case.
  EXPECT_EQ(Apply(rules, u8"Koln", true), Cp(u8"Köln"));
  EXPECT_EQ(Apply(rules, u8"Koln", false), Cp(u8"köln"));
}

TEST(Substitution, LoneCrEndsALine) {
  // The result "c" needs both rules. If the CR did not end the first line, the second rule would
  // be read as part of the first replacement.
  EXPECT_EQ(Apply(Rule(u8"a", u8"b") + "\r" + Rule(u8"b", u8"c") + "\r", u8"a"), "c");
}

TEST(Substitution, GarbageNeverBreaksTheQuery) {
  // Every byte value but Ctrl+Z (which would end the file early), in lines
  // of all lengths: no line of it has "hamburg" as its key, so the query
  // stays; a rule between two such blocks still applies, and one after them
  // sees its result.
  std::string garbage;
  for (int i = 0; i < 5000; ++i) {
    // 37 is odd, so the formula passes through all 256 byte values in each 256 steps, CR and LF
    // among them. The block therefore breaks into many lines.
    const char c = static_cast<char>((i * 37 + 11) % 256);
    garbage += c == '\x1A' ? 'x' : c;
  }
  EXPECT_EQ(Apply(garbage, u8"hamburg"), "hamburg");
  EXPECT_EQ(Apply(garbage + "\r\n" + Rule(u8"hamburg", u8"altona") + "\r\n" + garbage, u8"hamburg"), "altona");
  // The last rule follows another block and has no line end of its own, so it also shows that the
  // end of the text closes a line.
  EXPECT_EQ(Apply(garbage + "\n" + Rule(u8"hamburg", u8"altona") + "\n" + garbage + "\n" + Rule(u8"altona", u8"ottensen"),
                  u8"hamburg"),
            "ottensen");
}

TEST(Substitution, FileIsReadFromDisk) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("kwdata.CHG", Rule(u8"muenchen", u8"münchen") + "\r\n\x1A"));
  ShortStr<kMaxPlaceName> q("muenchen");
  // The name is built from the map's path without extension, and the call returns true because the
  // file could be read.
  EXPECT_TRUE(ApplySubstitutionFile(SubstitutionFileName(dir.Path("kwdata")), q, false));
  EXPECT_EQ(q.view(), Cp(u8"münchen"));
}

TEST(Substitution, FileFoundWhateverTheCaseOfItsName) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("kwdata.chg", Rule(u8"a", u8"b") + "\r\n"));
  ShortStr<kMaxPlaceName> q("a");
  // The file on disk ends in ".chg" while ".CHG" is asked for, which differs on a file system that
  // tells upper from lower case.
  EXPECT_TRUE(ApplySubstitutionFile(dir.Path("kwdata.CHG"), q, false));
  EXPECT_EQ(q.view(), "b");
}

TEST(Substitution, LargeFileIsReadInPieces) {
  test::TempDir dir;
  std::string contents;
  // The lines add up to 427,500 bytes, and the growing tails shift the line ends, so that they
  // fall at different points of the pieces read. The only rule that fits comes last, so a piece
  // lost or split wrongly on the way could hide it.
  for (int i = 0; i < 3000; ++i) contents += Rule(u8"nothing", u8"x") + std::string(i % 200, 'p') + "\r\n";
  contents += Rule(u8"a", u8"found") + "\r\n";
  ASSERT_TRUE(dir.WriteFile("big.CHG", contents));
  ShortStr<kMaxPlaceName> q("a");
  EXPECT_TRUE(ApplySubstitutionFile(dir.Path("big.CHG"), q, false));
  EXPECT_EQ(q.view(), "found");
}

TEST(Substitution, MissingFileChangesNothing) {
  test::TempDir dir;
  ShortStr<kMaxPlaceName> q("muenchen");
  EXPECT_FALSE(ApplySubstitutionFile(dir.Path("none.CHG"), q, false));
  EXPECT_FALSE(ApplySubstitutionFile("", q, false));
  // For a directory only the unchanged query is checked, not the returned value.
  ApplySubstitutionFile(dir.path(), q, false);  // a directory
  EXPECT_EQ(q.view(), "muenchen");
}

TEST(Substitution, RulesAreReadOnceAndKeptWhileTheMapIsLoaded) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("kwdata.CHG", Rule(u8"kbh", u8"kopenhagen") + "\r\n"));
  File file;
  ASSERT_EQ(file.Open(dir.Path("kwdata.CHG"), FileShare::kReadOnlyDenyWrite), FileStatus::kOk);
  SubstitutionRules rules;
  ASSERT_EQ(LoadSubstitutionRules(file, rules), SubstitutionLoad::kLoaded);
  // Later changes of the file do not reach the loaded rules.
  ASSERT_TRUE(dir.WriteFile("kwdata.CHG", Rule(u8"kbh", u8"kiel") + "\r\n"));
  ShortStr<kMaxPlaceName> q("kbh");
  // Applies the rules from memory. The file now says "kiel", so "kopenhagen" proves that it was
  // not read again.
  SubstitutionSource(rules).Apply(q, false);
  EXPECT_EQ(q.view(), "kopenhagen");
  File none;
  // Loading from a file that was never opened must also clear the old text, or the rules of an
  // earlier map would go on working.
  EXPECT_EQ(LoadSubstitutionRules(none, rules), SubstitutionLoad::kNoFile);
  EXPECT_TRUE(rules.text.empty());
}

TEST(Substitution, AFileAboveTheLimitIsNotReadAtAll) {
  test::TempDir dir;
  // Sparse: its size is all there is to it.
  ASSERT_TRUE(dir.WriteFile("kwdata.CHG", Rule(u8"a", u8"b") + "\r\n"));
  // Extends the file to one byte above the limit without writing the data.
  ASSERT_EQ(::truncate(dir.Path("kwdata.CHG").c_str(), static_cast<off_t>(kMaxSubstitutionFileBytes + 1)), 0);
  File file;
  ASSERT_EQ(file.Open(dir.Path("kwdata.CHG"), FileShare::kReadOnlyDenyWrite), FileStatus::kOk);
  SubstitutionRules rules;
  EXPECT_EQ(LoadSubstitutionRules(file, rules), SubstitutionLoad::kTooLarge);
  EXPECT_TRUE(rules.text.empty());
  ShortStr<kMaxPlaceName> q("a");
  // The file still begins with a valid rule for "a". The unchanged query shows that not even the
  // part below the limit is used.
  EXPECT_FALSE(ApplySubstitutionFile(dir.Path("kwdata.CHG"), q, false));
  EXPECT_EQ(q.view(), "a");
}

TEST(Substitution, FileNameBesideTheMap) {
  EXPECT_EQ(SubstitutionFileName("/maps/kwdata"), "/maps/kwdata.CHG");
}

}  // namespace
}  // namespace kw
