/*
 * Holds the shared parts of dialogs that keep their fields in settings files. For a save,
 * AskSettingsSaveFile chains the name question, the completion of the name and the overwrite
 * check, and returns a name without writing anything. For the commands, NewSettingsDialogButtons
 * creates the buttons and ties them to the rows of keys, and HandleSettingsDialogEvent looks
 * events up in that table and passes the command to the caller's `run`.
 */
#include "settings/ui/settings_files_ui.h"

#include "platform/path.h"
#include "settings/settings_file.h"
#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/file_dialog.h"
#include "ui/keys.h"
#include "ui/save_file.h"
#include "ui/screen.h"

namespace kw {

std::optional<std::string> SettingsSaveFileName(std::string_view typed, std::string_view extension,
                                                std::string_view configDir) {
  if (NamesNoSaveFile(typed)) return std::nullopt;
  return SaveFileName(typed, extension, configDir);
}

std::optional<std::string> AskSettingsSaveFile(Toolkit& tk, WindowLayout& layout, std::string_view title,
                                               std::string& lastFile, std::string_view extension,
                                               std::string_view configDir, std::string_view topic) {
  const std::optional<std::string> typed =
      AskFileName(tk, PositionAt(layout, WindowSlot::kAskFileName), title, lastFile, topic);
  if (!typed) return std::nullopt;
  std::optional<std::string> name = SettingsSaveFileName(*typed, extension, configDir);
  if (!name) return std::nullopt;
  // Remembered before the overwrite question, so a refused overwrite still leaves the new name as
  // the next proposal. A cancelled or unusable answer returns earlier and keeps the old one.
  lastFile = *name;
  // The writer itself writes through a link; the name stays as typed.
  if (!CheckSaveTarget(tk, PositionAt(layout, WindowSlot::kConfirmOverwrite), *name, topic)) return std::nullopt;
  return name;
}

std::string ChooseSettingsFile(Toolkit& tk, WindowLayout& layout, std::string_view title, std::string_view mask,
                               std::string& lastFile, std::string_view configDir) {
  std::string chosen;
  FileDialog(tk, PositionAt(layout, WindowSlot::kFileDialog), chosen, title, mask, configDir);
  // Leaving the file dialog keeps the name remembered so far.
  if (!chosen.empty()) lastFile = chosen;
  return chosen;
}

void ShowFileMessage(Toolkit& tk, std::string_view message) { ShowErrorUntilEvent(tk, message, "keine Hilfe"); }

// Made anew on each call, as the other dialogs' rows: clang 14 crashes on
// some function-local statics of rows.
CommandRows<SettingsDialogCommand> SettingsDialogRows() {
  using C = SettingsDialogCommand;
  // The letters are compared as CP437 codes, 148 for the small and 153 for the capital one. The
  // cast through uint8_t prevents sign extension, which would turn 148 into 65428 where char is
  // signed.
  constexpr std::uint16_t kSmallOe = static_cast<std::uint8_t>(u8"ö"_cp[0]);
  constexpr std::uint16_t kCapitalOe = static_cast<std::uint8_t>(u8"Ö"_cp[0]);
  return DialogRows(C::kHelp, C::kTake, "Benutzen", C::kCancel,
                    {
                        {C::kSave, {kKeyF2, 's', 'S'}, {}, {kFirstOwnHint, "F2", "Speichern"}},
                        {C::kLoad, {kKeyF3, 'l', 'L'}, {}, {kFirstOwnHint + 1, "F3", "Laden"}},
                        {C::kReset, {'r', 'R'}},
                        {C::kClear, {kSmallOe, kCapitalOe}},
                    });
}

CommandTable<SettingsDialogCommand> SettingsDialogCommands(const SettingsDialogButtons& b) {
  using C = SettingsDialogCommand;
  return SettingsDialogRows().Table({{b.clear, C::kClear}, {b.load, C::kLoad}, {b.save, C::kSave},
                                     {b.cancel, C::kCancel}, {b.reset, C::kReset}, {b.take, C::kTake}});
}

CommandTable<SettingsDialogCommand> NewSettingsDialogButtons(Toolkit& tk, int row) {
  Control* clear = NewButton(tk, 45, row, u8" L~öschen "_cp);
  Control* load = NewButton(tk, 5, row + 2, "  ~Laden  ");
  Control* save = NewButton(tk, 5, row + 4, "~Speichern");
  Control* cancel = NewButton(tk, 25, row + 2, " Abbruch ");
  Control* reset = NewButton(tk, 45, row + 2, "  ~Reset  ");
  Control* take = NewButton(tk, 25, row + 4, "           Benutzen          ");
  // The values are matched to the members of SettingsDialogButtons by position. All six have the
  // same type, so a swapped pair would compile and give two buttons each other's command.
  return SettingsDialogCommands({clear, load, save, cancel, reset, take});
}

std::optional<std::size_t> ReadResetFile(std::string_view configDir, std::string_view systemDir,
                                         std::string_view name, std::span<std::uint8_t> bytes) {
  std::optional<std::size_t> got = ReadSettingsFilePrefix(std::string(configDir) + std::string(name), bytes);
  // Tried only if the first read gave no result. Directory and name are joined without a
  // separator, so a directory that is not empty has to end in '/'.
  if (!got && !systemDir.empty()) got = ReadSettingsFilePrefix(std::string(systemDir) + std::string(name), bytes);
  return got;
}

EventUse HandleSettingsDialogEvent(Event& ev, const CommandTable<SettingsDialogCommand>& commands, bool& done,
                                   const std::function<void(SettingsDialogCommand)>& run) {
  if (const std::optional<SettingsDialogCommand> command = commands.Find(ev)) {
    run(*command);
    return EventUse::kTaken;
  }
  switch (ev.kind) {
    // Only the close box sets `done`. Take and cancel, whether from a key, a button or a finished
    // input line, go through `run`, which therefore has to end the dialog for them itself. An
    // empty `run` would throw std::bad_function_call at the first command.
    case evCloseBox: done = true; return EventUse::kTaken;
    case evInputDone:
      run(ev.flag != 0 ? SettingsDialogCommand::kCancel : SettingsDialogCommand::kTake);
      return EventUse::kTaken;
    case evButton: return EventUse::kTaken;
    default: return EventUse::kPass;
  }
}

}  // namespace kw
