// The command shell on the virtual console: the terminal given back while the
// shell runs, the map and the text-substitution file closed meanwhile and
// opened again, a map that is gone or damaged afterwards, a shell that cannot
// be started, and the route input screen built afresh after it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "search/map_place_source.h"
#include "map/map_file.h"
#include "shell/dos_shell.h"
#include "shell/map_open_window.h"
#include "shell/program_services.h"
#include "shell/route_input_screen.h"
#include "shell/screen_fixture.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw::test {
namespace {

// Runs DosShell on a small map with a substitution file beside it and checks what is closed,
// reopened, reset or reported around the shell. The first tests pass hooks: runShell looks at the
// state or changes the files while they are closed, and the retry hooks record a failure and
// answer it. The later tests go through the route input screen, where COMSPEC names a script and
// queued keys answer the windows. Both kinds share the fixture's recorder of exit codes, so giving
// up leaves a code to check.
const std::vector<MapWriterPlace> kFourPlaces = {
    {"Aachen", {{3, 7000, 0, "A4"}}},
    {"Bonn", {{3, 3000, 0, "A555"}}},
    {"Koeln", {{1, 7000, 0, "A4"}, {2, 3000, 0, "A555"}}},
    {"Zell", {}},
};

// COMSPEC for the length of a test.
class ScopedComspec {
 public:
  // Copies the old value before setenv, because the pointer from getenv may no longer be valid
  // once the variable is changed.
  explicit ScopedComspec(const std::string& value) {
    const char* old = std::getenv("COMSPEC");
    if (old != nullptr) old_ = old;
    had_ = old != nullptr;
    ::setenv("COMSPEC", value.c_str(), 1);
  }
  // Puts the variable back as it was, which for one that did not exist means removing it; setting
  // it to "" would leave a different environment to the next test.
  ~ScopedComspec() {
    if (had_) ::setenv("COMSPEC", old_.c_str(), 1);
    else ::unsetenv("COMSPEC");
  }
  // A copy would restore the variable a second time, possibly while another object still relies on
  // its own value.
  ScopedComspec(const ScopedComspec&) = delete;
  ScopedComspec& operator=(const ScopedComspec&) = delete;

 private:
  std::string old_;
  // Tells an absent variable from one set to the empty string; old_ is empty in both cases.
  bool had_ = false;
};

// Both retry hooks answer false, which means giving up, so a test that expects a recovery has to
// replace the hook first. runShell has no default here.
class DosShellTest : public ScreenTest {
 protected:
  void SetUp() override {
    base = WriteTestMap(dir, "testmap", kFourPlaces);
    // A fatal failure in SetUp keeps the test body from running, so no test starts without the
    // substitution file.
    ASSERT_TRUE(dir.WriteFile("testmap.CHG", "muenchen\tmünchen\n"));
    OpenMap(base);
    PrepareRouteTables(state->route, state->map);
    // Records the code and returns, so the test goes on after the program's end and can check what
    // DosShell gave back.
    h.tk().fatal.exit = [this](int code) { exitCodes.push_back(code); };
    hooks.retryMapOpen = [this](MapOpenStatus status) {
      openFailures.push_back(status);
      return false;
    };
    // Both texts arrive in code page 437 and are turned into UTF-8, so that they compare equal to
    // the literals of this source, such as "außerhalb".
    hooks.retryDamagedMap = [this](std::string_view fault, std::string_view reason) {
      damages.push_back(Cp437ToUtf8Bytes(fault) + " / " + Cp437ToUtf8Bytes(reason));
      return false;
    };
  }

  // A shell script in the test's directory, for COMSPEC.
  std::string Script(const std::string& body) {
    // The name is fixed, so a second script in the same test would overwrite the first. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    const std::string path = dir.Path("shell.sh");
    EXPECT_TRUE(dir.WriteFile("shell.sh", "#!/bin/sh\n" + body + "\n"));
    EXPECT_EQ(::chmod(path.c_str(), 0755), 0);
    return path;
  }

