#include "output/ui/route_screen.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "output/line_layout.h"
#include "output/output.h"
#include "output/place_reader.h"
#include "output/ui/route_map_page.h"
#include "output/ui/column_editor.h"
#include "output/ui/daily_limit_dialog.h"
#include "output/ui/cost_analysis.h"
#include "output/ui/save_or_print.h"
#include "output/ui/toolkit_screen.h"
#include "route/ui/progress_window.h"
#include "route/ui/weight_sliders.h"
#include "map/place_names.h"
#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "text/text.h"
#include "search/ui/index_button.h"
#include "search/ui/input_mode.h"
#include "search/ui/place_line_search.h"
#include "ui/command_rows.h"
#include "ui/dialog_rows.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/menu.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"
#include "ui/keys.h"

namespace kw {

namespace {

constexpr std::uint8_t kScreenAttr = AttrOf(palette::kPageText);
constexpr std::uint8_t kDimmedAttr = AttrOf(palette::kDimmedPage);
// How the dialog "Strecke fortsetzen" ended.
enum class ContinueOutcome {
  // A destination was found.
  kRoute,
  kCancelled,
};

// What the keys and buttons of the dialog "Strecke fortsetzen" stand for.
enum class ContinueCommand {
  kHelp,  // the help keys, which the modal loop takes
  kSearch,
  kCancel,
  kFocusPause,
  kSpecialCharMode,
  kPlaceKeyMode,
  kLocationIndex,
  kLocationIndexAtLine,
  kSearchOptions,
};

CommandRows<ContinueCommand> ContinueCommandRows(const PlaceWindows& s) {
  using C = ContinueCommand;
  return {{
      HelpRow(C::kHelp),
      {C::kLocationIndex, {kKeyF4}, {}, {2, "F4", "Index"}, bool(s.locationIndex)},
      {C::kSearch, {kKeyF9}, {}, {3, "F9", "Suche starten"}},
      CancelRow(C::kCancel),
      {C::kFocusPause, {kKeyReturn}},
      {C::kPlaceKeyMode, {kKeyCtrlO}},
      {C::kSpecialCharMode, {kKeyCtrlU}},
      {C::kLocationIndexAtLine, {kKeyCtrlF4}, {}, {}, bool(s.locationIndex)},
      {C::kSearchOptions, {kKeyF5, kKeyShiftF5}, {}, {}, bool(s.searchOptions)},
  }};
}

// What the keys and menu items of the route display stand for.
enum class RouteCommand {
  kHelp,  // the help keys, which the modal loop takes
  kPrint,
  kSave,
  kProgramInfo,
  kKeyboardOverview,
  kQuit,
  kNewRoute,
  kContinue,
  kDropPartialRoute,
  kCostAnalysis,
  kOutputOptions,
  kPauses,
  kOvernight,
  kCosts,
  kColumns,
  kPrinter,
  kRouteMap,
  kWayBack,
  kRoadAvoidance,
  kInsertStop,
  kTop,
  kBottom,
  kLineUp,
  kLineDown,
  kPageUp,
  kPageDown,
  kTenUp,
  kTenDown,
};

// Both forms of a key of the numeric pad and the cursor block.
std::vector<std::uint16_t> BothForms(std::uint16_t padKey) { return {padKey, CursorBlockForm(padKey)}; }

// The items of windows the program has are enabled. "Teilstrecke neu" drops
// the last continuation, so its item waits for the first one (ContinueRoute
// enables it); its key works from the start.
CommandRows<RouteCommand> RouteCommandRows(const RouteDisplayWindows& s) {
  using C = RouteCommand;
  return {{
      HelpRow(C::kHelp),
      {C::kPrint, {'P', 'p'}, {1, 1, "~Drucken    P"}, {4, "P", "Drucken", 'p'}},
      {C::kSave, {kKeyF2}, {1, 2, "~Speichern  F2"}},
      {C::kProgramInfo, {kKeyF10}, {1, 3, "KW-~Info    F10"}, {}, bool(s.programInfo)},
      {C::kKeyboardOverview, {}, {1, 4, "~Tastatur   Shift+F1"}, {}, bool(s.keyboardOverview)},
      {C::kQuit, {kKeyAltX}, {1, 5, "~Ende       Alt+X"}},
      {C::kNewRoute, {kKeyEsc, kKeyAltEsc}, {2, 1, "~Neue Strecke     Esc"}, {6, "Esc", "Neueingabe"}},
      {C::kContinue, {kKeyReturn, kKeyCtrlReturn, kKeyAltReturn, kKeyAltPadEnter},
       {2, 2, "~Weiter fahren    Return"}, {5, "Ret", "Weiter"}},
      {C::kDropPartialRoute, {}, {2, 3, "~Teilstrecke neu  Entf"}, {}, false},
      {C::kDropPartialRoute, BothForms(kKeyDel)},
      {C::kCostAnalysis, {kKeyF4}, {2, 4, "~Kostenanalyse    F4"}, {2, "F4", "Kosten"}},
      {C::kOutputOptions, {kKeyF5}, {3, 1, u8"~Ausgabeoptionen   F5"_cp}, {3, "F5", "Optionen"},
       bool(s.outputOptions)},
      {C::kPauses, {kKeyF7}, {3, 2, u8"~Pausenzeiten      F7"_cp}, {}, bool(s.pauseTable)},
      {C::kOvernight, {kKeyShiftF7}, {3, 3, u8"~Übernachtung      Shift+F7"_cp}},
      {C::kCosts, {kKeyShiftF8}, {3, 4, u8"~Kostenfaktoren    Shift+F8"_cp}, {}, bool(s.costDialog)},
      {C::kColumns, {kKeyShiftF5}, {3, 5, u8"~Zeile einstellen  Shift+F5"_cp}},
      {C::kPrinter, {kKeyAltP}, {3, 6, u8"~Druckeranpassung  Alt+P"_cp}, {}, bool(s.editPrinterCodes)},
      {C::kRoadAvoidance, {}, {3, 7, u8"Straßen ~meiden"_cp}, {}, bool(s.roadAvoidance)},
      // The route on a map, on a page of its own. Its hint is the last one
      // and must end within 80 columns, so it says "Plan".
      {C::kRouteMap, {'K', 'k'}, {2, 5, "Karte ~zeigen     K"}, {7, "K", "Plan", 'k'}},
      // The trip from its last destination back to its start, searched at once.
      {C::kWayBack, {kKeyShiftF9}, {2, 6, u8"~Rückweg        Shift+F9"_cp}},
      // A further stop inside the leg at the top of the screen.
      {C::kInsertStop, BothForms(kKeyIns), {2, 7, "Zw~ischenziel     Einfg"}},
      {C::kTop, {kKeyCtrlPgUpE0, kKeyHome, kKeyHomeE0}},
      {C::kBottom, {kKeyCtrlPgDnE0, kKeyEnd, kKeyEndE0}},
      {C::kLineUp, BothForms(kKeyUp)},
      {C::kLineDown, BothForms(kKeyDown)},
      {C::kPageUp, BothForms(kKeyPgUp)},
      {C::kPageDown, BothForms(kKeyPgDn)},
      {C::kTenUp, BothForms(kKeyAltUp)},
      {C::kTenDown, BothForms(kKeyAltDown)},
  }};
}

MenuBar RouteMenuBar(const CommandRows<RouteCommand>& rows) {
  MenuBar bar = MenuTemplate;
  bar.alwaysShown = true;
  bar.buttonMask = 7;
  bar.menus[0].title = "~System";
  bar.menus[1].title = "S~trecke";
  bar.menus[2].title = "~Optionen";
  rows.FillMenus(bar);
  return bar;
}

// The dialog "Strecke fortsetzen": a further destination, the pause before
// it and the route type.
class ContinueDialog {
 public:
  ContinueDialog(Toolkit& tk, RouteScreenContext& ctx, MapPlaceReader& reader)
      : tk_(tk), ctx_(ctx), services_(ctx.services), reader_(reader) {}

