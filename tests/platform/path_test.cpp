/*
 * Checks the path helpers, first those that work on text alone, such as masks, extensions and
 * resolving dots, then those that look at the disk. The directory tests share a fixture that fills
 * a fresh temporary directory with files and folders chosen to differ in case, kind and hidden
 * state. The last tests cover finding the program's data directory and the path of the running
 * executable.
 */
#include "platform/path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "text/cp437.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

// Test texts are converted at run time; the tables here hold many of them.
std::string Cp(std::u8string_view utf8) { return Utf8ToCp437(utf8); }

struct MaskCase {
  std::string name;
  std::string mask;
  bool matches;
};

TEST(MatchesDosMask, Table) {
  // A "*.*" also takes names without a dot, and "KW.*" takes plain "KW", as on DOS. A "?" stands
  // for exactly one character: "KW?.SPD" takes "KW1.SPD" but neither "KW.SPD" nor "KW12.SPD". The
  // long row of a's against many stars must fail in reasonable time, which a matcher trying every
  // split would not manage.
  const std::vector<MaskCase> cases = {
      {"kwdata.MAP", "*.MAP", true},
      {"kwdata.map", "*.MAP", true},
      {"KWDATA.MAP", "*.map", true},
      {"kwdata.mapx", "*.MAP", false},
      {"kwdata", "*.MAP", false},
      {"kwdata", "*.*", true},
      {"kwdata.map", "*.*", true},
      {".hidden", "*.*", true},
      {"KW", "KW.*", true},
      {"KW.SPD", "KW.*", true},
      {"KWX.SPD", "KW.*", false},
      {"KW1.SPD", "KW?.SPD", true},
      {"KW.SPD", "KW?.SPD", false},
      {"KW12.SPD", "KW?.SPD", false},
      {"a.b.c", "*.c", true},
      {"abc", "a*c", true},
      {"ac", "a*c", true},
      {"ab", "a*c", false},
      {"", "*", true},
      {"", "?", false},
      {Cp(u8"Köln.MAP"), Cp(u8"KÖLN.*"), true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
      {"x*y", "x*y", true},
      // An upper-cased typed name still finds the file it came from.
      {Cp(u8"Café.SPD"), Cp(u8"CAFÉ.SPD"), true},
      {Cp(u8"Málaga.MAP"), "MALAGA.MAP", true},
      {Cp(u8"Málaga.MAP"), "MOLAGA.MAP", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesDosMask(c.name, c.mask), c.matches) << c.name << " / " << c.mask;
}

// One path with the results expected from cutting its extension and from replacing it.
struct ExtensionCase {
  std::string path;
  std::string cut;
  std::string replaced;  // with ".SPD"
};

TEST(Extensions, ApplyToTheLastComponentOnly) {
  // The cut is at the first dot of the last component, so "meine.route.txt" becomes "meine", not
  // "meine.route". Dots in directory names, as in ".config" or "dir.d", are left alone. With an
  // empty last component, as in "/tmp/", the new extension is simply appended.
  const std::vector<ExtensionCase> cases = {
      {"KW.CNF", "KW", "KW.SPD"},
      {"meine.route.txt", "meine", "meine.SPD"},
      {"/home/u/.config/kurswerk/meine", "/home/u/.config/kurswerk/meine", "/home/u/.config/kurswerk/meine.SPD"},
      {"/home/u/.config/kurswerk/a.b", "/home/u/.config/kurswerk/a", "/home/u/.config/kurswerk/a.SPD"},
      {"~/.config/x", "~/.config/x", "~/.config/x.SPD"},
      {"dir.d/name", "dir.d/name", "dir.d/name.SPD"},
      {"", "", ".SPD"},
      {"/tmp/", "/tmp/", "/tmp/.SPD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CutExtension(c.path), c.cut) << c.path;
    EXPECT_EQ(ReplaceExtension(c.path, ".SPD"), c.replaced) << c.path;
  }
}

TEST(Paths, ComponentsAndRelativeness) {
  EXPECT_EQ(LastComponent("/a/b/c.MAP"), "c.MAP");
  EXPECT_EQ(LastComponent("c.MAP"), "c.MAP");
  // A trailing slash means an empty last component, not "b".
  EXPECT_EQ(LastComponent("/a/b/"), "");
  EXPECT_EQ(DirectoryPart("/a/b/c.MAP"), "/a/b/");
  EXPECT_EQ(DirectoryPart("c.MAP"), "");
  EXPECT_EQ(WithTrailingSlash("/a"), "/a/");
  EXPECT_EQ(WithTrailingSlash("/a/"), "/a/");
  // An empty directory stays empty; a slash added here would turn a relative name joined to it
  // into one below the root.
  EXPECT_EQ(WithTrailingSlash(""), "");
  EXPECT_TRUE(IsRelativePath("karte"));
  EXPECT_TRUE(IsRelativePath("maps/karte"));
  EXPECT_TRUE(IsRelativePath("C:karte"));  // no drive letters here
  EXPECT_FALSE(IsRelativePath("/maps/karte"));
}

TEST(FullPathFrom, ResolvesDotsByName) {
  // The dots are worked out on the text against "/home/u": "../x/karte.MAP" drops "u" and adds
  // "x". Going up past the root stays at "/". A trailing slash is kept, and a final ".." or an
  // empty input gives a directory ending in a slash.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"karte.MAP", "/home/u/karte.MAP"},
      {"./karte.MAP", "/home/u/karte.MAP"},
      {"../x/karte.MAP", "/home/x/karte.MAP"},
      {"maps/", "/home/u/maps/"},
      {"..", "/home/"},
      {"../../../..", "/"},
      {"/abs//dir/./f", "/abs/dir/f"},
      {"/", "/"},
      {"", "/home/u/"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FullPathFrom(in, "/home/u"), out) << in;
}

TEST(FullPath, UsesTheCurrentDirectory) {
  const std::string cwd = CurrentDirectory();
  EXPECT_EQ(FullPath("x.MAP"), WithTrailingSlash(cwd == "/" ? "" : cwd) + "x.MAP");
}

// Gives each test its own directory with the same entries. The folder "ordner.map" fits the map
// masks by name, so a listing that ignored the kind of an entry would show it among the files. The
// extensions are in mixed case for the same reason: masks and lookups must not depend on it.
class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.WriteFile("kwdata.map", "m"));
    ASSERT_TRUE(dir_.WriteFile("B.MAP", "mm"));
    ASSERT_TRUE(dir_.WriteFile("notes.txt", "t"));
    ASSERT_TRUE(dir_.WriteFile(".versteckt.map", "h"));
    ASSERT_TRUE(dir_.MakeDirectory("unter"));
    ASSERT_TRUE(dir_.MakeDirectory("ordner.map"));
  }
  // Marks directories with a slash, so that one comparison covers order, names and kinds.
  static std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name + (e.isDirectory ? "/" : ""));
    return names;
  }
  test::TempDir dir_;
};

