#include "output/ui/route_screen.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "output/line_layout.h"
#include "output/output.h"
#include "output/place_reader.h"
#include "route/ui/progress_window.h"
#include "route/ui/weight_sliders.h"
#include "search/place_names.h"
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
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

namespace k {
constexpr std::uint16_t kCtrlReturn = 10;
constexpr std::uint16_t kAltReturn = 0x1C00;
constexpr std::uint16_t kAltPadEnter = 0xA600;
constexpr std::uint16_t kAltEsc = 0x0100;
constexpr std::uint16_t kF4 = 0x3E00;
constexpr std::uint16_t kF5 = 0x3F00;
constexpr std::uint16_t kF9 = 0x4300;
constexpr std::uint16_t kCtrlF4 = 0x6100;
constexpr std::uint16_t kShiftF5 = 0x5800;
constexpr std::uint16_t kAltUp = 0x9800;
constexpr std::uint16_t kAltDown = 0xA000;
constexpr std::uint16_t kCtrlPgUpBlock = 0x84E0;
constexpr std::uint16_t kCtrlPgDnBlock = 0x76E0;
}  // namespace k

constexpr std::uint8_t kScreenAttr = 0x70;  // black on light grey
constexpr std::uint8_t kDimmedAttr = 0x80;
constexpr std::size_t kMenuSystem = 0;
constexpr std::size_t kMenuRoute = 1;
constexpr std::size_t kMenuOptions = 2;
constexpr std::size_t kDropItem = 2;  // "~Teilstrecke neu  Entf"

// The toolkit's text output as the itinerary lines write it.
class ToolkitScreen final : public ScreenOutput {
 public:
  explicit ToolkitScreen(Toolkit& tk) : tk_(tk) {}
  void WriteText(std::string_view text) override { kw::WriteText(tk_, text); }
  void WriteLine(std::string_view text) override { kw::WriteLine(tk_, text); }
  void GotoXY(int column, int row) override { kw::GotoXY(tk_, column, row); }
  int CursorColumn() const override { return WhereX(tk_); }
  int LastRow() const override { return MaxRow(tk_); }
  void SetTextColour(std::uint8_t colour) override { SetTextColor(tk_, colour); }

 private:
  Toolkit& tk_;
};

// Fills a menu's items in order.
void SetItems(Menu& menu, std::initializer_list<std::string_view> items) {
  std::size_t i = 0;
  for (std::string_view item : items) menu.items[i++] = std::string(item);
}

MenuBar RouteMenuBar() {
  MenuBar bar = MenuTemplate;
  bar.alwaysShown = true;
  bar.buttonMask = 7;
  Menu& system = bar.menus[kMenuSystem];
  system.title = "~System";
  SetItems(system, {"~Drucken    P", "~Speichern  F2", "KW-~Info    F10", "~Tastatur   Shift+F1", "~Ende       Alt+X"});
  // Printing, saving, the program information and the keyboard overview
  // are not part of this program yet.
  system.enabled = {false, false, false, false, true, true, true, true, true, true};
  Menu& route = bar.menus[kMenuRoute];
  route.title = "S~trecke";
  SetItems(route, {"~Neue Strecke     Esc", "~Weiter fahren    Return", "~Teilstrecke neu  Entf",
                 "~Kostenanalyse    F4"});
  route.enabled = {true, true, false, false, true, true, true, true, true, true};
  Menu& options = bar.menus[kMenuOptions];
  options.title = "~Optionen";
  SetItems(options, {u8"~Ausgabeoptionen   F5"_cp, u8"~Pausenzeiten      F7"_cp, u8"~Übernachtung      Shift+F7"_cp,
                   u8"~Kostenfaktoren    Shift+F8"_cp, u8"~Zeile einstellen  Shift+F5"_cp,
                   u8"~Druckeranpassung  Alt+P"_cp});
  options.enabled = {false, false, false, false, false, false, true, true, true, true};
  return bar;
}