  // kRoute: the destination found and the pause typed before it (minutes).
  // The pause field starts with `pauseProposal`.
  ContinueOutcome Run(PlaceId tripStart, PlaceId from, PlaceId& destination, std::int32_t& pauseMinutes,
                      std::string_view pauseProposal = "");

 private:
  void Build(PlaceId tripStart, PlaceId from, std::string_view pauseProposal);
  void Prepare(Event& ev);
  EventUse Handle(Event& ev);
  void Do(ContinueCommand command);
  std::optional<ContinueOutcome> Settle();
  void OpenLocationIndex(std::string_view prefix);

  Toolkit& tk_;
  RouteScreenContext& ctx_;
  const PlaceWindows& services_;
  MapPlaceReader& reader_;
  Control* pause_ = nullptr;
  Control* sliders_ = nullptr;
  Control* target_ = nullptr;
  CommandTable<ContinueCommand> commands_;
  // The control that had the focus when the event came in, noted by Prepare; Handle uses it to
  // choose where the focus goes next.
  Control* focused_ = nullptr;
  std::uint8_t mode_ = kInputModeNormal;
  bool searchRequested_ = false;
  bool cancelled_ = false;
  PlaceId destination_ = 0;
};

void ContinueDialog::Build(PlaceId tripStart, PlaceId from, std::string_view pauseProposal) {
  WindowLayout& layout = ctx_.settings.windows;
  const int x = layout.Column(WindowSlot::kContinueRoute);
  const int y = layout.Row(WindowSlot::kContinueRoute);
  OpenWindow(tk_, x, y, x + 61, y + 12, palette::kBlueWindow, "Strecke fortsetzen");
  const CommandRows<ContinueCommand> rows = ContinueCommandRows(services_);
  rows.AddHints(tk_);
  SetColors(tk_, palette::kBlueWindow);
  WriteAt(tk_, 1, 1, "Startort: " + reader_.ReadDisplayName(tripStart).str());
  const std::string pauseLabel = "Pause in " + reader_.ReadDisplayName(from).str() + ": ";
  WriteAt(tk_, 1, 3, pauseLabel);
  const int pauseColumn = 1 + static_cast<int>(pauseLabel.size());
  WriteAt(tk_, pauseColumn + 6, 3, "min");
  WriteAt(tk_, 1, 5, "Zielort: ");
  WriteAt(tk_, 1, 7, "Typ der Strecke: ");
  WriteAt(tk_, 19, 7, "Zeit:");
  WriteAt(tk_, 19, 8, "Strecke:");
  WriteAt(tk_, 19, 9, "Kosten:");

  Charset digits;
  for (int c = '0'; c <= '9'; ++c) digits.set(static_cast<std::size_t>(c));
  GotoXY(tk_, pauseColumn, 3);
  pause_ = NewInputLine(tk_, 5, 4, digits, pauseProposal);
  sliders_ = NewWeightSliders(tk_, 30, 7, ctx_.weights);
  ctx_.weights = ShowWeightPercentages(tk_, *sliders_, 47);
  Control* search = NewButton(tk_, 3, 11, "Suche starten");
  Control* index = NewIndexButton(tk_, 26, 11, bool(services_.locationIndex));
  SetColors(tk_, palette::kInputField);
  GotoXY(tk_, 10, 5);
  target_ = NewInputLine(tk_, 41, 40, DefaultCharset(), "");

  commands_ = rows.Table({{search, ContinueCommand::kSearch}, {index, ContinueCommand::kLocationIndex}});
  mode_ = SetInputMode(tk_, kInputModeNormal);
}

ContinueOutcome ContinueDialog::Run(PlaceId tripStart, PlaceId from, PlaceId& destination,
                                    std::int32_t& pauseMinutes, std::string_view pauseProposal) {
  Build(tripStart, from, pauseProposal);
  const ContinueOutcome outcome = RunModal<ContinueOutcome>(
      tk_, {.help = [] { return HelpContext{"Weiterfahren", overview::kContinueRoute}; },
            .prepare = [this](Event& ev) { Prepare(ev); },
            .handle = [this](Event& ev) { return Handle(ev); },
            .settle = [this] { return Settle(); }});
  SetInputMode(tk_, kInputModeNormal);
  pauseMinutes = StrToLong(pause_->Input().text);
  destination = destination_;
  CloseDialogWindow(tk_, PositionAt(ctx_.settings.windows, WindowSlot::kContinueRoute));
  return outcome;
}

// Changes a key before it is handled. The special character mode applies whatever has the focus, a
// place key only in the destination line. The focus is noted here because handling the event can
// move it.
void ContinueDialog::Prepare(Event& ev) {
  focused_ = FocusedControl(tk_);
  if (ev.kind == evKey && mode_ == kInputModeSpecialChar) SpecialChar(ev);
  else if (ev.kind == evKey && mode_ == kInputModePlaceKey && focused_ == target_)
    InsertPlaceKey(tk_, target_, ev, ctx_.settings.placeKeys);
}

EventUse ContinueDialog::Handle(Event& ev) {
  if (const std::optional<ContinueCommand> command = commands_.Find(ev)) {
    Do(*command);
    return EventUse::kTaken;
  }
  // The keys of windows the program does not have do nothing.
  if (commands_.Holds(ev)) return EventUse::kTaken;
  switch (ev.kind) {
    case evKey:
      mode_ = SetInputMode(tk_, kInputModeNormal);
      return EventUse::kPass;
    case evCloseBox: cancelled_ = true; return EventUse::kTaken;
    case evInputDone:
      if (ev.flag != 0) cancelled_ = true;
      else SetFocus(tk_, focused_ == target_ ? sliders_ : target_);
      return EventUse::kTaken;
    // Buttons without a command do nothing.
    case evButton: return EventUse::kTaken;
    default: return EventUse::kPass;
  }
}

void ContinueDialog::Do(ContinueCommand command) {
  using C = ContinueCommand;
  switch (command) {
    case C::kHelp: break;
    case C::kSearch: searchRequested_ = true; break;
    case C::kCancel: cancelled_ = true; break;
    case C::kFocusPause: SetFocus(tk_, pause_); break;
    case C::kSpecialCharMode: mode_ = SetInputMode(tk_, kInputModeSpecialChar); break;
    case C::kPlaceKeyMode: mode_ = SetInputMode(tk_, kInputModePlaceKey); break;
    case C::kLocationIndex: OpenLocationIndex(""); break;
    case C::kLocationIndexAtLine: OpenLocationIndex(target_->Input().text); break;
    case C::kSearchOptions: services_.searchOptions(); break;
  }
}

// A place taken in the location index replaces the destination text.
void ContinueDialog::OpenLocationIndex(std::string_view prefix) {
  if (!services_.locationIndex) return;
  const LocationIndexChoice choice = services_.locationIndex(LocationIndexRequest{prefix, false, true});
  if (choice.place != 0 && choice.place <= ctx_.map.placeCount)
    SetInputText(tk_, target_, reader_.ReadDisplayName(choice.place).str());
}

std::optional<ContinueOutcome> ContinueDialog::Settle() {
  ctx_.weights = ShowWeightPercentages(tk_, *sliders_, 47);
  const bool search = searchRequested_ && !target_->Input().text.empty();
  searchRequested_ = false;
  if (search) {
    const int found = SearchPlaceOfLine(tk_, ctx_.selection, ctx_.settings.windows, target_, "Zielort wird gesucht");
    if (found > 0) {
      destination_ = static_cast<PlaceId>(found);
      return ContinueOutcome::kRoute;
    }
  }
  if (cancelled_) return ContinueOutcome::kCancelled;
  return std::nullopt;
}

// How the route display ended: the user asked for a new route or quit.
struct RouteDisplayClosed {};

class RouteScreen {
 public:
  RouteScreen(Toolkit& tk, RouteScreenContext& ctx)
      : tk_(tk),
        ctx_(ctx),
        reader_(ctx.map),
        screen_(tk),
        rows_(RouteCommandRows(ctx.services)),
        bar_(RouteMenuBar(rows_)),
        commands_(rows_.Table()) {}

