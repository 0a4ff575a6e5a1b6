/*
 * Shows a running route search in a small window and turns Esc into a cancel request.
 * RouteSearchOnScreen passes the window object to RouteSearch as its observer, and the search
 * reports its progress through the overridden methods. Hint and cost share row kHintRow: the hint
 * is centred and the cost starts at column 0, so the two can stand side by side.
 */
#include "route/ui/progress_window.h"

#include <string>

#include "map/place_names.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

constexpr int kHintRow = 3;

void Centred(Toolkit& tk, int row, std::string_view text) {
  GotoXY(tk, 0, row);
  WriteCentred(tk, text);
}

}  // namespace

void RouteProgressWindow::SearchStarted(PlaceId start, PlaceId destination) {
  start_ = start;
  HideMouse(tk_);
  DisableCloseBox(tk_);
  const int r = MaxRow(tk_);
  OpenWindow(tk_, 15, r - 7, 65, r - 4, palette::kGreyWindow, "");
  open_ = true;
  Centred(tk_, 0, "Weg wird bestimmt");
  Centred(tk_, 1, "von " + ReadDisplayName(map_, start).str());
  Centred(tk_, 2, "nach " + ReadDisplayName(map_, destination).str());
  EnableCloseBox(tk_);
  FlushNow(tk_);
}

void RouteProgressWindow::SettlingStarted() {
  Centred(tk_, kHintRow, "<ESC> Abbruch");
  GotoXY(tk_, 0, kHintRow);
  FlushNow(tk_);
}

// Takes at most one event per call, and returns false at once when KeyPressed reports nothing. An
// event that is no key is read and dropped; the help keys open their topic and let the search go
// on.
bool RouteProgressWindow::CancelRequested() {
  if (!KeyPressed(tk_)) return false;
  Event ev;
  PollEvent(tk_, ev);
  if (ev.kind != evKey) return false;
  if (ev.code == kKeyEsc) {
    // Twelve blanks centred over the hint.
    Centred(tk_, kHintRow, std::string(12, ' '));
    return true;
  }
  if (ev.code == kKeyF1 && tk_.help) tk_.help(tk_, ev.code, "Berechnung", 0);
  if (ev.code == kKeyAltF1 && tk_.help) tk_.help(tk_, ev.code, "", 0);
  return false;
}

// The count reaches the screen through CancelRequested's poll, which
// flushes at most every 50 ms.
void RouteProgressWindow::PlaceSettled(PlaceId, std::int32_t cost) {
  GotoXY(tk_, 0, kHintRow);
  // Cost is cut to whole hundreds: 12345 shows as 123.
  WriteText(tk_, LongToStr(cost / 100));
}

void RouteProgressWindow::DestinationUnreachable(PlaceId destination) {
  ShowMessage(tk_, kMessageError, "Ort ist nicht erreichbar");
  // The constructor that takes the state sets both pointers, so testing state_ covers speeds_ too.
  // With the two-argument constructor the extra line is left out.
  if (state_ != nullptr && AvoidingMakesUnreachable(state_->graph, *speeds_, state_->avoid, start_, destination))
    Centred(tk_, 2, u8"(nur über gemiedene Straßen)"_cp);
  WaitOneEvent(tk_, "Ort nicht erreichbar");
  CloseWindow(tk_);
}

void RouteProgressWindow::SearchFinished(bool) {
  if (open_) CloseWindow(tk_);
  open_ = false;
  ShowMouse(tk_);
}

bool RouteSearchOnScreen(Toolkit& tk, MapFile& map, const Settings& settings, const RouteWeights& weights,
                         RouteState& state, PlaceId start, PlaceId destination) {
  RouteProgressWindow window(tk, map, state, settings.speeds);
  return RouteSearch(map, settings, weights, state, start, destination, window);
}

}  // namespace kw