  // Path of the map without its extension; the tests append ".MAP" or ".BAK" themselves.
  std::string base;
  ShellHooks hooks;
  std::vector<int> exitCodes;
  std::vector<MapOpenStatus> openFailures;
  std::vector<std::string> damages;
};

TEST_F(DosShellTest, TheShellRunsWithTheTerminalAndTheFilesGivenBack) {
  state->route.lastSearch.start = 1;
  state->route.lastSearch.destination = 2;
  // Shows that the hook was called at all; without it the checks inside the lambda could be
  // skipped unnoticed.
  bool ran = false;
  hooks.runShell = [&] {
    ran = true;
    EXPECT_TRUE(h.console().Suspended());
    EXPECT_FALSE(state->map.file.IsOpen());
    EXPECT_EQ(state->map.placeCount, 0);
    EXPECT_FALSE(state->substitutionFile.IsOpen());
    // The screen was switched to 80 x 25 for the shell.
    EXPECT_EQ(h.console().Columns(), 80);
    EXPECT_EQ(h.console().Rows(), 25);
  };
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(DosShell(h.tk(), *state, hooks));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(ran);
  // The literal is split before "ck" because a hex escape takes every hex digit that follows: in
  // one piece, the c would become part of \xBC.
  EXPECT_EQ(out, "Eingabe von EXIT f\xC3\xBChrt zur\xC3\xBC" "ck in Kurswerk\n\n");
  EXPECT_FALSE(h.console().Suspended());
  EXPECT_TRUE(state->map.file.IsOpen());
  EXPECT_EQ(state->map.placeCount, 4);
  // Places are numbered from 1, so 3 is the third entry of kFourPlaces.
  EXPECT_EQ(ReadPlace(state->map, 3).name.str(), "Koeln");
  EXPECT_TRUE(state->substitutionFile.IsOpen());
  // The search set to 1 and 2 above is forgotten; 0 is no place number. Numbers kept from before
  // the shell could mean other places in a replaced map.
  EXPECT_EQ(state->route.lastSearch.start, 0);
  EXPECT_TRUE(openFailures.empty());
  EXPECT_TRUE(exitCodes.empty());
}

TEST_F(DosShellTest, ASubstitutionFileDeletedMeanwhileIsNotMissed) {
  // ASSERT leaves just the lambda when it fails; DosShell then still carries on with the
  // reopening.
  hooks.runShell = [&] { ASSERT_EQ(std::remove(dir.Path("testmap.CHG").c_str()), 0); };
  EXPECT_TRUE(DosShell(h.tk(), *state, hooks));
  EXPECT_FALSE(state->substitutionFile.IsOpen());
  EXPECT_EQ(state->map.placeCount, 4);
  EXPECT_TRUE(exitCodes.empty());
}

TEST_F(DosShellTest, AMapDeletedMeanwhileIsAskedForAgain) {
  const std::string map = base + ".MAP";
  const std::string aside = base + ".BAK";
  // Renamed instead of deleted, so that the retry hook can put the very same map back.
  hooks.runShell = [&] { ASSERT_EQ(std::rename(map.c_str(), aside.c_str()), 0); };
  // The first retry finds it still gone; then it is back.
  hooks.retryMapOpen = [&](MapOpenStatus status) {
    openFailures.push_back(status);
    // The first call leaves size 1 and changes nothing, so the next opening fails too. The second
    // call makes it 2 and moves the map back, and the third opening succeeds: two failures in all.
    if (openFailures.size() == 2) {
      EXPECT_EQ(std::rename(aside.c_str(), map.c_str()), 0);
    }
    return true;
  };
  EXPECT_TRUE(DosShell(h.tk(), *state, hooks));
  EXPECT_EQ(openFailures, (std::vector<MapOpenStatus>{MapOpenStatus::kNotFound, MapOpenStatus::kNotFound}));
  EXPECT_EQ(state->map.placeCount, 4);
  EXPECT_TRUE(exitCodes.empty());
}

TEST_F(DosShellTest, AMapReplacedMeanwhileIsTheOneUsed) {
  hooks.runShell = [&] { WriteTestMap(dir, "testmap", {{"Ulm", {{2, 100, 0, "B10"}}}, {"Neu-Ulm", {}}}); };
  EXPECT_TRUE(DosShell(h.tk(), *state, hooks));
  EXPECT_EQ(state->map.placeCount, 2);
  EXPECT_EQ(ReadPlace(state->map, 2).name.str(), "Neu-Ulm");
  // The decoded place names are those of the map opened again, so that the
  // searches after the shell score from them, and find the new names.
  EXPECT_TRUE(PlaceNameTableFits(state->placeNames, state->map));
  EXPECT_EQ(state->placeNames.placeCount, 2);
  EXPECT_NE(state->placeNames.text.find("Neu-Ulm"), std::string::npos);
  EXPECT_EQ(state->placeNames.text.find("Aachen"), std::string::npos);
}

struct DamageCase {
  const char* name;
  // A std::string and not a char pointer, since the contents may hold zero bytes.
  std::string bytes;
  const char* reason;
};

class DamagedReplacement : public DosShellTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedReplacement, GetsItsFaultAndTheRetryInsteadOfAStop) {
  // Read before the shell overwrites the file; the retry hook writes these bytes back.
  const std::string good = dir.ReadFile("testmap.MAP");
  hooks.runShell = [&] { ASSERT_TRUE(dir.WriteFile("testmap.MAP", GetParam().bytes)); };
  // "Nochmal versuchen" after the map has been put right.
  hooks.retryDamagedMap = [&](std::string_view fault, std::string_view reason) {
    damages.push_back(Cp437ToUtf8Bytes(fault) + " / " + Cp437ToUtf8Bytes(reason));
    EXPECT_TRUE(dir.WriteFile("testmap.MAP", good));
    return true;
  };
  EXPECT_TRUE(DosShell(h.tk(), *state, hooks));
  EXPECT_EQ(damages, std::vector<std::string>{std::string("Datei testmap.MAP fehlerhaft! / ") + GetParam().reason});
  EXPECT_EQ(state->map.placeCount, 4);
  EXPECT_TRUE(exitCodes.empty());
}

