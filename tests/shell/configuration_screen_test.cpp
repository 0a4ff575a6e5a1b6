// The configuration windows from the route input screen on the virtual
// console: the screen mode changed through Alt+# and through the
// configuration menu (which comes back after the rebuild), saving and
// loading a configuration, and loading another map - a sound one, and a
// damaged one that leaves the old map in use.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "program/configuration.h"
#include "settings/config_file.h"
#include "settings/ui/configuration_menu.h"
#include "shell/program_services.h"
#include "shell/route_input_screen.h"
#include "shell/screen_fixture.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modes.h"

namespace kw::test {
namespace {

const std::vector<MapWriterPlace> kOldMap = {{"Aachen", {{2, 7000, 0, "A4"}}}, {"Bonn", {{1, 7000, 0, "A4"}}}};

class ConfigurationScreenTest : public ScreenTest {
 protected:
  ConfigurationScreenTest() : ScreenTest(80, 43) {}
  void SetUp() override {
    LoadMap(kOldMap);
    oldBase = state->mapBaseName;
    ASSERT_TRUE(dir.MakeDirectory("config"));
    ASSERT_TRUE(dir.MakeDirectory("maps"));
    state->dirs.configDir = dir.Path("config/");
    state->dirs.mapDir = dir.Path("maps/");
    state->configFileName = std::string(kDefaultConfigFileName);
    state->settings.screenMode = kScreenMode80x25;
    FillProgramServices(services, h.tk(), *state, screen);
  }
  RouteInputOutcome Run() { return RouteInputScreen(h.tk(), *state, screen, services); }
  std::string oldBase;
};

TEST_F(ConfigurationScreenTest, AltHashChoosesAModeAndTheScreenIsRebuiltInIt) {
  // 80 x 25 is selected; four rows down is 80 x 43.
  h.Keys({kKeyAltHash, kKeyF1, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyReturn});
  state->settings.windows.Store(WindowSlot::kRouteInput, 2, 30);
  EXPECT_EQ(Run(), RouteInputOutcome::kModeChanged);
  EXPECT_EQ(Snap(0).topic, "Bildschirmmodus");
  EXPECT_TRUE(Snap(0).Shows("80 Zeichen in 43 Zeilen"));
  EXPECT_EQ(state->settings.screenMode, 14);
  EXPECT_EQ(CurrentScreenMode(h.tk()), 14);
  // The positions are those of a 43-row screen again.
  WindowLayout defaults;
  DefaultWindowLayout(defaults, 43);
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kRouteInput), defaults.Row(WindowSlot::kRouteInput));
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kRouteInput), defaults.Column(WindowSlot::kRouteInput));

  // The next input screen: its window at the default place, the key hints on
  // the last row.
  h.Keys({kKeyF1, kKeyEsc, 'j'});
  EXPECT_EQ(Run(), RouteInputOutcome::kQuit);
  const Snapshot& s = Snap(1);
  EXPECT_EQ(s.topic, "Startort");
  EXPECT_EQ(s.FindRow("Eingabe der Strecke"), defaults.Row(WindowSlot::kRouteInput) - 1);
  EXPECT_EQ(s.Row(42).find(" F1 Hilfe  F4 Index  F5 Konfig.  F6 Straßen  F7 Information  F9 Suche starten"), 0u);
}

TEST_F(ConfigurationScreenTest, TheSameModeChangesNothing) {
  h.Keys({kKeyAltHash, kKeyReturn, kKeyF1, kKeyEsc, 'j'});
  EXPECT_EQ(Run(), RouteInputOutcome::kQuit);
  EXPECT_EQ(Snap(0).topic, "Startort");
  EXPECT_EQ(state->settings.screenMode, kScreenMode80x25);
}

