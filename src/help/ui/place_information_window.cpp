/*
 * Asks for a place name in a small dialog and shows that place's page from the map's help file
 * pair. The window remembers which pair was current when it was made; each lookup switches to the
 * map's pair, works on it and switches back, so that outside a lookup the earlier pair is current
 * again. The modal loop first lets the input mode change a key, then looks for a command, and
 * gives the rest to the name line. The name of the page left last is kept as the result that the
 * caller receives.
 */
#include "help/ui/place_information_window.h"

#include <optional>

#include "help/ui/help_viewer.h"
#include "help/ui/information_index.h"
#include "search/ui/input_mode.h"
#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

constexpr int kWidth = 49;  // inner columns
constexpr int kMessageColumn = 15, kMessageRow = 5, kMessageWidth = 30;
constexpr std::string_view kTopic = "Informationen";

std::string NoInformationText() { return std::string(u8"keine Information verfügbar"_cp); }

// The current pair's base and owner, to switch back to after a lookup.
struct CurrentPair {
  // Own copies, taken before the first switch, because after it the help state describes the map's
  // pair.
  std::string base;
  HelpFileOwner owner;
};

enum class InfoCommand { kHelp, kIndex, kPlaceKeyMode, kSpecialCharMode, kShow, kCancel };

class PlaceInformation {
 public:
  PlaceInformation(Toolkit& tk, PlaceInformationContext& ctx)
      : tk_(tk), ctx_(ctx), pair_{ctx.help.baseName, ctx.help.owner} {}

  std::string Run(std::string_view name, bool startAtOnce);

 private:
  WindowPos Pos() {
    return PositionAt(ctx_.layout, WindowSlot::kPlaceSearch);
  }
  void ToMap() { SwitchToInformationFiles(ctx_.help, ctx_.mapBaseName); }
  void Back() { SwitchBackToHelpFiles(ctx_.help, pair_.base, pair_.owner); }
  bool MapHasInformation();
  // Looks the text up; true when a page was shown.
  bool LookUp(const std::string& text);
  void OpenIndex();
  // Shows the page of the name in the line.
  void Accept(bool startAtOnce);
  void Do(InfoCommand command, bool startAtOnce);
  void Ask(bool startAtOnce, const CommandTable<InfoCommand>& commands);

  Toolkit& tk_;
  PlaceInformationContext& ctx_;
  CurrentPair pair_;
  Control* line_ = nullptr;
  Control* button_ = nullptr;
  std::string result_;
  std::uint8_t mode_ = kInputModeNormal;
  bool closing_ = false;
};

// The flag speaks of the pair that is current, so it is read between the two switches and kept in
// a local until the old pair is back.
bool PlaceInformation::MapHasInformation() {
  ToMap();
  const bool has = !ctx_.help.helpFilesMissing;
  Back();
  return has;
}

// An empty text leaves files, message and result untouched. Otherwise both outcomes run through
// the same Back and return the focus to the name line, so a new way out between ToMap and Back
// would leave the map's files current.
bool PlaceInformation::LookUp(const std::string& text) {
  if (text.empty()) return false;
  SetColors(tk_, palette::kDialog);
  ToMap();
  bool shown = false;
  if (HasHelpPage(ctx_.help, text)) {
    // Wipes the message that an earlier lookup without a page may have left on this row.
    WriteAt(tk_, kMessageColumn, kMessageRow, std::string(kMessageWidth, ' '));
    ShowHelpPage(tk_, ctx_.help, text);
    // Taken before Back, because switching the files empties the page history.
    result_ = PopLastHelpPage(ctx_.help);
    shown = true;
  } else {
    WriteAt(tk_, kMessageColumn, kMessageRow, CentreText(NoInformationText(), kMessageWidth));
    // A failed lookup also forgets the page of an earlier one, so leaving the window after it
    // returns an empty name.
    result_.clear();
  }
  Back();
  SetColors(tk_, palette::kInputField);
  if (line_ != nullptr) SetFocus(tk_, line_);
  return shown;
}

void PlaceInformation::OpenIndex() {
  ToMap();
  if (!ctx_.help.helpFilesMissing) InformationIndex(tk_, ctx_.help);
  Back();
  SetColors(tk_, palette::kInputField);
}

// Without the map's information files the window only says so, and any key
// closes it.
CommandRows<InfoCommand> InfoRows(bool information) {
  using C = InfoCommand;
  return {{
      HelpRow(C::kHelp),
      {C::kIndex, {kKeyF4}, {}, {kFirstOwnHint, "F4", "Informationsindex"}, information},
      {C::kPlaceKeyMode, {kKeyCtrlO}},
      {C::kSpecialCharMode, {kKeyCtrlU}},
      information ? CancelRow(C::kCancel) : SpaceCloseRow(C::kCancel, "Abbruch"),
  }};
}

// In a window that was started at once, a page shown closes the window. Otherwise it stays open
// for the next name, as it does after a name without a page.
void PlaceInformation::Accept(bool startAtOnce) {
  if (LookUp(line_->Input().text) && startAtOnce) closing_ = true;
}

