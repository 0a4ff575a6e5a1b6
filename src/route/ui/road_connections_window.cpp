/*
 * Asks for a place, finds it and lets the user walk the map from neighbour to neighbour.
 * RoadSearch owns the input window: events set accepted_ or cancelled_, and a successful Search
 * hands the place to a Neighbours object, whose end closes the search window as well. Neighbours
 * repeats one round of Draw, NextAction and a switch on the result, with path_ holding the walk
 * and place_ the record of its current place. Both watch ctx_.quitRequested, so a confirmed
 * program end in a nested window unwinds them in turn.
 */
#include "route/ui/road_connections_window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "map/place_names.h"
#include "search/ui/input_mode.h"
#include "search/ui/place_line_search.h"
#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/command_rows.h"
#include "ui/dialog_rows.h"
#include "ui/controls.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

// The bounds are tested in ascending order, so each test needs just its upper limit: type 12 fails
// <= 4 and <= 9 and is labelled by <= 14. Reordering the tests would give low types the wrong
// label.
std::string_view RoadTypeLabel(RoadType type) {
  if (type <= 4) return "   (Autobahn)";
  if (type <= 9) return "(Schnellstr.)";
  if (type <= 14) return u8" (Bundesstr.)"_cp;
  if (type <= 19) return u8" (Landstraße)"_cp;
  if (type <= 24) return u8"(Nebenstraße)"_cp;
  switch (type) {
    case kRoadTypeFerry: return u8"      (Fähre)"_cp;
    case kRoadTypeCyclePath: return "     (Radweg)";
    case kRoadTypeFootpath: return u8"     (Fußweg)"_cp;
    case kRoadTypeClosed: return "     GESPERRT";
    default: return {};
  }
}

// Lengths count in units of 10 m, so 99 is 990 m and 100 is 1.0 km. Both forms are 9 characters
// wide, which keeps the road names behind them in one column; the largest 16-bit value, about 655
// km, still fits the 5-character number.
std::string ConnectionLengthText(std::uint16_t length) {
  if (length >= 100) return RealToStr(length / 100.0, 5, 1) + " km ";
  return LongToStrWidth(std::int32_t{length} * 10, 5) + " m  ";
}

std::string WalkedDistanceText(std::int32_t distance) {
  if (distance < 100) return LongToStrWidth(distance * 10, 5) + " m    ";
  return RealToStr(distance / 100.0, 5, 1) + " km   ";
}

// A negative time is the mark StepWalk leaves once a leg of the walk has no driving time.
std::string WalkedTimeText(std::int32_t minutes) {
  if (minutes < 0) return "Zeit: nicht erreichbar";
  return "Zeit: " + MinutesToClock(minutes) + std::string(12, ' ');
}

namespace {


// Sets a window-open flag for the time of a window and gives it back its
// value afterwards, so that windows opened inside each other nest.
class FlagScope {
 public:
  // Remembers the earlier value instead of assuming false: an inner scope that finds the flag true
  // leaves it true, and the outermost one brings false back. Copying is deleted because a second
  // destructor would write the old value again.
  explicit FlagScope(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = before_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool before_;
};

// ---- the neighbour window ----

// What ends one round of the neighbour window.
struct NeighbourAction {
  // kLeave is the default, so an action built without a kind ends the window.
  enum Kind : std::uint8_t { kStep, kBack, kEdit, kShow, kLeave } kind = kLeave;
  int row = 0;  // kStep: the list row (1..4)
};

// What the keys of the window "benachbarte Orte" stand for.
enum class NeighbourCommand : std::uint8_t { kHelp, kEdit, kShow, kBack, kLeave };

// F9 always ends the wait for a key; its hint is offered where the walked
// places can be shown.
CommandRows<NeighbourCommand> NeighbourRows(bool showOffered) {
  using C = NeighbourCommand;
  return {{
      HelpRow(C::kHelp),
      {C::kEdit, {kKeyF8}, {}, {2, "F8", "Bearbeiten"}},
      {C::kShow, {kKeyF9}},
      {C::kShow, {}, {}, {3, "F9", "Ausgabe", kKeyF9}, showOffered},
      {C::kBack, {kKeyDel, kKeyDelE0}, {}, {4, "Entf", u8"Zurück"_cp, kKeyDelE0}},
      CancelRow(C::kLeave),
  }};
}

NeighbourAction::Kind ActionOf(NeighbourCommand command) {
  switch (command) {
    case NeighbourCommand::kEdit: return NeighbourAction::kEdit;
    case NeighbourCommand::kShow: return NeighbourAction::kShow;
    case NeighbourCommand::kBack: return NeighbourAction::kBack;
    case NeighbourCommand::kHelp:
    case NeighbourCommand::kLeave: break;
  }
  return NeighbourAction::kLeave;
}

class Neighbours {
 public:
  Neighbours(Toolkit& tk, RoadConnectionsContext& ctx) : tk_(tk), ctx_(ctx) {}
  void Run(PlaceId place);

