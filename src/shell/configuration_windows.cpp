/*
 * Puts the dialogs around saving and loading the configuration and around changing the map, and
 * leaves the work itself to the program's routines. Each function asks for a name first and then
 * passes it on. After a load the window positions are fitted to the screen, because the settings
 * may have been replaced.
 */
#include "shell/configuration_windows.h"

#include <optional>
#include <string>

#include "platform/path.h"
#include "program/configuration.h"
#include "settings/config_file.h"
#include "settings/ui/settings_files_ui.h"
#include "settings/ui/window_position.h"
#include "ui/dialogs.h"
#include "ui/save_file.h"
#include "ui/file_dialog.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/toolkit.h"
#include "ui/window.h"

namespace kw {

namespace {



// The returned function holds tk by reference and must not outlive it.
ShowMessageFn MessageBox(Toolkit& tk) {
  return [&tk](std::string_view message) { ShowFileMessage(tk, message); };
}

}  // namespace

void SaveConfigurationWindow(Toolkit& tk, ProgramState& state, const ScreenState& screen) {
  WindowLayout& layout = state.settings.windows;
  const std::optional<std::string> typed = AskFileName(tk, PositionAt(layout, WindowSlot::kAskFileName),
                                                       "Konfiguration speichern", state.configFileName,
                                                       "Konfigurationsdatei");
  if (!typed) return;
  const std::optional<std::string> name = ConfigSaveFileName(*typed, state.dirs.configDir);
  if (!name) return;
  // Remembered before the overwrite question, so the name is proposed again even if the user
  // declines to overwrite.
  state.configFileName = *name;
  if (!CheckSaveTarget(tk, PositionAt(layout, WindowSlot::kConfirmOverwrite), *name, "Konfigurationsdatei")) return;
  // Has to come before the save so that the file gets the current position. Without a route input
  // window the stored pair stays.
  if (screen.routeInputWindow != nullptr)
    layout.Store(WindowSlot::kRouteInput, screen.routeInputWindow->x1, screen.routeInputWindow->y1);
  if (int error = 0; !SaveConfiguration(state, *name, &error)) ShowSaveFailure(tk, error);
}

void LoadConfigurationWindow(Toolkit& tk, ProgramState& state) {
  std::string chosen;
  FileDialog(tk, PositionAt(state.settings.windows, WindowSlot::kFileDialog), chosen, "Konfiguration laden", "*.CNF",
             state.dirs.configDir);
  LoadConfiguration(state, chosen, MessageBox(tk));
  FitWindowLayout(state.settings.windows, MaxRow(tk) + 1);
}

void LoadNewMap(Toolkit& tk, ProgramState& state) {
  MenuBar* bar = tk.menuBar;
  if (bar != nullptr) RemoveMenuBar(tk);
  std::string chosen;
  FileDialog(tk, PositionAt(state.settings.windows, WindowSlot::kFileDialog), chosen, "neue Karte laden", "*.MAP",
             state.dirs.mapDir);
  // A name must be longer than the four characters of ".MAP"; an empty one changes nothing.
  // "STADT.MAP" is passed on as "STADT".
  if (chosen.size() > 4) {
    const std::uint8_t mode = state.settings.screenMode;
    SwitchMap(state, chosen.substr(0, chosen.size() - 4), MessageBox(tk));
    // The new map's own configuration may name another screen mode.
    if (state.settings.screenMode != mode) state.rebuildInputScreen = true;
    FitWindowLayout(state.settings.windows, MaxRow(tk) + 1);
  }
  if (bar != nullptr) SetMenuBar(tk, *bar);
}

}  // namespace kw