void PlaceInformation::Do(InfoCommand command, bool startAtOnce) {
  switch (command) {
    case InfoCommand::kHelp: break;
    case InfoCommand::kIndex: OpenIndex(); break;
    // The mode is kept in mode_ as well, because the loop's steps below read it there for each
    // key.
    case InfoCommand::kPlaceKeyMode: mode_ = SetInputMode(tk_, kInputModePlaceKey); break;
    case InfoCommand::kSpecialCharMode: mode_ = SetInputMode(tk_, kInputModeSpecialChar); break;
    case InfoCommand::kShow: Accept(startAtOnce); break;
    case InfoCommand::kCancel: closing_ = true; break;
  }
}

// The name is asked for until a page is shown (started at once) or the
// window is left.
void PlaceInformation::Ask(bool startAtOnce, const CommandTable<InfoCommand>& commands) {
  RunModalLoop(tk_, ModalLoop{
                        .help = [] { return HelpContext{kTopic, overview::kInformation}; },
                        .prepare =
                            [&](Event& ev) {
                              if (ev.kind != evKey) return;
                              // This runs before the command table sees the key. A stored place
                              // name is inserted only while the name line has the focus, not while
                              // the button has it.
                              if (mode_ == kInputModeSpecialChar) SpecialChar(ev);
                              else if (mode_ == kInputModePlaceKey && FocusedControl(tk_) == line_)
                                InsertPlaceKey(tk_, line_, ev, ctx_.placeKeys);
                            },
                        .handle =
                            [&](Event& ev) {
                              // Commands win over the name line; what the table does not know goes
                              // to the line's handling, which gets Accept to call and closing_ to
                              // set.
                              if (const std::optional<InfoCommand> command = commands.Find(ev)) {
                                Do(*command, startAtOnce);
                                return EventUse::kTaken;
                              }
                              return PlaceLineEvent(tk_, ev, mode_, closing_, [&] { Accept(startAtOnce); });
                            },
                        .settle = [&] { return closing_; },
                    });
}

std::string PlaceInformation::Run(std::string_view name, bool startAtOnce) {
  // Has to be cleared on both ways out of this function, or the windows that look at it would go
  // on taking this one for open.
  ctx_.placeInfoOpen = true;
  const int x = Pos().column;
  const int y = Pos().row;
  OpenWindow(tk_, x, y, x + kWidth - 1, y + 6, palette::kDialog, "Informationen");
  // Asked before the hints and the fields are made, since the key rows and the whole further
  // course depend on the answer.
  const bool information = MapHasInformation();
  const CommandRows<InfoCommand> rows = InfoRows(information);
  rows.AddHints(tk_);
  SetColors(tk_, palette::kDialog);
  WriteAt(tk_, 0, 1, CentreText("Anzeigen von Informationen", kWidth));

  if (!information) {
    SetColors(tk_, palette::kDialogWarning);
    WriteAt(tk_, 1, 4, CentreText(NoInformationText(), 45));
    WaitAcknowledge(tk_, Pos(), kTopic);
    ctx_.placeInfoOpen = false;
    return {};
  }

  button_ = NewButton(tk_, 1, 5, "Anzeigen");
  SetColors(tk_, palette::kDialog);
  WriteAt(tk_, 1, 3, "Ort: ");
  SetColors(tk_, palette::kInputField);
  GotoXY(tk_, 6, 3);
  line_ = NewInputLine(tk_, 41, 40, DefaultCharset(), name.substr(0, kMaxHelpName));
  mode_ = SetInputMode(tk_, kInputModeNormal);

  // Without startAtOnce no lookup is made here. With it, a page found sets closing_ and Ask is
  // skipped; a name without a page leaves its message standing and the user is asked.
  closing_ = startAtOnce && LookUp(line_->Input().text);
  // The table can be made only now that the button exists. It is a temporary that lives until Ask
  // returns, long enough for the loop inside Ask that refers to it.
  if (!closing_) Ask(startAtOnce, rows.Table({{button_, InfoCommand::kShow}}));
  // Puts the mode back to normal, so that one chosen with Ctrl+O or Ctrl+U does not outlast the
  // window.
  SetInputMode(tk_, kInputModeNormal);
  CloseDialogWindow(tk_, PositionAt(ctx_.layout, WindowSlot::kPlaceSearch));
  ctx_.placeInfoOpen = false;
  return result_;
}

}  // namespace

void SwitchToInformationFiles(HelpState& help, std::string_view mapBaseName) {
  // Copied before the close, so that a view into the help state's own base name stays usable
  // whatever closing does to that name.
  const std::string base(mapBaseName);
  CloseHelpFiles(help);
  OpenHelpFiles(help, base, HelpFileOwner::kInformation);
}

void SwitchBackToHelpFiles(HelpState& help, std::string_view base, HelpFileOwner owner) {
  const std::string copy(base);
  CloseHelpFiles(help);
  OpenHelpFiles(help, copy, owner);
}

std::string PlaceInformationWindow(Toolkit& tk, PlaceInformationContext& context, std::string_view name,
                                   bool startAtOnce) {
  PlaceInformation window(tk, context);
  return window.Run(name, startAtOnce);
}

}  // namespace kw
