/*
 * Runs the configuration window, which sends button presses and keys to the program's dialogs.
 * Both kinds of input are looked up in one command table and end in the same switch, so a command
 * behaves alike however it was given. The switch calls out through the services and sets two
 * flags, one for closing and one for a used screen mode dialog. Either flag ends the modal loop,
 * after which the window is closed and, in the second case, a key is left for the next screen.
 */
#include "settings/ui/configuration_menu.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "settings/ui/window_position.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/services.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

// A new command needs an entry in kButtons or ConfigKeys to be reachable, and a case in the switch
// of ConfigurationMenu.
enum class ConfigCommand {
  kSpeeds,
  kCosts,
  kPauses,
  kPlaceKeys,
  kSearchOptions,
  kOutputOptions,
  kPrinter,
  kScreenMode,
  kSave,
  kLoad,
  kClose,
};

// The letter after '~' in a caption is the one ConfigKeys binds to the same command, so the two
// have to be changed together.
struct ButtonSpec {
  std::string_view caption;
  int x;
  int y;
  ConfigCommand command;
};

// In the order they are created; the last one gets the focus.
constexpr std::array<ButtonSpec, 11> kButtons = {{
    {"~Geschwindigkeiten", 3, 1, ConfigCommand::kSpeeds},
    {" ~Kostenfaktoren  ", 3, 3, ConfigCommand::kCosts},
    {"  ~Pausenzeiten   ", 3, 5, ConfigCommand::kPauses},
    {" ~Tasten belegen  ", 3, 7, ConfigCommand::kPlaceKeys},
    {"  Such~optionen  ", 33, 1, ConfigCommand::kSearchOptions},
    {"~Ausgabeoptionen ", 33, 3, ConfigCommand::kOutputOptions},
    {"~Druckeranpassung", 33, 5, ConfigCommand::kPrinter},
    {"~Bildschirmmodus ", 33, 7, ConfigCommand::kScreenMode},
    {" ~Speichern ", 12, 11, ConfigCommand::kSave},
    {"   ~Laden   ", 30, 11, ConfigCommand::kLoad},
    {"  OK  ", 23, 13, ConfigCommand::kClose},
}};

CommandTable<ConfigCommand> ConfigKeys() {
  using C = ConfigCommand;
  CommandTable<C> table;
  const auto letter = [&table](char upper, C command) {
    table.keys.push_back({static_cast<std::uint16_t>(static_cast<unsigned char>(upper)), command});
    // Adding 'a' - 'A' gives the small letter, so 'G' binds both G and g.
    table.keys.push_back({static_cast<std::uint16_t>(static_cast<unsigned char>(upper + ('a' - 'A'))), command});
  };
  letter('G', C::kSpeeds);
  letter('K', C::kCosts);
  letter('P', C::kPauses);
  letter('T', C::kPlaceKeys);
  letter('O', C::kSearchOptions);
  letter('A', C::kOutputOptions);
  letter('D', C::kPrinter);
  letter('B', C::kScreenMode);
  letter('S', C::kSave);
  letter('L', C::kLoad);
  // Several commands have a second key here, such as F2 and Alt+F2 for saving. Esc shares the
  // command of the OK button.
  table.keys.insert(table.keys.end(), {{kKeyF8, C::kSpeeds},
                                       {kKeyShiftF8, C::kCosts},
                                       {kKeyF7, C::kPauses},
                                       {kKeyShiftF4, C::kPlaceKeys},
                                       {kKeyF5, C::kSearchOptions},
                                       {kKeyShiftF5, C::kSearchOptions},
                                       {kKeyF6, C::kOutputOptions},
                                       {kKeyAltP, C::kPrinter},
                                       {kKeyAltHash, C::kScreenMode},
                                       {kKeyF2, C::kSave},
                                       {kKeyAltF2, C::kSave},
                                       {kKeyF3, C::kLoad},
                                       {kKeyAltF3, C::kLoad},
                                       {kKeyEsc, C::kClose}});
  return table;
}

