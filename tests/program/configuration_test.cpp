/*
 * Tests what loading or saving a configuration and switching the map do to the program state, and
 * how saved window positions are fitted to a screen. The fixture tests start from an open
 * two-place map in a temporary directory, put configuration or map files beside it, make one or
 * more calls with a message recorder, and then compare the messages, the settings and the open
 * map. Loading can lead on to a map switch, so the two share their outcomes: a sound map replaces
 * the old one, while a missing or damaged one is refused with a message.
 */
#include "program/configuration.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "program/startup.h"
#include "settings/config_file.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace kw {
namespace {

// Gives each test its own program state with default settings and a map of Aachen (1) and Bonn (2)
// already open. The tests recognise the old map by its count of two places, so changing the places
// here changes what they prove.
class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state = std::make_unique<ProgramState>();
    DefaultSettings(state->settings);
    state->settings.screenMode = 11;
    state->mapBaseName = test::WriteTestMap(dir, "kwdata", {{"Aachen", {}}, {"Bonn", {}}});
    // A fatal assertion, so that a map that does not open ends the set-up and the test body is not
    // run on a closed map.
    ASSERT_EQ(OpenMapFile(state->map, state->mapBaseName), MapOpenStatus::kOk);
    LoadMapIndex(state->map);
    // Any value but 0 would do: the tests read 0 as "last search dropped" and 1 as "last search
    // kept".
    state->route.lastSearch.start = 1;
  }
  void TearDown() override { ShutdownProgram(*state); }

  // The callback writes into this fixture, so it must not outlive the test. It copies the text,
  // since a view may point to a string that is gone after the call. Several recorders in one test
  // add to the same list, in order of the calls.
  ShowMessageFn Recorder() {
    return [this](std::string_view m) { messages.emplace_back(m); };
  }

  // Declared before the state and therefore destroyed after it: the state's map file lies in this
  // directory.
  test::TempDir dir;
  std::unique_ptr<ProgramState> state;
  std::vector<std::string> messages;
};

TEST(ConfigDefectiveText, NamesTheFileWithinTheMessageWidth) {
  EXPECT_EQ(ConfigDefectiveText("KW.CNF"), "Konfigurationsdatei defekt: KW.CNF");
  EXPECT_EQ(ConfigDefectiveText("C/KW.CNF"), "Konfigurationsdatei defekt: C/KW.CNF");
  // The prefix takes 28 characters. With the 8 of "C/KW.CNF" the text has 36 and the path stays
  // whole; with the 33 of this path it would have 61, so only the file name is shown.
  EXPECT_EQ(ConfigDefectiveText("/home/anna/kurswerk/CONFIG/KW.CNF"), "Konfigurationsdatei defekt: KW.CNF");
}

TEST_F(ConfigurationTest, NothingChosenOnlyDropsTheLastSearch) {
  state->configFileName = "KW";
  const auto r = LoadConfiguration(*state, "", Recorder());
  EXPECT_EQ(state->configFileName, "");
  EXPECT_EQ(state->route.lastSearch.start, 0);
  EXPECT_FALSE(r.mapSwitched);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ConfigurationTest, MissingAndDefectiveFilesAreReportedAndChangeNothing) {
  ASSERT_TRUE(dir.WriteFile("BAD.CNF", std::string(2 * kConfigRecordSize, '\0')));
  const Settings before = state->settings;
  LoadConfiguration(*state, dir.Path("NONE.CNF"), Recorder());
  // The name is taken over although no such file exists. A file that names an unusable map is
  // treated differently: there the earlier name stays.
  EXPECT_EQ(state->configFileName, dir.Path("NONE.CNF"));
  LoadConfiguration(*state, dir.Path("BAD.CNF"), Recorder());
  EXPECT_EQ(messages, (std::vector<std::string>{"Fehler!  Daten nicht gefunden", "Konfigurationsdatei defekt: BAD.CNF"}));
  EXPECT_EQ(state->settings.speeds, before.speeds);
  EXPECT_EQ(state->settings.screenMode, 11);
  EXPECT_EQ(state->start, 0);
  EXPECT_FALSE(state->rebuildInputScreen);
}

