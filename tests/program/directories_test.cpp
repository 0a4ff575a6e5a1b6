/*
 * Checks where the program looks for its system, map and configuration directories and which copy
 * of a default file it picks. FindDirectories gets a faked environment from Env and a temporary
 * directory as the program's location. Explicit variables win over subdirectories found on disk,
 * and for the configuration the user's own directory comes between the two. ConfigOrSystemFile
 * then chooses between those directories, and one test follows the start-up from InitializeProgram
 * to the speeds read.
 */
#include "program/directories.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/path.h"
#include "program/startup.h"
#include "settings/settings_file.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

EnvironmentLookup Env(std::map<std::string, std::string> vars) {
  // The map is captured by value because the lookup outlives the argument. An unset name gives no
  // value and an empty one gives an empty string, so the two cases can be told apart.
  return [vars](std::string_view name) -> std::optional<std::string> {
    const auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

struct Case {
  const char* what;
  std::vector<std::string> subdirectories;  // created in the program's directory
  std::vector<std::string> files;
  std::map<std::string, std::string> env;  // "$P" in a value stands for the program's directory
  std::string systemDir, mapDir, configDir;  // expected, "$P" likewise
};

std::string Expand(std::string s, const std::string& p) {
  // Each pass replaces one $P, and the loop ends only if p itself contains no $P. The temporary
  // path ends in a slash, so $P followed by MAP/ needs no separator.
  for (std::size_t at; (at = s.find("$P")) != std::string::npos;) s.replace(at, 2, p);
  return s;
}

TEST(FindDirectories, FromTheEnvironmentAndTheProgramsLocation) {
  // None of these set HOME, so without KWCONFIG the configuration directory falls back to CONFIG
  // in the system directory or to the system directory itself.
  const Case cases[] = {
      {"nothing set, both subdirectories", {"MAP", "CONFIG"}, {}, {}, "$P", "$P" "MAP/", "$P" "CONFIG/"},
      {"nothing set, no subdirectories", {}, {}, {}, "$P", "$P", "$P"},
      {"subdirectories in another case", {"map", "Config"}, {}, {}, "$P", "$P" "map/", "$P" "Config/"},
      {"plain files named MAP and CONFIG", {}, {"MAP", "CONFIG"}, {}, "$P", "$P", "$P"},
      {"only a map directory", {"MAP"}, {}, {}, "$P", "$P" "MAP/", "$P"},
      {"all three set", {"MAP"}, {}, {{"KWDIR", "/opt/kw"}, {"KWMAP", "/data/maps/"}, {"KWCONFIG", "/etc/kw"}},
       "/opt/kw/", "/data/maps/", "/etc/kw/"},
      {"map list from the environment", {"CONFIG"}, {}, {{"KWMAP", "/a;/b"}}, "$P", "/a;/b/", "$P" "CONFIG/"},
      {"KWDIR set: the subdirectories are looked for there", {}, {}, {{"KWDIR", "$P" "sub"}},
       "$P" "sub/", "$P" "sub/MAP/", "$P" "sub/"},
      {"empty values count as not set", {"CONFIG"}, {}, {{"KWDIR", ""}, {"KWMAP", ""}}, "$P", "$P", "$P" "CONFIG/"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::string& p = dir.path();
    for (const auto& d : c.subdirectories) ASSERT_TRUE(dir.MakeDirectory(d));
    for (const auto& f : c.files) ASSERT_TRUE(dir.WriteFile(f, "x"));
    // Made for every case, but only the KWDIR case points there: it finds sub/MAP, and lacking a
    // CONFIG in sub it gets sub/ for the configuration.
    ASSERT_TRUE(dir.MakeDirectory("sub"));
    ASSERT_TRUE(dir.MakeDirectory("sub/MAP"));
    std::map<std::string, std::string> env;
    // Expanded only now, as each case has its own directory.
    for (const auto& [k, v] : c.env) env[k] = Expand(v, p);
    Directories dirs;
    FindDirectories(dirs, Env(env), p);
    EXPECT_EQ(dirs.systemDir, Expand(c.systemDir, p)) << c.what;
    EXPECT_EQ(dirs.mapDir, Expand(c.mapDir, p)) << c.what;
    EXPECT_EQ(dirs.configDir, Expand(c.configDir, p)) << c.what;
  }
}

// The configuration directory without KWCONFIG is the user's own, made when
// it is missing; the system directory's CONFIG counts only without HOME.
TEST(FindDirectories, TheConfigurationDirectoryIsTheUsersOwn) {
  struct ConfigCase {
    const char* what;
    std::map<std::string, std::string> env;  // "$P" stands for the program's directory
    std::string configDir;
    bool made;  // the directory exists afterwards
  };
  const ConfigCase cases[] = {
      {"HOME only", {{"HOME", "$P" "home"}}, "$P" "home/.config/kurswerk/", true},
      {"HOME with a trailing slash", {{"HOME", "$P" "home/"}}, "$P" "home/.config/kurswerk/", true},
      {"XDG_CONFIG_HOME wins over HOME", {{"HOME", "$P" "home"}, {"XDG_CONFIG_HOME", "$P" "xdg"}},
       "$P" "xdg/kurswerk/", true},
      {"a relative XDG_CONFIG_HOME is ignored", {{"HOME", "$P" "home"}, {"XDG_CONFIG_HOME", "xdg"}},
       "$P" "home/.config/kurswerk/", true},
      {"an empty XDG_CONFIG_HOME is ignored", {{"HOME", "$P" "home"}, {"XDG_CONFIG_HOME", ""}},
       "$P" "home/.config/kurswerk/", true},
      {"KWCONFIG wins over both", {{"HOME", "$P" "home"}, {"XDG_CONFIG_HOME", "$P" "xdg"}, {"KWCONFIG", "/etc/kw"}},
       "/etc/kw/", false},
      {"no HOME: the system directory's CONFIG", {}, "$P" "CONFIG/", true},
  };
  for (const ConfigCase& c : cases) {
    test::TempDir dir;
    const std::string& p = dir.path();
    // CONFIG is there in every case, so the cases with HOME show that it is passed over.
    ASSERT_TRUE(dir.MakeDirectory("CONFIG"));
    std::map<std::string, std::string> env;
    for (const auto& [k, v] : c.env) env[k] = Expand(v, p);
    Directories dirs;
    FindDirectories(dirs, Env(env), p);
    EXPECT_EQ(dirs.configDir, Expand(c.configDir, p)) << c.what;
    // Neither home nor .config exists beforehand, so the missing parents have to be made too. The
    // directory given by KWCONFIG must not be made, and the check expects a machine without
    // /etc/kw.
    EXPECT_EQ(DirectoryExists(dirs.configDir), c.made) << c.what;
    EXPECT_EQ(dirs.systemDir, p) << c.what;
  }
}

TEST(FindDirectories, AnUnwritableHomeLeavesTheDirectoryToTheSave) {
  test::TempDir dir;
  // A plain file in the path blocks the directory even for root, whom permission bits would not
  // stop. The path must still be returned.
  ASSERT_TRUE(dir.WriteFile("home", "a plain file, not a directory"));
  Directories dirs;
  FindDirectories(dirs, Env({{"HOME", dir.path() + "home"}}), dir.path());
  EXPECT_EQ(dirs.configDir, dir.path() + "home/.config/kurswerk/");
  EXPECT_FALSE(DirectoryExists(dirs.configDir));
}

// Reset and default files: the user's first, then the ones beside the
// program, else the name in the user's directory.
TEST(ConfigOrSystemFile, PrefersTheUsersFileThenTheSystemsOne) {
  struct FileCase {
    const char* what;
    bool inConfig, inSystem;
    const char* expected;  // "config" or "system"
  };
  const FileCase cases[] = {
      {"in both", true, true, "config"},
      {"only the user's", true, false, "config"},
      {"only the system's", false, true, "system"},
      {"in neither", false, false, "config"},
  };
  for (const FileCase& c : cases) {
    test::TempDir dir;
    ASSERT_TRUE(dir.MakeDirectory("config"));
    ASSERT_TRUE(dir.MakeDirectory("system"));
    if (c.inConfig) {
      ASSERT_TRUE(dir.WriteFile("config/KWRESET.SPD", "u"));
    }
    if (c.inSystem) {
      // The lower-case name on disk has to match the upper-case request.
      ASSERT_TRUE(dir.WriteFile("system/kwreset.spd", "s"));
    }
    const Directories dirs{dir.path() + "system/", dir.path() + "system/MAP/", dir.path() + "config/"};
    const std::string got = ConfigOrSystemFile(dirs, "KWRESET.SPD");
    // The words config and system both have 6 letters, so the cut leaves just the directory; the
    // file name is not compared, as its case may differ.
    EXPECT_EQ(got.substr(0, dir.path().size() + 6), dir.path() + c.expected) << c.what;
  }
}

// At start the default speed file comes from the user's directory when it is
// there, else from the system directory; the map's own files come after.
TEST(ConfigOrSystemFile, StartUpReadsTheDefaultFilesFromTheUsersDirectoryFirst) {
  for (const bool usersOwn : {true, false}) {
    test::TempDir dir;
    ASSERT_TRUE(dir.MakeDirectory("home"));
    SpeedTable system;
    DefaultSpeedTable(system);
    // 77 marks the system's file and 55 the user's, so the speed read at the end tells which was
    // taken.
    system.kmh[0] = 77;
    ASSERT_TRUE(WriteSettingsFile(dir.Path("KW.SPD"), system));
    if (usersOwn) {
      SpeedTable user = system;
      user.kmh[0] = 55;
      ASSERT_TRUE(MakeDirectories(dir.Path("home/.config/kurswerk")));
      ASSERT_TRUE(WriteSettingsFile(dir.Path("home/.config/kurswerk/KW.SPD"), user));
    }
    ProgramState state;
    DisplayInfo display;
    display.egaOrVga = true;
    InitializeProgram(state, display, Env({{"HOME", dir.Path("home")}}), dir.path());
    // No such map exists, so no settings of a map's own can cover the values under test.
    state.mapBaseName = dir.Path("MAP/none");
    ReadStartupSettingsFiles(state, {});
    EXPECT_EQ(state.dirs.configDir, dir.Path("home/.config/kurswerk/"));
    EXPECT_EQ(state.settings.speeds.kmh[0], usersOwn ? 55 : 77) << usersOwn;
  }
}

TEST(FindDirectories, AProgramDirectoryWithoutSlashGetsOne) {
  test::TempDir dir;
  ASSERT_TRUE(dir.MakeDirectory("MAP"));
  std::string p = dir.path();
  // The temporary path ends in a slash; with it gone, plain appending would give names like
  // /tmp/xMAP/.
  p.pop_back();
  Directories dirs;
  FindDirectories(dirs, Env({}), p);
  EXPECT_EQ(dirs.systemDir, dir.path());
  EXPECT_EQ(dirs.mapDir, dir.path() + "MAP/");
}

}  // namespace
}  // namespace kw
