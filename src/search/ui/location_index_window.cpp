/*
 * Runs two modal windows: the index of all places and a small dialog that looks for one place by
 * name. In the index, Prepare saves the state before each event, Handle turns the event into a
 * command, a click or a quick-search key, and Settle then limits the position so that Draw can
 * repaint what changed. The rows from Rows feed hints, menus, keys and buttons alike. Both windows
 * end through a closing flag or the quit request in the shared context, and give 0 when no place
 * was taken.
 */
#include "search/ui/location_index_window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "map/place_names.h"
#include "search/ui/index_quick_search.h"
#include "search/ui/input_mode.h"
#include "search/ui/place_line_search.h"
#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

// Steps for clicks in the arrow column: Click uses entries 0 to 19 for the rows above the middle
// and 21 to 40 for those below. Distances grow away from the middle. A step such as -10000 may
// overshoot a smaller index, since Settle limits the result.
const std::array<std::int16_t, 41> ScrollStepTable = {
    -10000, -3000, -2000, -1500, -1000, -750, -500, -400, -300, -200, -150, -100, -80, -60,
    -40,    -20,   -15,   -10,   -5,    -1,   0,    1,    5,    10,   15,   20,   40,  60,
    80,     100,   200,   300,   400,   500,  750,  1000, 1500, 2000, 3000, 10000, 10000,
};

