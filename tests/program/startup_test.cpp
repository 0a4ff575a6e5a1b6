/*
 * Tests start-up against real map, settings and configuration files in a temporary directory, with
 * the screen, messages and help replaced by recording hooks. Start() builds a fresh ProgramState,
 * initializes it and runs the start-up, and the tests then compare the settings, the map and the
 * messages with what was written to disk. Each source of settings carries its own marker value, so
 * the value left at the end tells which file was read last. The last tests cover a map switch
 * after start-up, the choice of the first screen mode and the refusal of an unsuitable display.
 */
#include "program/startup.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "route/route_heap.h"
#include "settings/config_file.h"
#include "settings/settings_file.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace kw {
namespace {

// The number of places identifies the map: 2 here, 3 for the OTHER maps that some tests add, so
// placeCount shows which one was opened.
std::vector<MapWriterPlace> TwoPlaces() {
  return {{"Aachen", {{2, 7000, 0, "A4"}}}, {"Bonn", {{1, 7000, 0, "A4"}}}};
}

// A program directory P with CONFIG/ and MAP/ (holding kwdata.MAP); the
// current directory of the test holds no map of that name.
class StartupTest : public ::testing::Test {
 protected:
  // Runs before each test. A failed ASSERT here makes googletest skip the test body, so no test
  // runs on half a directory.
  void SetUp() override {
    ASSERT_TRUE(dir.MakeDirectory("CONFIG"));
    ASSERT_TRUE(dir.MakeDirectory("MAP"));
    ASSERT_TRUE(dir.MakeDirectory("ALT"));
    // A base name without extension: the tests append .MAP, .CNF, .SPD, .KOS or .CHG to it to
    // place files next to the map.
    mapBase = dir.Path("MAP/kwdata");
    ASSERT_TRUE(WriteMapFile(mapBase + ".MAP", TwoPlaces()).ok());
    display.columns = 80;
    display.rows = 25;
    display.currentMode = 10;
    // Only 50 rows give mode 15, every other number gives 10. So B50 asks for mode 15 and B25 for
    // mode 10.
    display.modes.findMode = [](int, int rows) -> std::uint8_t { return rows == 50 ? 15 : 10; };
    display.modes.supported = [](std::uint8_t) { return true; };
    // The view is copied into a string, since the text behind it need not outlive the call.
    hooks.showMessage = [this](std::string_view m) { messages.emplace_back(m); };
    hooks.setScreenMode = [this](std::uint8_t mode, bool active) {
      modeSet = mode;
      modeWasActive = active;
    };
    hooks.openHelp = [this](std::string_view base) { helpBase = base; };
  }

  // Can be called several times in one test: each call replaces the state, so pointers into the
  // previous one end here. The lookup that always answers nullopt keeps variables such as KWMAP in
  // the tester's own environment out of the result. Display and hooks are read at the call, so a
  // test changes them beforehand. Messages are not cleared.
  StartupResult Start(std::vector<std::string> params = {}) {
    state = std::make_unique<ProgramState>();
    InitializeProgram(*state, display, [](std::string_view) { return std::nullopt; }, dir.path());
    return RunStartup(*state, params, display, hooks);
  }

  // A configuration record with the given speed for road type 0, pauses
  // switch and map name.
  void WriteConfig(const std::string& path, std::uint8_t speed0, bool pauses, const std::string& map,
                   std::uint8_t limit = 20) {
    // Everything not set below keeps its default, so a test sees only the markers differ. The
    // ASSERT at the end leaves just this helper: after a failed write the calling test is marked
    // failed but runs on.
    Settings s;
    DefaultSettings(s);
    s.speeds.kmh[0] = speed0;
    s.output.showPauses = pauses;
    s.dailyDrivingLimit = limit;
    // The same mode a start on the fixture's display picks without a configuration, so these
    // records leave the screen mode as it was.
    s.screenMode = 11;
    ASSERT_TRUE(WriteConfigFile(path, map, s));
  }

