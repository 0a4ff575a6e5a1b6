#include "output/ui/route_screen.h"

#include <algorithm>
#include <initializer_list>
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
#include "search/ui/not_found_box.h"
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

constexpr std::uint8_t kScreenAttr = 0x70;  // black on light grey
constexpr std::uint8_t kDimmedAttr = 0x80;
constexpr std::size_t kMenuSystem = 0;
constexpr std::size_t kMenuRoute = 1;
constexpr std::size_t kMenuOptions = 2;
constexpr std::size_t kDropItem = 2;  // "~Teilstrecke neu  Entf"
// Items of the menu "Optionen", counted from 1 as evMenu gives them.
constexpr int kOutputOptionsItem = 1;
constexpr int kPausesItem = 2;
constexpr int kOvernightItem = 3;
constexpr int kCostsItem = 4;
constexpr int kColumnsItem = 5;
constexpr int kPrinterItem = 6;

// Fills a menu's items in order.
void SetItems(Menu& menu, std::initializer_list<std::string_view> items) {
  std::size_t i = 0;
  for (std::string_view item : items) menu.items[i++] = std::string(item);
}

// How the dialog "Strecke fortsetzen" ended.
enum class ContinueOutcome {
  // A destination was found.
  kRoute,
  kCancelled,
};

// What the keys and buttons of the dialog "Strecke fortsetzen" stand for.
enum class ContinueCommand {
  kSearch,
  kCancel,
  kFocusPause,
  kSpecialCharMode,
  kPlaceKeyMode,
  kLocationIndex,
  kLocationIndexAtLine,
  kSearchOptions,
};

// The items of windows the program has are enabled.
MenuBar RouteMenuBar(const ProgramServices& services) {
  MenuBar bar = MenuTemplate;
  bar.alwaysShown = true;
  bar.buttonMask = 7;
  Menu& system = bar.menus[kMenuSystem];
  system.title = "~System";
  SetItems(system, {"~Drucken    P", "~Speichern  F2", "KW-~Info    F10", "~Tastatur   Shift+F1", "~Ende       Alt+X"});
  system.enabled = {true, true, bool(services.programInfo), bool(services.keyboardOverview), true, true, true, true,
                    true, true};
  Menu& route = bar.menus[kMenuRoute];
  route.title = "S~trecke";
  SetItems(route, {"~Neue Strecke     Esc", "~Weiter fahren    Return", "~Teilstrecke neu  Entf",
                 "~Kostenanalyse    F4"});
  route.enabled = {true, true, true, true, true, true, true, true, true, true};
  // "Teilstrecke neu" drops the last continuation, so it waits for the
  // first one (ContinueRoute enables it).
  route.enabled[kDropItem] = false;
  Menu& options = bar.menus[kMenuOptions];
  options.title = "~Optionen";
  SetItems(options, {u8"~Ausgabeoptionen   F5"_cp, u8"~Pausenzeiten      F7"_cp, u8"~Übernachtung      Shift+F7"_cp,
                   u8"~Kostenfaktoren    Shift+F8"_cp, u8"~Zeile einstellen  Shift+F5"_cp,
                   u8"~Druckeranpassung  Alt+P"_cp});
  options.enabled = {bool(services.outputOptions), bool(services.pauseTable), true, bool(services.costDialog), true,
                     bool(services.editPrinterCodes), true, true, true, true};
  return bar;
}

void AddRouteKeyHints(Toolkit& tk, const ProgramServices& services) {
  AddKeyHint(tk, "F1", "Hilfe", kKeyF1);
  AddKeyHint(tk, "F4", "Kosten", kKeyF4);
  if (services.outputOptions) AddKeyHint(tk, "F5", "Optionen", kKeyF5);
  AddKeyHint(tk, "P", "Drucken", 'p');
  AddKeyHint(tk, "Ret", "Weiter", kKeyReturn);
  AddKeyHint(tk, "Esc", "Neueingabe", kKeyEsc);
}

