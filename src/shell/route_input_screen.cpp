/*
 * Runs the route input window as one modal loop and turns its end into an outcome for the caller.
 * A table of commands feeds the menu bar, the key hints and the event lookup, so a key, a menu
 * item and a button can lead to the same command. Commands either call a service at once or set a
 * request flag, and the settle step alone turns flags into an outcome. The window is torn down
 * before the outcome is acted on, because the command shell and a screen mode change both need the
 * screen free of it. Start and destination reach ProgramState only when both lines have been
 * resolved to places.
 */
#include "shell/route_input_screen.h"

#include <optional>
#include <string>

#include "route/ui/weight_sliders.h"
#include "search/map_place_source.h"
#include "map/place_names.h"
#include "search/ui/index_button.h"
#include "search/ui/input_mode.h"
#include "search/ui/place_line_search.h"
#include "search/ui/selection_list_window.h"
#include "shell/dos_shell.h"
#include "text/cp437.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/modal.h"
#include "ui/modes.h"
#include "ui/screen.h"
#include "shell/program_services.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

// The medium shade glyph of code page 437 (U+2592).
constexpr unsigned char kDesktopChar = 0xB1;
// Window column of the slider percentages. Build, Settle and TearDown all pass it, so the figures
// are redrawn over the old ones.
constexpr int kPercentColumn = 47;

// What the screen's keys, menu items and buttons stand for.
enum class InputCommand {
  kHelp,  // the help keys, which the modal loop takes
  kSearch,
  kQuit,
  kFocusStart,
  kClear,
  kSpecialCharMode,
  kPlaceKeyMode,
  kKeyboardOverview,
  kProgramInfo,
  kSearchOptions,
  kLocationIndex,
  // The "AtLine" and "OfLine" commands start from the text of the focused place line; their plain
  // counterparts start without text.
  kLocationIndexAtLine,
  kRoadConnections,
  kRoadConnectionsOfLine,
  kPlaceInformation,
  kPlaceInformationOfLine,
  kDosShell,
  kPlaceKeys,
  kSpeeds,
  kCosts,
  kNewMap,
  kConfigurationMenu,
  kScreenMode,
  kSaveConfiguration,
  kLoadConfiguration,
  kWayBack,
  kRoadAvoidance,
};