  void WriteSpeeds(const std::string& path, std::uint8_t speed0) {
    SpeedTable t;
    DefaultSpeedTable(t);
    t.kmh[0] = speed0;
    ASSERT_TRUE(WriteSettingsFile(path, t));
  }

  // Declared first and therefore destroyed last: the state, with its open map and substitution
  // file, goes before the directory.
  test::TempDir dir;
  std::string mapBase;
  DisplayInfo display;
  StartupHooks hooks;
  std::vector<std::string> messages;
  // No mode number can be -1, as the hook receives an unsigned byte, so -1 means that the hook was
  // never called.
  int modeSet = -1;
  bool modeWasActive = false;
  std::string helpBase;
  std::unique_ptr<ProgramState> state;
};

TEST_F(StartupTest, WithNothingConfiguredStartsOnTheDefaultsAndTheMapDirectory) {
  const StartupResult r = Start();
  ASSERT_EQ(r.outcome, StartupOutcome::kStarted) << r.output;
  EXPECT_EQ(state->mapBaseName, mapBase);
  EXPECT_EQ(state->map.placeCount, 2);
  EXPECT_EQ(state->configFileName, "KW");
  Settings defaults;
  DefaultSettings(defaults);
  EXPECT_EQ(state->settings.speeds, defaults.speeds);
  EXPECT_EQ(state->settings.pauses, defaults.pauses);
  EXPECT_EQ(state->settings.costs, defaults.costs);
  EXPECT_EQ(state->settings.screenMode, 11) << "80 x 28 on a VGA";
  EXPECT_EQ(modeSet, 11);
  EXPECT_FALSE(modeWasActive);
  EXPECT_EQ(state->savedMode, 10);
  // 12 - 6 = 6. The 24 is one less than the display's 25 rows; the fixture sets no screenRows hook
  // that could report the 28 rows of mode 11.
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kProgramInfo), 24 / 2 - 6);
  EXPECT_EQ(state->route.lastSearch.start, 0);
  EXPECT_EQ(state->route.lastSearch.weights, (RouteWeights{100, 0, 0}));
  EXPECT_GE(state->route.heap.capacity(), SearchHeapCapacity(2)) << "the first search must not allocate";
  // Joined without a separator, so dir.path() has to end in a slash.
  EXPECT_EQ(helpBase, dir.path() + "KURSWERK");
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(state->substitutionFile.IsOpen());
  ShutdownProgram(*state);
  EXPECT_EQ(state->map.placeCount, 0);
  EXPECT_FALSE(state->map.file.IsOpen());
}

// The four flags say which files exist for the case; speed0 and showPauses are the values expected
// after the start.
struct PrecedenceCase {
  const char* what;
  bool globalCnf, globalSpd, mapCnf, mapSpd;
  std::vector<std::string> params;
  int speed0;
  bool showPauses;
};

