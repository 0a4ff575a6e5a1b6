/*
 * Runs a modal window that hands each button or key on to a service supplied by the caller.
 * kButtons holds the buttons and ConfigRows the keys and hints; both name a ConfigCommand, and
 * ConfigurationMenu joins them in one CommandTable, so a click and a key end in the same `run`.
 * The handlers only set the flags `closed` and `modeDialogUsed`, which `settle` reads to end the
 * loop. The window is closed after that.
 */
#include "settings/ui/configuration_menu.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "settings/ui/window_position.h"
#include "ui/command_rows.h"
#include "ui/dialog_rows.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

// Each command except kHelp has a button in kButtons, and a new one also needs a row in ConfigRows
// and a case in `run`.
enum class ConfigCommand {
  kHelp,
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

// In a caption the '~' stands before the hotkey letter. Spaces pad the captions of a column to one
// length, 18 characters on the left and 17 on the right with the '~' counted, so a changed text
// needs its padding adjusted.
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

// The window's keys: each dialog's letter (the hotkey of its button, in
// either case) and its key from the other screens. kHelp only gives the F1
// hint: the modal loop takes the help keys. The hints are shown whether or
// not the program has the dialog.
const CommandRows<ConfigCommand>& ConfigRows() {
  using C = ConfigCommand;
  // Built at the first call and shared by later ones, so the returned reference stays valid. The
  // letters repeat those after '~' in kButtons and must change with them. Rows that stop after
  // their keys, such as kPlaceKeys, give no hint.
  static const CommandRows<C> rows{{
      HelpRow(C::kHelp),
      {C::kSave, {'S', 's', kKeyF2, kKeyAltF2}, {}, {2, "F2", "Speichern", kKeyF2}},
      {C::kLoad, {'L', 'l', kKeyF3, kKeyAltF3}, {}, {3, "F3", "Laden", kKeyF3}},
      {C::kSpeeds, {'G', 'g', kKeyF8}, {}, {4, "F8", "Geschwind.", kKeyF8}},
      {C::kCosts, {'K', 'k', kKeyShiftF8}, {}, {5, "Shift+F8", "Kosten", kKeyShiftF8}},
      {C::kPauses, {'P', 'p', kKeyF7}, {}, {6, "F7", "Pausen", kKeyF7}},
      {C::kPlaceKeys, {'T', 't', kKeyShiftF4}},
      {C::kSearchOptions, {'O', 'o', kKeyF5, kKeyShiftF5}},
      {C::kOutputOptions, {'A', 'a', kKeyF6}},
      {C::kPrinter, {'D', 'd', kKeyAltP}},
      {C::kScreenMode, {'B', 'b', kKeyAltHash}},
      {C::kClose, {kKeyEsc}},
  }};
  return rows;
}

// Calling an empty std::function would throw std::bad_function_call, so a dialog the program does
// not have is passed over.
void Call(const std::function<void()>& service) {
  if (service) service();
}

}  // namespace

void ConfigurationMenu(Toolkit& tk, WindowLayout& layout, const ConfigurationWindows& services) {
  using C = ConfigCommand;
  const int x = layout.Column(WindowSlot::kConfigurationMenu);
  const int y = layout.Row(WindowSlot::kConfigurationMenu);
  OpenWindow(tk, x, y, x + 53, y + 14, palette::kDialog, "Konfiguration");
  ConfigRows().AddHints(tk);

  // The check covers the controls of all eleven buttons together and comes before the first one is
  // made.
  CheckMemory(tk, static_cast<std::int64_t>(kButtons.size() * sizeof(Control)));
  // The buttons exist only for this window, so they are added to a local table and not to the
  // shared rows.
  CommandTable<C> commands = ConfigRows().Table();
  Control* last = nullptr;
  for (const ButtonSpec& b : kButtons) {
    last = NewButton(tk, b.x, b.y, b.caption);
    commands.buttons.push_back({last, b.command});
  }
  SetFocus(tk, last);

  // Either flag ends the loop, but only modeDialogUsed leaves a key behind, so they are kept
  // apart.
  bool closed = false;
  bool modeDialogUsed = false;
  const auto run = [&](C command) {
    switch (command) {
      case C::kHelp: break;
      case C::kSpeeds: Call(services.speedDialog); break;
      case C::kCosts: Call(services.costDialog); break;
      case C::kPauses: Call(services.pauseTable); break;
      case C::kPlaceKeys: Call(services.placeKeys); break;
      case C::kSearchOptions: Call(services.searchOptions); break;
      case C::kOutputOptions: Call(services.outputOptions); break;
      case C::kPrinter: Call(services.editPrinterCodes); break;
      case C::kScreenMode:
        // Tested here and not through Call, because modeDialogUsed may be set only if the dialog
        // really ran. Its result is dropped, so this window also closes when no other mode was
        // chosen.
        if (services.screenModeDialog) {
          services.screenModeDialog();
          modeDialogUsed = true;
        }
        break;
      case C::kSave:
        // The saved configuration holds this window where it is now.
        StoreWindowPosition(tk, PositionAt(layout, WindowSlot::kConfigurationMenu));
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
                             // that match none. Of these, the close box ends the window, menu and
                             // other button events are swallowed, and the rest are passed on.
                             if (const std::optional<C> command = commands.Find(ev)) {
                               run(*command);
                               return EventUse::kTaken;
                             }
                             switch (ev.kind) {
                               case evCloseBox: closed = true; return EventUse::kTaken;
                               case evMenu:
                               case evButton: return EventUse::kTaken;
                               default: return EventUse::kPass;
                             }
                           },
                       .settle = [&] { return closed || modeDialogUsed; },
                   });
  CloseDialogWindow(tk, PositionAt(layout, WindowSlot::kConfigurationMenu));
  // Within this window F5 means the search options. The event is therefore set only after the loop
  // has ended, where this window can no longer take it for itself.
  if (modeDialogUsed) PendingEvent(tk) = Event::Key(kKeyF5);
}

}  // namespace kw
