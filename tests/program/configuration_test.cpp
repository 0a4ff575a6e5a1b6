#include "program/configuration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "program/startup.h"
#include "settings/config_file.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace kw {
namespace {

class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state = std::make_unique<ProgramState>();
    DefaultSettings(state->settings);
    state->settings.screenMode = 11;
    state->mapBaseName = test::WriteTestMap(dir, "kwdata", {{"Aachen", {}}, {"Bonn", {}}});
    ASSERT_EQ(OpenMapFile(state->map, state->mapBaseName), MapOpenStatus::kOk);
    LoadMapIndex(state->map);
    state->route.lastSearch.start = 1;
  }
  void TearDown() override { ShutdownProgram(*state); }

  ShowMessageFn Recorder() {
    return [this](std::string_view m) { messages.emplace_back(m); };
  }

  test::TempDir dir;
  std::unique_ptr<ProgramState> state;
  std::vector<std::string> messages;
};

TEST(ConfigDefectiveText, NamesTheFileWithinTheMessageWidth) {
  EXPECT_EQ(ConfigDefectiveText("KW.CNF"), "Konfigurationsdatei defekt: KW.CNF");
  EXPECT_EQ(ConfigDefectiveText("C/KW.CNF"), "Konfigurationsdatei defekt: C/KW.CNF");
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
  EXPECT_EQ(state->configFileName, dir.Path("NONE.CNF"));
  LoadConfiguration(*state, dir.Path("BAD.CNF"), Recorder());
  EXPECT_EQ(messages, (std::vector<std::string>{"Fehler!  Daten nicht gefunden", "Konfigurationsdatei defekt: BAD.CNF"}));
  EXPECT_EQ(state->settings.speeds, before.speeds);
  EXPECT_EQ(state->settings.screenMode, 11);
  EXPECT_EQ(state->start, 0);
}

TEST_F(ConfigurationTest, ANegativeCostFactorIsRefusedAndTheRestLoaded) {
  Settings saved = state->settings;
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
  const std::string name = ConfigSaveFileName("reise.txt", dir.path()).value();
  ASSERT_TRUE(SaveConfiguration(*state, name));
  EXPECT_EQ(state->configFileName, dir.Path("reise.CNF"));

  state->settings.speeds.kmh[3] = 1;
  state->settings.screenMode = 11;
  const auto r = LoadConfiguration(*state, name, Recorder());
  EXPECT_EQ(r.read.status, ConfigReadStatus::kRead);
  EXPECT_FALSE(r.mapSwitched);
  EXPECT_EQ(state->settings.speeds.kmh[3], 66);
  EXPECT_EQ(state->start, -2);
  EXPECT_EQ(state->map.placeCount, 2);
}

TEST_F(ConfigurationTest, AConfigurationNamingAnotherMapSwitchesAndReadsThatMapsConfiguration) {
  const std::string other = test::WriteTestMap(dir, "OTHER", {{"Xanten", {}}, {"Ypsilon", {}}, {"Zwickau", {}}});
  Settings mapCnf = state->settings;
  mapCnf.speeds.kmh[0] = 77;  // the new map's own configuration overrides the loaded one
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
  const auto r = LoadConfiguration(*state, dir.Path("TRIP.CNF"), Recorder(), [&](ProgramState& s) {
    ++reloads;
    return ReloadMap(s.map, s.mapBaseName, MapReloadHooksFor(s, {}));
  });
  EXPECT_EQ(reloads, 1);
  EXPECT_TRUE(r.mapLost);
  EXPECT_FALSE(state->map.file.IsOpen());
}

}  // namespace
}  // namespace kw
