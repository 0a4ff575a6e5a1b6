/*
 * Offers the usable text modes in a list and reports the one picked. ScreenModeEntries builds the
 * entries, and ScreenModeDialog shows them, marks the current mode and waits until `chosen` holds
 * a list position or 0 for a cancel. The choice is only stored in the caller's variable; the
 * dialog does not switch the screen itself.
 */
#include "settings/ui/screen_mode_dialog.h"

#include <optional>

#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/modal.h"
#include "ui/modes.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

enum class Choice { kTake, kCancel };

constexpr std::uint8_t kFirstExtraMode = 11;  // 80 x 28
constexpr std::uint8_t kLastExtraMode = 16;   // 80 x 60

std::string EntryText(int rows) {
  std::string n = std::to_string(rows);
  // Pads a single digit so that the texts line up. The size test also keeps 2 - n.size() from
  // wrapping around for numbers of three digits.
  if (n.size() < 2) n.insert(0, 2 - n.size(), ' ');
  return "80 Zeichen in " + n + " Zeilen";
}

}  // namespace

std::vector<ScreenModeEntry> ScreenModeEntries(const Toolkit& tk) {
  // The 80 x 25 entry is added without asking ScreenModeSupported, so the list has at least one
  // entry and at most seven.
  std::vector<ScreenModeEntry> entries{{EntryText(ModeTable[kScreenMode80x25].rows), kScreenMode80x25}};
  for (std::uint8_t mode = kFirstExtraMode; mode <= kLastExtraMode; ++mode)
    if (ScreenModeSupported(tk, mode)) entries.push_back({EntryText(ModeTable[mode].rows), mode});
  return entries;
}

bool ScreenModeDialog(Toolkit& tk, std::uint8_t& screenMode, WindowLayout& layout) {
  const std::vector<ScreenModeEntry> entries = ScreenModeEntries(tk);
  const int x = layout.Column(WindowSlot::kScreenMode);
  const int y = layout.Row(WindowSlot::kScreenMode);
  OpenWindow(tk, x, y, x + 40, y + 8, palette::kDialog, u8"Bildschirmauflösung"_cp);
  const CommandRows<Choice> rows{{AcceptRow(Choice::kTake, u8"Modus auswählen"_cp), CancelRow(Choice::kCancel)}};
  rows.AddHints(tk);
  const CommandTable<Choice> commands = rows.Table();

  CheckMemory(tk, static_cast<std::int64_t>(sizeof(Control)));
  SetColors(tk, palette::kDialogList);
  ControlPtr owner = NewList(tk, static_cast<int>(entries.size()));
  Control* list = owner.get();
  list->x = 5;
  list->y = 1;
  list->width = 30;
  list->List().visibleRows = static_cast<std::uint8_t>(entries.size());
  // List positions count from 1 while items and entries count from 0. If the current mode is not
  // among the entries, the first one stays marked.
  std::uint16_t selected = 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    list->List().items[i] = entries[i].text;
    if (entries[i].mode == screenMode) selected = static_cast<std::uint16_t>(i + 1);
  }
  list->List().selected = selected;
  HideCursor(tk);
  // Ownership passes to ShowList here, so from now on the list is reached through the returned
  // pointer, which the event handler below uses as well.
  list = ShowList(tk, std::move(owner));
  SetColors(tk, palette::kDialog);

  // The entry chosen (1-based), 0 for a cancel.
  std::optional<int> chosen;
  RunModalLoop(tk, ModalLoop{
                       .help = [] { return HelpContext{"Bildschirmmodus", 0}; },
                       .handle =
                           [&](Event& ev) {
                             if (const std::optional<Choice> choice = commands.Find(ev)) {
                               // The accept key takes the marked entry, whereas evListChosen
                               // brings its own index and counts as a cancel when its flag is not
                               // 0.
                               chosen = *choice == Choice::kTake ? list->List().selected : 0;
                               return EventUse::kTaken;
                             }
                             switch (ev.kind) {
                               case evCloseBox: chosen = 0; return EventUse::kTaken;
                               case evListChosen: chosen = ev.flag == 0 ? int(ev.index) : 0; return EventUse::kTaken;
                               case evMenu:
                               case evButton: return EventUse::kTaken;
                               default: return EventUse::kPass;
                             }
                           },
                       .settle = [&] { return chosen.has_value(); },
                   });
  bool changed = false;
  // A cancel (0) fails this test and leaves screenMode alone. Position 2 picks entries[1]; the
  // comparison comes before the assignment, which would otherwise make `changed` false every time.
  if (*chosen >= 1 && *chosen <= static_cast<int>(entries.size())) {
    const std::uint8_t mode = entries[static_cast<std::size_t>(*chosen - 1)].mode;
    changed = mode != screenMode;
    screenMode = mode;
  }
  ShowCursor(tk);
  DropControl(tk);
  // The position is stored while the window is still open, before CloseWindow.
  StoreWindowPosition(tk, PositionAt(layout, WindowSlot::kScreenMode));
  CloseWindow(tk);
  return changed;
}

}  // namespace kw