TEST_F(ConfigurationScreenTest, AModeChosenInTheConfigurationMenuBringsTheMenuBack) {
  h.Keys({kKeyF5, 'b', kKeyDown, kKeyReturn});
  EXPECT_EQ(Run(), RouteInputOutcome::kModeChanged);
  EXPECT_EQ(state->settings.screenMode, 11);
  // The rebuilt screen opens the configuration menu at once; F5 inside it
  // opens the search options, not another configuration menu.
  h.Keys({kKeyF1, kKeyF5, kKeyF1, kKeyEsc, kKeyEsc, kKeyF1, kKeyEsc, 'j'});
  EXPECT_EQ(Run(), RouteInputOutcome::kQuit);
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(Snap(0).topic, "Konfigurationsdatei");
  // Over the rebuilt input window (now inactive, in a single frame) at its
  // place on a 28-row screen.
  WindowLayout defaults;
  DefaultWindowLayout(defaults, 28);
  EXPECT_EQ(Snap(0).Cells(defaults.Column(WindowSlot::kRouteInput) + 55, defaults.Row(WindowSlot::kRouteInput) - 1, 1),
            Screen(u8"┐"));
  EXPECT_EQ(Snap(0).Row(27).find(" F1 Hilfe  F2 Speichern"), 0u);
  EXPECT_EQ(CurrentScreenMode(h.tk()), 11);
  EXPECT_EQ(Snap(1).topic, "Suchoptionen");
  EXPECT_EQ(Snap(2).topic, "Startort");
}

TEST_F(ConfigurationScreenTest, AltF2SavesTheWholeConfigurationWithTheInputWindowsPosition) {
  h.Keys({kKeyAltF2});
  // Two Backspaces erase the proposal "KW".
  h.Keys({kKeyBackspace, kKeyBackspace}).Type(u8"reise.txt").Keys({kKeyReturn, kKeyEsc, 'j'});
  state->settings.speeds.kmh[4] = 61;
  EXPECT_EQ(Run(), RouteInputOutcome::kQuit);
  const std::string bytes = dir.ReadFile("config/REISE.CNF");
  ASSERT_EQ(bytes.size(), kConfigRecordSize);
  EXPECT_EQ(state->configFileName, dir.Path("config/REISE.CNF"));
  ConfigRecord record;
  DecodeConfigRecord(std::span<const std::uint8_t, kConfigRecordSize>(
                         reinterpret_cast<const std::uint8_t*>(bytes.data()), kConfigRecordSize),
                     record);
  EXPECT_EQ(record.mapBaseName, oldBase);
  EXPECT_EQ(record.settings.speeds.kmh[4], 61);
  EXPECT_EQ(record.settings.windows, state->settings.windows);
  // Byte for byte the record of the settings now in force.
  std::array<std::uint8_t, kConfigRecordSize> expected{};
  EncodeConfigRecord(ConfigRecord{state->mapBaseName, state->settings}, expected);
  EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));

  // Loaded into other settings, it gives every field back.
  const Settings before = state->settings;
  DefaultSettings(state->settings);
  state->settings.windows = WindowLayout{};
  state->settings.screenMode = kScreenMode80x25;
  LoadConfiguration(*state, dir.Path("config/REISE.CNF"), {});
  std::array<std::uint8_t, kConfigRecordSize> reloaded{};
  EncodeConfigRecord(ConfigRecord{state->mapBaseName, state->settings}, reloaded);
  EXPECT_EQ(reloaded, expected);
  EXPECT_EQ(state->settings.speeds.kmh[4], before.speeds.kmh[4]);
}

TEST_F(ConfigurationScreenTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  ASSERT_TRUE(dir.WriteFile("config/KW.CNF", "old"));
  // The proposal KW: Esc in the overwrite question keeps the file, Return
  // replaces it.
  h.Keys({kKeyAltF2, kKeyReturn, kKeyF1, kKeyEsc, kKeyF1});
  bool keptFirst = false;
  Then([this, &keptFirst] {
    keptFirst = dir.ReadFile("config/KW.CNF") == "old";
    h.Keys({kKeyAltF2, kKeyReturn, kKeyReturn, kKeyEsc, 'j'});
  });
  EXPECT_EQ(Run(), RouteInputOutcome::kQuit);
  EXPECT_TRUE(keptFirst);
  EXPECT_EQ(Snap(0).topic, "Konfigurationsdatei");
  EXPECT_EQ(Snap(1).topic, "Startort");
  EXPECT_EQ(dir.ReadFile("config/KW.CNF").size(), kConfigRecordSize);
  EXPECT_EQ(state->configFileName, dir.Path("config/KW.CNF"));
}

