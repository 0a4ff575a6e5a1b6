#include "settings/ui/settings_files_ui.h"

#include "platform/path.h"
#include "settings/settings_file.h"
#include "settings/ui/window_position.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/file_dialog.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw {

namespace {


}  // namespace

std::optional<std::string> SettingsSaveFileName(std::string_view typed, std::string_view extension,
                                                std::string_view configDir) {
  if (typed.empty() || typed == "\x1b" || NamesEqualFolded(typed, "CON")) return std::nullopt;
  return SaveFileName(typed, extension, configDir);
}

std::optional<std::string> AskSettingsSaveFile(Toolkit& tk, WindowLayout& layout, std::string_view title,
                                               std::string& lastFile, std::string_view extension,
                                               std::string_view configDir, std::string_view topic) {
  const std::string typed = AskFileName(tk, PositionAt(layout, kAskFileNamePosition), title, lastFile, topic);
  std::optional<std::string> name = SettingsSaveFileName(typed, extension, configDir);
  if (!name) return std::nullopt;
  lastFile = *name;
  if (FileExists(*name) && !ConfirmOverwrite(tk, PositionAt(layout, kConfirmOverwritePosition), *name, topic))
    return std::nullopt;
  return name;
}

std::string ChooseSettingsFile(Toolkit& tk, WindowLayout& layout, std::string_view title, std::string_view mask,
                               std::string& lastFile, std::string_view configDir) {
  std::string chosen;
  FileDialog(tk, PositionAt(layout, kFileDialogPosition), chosen, title, mask, configDir);
  if (!chosen.empty()) lastFile = chosen;
  return chosen;
}

void ShowFileMessage(Toolkit& tk, std::string_view message) {
  ShowMessage(tk, kMessageError, message);
  Event ev;
  GetEvent(tk, ev);
  if (ev.kind == evKey && (ev.code == kKeyF1 || ev.code == kKeyAltF1)) HelpKey(tk, ev, "keine Hilfe");
  CloseWindow(tk);
}

}  // namespace kw