TEST_F(DirectoryTest, ListsByMaskAndKind) {
  std::vector<DirEntry> entries;
  ASSERT_TRUE(ListDirectory(dir_.path(), "*.MAP", kListFiles, entries));
  // The hidden file is left out because the flag for hidden entries is missing, and "ordner.map"
  // because it is a directory.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"B.MAP", "kwdata.map"}));
  EXPECT_EQ(entries[0].size, 2u);
  ASSERT_TRUE(ListDirectory(dir_.path(), "*.*", kListDirectories, entries));
  // The parent entry is listed with the directories, but "." is not.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"../", "ordner.map/", "unter/"}));
  ASSERT_TRUE(ListDirectory(dir_.path(), "*.map", kListFiles | kListHidden, entries));
  EXPECT_EQ(Names(entries), (std::vector<std::string>{".versteckt.map", "B.MAP", "kwdata.map"}));
  EXPECT_TRUE(entries[0].isHidden);
  EXPECT_FALSE(ListDirectory(dir_.Path("fehlt"), "*.*", kListFiles, entries));
  // A failed listing also empties the result, which still held three entries from the call before.
  EXPECT_TRUE(entries.empty());
}

TEST_F(DirectoryTest, RootHasNoParentEntry) {
  std::vector<DirEntry> entries;
  ASSERT_TRUE(ListDirectory("/", "*.*", kListDirectories, entries));
  for (const auto& e : entries) EXPECT_NE(e.name, "..");
}

