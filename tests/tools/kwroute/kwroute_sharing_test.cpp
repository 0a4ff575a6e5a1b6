// kwroute on a map that other programs have open at the same time, and on a
// map its user may not write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "map/map_file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_map.h"
#include "tools/kwroute/kwroute.h"

extern char** environ;

namespace kw {
namespace {

using test::ChildRun;
using test::ChildSetup;
using test::RunInChild;

// Erlangen - Bamberg - Bayreuth - Hof, with a ferry nowhere.
std::vector<MapWriterPlace> Franconia() {
  return {
      {"Bamberg", {{3, 4000, 1, "A73"}, {2, 6500, 1, "A70"}}},
      {"Bayreuth", {{1, 6500, 1, "A70"}, {4, 5500, 0, "A9"}}},
      {"Erlangen", {{1, 4000, 1, "A73"}}},
      {"Hof", {{2, 5500, 0, "A9"}}},
  };
}

class KwrouteSharingTest : public ::testing::Test {
 protected:
  void SetUp() override { base_ = test::WriteTestMap(dir_, "kwdata", Franconia()); }

  std::vector<std::string> Environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry(*e);
      if (entry.rfind("KWDIR=", 0) != 0 && entry.rfind("KWMAP=", 0) != 0 && entry.rfind("KWCONFIG=", 0) != 0)
        env.push_back(entry);
    }
    for (const char* name : {"KWDIR=", "KWMAP=", "KWCONFIG="}) env.push_back(name + dir_.path());
    return env;
  }

  // Starts kwroute with standard output and error into a pipe; returns the
  // process and the pipe's reading end.
  std::pair<pid_t, int> Spawn(const std::vector<std::string>& args) const {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    std::string program = KWROUTE_BINARY;
    std::vector<char*> argv{program.data()};
    std::vector<std::string> owned = args;
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = Environment();
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    return {pid, fds[0]};
  }

  // Reads the pipe to its end and waits for the process: its exit code
  // (-1 for a signal) and everything it wrote.
  static std::pair<int, std::string> Finish(pid_t pid, int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return {-2, out};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }

  // The itinerary as kwroute computes it in this process.
  std::string Expected(const std::vector<std::string>& args) const {
    const std::string d = dir_.path();
    const EnvironmentLookup env = [d](std::string_view name) -> std::optional<std::string> {
      if (name == "KWDIR" || name == "KWMAP" || name == "KWCONFIG") return d;
      return std::nullopt;
    };
    KwrouteOutput out;
    EXPECT_EQ(RunKwroute(args, env, d, out), 0) << out.err;
    return out.err + out.out;
  }

  test::TempDir dir_;
  std::string base_;
};

// A program that holds the map open in a process of its own until told to
// end: it has read every place when `ready` has its byte.
struct Holder {
  pid_t pid = -1;
  int release = -1;  // closing it ends the holder
};

// `earlier` is a holder started before, whose release end the new one must
// not keep open.
Holder StartHolder(const std::string& base, const Holder* earlier = nullptr) {
  int ready[2];
  int release[2];
  if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    if (earlier != nullptr) ::close(earlier->release);
    MapFile map;
    const bool opened = OpenMapFile(map, base) == MapOpenStatus::kOk;
    if (opened) {
      LoadMapIndex(map);
      for (PlaceId k = 1; k <= map.placeCount; ++k) ReadPlace(map, k);
    }
    const char answer = opened ? 'k' : 'x';
    if (::write(ready[1], &answer, 1) != 1) ::_exit(3);
    char byte;
    while (::read(release[0], &byte, 1) > 0) {
    }
    // Still readable at the end, with the other programs gone.
    ::_exit(opened && ReadPlace(map, 4).name.view() == "Hof" ? 0 : 1);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char answer = 0;
  const bool got = ::read(ready[0], &answer, 1) == 1;
  ::close(ready[0]);
  if (!got || answer != 'k') {
    ::close(release[1]);
    ::waitpid(pid, nullptr, 0);
    return {};
  }
  return {pid, release[1]};
}