void AddRouteKeyHints(Toolkit& tk) {
  AddKeyHint(tk, "F1", "Hilfe", keys::kF1);
  AddKeyHint(tk, "Ret", "Weiter", keys::kReturn);
  AddKeyHint(tk, "Esc", "Neueingabe", keys::kEsc);
}

class RouteScreen {
 public:
  RouteScreen(Toolkit& tk, RouteScreenContext& ctx)
      : tk_(tk), ctx_(ctx), reader_(ctx.map), screen_(tk), bar_(RouteMenuBar()) {}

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
  bool ContinueDialog(PlaceId& destination, std::int32_t& pauseMinutes);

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
  AddRouteKeyHints(tk_);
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
      const bool quit = ctx_.confirmQuit ? ctx_.confirmQuit() : true;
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
    } else if (menu == 2 && item == 1) {
      leave_ = true;
    } else if (menu == 2 && item == 2) {
      ContinueRoute();
    } else if (menu == 2 && item == 3) {
      if (it_.JunctionEntry != nullptr) DropPartialRoute();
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
  const std::uint16_t code = ev.code;
  switch (code) {
    case keys::kReturn:
    case k::kCtrlReturn:
    case k::kAltReturn:
    case k::kAltPadEnter: ContinueRoute(); return;
    case keys::kEsc:
    case k::kAltEsc: leave_ = true; return;
    case keys::kAltX:
      leave_ = true;
      ctx_.quitRequested = true;
      return;
    case keys::kF1:
      if (tk_.help) tk_.help(tk_, code, "Ausgabe");
      return;
    case keys::kAltF1:
    case keys::kShiftF1:
      if (tk_.help) tk_.help(tk_, code, "");
      return;
    case k::kCtrlPgUpBlock: top_ = it_.displayHead; return;
    case k::kCtrlPgDnBlock:
      top_ = it_.displayTail;
      ScrollRoute(-((r - 4) / lines));
      return;
    default: break;
  }
  // Keys of the numeric pad and of the cursor block act alike.
  switch (keys::PadForm(code)) {
    case keys::kDel:
      if (it_.JunctionEntry != nullptr) DropPartialRoute();
      return;
    case keys::kHome: top_ = it_.displayHead; return;
    case keys::kEnd:
      top_ = it_.displayTail;
      ScrollRoute(-((r - 4) / lines));
      return;
    case keys::kUp: ScrollRoute(-1); return;
    case keys::kDown: ScrollRoute(1); return;
    case keys::kPgUp: ScrollRoute(-((r - 4) / lines)); return;
    case keys::kPgDn: ScrollRoute((r - 3) / lines); return;
    case k::kAltUp: ScrollRoute(-10 / lines); return;
    case k::kAltDown: ScrollRoute(10 / lines); return;
    default: return;
  }
}