// The explicit lengths matter: built from the pointer alone, "\0\0" would end at its first zero
// and become the same case as "Empty".
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedReplacement,
    ::testing::Values(DamageCase{"Empty", "", "Datei ist zu kurz"},
                      DamageCase{"NoPlaces", std::string("\0\0", 2), "keine Orte"},
                      DamageCase{"OffsetOutside", std::string("\1\0\xff\0\0\0", 6), "Satzadresse außerhalb der Datei"}),
    [](const ::testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

TEST_F(DosShellTest, GivingUpEndsTheProgramWithExitCodeOne) {
  hooks.runShell = [&] { ASSERT_EQ(std::remove((base + ".MAP").c_str()), 0); };
  EXPECT_FALSE(DosShell(h.tk(), *state, hooks));
  EXPECT_EQ(openFailures, std::vector<MapOpenStatus>{MapOpenStatus::kNotFound});
  EXPECT_EQ(exitCodes, std::vector<int>{1});
  EXPECT_FALSE(state->map.file.IsOpen());
  // After giving up the console is not taken back, unlike on the paths where DosShell returns
  // true.
  EXPECT_TRUE(h.console().Suspended());
}

TEST_F(DosShellTest, GivingUpOnADamagedMapEndsTheProgramToo) {
  // One byte is still too short, while the two bytes of the case "NoPlaces" get as far as the
  // complaint about the places.
  hooks.runShell = [&] { ASSERT_TRUE(dir.WriteFile("testmap.MAP", "x")); };
  EXPECT_FALSE(DosShell(h.tk(), *state, hooks));
  EXPECT_EQ(damages, std::vector<std::string>{"Datei testmap.MAP fehlerhaft! / Datei ist zu kurz"});
  EXPECT_EQ(exitCodes, std::vector<int>{1});
}

TEST_F(DosShellTest, TheDamagedMapWindowNamesTheFault) {
  OpenDamagedMapWindow(h.tk(), "Datei testmap.MAP fehlerhaft!", "keine Orte");
  EXPECT_NE(h.Row(9).find(" Fehler "), std::string::npos);
  // Centred in the 61 inner columns: 16 + 29 + 16. The ten characters of the reason leave 51
  // blanks, and the odd one goes to the right.
  EXPECT_EQ(h.Cells(10, 10, 61), std::string(16, ' ') + "Datei testmap.MAP fehlerhaft!" + std::string(16, ' '));
  EXPECT_EQ(h.Cells(10, 11, 61), std::string(25, ' ') + "keine Orte" + std::string(26, ' '));
  EXPECT_EQ(h.AttrAt(30, 10), 0x4E);
  EXPECT_EQ(h.Cells(13, 13, 19), " Nochmal versuchen ");
  EXPECT_EQ(h.Cells(40, 13, 18), " Programm beenden ");
  CloseWindow(h.tk());
}

// ---- from the route input screen, with the program's own shell ----

class ShellFromTheInputScreen : public DosShellTest {
 protected:
  // The base comes first, as the services are filled for a state with its map open. The hooks
  // member plays no part in these tests: the shell is started through COMSPEC and the retry is
  // asked in a window.
  void SetUp() override {
    DosShellTest::SetUp();
    FillProgramServices(services, h.tk(), *state, screen);
  }
  RouteInputOutcome Run() { return RouteInputScreen(h.tk(), *state, screen, services); }
};

TEST_F(ShellFromTheInputScreen, ShiftF10RunsTheShellAndTheScreenIsBuiltAfresh) {
  // A search to remember, weights and a window moved: all gone afterwards.
  state->route.lastSearch.start = 1;
  state->route.lastSearch.destination = 3;
  state->route.lastSearch.weights = RouteWeights{0, 100, 0};
  state->settings.windows.Store(WindowSlot::kRouteInput, 2, 3);
  const std::string marker = dir.Path("ran");
  const ScopedComspec comspec(Script("echo ran > '" + marker + "'\nrm -f '" + dir.Path("testmap.CHG") + "'"));
  h.Keys({kKeyShiftF10});
  EXPECT_EQ(Run(), RouteInputOutcome::kShellReturned);
  EXPECT_EQ(dir.ReadFile("ran"), "ran\n");
  EXPECT_FALSE(h.console().Suspended());
  EXPECT_EQ(state->map.placeCount, 4);
  EXPECT_FALSE(state->substitutionFile.IsOpen());
  EXPECT_EQ(state->route.lastSearch.start, 0);
  // The window positions are the defaults again.
  WindowLayout defaults = state->settings.windows;
  DefaultWindowLayout(defaults, 25);
  EXPECT_EQ(state->settings.windows, defaults);
  EXPECT_EQ(h.console().Rows(), 25);
  // The desktop is drawn, without the window and the menu bar.
  EXPECT_EQ(h.Cells(0, 0, 3), Screen(u8"▒▒▒"));
  EXPECT_EQ(h.Row(8).find("Eingabe der Strecke"), std::string::npos);

  // The next input screen: empty lines, 100/0/0, at its default place.
  h.Keys({kKeyF1, kKeyEsc, 'j'});
  EXPECT_EQ(Run(), RouteInputOutcome::kQuit);
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.Cells(12, 7, 57), Screen(u8"╔[■]══════════════ Eingabe der Strecke ═════════════════╗"));
  EXPECT_EQ(s.Cells(24, 9, 41), std::string(41, ' '));
  EXPECT_EQ(s.Cells(23, 10, 41), std::string(41, ' '));
  EXPECT_EQ(s.Cells(60, 12, 5), "100 %");
  EXPECT_EQ(s.Cells(60, 13, 5), "  0 %");
  EXPECT_EQ(s.Cells(60, 14, 5), "  0 %");
}