// The screen's commands; those of windows the program does not have are
// switched off.
CommandRows<InputCommand> InputCommandRows(const ProgramServices& s) {
  using C = InputCommand;
  // Each row gives the command, its keys, its menu place and text, its key hint and whether it is
  // available. F9, for example, is entry 5 of menu 2 and hint 6. The availability flags are read
  // once, when the rows are built, so a service filled in later stays switched off for this run.
  // They also protect Do, which calls most services without a check: calling an empty
  // std::function throws.
  return {{
      {C::kHelp, {}, {}, {1, "F1", "Hilfe", kKeyF1}},
      {C::kKeyboardOverview, {}, {1, 1, "~Tastatur   Shift+F1"}, {}, bool(s.keyboardOverview)},
      {C::kProgramInfo, {kKeyF10}, {1, 2, "KW-~Info    F10"}, {}, bool(s.programInfo)},
      {C::kDosShell, {kKeyShiftF10}, {1, 3, "~DOS Shell  Shift+F10"}},
      {C::kQuit, {kKeyEsc, kKeyAltX}, {1, 4, "~Ende       Alt+X"}},
      {C::kNewMap, {kKeyF3}, {2, 1, "Neue Karte ~laden     F3"}, {}, bool(s.loadNewMap)},
      {C::kLocationIndex, {kKeyF4}, {2, 2, "~Ortsindex            F4"}, {2, "F4", "Index"}, bool(s.locationIndex)},
      {C::kRoadConnections, {kKeyF6}, {2, 3, u8"S~traßenverbindungen  F6"_cp}, {4, "F6", u8"Straßen"_cp},
       bool(s.roadConnections)},
      {C::kPlaceInformation, {kKeyF7}, {2, 4, "~Informationen        F7"}, {5, "F7", "Information"},
       bool(s.placeInformation)},
      {C::kSearch, {kKeyF9}, {2, 5, "~Suche starten        F9"}, {6, "F9", "Suche starten"}},
      // Start and destination change places: the way back. The key-hint
      // line has no room left for it; the menu and the overview name it.
      {C::kWayBack, {kKeyShiftF9}, {2, 6, u8"~Rückweg        Shift+F9"_cp}},
      {C::kSpeeds, {kKeyF8}, {3, 1, "~Geschwindigkeiten  F8"}, {}, bool(s.speedDialog)},
      {C::kCosts, {kKeyShiftF8}, {3, 2, "~Kostenfaktoren     Shift+F8"}, {}, bool(s.costDialog)},
      {C::kSearchOptions, {kKeyShiftF5}, {3, 3, "Such~optionen       Shift+F5"}, {}, bool(s.searchOptions)},
      {C::kPlaceKeys, {kKeyShiftF4}, {3, 4, "~Tasten speichern   Shift+F4"}, {}, bool(s.placeKeys)},
      {C::kScreenMode, {kKeyAltHash}, {3, 5, "~Bildschirmmodus    Alt+#"}, {}, bool(s.screenModeDialog)},
      {C::kConfigurationMenu, {kKeyF5}, {3, 6, "Kon~figuration      F5"}, {3, "F5", "Konfig."},
       bool(s.configurationMenu)},
      {C::kSaveConfiguration, {kKeyAltF2}, {3, 7, "Konfig. ~speichern  Alt+F2"}, {}, bool(s.saveConfiguration)},
      {C::kLoadConfiguration, {kKeyAltF3}, {3, 8, "Konfig. ~laden      Alt+F3"}, {}, bool(s.loadConfiguration)},
      {C::kRoadAvoidance, {}, {3, 9, u8"Straßen ~meiden"_cp}, {}, bool(s.roadAvoidance)},
      {C::kFocusStart, {kKeyReturn}},
      {C::kSpecialCharMode, {kKeyCtrlU}},
      {C::kPlaceKeyMode, {kKeyCtrlO}},
      {C::kLocationIndexAtLine, {kKeyCtrlF4}, {}, {}, bool(s.locationIndex)},
      {C::kRoadConnectionsOfLine, {kKeyCtrlF6}, {}, {}, bool(s.roadConnections)},
      {C::kPlaceInformationOfLine, {kKeyCtrlF7}, {}, {}, bool(s.placeInformation)},
  }};
}

// The rows count menus from 1 while the array counts from 0, so rows with menu 1 belong under
// "System", menus[0].
MenuBar InputMenuBar(const CommandRows<InputCommand>& rows) {
  MenuBar bar = MenuTemplate;
  bar.alwaysShown = true;
  bar.buttonMask = 7;
  bar.menus[0].title = "~System";
  bar.menus[1].title = "~Karte";
  bar.menus[2].title = "~Optionen";
  rows.FillMenus(bar);
  return bar;
}

void DrawDesktop(Toolkit& tk) {
  const int r = MaxRow(tk);
  SetColors(tk, palette::kDesktop);
  ClearScreen(tk, kDesktopChar);
  SetColors(tk, palette::kGreyRow);
  // MaxRow and MaxColumn are the highest indexes, not counts: with a MaxColumn of 79 this writes
  // 80 blanks. The row is the second from the bottom; the bottom one is blanked separately for the
  // key hints.
  PutString(tk, 0, r - 1, std::string(static_cast<std::size_t>(MaxColumn(tk) + 1), ' '));
  BlankBottomRow(tk, AttrOf(palette::kHintText));
}

// Before the screen is built again after the shell or in another screen
// mode: the screen mode of the settings (the mode in use when the terminal
// is too small for it), the desktop, and the window positions of that size.
void PrepareRebuild(Toolkit& tk, Settings& settings) {
  std::uint8_t mode = settings.screenMode;
  if (!ScreenModeSupported(tk, mode)) {
    mode = static_cast<std::uint8_t>(CurrentScreenMode(tk));
    // The fallback is written back so that the settings name the mode really in use.
    settings.screenMode = mode;
  }
  // The mode comes first, since the desktop and the default layout are both sized by the MaxRow
  // that results from it.
  SetScreenMode(tk, mode);
  DrawDesktop(tk);
  DefaultWindowLayout(settings.windows, MaxRow(tk) + 1);
}