// The dialog "Strecke fortsetzen": a further destination, the pause before
// it and the route type.
class ContinueDialog {
 public:
  ContinueDialog(Toolkit& tk, RouteScreenContext& ctx, MapPlaceReader& reader)
      : tk_(tk), ctx_(ctx), services_(ctx.services), reader_(reader) {}

  // kRoute: the destination found and the pause typed before it (minutes).
  ContinueOutcome Run(PlaceId tripStart, PlaceId from, PlaceId& destination, std::int32_t& pauseMinutes);

 private:
  void Build(PlaceId tripStart, PlaceId from);
  void Prepare(Event& ev);
  EventUse Handle(Event& ev);
  void Do(ContinueCommand command);
  std::optional<ContinueOutcome> Settle();
  void OpenLocationIndex(std::string_view prefix);

  Toolkit& tk_;
  RouteScreenContext& ctx_;
  const ProgramServices& services_;
  MapPlaceReader& reader_;
  Control* pause_ = nullptr;
  Control* sliders_ = nullptr;
  Control* target_ = nullptr;
  CommandTable<ContinueCommand> commands_;
  Control* focused_ = nullptr;
  std::uint8_t mode_ = kInputModeNormal;
  bool searchRequested_ = false;
  bool cancelled_ = false;
  PlaceId destination_ = 0;
};

void ContinueDialog::Build(PlaceId tripStart, PlaceId from) {
  WindowLayout& layout = ctx_.settings.windows;
  const int x = layout.Column(kContinueRoutePosition);
  const int y = layout.Row(kContinueRoutePosition);
  OpenWindow(tk_, x, y, x + 61, y + 12, 14, 1, "Strecke fortsetzen");
  AddKeyHint(tk_, "F1", "Hilfe", kKeyF1);
  if (services_.locationIndex) AddKeyHint(tk_, "F4", "Index", kKeyF4);
  AddKeyHint(tk_, "F9", "Suche starten", kKeyF9);
  AddKeyHint(tk_, "Esc", "Abbruch", kKeyEsc);
  SetColors(tk_, 14, 1);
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
  pause_ = NewInputLine(tk_, 5, 4, digits, "");
  sliders_ = NewWeightSliders(tk_, 30, 7, ctx_.weights);
  ctx_.weights = ShowWeightPercentages(tk_, *sliders_, 47);
  Control* search = NewButton(tk_, 3, 11, "Suche starten");
  Control* index = NewIndexButton(tk_, 26, 11, bool(services_.locationIndex));
  SetColors(tk_, 14, 1);
  GotoXY(tk_, 10, 5);
  target_ = NewInputLine(tk_, 41, 40, DefaultCharset(), "");

  using C = ContinueCommand;
  commands_ = {
      .keys = {{kKeyReturn, C::kFocusPause}, {kKeyCtrlO, C::kPlaceKeyMode}, {kKeyCtrlU, C::kSpecialCharMode},
               {kKeyEsc, C::kCancel}, {kKeyF4, C::kLocationIndex}, {kKeyCtrlF4, C::kLocationIndexAtLine},
               {kKeyF5, C::kSearchOptions}, {kKeyShiftF5, C::kSearchOptions}, {kKeyF9, C::kSearch}},
      .buttons = {{search, C::kSearch}, {index, C::kLocationIndex}},
  };
  mode_ = SetInputMode(tk_, kInputModeNormal);
}