TEST_F(ShellFromTheInputScreen, NoShellToStartIsAsAShellThatEnded) {
  const ScopedComspec comspec(dir.Path("no-such-shell"));
  // The item "~DOS Shell" of the System menu, chosen by its letter.
  h.Keys({kKeyAltS, 'd'});
  EXPECT_EQ(Run(), RouteInputOutcome::kShellReturned);
  EXPECT_FALSE(h.console().Suspended());
  EXPECT_EQ(state->map.placeCount, 4);
  EXPECT_TRUE(state->substitutionFile.IsOpen());
  EXPECT_TRUE(exitCodes.empty());
  // The two keys were enough, so no error window asked for another.
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(ShellFromTheInputScreen, ADamagedMapAfterwardsOffersToEndTheProgram) {
  // The script itself succeeds; what fails is reading the two bytes it leaves as the map.
  const ScopedComspec comspec(Script("printf 'xx' > '" + base + ".MAP'"));
  // The window "Fehler" gets Tab (to "Programm beenden") and Return.
  h.Keys({kKeyShiftF10, kKeyTab, kKeyReturn});
  EXPECT_EQ(Run(), RouteInputOutcome::kQuit);
  EXPECT_EQ(exitCodes, std::vector<int>{1});
  EXPECT_FALSE(state->map.file.IsOpen());
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(ShellFromTheInputScreen, ADeletedMapCanBeTriedAgain) {
  const std::string aside = dir.Path("aside.MAP");
  const ScopedComspec comspec(Script("mv '" + base + ".MAP' '" + aside + "'"));
  // "Nochmal versuchen" with the map still gone shows the window again;
  // then the end.
  h.Keys({kKeyShiftF10, kKeyReturn, kKeyTab, kKeyReturn});
  EXPECT_EQ(Run(), RouteInputOutcome::kQuit);
  // One code, although the window was shown twice: trying again does not end anything.
  EXPECT_EQ(exitCodes, std::vector<int>{1});
  EXPECT_FALSE(h.ScriptRanOut());
}

}  // namespace
}  // namespace kw::test
