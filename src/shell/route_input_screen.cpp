#include "shell/route_input_screen.h"

#include <initializer_list>
#include <string>

#include "route/ui/weight_sliders.h"
#include "search/place_names.h"
#include "text/cp437.h"
#include "search/map_place_source.h"
#include "search/ui/index_button.h"
#include "search/ui/input_mode.h"
#include "search/ui/not_found_box.h"
#include "search/ui/selection_list_window.h"
#include "shell/confirm_quit.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

constexpr std::uint16_t kKeyF9 = 0x4300;
constexpr unsigned char kDesktopChar = 0xB1;
constexpr int kPercentColumn = 47;

// Fills a menu's items in order.
void SetItems(Menu& menu, std::initializer_list<std::string_view> items) {
  std::size_t i = 0;
  for (std::string_view item : items) menu.items[i++] = std::string(item);
}

MenuBar InputMenuBar() {
  MenuBar bar = MenuTemplate;
  bar.alwaysShown = true;
  bar.buttonMask = 7;
  Menu& system = bar.menus[0];
  system.title = "~System";
  SetItems(system, {"~Tastatur   Shift+F1", "KW-~Info    F10", "~DOS Shell  Shift+F10", "~Ende       Alt+X"});
  // The keyboard overview, the program information and the command shell
  // are not part of this program yet; neither are the items below that are
  // switched off.
  system.enabled = {false, false, false, true, true, true, true, true, true, true};
  Menu& map = bar.menus[1];
  map.title = "~Karte";
  SetItems(map, {"Neue Karte ~laden     F3", "~Ortsindex            F4", u8"S~traßenverbindungen  F6"_cp,
               "~Informationen        F7", "~Suche starten        F9"});
  map.enabled = {false, false, false, false, true, true, true, true, true, true};
  Menu& options = bar.menus[2];
  options.title = "~Optionen";
  SetItems(options, {"~Geschwindigkeiten  F8",  "~Kostenfaktoren     Shift+F8", "Such~optionen       Shift+F5",
                   "~Tasten speichern   Shift+F4", "~Bildschirmmodus    Alt+#", "Kon~figuration      F5",
                   "Konfig. ~speichern  Alt+F2", "Konfig. ~laden      Alt+F3"});
  options.enabled = {false, false, false, false, false, false, false, false, true, true};
  return bar;
}

void DrawDesktop(Toolkit& tk) {
  const int r = MaxRow(tk);
  SetColors(tk, 7, 0);
  ClearScreen(tk, kDesktopChar);
  SetTextAttr(tk, 0x87);
  PutString(tk, 0, r - 1, std::string(static_cast<std::size_t>(MaxColumn(tk) + 1), ' '));
  BlankBottomRow(tk, 0x1E);
}

// The help topic of the focused control.
std::string_view FocusTopic(const Control* focused, const Control* start, const Control* destination,
                            const Control* sliders) {
  if (focused == start) return "Startort";
  if (focused == destination) return "Zielort";
  if (focused == sliders) return u8"Schnellster/Kürzester/Billigster Weg"_cp;
  return "Schalter im Eingabefenster";
}

struct InputWindow {
  Control* start = nullptr;
  Control* destination = nullptr;
  Control* sliders = nullptr;
  Control* searchButton = nullptr;
  Control* indexButton = nullptr;
  Control* clearButton = nullptr;
};

// Resolves one place line: the place, or 0 when the user has to go on
// editing (not found, or the list was left).
int ResolveLine(Toolkit& tk, PlaceSelection& selection, WindowLayout& layout, Control* line,
                std::string_view message) {
  ShowMessage(tk, kMessageInfo, message);
  const int found = SelectPlace(tk, selection, line->Input().text);
  if (found > 0) {
    CloseWindow(tk);
    return found;
  }
  if (found == 0) {
    NotFoundBox(tk, layout, line);
  } else {
    CloseWindow(tk);
    SetFocus(tk, line);
  }
  return 0;
}

}  // namespace