// The controls of the open window. The pointers are set by Build and are usable only until
// TearDown drops the controls.
struct InputWindow {
  Control* start = nullptr;
  Control* destination = nullptr;
  Control* sliders = nullptr;
  Control* searchButton = nullptr;
  Control* indexButton = nullptr;
  Control* clearButton = nullptr;
};

// The help topic of the focused control.
std::string_view FocusTopic(const Control* focused, const InputWindow& w) {
  if (focused == w.start) return "Startort";
  if (focused == w.destination) return "Zielort";
  if (focused == w.sliders) return u8"Schnellster/Kürzester/Billigster Weg"_cp;
  // Reached for the three buttons, and also when no control has the focus.
  return "Schalter im Eingabefenster";
}


// One run of the screen. The object keeps references to everything it is given, so those must
// outlive it.
class RouteInput {
 public:
  RouteInput(Toolkit& tk, ProgramState& state, ScreenState& screen, const ProgramServices& services)
      : tk_(tk), state_(state), screen_(screen), services_(services), rows_(InputCommandRows(services)) {}

  RouteInputOutcome Run();

 private:
  void Build();
  void TearDown();
  EventUse Handle(Event& ev);
  void Do(InputCommand command);
  std::optional<RouteInputOutcome> Settle();
  bool ResolvePlaces();
  Control* FocusedPlaceLine() const;
  void OpenLocationIndex(bool atLine);

  Toolkit& tk_;
  ProgramState& state_;
  ScreenState& screen_;
  const ProgramServices& services_;
  // Built before the window exists; Build derives the menu bar, the hints and the command table
  // from it.
  const CommandRows<InputCommand> rows_;
  MenuBar bar_;
  Window* window_ = nullptr;
  InputWindow w_;
  CommandTable<InputCommand> commands_;
  std::optional<PlaceSelection> selection_;
  std::optional<MapPlaceSource> places_;
  // The focus as it was before the current event was handled. Handle and Do judge by this value,
  // not by where the focus has moved since.
  Control* focused_ = nullptr;
  std::uint8_t mode_ = kInputModeNormal;
  // The three request flags are set while an event is handled and read in Settle, which decides
  // between them if several are set.
  bool searchRequested_ = false;
  bool quitAsked_ = false;
  bool shellAsked_ = false;
  // Place numbers found by ResolvePlaces. A value of 0 or less means no place, and Run uses them
  // only for the outcome kRoute.
  int start_ = 0;
  int destination_ = 0;
};

