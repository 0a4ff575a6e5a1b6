#include "search/ui/selection_list_window.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"

namespace kw {

namespace {

std::string FoundTitle(std::size_t count) {
  return "Es wurden " + LongToStr(static_cast<std::int32_t>(count)) + " Orte gefunden:";
}

// Writes the title centred on row 0 of the list window.
void WriteTitle(Toolkit& tk, std::string_view title) {
  GotoXY(tk, 0, 0);
  WriteCentred(tk, title);
}

// The list of the table's places, yellow on the window's cyan, at (3, 1).
void ShowCandidateList(Toolkit& tk, PlaceSelection& sel, const CandidateTable& table) {
  const int count = static_cast<int>(table.count);
  const int rows = std::min(count, MaxRow(tk) - 4);
  SetColors(tk, palette::kDialogList);
  ControlPtr listOwner = NewList(tk, count);
  Control* list = listOwner.get();
  list->x = 3;
  list->y = 1;
  list->width = 40;
  list->List().visibleRows = static_cast<std::uint8_t>(std::max(1, rows));
  for (int k = 0; k < count; ++k)
    list->List().items[static_cast<std::size_t>(k)] =
        sel.places.DisplayNameOf(table.slots[static_cast<std::size_t>(k)].place).str();
  HideCursor(tk);
  ShowList(tk, std::move(listOwner));
  SetColors(tk, palette::kDialog);
}

enum class RestrictCommand { kHelp, kOptions, kAccept, kCancel };

CommandRows<RestrictCommand> RestrictRows(bool optionsOffered) {
  using C = RestrictCommand;
  return {{
      {C::kHelp, {}, {}, {1, "F1", "Hilfe", kKeyF1}},
      {C::kOptions, {kKeyF5}, {}, {2, "F5", "Optionen"}, optionsOffered},
      {C::kAccept, {kKeyReturn}, {}, {3, "Return", u8"Einschränken"_cp}},
      {C::kCancel, {kKeyEsc}, {}, {4, "Esc", "Abbruch"}},
  }};
}

// How the restriction window was left.
enum class RestrictOutcome { kAccepted, kCancelled };

// The restriction step. Returns true when the table was narrowed (its count
// may then be 0); false leaves it as it was.
bool RestrictSelection(Toolkit& tk, PlaceSelection& sel, CandidateTable& table) {
  const int x = sel.layout.Column(WindowSlot::kRestriction);
  const int y = sel.layout.Row(WindowSlot::kRestriction);
  OpenWindow(tk, x, y, x + 50, y + 5, palette::kDialog, u8"Ortsauswahl einschränken"_cp);
  const CommandRows<RestrictCommand> rows = RestrictRows(sel.services != nullptr && sel.services->searchOptions);
  rows.AddHints(tk);
  const CommandTable<RestrictCommand> commands = rows.Table();

  CheckMemory(tk, static_cast<std::int64_t>(sizeof(Control)));
  Control box = CheckBoxTemplate();
  box.CheckBox().state = 0;
  box.x = 1;
  box.y = 4;
  Control* check = AddCheckBox(tk, box);
  SetColors(tk, palette::kDialog);
  WriteAt(tk, 5, 4, u8"gefundene Orte löschen"_cp);
  WriteAt(tk, 1, 1, u8"Zusätzlicher Suchtext:"_cp);
  SetColors(tk, palette::kInputField);
  GotoXY(tk, 1, 2);
  Control* line = NewInputLine(tk, 41, 40, DefaultCharset(), "");

  std::optional<RestrictOutcome> outcome;
  const auto handle = [&](Event& ev) {
    if (const std::optional<RestrictCommand> command = commands.Find(ev)) {
      switch (*command) {
        case RestrictCommand::kHelp: break;
        case RestrictCommand::kOptions: sel.services->searchOptions(); break;
        case RestrictCommand::kAccept: outcome = RestrictOutcome::kAccepted; break;
        case RestrictCommand::kCancel: outcome = RestrictOutcome::kCancelled; break;
      }
      return EventUse::kTaken;
    }
    if (commands.Holds(ev)) return EventUse::kTaken;
    switch (ev.kind) {
      case evInputDone:
      case evCheckDone: outcome = ev.flag == 0 ? RestrictOutcome::kAccepted : RestrictOutcome::kCancelled; break;
      case evCloseBox: outcome = RestrictOutcome::kCancelled; break;
      default: return EventUse::kPass;
    }
    return EventUse::kTaken;
  };
  const bool accepted =
      RunModal<RestrictOutcome>(tk, {.help = [] { return HelpContext{u8"Ortsliste einschränken"_cp, 0}; },
                                     .handle = handle,
                                     .settle = [&] { return outcome; }}) == RestrictOutcome::kAccepted;

  const bool deleteMatches = check != nullptr && check->CheckBox().state == 1;
  SetFocus(tk, line);
  const std::optional<std::string> text = TakeInputLine(tk);
  DropControl(tk);
  StoreWindowPosition(tk, PositionAt(sel.layout, WindowSlot::kRestriction));
  CloseWindow(tk);
  if (!accepted || !text || text->empty()) return false;
  RestrictCandidates(table, *text, deleteMatches, sel.places, sel.options);
  return true;
}

// The commands of the list window. Return and Esc reach the list as its own
// keys; their rows only give the hints.
enum class ListCommand { kHelp, kChoose, kRestrict, kRoads, kInformation, kCancel };

// F6 and F7 are offered while their windows exist and are not open.
CommandRows<ListCommand> ListRows(const PlaceSelection& sel) {
  using C = ListCommand;
  const bool connectionsOpen = sel.openWindows != nullptr && sel.openWindows->connectionsOpen;
  const bool placeInfoOpen = sel.openWindows != nullptr && sel.openWindows->placeInfoOpen;
  const bool roads = sel.services != nullptr &&
                     (sel.services->roadConnectionsOfPlace || sel.services->roadConnections) && !connectionsOpen;
  const bool information = sel.services != nullptr && sel.services->placeInformationAtOnce && !placeInfoOpen;
  return {{
      {C::kHelp, {}, {}, {1, "F1", "Hilfe", kKeyF1}},
      {C::kChoose, {}, {}, {2, "Return", "Auswahl", kKeyReturn}},
      {C::kRestrict, {kKeyF4}, {}, {3, "F4", u8"einschränken"_cp}},
      {C::kRoads, {kKeyF6, kKeyCtrlF6}, {}, {4, "F6", u8"Straßen"_cp}, roads},
      {C::kInformation, {kKeyF7, kKeyCtrlF7}, {}, {5, "F7", connectionsOpen ? "Information" : "Info"}, information},
      {C::kCancel, {}, {}, {6, "Esc", "Abbruch", kKeyEsc}},
  }};
}

// The list window over the candidates, until a place is chosen or the list
// is left.
class SelectionList {
 public:
  SelectionList(Toolkit& tk, PlaceSelection& sel, CandidateTable& table) : tk_(tk), sel_(sel), table_(table) {}
  int Run();