// The speed tells which file was read last, because p+ does not touch it. The pauses switch is set
// only by the two .CNF files and the command line, so the .SPD files leave it alone. Traced for
// the fifth case: KW.CNF gives 101 and off, p+ turns it on, KW.SPD gives 102, the map's .CNF gives
// 103 and off again.
TEST_F(StartupTest, LaterSourcesOverrideEarlierOnes) {
  // Markers: KW.CNF 101 and pauses off, KW.SPD 102, map .CNF 103 and pauses
  // off, map .SPD 104; the command line can switch pauses on.
  const PrecedenceCase cases[] = {
      {"defaults", false, false, false, false, {}, 130, true},
      {"KW.CNF over defaults", true, false, false, false, {}, 101, false},
      {"command line over KW.CNF", true, false, false, false, {"p+"}, 101, true},
      {"KW.SPD over KW.CNF", true, true, false, false, {"p+"}, 102, true},
      {"map .CNF over KW.SPD and the command line", true, true, true, false, {"p+"}, 103, false},
      {"map .SPD over the map .CNF", true, true, true, true, {"p+"}, 104, false},
      {"map .SPD over KW.SPD", false, true, false, true, {}, 104, true},
  };
  for (const auto& c : cases) {
    // The cases share one directory, so files of the previous case must go first. The results are
    // ignored because a missing file is normal here.
    std::remove((dir.Path("CONFIG/KW.CNF")).c_str());
    std::remove((dir.Path("CONFIG/KW.SPD")).c_str());
    std::remove((mapBase + ".CNF").c_str());
    std::remove((mapBase + ".SPD").c_str());
    if (c.globalCnf) WriteConfig(dir.Path("CONFIG/KW.CNF"), 101, false, "kwdata");
    if (c.globalSpd) WriteSpeeds(dir.Path("CONFIG/KW.SPD"), 102);
    // No map called ELSEWHERE exists. If the name in this record counted, the start or the check
    // of mapBaseName below would fail.
    if (c.mapCnf) WriteConfig(mapBase + ".CNF", 103, false, "ELSEWHERE");
    if (c.mapSpd) WriteSpeeds(mapBase + ".SPD", 104);
    const StartupResult r = Start(c.params);
    ASSERT_EQ(r.outcome, StartupOutcome::kStarted) << c.what << ": " << r.output;
    EXPECT_EQ(state->settings.speeds.kmh[0], c.speed0) << c.what;
    EXPECT_EQ(state->settings.output.showPauses, c.showPauses) << c.what;
    EXPECT_EQ(state->mapBaseName, mapBase) << c.what << ": the map's configuration cannot switch the map";
    ShutdownProgram(*state);
  }
}

TEST_F(StartupTest, AConfigurationNamingAnotherMapOpensItUnlessTheCommandLineNamesOne) {
  ASSERT_TRUE(WriteMapFile(dir.Path("MAP/OTHER.MAP"),
                           {{"Xanten", {{2, 100, 5, ""}}}, {"Ypsilon", {}}, {"Zwickau", {{1, 10, 3, "B1"}}}})
                  .ok());
  // The record holds a bare name; the file is then found in MAP/.
  WriteConfig(dir.Path("CONFIG/KW.CNF"), 101, true, "OTHER");
  StartupResult r = Start();
  ASSERT_EQ(r.outcome, StartupOutcome::kStarted) << r.output;
  EXPECT_EQ(state->mapBaseName, dir.Path("MAP/OTHER"));
  EXPECT_EQ(state->map.placeCount, 3);
  ShutdownProgram(*state);

  // KW.CNF still names OTHER at this point, so only the command line can bring the first map back.
  r = Start({"map=kwdata"});
  ASSERT_EQ(r.outcome, StartupOutcome::kStarted) << r.output;
  // The name is upper-cased; the file is found as it is spelt on disk.
  EXPECT_EQ(state->mapBaseName, mapBase);
  EXPECT_EQ(state->map.placeCount, 2);
  ShutdownProgram(*state);
}

// The driving limit is stored only in the .CNF records and so tells which KW.CNF was read: 9 from
// CONFIG, 11 from ALT. The speed tells the same for KW.SPD, 102 or 112, since it is read after
// KW.CNF and covers the 101 or 111 there.
TEST_F(StartupTest, AConfigurationDirectoryFromTheCommandLineServesTheSettingsFilesButNotKwCnf) {
  WriteConfig(dir.Path("CONFIG/KW.CNF"), 101, true, "kwdata", 9);
  WriteConfig(dir.Path("ALT/KW.CNF"), 111, true, "kwdata", 11);
  WriteSpeeds(dir.Path("CONFIG/KW.SPD"), 102);
  WriteSpeeds(dir.Path("ALT/KW.SPD"), 112);
  const StartupResult r = Start({"KWCONFIG=" + dir.Path("ALT")});
  ASSERT_EQ(r.outcome, StartupOutcome::kStarted) << r.output;
  // The directory was given without a trailing slash and is stored with one.
  EXPECT_EQ(state->dirs.configDir, dir.Path("ALT/"));
  EXPECT_EQ(state->settings.dailyDrivingLimit, 9);
  EXPECT_EQ(state->settings.speeds.kmh[0], 112);
  ShutdownProgram(*state);
}