void RouteInput::Build() {
  Settings& settings = state_.settings;
  WindowLayout& layout = settings.windows;

  DrawDesktop(tk_);
  ShowMouse(tk_);
  bar_ = InputMenuBar(rows_);
  SetMenuBar(tk_, bar_);

  const int x = layout.Column(WindowSlot::kRouteInput);
  const int y = layout.Row(WindowSlot::kRouteInput);
  // The position comes from the stored layout and the size is fixed: at x = 12, y = 6 the opposite
  // corner is 66, 16.
  window_ = CreateWindow(tk_, x, y, x + 54, y + 10, palette::kBlueWindow, "Eingabe der Strecke");
  screen_.routeInputWindow = window_;
  rows_.AddHints(tk_);

  std::string startText;
  std::string destinationText;
  const LastSearch& last = state_.route.lastSearch;
  // The remembered search is used only if both numbers exist in the current map. With 500 places,
  // a destination of 501 leaves both lines empty and sets the weights to 100, 0, 0, even if the
  // start was valid.
  if (last.start != 0 && last.start <= state_.map.placeCount && last.destination >= 1 &&
      last.destination <= state_.map.placeCount) {
    startText = ReadDisplayName(state_.map, last.start).str();
    destinationText = ReadDisplayName(state_.map, last.destination).str();
    screen_.weights = last.weights;
  } else {
    screen_.weights = RouteWeights{100, 0, 0};
  }

  SetColors(tk_, palette::kBlueWindow);
  WriteAt(tk_, 1, 1, "Startort: ");
  WriteAt(tk_, 1, 2, "Zielort: ");
  // NewInputLine takes no position, so the cursor is placed first. "Zielort: " fills columns 1 to
  // 9, which puts its line at column 10; "Startort: " is one longer, so the other line begins at
  // 11.
  GotoXY(tk_, 10, 2);
  w_.destination = NewInputLine(tk_, 41, 40, DefaultCharset(), destinationText);
  WriteAt(tk_, 1, 4, "Typ der Strecke: ");
  WriteAt(tk_, 19, 4, "Zeit:");
  WriteAt(tk_, 19, 5, "Strecke:");
  WriteAt(tk_, 19, 6, "Kosten:");
  w_.sliders = NewWeightSliders(tk_, 30, 4, screen_.weights);
  ShowWeightPercentages(tk_, *w_.sliders, kPercentColumn);
  w_.searchButton = NewButton(tk_, 3, 9, "Suche starten");
  w_.indexButton = NewIndexButton(tk_, 26, 9, bool(services_.locationIndex));
  w_.clearButton = NewButton(tk_, 42, 9, u8"Löschen"_cp);
  SetColors(tk_, palette::kInputField);
  GotoXY(tk_, 11, 1);
  // The last control created, although it stands in the top row. Build never calls SetFocus, so
  // changing the creation order could change where typing begins.
  w_.start = NewInputLine(tk_, 41, 40, DefaultCharset(), startText);
  using C = InputCommand;
  // Ties the buttons to the commands of the keys: the index button gives the same command as F4.
  commands_ = rows_.Table({{w_.searchButton, C::kSearch}, {w_.indexButton, C::kLocationIndex}, {w_.clearButton, C::kClear}});

  // Must come before selection_, which is given a reference to this object.
  places_.emplace(state_.map, &state_.placeNames);
  selection_.emplace(PlaceSelection{*places_, settings.search,
                                    SubstitutionSource(state_.substitutionRules),
                                    layout, state_.quitRequested, &services_, &screen_.openWindows});
  mode_ = SetInputMode(tk_, kInputModeNormal);
}

void RouteInput::TearDown() {
  WindowLayout& layout = state_.settings.windows;
  // The sliders are read a last time here, while they still exist; the next statement drops every
  // control.
  screen_.weights = ShowWeightPercentages(tk_, *w_.sliders, kPercentColumn);
  while (FocusedControl(tk_) != nullptr) DropControl(tk_);
  // Position and corner have to be taken from the window before it is disposed of.
  layout.Store(WindowSlot::kRouteInput, window_->x1, window_->y1);
  screen_.routeInputRight = window_->x2;
  screen_.routeInputBottom = window_->y2;
  DisposeWindow(tk_, window_);
  // Cleared together with the window so that nobody reads the position of one that is gone.
  screen_.routeInputWindow = nullptr;
  RemoveMenuBar(tk_);
  HideMouse(tk_);
}

RouteInputOutcome RouteInput::Run() {
  Build();
  const RouteInputOutcome outcome = RunModal<RouteInputOutcome>(
      tk_, {.help = [this] { return HelpContext{FocusTopic(focused_, w_), overview::kRouteInput}; },
            .prepare =
                [this](Event& ev) {
                  // Taken before the event is changed or handled, because the lines below and
                  // Handle depend on it.
                  focused_ = FocusedControl(tk_);
                  // A pending input mode works on the key before Handle sees it. The place key
                  // mode acts only while a place line has the focus.
                  if (ev.kind == evKey && mode_ == kInputModeSpecialChar) SpecialChar(ev);
                  else if (ev.kind == evKey && mode_ == kInputModePlaceKey && FocusedPlaceLine() != nullptr)
                    InsertPlaceKey(tk_, focused_, ev, state_.settings.placeKeys);
                },
            .handle = [this](Event& ev) { return Handle(ev); },
            .settle = [this] { return Settle(); }});
  TearDown();
  // Any outcome other than kRoute leaves 0 in both start and destination.
  state_.start = outcome == RouteInputOutcome::kRoute ? start_ : 0;
  // Cleared only after the loop, since Settle ends the loop on it. Left set, it would end the next
  // run with kModeChanged at once.
  state_.rebuildInputScreen = false;
  state_.destination = outcome == RouteInputOutcome::kRoute ? destination_ : 0;
  // The shell runs with the window and the menu bar gone; "Programm
  // beenden" in one of its retry windows has ended the program.
  if (outcome == RouteInputOutcome::kShellReturned && !DosShell(tk_, state_, ProgramShellHooks(tk_)))
    return RouteInputOutcome::kQuit;
  // Has to follow TearDown: the default layout set here replaces the window position TearDown has
  // just stored.
  if (outcome == RouteInputOutcome::kShellReturned || outcome == RouteInputOutcome::kModeChanged)
    PrepareRebuild(tk_, state_.settings);
  return outcome;
}