namespace {

// Name and detail fill columns 1 to 41, followed by the information mark, the arrows, and the
// buttons with the alphabet. Its 13 letters per row end at 45 + 12 = 57.
constexpr int kNameColumns = 41;
constexpr int kInfoColumn = 42;
constexpr int kScrollColumn = 43;
constexpr int kButtonColumn = 45;
constexpr int kAlphabetLast = 57;

enum class IndexCommand {
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kFirst,
  kLast,
  kPageTop,
  kPageBottom,
  kBack100,
  kForward100,
  kLastPosition,
  kClose,
  kQuit,
  kHelp,
  kOverview,
  kFind,
  kOptions,
  kRoads,
  kInformation,
  kProgramInfo,
  kTakeStart,
  kTakeDestination,
};

// Gives exactly `width` characters, cut or filled with blanks, so that a short name wipes the rest
// of a longer one drawn there before.
std::string PadTo(std::string_view text, int width) {
  std::string s(text.substr(0, static_cast<std::size_t>(width)));
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// One run of the index window. p_ is the place under the cursor and t_ the place in the top row,
// both counted from 1. Commands may leave p_ out of range; Settle brings it back and derives t_
// from it.
class LocationIndex {
 public:
  LocationIndex(Toolkit& tk, LocationIndexContext& context, const LocationIndexOptions& options, bool& isStart)
      : tk_(tk), ctx_(context), options_(options), isStart_(isStart) {}

  PlaceId Run();

 private:
  // May be null; Rows then disables the commands that need one of these windows.
  const PlaceWindows* services() const { return ctx_.selection.services; }
  void Open();
  void Close();
  CommandRows<IndexCommand> Rows() const;
  void DrawFixedParts();
  void Draw(bool full);
  void DrawNameRow(int row, PlaceId k, bool cursorRow);
  const std::string& PartDetail(PlaceId k);
  const std::string& PartRoads(PlaceId k);
  void Prepare();
  EventUse Handle(Event& ev);
  void Do(IndexCommand command);
  void Click(int x, int y);
  void TakeInformation(PlaceId k);
  void Take(bool asStart, PlaceId k);
  void QuickSearch(std::uint16_t key);
  // Accepts any number, because Settle limits it after the event. The typed prefix is dropped, as
  // it no longer belongs to the place under the cursor.
  void MoveTo(int place) {
    p_ = place;
    cursor_.prefix.clear();
  }
  bool Settle();

  Toolkit& tk_;
  LocationIndexContext& ctx_;
  const LocationIndexOptions& options_;
  // The caller's variable: read in Open to choose the focus, written only by Take.
  bool& isStart_;
  CommandTable<IndexCommand> commands_;
  MenuBar bar_;
  int count_ = 0;   // N
  int maxRow_ = 0;  // R
  int middle_ = 0;  // H
  int p_ = 1;
  int t_ = 1;
  // The position before the current event, -1 until the first one. Draw needs it to find the row
  // the cursor left.
  int previousP_ = -1;
  int previousT_ = 0;
  int lastPosition_ = -1;
  ShortStr<kMaxPlaceName> previousPrefix_;
  IndexCursor cursor_;  // the quick search's view of P and F
  // One flag per visible row, true where the "i" is drawn, so that a click on that column acts
  // only there.
  std::vector<bool> infoRows_;
  // What tells each part of a town or junction apart, worked out when its
  // row is first drawn.
  std::vector<std::optional<std::string>> partDetails_;
  // Like partDetails_, sized once in Open and not resized later: PartDetail holds a reference to
  // one entry while PartRoads fills others.
  std::vector<std::optional<std::string>> partRoads_;
  Control* findButton_ = nullptr;
  Control* startButton_ = nullptr;
  Control* destinationButton_ = nullptr;
  Control* cancelButton_ = nullptr;
  PlaceId result_ = 0;
  bool closing_ = false;
};

// The items and hints of windows that can be opened from here are enabled;
// the place is taken as start or destination where the index offers it.
CommandRows<IndexCommand> LocationIndex::Rows() const {
  using C = IndexCommand;
  // Availability is worked out from the services and the windows already open. Information is
  // offered even without services while the information window is open, because the place is then
  // handed back to it instead of opening anything.
  const PlaceWindows* s = services();
  const bool programInfo = s != nullptr && bool(s->programInfo);
  const bool options = s != nullptr && bool(s->searchOptions);
  const bool roads =
      !ctx_.flags.connectionsOpen && s != nullptr && (bool(s->roadConnectionsOfPlace) || bool(s->roadConnections));
  const bool information =
      ctx_.flags.placeInfoOpen || (s != nullptr && (s->placeInformation || s->placeInformationAtOnce));
  // The menu numbers 1 to 3 in these rows belong to the titles System, Karte and Position set in
  // Open. Rows with keys alone, such as kBack100, have no menu item or hint.
  return {{
      {C::kHelp, {}, {1, 1, "~Hilfe        F1"}, {1, "F1", "Hilfe", kKeyF1}},
      {C::kOverview, {}, {1, 2, "~Tastatur     Shift+F1"}},
      {C::kProgramInfo, {kKeyF10}, {1, 3, "KW-~Info      F10"}, {}, programInfo},
      {C::kClose, {kKeyEsc}, {1, 4, "~Abbruch      Esc"}, {5, "Esc", "Abbruch"}},
      {C::kQuit, {kKeyAltX}, {1, 5, "~Programmende Alt+X"}},
      {C::kFind, {kKeyF4}, {2, 1, "~Name suchen          F4"}, {2, "F4", "Suchen"}},
      {C::kOptions, {kKeyF5}, {2, 2, "Such~optionen         F5"}, {}, options},
      {C::kRoads, {kKeyF6, kKeyCtrlF6}, {2, 3, u8"S~traßenverbindungen  F6"_cp}, {3, "F6", u8"Straßen"_cp}, roads},
      {C::kInformation, {kKeyF7, kKeyCtrlF7}, {2, 4, "~Informationen        F7"}, {4, "F7", "Informationen"},
       information},
      {C::kTakeStart, {}, {2, 5, u8"~Startort übernehmen"_cp}, {}, options_.offerStart},
      {C::kTakeDestination, {}, {2, 6, u8"~Zielort übernehmen"_cp}, {}, options_.offerDestination},
      {C::kFirst, {kKeyHome, kKeyHomeE0, kKeyCtrlPgUpE0}, {3, 1, "~Anfang           Pos1"}},
      {C::kPageUp, {kKeyPgUp, kKeyPgUpE0}, {3, 2, "Seite ~zur\x81" "ck     Bild\x18"}},
      {C::kPageDown, {kKeyPgDn, kKeyPgDnE0}, {3, 3, "Seite ~weiter     Bild\x19"}},
      {C::kLast, {kKeyEnd, kKeyEndE0, kKeyCtrlPgDnE0}, {3, 4, "~Ende             Ende"}},
      {C::kLastPosition, {kKeyDel, kKeyDelE0}, {3, 5, "~Letzte Position  Entf"}},
      {C::kUp, {kKeyUp, kKeyUpE0}},
      {C::kDown, {kKeyDown, kKeyDownE0}},
      {C::kPageTop, {kKeyCtrlHomeE0}},
      {C::kPageBottom, {kKeyCtrlEndE0}},
      {C::kBack100, {kKeyAltUp}},
      {C::kForward100, {kKeyAltDown}},
  }};
}

// The order matters: the place count and row numbers come first, since the caches, the prefix
// search and the button rows depend on them. The command table has to wait for the buttons it
// refers to, and Settle must set t_ before the first full Draw.
void LocationIndex::Open() {
  WindowLayout& layout = ctx_.selection.layout;
  ctx_.flags.indexOpen = true;
  count_ = ctx_.selection.places.PlaceCount();
  maxRow_ = MaxRow(tk_);
  // With maxRow_ = 25 the list has rows 0 to 21, so infoRows_ gets 22 entries and the middle is
  // row 11.
  middle_ = (maxRow_ - 3) / 2;
  infoRows_.assign(static_cast<std::size_t>(std::max(0, maxRow_ - 3)), false);
  // Places count from 1, hence one entry more than places; entry 0 stays unused.
  partDetails_.assign(static_cast<std::size_t>(count_) + 1, std::nullopt);
  partRoads_.assign(static_cast<std::size_t>(count_) + 1, std::nullopt);
  cursor_.prefix = std::string_view(options_.prefix).substr(0, kMaxPlaceName);
  p_ = 1;

  const int x = layout.Column(WindowSlot::kLocationIndex);
  OpenWindow(tk_, x, 2, x + 57, maxRow_ - 2, palette::kGreyWindow, "Ortsindex");
  // The text cursor stands after the typed prefix in the cursor row, shown
  // (the window that opened the index may have hidden it).
  if (tk_.activeWindow != nullptr) tk_.activeWindow->ownCursor = true;
  SetCursorShape(tk_, 16, 17);
  ShowCursor(tk_);
  // F6 and F7 are offered while their windows can be opened from here.
  const CommandRows<IndexCommand> rows = Rows();
  rows.AddHints(tk_);
  bar_ = MenuTemplate;
  bar_.alwaysShown = true;
  bar_.buttonMask = 7;
  bar_.menus[0].title = "~System";
  bar_.menus[1].title = "~Karte";
  bar_.menus[2].title = "~Position";
  rows.FillMenus(bar_);
  SetMenuBar(tk_, bar_);
  // Key 0 adds no character: the cursor goes to the first place matching the given prefix, which
  // is shortened until something matches or it is empty.
  if (!cursor_.prefix.empty()) QuickSearch(0);

  findButton_ = NewButton(tk_, kButtonColumn, 4, " Suchen ");
  if (options_.offerStart) startButton_ = NewButton(tk_, kButtonColumn, maxRow_ - 16, "Startort");
  if (options_.offerDestination) destinationButton_ = NewButton(tk_, kButtonColumn, maxRow_ - 11, "Zielort ");
  cancelButton_ = NewButton(tk_, kButtonColumn, maxRow_ - 6, "Abbruch");
  // The caller's side gets the focus if its button exists, otherwise the other side, and the
  // search button when neither is offered.
  Control* focus = isStart_ ? startButton_ : destinationButton_;
  if (focus == nullptr) focus = startButton_ != nullptr ? startButton_ : destinationButton_;
  if (focus == nullptr) focus = findButton_;
  SetFocus(tk_, focus);

  using C = IndexCommand;
  commands_ = rows.Table({{findButton_, C::kFind}, {cancelButton_, C::kClose}, {startButton_, C::kTakeStart},
                          {destinationButton_, C::kTakeDestination}});

  DrawFixedParts();
  Settle();
  Draw(true);
}

void LocationIndex::DrawFixedParts() {
  SetColors(tk_, palette::kPageText);
  for (int y = 0; y <= maxRow_ - 4; ++y) {
    // The middle row has no arrow, and Click likewise ignores the arrow column there.
    if (y == middle_) continue;
    WriteAt(tk_, kScrollColumn, y, std::string(1, y < middle_ ? '\x18' : '\x19'));
  }
  WriteAt(tk_, kButtonColumn, 0, "ABCDEFGHIJKLM");
  WriteAt(tk_, kButtonColumn, 1, "NOPQRSTUVWXYZ");
  // A click on this row clears the typed prefix.
  WriteAt(tk_, kButtonColumn, 2, std::string("<") + std::string(u8"────────────"_cp));
}

// Draws one list row and records its information mark. The cursor row is written in three pieces
// so that the typed characters stand out after the junction prefix, which the quick search skips.
// With a junction prefix of 3 characters and 2 typed ones, columns 1 to 3 have the cursor colour,
// 4 and 5 the prefix colour, and 6 to 41 the cursor colour again.
void LocationIndex::DrawNameRow(int row, PlaceId k, bool cursorRow) {
  const ShortStr<kMaxPlaceName> name = ctx_.selection.places.DisplayNameOf(k);
  const std::string_view text = name.view();
  if (!cursorRow) {
    SetColors(tk_, palette::kPageText);
    WriteAt(tk_, 1, row, PadTo(text, kNameColumns));
  } else {
    const ShortStr<kMaxPlaceName> stripped = StripJunctionPrefix(text);
    const std::size_t k0 = text.size() - stripped.size();  // characters of the junction prefix
    // The typed prefix can be longer than what is left of the name, so it is limited before substr
    // and the column sums use it.
    const std::size_t typed = std::min(cursor_.prefix.size(), text.size() - k0);
    SetColors(tk_, palette::kPageListCursor);
    if (k0 > 0) WriteAt(tk_, 1, row, text.substr(0, k0));
    SetColors(tk_, palette::kPageListPrefix);
    if (typed > 0) WriteAt(tk_, 1 + static_cast<int>(k0), row, text.substr(k0, typed));
    SetColors(tk_, palette::kPageListCursor);
    WriteAt(tk_, 1 + static_cast<int>(k0 + typed), row,
            PadTo(text.substr(k0 + typed), kNameColumns - static_cast<int>(k0 + typed)));
  }
  // The columns the name leaves free say what tells a part of a town or
  // junction apart from the others of its name.
  const std::string& detail = PartDetail(k);
  // One blank separates name and detail, and at least two columns must remain. A name of 20
  // characters puts the detail in columns 22 to 41, cut to 20 characters.
  if (!detail.empty() && text.size() + 2 < static_cast<std::size_t>(kNameColumns)) {
    const int column = 1 + static_cast<int>(text.size()) + 1;
    SetColors(tk_, palette::kPageListDetail);
    WriteAt(tk_, column, row, std::string_view(detail).substr(0, static_cast<std::size_t>(kNameColumns + 1 - column)));
  }
  const bool info = ctx_.hasInformationPage && ctx_.hasInformationPage(text);
  SetColors(tk_, palette::kPageText);
  WriteAt(tk_, kInfoColumn, row, info ? "i" : " ");
  infoRows_[static_cast<std::size_t>(row)] = info;
}

// The roads of a part's connections, each name once, in slot order.
const std::string& LocationIndex::PartRoads(PlaceId k) {
  // Filled on first use and then returned as stored, because both drawing and the comparison with
  // neighbouring parts ask for it.
  std::optional<std::string>& cached = partRoads_[k];
  if (cached) return *cached;
  cached.emplace();
  std::string& roads = *cached;
  PlaceNames names;
  ctx_.selection.places.NamesOf(k, names);
  for (std::size_t i = 0; i < names.roadCount; ++i) {
    const std::string_view road = names.roads[i].view();
    // An unnamed road counts as seen and is left out. Slots holding A1, B2, A1 give "A1, B2".
    bool seen = road.empty();
    for (std::size_t j = 0; j < i && !seen; ++j) seen = names.roads[j].view() == road;
    if (seen) continue;
    if (!roads.empty()) roads += ", ";
    roads += road;
  }
  return roads;
}

// For a place whose stored name has a '$' (a part of a town or junction):
// the roads that meet there; where they do not tell it from another part of
// its name, or it has no named road, also the part's own mark after the '$'.
// Empty for every other place.
const std::string& LocationIndex::PartDetail(PlaceId k) {
  std::optional<std::string>& detail = partDetails_[k];
  if (detail) return *detail;
  // Storing the empty text first means that a place without '$' is also looked up only once.
  detail.emplace();
  PlaceNames own;
  ctx_.selection.places.NamesOf(k, own);
  const std::size_t dollar = own.name.view().find('$');
  if (dollar == std::string_view::npos) return *detail;
  const std::string& roads = PartRoads(k);
  // The other parts of the name stand next to it in index order.
  const ShortStr<kMaxPlaceName> name = ctx_.selection.places.DisplayNameOf(k);
  // Without roads the mark is needed in any case. Otherwise the search runs outwards in both
  // directions and stops at the first different display name, or as soon as a part with the same
  // road text is found.
  bool shared = roads.empty();
  for (int step : {-1, 1}) {
    for (int j = k + step; !shared && j >= 1 && j <= count_; j += step) {
      const PlaceId other = static_cast<PlaceId>(j);
      if (!(ctx_.selection.places.DisplayNameOf(other) == name)) break;
      shared = PartRoads(other) == roads;
    }
  }
  *detail = roads;
  // A part with roads "A1, B2" that another part shares becomes "A1, B2 (x)" for a mark x; without
  // roads it is just "(x)". A '+' at the end of the mark is not shown.
  if (shared) {
    std::string_view mark = own.name.view().substr(dollar + 1);
    if (LastChar(mark) == '+') mark.remove_suffix(1);
    *detail += (roads.empty() ? "" : " ") + std::string("(") + std::string(mark) + ")";
  }
  return *detail;
}

// Repaints the whole list only when the top row changed. Otherwise the cursor row is drawn again
// for its colours and prefix, and the row the cursor left returns to plain text.
void LocationIndex::Draw(bool full) {
  const bool topChanged = full || t_ != previousT_;
  for (int r = 0; r <= maxRow_ - 4; ++r) {
    const int i = t_ + r;
    if (i > count_) {
      if (topChanged) {
        SetColors(tk_, palette::kPageText);
        // 42 blanks cover the name columns and the information mark behind them.
        WriteAt(tk_, 1, r, Spaces(42));
      }
      // Cleared so that Click cannot ask for information on a place past the end.
      infoRows_[static_cast<std::size_t>(r)] = false;
      continue;
    }
    if (i == p_) DrawNameRow(r, static_cast<PlaceId>(i), true);
    else if (topChanged || i == previousP_) DrawNameRow(r, static_cast<PlaceId>(i), false);
  }
  SetColors(tk_, palette::kPageText);
  GotoXY(tk_, static_cast<int>(cursor_.prefix.size()) + 1, p_ - t_);
}

void LocationIndex::Close() {
  RemoveMenuBar(tk_);
  while (FocusedControl(tk_) != nullptr) DropControl(tk_);
  // The column is read while the window still exists, since the user may have moved it. No row is
  // stored: Open always starts at row 2.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetWindowRect(tk_, x1, y1, x2, y2);
  ctx_.selection.layout.StoreColumn(WindowSlot::kLocationIndex, static_cast<std::uint8_t>(x1));
  ctx_.flags.indexOpen = false;
  // Closing shows the cursor again only if it was shown before.
  HideCursor(tk_);
  CloseWindow(tk_);
}

// Lends p_ to the quick search and takes the result back, so cursor_.place counts only during this
// call. A refused character leaves the place, and so p_, as it was.
void LocationIndex::QuickSearch(std::uint16_t key) {
  cursor_.place = static_cast<PlaceId>(std::clamp(p_, 1, std::max(1, count_)));
  IndexQuickSearch(ctx_.selection.places, cursor_, key);
  p_ = cursor_.place;
}

// Must run before the event is handled, as Draw and kLastPosition rely on these copies. After a
// jump from 100 to 500, the next event finds lastPosition_ = 100 and previousP_ = 500; if it is
// kLastPosition, the cursor returns to 100, and using it again goes back to 500.
void LocationIndex::Prepare() {
  lastPosition_ = previousP_;
  previousT_ = t_;
  previousP_ = p_;
  previousPrefix_ = cursor_.prefix;
}

// The command table comes first, so its keys never reach the quick search. Remaining keys go there
// even when they are no characters; the search then repeats with the unchanged prefix.
EventUse LocationIndex::Handle(Event& ev) {
  if (const std::optional<IndexCommand> command = commands_.Find(ev)) {
    Do(*command);
    return EventUse::kTaken;
  }
  // The keys and items of windows that cannot be opened do nothing.
  if (commands_.Holds(ev)) return EventUse::kTaken;
  switch (ev.kind) {
    case evKey: QuickSearch(ev.code); return EventUse::kTaken;
    case evMouse: Click(ev.x, ev.y); return EventUse::kTaken;
    case evWheel: MoveTo(p_ + WheelLines(ev)); return EventUse::kTaken;
    case evCloseBox: closing_ = true; return EventUse::kTaken;
    case evMenu:
    case evButton: return EventUse::kTaken;
    default: return EventUse::kPass;
  }
}

// The choice takes effect once Settle sees closing_ after this event; until then the window stays
// open.
void LocationIndex::Take(bool asStart, PlaceId k) {
  isStart_ = asStart;
  result_ = k;
  closing_ = true;
}

void LocationIndex::TakeInformation(PlaceId k) {
  if (ctx_.flags.placeInfoOpen) {
    // Opened from the information window: the place goes back there at once.
    Take(true, k);
    Event done;
    done.kind = evInputDone;
    done.flag = 0;
    // An input-done event with flag 0 is what PlaceLineEvent treats as a line left with Return.
    PendingEvent(tk_) = done;
    return;
  }
  const PlaceWindows* s = services();
  if (s == nullptr) return;
  const std::string name = ctx_.selection.places.DisplayNameOf(k).str();
  if (s->placeInformationAtOnce) {
    // The window starts at once with the place; the index then moves to the
    // page the user left last.
    const std::string left = s->placeInformationAtOnce(name);
    // The page of the entry's own name leaves the cursor on the entry: the
    // parts of a town share its page, and a search for the name would go
    // to the first of them.
    if (left == name) return;
    // The old prefix is kept for comparison: when the name left last equals it, no search runs and
    // the cursor stays. Otherwise key 0 shortens the new prefix until a place matches.
    const ShortStr<kMaxPlaceName> before = cursor_.prefix;
    cursor_.prefix = std::string_view(left).substr(0, kMaxPlaceName);
    if (cursor_.prefix != before) QuickSearch(0);
  } else if (s->placeInformation) {
    s->placeInformation(name);
  }
}

void LocationIndex::Do(IndexCommand command) {
  using C = IndexCommand;
  const PlaceWindows* s = services();
  // One less than the number of visible rows, so paging keeps one row in view, and t_ + page is
  // the bottom row.
  const int page = maxRow_ - 4;
  switch (command) {
    case C::kUp: MoveTo(p_ - 1); break;
    case C::kDown: MoveTo(p_ + 1); break;
    case C::kPageUp: MoveTo(p_ - page); break;
    case C::kPageDown: MoveTo(p_ + page); break;
    case C::kFirst: MoveTo(1); break;
    case C::kLast: MoveTo(count_); break;
    case C::kPageTop: MoveTo(t_); break;
    case C::kPageBottom: MoveTo(t_ + page); break;
    case C::kBack100: MoveTo(p_ - 100); break;
    case C::kForward100: MoveTo(p_ + 100); break;
    // Before there is an earlier position the value is -1, and the command goes to the first
    // place.
    case C::kLastPosition: MoveTo(lastPosition_ < 0 ? 1 : lastPosition_); break;
    case C::kClose: closing_ = true; break;
    case C::kQuit:
      // Without services nobody is asked. The request is set in the shared context, where Settle
      // finds it.
      if (s == nullptr || !QuitDeclined(*s)) ctx_.quitRequested = true;
      break;
    case C::kHelp:
      if (tk_.help) tk_.help(tk_, kKeyF1, "Index", 0);
      break;
    case C::kOverview:
      if (tk_.help) tk_.help(tk_, kKeyShiftF1, "", overview::kLocationIndex);
      break;
    case C::kFind:
      if (const PlaceId found = FindPlaceDialog(tk_, ctx_); found != 0) MoveTo(found);
      break;
    // Called without a check, like programInfo below: Rows enables these commands only when the
    // service is set.
    case C::kOptions: s->searchOptions(); break;
    case C::kRoads:
      // The roads of the entry's own place record: the parts of a town or
      // junction share their name, so the name alone would find the first.
      if (count_ == 0) break;
      if (s->roadConnectionsOfPlace) s->roadConnectionsOfPlace(static_cast<PlaceId>(p_));
      else s->roadConnections(ctx_.selection.places.DisplayNameOf(static_cast<PlaceId>(p_)).view());
      break;
    case C::kInformation:
      if (count_ > 0) TakeInformation(static_cast<PlaceId>(p_));
      break;
    case C::kProgramInfo: s->programInfo(); break;
    case C::kTakeStart:
      if (count_ > 0) Take(true, static_cast<PlaceId>(p_));
      break;
    case C::kTakeDestination:
      if (count_ > 0) Take(false, static_cast<PlaceId>(p_));
      break;
  }
}

// Coordinates are those of the window's text area. Clicks beside the known columns do nothing, and
// a click on a blank row below the list ends on the last place through Settle.
void LocationIndex::Click(int x, int y) {
  const int lastRow = maxRow_ - 4;
  if (x >= 2 && x <= 40 && y >= 0 && y <= lastRow) {
    MoveTo(t_ + y);
  } else if (x == kScrollColumn && y >= 0 && y < middle_) {
    // The row next to the middle goes back one place; testing it first also avoids dividing by 0
    // when middle_ is 1. With middle_ = 11, row 0 gives entry 0 (-10000) and row 5 gives 5 * 20 /
    // 10 = 10 (-150).
    const int step = y == middle_ - 1 ? -1 : ScrollStepTable[static_cast<std::size_t>(y * 20 / (middle_ - 1))];
    MoveTo(p_ + step);
  } else if (x == kScrollColumn && y > middle_ && y <= lastRow) {
    // The quotient stays below 20, so the index lies in 21 to 40. With maxRow_ = 25, row 12 gives
    // 21 (one place) and row 21 gives 9 * 20 / 10 + 21 = 39 (10000 places).
    const int index = (y - middle_ - 1) * 20 / (lastRow - middle_) + 21;
    MoveTo(p_ + ScrollStepTable[static_cast<std::size_t>(index)]);
  } else if (x == kInfoColumn && y >= 0 && y <= lastRow && infoRows_[static_cast<std::size_t>(y)]) {
    TakeInformation(static_cast<PlaceId>(t_ + y));
  } else if (x >= kButtonColumn && x <= kAlphabetLast && (y == 0 || y == 1)) {
    // Turns the cell into its letter: column 45 in row 0 gives 65, 'A', and column 57 in row 1
    // gives 13 + 57 + 20 = 90, 'Z'. The search with key 0 follows because the letter is already
    // appended.
    cursor_.prefix.push_back(static_cast<char>(y * 13 + x + 20));
    QuickSearch(0);
  } else if (x >= kButtonColumn && x <= kAlphabetLast && y == 2) {
    cursor_.prefix.clear();
  }
}

// P limited to the index, the top row from it; true when the window closes.
bool LocationIndex::Settle() {
  // The lower bound wins for an empty index, leaving p_ at 1 with no place behind it; commands
  // that use a place therefore check count_.
  p_ = std::clamp(p_, 1, std::max(1, count_));
  // Keeps the cursor in the middle row except near the ends. With maxRow_ = 25 and 1000 places, p_
  // = 500 gives t_ = 489, p_ = 995 gives 979 so that place 1000 is in the bottom row, and p_ = 5
  // gives 1.
  t_ = std::max(1, std::min(p_ - middle_, count_ - maxRow_ + 4));
  return closing_ || ctx_.quitRequested;
}

PlaceId LocationIndex::Run() {
  Open();
  RunModalLoop(tk_, ModalLoop{
                        .help = [] { return HelpContext{"Index", overview::kLocationIndex}; },
                        .prepare = [this](Event&) { Prepare(); },
                        .handle = [this](Event& ev) { return Handle(ev); },
                        .settle =
                            [this] {
                              if (Settle()) return true;
                              // Compared only after Settle, which may have undone a move past the
                              // end. A change of prefix alone also counts, since it recolours the
                              // cursor row.
                              if (t_ != previousT_ || p_ != previousP_ || cursor_.prefix != previousPrefix_)
                                Draw(false);
                              return false;
                            },
                    });
  Close();
  return result_;
}

}  // namespace

// On entry `isStart` says which button should have the focus; it changes only when a place is
// taken. A result of 0 means the window closed without a choice.
PlaceId LocationIndexWindow(Toolkit& tk, LocationIndexContext& context, const LocationIndexOptions& options,
                            bool& isStart) {
  LocationIndex index(tk, context, options, isStart);
  return index.Run();
}

namespace {

enum class FindCommand { kHelp, kOptions, kPlaceKeyMode, kSpecialCharMode, kSearch, kCancel };

CommandRows<FindCommand> FindRows() {
  using C = FindCommand;
  return DialogRows(C::kHelp, C::kSearch, "Suche starten", C::kCancel,
                    {
                        {C::kOptions, {kKeyF5, kKeyShiftF5}, {}, {kFirstOwnHint, "F5", "Optionen"}},
                        {C::kPlaceKeyMode, {kKeyCtrlO}},
                        {C::kSpecialCharMode, {kKeyCtrlU}},
                    });
}

// The dialog "Ort im Index suchen": a name searched for as in the place
// lines, the place found ends it.
class FindPlace {
 public:
  FindPlace(Toolkit& tk, LocationIndexContext& context)
      : tk_(tk), context_(context), layout_(context.selection.layout), services_(context.selection.services) {}
  PlaceId Run();

