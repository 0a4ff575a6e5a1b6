/*
 * Lets the user edit the stored place names in a modal window with one input line per letter,
 * leaving the stored names alone until the dialog is accepted. Open builds the window and the
 * command table; while the loop runs, Prepare tracks the focused line and applies the input modes,
 * and Handle turns events into commands for Do. The loop ends once accepted_ holds a value, and
 * Run then copies the texts into the keys if it is true. The pointers in lines_ and lastLine_ are
 * usable only between Open and the dropping of the controls at the end of Run.
 */
#include "search/ui/place_keys_dialog.h"

#include <array>
#include <optional>
#include <string>

#include "search/ui/input_mode.h"
#include "search/ui/location_index_window.h"
#include "settings/ui/window_position.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

enum class KeysCommand {
  kHelp,
  kIndex,
  kIndexWithText,
  kOptions,
  kPlaceKeyMode,
  kSpecialCharMode,
  kUse,
  kCancel,
};

// F4 and Ctrl+F4 while the location index is there and not open; F5 and
// Shift+F5 while the search options are there.
CommandRows<KeysCommand> KeysRows(bool indexOffered, bool optionsOffered) {
  using C = KeysCommand;
  return DialogRows(C::kHelp, C::kUse, "Benutzen", C::kCancel,
                    {
                        {C::kIndex, {kKeyF4}, {}, {kFirstOwnHint, "F4", "Index"}, indexOffered},
                        {C::kIndexWithText, {kKeyCtrlF4}, {}, {}, indexOffered},
                        {C::kOptions, {kKeyF5, kKeyShiftF5}, {}, {}, optionsOffered},
                        {C::kPlaceKeyMode, {kKeyCtrlO}},
                        {C::kSpecialCharMode, {kKeyCtrlU}},
                    });
}

// The dialog from its window's opening to its closing.
class PlaceKeysDialog {
 public:
  // What is offered is settled once, at construction: a missing services pointer or an empty
  // member in it switches the row off, so Do calls through services_ without a check of its own.
  PlaceKeysDialog(Toolkit& tk, PlaceKeysContext& ctx)
      : tk_(tk),
        ctx_(ctx),
        services_(ctx.services),
        rows_(KeysRows(!ctx.flags.indexOpen && services_ != nullptr && services_->locationIndex,
                       services_ != nullptr && services_->searchOptions)) {}
  bool Run();

 private:
  void Open();
  void Prepare(Event& ev);
  EventUse Handle(Event& ev);
  void Do(KeysCommand command);
  Control* FocusedLine() const;
  void OpenIndex(bool withText);

  Toolkit& tk_;
  PlaceKeysContext& ctx_;
  // Must stay declared before rows_, because members are initialised in declaration order and the
  // rows are worked out from this pointer.
  const PlaceWindows* services_;
  const CommandRows<KeysCommand> rows_;
  CommandTable<KeysCommand> commands_;
  std::array<Control*, PlaceKeys::kCount> lines_{};
  // The line that had the focus last: the index fills it.
  Control* lastLine_ = nullptr;
  std::uint8_t mode_ = kInputModeNormal;
  std::optional<bool> accepted_;
};

// The window with the letters A..Z and a line for each, the first focused.
void PlaceKeysDialog::Open() {
  const int x = ctx_.layout.Column(WindowSlot::kPlaceKeys);
  const int y = ctx_.layout.Row(WindowSlot::kPlaceKeys);
  OpenWindow(tk_, x, y, x + 70, y + 16, palette::kDialog, "Orte auf Tasten speichern");
  rows_.AddHints(tk_);

  SetColors(tk_, palette::kChoiceLetter);
  for (int i = 0; i < 13; ++i) {
    WriteAt(tk_, 1, 1 + i, std::string(1, static_cast<char>('A' + i)));
    WriteAt(tk_, 36, 1 + i, std::string(1, static_cast<char>('N' + i)));
  }
  SetColors(tk_, palette::kInputField);
  for (std::size_t i = 0; i < PlaceKeys::kCount; ++i) {
    // The first 13 lines go into the left column and the rest into the right, beside their
    // letters: index 12 (M) lands at column 3, row 13, and index 13 (N) at column 38, row 1.
    const int column = i < 13 ? 3 : 38;
    GotoXY(tk_, column, 1 + static_cast<int>(i % 13));
    lines_[i] = NewInputLine(tk_, 31, 40, DefaultCharset(), ctx_.keys.names[i].view());
  }
  Control* ok = NewButton(tk_, 5, 15, "      OK     ");
  Control* cancel = NewButton(tk_, 40, 15, "   Abbruch   ");
  SetFocus(tk_, lines_[0]);
  commands_ = rows_.Table({{ok, KeysCommand::kUse}, {cancel, KeysCommand::kCancel}});
  lastLine_ = lines_[0];
}