EventUse RouteInput::Handle(Event& ev) {
  // Commands are looked up before anything else, so a command key leaves the input mode alone.
  // That is how Ctrl+U can switch a mode on without the code below switching it off again.
  if (const std::optional<InputCommand> command = commands_.Find(ev)) {
    Do(*command);
    return EventUse::kTaken;
  }
  // The keys and items of windows the program does not have do nothing.
  if (commands_.Holds(ev)) return EventUse::kTaken;
  switch (ev.kind) {
    case evKey:
      // A key that is no command ends the special input mode, so the mode serves one such key. The
      // key is then passed on.
      mode_ = SetInputMode(tk_, kInputModeNormal);
      return EventUse::kPass;
    case evCloseBox: quitAsked_ = true; return EventUse::kTaken;
    case evInputDone:
      // A nonzero flag on a finished line asks to quit. Otherwise the focus moves from start to
      // destination and from there to the sliders.
      if (ev.flag != 0) quitAsked_ = true;
      else if (focused_ == w_.start) SetFocus(tk_, w_.destination);
      else if (focused_ == w_.destination) SetFocus(tk_, w_.sliders);
      return EventUse::kTaken;
    // Menu items and buttons without a command do nothing.
    case evMenu:
    case evButton: return EventUse::kTaken;
    default: return EventUse::kPass;
  }
}

Control* RouteInput::FocusedPlaceLine() const {
  // Null while the sliders or a button have the focus; callers then work without a line text.
  return focused_ == w_.start || focused_ == w_.destination ? focused_ : nullptr;
}

void RouteInput::OpenLocationIndex(bool atLine) {
  if (!services_.locationIndex) return;
  Control* line = FocusedPlaceLine();
  std::string prefix;
  if (atLine && line != nullptr) prefix = StripJunctionPrefix(line->Input().text).str();
  // The last value is true unless the destination line has the focus, so from the sliders or a
  // button the request is for the start. Which line is filled depends on the answer's isStart, not
  // on the focus.
  const LocationIndexChoice choice =
      services_.locationIndex(LocationIndexRequest{prefix, true, focused_ != w_.destination});
  // Place 0 means nothing was chosen. The upper bound keeps ReadDisplayName within the places of
  // the map.
  if (choice.place == 0 || choice.place > state_.map.placeCount) return;
  SetInputText(tk_, choice.isStart ? w_.start : w_.destination, ReadDisplayName(state_.map, choice.place).str());
}