 private:
  void Draw(int selected);
  NeighbourAction NextAction();
  CommandTable<NeighbourCommand> commands_;
  // List rows count from 1 and connections from 0. The range is tested before the array is read,
  // so the 0 that CurrentRow can return is simply an unused row.
  bool SlotUsed(int row) const {
    return row >= 1 && row <= static_cast<int>(kMaxConnections) &&
           place_.connections[static_cast<std::size_t>(row - 1)].neighbour != 0;
  }
  // Asks the toolkit for the list, as Draw gives its own pointer away. Returns 0 when the focus is
  // on nothing or on another kind of control.
  int CurrentRow() {
    const Control* list = FocusedControl(tk_);
    return list != nullptr && list->Is<ListData>() ? list->List().selected : 0;
  }

  Toolkit& tk_;
  RoadConnectionsContext& ctx_;
  WalkedPath path_;
  Place place_;
  bool listShown_ = false;
};

// Rebuilds the whole window for the current place. The list of the previous round is dropped
// first, and listShown_ records whether there is one to drop, here and at the end of Run.
void Neighbours::Draw(int selected) {
  if (listShown_) DropControl(tk_);
  listShown_ = false;
  const PlaceId c = path_.Current();
  SetColors(tk_, palette::kDialog);
  ClearWindow(tk_);
  ControlPtr list = NewList(tk_, static_cast<int>(kMaxConnections));
  list->x = 0;
  // Read again in each round. SlotUsed, the step and the road type edit all work on place_, so it
  // must belong to path_.Current() before NextAction runs.
  ReadPlace(ctx_.map, c, place_);
  GotoXY(tk_, 0, 0);
  WriteCentred(tk_, DisplayName(place_.name.view()).view());
  SetColors(tk_, palette::kDialogDetail);
  for (std::size_t i = 0; i < kMaxConnections; ++i) {
    const int row = static_cast<int>(i) + 1;
    const Connection& k = place_.connections[i];
    // Neighbour 0 marks an empty slot, and a number above placeCount has no place to name. Such a
    // row gets blanks and no name is read for it.
    if (k.neighbour == 0 || k.neighbour > ctx_.map.placeCount) {
      WriteAt(tk_, 40, row, std::string(40, ' '));
      continue;
    }
    list->List().items[i] = ReadDisplayName(ctx_.map, k.neighbour).str();
    std::string road = k.roadName.str();
    // Pads a short road name to the full width, so that the type labels stand below each other.
    road.resize(kMaxRoadNameLength, ' ');
    WriteAt(tk_, 40, row, ConnectionLengthText(k.length) + road + std::string(RoadTypeLabel(k.roadType)));
  }
  WriteAt(tk_, 0, 6, "Bisheriger Weg: ");
  WriteAt(tk_, 30, 6, WalkedDistanceText(path_.Distance()));
  WriteAt(tk_, 50, 6, WalkedTimeText(path_.Time()));
  SetColors(tk_, palette::kDialog);
  // An unused row is not selected; the list then keeps the selection it was created with.
  if (SlotUsed(selected)) list->List().selected = static_cast<std::uint16_t>(selected);
  HideCursor(tk_);
  // Ownership moves to the toolkit here, so list must not be used after this call.
  ShowList(tk_, std::move(list));
  listShown_ = true;
}

// Waits until an event yields an action or the program is to end. Events that pick nothing, such
// as choosing an empty row or pressing an unassigned key, leave action unset and the loop keeps
// running.
NeighbourAction Neighbours::NextAction() {
  std::optional<NeighbourAction> action;
  RunModalLoop(tk_, ModalLoop{
                        .help = [] { return HelpContext{u8"Straßenverbindungen"_cp, 0}; },
                        .prepare = {},
                        .handle =
                            [&](Event& ev) {
                              switch (ev.kind) {
                                case evDragWindow:
                                case evListScroll:
                                // Dragging, scrolling and moving the selection are passed on, as
                                // they belong to the window and the list and end no round.
                                case evListSelect: return EventUse::kPass;
                                case evCloseBox: action = NeighbourAction{NeighbourAction::kLeave}; break;
                                case evListChosen:
                                  if (ev.flag != 0) action = NeighbourAction{NeighbourAction::kLeave};
                                  else if (SlotUsed(ev.index))
                                    action = NeighbourAction{NeighbourAction::kStep, static_cast<int>(ev.index)};
                                  break;
                                case evKey:
                                  if (const auto command = commands_.Find(ev))
                                    action = NeighbourAction{ActionOf(*command)};
                                  break;
                                default: break;
                              }
                              return EventUse::kTaken;
                            },
                        .settle = [&] { return action.has_value() || ctx_.quitRequested; },
                    });
  // A quit request can end the loop with no action set; it then counts as leaving.
  return action.value_or(NeighbourAction{NeighbourAction::kLeave});
}

// Runs the window for one walk that starts at place. The hints and the key table come from the
// same rows, so what is offered and what is recognised are defined together.
void Neighbours::Run(PlaceId place) {
  WindowLayout& layout = ctx_.selection.layout;
  const int y = layout.Row(WindowSlot::kNeighbours);
  OpenWindow(tk_, 1, y, 78, y + 6, palette::kDialog, "benachbarte Orte");
  const CommandRows<NeighbourCommand> rows = NeighbourRows(bool(ctx_.showWalkedPath));
  rows.AddHints(tk_);
  commands_ = rows.Table();
  StartWalk(path_, place);
  int selected = 1;
  for (bool leave = false; !leave;) {
    Draw(selected);
    // The selection falls back to row 1 for a new place. Edit and show stay at the same place and
    // therefore put the user's row back below.
    selected = 1;
    const NeighbourAction action = NextAction();
    switch (action.kind) {
      case NeighbourAction::kStep:
        // The index is valid because NextAction yields kStep just for a row that SlotUsed accepts,
        // and place_ has not changed since Draw.
        StepWalk(path_, place_.connections[static_cast<std::size_t>(action.row - 1)], ctx_.speeds);
        break;
      // At the first place StepBack changes nothing, and the round merely redraws.
      case NeighbourAction::kBack: StepBack(path_); break;
      case NeighbourAction::kEdit: {
        const int row = CurrentRow();
        if (SlotUsed(row)) EditRoadType(tk_, ctx_.edit, path_.Current(), place_, row);
        selected = row;
        break;
      }
      case NeighbourAction::kShow:
        selected = CurrentRow();
        if (ctx_.showWalkedPath) ctx_.showWalkedPath(path_.Places());
        break;
      case NeighbourAction::kLeave: leave = true; break;
    }
    // Tested after the switch, because the edit or the route display may have set it during this
    // round.
    if (ctx_.quitRequested) leave = true;
  }
  if (listShown_) DropControl(tk_);
  listShown_ = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The user may have dragged the window, so its position is read while it is still open. Just the
  // row is stored, as the window always opens at column 1.
  GetWindowRect(tk_, x1, y1, x2, y2);
  layout.StoreRow(WindowSlot::kNeighbours, static_cast<std::uint8_t>(y1));
  CloseWindow(tk_);
}

// ---- the search window ----

enum class SearchCommand { kHelp, kCancel, kPlaceKeyMode, kSpecialCharMode, kIndex, kIndexAtLine, kSearchOptions };

CommandRows<SearchCommand> SearchRows(bool indexOffered, bool optionsOffered) {
  using C = SearchCommand;
  return {{
      HelpRow(C::kHelp),
      {C::kIndex, {kKeyF4}, {}, {2, "F4", "Index"}, indexOffered},
      {C::kSearchOptions, {kKeyF5, kKeyShiftF5}, {}, {3, "F5", "Suchoptionen"}, optionsOffered},
      CancelRow(C::kCancel),
      {C::kPlaceKeyMode, {kKeyCtrlO}},
      {C::kSpecialCharMode, {kKeyCtrlU}},
      {C::kIndexAtLine, {kKeyCtrlF4}, {}, {}, indexOffered},
  }};
}

class RoadSearch {
 public:
  RoadSearch(Toolkit& tk, RoadConnectionsContext& ctx) : tk_(tk), ctx_(ctx) {}
  void Run(std::string_view name, bool startAtOnce, PlaceId place);