ContinueOutcome ContinueDialog::Run(PlaceId tripStart, PlaceId from, PlaceId& destination,
                                    std::int32_t& pauseMinutes) {
  Build(tripStart, from);
  const ContinueOutcome outcome = RunModal<ContinueOutcome>(
      tk_, {.help = [] { return HelpContext{"Weiterfahren", overview::kContinueRoute}; },
            .prepare = [this](Event& ev) { Prepare(ev); },
            .handle = [this](Event& ev) { return Handle(ev); },
            .settle = [this] { return Settle(); }});
  SetInputMode(tk_, kInputModeNormal);
  pauseMinutes = StrToLong(pause_->Input().text);
  destination = destination_;
  CloseDialogWindow(tk_, PositionAt(ctx_.settings.windows, kContinueRoutePosition));
  return outcome;
}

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
    case C::kSearch: searchRequested_ = true; break;
    case C::kCancel: cancelled_ = true; break;
    case C::kFocusPause: SetFocus(tk_, pause_); break;
    case C::kSpecialCharMode: mode_ = SetInputMode(tk_, kInputModeSpecialChar); break;
    case C::kPlaceKeyMode: mode_ = SetInputMode(tk_, kInputModePlaceKey); break;
    case C::kLocationIndex: OpenLocationIndex(""); break;
    case C::kLocationIndexAtLine: OpenLocationIndex(target_->Input().text); break;
    case C::kSearchOptions:
      if (services_.searchOptions) services_.searchOptions();
      break;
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
    ShowMessage(tk_, kMessageInfo, "Zielort wird gesucht");
    const int found = SelectPlace(tk_, ctx_.selection, target_->Input().text);
    if (found > 0) {
      CloseWindow(tk_);
      destination_ = static_cast<PlaceId>(found);
      return ContinueOutcome::kRoute;
    }
    if (found == 0) {
      NotFoundBox(tk_, ctx_.settings.windows, target_);
    } else {
      CloseWindow(tk_);
      SetFocus(tk_, target_);
    }
  }
  if (cancelled_) return ContinueOutcome::kCancelled;
  return std::nullopt;
}

class RouteScreen {
 public:
  RouteScreen(Toolkit& tk, RouteScreenContext& ctx)
      : tk_(tk), ctx_(ctx), reader_(ctx.map), screen_(tk), bar_(RouteMenuBar(ctx.services)) {}

  void Run(PlaceId start, PlaceId destination);

 private:
  int R() const { return MaxRow(tk_); }
  int LinesPerEntry() const { return TwoLineLayout(ctx_.settings.columns) ? 2 : 1; }
  void DrawHeader();
  void DrawEntries();
  void HandleEvent(Event& ev);
  void ScrollRoute(int n);
  void ContinueRoute();
  void DropPartialRoute();
  void OpenOption(int item);
  void SaveOrPrint(OutputMode mode);
  void PrinterAdaptation();

  Toolkit& tk_;
  RouteScreenContext& ctx_;
  MapPlaceReader reader_;
  ToolkitScreen screen_;
  MenuBar bar_;
  Itinerary it_;
  ItineraryEntry* top_ = nullptr;
  bool leave_ = false;
  bool rebuild_ = false;
};

