// The help index and page files: records, the lookup with its "-"
// fallback, the page history, and files that are short or damaged.
#include <gtest/gtest.h>

#include <string>

#include "help/help_files.h"
#include "help_test_support.h"
#include "support/temp_dir.h"
#include "text/cp437.h"

namespace kw {
namespace {

using std::string_literals::operator""s;
using test::AsString;
using test::MakeHelpFiles;
using test::TempDir;

// The body compiles to the five bytes "Text\0", so page positions in the .HLP file can be counted
// by hand. The name must be UTF-8, as MakeHelpFiles expects.
std::string Page(std::string_view name) { return "@page " + std::string(name) + "\n@window 10 5 40 4\nText\n"; }

TEST(HelpHistory, KeepsTheNewestTwenty) {
  HelpHistory h;
  // Two more pushes than the history holds, so 1 and 2 drop off the old end and the pops run from
  // 22 down to 3. A pop from the empty history gives nullopt.
  for (std::uint32_t p = 1; p <= 22; ++p) h.Push(p);
  EXPECT_EQ(h.size(), 20u);
  for (std::uint32_t p = 22; p >= 3; --p) EXPECT_EQ(h.Pop(), p);
  EXPECT_FALSE(h.Pop().has_value());
}

TEST(HelpRecord, BytesRoundTrip) {
  HelpIndexEntry e;
  e.name = u8"Straßenverbindungen"_cp;
  e.position = 0x01020304;
  e.column = 1;
  e.row = 2;
  e.width = 70;
  e.height = 20;
  const std::string bytes = EncodeHelpRecord(e);
  ASSERT_EQ(bytes.size(), kHelpRecordSize);
  // The record opens with the name's length in CP437 bytes: ß is one byte there, which makes 19,
  // where UTF-8 would count 20.
  EXPECT_EQ(bytes[0], 19);
  // The position is stored low byte first at offsets 41 to 44, so 0x01020304 reads 04 03 02 01.
  EXPECT_EQ(bytes.substr(41, 4), "\x04\x03\x02\x01");
  const HelpIndexEntry d = DecodeHelpRecord(bytes);
  EXPECT_EQ(d.name.str(), e.name.str());
  EXPECT_EQ(d.position, e.position);
  EXPECT_EQ(d.width, 70);
  EXPECT_EQ(d.height, 20);
  std::string damaged = bytes;
  damaged[0] = static_cast<char>(200);  // a length beyond the field
  // Offset 44 holds the position's top byte. 0xFF there sets the sign bit, and an entry with a
  // negative position has no page.
  damaged[44] = static_cast<char>(0xFF);
  const HelpIndexEntry n = DecodeHelpRecord(damaged);
  EXPECT_EQ(n.name.size(), kMaxHelpName);
  EXPECT_LT(n.position, 0);
  EXPECT_FALSE(n.HasPage());
}

TEST(HelpFiles, FindsEveryPageAndFallsBackBeforeTheLastDash) {
  TempDir dir;
  std::string source;
  const std::vector<std::string> names = {"Karte", "Optionen", "Optionen-Drucker", std::string(u8"Änderung der Pausenzeiten"_cp),
                                          "Index", "Zielort", "Startort", std::string(u8"Straßenverbindungen"_cp)};
  for (const std::string& n : names) source += Page(Cp437ToUtf8Bytes(n));
  for (int i = 0; i < 150; ++i) source += Page("Ort " + std::to_string(i));
  HelpState help;
  OpenHelpFiles(help, MakeHelpFiles(dir, "T", source), HelpFileOwner::kProgram);
  ASSERT_FALSE(help.helpFilesMissing);
  EXPECT_EQ(help.recordCount, names.size() + 150);
  for (const std::string& n : names) EXPECT_EQ(FindHelpEntry(help, n).name.str(), n) << n;
  for (int i = 0; i < 150; ++i) EXPECT_TRUE(HasHelpPage(help, "Ort " + std::to_string(i)));
  // Only the part from the last dash on is cut: "Optionen-Drucker-Test" gives "Optionen-Drucker",
  // not "Optionen". Upper and lower case match each other, umlauts included.
  const struct {
    std::string topic, page;
  } fallbacks[] = {{"Karte-laden", "Karte"},
                   {"Optionen-Drucker-Test", "Optionen-Drucker"},
                   {"Optionen-Farben", "Optionen"},
                   {"KARTE", "Karte"},
                   {std::string(u8"änderung der pausenzeiten"_cp), std::string(u8"Änderung der Pausenzeiten"_cp)}};
  for (const auto& f : fallbacks) EXPECT_EQ(FindHelpEntry(help, f.topic).name.str(), f.page) << f.topic;
  // The fallback tries the part before the dash, "Nirgends", and not the "Karte" behind it. A
  // failed lookup returns an entry with record 0, no name and position -1.
  const HelpIndexEntry none = FindHelpEntry(help, "Nirgends-Karte");
  EXPECT_EQ(none.record, 0u);
  EXPECT_TRUE(none.name.empty());
  EXPECT_EQ(none.position, -1);
  EXPECT_FALSE(HasHelpPage(help, "Nirgends"));
}

TEST(HelpFiles, MissingFilesAndClosing) {
  TempDir dir;
  HelpState help;
  OpenHelpFiles(help, dir.Path("KURSWERK"), HelpFileOwner::kProgram);
  EXPECT_TRUE(help.helpFilesMissing);
  EXPECT_FALSE(HasHelpPage(help, "Startort"));
  // Only one of the two files is as missing as both.
  const std::string base = MakeHelpFiles(dir, "T", Page("Startort"));
  ASSERT_TRUE(dir.WriteFile("H.IDX", dir.ReadFile("T.IDX")));
  OpenHelpFiles(help, dir.Path("H"), HelpFileOwner::kProgram);
  EXPECT_TRUE(help.helpFilesMissing);
  CloseHelpFiles(help);
  EXPECT_FALSE(help.helpFilesMissing);
  OpenHelpFiles(help, base, HelpFileOwner::kInformation);
  EXPECT_FALSE(help.helpFilesMissing);
  EXPECT_TRUE(HasHelpPage(help, "Startort"));
  EXPECT_EQ(help.owner, HelpFileOwner::kInformation);
}

TEST(HelpFiles, ALongDirectoryPathIsKeptWhole) {
  TempDir dir;
  // This is 121 characters even before the temporary directory and the file name are added, so the
  // length check below holds wherever that directory lies.
  const std::string deep = std::string(60, 'd') + "/" + std::string(60, 'e');
  ASSERT_TRUE(dir.MakeDirectory(std::string(60, 'd')));
  ASSERT_TRUE(dir.MakeDirectory(deep));
  HelpState help;
  OpenHelpFiles(help, MakeHelpFiles(dir, deep + "/KURSWERK", Page("Startort")), HelpFileOwner::kProgram);
  EXPECT_GT(help.baseName.size(), 120u);
  EXPECT_FALSE(help.helpFilesMissing);
  EXPECT_TRUE(HasHelpPage(help, "Startort"));
}

TEST(HelpFiles, OpeningEmptiesTheHistoryAndPopGivesNames) {
  TempDir dir;
  HelpState help;
  const std::string base = MakeHelpFiles(dir, "T", Page("Alpha") + Page("Beta"));
  OpenHelpFiles(help, base, HelpFileOwner::kProgram);
  // The history keeps record numbers, and PopLastHelpPage turns one back into a name. A number
  // only means something in the index it came from, so opening files has to drop them; "Alpha" is
  // still on the history when the second open empties it.
  help.history.Push(FindHelpEntry(help, "Alpha").record);
  help.history.Push(FindHelpEntry(help, "Beta").record);
  EXPECT_EQ(PopLastHelpPage(help), "Beta");
  OpenHelpFiles(help, base, HelpFileOwner::kProgram);
  EXPECT_TRUE(help.history.empty());
  EXPECT_EQ(PopLastHelpPage(help), "");
}

TEST(HelpFiles, PageBytesStopAtTheEndByteOrTheEndOfTheFile) {
  TempDir dir;
  HelpState help;
  const std::string base = MakeHelpFiles(dir, "T", Page("Alpha") + Page("Beta"));
  OpenHelpFiles(help, base, HelpFileOwner::kProgram);
  EXPECT_EQ(ReadHelpPageBytes(help, FindHelpEntry(help, "Alpha")), "Text\0"s);
  // A page position past the end, and a page without its end byte.
  HelpIndexEntry past = FindHelpEntry(help, "Beta");
  past.position = 5000;
  EXPECT_FALSE(ReadHelpPageBytes(help, past).has_value());
  // The old index still puts "Beta" at position 5, behind the five bytes of "Alpha". The shortened
  // file has only "Tex" left there, and the read returns it without an end byte instead of
  // failing.
  ASSERT_TRUE(dir.WriteFile("T.HLP", "Text\0Tex"s));
  OpenHelpFiles(help, base, HelpFileOwner::kProgram);
  EXPECT_EQ(ReadHelpPageBytes(help, FindHelpEntry(help, "Beta")), "Tex");
  EXPECT_FALSE(ReadHelpPageBytes(help, HelpIndexEntry{}).has_value());
}

TEST(HelpFiles, AnIndexWithAPartialRecordReadsTheWholeOnes) {
  TempDir dir;
  HelpState help;
  const std::string base = MakeHelpFiles(dir, "T", Page("Alpha") + Page("Beta"));
  ASSERT_TRUE(dir.WriteFile("T.IDX", dir.ReadFile("T.IDX") + "abc"));
  OpenHelpFiles(help, base, HelpFileOwner::kProgram);
  EXPECT_EQ(help.recordCount, 2u);
  EXPECT_TRUE(HasHelpPage(help, "Beta"));
  // An empty index counts as present with no records: lookups fail, but the files are not reported
  // missing.
  ASSERT_TRUE(dir.WriteFile("T.IDX", ""));
  OpenHelpFiles(help, base, HelpFileOwner::kProgram);
  EXPECT_FALSE(help.helpFilesMissing);
  EXPECT_FALSE(HasHelpPage(help, "Alpha"));
}

}  // namespace
}  // namespace kw