bool RouteScreen::ContinueDialog(PlaceId& destination, std::int32_t& pauseMinutes) {
  WindowLayout& layout = ctx_.settings.windows;
  const int x = layout.Column(kContinueRoutePosition);
  const int y = layout.Row(kContinueRoutePosition);
  OpenWindow(tk_, x, y, x + 61, y + 12, 14, 1, "Strecke fortsetzen");
  AddKeyHint(tk_, "F1", "Hilfe", keys::kF1);
  AddKeyHint(tk_, "F9", "Suche starten", k::kF9);
  AddKeyHint(tk_, "Esc", "Abbruch", keys::kEsc);
  SetColors(tk_, 14, 1);
  WriteAt(tk_, 1, 1, "Startort: " + reader_.ReadDisplayName(it_.tripStart).str());
  const std::string pauseLabel = "Pause in " + reader_.ReadDisplayName(it_.routeTail->place).str() + ": ";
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
  Control* pause = NewInputLine(tk_, 5, 4, digits, "");
  Control* sliders = NewWeightSliders(tk_, 30, 7, ctx_.weights);
  ctx_.weights = ShowWeightPercentages(tk_, *sliders, 47);
  Control* search = NewButton(tk_, 3, 11, "Suche starten");
  NewIndexButton(tk_, 26, 11);
  SetColors(tk_, 14, 1);
  GotoXY(tk_, 10, 5);
  Control* target = NewInputLine(tk_, 41, 40, DefaultCharset(), "");

  std::uint8_t mode = SetInputMode(tk_, kInputModeNormal);
  bool chosen = false;
  bool done = false;
  while (!done) {
    Event ev;
    GetEvent(tk_, ev);
    Control* focused = FocusedControl(tk_);
    if (ev.kind == evKey && mode == kInputModeSpecialChar) SpecialChar(ev);
    else if (ev.kind == evKey && mode == kInputModePlaceKey && focused == target)
      InsertPlaceKey(tk_, target, ev, ctx_.settings.placeKeys);
    bool searchRequested = false;
    if (ev.kind == evKey) {
      switch (ev.code) {
        case keys::kReturn: SetFocus(tk_, pause); break;
        case kKeyCtrlO: mode = SetInputMode(tk_, kInputModePlaceKey); break;
        case kKeyCtrlU: mode = SetInputMode(tk_, kInputModeSpecialChar); break;
        case keys::kEsc: done = true; break;
        case keys::kF1:
          if (tk_.help) tk_.help(tk_, ev.code, "Weiterfahren");
          break;
        case keys::kAltF1:
        case keys::kShiftF1:
          if (tk_.help) tk_.help(tk_, ev.code, "");
          break;
        // The location index and the search options open from here once
        // they exist.
        case k::kF4:
        case k::kCtrlF4:
        case k::kF5:
        case k::kShiftF5: break;
        case k::kF9: searchRequested = true; break;
        default:
          mode = SetInputMode(tk_, kInputModeNormal);
          DispatchEvent(tk_, ev);
          break;
      }
    } else if (ev.kind == evCloseBox) {
      done = true;
    } else if (ev.kind == evInputDone) {
      if (ev.flag != 0) done = true;
      else SetFocus(tk_, focused == target ? sliders : target);
    } else if (ev.kind == evButton) {
      if (ev.control == search) searchRequested = true;
    } else {
      DispatchEvent(tk_, ev);
    }
    ctx_.weights = ShowWeightPercentages(tk_, *sliders, 47);
    if (searchRequested && !target->text.empty()) {
      ShowMessage(tk_, kMessageInfo, "Zielort wird gesucht");
      const int found = SelectPlace(tk_, ctx_.selection, target->text);
      if (found > 0) {
        CloseWindow(tk_);
        destination = static_cast<PlaceId>(found);
        chosen = true;
        done = true;
      } else if (found == 0) {
        NotFoundBox(tk_, layout, target);
      } else {
        CloseWindow(tk_);
        SetFocus(tk_, target);
      }
    }
  }
  SetInputMode(tk_, kInputModeNormal);
  pauseMinutes = StrToLong(pause->text);
  while (FocusedControl(tk_) != nullptr) DropControl(tk_);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetWindowRect(tk_, x1, y1, x2, y2);
  layout.Store(kContinueRoutePosition, static_cast<std::uint8_t>(x1), static_cast<std::uint8_t>(y1));
  CloseWindow(tk_);
  return chosen;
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
  if (ContinueDialog(destination, pauseMinutes)) {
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

void RouteScreen::DropPartialRoute() {
  DropLastPartialRoute(it_);
  ContinueRoute();
  rebuild_ = true;
}

}  // namespace

void ShowRoute(Toolkit& tk, RouteScreenContext& context, PlaceId start, PlaceId destination) {
  RouteScreen screen(tk, context);
  screen.Run(start, destination);
}

}  // namespace kw