Control* PlaceKeysDialog::FocusedLine() const {
  Control* focused = FocusedControl(tk_);
  for (Control* line : lines_)
    if (line == focused) return line;
  return nullptr;
}

// The location index with only "Startort"; the place taken fills the line
// that had the focus last.
void PlaceKeysDialog::OpenIndex(bool withText) {
  Control* line = lastLine_;
  // Kept in a local string because the request holds only a view of it, which must stay valid
  // during the call.
  const std::string prefix = withText ? line->Input().text : std::string();
  const LocationIndexChoice choice = services_->locationIndex(LocationIndexRequest{prefix, false, true});
  // 0 means that nothing was taken, and a number above the place count is ignored too; the line
  // then keeps its text.
  if (choice.place != 0 && choice.place <= ctx_.places.PlaceCount())
    SetInputText(tk_, line, ctx_.places.DisplayNameOf(choice.place).view());
  SetFocus(tk_, line);
}

void PlaceKeysDialog::Prepare(Event& ev) {
  // Keeps its old value while a button has the focus, so the index still has a line to fill.
  if (Control* line = FocusedLine()) lastLine_ = line;
  if (ev.kind != evKey) return;
  if (mode_ == kInputModeSpecialChar) SpecialChar(ev);
  else if (mode_ == kInputModePlaceKey && FocusedLine() != nullptr) InsertPlaceKey(tk_, FocusedLine(), ev, ctx_.keys);
}

void PlaceKeysDialog::Do(KeysCommand command) {
  switch (command) {
    case KeysCommand::kHelp: break;
    case KeysCommand::kIndex: OpenIndex(false); break;
    case KeysCommand::kIndexWithText: OpenIndex(true); break;
    case KeysCommand::kOptions: services_->searchOptions(); break;
    case KeysCommand::kPlaceKeyMode: mode_ = SetInputMode(tk_, kInputModePlaceKey); break;
    case KeysCommand::kSpecialCharMode: mode_ = SetInputMode(tk_, kInputModeSpecialChar); break;
    case KeysCommand::kUse: accepted_ = true; break;
    case KeysCommand::kCancel: accepted_ = false; break;
  }
}

// Alt and a letter move to the letter's line; other keys leave the input
// modes and go to the focused line.
EventUse PlaceKeysDialog::Handle(Event& ev) {
  if (const std::optional<KeysCommand> command = commands_.Find(ev)) {
    Do(*command);
    return EventUse::kTaken;
  }
  // An event the table holds without yielding a command stops here, so it neither resets the input
  // mode nor reaches the focused line.
  if (commands_.Holds(ev)) return EventUse::kTaken;
  switch (ev.kind) {
    case evButton: return EventUse::kTaken;
    case evInputDone: accepted_ = ev.flag == 0; return EventUse::kTaken;
    case evCloseBox: accepted_ = false; return EventUse::kTaken;
    case evKey: break;
    default: return EventUse::kPass;
  }
  // The position in the key table is also the line index, so both must follow the order A to Z.
  for (std::size_t i = 0; i < kAltLetterKeys.size(); ++i) {
    if (ev.code != kAltLetterKeys[i]) continue;
    SetFocus(tk_, lines_[i]);
    return EventUse::kTaken;
  }
  // Commands and Alt letters return earlier, so a mode just chosen is not undone by the very key
  // that chose it.
  mode_ = SetInputMode(tk_, kInputModeNormal);
  return EventUse::kPass;
}

bool PlaceKeysDialog::Run() {
  Open();
  mode_ = SetInputMode(tk_, kInputModeNormal);
  RunModalLoop(tk_, ModalLoop{.help = [] { return HelpContext{"Orte auf Tasten speichern", 0}; },
                              .prepare = [this](Event& ev) { Prepare(ev); },
                              .handle = [this](Event& ev) { return Handle(ev); },
                              .settle = [this] { return accepted_.has_value(); }});
  SetInputMode(tk_, kInputModeNormal);
  // The texts have to be read before the controls are dropped below; after a cancel the keys are
  // not touched.
  if (*accepted_)
    for (std::size_t i = 0; i < PlaceKeys::kCount; ++i) ctx_.keys.names[i] = std::string_view(lines_[i]->Input().text);
  StoreWindowPosition(tk_, PositionAt(ctx_.layout, WindowSlot::kPlaceKeys));
  while (FocusedControl(tk_) != nullptr) DropControl(tk_);
  CloseWindow(tk_);
  return *accepted_;
}

}  // namespace

bool EditPlaceKeys(Toolkit& tk, PlaceKeysContext& ctx) {
  PlaceKeysDialog dialog(tk, ctx);
  return dialog.Run();
}

}  // namespace kw
