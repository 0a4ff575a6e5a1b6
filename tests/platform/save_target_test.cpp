// Where a saved text file goes: new names, existing files (also matched but
// for case), symbolic links written through to their target, and the
// targets that are no text file at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/file.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

TEST(ResolveSaveTarget, NewAndExistingFiles) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("route.txt", "alt"));

  const SaveTarget fresh = ResolveSaveTarget(dir.Path("NEU.TXT"));
  EXPECT_EQ(fresh.kind, SaveTargetKind::kNew);
  EXPECT_EQ(fresh.path, dir.Path("NEU.TXT"));

  const SaveTarget existing = ResolveSaveTarget(dir.Path("route.txt"));
  EXPECT_EQ(existing.kind, SaveTargetKind::kFile);
  EXPECT_TRUE(existing.writable);
  EXPECT_EQ(existing.path, dir.Path("route.txt"));

  // The upper-cased name the save dialog gives finds the file, as on DOS.
  const SaveTarget folded = ResolveSaveTarget(dir.Path("ROUTE.TXT"));
  EXPECT_EQ(folded.kind, SaveTargetKind::kFile);
  EXPECT_EQ(folded.path, dir.Path("route.txt"));

  // A missing directory on the way: creating the file will say why.
  EXPECT_EQ(ResolveSaveTarget(dir.Path("fehlt/ROUTE.TXT")).kind, SaveTargetKind::kNew);
}

TEST(ResolveSaveTarget, AFileWithoutWritePermissionIsWriteProtected) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("ALT.TXT", "alt"));
  ASSERT_EQ(::chmod(dir.Path("ALT.TXT").c_str(), 0444), 0);
  const SaveTarget t = ResolveSaveTarget(dir.Path("ALT.TXT"));
  EXPECT_EQ(t.kind, SaveTargetKind::kFile);
  EXPECT_FALSE(t.writable);
}

TEST(ResolveSaveTarget, LinksAreFollowedToTheirTarget) {
  test::TempDir dir;
  ASSERT_TRUE(dir.MakeDirectory("touren"));
  ASSERT_TRUE(dir.WriteFile("touren/ZIEL.TXT", "alt"));
  // A relative link, a link to that link, and a link whose target is missing.
  ASSERT_EQ(::symlink("touren/ZIEL.TXT", dir.Path("LINK.TXT").c_str()), 0);
  ASSERT_EQ(::symlink(dir.Path("LINK.TXT").c_str(), dir.Path("LINK2.TXT").c_str()), 0);
  ASSERT_EQ(::symlink("touren/NEU.TXT", dir.Path("OFFEN.TXT").c_str()), 0);

  for (const char* name : {"LINK.TXT", "LINK2.TXT"}) {
    const SaveTarget t = ResolveSaveTarget(dir.Path(name));
    EXPECT_EQ(t.kind, SaveTargetKind::kFile) << name;
    EXPECT_EQ(t.path, dir.Path("touren/ZIEL.TXT")) << name;
  }
  const SaveTarget open = ResolveSaveTarget(dir.Path("OFFEN.TXT"));
  EXPECT_EQ(open.kind, SaveTargetKind::kNew);
  EXPECT_EQ(open.path, dir.Path("touren/NEU.TXT"));
}

TEST(ResolveSaveTarget, WhatIsNoTextFileIsRefused) {
  test::TempDir dir;
  ASSERT_TRUE(dir.MakeDirectory("ORDNER"));
  ASSERT_EQ(::mkfifo(dir.Path("ROHR").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("SCHLEIFE", dir.Path("SCHLEIFE").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/null", dir.Path("NICHTS").c_str()), 0);
  for (const std::string& path : {dir.Path("ORDNER"), dir.Path("ORDNER/"), dir.Path("ROHR"), dir.Path("SCHLEIFE"),
                                  dir.Path("NICHTS"), std::string("/dev/null")})
    EXPECT_EQ(ResolveSaveTarget(path).kind, SaveTargetKind::kNotAFile) << path;
}

}  // namespace
}  // namespace kw