// Calling an empty std::function would throw, so a service that is not set is passed over.
void Call(const std::function<void()>& service) {
  if (service) service();
}

}  // namespace

void ConfigurationMenu(Toolkit& tk, WindowLayout& layout, const ProgramServices& services) {
  using C = ConfigCommand;
  const int x = layout.Column(kConfigurationMenuPosition);
  const int y = layout.Row(kConfigurationMenuPosition);
  // The far corner follows from the remembered one: the default (5, 4) gives (58, 18).
  OpenWindow(tk, x, y, x + 53, y + 14, 15, 3, "Konfiguration");
  AddKeyHint(tk, "F1", "Hilfe", kKeyF1);
  AddKeyHint(tk, "F2", "Speichern", kKeyF2);
  AddKeyHint(tk, "F3", "Laden", kKeyF3);
  AddKeyHint(tk, "F8", "Geschwind.", kKeyF8);
  AddKeyHint(tk, "Shift+F8", "Kosten", kKeyShiftF8);
  AddKeyHint(tk, "F7", "Pausen", kKeyF7);

  CheckMemory(tk, static_cast<std::int64_t>(kButtons.size() * sizeof(Control)));
  CommandTable<C> commands = ConfigKeys();
  Control* last = nullptr;
  for (const ButtonSpec& b : kButtons) {
    last = NewButton(tk, b.x, b.y, b.caption);
    // Ties the new control to its command. After the loop, last is the OK button, which gets the
    // focus; another entry at the end of kButtons would take it instead.
    commands.buttons.push_back({last, b.command});
  }
  SetFocus(tk, last);

  bool closed = false;
  bool modeDialogUsed = false;
  const auto run = [&](C command) {
    switch (command) {
      case C::kSpeeds: Call(services.speedDialog); break;
      case C::kCosts: Call(services.costDialog); break;
      case C::kPauses: Call(services.pauseTable); break;
      case C::kPlaceKeys: Call(services.placeKeys); break;
      case C::kSearchOptions: Call(services.searchOptions); break;
      case C::kOutputOptions: Call(services.outputOptions); break;
      case C::kPrinter: Call(services.editPrinterCodes); break;
      case C::kScreenMode:
        // Not done through Call, because the flag may be set only when the dialog really ran;
        // otherwise a missing service would close this window. The service returns nothing, so the
        // flag is set whatever was chosen in the dialog.
        if (services.screenModeDialog) {
          services.screenModeDialog();
          modeDialogUsed = true;
        }
        break;
      case C::kSave:
        // The saved configuration holds this window where it is now.
        StoreWindowPosition(tk, PositionAt(layout, kConfigurationMenuPosition));
        Call(services.saveConfiguration);
        break;
      case C::kLoad: Call(services.loadConfiguration); break;
      case C::kClose: closed = true; break;
    }
  };
  RunModalLoop(tk, ModalLoop{
                       .help = [] { return HelpContext{"Konfigurationsdatei", 0}; },
                       .handle =
                           [&](Event& ev) {
                             // Commands are looked up first, so the switch below sees only events
                             // that stand for none.
                             if (const std::optional<C> command = commands.Find(ev)) {
                               run(*command);
                               return EventUse::kTaken;
                             }
                             switch (ev.kind) {
                               case evCloseBox: closed = true; return EventUse::kTaken;
                               case evMenu:
                               // Menu and button events without a command are used up here; other
                               // kinds are passed on.
                               case evButton: return EventUse::kTaken;
                               default: return EventUse::kPass;
                             }
                           },
                       .settle = [&] { return closed || modeDialogUsed; },
                   });
  CloseDialogWindow(tk, PositionAt(layout, kConfigurationMenuPosition));
  // Set only after the loop has ended, since in this window F5 stands for the search options.
  if (modeDialogUsed) PendingEvent(tk) = Event::Key(kKeyF5);
}

}  // namespace kw