 private:
  void Open();
  void Prepare(Event& ev);
  EventUse Handle(Event& ev);
  void Do(FindCommand command);
  void Search();

  Toolkit& tk_;
  LocationIndexContext& context_;
  WindowLayout& layout_;
  const PlaceWindows* services_;
  const CommandRows<FindCommand> rows_ = FindRows();
  CommandTable<FindCommand> commands_;
  Control* line_ = nullptr;
  // Applies to the next key only: Prepare converts that key, then PlaceLineEvent sets the mode
  // back.
  std::uint8_t mode_ = kInputModeNormal;
  PlaceId found_ = 0;
  bool closing_ = false;
};

void FindPlace::Open() {
  const int x = layout_.Column(WindowSlot::kPlaceSearch);
  const int y = layout_.Row(WindowSlot::kPlaceSearch);
  OpenWindow(tk_, x, y, x + 48, y + 6, palette::kDialog, "Ort im Index suchen");
  rows_.AddHints(tk_);
  Control* optionsButton = NewButton(tk_, 5, 5, "Optionen");
  Control* searchButton = NewButton(tk_, 20, 5, "Suche starten");
  SetColors(tk_, palette::kDialog);
  WriteAt(tk_, 9, 3, Spaces(32));
  WriteAt(tk_, 1, 1, "Ort: ");
  SetColors(tk_, palette::kInputField);
  GotoXY(tk_, 6, 1);
  line_ = NewInputLine(tk_, 41, 40, DefaultCharset(), "");
  // Built after the buttons, whose pointers it holds.
  commands_ = rows_.Table({{optionsButton, FindCommand::kOptions}, {searchButton, FindCommand::kSearch}});
}

// An empty line searches nothing; a name not found keeps the dialog.
void FindPlace::Search() {
  const std::string text = line_->Input().text;
  if (text.empty()) return;
  // Hidden while the search shows its status, and shown again only if the dialog goes on.
  HideCursor(tk_);
  const PlaceId place =
      SearchPlaceWithStatus(tk_, context_.selection, text, {.left = 9, .row = 3, .width = 32, .messageColumn = 14});
  if (place != 0) {
    found_ = place;
    closing_ = true;
    return;
  }
  ShowCursor(tk_);
  SetFocus(tk_, line_);
}

// Changes the key before Handle sees it, because Handle already ends the mode. A stored place name
// is inserted only while the input line has the focus.
void FindPlace::Prepare(Event& ev) {
  if (ev.kind != evKey) return;
  if (mode_ == kInputModeSpecialChar) SpecialChar(ev);
  else if (mode_ == kInputModePlaceKey && FocusedControl(tk_) == line_)
    InsertPlaceKey(tk_, line_, ev, context_.placeKeys);
}

void FindPlace::Do(FindCommand command) {
  switch (command) {
    case FindCommand::kHelp: break;
    case FindCommand::kOptions:
      // This command has no availability condition in FindRows, so a missing service is checked
      // here.
      if (services_ != nullptr && services_->searchOptions) services_->searchOptions();
      break;
    case FindCommand::kPlaceKeyMode: mode_ = SetInputMode(tk_, kInputModePlaceKey); break;
    case FindCommand::kSpecialCharMode: mode_ = SetInputMode(tk_, kInputModeSpecialChar); break;
    case FindCommand::kSearch: Search(); break;
    case FindCommand::kCancel: closing_ = true; break;
  }
}

// Keys outside the table leave the input modes and go to the line.
EventUse FindPlace::Handle(Event& ev) {
  if (const std::optional<FindCommand> command = commands_.Find(ev)) {
    Do(*command);
    return EventUse::kTaken;
  }
  return PlaceLineEvent(tk_, ev, mode_, closing_, [this] { Search(); });
}

PlaceId FindPlace::Run() {
  Open();
  mode_ = SetInputMode(tk_, kInputModeNormal);
  RunModalLoop(tk_, ModalLoop{.help = [] { return HelpContext{"Ort suchen", overview::kIndexSearch}; },
                              .prepare = [this](Event& ev) { Prepare(ev); },
                              .handle = [this](Event& ev) { return Handle(ev); },
                              .settle = [this] { return closing_ || context_.quitRequested; }});
  // The mark is in the corner of the screen, not in the dialog, and would remain if the dialog
  // closed in the middle of a mode.
  SetInputMode(tk_, kInputModeNormal);
  CloseDialogWindow(tk_, PositionAt(layout_, WindowSlot::kPlaceSearch));
  return found_;
}

}  // namespace

// Shares the caller's context, so a quit request ends both this dialog and the index.
PlaceId FindPlaceDialog(Toolkit& tk, LocationIndexContext& context) {
  FindPlace dialog(tk, context);
  return dialog.Run();
}

}  // namespace kw