TEST_F(StartupTest, ADefectiveConfigurationIsReportedAndStartUpGoesOn) {
  // Both sizes are wrong in different ways: 100 bytes are less than one record of 1825, and 3650
  // bytes are exactly two, so a whole multiple does not pass either.
  ASSERT_TRUE(dir.WriteFile("CONFIG/KW.CNF", std::string(100, 'x')));
  ASSERT_TRUE(dir.WriteFile("MAP/kwdata.CNF", std::string(3650, 'x')));
  WriteSpeeds(dir.Path("CONFIG/KW.SPD"), 102);
  const StartupResult r = Start();
  ASSERT_EQ(r.outcome, StartupOutcome::kStarted) << r.output;
  // Each message names the file it is about.
  // (The test directory's paths are too long for a message window: the
  // files are named without them.)
  EXPECT_EQ(messages, (std::vector<std::string>{"Konfigurationsdatei defekt: KW.CNF",
                                                "Konfigurationsdatei defekt: kwdata.CNF"}));
  // KW.SPD is still read although the KW.CNF before it was refused.
  EXPECT_EQ(state->settings.speeds.kmh[0], 102);
  ShutdownProgram(*state);
}

// Three sources follow each other: KW.KOS with 0.3 per km is accepted, then the map's .CNF is
// refused for its huge factor and the map's .KOS for its negative one. The messages come in that
// reading order, and the 0.3 survives both. The writers accept such values, so the check happens
// on reading.
TEST_F(StartupTest, RefusedCostFactorsAreReportedAndTheEarlierOnesStay) {
  CostFactors good;
  DefaultCostFactors(good);
  good.factor[kCostPerKm] = Real48::FromDouble(0.3);
  CostFactors negative = good;
  negative.factor[kCostPerKm] = Real48::FromDouble(-1000);
  CostFactors huge = good;
  huge.factor[kCostPerMinute] = Real48::FromDouble(999999);
  ASSERT_TRUE(WriteSettingsFile(dir.Path("CONFIG/KW.KOS"), good));
  ASSERT_TRUE(WriteSettingsFile(mapBase + ".KOS", negative));
  Settings cnf;
  DefaultSettings(cnf);
  cnf.costs = huge;
  ASSERT_TRUE(WriteConfigFile(mapBase + ".CNF", "kwdata", cnf));
  const StartupResult r = Start();
  ASSERT_EQ(r.outcome, StartupOutcome::kStarted) << r.output;
  // \xE1 is the sharp s in code page 437. The space after it ends the escape, which would
  // otherwise take in following hex digits.
  EXPECT_EQ(messages, (std::vector<std::string>{"Fehler!  Kostenfaktor zu gro\xE1 in kwdata.CNF",
                                                "Fehler!  Kostenfaktor negativ in kwdata.KOS"}));
  EXPECT_EQ(state->settings.costs, good);
}

TEST_F(StartupTest, ARecordOfTheRightSizeWithoutAUsableMapNameIsDefective) {
  // One whole record, but its map name is empty or holds control bytes: the
  // file is reported by name and the bundled map is opened as without it.
  const std::vector<std::string> records = {std::string(kConfigRecordSize, '\0'),
                                            "\x03\x1B[2" + std::string(kConfigRecordSize - 4, '\0')};
  for (const std::string& record : records) {
    ASSERT_TRUE(dir.WriteFile("CONFIG/KW.CNF", record));
    // Start() keeps old messages, so without this the second round would find two.
    messages.clear();
    const StartupResult r = Start();
    ASSERT_EQ(r.outcome, StartupOutcome::kStarted) << r.output;
    EXPECT_EQ(messages, (std::vector<std::string>{"Konfigurationsdatei defekt: KW.CNF"}));
    ShutdownProgram(*state);
  }
}

