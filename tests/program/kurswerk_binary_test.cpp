// Runs the real kurswerk executable and checks what it writes and how it ends.
#include <gtest/gtest.h>

#include "expected_usage.h"
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "map/map_file.h"
#include "support/test_map.h"

namespace kw {
namespace {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ProgramPath() {
  if (const char* build = std::getenv("KW_BUILD_DIR")) return std::string(build) + "/src/shell/kurswerk";
  return KW_KURSWERK_PATH;
}

// Runs the program in `cwd` with only the environment given, standard output
// into a pipe (so it is not a terminal).
RunResult RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& cwd) {
  RunResult r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  // Standard error goes to a file so that neither pipe can fill up unread.
  char errName[] = "/tmp/kwerrXXXXXX";
  const int errFd = mkstemp(errName);
  if (errFd < 0) return r;
  const std::string program = ProgramPath();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    std::perror(program.c_str());
    _exit(127);
  }
  close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  lseek(errFd, 0, SEEK_SET);
  while ((n = read(errFd, buf, sizeof buf)) > 0) r.err.append(buf, static_cast<std::size_t>(n));
  close(errFd);
  unlink(errName);
  return r;
}

const std::string& kUsageBody = test::kUsageBody;
const std::string& kHeader = test::kUsageHeader;

struct Case {
  std::vector<std::string> args;
  int exitCode;
  std::string out;
};

TEST(KurswerkBinary, UsageFailureTextsAndExitCodes) {
  test::TempDir dir;
  // KWDIR points at an empty directory, so no configuration is read and no
  // map is found.
  const std::vector<std::string> env = {"KWDIR=" + dir.path(), "PATH=/usr/bin:/bin"};
  const Case cases[] = {
      {{"h"}, 0, kHeader + kUsageBody},
      {{"-?"}, 0, kHeader + kUsageBody},
      {{"b99"}, 1, kHeader + "FEHLER: Option B mit falscher Zeilenzahl\n\n" + kUsageBody},
      {{"x", "y"}, 1, kHeader + "FEHLER: Falscher Parameter y\n\n" + kUsageBody},
      {{"\u00fc"}, 1, kHeader + "FEHLER: Falscher Parameter \u00fc\n\n" + kUsageBody},
      {{"map=nowhere"}, 1,
       "Datei NOWHERE.MAP nicht gefunden!\n"
       "Bitte die Environment-Variable KWMAP setzen,\n"
       "die Datei in Unterverzeichnis MAP schreiben\n"
       "oder KURSWERK map=<anderer Dateiname> aufrufen.\n"},
      {{}, 1,
       "Datei kwdata.MAP nicht gefunden!\n"
       "Bitte die Environment-Variable KWMAP setzen,\n"
       "die Datei in Unterverzeichnis MAP schreiben\n"
       "oder KURSWERK map=<anderer Dateiname> aufrufen.\n"},
      // Standard output is no terminal here: the screen counts as 80 x 25.
      {{"B60"}, 1, "Ihre Grafikkarte unterst\u00fctzt diesen Modus nicht\n"},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const auto& a : c.args) name += "[" + a + "]";
    const RunResult r = RunProgram(c.args, env, dir.path());
    EXPECT_EQ(r.exitCode, c.exitCode) << name;
    EXPECT_EQ(r.out, c.out) << name;
  }
}

TEST(KurswerkBinary, StartsWithAMapFromKwmapAndEndsInOrder) {
  test::TempDir dir;
  ASSERT_TRUE(dir.MakeDirectory("maps"));
  test::WriteTestMap(dir, "maps/kwdata", {{"Aachen", {{2, 100, 0, ""}}}, {"Bonn", {}}});
  const std::vector<std::string> env = {"KWDIR=" + dir.path(), "KWMAP=" + dir.Path("maps")};
  const RunResult r = RunProgram({"p-", "B25"}, env, dir.path());
  // Without a terminal the start-up is checked and the program says that it
  // needs one; having done nothing it ends with exit code 1.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "KURSWERK braucht ein Terminal: Start gepr\u00fcft, Programm beendet.\n");
}