TEST_F(ConfigurationTest, ANegativeCostFactorIsRefusedAndTheRestLoaded) {
  Settings saved = state->settings;
  // One negative factor is enough to keep the whole earlier set of cost factors. The speed changed
  // below it is valid and must still arrive, which shows that the refusal covers the costs alone.
  saved.costs.factor[kCostPerKm] = Real48::FromDouble(-1000);
  saved.speeds.kmh[3] = 66;
  ASSERT_TRUE(WriteConfigFile(dir.Path("BILLIG.CNF"), state->mapBaseName, saved));
  const CostFactors before = state->settings.costs;
  LoadConfiguration(*state, dir.Path("BILLIG.CNF"), Recorder());
  EXPECT_EQ(messages, (std::vector<std::string>{"Fehler!  Kostenfaktor negativ in BILLIG.CNF"}));
  EXPECT_EQ(state->settings.costs, before);
  EXPECT_EQ(state->settings.speeds.kmh[3], 66);
}

TEST_F(ConfigurationTest, SavedConfigurationLoadsBackAndAModeChangeAsksForARebuild) {
  state->settings.speeds.kmh[3] = 66;
  state->settings.screenMode = 15;
  // The extension typed by the user is replaced and the directory put in front: "reise.txt"
  // becomes "reise.CNF" in the test directory.
  const std::string name = ConfigSaveFileName("reise.txt", dir.path()).value();
  ASSERT_TRUE(SaveConfiguration(*state, name));
  EXPECT_EQ(state->configFileName, dir.Path("reise.CNF"));

  // Both values are changed after saving, so that 66 can only come from the file, and the saved
  // mode 15 differs from the current 11, which is what asks for the rebuild.
  state->settings.speeds.kmh[3] = 1;
  state->settings.screenMode = 11;
  const auto r = LoadConfiguration(*state, name, Recorder());
  EXPECT_EQ(r.read.status, ConfigReadStatus::kRead);
  EXPECT_FALSE(r.mapSwitched);
  EXPECT_EQ(state->settings.speeds.kmh[3], 66);
  EXPECT_TRUE(state->rebuildInputScreen);
  EXPECT_EQ(state->map.placeCount, 2);
}

TEST_F(ConfigurationTest, AConfigurationNamingAnotherMapSwitchesAndReadsThatMapsConfiguration) {
  const std::string other = test::WriteTestMap(dir, "OTHER", {{"Xanten", {}}, {"Ypsilon", {}}, {"Zwickau", {}}});
  Settings mapCnf = state->settings;
  mapCnf.speeds.kmh[0] = 77;  // the new map's own configuration overrides the loaded one
  // The map name inside a map's own configuration is not followed: the state still names the new
  // map afterwards, not "IGNORED".
  ASSERT_TRUE(WriteConfigFile(other + ".CNF", "IGNORED", mapCnf));
  Settings loaded = state->settings;
  loaded.speeds.kmh[0] = 55;
  ASSERT_TRUE(WriteConfigFile(dir.Path("TRIP.CNF"), other, loaded));

  const auto r = LoadConfiguration(*state, dir.Path("TRIP.CNF"), Recorder());
  EXPECT_TRUE(r.mapSwitched);
  EXPECT_EQ(state->mapBaseName, other);
  EXPECT_EQ(state->map.placeCount, 3);
  EXPECT_EQ(state->settings.speeds.kmh[0], 77);
}

TEST_F(ConfigurationTest, AMapThatCannotBeOpenedIsReported) {
  Settings loaded = state->settings;
  ASSERT_TRUE(WriteConfigFile(dir.Path("TRIP.CNF"), dir.Path("GONE"), loaded));
  int reloads = 0;
  // The reload passed here takes the place of the default one and does not keep the old map: when
  // opening fails, the result says the map is lost and no map file is open. The counter shows that
  // it is tried once, without a second attempt.
  const auto r = LoadConfiguration(*state, dir.Path("TRIP.CNF"), Recorder(), [&](ProgramState& s) {
    ++reloads;
    return ReloadMap(s.map, s.mapBaseName, MapReloadHooksFor(s, {}));
  });
  EXPECT_EQ(reloads, 1);
  EXPECT_TRUE(r.mapLost);
  EXPECT_FALSE(state->map.file.IsOpen());
}

// What must hold when a map switch is refused: the old map open with its
// index and its name, the last search kept, the route tables untouched.
void ExpectOldMapKept(const ProgramState& state, const std::string& base) {
  EXPECT_EQ(state.mapBaseName, base);
  EXPECT_TRUE(state.map.file.IsOpen());
  EXPECT_EQ(state.map.placeCount, 2);
  // Reading a name through the map shows more than the count does: the index and the file still
  // belong together.
  EXPECT_EQ(ReadRawName(state.map, 2).str(), "Bonn");
}