TEST_F(StartupTest, TheDefaultWindowPositionsFollowTheModeSwitchedTo) {
  // A 50-row screen started with B25: the windows are placed for the 25 rows
  // the program then runs in, not for the terminal's 50.
  display.rows = 50;
  display.currentMode = 15;
  int rows = 50;
  // Stands in for a real screen: the number of rows changes with the mode, and screenRows below
  // reports it. B25 leads to mode 10 and so to 25 rows. This replaces the fixture's hook, so
  // modeSet is not recorded in this test.
  hooks.setScreenMode = [&rows](std::uint8_t mode, bool) { rows = mode == 15 ? 50 : 25; };
  hooks.screenRows = [&rows] { return rows; };
  ASSERT_EQ(Start({"B25"}).outcome, StartupOutcome::kStarted);
  WindowLayout for25;
  DefaultWindowLayout(for25, 25);
  EXPECT_EQ(state->settings.windows, for25);
  ShutdownProgram(*state);
  // Started in the terminal's own mode nothing changes.
  ASSERT_EQ(Start().outcome, StartupOutcome::kStarted);
  WindowLayout for50;
  DefaultWindowLayout(for50, 50);
  EXPECT_EQ(state->settings.windows, for50);
  ShutdownProgram(*state);
  // Positions a configuration file brought stay as they are.
  Settings s;
  DefaultSettings(s);
  s.screenMode = 15;
  DefaultWindowLayout(s.windows, 50);
  // Row 30 lies outside a 25-row screen on purpose: a layout computed afresh for B25 could not
  // contain it.
  s.windows.Store(WindowSlot::kRouteInput, 3, 30);
  ASSERT_TRUE(WriteConfigFile(dir.Path("CONFIG/KW.CNF"), "kwdata", s));
  ASSERT_EQ(Start({"B25"}).outcome, StartupOutcome::kStarted);
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kRouteInput), 30);
  ShutdownProgram(*state);
}

// The file is optional: the start with nothing configured succeeds without it and leaves
// substitutionFile closed.
TEST_F(StartupTest, TheSubstitutionFileIsOpenedWhenItExists) {
  ASSERT_TRUE(dir.WriteFile("MAP/kwdata.CHG", "a=b\r\n"));
  ASSERT_EQ(Start().outcome, StartupOutcome::kStarted);
  EXPECT_TRUE(state->substitutionFile.IsOpen());
  ShutdownProgram(*state);
  EXPECT_FALSE(state->substitutionFile.IsOpen());
}

TEST_F(StartupTest, AMissingMapEndsWithTheFourLines) {
  const StartupResult r = Start({"map=nowhere"});
  EXPECT_EQ(r.outcome, StartupOutcome::kEndWithOutput);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output,
            "Datei NOWHERE.MAP nicht gefunden!\n"
            "Bitte die Environment-Variable KWMAP setzen,\n"
            "die Datei in Unterverzeichnis MAP schreiben\n"
            "oder KURSWERK map=<anderer Dateiname> aufrufen.\n");
  // The program ends before the screen is touched, so the lines appear in the mode the user was
  // in.
  EXPECT_EQ(modeSet, -1);
}

TEST_F(StartupTest, AMissingMapNamedByTheConfigurationNamesThatFile) {
  Settings s;
  DefaultSettings(s);
  // FORT exists nowhere, so the search fails on a name the user may never have typed; the extra
  // line tells where it came from.
  ASSERT_TRUE(WriteConfigFile(dir.Path("CONFIG/KW.CNF"), "FORT", s));
  const StartupResult r = Start();
  EXPECT_EQ(r.outcome, StartupOutcome::kEndWithOutput);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "Datei FORT.MAP nicht gefunden!\n"
                      "Der Kartenname stammt aus " + dir.Path("CONFIG/KW.CNF") + ".\n"
                      "Bitte die Environment-Variable KWMAP setzen,\n"
                      "die Datei in Unterverzeichnis MAP schreiben\n"
                      "oder KURSWERK map=<anderer Dateiname> aufrufen.\n");
  // A name from the command line is the user's own: no file is named.
  EXPECT_EQ(Start({"map=nowhere"}).output.find("stammt aus"), std::string::npos);
}

