// The one writer of every saved file: what it refuses before writing
// anything, how it writes through links and around planted temporary names,
// and that a failure (a full disk) leaves the old file and no temporary one.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "platform/file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

std::set<std::string> Entries(const test::TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  return names;
}

bool MakeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof addr.sun_path) return false;
  path.copy(addr.sun_path, path.size());
  const bool ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

struct Refusal {
  const char* what;
  const char* name;
  FileStatus status;
};

TEST(FileWriter, WhatIsNoWritableFileIsRefusedAndLeftAlone) {
  test::TempDir dir;
  ASSERT_TRUE(dir.MakeDirectory("ORDNER"));
  ASSERT_EQ(::mkfifo(dir.Path("ROHR").c_str(), 0644), 0);
  ASSERT_TRUE(MakeSocket(dir.Path("SOCKEL")));
  ASSERT_EQ(::symlink("SCHLEIFE", dir.Path("SCHLEIFE").c_str()), 0);
  ASSERT_EQ(::symlink("ORDNER", dir.Path("ZUMORDNER").c_str()), 0);
  ASSERT_TRUE(dir.WriteFile("NURLESEN.TXT", "alt"));
  ASSERT_EQ(::chmod(dir.Path("NURLESEN.TXT").c_str(), 0444), 0);
  // A device of its own (as root), so that a failing writer cannot harm a
  // device the system uses; else the link to /dev/null stands for it.
  const bool ownDevice = ::mknod(dir.Path("GERAET").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (!ownDevice) {
    ASSERT_EQ(::symlink("/dev/null", dir.Path("GERAET").c_str()), 0);
  }
  const std::set<std::string> before = Entries(dir);

  const Refusal cases[] = {
      {"a directory", "ORDNER", FileStatus::kIsDirectory},
      {"a name ending in '/'", "ORDNER/", FileStatus::kIsDirectory},
      {"a link to a directory", "ZUMORDNER", FileStatus::kIsDirectory},
      {"a FIFO", "ROHR", FileStatus::kNotRegular},
      {"a socket", "SOCKEL", FileStatus::kNotRegular},
      {"a device", "GERAET", FileStatus::kNotRegular},
      {"a loop of links", "SCHLEIFE", FileStatus::kIoError},
      // No write permission bit at all: refused also for the superuser.
      {"a file of mode 0444", "NURLESEN.TXT", FileStatus::kNoAccess},
  };
  for (const Refusal& c : cases) {
    int error = 0;
    FileStatus status = FileStatus::kOk;
    EXPECT_FALSE(SaveFileReplacing(dir.Path(c.name), "neu", &error, &status)) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_FALSE(FileStatusText(status, error).empty()) << c.what;
    EXPECT_EQ(Entries(dir), before) << c.what << ": nothing written or removed";
  }
  EXPECT_EQ(dir.ReadFile("NURLESEN.TXT"), "alt");
  struct stat st {};
  ASSERT_EQ(::stat(dir.Path("ROHR").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::stat(dir.Path("GERAET").c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  ASSERT_EQ(::stat(dir.Path("NURLESEN.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST(FileWriter, LinksAreWrittenThroughAndPlantedNamesAreNeverUsed) {
  test::TempDir dir;
  ASSERT_TRUE(dir.MakeDirectory("touren"));
  ASSERT_TRUE(dir.WriteFile("touren/ZIEL.GPX", "alt"));
  ASSERT_EQ(::chmod(dir.Path("touren/ZIEL.GPX").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("touren/ZIEL.GPX", dir.Path("ROUTE.GPX").c_str()), 0);
  // What an older writer used as its temporary names: a link to a file that
  // must not be overwritten, and somebody's own file.
  ASSERT_TRUE(dir.WriteFile("FREMD.TXT", "fremd"));
  ASSERT_EQ(::symlink("FREMD.TXT", dir.Path("ROUTE.GPX.tmp").c_str()), 0);
  ASSERT_EQ(::symlink("../FREMD.TXT", dir.Path("touren/ZIEL.GPX.tmp").c_str()), 0);
  ASSERT_TRUE(dir.WriteFile("NOTIZ.JSON.tmp", "notiz"));

  ASSERT_TRUE(SaveFileReplacing(dir.Path("ROUTE.GPX"), "neu"));
  ASSERT_TRUE(SaveFileReplacing(dir.Path("NOTIZ.JSON"), "json"));

  struct stat st {};
  ASSERT_EQ(::lstat(dir.Path("ROUTE.GPX").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  EXPECT_EQ(dir.ReadFile("touren/ZIEL.GPX"), "neu");
  ASSERT_EQ(::stat(dir.Path("touren/ZIEL.GPX").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the target keeps its mode";
  EXPECT_EQ(dir.ReadFile("FREMD.TXT"), "fremd");
  EXPECT_EQ(dir.ReadFile("NOTIZ.JSON.tmp"), "notiz");
  EXPECT_EQ(dir.ReadFile("NOTIZ.JSON"), "json");
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"FREMD.TXT", "NOTIZ.JSON", "NOTIZ.JSON.tmp", "ROUTE.GPX",
                                                 "ROUTE.GPX.tmp", "touren"}));
}

// A full disk, as the file size limit makes one: writes past it fail
// (SIGXFSZ ignored, EFBIG), as they do with ENOSPC.
std::string WriteUnderSizeLimit(const std::function<std::string()>& body) {
  return test::RunInChild(test::ChildSetup::kAsIs, "", [&body] {
           std::signal(SIGXFSZ, SIG_IGN);
           const rlimit limit{8, 8};
           if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
           return body();
         })
      .output;
}

TEST(FileWriter, AFullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("ALT.TXT", "alt"));
  const std::string result = WriteUnderSizeLimit([&dir] {
    int error = 0;
    FileStatus status = FileStatus::kOk;
    const bool ok = SaveFileReplacing(dir.Path("ALT.TXT"), "viel zu lang fuer die Grenze", &error, &status);
    return std::string(ok ? "saved" : "refused: ") + FileStatusText(status, error);
  });
  EXPECT_EQ(result, "refused: File too large");
  EXPECT_EQ(dir.ReadFile("ALT.TXT"), "alt");
  EXPECT_EQ(Entries(dir), std::set<std::string>{"ALT.TXT"});
}

TEST(FileWriter, ASetIsReplacedWholeOrNotAtAll) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("K.GEO", "alt-geo"));
  ASSERT_TRUE(dir.WriteFile("K.MAP", "alt"));
  // The second member does not fit: the first is not replaced either.
  const std::string result = WriteUnderSizeLimit([&dir] {
    const FileSetMember members[] = {{dir.Path("K.GEO"), "neu-geo"}, {dir.Path("K.MAP"), "neu, aber zu lang"}};
    const std::optional<FileSetFailure> failed = ReplaceFileSet(members);
    return failed ? "member " + std::to_string(failed->member) : std::string("replaced");
  });
  EXPECT_EQ(result, "member 1");
  EXPECT_EQ(dir.ReadFile("K.GEO"), "alt-geo");
  EXPECT_EQ(dir.ReadFile("K.MAP"), "alt");
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"K.GEO", "K.MAP"}));
  // A member that is refused stops the set before anything is written.
  ASSERT_TRUE(dir.MakeDirectory("K.HLP"));
  const FileSetMember withDirectory[] = {{dir.Path("K.GEO"), "neu-geo"}, {dir.Path("K.HLP"), "hilfe"},
                                         {dir.Path("K.MAP"), "neu"}};
  const std::optional<FileSetFailure> failed = ReplaceFileSet(withDirectory);
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->member, 1u);
  EXPECT_EQ(failed->status, FileStatus::kIsDirectory);
  EXPECT_EQ(dir.ReadFile("K.GEO"), "alt-geo");
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"K.GEO", "K.HLP", "K.MAP"}));
  const FileSetMember whole[] = {{dir.Path("K.GEO"), "neu-geo"}, {dir.Path("K.MAP"), "neu"}};
  EXPECT_FALSE(ReplaceFileSet(whole).has_value());
  EXPECT_EQ(dir.ReadFile("K.GEO"), "neu-geo");
  EXPECT_EQ(dir.ReadFile("K.MAP"), "neu");
}

}  // namespace
}  // namespace kw