TEST_F(ConfigurationScreenTest, AFailedSaveIsReported) {
  state->dirs.configDir = dir.Path("missing/");
  h.Keys({kKeyAltF2, kKeyReturn, kKeyF1, kKeyEsc, 'j'});
  EXPECT_EQ(Run(), RouteInputOutcome::kQuit);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(Snap(0).topic, "Fehler beim Speichern");
  // A directory that does not exist is named as the reason.
  EXPECT_TRUE(Snap(0).Shows("Fehler! Pfad nicht gefunden."));
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(ConfigurationScreenTest, AltF3LoadsAConfigurationAndItsScreenModeRebuildsTheScreen) {
  Settings saved = state->settings;
  saved.speeds.kmh[0] = 33;
  saved.screenMode = 15;  // 80 x 50: more than this screen holds
  ASSERT_TRUE(WriteConfigFile(dir.Path("config/TRIP.CNF"), oldBase, saved));
  h.Keys({kKeyAltF3, kKeyReturn});
  EXPECT_EQ(Run(), RouteInputOutcome::kModeChanged);
  EXPECT_EQ(state->settings.speeds.kmh[0], 33);
  EXPECT_EQ(state->configFileName, dir.Path("config/TRIP.CNF"));
  // A mode the screen cannot show keeps the mode in use.
  EXPECT_EQ(CurrentScreenMode(h.tk()), FindScreenMode(80, 43));
  EXPECT_EQ(state->settings.screenMode, FindScreenMode(80, 43));
}

TEST_F(ConfigurationScreenTest, F3LoadsASoundMapChosenInTheMapDirectory) {
  WriteTestMap(dir, "maps/OTHER", {{"Xanten", {}}, {"Ypsilon", {}}, {"Zwickau", {}}});
  state->route.lastSearch = LastSearch{1, 2, RouteWeights{100, 0, 0}};
  h.Keys({kKeyF3, kKeyF1, kKeyReturn, kKeyEsc, 'j'});
  EXPECT_EQ(Run(), RouteInputOutcome::kQuit);
  EXPECT_EQ(Snap(0).topic, "Dateisuche");
  EXPECT_TRUE(Snap(0).Shows("neue Karte laden"));
  EXPECT_EQ(state->mapBaseName, dir.Path("maps/OTHER"));
  EXPECT_EQ(state->map.placeCount, 3);
  EXPECT_EQ(state->route.BestCost.size(), 4u);
  EXPECT_EQ(state->route.lastSearch.start, 0);
}

TEST_F(ConfigurationScreenTest, F3OnADamagedMapSaysSoAndKeepsTheOldOne) {
  ASSERT_TRUE(dir.WriteFile("maps/BAD.MAP", std::string("\0\0", 2)));
  state->route.lastSearch = LastSearch{1, 2, RouteWeights{100, 0, 0}};
  h.Keys({kKeyF3, kKeyReturn, kKeyF1, kKeyF1, kKeyEsc, 'j'});
  EXPECT_EQ(Run(), RouteInputOutcome::kQuit);
  ASSERT_GE(snaps.size(), 2u);
  EXPECT_EQ(Snap(0).topic, "keine Hilfe");
  EXPECT_TRUE(Snap(0).Shows("Datei BAD.MAP fehlerhaft!"));
  EXPECT_EQ(Snap(1).topic, "Startort");
  EXPECT_EQ(state->mapBaseName, oldBase);
  EXPECT_EQ(state->map.placeCount, 2);
  EXPECT_EQ(state->route.lastSearch.start, 1);
}

}  // namespace
}  // namespace kw::test