void RouteInputScreen(Toolkit& tk, ProgramState& state, ScreenState& screen) {
  Settings& settings = state.settings;
  WindowLayout& layout = settings.windows;

  DrawDesktop(tk);
  ShowMouse(tk);
  MenuBar bar = InputMenuBar();
  SetMenuBar(tk, bar);

  const int x = layout.Column(kRouteInputWindowOffset);
  const int y = layout.Row(kRouteInputWindowOffset);
  Window* window = CreateWindow(tk, x, y, x + 54, y + 10, 14, 1, "Eingabe der Strecke");
  screen.routeInputWindow = window;
  AddKeyHint(tk, "F1", "Hilfe", keys::kF1);
  AddKeyHint(tk, "F9", "Suche starten", kKeyF9);

  std::string startText;
  std::string destinationText;
  const LastSearch& last = state.route.lastSearch;
  if (last.start != 0 && last.start <= state.map.placeCount && last.destination >= 1 &&
      last.destination <= state.map.placeCount) {
    startText = ReadDisplayName(state.map, last.start).str();
    destinationText = ReadDisplayName(state.map, last.destination).str();
    screen.weights = last.weights;
  } else {
    screen.weights = RouteWeights{100, 0, 0};
  }

  InputWindow w;
  SetColors(tk, 14, 1);
  WriteAt(tk, 1, 1, "Startort: ");
  WriteAt(tk, 1, 2, "Zielort: ");
  GotoXY(tk, 10, 2);
  w.destination = NewInputLine(tk, 41, 40, DefaultCharset(), destinationText);
  WriteAt(tk, 1, 4, "Typ der Strecke: ");
  WriteAt(tk, 19, 4, "Zeit:");
  WriteAt(tk, 19, 5, "Strecke:");
  WriteAt(tk, 19, 6, "Kosten:");
  w.sliders = NewWeightSliders(tk, 30, 4, screen.weights);
  ShowWeightPercentages(tk, *w.sliders, kPercentColumn);
  w.searchButton = NewButton(tk, 3, 9, "Suche starten");
  w.indexButton = NewIndexButton(tk, 26, 9);
  w.clearButton = NewButton(tk, 42, 9, u8"Löschen"_cp);
  SetColors(tk, 14, 1);
  GotoXY(tk, 11, 1);
  w.start = NewInputLine(tk, 41, 40, DefaultCharset(), startText);

  const MapPlaceSource places(state.map);
  PlaceSelection selection{places, settings.search,
                           state.substitutionFile.IsOpen() ? state.substitutionFile.path()
                                                           : state.mapBaseName + ".CHG",
                           layout, state.quitRequested};

  int result = 0;
  int start = 0;
  int destination = 0;
  std::uint8_t mode = SetInputMode(tk, kInputModeNormal);
  for (;;) {
    Event ev;
    GetEvent(tk, ev);
    Control* focused = FocusedControl(tk);
    const bool onPlaceLine = focused == w.start || focused == w.destination;
    if (ev.kind == evKey && mode == kInputModeSpecialChar) SpecialChar(ev);
    else if (ev.kind == evKey && mode == kInputModePlaceKey && onPlaceLine)
      InsertPlaceKey(tk, focused, ev, settings.placeKeys);

    bool searchRequested = false;
    switch (ev.kind) {
      case evKey:
        switch (ev.code) {
          case keys::kF1:
            if (tk.help) tk.help(tk, ev.code, FocusTopic(focused, w.start, w.destination, w.sliders));
            break;
          case keys::kAltF1:
          case keys::kShiftF1:
            if (tk.help) tk.help(tk, ev.code, "");
            break;
          // F3 new map, F4 / Ctrl+F4 index, F5 configuration, F6 / Ctrl+F6
          // road connections, F7 / Ctrl+F7 information, F8 speeds, Shift+F8
          // cost factors, Shift+F4 places on keys, Shift+F5 search options,
          // Shift+F10 command shell, F10 program information, Alt+# screen
          // mode, Alt+F2 / Alt+F3 configuration: these windows are not part
          // of the program yet, and their keys do nothing.
          case 0x3D00: case 0x3E00: case 0x6100: case 0x3F00: case 0x4000: case 0x6300:
          case 0x4100: case 0x6400: case 0x4200: case 0x5B00: case 0x5700: case 0x5800:
          case 0x5D00: case 0x4400: case 0x2B00: case 0x6900: case 0x6A00: break;
          case kKeyF9: searchRequested = true; break;
          case keys::kEsc:
          case keys::kAltX: result = -1; break;
          case keys::kReturn: SetFocus(tk, w.start); break;
          case kKeyCtrlU: mode = SetInputMode(tk, kInputModeSpecialChar); break;
          case kKeyCtrlO: mode = SetInputMode(tk, kInputModePlaceKey); break;
          default:
            mode = SetInputMode(tk, kInputModeNormal);
            DispatchEvent(tk, ev);
            break;
        }
        break;
      case evCloseBox: result = -1; break;
      case evMenu:
        if (ev.menu == 1 && ev.item == 4) result = -1;
        if (ev.menu == 2 && ev.item == 5) searchRequested = true;
        break;
      case evInputDone:
        if (ev.flag != 0) result = -1;
        else if (focused == w.start) SetFocus(tk, w.destination);
        else if (focused == w.destination) SetFocus(tk, w.sliders);
        break;
      case evButton:
        if (ev.control == w.clearButton) {
          SetInputText(tk, w.start, "");
          SetInputText(tk, w.destination, "");
          SetFocus(tk, w.start);
        } else if (ev.control == w.searchButton) {
          searchRequested = true;
        }
        break;
      default: DispatchEvent(tk, ev); break;
    }

    screen.weights = ShowWeightPercentages(tk, *w.sliders, kPercentColumn);
    if (state.quitRequested) result = -1;

    if (searchRequested && result == 0) {
      if (w.start->Input().text.empty()) {
        SetFocus(tk, w.start);
      } else {
        start = ResolveLine(tk, selection, layout, w.start, "Startort wird gesucht");
        if (start > 0) {
          if (w.destination->Input().text.empty()) {
            SetFocus(tk, w.destination);
          } else {
            destination = ResolveLine(tk, selection, layout, w.destination, "Zielort wird gesucht");
            if (destination > 0) break;
          }
        }
      }
    }
    if (result == -1 && !state.quitRequested) {
      if (!ConfirmQuit(tk, layout)) result = 0;
    }
    if (result != 0) break;
  }

  screen.weights = ShowWeightPercentages(tk, *w.sliders, kPercentColumn);
  while (FocusedControl(tk) != nullptr) DropControl(tk);
  layout.Store(kRouteInputWindowOffset, window->x1, window->y1);
  screen.routeInputRight = window->x2;
  screen.routeInputBottom = window->y2;
  DisposeWindow(tk, window);
  screen.routeInputWindow = nullptr;
  RemoveMenuBar(tk);
  HideMouse(tk);

  if (result < 0) {
    state.start = result;
    state.destination = 0;
  } else {
    state.start = start;
    state.destination = destination;
  }
}

}  // namespace kw