  void Run(PlaceId start, PlaceId destination);

 private:
  int R() const { return MaxRow(tk_); }
  int LinesPerEntry() const { return TwoLineLayout(ctx_.settings.columns) ? 2 : 1; }
  void DrawHeader();
  void DrawEntries();
  void StartDisplay();
  EventUse Handle(const Event& ev);
  void Do(RouteCommand command);
  std::optional<RouteDisplayClosed> Settle();
  void ScrollRoute(int n);
  void ScrollToEnd();
  void ContinueRoute();
  void DropPartialRoute();
  void WayBack();
  void InsertStop();
  std::vector<Cell> DimItinerary();
  void RestoreItinerary(const std::vector<Cell>& saved);
  bool BuildTrip();
  void EnableDrop();
  std::size_t LegAtTop() const;
  void SaveOrPrint(OutputMode mode);

  Toolkit& tk_;
  RouteScreenContext& ctx_;
  MapPlaceReader reader_;
  ToolkitScreen screen_;
  CommandRows<RouteCommand> rows_;
  MenuBar bar_;
  CommandTable<RouteCommand> commands_;
  Itinerary it_;
  // The trip's stops from its start: each with the pause taken at the stop
  // before it (minutes; the start's is 0) and, once the trip is built, the
  // distance from the start at which it is reached.
  struct TripStop {
    PlaceId place = 0;
    std::int32_t pauseBefore = 0;
    std::int32_t distance = 0;
  };
  std::vector<TripStop> stops_;
  ItineraryEntry* top_ = nullptr;
  // The entry at the top when the display was drawn last.
  const ItineraryEntry* drawnTop_ = nullptr;
  bool leave_ = false;
  bool rebuild_ = false;
};

void RouteScreen::Run(PlaceId start, PlaceId destination) {
  SetColors(tk_, palette::kPageText);
  ClearScreen(tk_, ' ');
  ShowMouse(tk_);
  SetMenuBar(tk_, bar_);
  rows_.AddHints(tk_);
  if (StartItinerary(it_, start, destination, ctx_.route.Predecessor, reader_, ctx_.settings.speeds)) {
    it_.avoided = ctx_.route.avoid;
    stops_ = {{start, 0, 0}, {destination, 0, it_.routeTail->distance}};
    StartDisplay();
    RunModal<RouteDisplayClosed>(
        tk_, {.help = [] { return HelpContext{"Ausgabe", overview::kRouteOutput}; },
              .handle = [this](Event& ev) { return Handle(ev); },
              .settle = [this] { return Settle(); }});
    FreeRouteList(it_);
  }
  RemoveMenuBar(tk_);
  HideMouse(tk_);
  ClearKeyHints(tk_);
}

// The display list made (again) from the itinerary, shown from its top.
void RouteScreen::StartDisplay() {
  rebuild_ = false;
  BuildDisplayList(it_, reader_, ctx_.settings);
  leave_ = false;
  top_ = it_.displayHead;
  HideCursor(tk_);
  DrawHeader();
  DrawEntries();
  drawnTop_ = top_;
  HideCursor(tk_);
}

// After every event: the display scrolled is drawn again; a display to be
// made again or left gives its list back first, and the end of the program
// is asked for (once confirmed, the display is left).
std::optional<RouteDisplayClosed> RouteScreen::Settle() {
  if (!leave_ && !rebuild_) {
    if (top_ != drawnTop_) {
      DrawHeader();
      DrawEntries();
      drawnTop_ = top_;
    }
    HideCursor(tk_);
    return std::nullopt;
  }
  FreeDisplayList(it_);
  if (ctx_.quitRequested) {
    const bool quit = !QuitDeclined(ctx_.services);
    leave_ = quit;
    ctx_.quitRequested = quit;
  }
  if (leave_) return RouteDisplayClosed{};
  StartDisplay();
  return std::nullopt;
}

void RouteScreen::DrawHeader() {
  const int r = R();
  SetTextAttr(tk_, kScreenAttr);
  const std::string blankRow(static_cast<std::size_t>(MaxColumn(tk_) + 1), ' ');
  WriteAt(tk_, 0, 1, blankRow);
  WriteAt(tk_, 0, r - 1, blankRow);
  const ColumnTable& columns = ctx_.settings.columns;
  for (std::size_t i = 0; i < ColumnTable::kCount; ++i) {
    const ColumnEntry& c = columns.entries[i];
    if (!ColumnShown(c) || c.position >= 80) continue;
    int width = 80 - c.position;
    if (i + 1 < ColumnTable::kCount && ColumnShown(columns.entries[i + 1]))
      width = columns.entries[i + 1].position - c.position;
    // A title never runs past the end of its row.
    width = std::clamp(width, 0, 80 - c.position);
    std::string title = c.kind == kColumnPlace ? WeightsText(ctx_.weights, it_.partialRoutes, it_.avoided)
                                                : std::string(ColumnKinds[c.kind].header);
    title.resize(static_cast<std::size_t>(width), ' ');
    WriteAt(tk_, c.position, 1, title);
  }
}

// Writes entries from top_ on and blanks the rows left over. The arrows come last because they
// share the first and last rows with text that is already there.
void RouteScreen::DrawEntries() {
  const int r = R();
  const int lines = LinesPerEntry();
  const LineContext context{ctx_.settings.columns, ctx_.settings.output, ctx_.settings.printer, reader_};
  Output out{OutputMode::kScreen, &screen_, nullptr};
  const std::string blankRow(static_cast<std::size_t>(MaxColumn(tk_) + 1), ' ');
  SetTextAttr(tk_, kScreenAttr);
  int row = 1;
  const ItineraryEntry* e = top_;
  const ItineraryEntry* lastShown = nullptr;
  // row is the last row used, and the next entry starts below it. With r = 24 and one line per
  // entry the loop still runs at row 22 and fills 23, which is r - 1; with two lines it still runs
  // at 21 and fills 22 and 23.
  while (row <= r - 1 - lines) {
    if (e != nullptr) {
      SetTextAttr(tk_, kScreenAttr);
      WriteItineraryEntry(out, *e, row, context);
      lastShown = e;
      e = e->next;
    } else {
      SetTextAttr(tk_, kScreenAttr);
      // With two lines per entry the blanking stops at row r - 2; DrawHeader has already blanked r
      // - 1.
      WriteAt(tk_, 0, row + 1, blankRow);
      ++row;
    }
  }
  SetTextAttr(tk_, kScreenAttr);
  if (top_ != it_.displayHead) {
    WriteAt(tk_, 0, 1, "\x18");
    WriteAt(tk_, 79, 1, "\x18");
  }
  if (lastShown != it_.displayTail) {
    WriteAt(tk_, 0, r - 1, "\x19");
    WriteAt(tk_, MaxColumn(tk_), r - 1, "\x19");
  } else {
    WriteAt(tk_, MaxColumn(tk_), r - 1, " ");
  }
}

// Moves top_ by n entries, forwards for a positive n, and keeps it within the list. Backwards it
// stops at the head. Forwards the new top must have enough entries after it to fill the screen;
// otherwise the view goes to the last page, counted back from the tail.
void RouteScreen::ScrollRoute(int n) {
  const int r = R();
  const int lines = LinesPerEntry();
  if (n > 0) {
    for (int i = 0; i < n && top_ != nullptr; ++i) top_ = top_->next;
    const ItineraryEntry* p = top_;
    // With r = 24 and one line, 21 entries must follow the top, as rows 2 to 23 hold 22. If they
    // do not, the top becomes the entry 20 before the tail, or the head of a shorter list.
    // Scrolling on from there gives the same top, so nothing is drawn again.
    const int m = (r - 3) / lines;
    for (int i = 0; i < m && p != nullptr; ++i) p = p->next;
    if (p == nullptr) {
      top_ = it_.displayTail;
      ScrollRoute(-((r - 4) / lines));
    }
    return;
  }
  for (int i = 0; i < -n && top_ != nullptr; ++i) top_ = top_->prev;
  if (top_ == nullptr) top_ = it_.displayHead;
}

// The screen has no window of its own: every event stops here.
EventUse RouteScreen::Handle(const Event& ev) {
  if (const std::optional<RouteCommand> command = commands_.Find(ev)) {
    Do(*command);
  } else if (ev.kind == evMouse && ev.buttons != kMouseRight) {
    const int r = R();
    const int lines = LinesPerEntry();
    if (ev.y == 1) ScrollRoute((2 - r) / lines);
    else if (ev.y == r - 1) ScrollRoute((r - 3) / lines);
  } else if (ev.kind == evWheel) {
    ScrollRoute(WheelLines(ev));
  }
  return EventUse::kTaken;
}

void RouteScreen::ScrollToEnd() {
  top_ = it_.displayTail;
  ScrollRoute(-((R() - 4) / LinesPerEntry()));
}

void RouteScreen::Do(RouteCommand command) {
  using C = RouteCommand;
  const int r = R();
  const int lines = LinesPerEntry();
  switch (command) {
    case C::kHelp: break;
    case C::kPrint: SaveOrPrint(OutputMode::kPrinter); break;
    case C::kSave: SaveOrPrint(OutputMode::kFile); break;
    case C::kProgramInfo: ctx_.services.programInfo(); break;
    case C::kKeyboardOverview: ctx_.services.keyboardOverview(overview::kRouteOutput); break;
    case C::kQuit:
      leave_ = true;
      ctx_.quitRequested = true;
      break;
    case C::kNewRoute: leave_ = true; break;
    case C::kContinue: ContinueRoute(); break;
    case C::kDropPartialRoute:
      if (it_.JunctionEntry != nullptr) DropPartialRoute();
      break;
    case C::kCostAnalysis: CostAnalysis(tk_, it_, ctx_.settings); break;
    // The dialogs of the menu "Optionen"; the display is made again after
    // each but the printer adaptation, whose codes the next print uses.
    case C::kOutputOptions:
      ctx_.services.outputOptions();
      rebuild_ = true;
      break;
    case C::kPauses:
      ctx_.services.pauseTable();
      rebuild_ = true;
      break;
    case C::kOvernight:
      EditDailyDrivingLimit(tk_, ctx_.settings.dailyDrivingLimit);
      rebuild_ = true;
      break;
    case C::kCosts:
      ctx_.services.costDialog();
      rebuild_ = true;
      break;
    case C::kColumns:
      EditColumnLayout(tk_, ctx_.settings.columns);
      rebuild_ = true;
      break;
    case C::kPrinter: ctx_.services.editPrinterCodes(); break;
    case C::kRouteMap: ShowRouteMapPage(tk_, ctx_.map, it_, reader_); break;
    case C::kWayBack: WayBack(); break;
    case C::kInsertStop: InsertStop(); break;
    // Avoiding other roads changes the next search, not the trip shown.
    case C::kRoadAvoidance: ctx_.services.roadAvoidance(); break;
    case C::kTop: top_ = it_.displayHead; break;
    case C::kBottom: ScrollToEnd(); break;
    case C::kLineUp: ScrollRoute(-1); break;
    case C::kLineDown: ScrollRoute(1); break;
    case C::kPageUp: ScrollRoute(-((r - 4) / lines)); break;
    case C::kPageDown: ScrollRoute((r - 3) / lines); break;
    case C::kTenUp: ScrollRoute(-10 / lines); break;
    case C::kTenDown: ScrollRoute(10 / lines); break;
  }
}

// Every cell above the key-hint row dimmed, as it was before in the result.
std::vector<Cell> RouteScreen::DimItinerary() {
  const int r = R();
  Console& con = tk_.console;
  const int page = tk_.writePage;
  const int columns = MaxColumn(tk_) + 1;
  std::vector<Cell> saved;
  saved.reserve(static_cast<std::size_t>(columns * r));
  HideMouse(tk_);
  for (int y = 0; y < r; ++y)
    for (int x = 0; x < columns; ++x) {
      const Cell c = con.GetCell(page, x, y);
      saved.push_back(c);
      con.PutCell(page, x, y, MakeCell(CellChar(c), kDimmedAttr));
    }
  ShowMouse(tk_);
  return saved;
}

void RouteScreen::RestoreItinerary(const std::vector<Cell>& saved) {
  const int r = R();
  Console& con = tk_.console;
  const int page = tk_.writePage;
  const int columns = MaxColumn(tk_) + 1;
  HideMouse(tk_);
  for (int y = 0; y < r; ++y)
    for (int x = 0; x < columns; ++x) con.PutCell(page, x, y, saved[static_cast<std::size_t>(y * columns + x)]);
  ShowMouse(tk_);
}

// "Teilstrecke neu" from now on, and the menu bar back.
void RouteScreen::EnableDrop() {
  rows_.SetEnabled(RouteCommand::kDropPartialRoute, true);
  rows_.FillMenus(bar_);
  commands_ = rows_.Table();
  SetMenuBar(tk_, bar_);
}

void RouteScreen::ContinueRoute() {
  RemoveMenuBar(tk_);
  // The itinerary behind the dialog is dimmed; its own colours come back
  // afterwards.
  const std::vector<Cell> saved = DimItinerary();

  PlaceId destination = 0;
  std::int32_t pauseMinutes = 0;
  ContinueDialog dialog(tk_, ctx_, reader_);
  if (dialog.Run(it_.tripStart, it_.routeTail->place, destination, pauseMinutes) == ContinueOutcome::kRoute) {
    const PlaceId from = it_.routeTail->place;
    if (destination != from &&
        RouteSearchOnScreen(tk_, ctx_.map, ctx_.settings, ctx_.weights, ctx_.route, from, destination)) {
      if (ContinueItinerary(it_, destination, pauseMinutes, ctx_.route.Predecessor, reader_, ctx_.settings.speeds)) {
        it_.avoided = AvoidedByBoth(it_.avoided, ctx_.route.avoid);
        stops_.push_back({destination, pauseMinutes, it_.routeTail->distance});
      }
    }
    rebuild_ = true;
  }

  RestoreItinerary(saved);
  EnableDrop();
}

// The leg (1 .. stops - 1) that the entry at the top of the screen belongs
// to: the first whose end lies farther from the start.
std::size_t RouteScreen::LegAtTop() const {
  const std::int32_t at = top_ != nullptr ? top_->distance : 0;
  for (std::size_t k = 1; k + 1 < stops_.size(); ++k)
    if (at < stops_[k].distance) return k;
  return stops_.size() - 1;
}

// Searches and joins every leg of stops_ afresh; false when one cannot be
// searched (cancelled, unreachable).
bool RouteScreen::BuildTrip() {
  for (std::size_t k = 1; k < stops_.size(); ++k) {
    const PlaceId from = stops_[k - 1].place;
    const PlaceId to = stops_[k].place;
    if (!RouteSearchOnScreen(tk_, ctx_.map, ctx_.settings, ctx_.weights, ctx_.route, from, to)) return false;
    if (k == 1) {
      if (!StartItinerary(it_, from, to, ctx_.route.Predecessor, reader_, ctx_.settings.speeds)) return false;
      it_.avoided = ctx_.route.avoid;
    } else {
      if (!ContinueItinerary(it_, to, stops_[k].pauseBefore, ctx_.route.Predecessor, reader_, ctx_.settings.speeds))
        return false;
      it_.avoided = AvoidedByBoth(it_.avoided, ctx_.route.avoid);
    }
    stops_[k].distance = it_.routeTail->distance;
  }
  return true;
}

// A further stop inside the leg at the top of the screen, asked for as a
// continuation is: the dialog names the leg's first stop, where the pause
// typed (the leg's pause to begin with) is taken before the new stop; the
// new stop goes on to the leg's end without a pause. The whole trip is then
// searched again; when that fails the trip stays as it was.
void RouteScreen::InsertStop() {
  if (stops_.size() < 2) return;
  const std::size_t leg = LegAtTop();
  RemoveMenuBar(tk_);
  const std::vector<Cell> saved = DimItinerary();
  PlaceId stop = 0;
  std::int32_t pauseMinutes = 0;
  ContinueDialog dialog(tk_, ctx_, reader_);
  const std::int32_t pause = stops_[leg].pauseBefore;
  const ContinueOutcome outcome = dialog.Run(it_.tripStart, stops_[leg - 1].place, stop, pauseMinutes,
                                             pause > 0 ? LongToStr(pause) : std::string());
  RestoreItinerary(saved);
  SetMenuBar(tk_, bar_);
  if (outcome != ContinueOutcome::kRoute || stop == stops_[leg - 1].place || stop == stops_[leg].place) return;
  const std::vector<TripStop> before = stops_;
  stops_[leg].pauseBefore = 0;
  stops_.insert(stops_.begin() + static_cast<std::ptrdiff_t>(leg), TripStop{stop, pauseMinutes, 0});
  if (!BuildTrip()) {
    stops_ = before;
    BuildTrip();
  }
  if (stops_.size() > 2) EnableDrop();
  rebuild_ = true;
}

void RouteScreen::DropPartialRoute() {
  DropLastPartialRoute(it_);
  if (stops_.size() > 2) stops_.pop_back();
  ContinueRoute();
  rebuild_ = true;
}

// The trip from its last destination straight back to its start, in place of
// the trip shown. A search that is cancelled or finds no way leaves the trip
// as it was.
void RouteScreen::WayBack() {
  const PlaceId from = it_.routeTail->place;
  const PlaceId to = it_.tripStart;
  if (from == to || !RouteSearchOnScreen(tk_, ctx_.map, ctx_.settings, ctx_.weights, ctx_.route, from, to)) return;
  if (!StartItinerary(it_, from, to, ctx_.route.Predecessor, reader_, ctx_.settings.speeds)) return;
  it_.avoided = ctx_.route.avoid;
  stops_ = {{from, 0, 0}, {to, 0, it_.routeTail->distance}};
  // A new trip: nothing to drop until it is continued.
  rows_.SetEnabled(RouteCommand::kDropPartialRoute, false);
  rows_.FillMenus(bar_);
  commands_ = rows_.Table();
  SetMenuBar(tk_, bar_);
  rebuild_ = true;
}

void RouteScreen::SaveOrPrint(OutputMode mode) {
  SaveOrPrintRoute(tk_, mode, RouteOutputContext{it_, reader_, ctx_.settings, ctx_.weights, &ctx_.map});
}

}  // namespace

// The screen object, with its menu bar and itinerary, lives only for this call; a quit is reported
// through quitRequested in the context.
void ShowRoute(Toolkit& tk, RouteScreenContext& context, PlaceId start, PlaceId destination) {
  RouteScreen screen(tk, context);
  screen.Run(start, destination);
}

}  // namespace kw
