#include "program/extra_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kw {
namespace {

TEST(ExtraSettings, TextReadsAndWritesBack) {
  struct Case {
    const char* text;
    RoadAvoidance avoid;
  };
  const Case cases[] = {
      {"", {}},
      {"# KURSWERK\nmeiden=autobahn,faehre\n", {.motorways = true, .ferries = true}},
      {"meiden = langsam , nebenstrasse\r\n", {.slowRoads = true, .minorRoads = true}},
      // Unknown names and lines without '=' are skipped; a value that does
      // not read leaves the default.
      {"farbe=blau\nunsinn\nmeiden=autobahn\n", {.motorways = true}},
      {"meiden=maut\n", {}},
      {"meiden=faehre", {.ferries = true}},
  };
  for (const Case& c : cases) {
    const ExtraSettings extras = ParseExtraSettings(c.text);
    EXPECT_EQ(extras.avoid, c.avoid) << c.text;
    EXPECT_EQ(ParseExtraSettings(FormatExtraSettings(extras)).avoid, c.avoid) << c.text;
  }
  EXPECT_EQ(FormatExtraSettings({}), "# KURSWERK\nmeiden=keine\n");
}

TEST(ExtraSettings, TheFileInTheConfigurationDirectoryIsSavedAndRead) {
  test::TempDir dir;
  Directories dirs;
  dirs.configDir = dir.path();
  EXPECT_EQ(LoadExtraSettings(dirs).avoid, RoadAvoidance{});  // no file yet
  ASSERT_TRUE(SaveExtraSettings(dirs, ExtraSettings{{.ferries = true}}));
  EXPECT_EQ(dir.ReadFile("kurswerk.conf"), "# KURSWERK\nmeiden=faehre\n");
  EXPECT_EQ(LoadExtraSettings(dirs).avoid, (RoadAvoidance{.ferries = true}));
  // A directory where the file should be is refused, and reads as defaults.
  Directories blocked;
  blocked.configDir = dir.Path("sub/");
  ASSERT_TRUE(dir.MakeDirectory("sub"));
  ASSERT_TRUE(dir.MakeDirectory("sub/kurswerk.conf"));
  EXPECT_FALSE(SaveExtraSettings(blocked, ExtraSettings{{.ferries = true}}));
  EXPECT_EQ(LoadExtraSettings(blocked).avoid, RoadAvoidance{});
}

}  // namespace
}  // namespace kw