void RouteInput::Do(InputCommand command) {
  using C = InputCommand;
  const Control* line = FocusedPlaceLine();
  // Used only by the two "OfLine" commands; empty when no place line has the focus.
  const std::string_view lineText = line != nullptr ? std::string_view(line->Input().text) : std::string_view();
  switch (command) {
    case C::kHelp: break;
    // Only a request: the search itself starts in Settle, and a pending quit cancels it.
    case C::kSearch: searchRequested_ = true; break;
    case C::kQuit: quitAsked_ = true; break;
    case C::kFocusStart: SetFocus(tk_, w_.start); break;
    case C::kClear:
      SetInputText(tk_, w_.start, "");
      SetInputText(tk_, w_.destination, "");
      SetFocus(tk_, w_.start);
      break;
    case C::kSpecialCharMode: mode_ = SetInputMode(tk_, kInputModeSpecialChar); break;
    case C::kPlaceKeyMode: mode_ = SetInputMode(tk_, kInputModePlaceKey); break;
    case C::kKeyboardOverview: services_.keyboardOverview(overview::kRouteInput); break;
    case C::kProgramInfo: services_.programInfo(); break;
    case C::kSearchOptions: services_.searchOptions(); break;
    case C::kLocationIndex: OpenLocationIndex(false); break;
    case C::kLocationIndexAtLine: OpenLocationIndex(true); break;
    case C::kRoadConnections:
    case C::kRoadConnectionsOfLine:
      services_.roadConnections(command == C::kRoadConnectionsOfLine ? lineText : std::string_view());
      break;
    case C::kPlaceInformation:
    case C::kPlaceInformationOfLine:
      services_.placeInformation(command == C::kPlaceInformationOfLine ? lineText : std::string_view());
      break;
    case C::kDosShell: shellAsked_ = true; break;
    case C::kPlaceKeys: services_.placeKeys(); break;
    case C::kSpeeds: services_.speedDialog(); break;
    case C::kCosts: services_.costDialog(); break;
    case C::kNewMap: services_.loadNewMap(); break;
    case C::kConfigurationMenu: services_.configurationMenu(); break;
    // The result is not needed here, because Settle notices a new mode through
    // state_.rebuildInputScreen.
    case C::kScreenMode: services_.screenModeDialog(); break;
    case C::kSaveConfiguration: services_.saveConfiguration(); break;
    case C::kLoadConfiguration: services_.loadConfiguration(); break;
    case C::kRoadAvoidance: services_.roadAvoidance(); break;
    case C::kWayBack: {
      // A copy, since the next statement overwrites the start line. "Bonn" and "Kiel" become
      // "Kiel" and "Bonn".
      const std::string start = w_.start->Input().text;
      SetInputText(tk_, w_.start, w_.destination->Input().text);
      SetInputText(tk_, w_.destination, start);
      break;
    }
  }
}

// Both lines resolved into places: true. Otherwise the focus is where the
// user goes on editing.
bool RouteInput::ResolvePlaces() {
  WindowLayout& layout = state_.settings.windows;
  // An empty line is not searched for; it just gets the focus. The destination is looked at only
  // once the start is resolved, so a failed start causes no second search.
  if (w_.start->Input().text.empty()) {
    SetFocus(tk_, w_.start);
    return false;
  }
  start_ = SearchPlaceOfLine(tk_, *selection_, layout, w_.start, "Startort wird gesucht");
  if (start_ <= 0) return false;
  if (w_.destination->Input().text.empty()) {
    SetFocus(tk_, w_.destination);
    return false;
  }
  destination_ = SearchPlaceOfLine(tk_, *selection_, layout, w_.destination, "Zielort wird gesucht");
  // start_ keeps its place even when this fails, which does no harm as Run ignores it without
  // kRoute.
  return destination_ > 0;
}

std::optional<RouteInputOutcome> RouteInput::Settle() {
  // Keeps the displayed percentages and the weights for the next search in step with the sliders.
  screen_.weights = ShowWeightPercentages(tk_, *w_.sliders, kPercentColumn);
  // The order of the tests is the priority: shell, then mode change, then quit, then search.
  if (shellAsked_) return RouteInputOutcome::kShellReturned;
  // A configuration or the screen mode dialog asked for another mode.
  if (state_.rebuildInputScreen) return RouteInputOutcome::kModeChanged;
  if (state_.quitRequested) quitAsked_ = true;
  const bool search = searchRequested_ && !quitAsked_;
  // Cleared whether or not the search succeeds; otherwise a line that could not be resolved would
  // be searched again at the next call.
  searchRequested_ = false;
  if (search && ResolvePlaces()) return RouteInputOutcome::kRoute;
  if (!quitAsked_) return std::nullopt;
  // Another window has confirmed the end already; otherwise ask.
  if (state_.quitRequested || !QuitDeclined(services_)) return RouteInputOutcome::kQuit;
  // The user declined, so the request is dropped; if it stayed set, the question would come up
  // again.
  quitAsked_ = false;
  return std::nullopt;
}

}  // namespace

RouteInputOutcome RouteInputScreen(Toolkit& tk, ProgramState& state, ScreenState& screen,
                                   const ProgramServices& services) {
  // A new object for each run, so no request flag or input mode carries over. Line texts return
  // only through the last search kept in state.
  RouteInput input(tk, state, screen, services);
  return input.Run();
}

}  // namespace kw