TEST_F(ConfigurationTest, AMissingOrDamagedMapIsRefusedAndTheOldOneStays) {
  const std::string old = state->mapBaseName;
  // N = 0; an offset past the end of the file; a file shorter than its
  // offset table.
  ASSERT_TRUE(dir.WriteFile("EMPTY.MAP", std::string("\0\0", 2)));
  ASSERT_TRUE(dir.WriteFile("BADOFS.MAP", std::string("\1\0\xFF\xFF\0\0", 6)));
  // A count of 5 with only two bytes left for the table of offsets.
  ASSERT_TRUE(dir.WriteFile("SHORT.MAP", std::string("\5\0\6\0", 4)));
  const struct {
    const char* base;
    std::string message;
  } cases[] = {
      {"GONE", std::string(kMsgMapOpenFailed)},
      {"EMPTY", "Datei EMPTY.MAP fehlerhaft!"},
      {"BADOFS", "Datei BADOFS.MAP fehlerhaft!"},
      {"SHORT", "Datei SHORT.MAP fehlerhaft!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    // The cases share one state, so each starts from the map that the case before it left open;
    // only the messages have to be reset.
    messages.clear();
    EXPECT_FALSE(SwitchMap(*state, dir.Path(c.base), Recorder()));
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    ExpectOldMapKept(*state, old);
    EXPECT_EQ(state->route.lastSearch.start, 1);
  }
}

TEST_F(ConfigurationTest, ASoundMapReplacesTheOldOneWithItsTablesAndConfiguration) {
  const std::string other = test::WriteTestMap(dir, "OTHER", {{"Xanten", {}}, {"Ypsilon", {}}, {"Zwickau", {}}});
  Settings own = state->settings;
  own.speeds.kmh[0] = 99;
  ASSERT_TRUE(WriteConfigFile(other + ".CNF", "IGNORED", own));
  EXPECT_TRUE(SwitchMap(*state, other, Recorder()));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(state->mapBaseName, other);
  EXPECT_EQ(state->map.placeCount, 3);
  // One entry more than the three places, so that place number 3 is itself a valid index.
  EXPECT_EQ(state->route.BestCost.size(), 4u);
  EXPECT_EQ(state->route.lastSearch.start, 0);
  EXPECT_EQ(state->settings.speeds.kmh[0], 99);
}

TEST_F(ConfigurationTest, TheMapInUseIsLoadedAgain) {
  const std::string base = state->mapBaseName;
  EXPECT_TRUE(SwitchMap(*state, base, Recorder()));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(state->mapBaseName, base);
  EXPECT_EQ(state->map.placeCount, 2);
  // Naming the map already open is no empty operation: the last search is dropped as with any
  // other successful switch.
  EXPECT_EQ(state->route.lastSearch.start, 0);
}

TEST_F(ConfigurationTest, AConfigurationNamingADamagedMapKeepsTheOldMapAndItsName) {
  const std::string old = state->mapBaseName;
  ASSERT_TRUE(dir.WriteFile("BROKEN.MAP", std::string("\0\0", 2)));
  state->configFileName = "KW";
  const Settings before = state->settings;
  Settings loaded = state->settings;
  // Speeds, screen mode and place keys all differ from the current ones, so a setting applied
  // before the map was checked would show up below.
  loaded.speeds.kmh[2] = 44;
  loaded.screenMode = 15;
  loaded.placeKeys.names[0] = "Bonn";
  ASSERT_TRUE(WriteConfigFile(dir.Path("TRIP.CNF"), dir.Path("BROKEN"), loaded));
  const auto r = LoadConfiguration(*state, dir.Path("TRIP.CNF"), Recorder());
  // The configuration itself was read without error; only the map it names is refused. The read
  // status alone therefore does not tell whether the settings were applied.
  EXPECT_EQ(r.read.status, ConfigReadStatus::kRead);
  EXPECT_FALSE(r.mapSwitched);
  EXPECT_EQ(messages, std::vector<std::string>{"Datei BROKEN.MAP fehlerhaft!"});
  ExpectOldMapKept(*state, old);
  // Such a file changes nothing: no setting, no rebuild, and the next save
  // still proposes the name used before.
  EXPECT_EQ(state->settings.speeds, before.speeds);
  EXPECT_EQ(state->settings.placeKeys, before.placeKeys);
  EXPECT_EQ(state->settings.screenMode, before.screenMode);
  EXPECT_EQ(state->start, 0);
  EXPECT_FALSE(state->rebuildInputScreen);
  EXPECT_EQ(state->configFileName, "KW");
}

TEST_F(ConfigurationTest, AConfigurationNamingAMissingMapChangesNothing) {
  state->configFileName = dir.Path("ALT.CNF");
  Settings loaded = state->settings;
  loaded.speeds.kmh[0] = 33;
  loaded.dailyDrivingLimit = 7;
  ASSERT_TRUE(WriteConfigFile(dir.Path("TRIP.CNF"), dir.Path("GONE"), loaded));
  const auto r = LoadConfiguration(*state, dir.Path("TRIP.CNF"), Recorder());
  EXPECT_FALSE(r.mapSwitched);
  EXPECT_EQ(messages, std::vector<std::string>{std::string(kMsgMapOpenFailed)});
  ExpectOldMapKept(*state, dir.Path("kwdata"));
  EXPECT_NE(state->settings.speeds.kmh[0], 33);
  EXPECT_EQ(state->settings.dailyDrivingLimit, kDefaultDailyDrivingLimit);
  EXPECT_EQ(state->configFileName, dir.Path("ALT.CNF"));
}

TEST(FitWindowLayoutTest, PositionsOffTheScreenGoBackToTheirDefaults) {
  WindowLayout layout;
  DefaultWindowLayout(layout, 25);
  const WindowLayout defaults25 = layout;
  WindowLayout saved50;
  DefaultWindowLayout(saved50, 50);
  // A layout saved on a 50-row screen: the route input window (20/21) at row
  // 20 does not fit 25 rows; one dragged to (2, 3) does and stays; a damaged
  // pair (255, 255) for the configuration menu (40/41) is put back.
  layout = saved50;
  // From column 2 and row 3 this window reaches column 41 and row 10, well inside 25 rows.
  layout.Store(WindowSlot::kScreenMode, 2, 3);  // a 40 x 8 window
  layout.Store(WindowSlot::kConfigurationMenu, 255, 255);
  FitWindowLayout(layout, 25);
  EXPECT_EQ(layout.Column(WindowSlot::kRouteInput), defaults25.Column(WindowSlot::kRouteInput));
  EXPECT_EQ(layout.Row(WindowSlot::kRouteInput), defaults25.Row(WindowSlot::kRouteInput));
  EXPECT_EQ(layout.Column(WindowSlot::kScreenMode), 2);
  EXPECT_EQ(layout.Row(WindowSlot::kScreenMode), 3);
  EXPECT_EQ(layout.Column(WindowSlot::kConfigurationMenu), defaults25.Column(WindowSlot::kConfigurationMenu));
  EXPECT_EQ(layout.Row(WindowSlot::kConfigurationMenu), defaults25.Row(WindowSlot::kConfigurationMenu));
  // The defaults of a screen fit it.
  for (const int rows : {25, 28, 43, 50, 60}) {
    WindowLayout d;
    DefaultWindowLayout(d, rows);
    WindowLayout fitted = d;
    FitWindowLayout(fitted, rows);
    EXPECT_EQ(fitted, d) << rows;
  }
}

TEST(FitWindowLayoutTest, TheWindowsCheckedAreTheFifteenWithASizeAndNoOther) {
  using S = WindowSlot;
  // Kept by hand, apart from the code under test: a window that gains or loses its size check
  // makes the loop below fail until this set is changed too.
  const std::set<WindowSlot> checked = {
      S::kProgramInfo, S::kScreenMode,  S::kSpeeds,      S::kPlaceSearch,         S::kSearchOptions,
      S::kPauseTable,  S::kNotFound,    S::kRouteInput,  S::kPauseMemoryMessage,  S::kRestriction,
      S::kCostFactors, S::kConfigurationMenu, S::kOutputOptions, S::kPlaceKeys, S::kPrinterCodes};
  WindowLayout defaults;
  DefaultWindowLayout(defaults, 25);
  for (const WindowSlotRow& row : kWindowSlots) {
    // A pair off any screen: put back where the window is checked, kept
    // where it is not.
    WindowLayout layout = defaults;
    layout.Store(row.slot, 200, 200);
    FitWindowLayout(layout, 25);
    // Both coordinates must be back at their defaults. An unchecked window keeps 200 and 200,
    // which counts as not put back.
    const bool putBack = layout.Column(row.slot) == defaults.Column(row.slot) &&
                         layout.Row(row.slot) == defaults.Row(row.slot);
    EXPECT_EQ(putBack, checked.contains(row.slot)) << row.window;
  }
}

}  // namespace
}  // namespace kw
