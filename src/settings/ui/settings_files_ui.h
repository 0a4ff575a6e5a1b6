// The steps the speed and cost dialogs share when they save their fields to
// a settings file or load one into them: the name asked for (and the
// overwrite question), the file chosen in the file selection dialog, and the
// message box that waits for one event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "ui/command_rows.h"
#include "ui/event.h"
#include "ui/modal.h"

namespace kw {

struct Toolkit;
struct Control;

// The commands of the speed and cost dialogs, which share their buttons and
// keys: Return "Benutzen", Esc "Abbruch", F2 / S "Speichern", F3 / L
// "Laden", R "Reset", Ö "Löschen".
enum class SettingsDialogCommand { kHelp, kTake, kCancel, kSave, kLoad, kReset, kClear };

// The keys and key hints of such a dialog (kHelp only gives the F1 hint: the
// modal loop takes the help keys).
CommandRows<SettingsDialogCommand> SettingsDialogRows();

struct SettingsDialogButtons {
  const Control* clear;
  const Control* load;
  const Control* save;
  const Control* cancel;
  const Control* reset;
  const Control* take;
};

CommandTable<SettingsDialogCommand> SettingsDialogCommands(const SettingsDialogButtons& buttons);

// The six buttons of such a dialog, "Löschen" at the right of window row
// `row`, the others in the two rows two and four below it, and their
// commands.
CommandTable<SettingsDialogCommand> NewSettingsDialogButtons(Toolkit& tk, int row);

// The reset file `name` read into `bytes` as ReadSettingsFilePrefix reads it:
// the user's own in configDir, else the one the installation ships in
// systemDir (when there is one).
std::optional<std::size_t> ReadResetFile(std::string_view configDir, std::string_view systemDir,
                                         std::string_view name, std::span<std::uint8_t> bytes);

// One event of such a dialog: a command runs `run`; the close box ends the
// dialog (`done`); a finished input line takes or, cancelled, cancels; a
// button without a command does nothing; other events are passed on.
EventUse HandleSettingsDialogEvent(Event& ev, const CommandTable<SettingsDialogCommand>& commands, bool& done,
                                   const std::function<void(SettingsDialogCommand)>& run);

// The file a save writes, asked with AskFileName(title, lastFile, topic):
// nullopt when the dialog is cancelled, the answer names no file (empty,
// "CON", no base name) or the user does not want an existing file overwritten. The answer is
// completed with `extension` (".SPD") and put into configDir when it is
// relative; lastFile becomes the completed name.
std::optional<std::string> AskSettingsSaveFile(Toolkit& tk, WindowLayout& layout, std::string_view title,
                                               std::string& lastFile, std::string_view extension,
                                               std::string_view configDir, std::string_view topic);

// The completed name of a save answer, or nullopt for an answer that names
// no file (NamesNoSaveFile).
std::optional<std::string> SettingsSaveFileName(std::string_view typed, std::string_view extension,
                                                std::string_view configDir);

// The file chosen in the file selection dialog (title, mask such as "*.SPD",
// starting in configDir); empty when the user left it. A choice becomes
// lastFile.
std::string ChooseSettingsFile(Toolkit& tk, WindowLayout& layout, std::string_view title, std::string_view mask,
                               std::string& lastFile, std::string_view configDir);

// An error message box that closes after one event; F1 there shows the page
// "keine Hilfe", Alt+F1 the last help page.
void ShowFileMessage(Toolkit& tk, std::string_view message);

inline constexpr std::string_view kMsgFileFormat = "Fehler! Dateiformat nicht korrekt";

}  // namespace kw