TEST_F(StartupTest, UsageAndUnsupportedModeComeBeforeTheMapSearch) {
  StartupResult r = Start({"x", "y"});
  EXPECT_EQ(r.outcome, StartupOutcome::kShowUsage);
  EXPECT_EQ(r.message, "Falscher Parameter y");
  EXPECT_EQ(r.exitCode, 1);
  // B50 asks for mode 15 through findMode, the one mode refused here.
  display.modes.supported = [](std::uint8_t mode) { return mode != 15; };
  r = Start({"B50"});
  EXPECT_EQ(r.outcome, StartupOutcome::kEndWithOutput);
  EXPECT_EQ(r.output, u8"Ihre Grafikkarte unterstützt diesen Modus nicht\n"_cp);
  EXPECT_EQ(r.exitCode, 1);
}

TEST_F(StartupTest, ALockedMapIsTriedAgainUntilTheHookGivesUp) {
  // Another program in the moment of its road-type write.
  MapFile holder;
  // The holder is opened in this same process, so the test needs a lock that also counts between
  // two openings of a file within one process.
  ASSERT_EQ(OpenMapFile(holder, mapBase), MapOpenStatus::kOk);
  ASSERT_EQ(holder.file.LockExclusive(), FileStatus::kOk);
  int asked = 0;
  hooks.retryMapOpen = [&](MapOpenStatus status) {
    EXPECT_EQ(status, MapOpenStatus::kLocked);
    // True for the first and second call, false for the third: two more attempts, then the start
    // gives up with asked at 3.
    return ++asked < 3;
  };
  StartupResult r = Start();
  EXPECT_EQ(r.outcome, StartupOutcome::kEndWithOutput);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(asked, 3);

  asked = 0;
  // Closing the holder releases its lock, so the attempt that follows succeeds and the hook is not
  // asked again.
  hooks.retryMapOpen = [&](MapOpenStatus) {
    CloseMapFile(holder);
    ++asked;
    return true;
  };
  r = Start();
  EXPECT_EQ(r.outcome, StartupOutcome::kStarted);
  EXPECT_EQ(asked, 1);
  ShutdownProgram(*state);
}

// The pause table has only a global file, which therefore stands. For the costs both files exist,
// and the map's 0.75 replaces the global 0.5. Both numbers are exact in binary, so they can be
// compared without a tolerance.
TEST_F(StartupTest, PauseAndCostFilesFollowTheSameOrder) {
  PauseTable globalPauses;
  DefaultPauseTable(globalPauses);
  globalPauses.rows[0][0] = {7, 1};
  ASSERT_TRUE(WriteSettingsFile(dir.Path("CONFIG/KW.PAU"), globalPauses));
  CostFactors globalCosts;
  DefaultCostFactors(globalCosts);
  globalCosts.factor[kCostPerKm] = Real48::FromDouble(0.5);
  ASSERT_TRUE(WriteSettingsFile(dir.Path("CONFIG/KW.KOS"), globalCosts));
  CostFactors mapCosts = globalCosts;
  mapCosts.factor[kCostPerKm] = Real48::FromDouble(0.75);
  ASSERT_TRUE(WriteSettingsFile(mapBase + ".KOS", mapCosts));

  ASSERT_EQ(Start().outcome, StartupOutcome::kStarted);
  EXPECT_EQ(state->settings.pauses, globalPauses);
  EXPECT_EQ(state->settings.costs.Value(kCostPerKm), 0.75);
  ShutdownProgram(*state);
}