 private:
  EventUse Handle(Event& ev);
  void Restrict();
  void OpenForCurrentPlace(ListCommand command);

  Toolkit& tk_;
  PlaceSelection& sel_;
  CandidateTable& table_;
  CommandTable<ListCommand> commands_;
  int result_ = -1;
  bool listPresent_ = true;
  bool done_ = false;
};

int SelectionList::Run() {
  const int r = MaxRow(tk_);
  const int h = std::min(static_cast<int>(table_.count), r - 4);
  const int x = sel_.layout.Column(WindowSlot::kSelectionList);
  EnableScrollArrows(tk_);
  OpenWindow(tk_, x, r - 2 - h, x + 45, r - 2, palette::kDialog, "");
  DisableScrollArrows(tk_);
  const CommandRows<ListCommand> rows = ListRows(sel_);
  rows.AddHints(tk_);
  commands_ = rows.Table();
  SetColors(tk_, palette::kDialog);
  WriteTitle(tk_, AreSubstituteProposals(table_) ? std::string(u8"Ersatzvorschläge:"_cp) : FoundTitle(table_.count));
  ShowCandidateList(tk_, sel_, table_);

  if (!sel_.quitRequested)
    RunModalLoop(tk_, ModalLoop{.help = [] { return HelpContext{"Ortsliste", 0}; },
                                .handle = [this](Event& ev) { return Handle(ev); },
                                .settle = [this] { return done_ || sel_.quitRequested; }});

  ShowCursor(tk_);
  if (listPresent_) DropControl(tk_);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetWindowRect(tk_, x1, y1, x2, y2);
  sel_.layout.StoreColumn(WindowSlot::kSelectionList, static_cast<std::uint8_t>(x1));
  CloseWindow(tk_);
  return result_;
}

// Keys reach the list only as its scroll and choice events; only moving the
// window and the list's own events are dispatched.
EventUse SelectionList::Handle(Event& ev) {
  if (const std::optional<ListCommand> command = commands_.Find(ev)) {
    if (*command == ListCommand::kRestrict) Restrict();
    else OpenForCurrentPlace(*command);
    return EventUse::kTaken;
  }
  switch (ev.kind) {
    case evListChosen:
      if (ev.flag == 0 && ev.index >= 1 && ev.index <= table_.count)
        result_ = table_.slots[static_cast<std::size_t>(ev.index - 1)].place;
      done_ = true;
      return EventUse::kTaken;
    case evCloseBox: done_ = true; return EventUse::kTaken;
    case evScrollArrow: {
      const std::uint16_t code = ev.flag == 0 ? CursorBlockForm(kKeyPgUp) : CursorBlockForm(kKeyPgDn);
      ev = Event::Key(code);
      ev.kind = evListScroll;
      return EventUse::kPass;
    }
    case evDragWindow:
    case evListScroll:
    case evListSelect: return EventUse::kPass;
    default: return EventUse::kTaken;
  }
}

// F4: the restriction step; a list narrowed to nothing ends the window.
void SelectionList::Restrict() {
  if (!RestrictSelection(tk_, sel_, table_)) return;
  DropControl(tk_);
  listPresent_ = false;
  if (table_.count == 0) {
    done_ = true;
    return;
  }
  SetColors(tk_, palette::kDialogList);
  WriteTitle(tk_, FoundTitle(table_.count));
  ShowCandidateList(tk_, sel_, table_);
  listPresent_ = true;
}

// F6 / Ctrl+F6: the road connections of the list's current place; F7 /
// Ctrl+F7: its information, started at once with the place (what it gives
// back is not used here).
void SelectionList::OpenForCurrentPlace(ListCommand command) {
  const Control* list = FocusedControl(tk_);
  if (!listPresent_ || list == nullptr || list->List().selected < 1 || list->List().selected > table_.count) return;
  const PlaceId place = table_.slots[static_cast<std::size_t>(list->List().selected - 1)].place;
  const std::string name = sel_.places.DisplayNameOf(place).str();
  // The roads of the candidate's own place: parts of one town share a name.
  if (command == ListCommand::kRoads) {
    if (sel_.services->roadConnectionsOfPlace) sel_.services->roadConnectionsOfPlace(place);
    else sel_.services->roadConnections(name);
  }
  if (command == ListCommand::kInformation) sel_.services->placeInformationAtOnce(name);
}

}  // namespace

int RunSelectionList(Toolkit& tk, PlaceSelection& sel, CandidateTable& table) {
  SelectionList list(tk, sel, table);
  return list.Run();
}

SelectedPlace SelectPlace(Toolkit& tk, PlaceSelection& sel, std::string_view query) {
  HideCursor(tk);
  // The caller's "... wird gesucht" is shown before the work begins; the
  // dots follow at most every 50 ms.
  FlushNow(tk);
  auto table = std::make_unique<CandidateTable>();
  const PlaceQuery q = ResolvePlaceQuery(query, sel.places, sel.options, sel.substitutions, *table, [&tk] {
    WriteText(tk, ".");
    FlushProgress(tk);
  });
  switch (q.outcome) {
    case PlaceQueryOutcome::kFound: return {SelectOutcome::kChosen, q.place};
    case PlaceQueryOutcome::kNotFound: return {SelectOutcome::kNotFound, 0};
    case PlaceQueryOutcome::kChoose: break;
  }
  const int chosen = RunSelectionList(tk, sel, *table);
  if (chosen < 0) return {SelectOutcome::kLeft, 0};
  return {SelectOutcome::kChosen, static_cast<PlaceId>(chosen)};
}

}  // namespace kw
