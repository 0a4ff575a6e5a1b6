// Every tool that writes a file (kwroute --gpx/--geojson, kwhelp build -o,
// kwmap build -o) refuses what is no writable file, names why, and leaves it
// as it was; a link planted under the old temporary name is never followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

struct Result {
  // Stays -1 for a tool that did not exit by itself, which equals neither of the codes the tests
  // expect.
  int code = -1;
  std::string err;
};

// The shell runs the line, which is why a command may start with a setting such as KWMAP=. Paths
// are put in unquoted and so must hold no blanks. The messages go through stderr.txt beside the
// target, and standard output is dropped.
Result RunTool(const kw::test::TempDir& dir, const std::string& command) {
  const std::string err = dir.Path("stderr.txt");
  const int status = std::system((command + " >/dev/null 2>" + err).c_str());
  std::ifstream in(err, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str()};
}

// The command that writes `target` (a file name in the directory).
struct Tool {
  const char* name;
  std::string (*command)(const kw::test::TempDir& dir, const std::string& target);
  const char* extension;  // of the file the target stands for
};

std::string Kwroute(const kw::test::TempDir&, const std::string& target) {
  return std::string("KWMAP=") + KW_MAP_DIR + " " + KWROUTE_EXE + " --gpx " + target + " Hamburg Kiel";
}

std::string Kwhelp(const kw::test::TempDir&, const std::string& target) {
  // Takes off the four characters of ".HLP", because this tool is given the name without its
  // extension: "ZIEL.HLP" is passed as "ZIEL". The target must therefore end in an extension of
  // that length.
  return std::string(KWHELP_EXE) + " build " + KW_HELP_SOURCE_DIR + " -o " + target.substr(0, target.size() - 4);
}

std::string Kwmap(const kw::test::TempDir& dir, const std::string& target) {
  // Reads karte.txt, which the test has to write into the directory first.
  return std::string(KWMAP_EXE) + " build " + dir.Path("karte.txt") + " -o " + target;
}

struct Target {
  const char* what;
  // Makes the target NAME in the directory; the check says whether it is untouched.
  bool (*make)(const kw::test::TempDir& dir, const std::string& name);
  bool (*untouched)(const kw::test::TempDir& dir, const std::string& name);
  // Used as a regular expression that may match anywhere in the message; '|' parts the German
  // wording from the English.
  const char* reason;  // a word of the message
};

// lstat looks at the name itself, so a link put in the FIFO's place would not pass for one.
bool IsFifo(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

const Target kTargets[] = {
    {"a FIFO", [](const kw::test::TempDir& d, const std::string& n) { return ::mkfifo(d.Path(n).c_str(), 0644) == 0; },
     [](const kw::test::TempDir& d, const std::string& n) { return IsFifo(d.Path(n)); }, "FIFO"},
    {"a directory", [](const kw::test::TempDir& d, const std::string& n) { return d.MakeDirectory(n); },
     [](const kw::test::TempDir& d, const std::string& n) { return IsDirectory(d.Path(n)); }, "erzeichnis|directory"},
    {"a file of mode 0444",
     [](const kw::test::TempDir& d, const std::string& n) {
       // The content goes in before the mode, because 0444 takes the write permission away.
       return d.WriteFile(n, "alt") && ::chmod(d.Path(n).c_str(), 0444) == 0;
     },
     [](const kw::test::TempDir& d, const std::string& n) { return d.ReadFile(n) == "alt"; },
     "write permission|schreibgesch"},
};

TEST(ToolWriters, RefuseWhatIsNoWritableFileAndSayWhy) {
  const Tool tools[] = {{"kwroute --gpx", Kwroute, ".GPX"}, {"kwhelp build", Kwhelp, ".HLP"},
                        {"kwmap build", Kwmap, ".MAP"}};
  for (const Tool& tool : tools) {
    for (const Target& target : kTargets) {
      // Each pair of tool and target gets a new directory, so nothing left by one run can decide
      // the next.
      kw::test::TempDir dir;
      ASSERT_TRUE(dir.WriteFile("karte.txt", "place\t-\tAdorf\nboth\t-\tBedorf\t1.5\t3\t-\tB 1\nplace\t-\tBedorf\n"));
      const std::string name = std::string("ZIEL") + tool.extension;
      ASSERT_TRUE(target.make(dir, name)) << target.what;
      const Result r = RunTool(dir, tool.command(dir, dir.Path(name)));
      EXPECT_EQ(r.code, 1) << tool.name << " into " << target.what << ": " << r.err;
      EXPECT_TRUE(target.untouched(dir, name)) << tool.name << " into " << target.what;
      EXPECT_TRUE(::testing::internal::RE::PartialMatch(r.err, target.reason))
          << tool.name << " into " << target.what << ": " << r.err;
    }
  }
}

TEST(ToolWriters, WriteThroughLinksAndNeverThroughAPlantedTemporaryName) {
  const Tool tools[] = {{"kwroute --gpx", Kwroute, ".GPX"}, {"kwhelp build", Kwhelp, ".HLP"},
                        {"kwmap build", Kwmap, ".MAP"}};
  for (const Tool& tool : tools) {
    kw::test::TempDir dir;
    ASSERT_TRUE(dir.WriteFile("karte.txt", "place\t-\tAdorf\nboth\t-\tBedorf\t1.5\t3\t-\tB 1\nplace\t-\tBedorf\n"));
    ASSERT_TRUE(dir.WriteFile("FREMD", "fremd"));
    ASSERT_TRUE(dir.WriteFile("ECHT", "alt"));
    const std::string name = std::string("ZIEL") + tool.extension;
    // A relative link is resolved in its own directory, so ZIEL leads to the ECHT beside it.
    ASSERT_EQ(::symlink("ECHT", dir.Path(name).c_str()), 0);
    // Two temporary names are taken in advance: one formed from the link, such as ZIEL.GPX.tmp,
    // and one from the file it leads to, ECHT.tmp. A tool that wrote through either would change
    // FREMD.
    ASSERT_EQ(::symlink("FREMD", dir.Path(name + ".tmp").c_str()), 0);
    ASSERT_EQ(::symlink("FREMD", dir.Path("ECHT.tmp").c_str()), 0);
    const Result r = RunTool(dir, tool.command(dir, dir.Path(name)));
    EXPECT_EQ(r.code, 0) << tool.name << ": " << r.err;
    EXPECT_EQ(dir.ReadFile("FREMD"), "fremd") << tool.name;
    EXPECT_NE(dir.ReadFile("ECHT"), "alt") << tool.name << ": the link's target holds the new file";
    struct stat st {};
    // Renaming a finished file over ZIEL would replace the link by a plain file. The link has to
    // stay, with the new content in ECHT.
    EXPECT_TRUE(::lstat(dir.Path(name).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << tool.name;
  }
}

}  // namespace