int EndHolder(const Holder& h) {
  ::close(h.release);
  int status = 0;
  if (::waitpid(h.pid, &status, 0) != h.pid) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(KwrouteSharingTest, TwentyRunsAndTwoProgramsUseOneMapAtOnce) {
  const std::vector<std::string> args = {"Erlangen", "Hof"};
  const std::string expected = Expected(args);
  ASSERT_NE(expected.find("Hof"), std::string::npos) << expected;

  // Two programs have the map open for the whole test.
  const Holder first = StartHolder(base_);
  ASSERT_GT(first.pid, 0) << "the first program could not open the map";
  const Holder second = StartHolder(base_, &first);
  ASSERT_GT(second.pid, 0) << "the second program could not open the map beside the first";

  // Twenty kwroute runs, all started before the first is waited for.
  std::vector<std::pair<pid_t, int>> runs;
  for (int i = 0; i < 20; ++i) runs.push_back(Spawn(args));

  int succeeded = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    ASSERT_GT(runs[i].first, 0) << "run " << i << " not started";
    const auto [code, out] = Finish(runs[i].first, runs[i].second);
    EXPECT_EQ(code, 0) << "run " << i << ": " << out;
    EXPECT_EQ(out, expected) << "run " << i;
    succeeded += code == 0 && out == expected;
  }
  EXPECT_EQ(succeeded, 20);
  // The two programs still have the map open; holding it in memory, they do
  // not keep a third one from writing a road type (here the type it has, so
  // that their routes stay as they were).
  MapFile mine;
  ASSERT_EQ(OpenMapFile(mine, base_), MapOpenStatus::kOk);
  LoadMapIndex(mine);
  const RoadType type = ReadPlace(mine, 1).connections[0].roadType;
  EXPECT_EQ(CheckRoadTypeWrite(mine), RoadTypeWrite::kWritten);
  EXPECT_EQ(WriteRoadType(mine, 1, 1, type), RoadTypeWrite::kWritten);
  CloseMapFile(mine);
  EXPECT_EQ(EndHolder(first), 0);
  EXPECT_EQ(EndHolder(second), 0);
}

TEST_F(KwrouteSharingTest, RoutesOnAMapItsUserMayNotWrite) {
  const std::vector<std::string> args = {"Erlangen", "Hof"};
  const std::string expected = Expected(args);
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod((base_ + ".MAP").c_str(), 0444), 0);
  const auto report = [&] {
    const auto [pid, fd] = Spawn(args);
    const auto [code, out] = Finish(pid, fd);
    return std::to_string(code) + "\n" + out;
  };
  ChildRun run = RunInChild(ChildSetup::kWithoutRoot, dir_.path(), report);
  if (!run.ran) GTEST_SKIP() << "cannot give up root here: " << run.output;
  EXPECT_EQ(run.output, "0\n" + expected);

  // A map the user may not read ends kwroute with the reason.
  ASSERT_EQ(::chmod((base_ + ".MAP").c_str(), 0200), 0);
  run = RunInChild(ChildSetup::kWithoutRoot, dir_.path(), report);
  ASSERT_TRUE(run.ran) << run.output;
  EXPECT_EQ(run.output, "1\nKartendatei kann nicht geöffnet werden.\nKeine Leseberechtigung für die Datei.\n");
}

TEST_F(KwrouteSharingTest, RoutesOnAReadOnlyFileSystem) {
  const std::vector<std::string> args = {"Erlangen", "Hof"};
  const std::string expected = Expected(args);
  const ChildRun run = RunInChild(ChildSetup::kReadOnlyMount, dir_.path(), [&] {
    const auto [pid, fd] = Spawn(args);
    const auto [code, out] = Finish(pid, fd);
    return std::to_string(code) + "\n" + out;
  });
  if (!run.ran)
    GTEST_SKIP() << "no read-only bind mount here (" << run.output
                 << "); the read-only open is shown by the test without write permission";
  EXPECT_EQ(run.output, "0\n" + expected);
}

}  // namespace
}  // namespace kw
