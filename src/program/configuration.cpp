#include "program/configuration.h"

#include <array>
#include <vector>

#include "platform/path.h"
#include "program/startup.h"

namespace kw {

LoadConfigurationResult LoadConfiguration(ProgramState& state, std::string_view chosen,
                                          const ShowMessageFn& showMessage, const ReloadMapFn& reloadMap) {
  LoadConfigurationResult result;
  const std::string previousConfigFile = state.configFileName;
  state.configFileName = std::string(chosen);
  ResetLastSearch(state.route);
  if (chosen.empty()) return result;
  const std::string previousMap = state.mapBaseName;
  const Settings previousSettings = state.settings;
  result.read = ReadConfigFile(chosen, state.mapBaseName, state.settings);
  switch (result.read.status) {
    case ConfigReadStatus::kNotFound:
      if (showMessage) showMessage(kMsgDataNotFound);
      return result;
    case ConfigReadStatus::kDefective:
      if (showMessage) showMessage(ConfigDefectiveText(chosen));
      return result;
    case ConfigReadStatus::kRead:
      break;
  }
  if (state.mapBaseName != previousMap) {
    bool opened = false;
    if (reloadMap) {
      opened = reloadMap(state);
      if (opened) {
        PrepareRouteTables(state.route, state.map);
        BuildPlaceNameTable(state.placeNames, state.map);
      }
      result.mapLost = !opened;
    } else {
      // The map in use stays when the named one cannot be opened or is
      // damaged; so does its name.
      const std::string named = state.mapBaseName;
      state.mapBaseName = previousMap;
      opened = SwitchMap(state, named, showMessage);
    }
    result.mapSwitched = opened;
    if (!opened) {
      // A configuration whose map cannot be used changes nothing: its
      // settings belong to that map, and proposing it for the next save
      // would overwrite it with the name of the map in use.
      state.settings = previousSettings;
      state.configFileName = previousConfigFile;
      return result;
    }
  }
  if (result.read.costsRefused != CostCheck::kValid && showMessage)
    showMessage(CostRefusedMessage(result.read.costsRefused, chosen));
  // The configuration or the new map's own one may have changed the mode.
  if (state.settings.screenMode != previousSettings.screenMode) state.rebuildInputScreen = true;
  return result;
}

bool SaveConfiguration(ProgramState& state, std::string_view name, int* errorNumber) {
  state.configFileName = std::string(name);
  return WriteConfigFile(name, state.mapBaseName, state.settings, errorNumber);
}

namespace {

constexpr int kScreenColumns = 80;

}  // namespace

std::string MapDamagedMessage(std::string_view mapBaseName) {
  // The message box shows 40 characters: the file's own name, not its path.
  const std::size_t slash = mapBaseName.find_last_of("/\\:");
  const std::string_view name = slash == std::string_view::npos ? mapBaseName : mapBaseName.substr(slash + 1);
  return "Datei " + std::string(name) + ".MAP fehlerhaft!";
}

bool SwitchMap(ProgramState& state, std::string_view mapBaseName, const ShowMessageFn& showMessage) {
  const std::string base(mapBaseName);
  // The map in use was checked when it was loaded; a second open of it would
  // meet its own lock.
  const bool inUse =
      state.map.file.IsOpen() && FullPath(state.map.file.path()) == FullPath(base + ".MAP");
  if (!inUse) {
    MapFile candidate;
    if (OpenMapFile(candidate, base) != MapOpenStatus::kOk) {
      if (showMessage) showMessage(kMsgMapOpenFailed);
      return false;
    }
    std::vector<std::uint32_t> offsets;
    const MapDamage damage = CheckMapIndex(std::span<const std::uint8_t>(candidate.data, candidate.size), offsets);
    CloseMapFile(candidate);
    if (damage != MapDamage::kNone) {
      if (showMessage) showMessage(MapDamagedMessage(base));
      return false;
    }
  }
  const std::string previous = state.mapBaseName;
  if (ReloadMap(state.map, base, MapReloadHooksFor(state, showMessage))) {
    state.mapBaseName = base;
    PrepareRouteTables(state.route, state.map);
    BuildPlaceNameTable(state.placeNames, state.map);
    return true;
  }
  // The checked file went away before it was opened again: back to the map
  // that was in use.
  if (showMessage) showMessage(kMsgMapOpenFailed);
  state.mapBaseName = previous;
  if (ReloadMap(state.map, previous, MapReloadHooksFor(state, showMessage))) {
    state.mapBaseName = previous;
    PrepareRouteTables(state.route, state.map);
    BuildPlaceNameTable(state.placeNames, state.map);
  }
  return false;
}

void FitWindowLayout(WindowLayout& layout, int rows) {
  WindowLayout defaults = layout;
  DefaultWindowLayout(defaults, rows);
  for (const WindowSlotRow& w : kWindowSlots) {
    if (!w.extent) continue;
    const int x = layout.Column(w.slot);
    const int y = layout.Row(w.slot);
    // The frame lies one cell around the inner rectangle; it keeps clear of
    // the last two rows (the grey row and the key-hint line).
    const bool fits =
        x >= 1 && x + w.extent->width + 1 <= kScreenColumns - 1 && y >= 1 && y + w.extent->height + 1 <= rows - 2;
    if (!fits) layout.Store(w.slot, defaults.Column(w.slot), defaults.Row(w.slot));
  }
}

}  // namespace kw