void RouteScreen::Run(PlaceId start, PlaceId destination) {
  SetColors(tk_, 0, 7);
  ClearScreen(tk_, ' ');
  ShowMouse(tk_);
  SetMenuBar(tk_, bar_);
  AddRouteKeyHints(tk_, ctx_.services);
  if (!StartItinerary(it_, start, destination, ctx_.route.Predecessor, reader_, ctx_.settings.speeds)) {
    RemoveMenuBar(tk_);
    HideMouse(tk_);
    ClearKeyHints(tk_);
    return;
  }
  do {
    rebuild_ = false;
    BuildDisplayList(it_, reader_, ctx_.settings);
    leave_ = false;
    top_ = it_.displayHead;
    HideCursor(tk_);
    do {
      DrawHeader();
      DrawEntries();
      const ItineraryEntry* before = nullptr;
      do {
        HideCursor(tk_);
        before = top_;
        Event ev;
        GetEvent(tk_, ev);
        HandleEvent(ev);
      } while (top_ == before && !leave_ && !rebuild_);
    } while (!leave_ && !rebuild_);
    FreeDisplayList(it_);
    if (ctx_.quitRequested) {
      const bool quit = !QuitDeclined(ctx_.services);
      leave_ = quit;
      ctx_.quitRequested = quit;
    }
  } while (!leave_);
  FreeRouteList(it_);
  RemoveMenuBar(tk_);
  HideMouse(tk_);
  ClearKeyHints(tk_);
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
    std::string title = c.kind == kColumnPlace ? WeightsText(ctx_.weights, it_.partialRoutes)
                                                : std::string(ColumnKinds[c.kind].header);
    title.resize(static_cast<std::size_t>(width), ' ');
    WriteAt(tk_, c.position, 1, title);
  }
}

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
  while (row <= r - 1 - lines) {
    if (e != nullptr) {
      SetTextAttr(tk_, kScreenAttr);
      WriteItineraryEntry(out, *e, row, context);
      lastShown = e;
      e = e->next;
    } else {
      SetTextAttr(tk_, kScreenAttr);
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

void RouteScreen::ScrollRoute(int n) {
  const int r = R();
  const int lines = LinesPerEntry();
  if (n > 0) {
    for (int i = 0; i < n && top_ != nullptr; ++i) top_ = top_->next;
    const ItineraryEntry* p = top_;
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

void RouteScreen::HandleEvent(Event& ev) {
  const int r = R();
  const int lines = LinesPerEntry();
  if (ev.kind == evMenu) {
    const int menu = ev.menu;
    const int item = ev.item;
    if (menu == 1 && item == 5) {
      leave_ = true;
      ctx_.quitRequested = true;
    } else if (menu == 1 && item == 3) {
      if (ctx_.services.programInfo) ctx_.services.programInfo();
    } else if (menu == 1 && item == 4) {
      if (ctx_.services.keyboardOverview) ctx_.services.keyboardOverview(overview::kRouteOutput);
    } else if (menu == 2 && item == 1) {
      leave_ = true;
    } else if (menu == 2 && item == 2) {
      ContinueRoute();
    } else if (menu == 2 && item == 3) {
      if (it_.JunctionEntry != nullptr) DropPartialRoute();
    } else if (menu == 1 && item == 1) {
      SaveOrPrint(OutputMode::kPrinter);
    } else if (menu == 1 && item == 2) {
      SaveOrPrint(OutputMode::kFile);
    } else if (menu == 2 && item == 4) {
      CostAnalysis(tk_, it_, ctx_.settings);
    } else if (menu == 3) {
      OpenOption(item);
    }
    return;
  }
  if (ev.kind == evMouse) {
    if (ev.buttons == kMouseRight) return;
    if (ev.y == 1) ScrollRoute((2 - r) / lines);
    else if (ev.y == r - 1) ScrollRoute((r - 3) / lines);
    return;
  }
  if (ev.kind != evKey) return;
  if (OfferHelpKey(tk_, ev, HelpContext{"Ausgabe", overview::kRouteOutput})) return;
  const std::uint16_t code = ev.code;
  switch (code) {
    case kKeyReturn:
    case kKeyCtrlReturn:
    case kKeyAltReturn:
    case kKeyAltPadEnter: ContinueRoute(); return;
    case kKeyEsc:
    case kKeyAltEsc: leave_ = true; return;
    case kKeyAltX:
      leave_ = true;
      ctx_.quitRequested = true;
      return;
    case kKeyF10:
      if (ctx_.services.programInfo) ctx_.services.programInfo();
      return;
    // The route on a map, on a page of its own.
    case 'K':
    case 'k': ShowRouteMapPage(tk_, ctx_.map, it_, reader_); return;
    case kKeyF5: OpenOption(kOutputOptionsItem); return;
    case kKeyF7: OpenOption(kPausesItem); return;
    case kKeyShiftF7: OpenOption(kOvernightItem); return;
    case kKeyShiftF5: OpenOption(kColumnsItem); return;
    case kKeyShiftF8: OpenOption(kCostsItem); return;
    case 'P':
    case 'p': SaveOrPrint(OutputMode::kPrinter); return;
    case kKeyF2: SaveOrPrint(OutputMode::kFile); return;
    case kKeyF4: CostAnalysis(tk_, it_, ctx_.settings); return;
    case kKeyAltP: PrinterAdaptation(); return;
    case kKeyCtrlPgUpE0: top_ = it_.displayHead; return;
    case kKeyCtrlPgDnE0:
      top_ = it_.displayTail;
      ScrollRoute(-((r - 4) / lines));
      return;
    default: break;
  }
  // Keys of the numeric pad and of the cursor block act alike.
  switch (PadForm(code)) {
    case kKeyDel:
      if (it_.JunctionEntry != nullptr) DropPartialRoute();
      return;
    case kKeyHome: top_ = it_.displayHead; return;
    case kKeyEnd:
      top_ = it_.displayTail;
      ScrollRoute(-((r - 4) / lines));
      return;
    case kKeyUp: ScrollRoute(-1); return;
    case kKeyDown: ScrollRoute(1); return;
    case kKeyPgUp: ScrollRoute(-((r - 4) / lines)); return;
    case kKeyPgDn: ScrollRoute((r - 3) / lines); return;
    case kKeyAltUp: ScrollRoute(-10 / lines); return;
    case kKeyAltDown: ScrollRoute(10 / lines); return;
    default: return;
  }
}

void RouteScreen::ContinueRoute() {
  const int r = R();
  RemoveMenuBar(tk_);
  // The itinerary behind the dialog is dimmed; its own colours come back
  // afterwards.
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

  PlaceId destination = 0;
  std::int32_t pauseMinutes = 0;
  ContinueDialog dialog(tk_, ctx_, reader_);
  if (dialog.Run(it_.tripStart, it_.routeTail->place, destination, pauseMinutes) == ContinueOutcome::kRoute) {
    const PlaceId from = it_.routeTail->place;
    if (destination != from &&
        RouteSearchOnScreen(tk_, ctx_.map, ctx_.settings, ctx_.weights, ctx_.route, from, destination)) {
      ContinueItinerary(it_, destination, pauseMinutes, ctx_.route.Predecessor, reader_, ctx_.settings.speeds);
    }
    rebuild_ = true;
  }

  HideMouse(tk_);
  for (int y = 0; y < r; ++y)
    for (int x = 0; x < columns; ++x) con.PutCell(page, x, y, saved[static_cast<std::size_t>(y * columns + x)]);
  ShowMouse(tk_);
  bar_.menus[kMenuRoute].enabled[kDropItem] = true;
  SetMenuBar(tk_, bar_);
}

// The dialogs of the menu "Optionen" by item; the display is made again
// after each.
void RouteScreen::OpenOption(int item) {
  const ProgramServices& services = ctx_.services;
  switch (item) {
    case kOutputOptionsItem:
      if (!services.outputOptions) return;
      services.outputOptions();
      break;
    case kPausesItem:
      if (!services.pauseTable) return;
      services.pauseTable();
      break;
    case kOvernightItem: EditDailyDrivingLimit(tk_, ctx_.settings.dailyDrivingLimit); break;
    case kCostsItem:
      if (!services.costDialog) return;
      services.costDialog();
      break;
    case kColumnsItem: EditColumnLayout(tk_, ctx_.settings.columns); break;
    case kPrinterItem:
      // The printer codes are used by the next print; the itinerary stays.
      PrinterAdaptation();
      return;
    default: return;
  }
  rebuild_ = true;
}

void RouteScreen::DropPartialRoute() {
  DropLastPartialRoute(it_);
  ContinueRoute();
  rebuild_ = true;
}

void RouteScreen::SaveOrPrint(OutputMode mode) {
  SaveOrPrintRoute(tk_, mode, RouteOutputContext{it_, reader_, ctx_.settings, ctx_.weights});
}

// The printer codes are used by the next print; the itinerary stays as it is.
void RouteScreen::PrinterAdaptation() {
  if (ctx_.services.editPrinterCodes) ctx_.services.editPrinterCodes();
}

}  // namespace

void ShowRoute(Toolkit& tk, RouteScreenContext& context, PlaceId start, PlaceId destination) {
  RouteScreen screen(tk, context);
  screen.Run(start, destination);
}

}  // namespace kw