TEST_F(DirectoryTest, MissingExactNameFallsBackToAnyCase) {
  EXPECT_EQ(ResolveExistingPath(dir_.Path("KWDATA.MAP")), dir_.Path("kwdata.map"));
  EXPECT_EQ(ResolveExistingPath(dir_.Path("kwdata.map")), dir_.Path("kwdata.map"));
  EXPECT_EQ(ResolveExistingPath(dir_.Path("b.map")), dir_.Path("B.MAP"));
  EXPECT_EQ(ResolveExistingPath(dir_.Path("UNTER")), dir_.Path("unter"));
  // The whole name has to match; the beginning of an existing name is not enough.
  EXPECT_EQ(ResolveExistingPath(dir_.Path("kwdata.ma")), std::nullopt);
  // Only the last component is matched without regard to case.
  ASSERT_TRUE(dir_.WriteFile("unter/KW.CNF", "c"));
  EXPECT_EQ(ResolveExistingPath(dir_.Path("unter/kw.cnf")), dir_.Path("unter/KW.CNF"));
  EXPECT_EQ(ResolveExistingPath(dir_.Path("UNTER/kw.cnf")), std::nullopt);
  EXPECT_TRUE(FileExists(dir_.Path("unter/Kw.Cnf")));
  EXPECT_FALSE(FileExists(dir_.Path("unter")));
  EXPECT_TRUE(DirectoryExists(dir_.Path("unter")));
  EXPECT_TRUE(DirectoryExists(dir_.Path("unter/")));
  // Unlike ResolveExistingPath, which finds "UNTER" as "unter", this check wants the exact case.
  EXPECT_FALSE(DirectoryExists(dir_.Path("UNTER")));
  EXPECT_FALSE(DirectoryExists(dir_.Path("notes.txt")));
  EXPECT_FALSE(DirectoryExists(dir_.Path("fehlt")));
  EXPECT_FALSE(DirectoryExists(""));
}

TEST_F(DirectoryTest, FileSearchTriesTheNameThenEachListedDirectory) {
  test::TempDir other;
  ASSERT_TRUE(other.WriteFile("nur.MAP", "x"));
  ASSERT_TRUE(other.WriteFile("B.MAP", "other"));
  // Covers three kinds of list entry: a directory that does not exist, one with a trailing slash
  // and one without. The search must pass over the first and join the name correctly to the
  // others.
  const std::string list = "/nirgendwo;" + dir_.path() + ";" + other.path().substr(0, other.path().size() - 1);
  EXPECT_EQ(SearchFile("b.map", list), dir_.Path("B.MAP"));  // the first directory that has it
  EXPECT_EQ(SearchFile("nur.map", list), other.Path("nur.MAP"));
  EXPECT_EQ(SearchFile("gibtsnicht.MAP", list), std::nullopt);
  EXPECT_EQ(SearchFile("unter", list), std::nullopt);  // directories are not files
  // A full path is found by itself, even with an empty list.
  EXPECT_EQ(SearchFile(other.Path("nur.MAP"), ""), other.Path("nur.MAP"));
  EXPECT_EQ(SearchFile("nur.MAP", ";;"), std::nullopt);
  // The name itself is tried first, relative to the current directory.
  const std::string cwd = CurrentDirectory();
  // The current directory belongs to the whole process, so it is restored before the result is
  // checked.
  ASSERT_EQ(::chdir(other.path().c_str()), 0);
  // Both directories hold a "B.MAP"; the one in the current directory has to win over the listed
  // one, and it comes back as a full path.
  const auto found = SearchFile("B.MAP", dir_.path());
  ASSERT_EQ(::chdir(cwd.c_str()), 0);
  EXPECT_EQ(found, other.Path("B.MAP"));
}

TEST(ProgramDataDirectoryFor, PrefersTheInstalledShareDirectory) {
  test::TempDir dir;
  ASSERT_TRUE(dir.MakeDirectory("prefix/bin"));
  ASSERT_TRUE(dir.MakeDirectory("prefix/share/kurswerk"));
  ASSERT_TRUE(dir.MakeDirectory("build/bin2"));
  // The share directory is looked for beside the directory holding the program: "prefix/bin" leads
  // to "prefix/share/kurswerk/".
  EXPECT_EQ(ProgramDataDirectoryFor(dir.Path("prefix/bin/kurswerk")), dir.Path("prefix/share/kurswerk/"));
  // Without a share directory the program's own directory is used, whether or not it is called
  // "bin".
  EXPECT_EQ(ProgramDataDirectoryFor(dir.Path("build/bin2/kurswerk")), dir.Path("build/bin2/"));
  ASSERT_TRUE(dir.MakeDirectory("other/bin"));
  EXPECT_EQ(ProgramDataDirectoryFor(dir.Path("other/bin/kurswerk")), dir.Path("other/bin/"));
}

TEST(ProgramPath, IsTheRunningExecutable) {
  const std::string self = ProgramPath();
  ASSERT_FALSE(self.empty());
  EXPECT_FALSE(IsRelativePath(self));
  // Ties the test to the name of the test executable, which must change here if the build renames
  // it.
  EXPECT_EQ(LastComponent(self), "platform_tests");
}

}  // namespace
}  // namespace kw