TEST(KurswerkBinary, FindsTheMapInTheCurrentDirectoryFirst) {
  test::TempDir dir;
  ASSERT_TRUE(dir.MakeDirectory("MAP"));
  ASSERT_TRUE(dir.WriteFile("MAP/kwdata.MAP", "not a map"));
  test::WriteTestMap(dir, "kwdata", {{"Aachen", {}}, {"Bonn", {}}});
  RunResult r = RunProgram({}, {"KWDIR=" + dir.path()}, dir.path());
  EXPECT_EQ(r.exitCode, 1);  // no terminal
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("braucht ein Terminal"), std::string::npos) << r.err;
  // From another directory the damaged map in MAP/ is the one found.
  ASSERT_TRUE(dir.MakeDirectory("elsewhere"));
  r = RunProgram({}, {"KWDIR=" + dir.path()}, dir.Path("elsewhere"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("Datei " + dir.Path("MAP/kwdata") + ".MAP fehlerhaft!"), std::string::npos) << r.out;
}

TEST(KurswerkBinary, ADamagedConfigurationFileIsNamedInItsMessage) {
  // One record of the right size that is all zeros: no map name in it.
  test::TempDir dir;
  test::WriteTestMap(dir, "kwdata", {{"Aachen", {}}, {"Bonn", {}}});
  ASSERT_TRUE(dir.WriteFile("KW.CNF", std::string(1825, '\0')));
  const RunResult r = RunProgram({}, {"KWDIR=" + dir.path()}, dir.path());
  EXPECT_EQ(r.out, "Konfigurationsdatei defekt: KW.CNF\n");
  EXPECT_EQ(r.exitCode, 1);  // no terminal
}

TEST(KurswerkBinary, AnArgumentThatIsNotUtf8IsNamed) {
  test::TempDir dir;
  const RunResult r = RunProgram({"x", "y\xFFz"}, {"KWDIR=" + dir.path(), "PATH=/usr/bin:/bin"}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("FEHLER: Falscher Parameter y\\xFFz\n"), std::string::npos) << r.out;
}

TEST(KurswerkBinary, AMapThatCannotBeOpenedEndsTheProgramWithTheReason) {
  test::TempDir dir;
  const std::string base = test::WriteTestMap(dir, "kwdata", {{"Aachen", {}}, {"Bonn", {}}});
  {
    // Another program in the moment of its road-type write.
    MapFile holder;
    ASSERT_EQ(OpenMapFile(holder, base), MapOpenStatus::kOk);
    ASSERT_EQ(holder.file.LockExclusive(), FileStatus::kOk);
    const RunResult r = RunProgram({}, {"KWDIR=" + dir.path()}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "Kartendatei kann nicht ge\u00f6ffnet werden.\n"
                     "Ein anderes Programm \u00e4ndert die Datei gerade.\n");
  }
  // A pipe under the map's name is refused at once.
  ASSERT_EQ(std::remove((base + ".MAP").c_str()), 0);
  ASSERT_EQ(::mkfifo((base + ".MAP").c_str(), 0600), 0);
  const RunResult r = RunProgram({}, {"KWDIR=" + dir.path()}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "Kartendatei kann nicht ge\u00f6ffnet werden.\n"
                   "Keine gew\u00f6hnliche Datei (Verzeichnis, Ger\u00e4t oder Pipe).\n");
}

TEST(KurswerkBinary, StartsWhileOtherProgramsHaveTheMapOpen) {
  test::TempDir dir;
  const std::string base = test::WriteTestMap(dir, "kwdata", {{"Aachen", {}}, {"Bonn", {}}});
  MapFile first;
  MapFile second;
  ASSERT_EQ(OpenMapFile(first, base), MapOpenStatus::kOk);
  ASSERT_EQ(OpenMapFile(second, base), MapOpenStatus::kOk);
  const RunResult r = RunProgram({}, {"KWDIR=" + dir.path()}, dir.path());
  // The start-up gets through the map; only the missing terminal ends it.
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("braucht ein Terminal"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace kw