 private:
  const PlaceWindows* services() const { return ctx_.selection.services; }
  // The null test on services() must come before the access to its locationIndex. An index that is
  // already open is not offered a second time.
  bool IndexOffered() const {
    return !ctx_.flags.indexOpen && services() != nullptr && bool(services()->locationIndex);
  }
  EventUse Handle(Event& ev);
  void Do(SearchCommand command);
  void OpenIndex(std::string_view prefix);
  // Searches the place of the input line; true when the window is done.
  bool Search();

  Toolkit& tk_;
  RoadConnectionsContext& ctx_;
  Control* line_ = nullptr;
  CommandTable<SearchCommand> commands_;
  // The input mode last set; the prepare step in Run uses it to decide how the next key is
  // treated.
  std::uint8_t mode_ = kInputModeNormal;
  // Handle and the button set these two flags, and the settle step in Run acts on them after the
  // event.
  bool accepted_ = false;
  bool cancelled_ = false;
};

void RoadSearch::Run(std::string_view name, bool startAtOnce, PlaceId place) {
  WindowLayout& layout = ctx_.selection.layout;
  const int x = layout.Column(WindowSlot::kPlaceSearch);
  const int y = layout.Row(WindowSlot::kPlaceSearch);
  OpenWindow(tk_, x, y, x + 48, y + 6, palette::kDialog, u8"Straßenverbindungen"_cp);
  const CommandRows<SearchCommand> rows =
      SearchRows(IndexOffered(), services() != nullptr && bool(services()->searchOptions));
  rows.AddHints(tk_);
  SetColors(tk_, palette::kDialog);
  GotoXY(tk_, 0, 1);
  WriteCentred(tk_, u8"Anzeigen aller Straßenverbindungen"_cp);
  Control* show = NewButton(tk_, 1, 5, "Anzeigen");
  SetColors(tk_, palette::kDialog);
  WriteAt(tk_, 1, 3, "Ort: ");
  SetColors(tk_, palette::kInputField);
  GotoXY(tk_, 6, 3);
  line_ = NewInputLine(tk_, 41, 40, DefaultCharset(), name.substr(0, 40));
  commands_ = rows.Table();
  mode_ = SetInputMode(tk_, kInputModeNormal);

  bool done = false;
  // A usable place number skips the search. With 0 or a number above placeCount, the text in the
  // input line is searched instead.
  if (startAtOnce && place != 0 && place <= ctx_.map.placeCount) {
    Neighbours neighbours(tk_, ctx_);
    neighbours.Run(place);
    done = true;
  } else if (startAtOnce) {
    // An empty line or a failed search gives false, and the window stays open for another entry.
    done = Search();
  }
  if (!done && !ctx_.quitRequested) {
    RunModalLoop(tk_, ModalLoop{
                          .help = [] { return HelpContext{u8"Straßenverbindungen"_cp, overview::kRoads}; },
                          .prepare =
                              [this](Event& ev) {
                                if (ev.kind != evKey) return;
                                if (mode_ == kInputModeSpecialChar) SpecialChar(ev);
                                else if (mode_ == kInputModePlaceKey)
                                  InsertPlaceKey(tk_, line_, ev, ctx_.placeKeys);
                              },
                          .handle =
                              [this, show](Event& ev) {
                                if (ev.kind == evButton && ev.control == show) {
                                  accepted_ = true;
                                  return EventUse::kTaken;
                                }
                                return Handle(ev);
                              },
                          .settle =
                              [this] {
                                // Cancelling is tested first, so it wins over an accepted entry
                                // and no search is started.
                                if (cancelled_ || ctx_.quitRequested) return true;
                                if (!accepted_) return false;
                                // Cleared before the search; otherwise a search that finds nothing
                                // would be repeated after the next event.
                                accepted_ = false;
                                return Search();
                              },
                      });
  }
  SetInputMode(tk_, kInputModeNormal);
  CloseDialogWindow(tk_, PositionAt(layout, WindowSlot::kPlaceSearch));
}

// Commands come first, then keys whose command is not available, then the remaining events.
// Nothing is searched or closed here: the flags set here take effect in the settle step.
EventUse RoadSearch::Handle(Event& ev) {
  if (const std::optional<SearchCommand> command = commands_.Find(ev)) {
    Do(*command);
    return EventUse::kTaken;
  }
  // The keys of windows that cannot be opened from here do nothing.
  if (commands_.Holds(ev)) return EventUse::kTaken;
  switch (ev.kind) {
    // A key that is no command ends a special input mode, so Ctrl+O or Ctrl+U applies to one such
    // key. The key itself is passed on to the input line.
    case evKey: mode_ = SetInputMode(tk_, kInputModeNormal); return EventUse::kPass;
    case evInputDone:
      if (ev.flag != 0) cancelled_ = true;
      else accepted_ = true;
      return EventUse::kTaken;
    case evCloseBox: cancelled_ = true; return EventUse::kTaken;
    // The button "Anzeigen" is caught in Run before Handle is called, so other button events end
    // here without effect.
    case evButton: return EventUse::kTaken;
    default: return EventUse::kPass;
  }
}

void RoadSearch::Do(SearchCommand command) {
  using C = SearchCommand;
  switch (command) {
    case C::kHelp: break;
    case C::kCancel: cancelled_ = true; break;
    case C::kPlaceKeyMode: mode_ = SetInputMode(tk_, kInputModePlaceKey); break;
    case C::kSpecialCharMode: mode_ = SetInputMode(tk_, kInputModeSpecialChar); break;
    case C::kIndex: OpenIndex(""); break;
    case C::kIndexAtLine: OpenIndex(line_->Input().text); break;
    // services() is not tested here: Run offers this command just when both the services and their
    // searchOptions exist.
    case C::kSearchOptions: services()->searchOptions(); break;
  }
}

// The place taken in the index, or an empty line when none was taken.
void RoadSearch::OpenIndex(std::string_view prefix) {
  // Asked again at the time of opening, since the answer depends on a flag that other windows
  // share.
  if (!IndexOffered()) return;
  // For kIndexAtLine the prefix views the input line's text; the copy keeps the request
  // independent of that line.
  const std::string text(prefix);
  const LocationIndexChoice choice = services()->locationIndex(LocationIndexRequest{text, false, true});
  // The number is checked before its name is read; 0 or a number above placeCount counts as no
  // choice.
  const bool taken = choice.place != 0 && choice.place <= ctx_.map.placeCount;
  SetInputText(tk_, line_, taken ? ReadDisplayName(ctx_.map, choice.place).str() : std::string());
}

// Returns true after the neighbour window has run, however the user left it, so both windows close
// together.
bool RoadSearch::Search() {
  const std::string text = line_->Input().text;
  if (text.empty()) return false;
  const PlaceId found =
      SearchPlaceWithStatus(tk_, ctx_.selection, text, {.left = 16, .row = 5, .width = 30, .messageColumn = 16});
  if (found != 0) {
    Neighbours neighbours(tk_, ctx_);
    neighbours.Run(found);
    return true;
  }
  // The focus returns to the input line, so the user can correct the name and try again.
  SetFocus(tk_, line_);
  return false;
}

}  // namespace

// Leaves flags.connectionsOpen as it is; RoadConnectionsWindow is the one that sets it.
void NeighbourWindow(Toolkit& tk, RoadConnectionsContext& context, PlaceId place) {
  Neighbours neighbours(tk, context);
  neighbours.Run(place);
}

void RoadConnectionsWindow(Toolkit& tk, RoadConnectionsContext& context, std::string_view name, bool startAtOnce,
                           PlaceId place) {
  // Needs a name: an unnamed temporary would be destroyed at the end of this statement and reset
  // the flag before the window runs.
  const FlagScope open(context.flags.connectionsOpen);
  RoadSearch search(tk, context);
  search.Run(name, startAtOnce, place);
}

}  // namespace kw
