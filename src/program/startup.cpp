#include "program/startup.h"

#include <optional>

#include "platform/fatal.h"
#include "platform/path.h"
#include "settings/config_file.h"
#include "settings/settings_file.h"

namespace kw {

namespace {

ConfigReadResult ReadConfiguration(const std::string& name, ProgramState& state,
                                   const std::function<void(std::string_view)>& showMessage) {
  const ConfigReadResult r = ReadConfigFile(name, state.mapBaseName, state.settings);
  if (r.status == ConfigReadStatus::kDefective && showMessage) showMessage(ConfigDefectiveText(name));
  if (r.costsRefused != CostCheck::kValid && showMessage) showMessage(CostRefusedMessage(r.costsRefused, name));
  if (r.screenModeChanged) state.rebuildInputScreen = true;
  return r;
}

// A cost file whose factors fail the check is refused with its message; the
// factors read before stay.
void ReadCostFile(const std::string& name, CostFactors& costs,
                  const std::function<void(std::string_view)>& showMessage) {
  CostCheck check = CostCheck::kValid;
  ReadSettingsFile(name, costs, &check);
  if (check != CostCheck::kValid && showMessage) showMessage(CostRefusedMessage(check, name));
}

void ReadSettingsTriple(const std::string& base, Settings& settings,
                        const std::function<void(std::string_view)>& showMessage) {
  ReadSettingsFile(base + std::string(kSpeedExtension), settings.speeds);
  ReadSettingsFile(base + std::string(kPauseExtension), settings.pauses);
  ReadCostFile(base + std::string(kCostExtension), settings.costs, showMessage);
}

}  // namespace

std::string MapNotFoundText(std::string_view mapBaseName, std::string_view configFile) {
  std::string text = "Datei " + std::string(mapBaseName) + ".MAP nicht gefunden!\n";
  if (!configFile.empty()) text += "Der Kartenname stammt aus " + std::string(configFile) + ".\n";
  text += "Bitte die Environment-Variable KWMAP setzen,\n";
  text += "die Datei in Unterverzeichnis MAP schreiben\n";
  text += "oder KURSWERK map=<anderer Dateiname> aufrufen.\n";
  return text;
}

std::uint8_t InitialScreenMode(const DisplayInfo& display) {
  std::uint8_t mode = display.currentMode;
  if (display.columns != 80) mode = kScreenMode80x25;
  if (mode == kScreenMode80x25 && display.vga) mode = kScreenMode80x28;
  return mode;
}

void InitializeProgram(ProgramState& state, const DisplayInfo& display, const EnvironmentLookup& environment,
                       std::string_view programDataDir) {
  FindDirectories(state.dirs, environment, programDataDir);
  DefaultSettings(state.settings);
  if (!display.egaOrVga) FatalStop("Laufzeitfehler: keine EGA/VGA-Grafikkarte vorhanden\nProgramm wird beendet.", 1);
  state.savedMode = display.currentMode;
}

void ReadStartupSettingsFiles(ProgramState& state, const StartupHooks& hooks) {
  ReadSettingsFile(ConfigOrSystemFile(state.dirs, kGlobalSpeedFile), state.settings.speeds);
  ReadSettingsFile(ConfigOrSystemFile(state.dirs, kGlobalPauseFile), state.settings.pauses);
  ReadCostFile(ConfigOrSystemFile(state.dirs, kGlobalCostFile), state.settings.costs, hooks.showMessage);
  ReadMapConfiguration(state, hooks.showMessage);
  ReadSettingsTriple(state.mapBaseName, state.settings, hooks.showMessage);
}

namespace {

StartupResult EndWithOutput(int exitCode, std::string output) {
  StartupResult result;
  result.outcome = StartupOutcome::kEndWithOutput;
  result.exitCode = exitCode;
  result.output = std::move(output);
  return result;
}

// The command line over the configuration read before it; a result when it
// ends the program (usage shown, or a screen mode this display lacks).
std::optional<StartupResult> ApplyCommandLine(ProgramState& state, std::span<const std::string> params,
                                              const DisplayInfo& display) {
  if (params.empty()) return std::nullopt;
  const CommandLineResult cl =
      ParseCommandLine(params, CommandLineTarget{state.settings, state.mapBaseName, state.dirs}, display.modes);
  if (cl.action == CommandLineAction::kShowUsage) {
    StartupResult result;
    result.outcome = StartupOutcome::kShowUsage;
    result.exitCode = cl.exitCode;
    result.message = cl.message;
    return result;
  }
  if (cl.action == CommandLineAction::kModeUnsupported)
    return EndWithOutput(cl.exitCode, std::string(kMsgModeUnsupported) + "\n");
  return std::nullopt;
}

// Finds the map (state.mapBaseName becomes its full path without ".MAP") and
// opens it, trying again as long as the hook asks; a result when that ends
// the program. `configFile` names the configuration the map's name came
// from, if it did.
std::optional<StartupResult> FindAndOpenMap(ProgramState& state, const StartupHooks& hooks,
                                            std::string_view configFile) {
  const auto found = SearchFile(state.mapBaseName + ".MAP", state.dirs.mapDir);
  if (!found) return EndWithOutput(kExitMapNotFound, MapNotFoundText(state.mapBaseName, configFile));
  const std::string fullPath = FullPath(*found);
  state.mapBaseName = fullPath.substr(0, fullPath.size() >= 4 ? fullPath.size() - 4 : 0);
  for (;;) {
    const MapOpenStatus status = OpenMapFile(state.map, state.mapBaseName);
    if (status == MapOpenStatus::kOk) return std::nullopt;
    if (!hooks.retryMapOpen)
      return EndWithOutput(1, std::string(kMsgMapOpenFailed) + "\n" + std::string(MapOpenFailureText(status)) + "\n");
    if (!hooks.retryMapOpen(status)) {
      ShutdownProgram(state);
      return EndWithOutput(1, {});
    }
  }
}

// Switches to the start-up screen mode. The default window positions were
// computed for the screen before the mode switch; when no configuration file
// has changed them they are computed again for the screen now in use, so a
// window of a smaller mode is not placed for the terminal's full height.
void SetStartupScreenMode(Settings& settings, const DisplayInfo& display, const StartupHooks& hooks) {
  if (hooks.setScreenMode) hooks.setScreenMode(settings.screenMode, display.currentMode == settings.screenMode);
  if (hooks.screenRows) {
    WindowLayout before;
    DefaultWindowLayout(before, display.rows);
    const int rows = hooks.screenRows();
    if (settings.windows == before && rows > 0 && rows != display.rows) DefaultWindowLayout(settings.windows, rows);
  }
}

}  // namespace

StartupResult RunStartup(ProgramState& state, std::span<const std::string> params, const DisplayInfo& display,
                         const StartupHooks& hooks) {
  Settings& settings = state.settings;
  settings.screenMode = InitialScreenMode(display);
  DefaultWindowLayout(settings.windows, display.rows);

  // The configuration file the map name came from, named when that map is
  // not found (a stale KW.CNF would otherwise stop every start unexplained).
  const std::string globalConfig = ConfigOrSystemFile(state.dirs, kGlobalConfigFile);
  const bool nameFromConfig =
      ReadConfiguration(globalConfig, state, hooks.showMessage).status == ConfigReadStatus::kRead;
  const std::string configuredMap = state.mapBaseName;
  state.configFileName = std::string(kDefaultConfigFileName);

  if (auto ended = ApplyCommandLine(state, params, display)) return *ended;
  const bool fromConfig = nameFromConfig && state.mapBaseName == configuredMap;
  if (auto ended = FindAndOpenMap(state, hooks, fromConfig ? std::string_view(globalConfig) : std::string_view()))
    return *ended;

  state.route.lastSearch.start = 0;
  state.route.lastSearch.destination = 0;
  // A missing substitution file changes nothing here.
  OpenSubstitutionFile(state, state.mapBaseName, hooks.showMessage);

  ReadStartupSettingsFiles(state, hooks);

  state.lastSpeedFile.clear();
  state.lastPauseFile.clear();
  state.lastCostFile.clear();
  state.route.lastSearch.weights = RouteWeights{100, 0, 0};

  SetStartupScreenMode(settings, display, hooks);
  LoadMapIndex(state.map);
  // The search's own tables are sized with the map, so no search allocates.
  PrepareRouteTables(state.route, state.map);
  BuildPlaceNameTable(state.placeNames, state.map);
  if (hooks.openHelp) hooks.openHelp(state.dirs.systemDir + std::string(kHelpBaseName));
  // A configuration read above may have asked for a rebuild in its screen
  // mode; start-up has just set that mode, so the first input screen is
  // built in it anyway.
  state.rebuildInputScreen = false;
  return StartupResult{};
}

ConfigReadResult ReadMapConfiguration(ProgramState& state, const std::function<void(std::string_view)>& showMessage) {
  const std::string mapBaseName = state.mapBaseName;
  const ConfigReadResult r = ReadConfiguration(mapBaseName + std::string(kConfigExtension), state, showMessage);
  state.mapBaseName = mapBaseName;
  return r;
}

MapReloadHooks MapReloadHooksFor(ProgramState& state, std::function<void(std::string_view)> showMessage,
                                 std::function<bool(MapOpenStatus)> retryMapOpen) {
  MapReloadHooks hooks;
  // As at start-up, the new map's substitution file is opened and read when
  // there is one.
  hooks.reassignSubstitutionFile = [&state, showMessage](std::string_view mapBaseName) {
    OpenSubstitutionFile(state, mapBaseName, showMessage);
  };
  hooks.resetLastSearch = [&state] { ResetLastSearch(state.route); };
  hooks.openMap = [retryMapOpen](MapFile& map, std::string_view mapBaseName) {
    for (;;) {
      const MapOpenStatus status = OpenMapFile(map, mapBaseName);
      if (status == MapOpenStatus::kOk) return true;
      if (!retryMapOpen || !retryMapOpen(status)) return false;
    }
  };
  hooks.readMapConfiguration = [&state, showMessage](std::string_view mapBaseName) {
    state.mapBaseName = std::string(mapBaseName);
    ReadMapConfiguration(state, showMessage);
  };
  return hooks;
}

void OpenSubstitutionFile(ProgramState& state, std::string_view mapBaseName,
                          const std::function<void(std::string_view)>& showMessage) {
  state.substitutionFile.Close();
  state.substitutionFile.Open(SubstitutionFileName(mapBaseName), FileShare::kReadOnlyDenyWrite);
  if (LoadSubstitutionRules(state.substitutionFile, state.substitutionRules) == SubstitutionLoad::kTooLarge &&
      showMessage)
    showMessage(SubstitutionTooLargeText(state.substitutionFile.path()));
}

void ShutdownProgram(ProgramState& state) {
  CloseHelpFiles(state.help);
  FreeMapTables(state.map);
  CloseMapFile(state.map);
  state.substitutionFile.Close();
  state.substitutionRules = {};
}

}  // namespace kw
