#include "program/configuration.h"

#include "program/startup.h"

namespace kw {

LoadConfigurationResult LoadConfiguration(ProgramState& state, std::string_view chosen,
                                          const ShowMessageFn& showMessage, const ReloadMapFn& reloadMap) {
  LoadConfigurationResult result;
  state.configFileName = std::string(chosen);
  ResetLastSearch(state.route);
  if (chosen.empty()) return result;
  const std::string previousMap = state.mapBaseName;
  result.read = ReadConfigFile(chosen, state.mapBaseName, state.settings);
  switch (result.read.status) {
    case ConfigReadStatus::kNotFound:
      if (showMessage) showMessage(kMsgDataNotFound);
      return result;
    case ConfigReadStatus::kDefective:
      if (showMessage) showMessage(kMsgConfigDefective);
      return result;
    case ConfigReadStatus::kRead:
      break;
  }
  if (result.read.costsRefused != CostCheck::kValid && showMessage)
    showMessage(CostRefusedMessage(result.read.costsRefused, chosen));
  if (result.read.screenModeChanged) state.start = -2;
  if (state.mapBaseName != previousMap) {
    const bool opened = reloadMap ? reloadMap(state)
                                  : ReloadMap(state.map, state.mapBaseName, MapReloadHooksFor(state, showMessage));
    if (opened) {
      PrepareRouteTables(state.route, state.map);
      BuildPlaceNameTable(state.placeNames, state.map);
    }
    result.mapSwitched = opened;
    result.mapLost = !opened;
  }
  return result;
}

bool SaveConfiguration(ProgramState& state, std::string_view name) {
  state.configFileName = std::string(name);
  return WriteConfigFile(name, state.mapBaseName, state.settings);
}

}  // namespace kw
