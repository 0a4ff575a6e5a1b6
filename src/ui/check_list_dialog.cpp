/*
 * Builds the window, its key hints, the check boxes and two buttons, then hands control to a modal
 * loop. The loop's handler turns each event into either an answer, stored in one optional that
 * also ends the loop, or a move of the focus between boxes. Box states live in the controls until
 * the loop is over and reach the caller's rows only on acceptance. Teardown then drops the
 * controls, closes the window and puts the menu bar back.
 */
#include "ui/check_list_dialog.h"

#include <optional>
#include <string>
#include <vector>

#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

enum class Choice { kHelp, kTake, kCancel };

}  // namespace

bool RunCheckListDialog(Toolkit& tk, const CheckListDialog& dialog, std::span<CheckListRow> rows, int& x, int& y) {
  MenuBar* bar = tk.menuBar;
  if (bar != nullptr) RemoveMenuBar(tk);
  Window* window = CreateWindow(tk, dialog.x, dialog.y, dialog.x + dialog.width, dialog.y + dialog.height,
                                palette::kDialog, dialog.title);
  const CommandRows<Choice> commandRows = DialogRows(Choice::kHelp, Choice::kTake, "Benutzen", Choice::kCancel);
  commandRows.AddHints(tk);

  CheckMemory(tk, static_cast<std::int64_t>(rows.size() * sizeof(Control)));
  std::vector<Control*> boxes(rows.size(), nullptr);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Boxes sit on every second row: indices 0, 1 and 2 give rows 2, 4 and 6. The caller's height
    // and button row have to leave room for that.
    const int row = 2 + 2 * static_cast<int>(i);
    Control box = CheckBoxTemplate();
    box.fg = palette::kDialogList.fg;
    box.bg = palette::kDialogList.bg;
    box.x = 3;
    box.y = static_cast<std::int16_t>(row);
    box.CheckBox().state = rows[i].ticked ? 1 : 0;
    // The local box is only a template; the returned pointer is the live control, used later for
    // focus and for reading its state.
    boxes[i] = AddCheckBox(tk, box);
    SetColors(tk, palette::kChoiceLetter);
    WriteAt(tk, 7, row, std::string(1, rows[i].letter));
    SetColors(tk, palette::kDialog);
    WriteAt(tk, 8, row, rows[i].rest);
  }
  const Control* ok = NewButton(tk, 2, dialog.buttonRow, "  OK  ");
  const Control* cancel = NewButton(tk, 20, dialog.buttonRow, "Abbruch");
  const CommandTable<Choice> commands = commandRows.Table({{ok, Choice::kTake}, {cancel, Choice::kCancel}});
  if (!boxes.empty()) SetFocus(tk, boxes[0]);

  // The index of the focused check box, or nothing.
  const auto focusedBox = [&]() -> std::optional<std::size_t> {
    // Gives nothing while a button has the focus, so the arrow keys then do nothing.
    const Control* focused = FocusedControl(tk);
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i] == focused) return i;
    return std::nullopt;
  };
  const std::string_view topic = dialog.helpTopic;
  // Empty while the dialog is undecided. The dereferences after the loop rely on the loop ending
  // only once this is set.
  std::optional<bool> accepted;
  RunModalLoop(tk, ModalLoop{
                       .help = [topic] { return HelpContext{topic, 0}; },
                       .handle =
                           [&](Event& ev) {
                             // Answers are looked up first, so an event that gives one never
                             // reaches the focus handling below.
                             if (const std::optional<Choice> choice =
                                     DialogAnswer(commands, ev, Choice::kTake, Choice::kCancel)) {
                               accepted = *choice == Choice::kTake;
                               return EventUse::kTaken;
                             }
                             switch (ev.kind) {
                               case evKey: {
                                 const std::uint16_t pad = PadForm(ev.code);
                                 const std::optional<std::size_t> at = focusedBox();
                                 // The focus stops at both ends instead of wrapping: with three
                                 // boxes, Down on index 2 fails 3 < 3.
                                 if (pad == kKeyUp && at && *at > 0) SetFocus(tk, boxes[*at - 1]);
                                 if (pad == kKeyDown && at && *at + 1 < boxes.size()) SetFocus(tk, boxes[*at + 1]);
                                 for (std::size_t i = 0; i < rows.size(); ++i)
                                   if (ev.code == rows[i].altKey) SetFocus(tk, boxes[i]);
                                 return EventUse::kTaken;
                               }
                               case evDragWindow:
                               case evFocusNext:
                               case evCheckToggle: return EventUse::kPass;
                               default: return EventUse::kTaken;
                             }
                           },
                       .settle = [&] { return accepted.has_value(); },
                   });
  // States are read before the controls are dropped, since the pointers lead into them. After a
  // cancel the rows keep their incoming ticks.
  if (*accepted)
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].ticked = boxes[i]->CheckBox().state == 1;
  while (FocusedControl(tk) != nullptr) DropControl(tk);
  // The corner is taken before the window is disposed of, and after a cancel too.
  x = window->x1;
  y = window->y1;
  DisposeWindow(tk, window);
  if (bar != nullptr) SetMenuBar(tk, *bar);
  return *accepted;
}

}  // namespace kw