// OTHER gets 99 in its .CNF and 44 in its .SPD. At start-up the .SPD would win; after a switch 99
// has to remain, which shows that the .SPD was not read.
TEST_F(StartupTest, SwitchingTheMapReadsItsConfigurationButNotItsSettingsFiles) {
  ASSERT_TRUE(dir.WriteFile("MAP/kwdata.CHG", "a=b\r\n"));
  ASSERT_EQ(Start().outcome, StartupOutcome::kStarted);
  ASSERT_TRUE(state->substitutionFile.IsOpen());
  // A mark of an earlier search: it must be back at 0 after the switch, since place numbers belong
  // to one map.
  state->route.lastSearch.start = 1;
  const std::string other = dir.Path("MAP/OTHER");
  ASSERT_TRUE(WriteMapFile(other + ".MAP", {{"Xanten", {}}, {"Ypsilon", {}}, {"Zwickau", {}}}).ok());
  Settings cnf;
  DefaultSettings(cnf);
  cnf.speeds.kmh[0] = 99;
  cnf.screenMode = 15;
  ASSERT_TRUE(WriteConfigFile(other + ".CNF", "ELSEWHERE", cnf));
  WriteSpeeds(other + ".SPD", 44);

  // The name is set before the reload, and the check below shows that ELSEWHERE in the map's
  // record does not replace it.
  state->mapBaseName = other;
  ASSERT_TRUE(ReloadMap(state->map, other, MapReloadHooksFor(*state, hooks.showMessage)));
  EXPECT_EQ(state->map.placeCount, 3);
  EXPECT_EQ(state->mapBaseName, other);
  EXPECT_EQ(state->settings.speeds.kmh[0], 99);
  EXPECT_EQ(state->settings.screenMode, 15);
  EXPECT_TRUE(state->rebuildInputScreen) << "the input screen rebuilds itself in the new mode";
  EXPECT_EQ(state->route.lastSearch.start, 0);
  EXPECT_FALSE(state->substitutionFile.IsOpen()) << "OTHER has no substitution file";

  // Going back opens the first map's substitution file again, so the file follows the map in both
  // directions.
  state->mapBaseName = mapBase;
  ASSERT_TRUE(ReloadMap(state->map, mapBase, MapReloadHooksFor(*state, hooks.showMessage)));
  ASSERT_TRUE(state->substitutionFile.IsOpen());
  EXPECT_EQ(state->substitutionFile.path(), mapBase + ".CHG");
  ShutdownProgram(*state);
}

struct ModeCase {
  int columns;
  std::uint8_t current;
  bool vga;
  std::uint8_t expected;
};

// In these cases an 80-column screen in a mode other than 10 keeps its mode, even without VGA.
// Otherwise the result is 11 with VGA and 10 without: 132 columns in mode 23 give 11, 100 columns
// in mode 18 give 10.
TEST(InitialScreenMode, FollowsTheScreenAndTheAdapter) {
  const ModeCase cases[] = {
      {80, 10, true, 11}, {80, 10, false, 10}, {80, 15, true, 15},
      {132, 23, true, 11}, {100, 18, false, 10}, {80, 11, false, 11},
  };
  for (const auto& c : cases) {
    DisplayInfo d;
    d.columns = c.columns;
    d.currentMode = c.current;
    d.vga = c.vga;
    // The mode is widened to int because a stream would print a std::uint8_t as a character.
    EXPECT_EQ(InitialScreenMode(d), c.expected) << c.columns << " " << int{c.current};
  }
}

TEST(InitializeProgram, RefusesADisplayWithoutEgaOrVga) {
  DisplayInfo d;
  d.egaOrVga = false;
  // The block runs in a child process, so the exit and the installed handler do not reach the
  // other tests. The last argument is a pattern matched against the child's standard error.
  EXPECT_EXIT(
      {
        test::InstallStderrFatalHandler();
        ProgramState s;
        InitializeProgram(s, d, [](std::string_view) { return std::nullopt; }, "/");
      },
      ::testing::ExitedWithCode(1), "Laufzeitfehler: keine EGA/VGA-Grafikkarte vorhanden\nProgramm wird beendet.");
}

}  // namespace
}  // namespace kw
