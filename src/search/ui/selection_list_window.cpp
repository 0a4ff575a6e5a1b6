/*
 * Turns a typed query into a place: a single match or none is answered at once, while several
 * candidates go to a list window. List and table are tied by position alone, item k showing slot
 * k, and the list reports 1-based numbers, so the way back to a slot subtracts one. Narrowing
 * changes the table in place, after which the old list control no longer fits and is dropped and
 * rebuilt. The control calls name no window, so the restriction window has to be closed again
 * before the list goes on.
 */
#include "search/ui/selection_list_window.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/services.h"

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
  // At most MaxRow - 4 places are visible at once: with MaxRow 24 and 30 places the list shows 20.
  const int rows = std::min(count, MaxRow(tk) - 4);
  SetColors(tk, 14, 3);
  ControlPtr listOwner = NewList(tk, count);
  // The raw pointer serves to fill the list; ownership goes to ShowList, so every item is set
  // before that call.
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
  SetColors(tk, 15, 3);
}

// The restriction step. Returns true when the table was narrowed (its count
// may then be 0); false leaves it as it was.
bool RestrictSelection(Toolkit& tk, PlaceSelection& sel, CandidateTable& table) {
  const int x = sel.layout.Column(kRestrictionPosition);
  const int y = sel.layout.Row(kRestrictionPosition);
  OpenWindow(tk, x, y, x + 50, y + 5, 15, 3, u8"Ortsauswahl einschränken"_cp);
  // Without the service F5 gets no hint and the key is swallowed. sel.options is a reference read
  // only when the table is narrowed, so switches changed behind F5 in that same object count at
  // once.
  const bool optionsOffered = sel.services != nullptr && sel.services->searchOptions;
  AddKeyHint(tk, "F1", "Hilfe", kKeyF1);
  if (optionsOffered) AddKeyHint(tk, "F5", "Optionen", kKeyF5);
  AddKeyHint(tk, "Return", u8"Einschränken"_cp, kKeyReturn);
  AddKeyHint(tk, "Esc", "Abbruch", kKeyEsc);

  CheckMemory(tk, static_cast<std::int64_t>(sizeof(Control)));
  Control box = CheckBoxTemplate();
  box.CheckBox().state = 0;
  box.x = 1;
  box.y = 4;
  Control* check = AddCheckBox(tk, box);
  SetColors(tk, 15, 3);
  WriteAt(tk, 5, 4, u8"gefundene Orte löschen"_cp);
  WriteAt(tk, 1, 1, u8"Zusätzlicher Suchtext:"_cp);
  SetColors(tk, 14, 1);
  GotoXY(tk, 1, 2);
  Control* line = NewInputLine(tk, 41, 40, DefaultCharset(), "");

  bool accepted = false;
  for (;;) {
    Event ev;
    GetEvent(tk, ev);
    // Either control may end the step, with flag 0 for acceptance; Esc and the close box leave
    // accepted false.
    if (ev.kind == evInputDone || ev.kind == evCheckDone) {
      accepted = ev.flag == 0;
      break;
    }
    if (ev.kind == evCloseBox) break;
    if (ev.kind == evKey) {
      if (ev.code == kKeyF1) {
        if (tk.help) tk.help(tk, ev.code, u8"Ortsliste einschränken"_cp, 0);
        continue;
      }
      if (ev.code == kKeyAltF1) {
        if (tk.help) tk.help(tk, ev.code, "", 0);
        continue;
      }
      if (ev.code == kKeyF5) {
        if (optionsOffered) sel.services->searchOptions();
        continue;
      }
      if (ev.code == kKeyReturn) {
        accepted = true;
        break;
      }
      if (ev.code == kKeyEsc) break;
    }
    DispatchEvent(tk, ev);
  }

  // The tick is read before the controls go. RemoveControl is given no control, so the focus is
  // put on the input line first to get its text; DropControl then takes the one left over.
  const bool deleteMatches = check != nullptr && check->CheckBox().state == 1;
  std::string text;
  SetFocus(tk, line);
  RemoveControl(tk, text);
  DropControl(tk);
  StoreWindowPosition(tk, PositionAt(sel.layout, kRestrictionPosition));
  CloseWindow(tk);
  // Tested only after the window is closed, so that each way out leaves the list window current
  // again.
  if (!accepted || text.empty() || text == "\x1b") return false;
  RestrictCandidates(table, text, deleteMatches, sel.places, sel.options);
  return true;
}

// F6 / Ctrl+F6: the road connections of the list's current place; F7 /
// Ctrl+F7: its information. Nothing while the service is missing.
void OpenForCurrentPlace(Toolkit& tk, PlaceSelection& sel, const CandidateTable& table, std::uint16_t code) {
  // The caller must have checked sel.services, which is used below without a test.
  const bool roads = code == kKeyF6 || code == kKeyCtrlF6;
  const bool information = code == kKeyF7 || code == kKeyCtrlF7;
  if (!roads && !information) return;
  // A window that is open already is not opened on top of itself.
  if (sel.openWindows != nullptr && (roads ? sel.openWindows->connectionsOpen : sel.openWindows->placeInfoOpen))
    return;
  const Control* list = FocusedControl(tk);
  // selected counts from 1: item 3 is slots[2]. A value outside 1 to count has no slot and is
  // ignored.
  if (list == nullptr || list->List().selected < 1 || list->List().selected > table.count) return;
  const std::string name = sel.places.DisplayNameOf(table.slots[static_cast<std::size_t>(list->List().selected - 1)].place).str();
  // The information window starts at once with the place; what it gives
  // back is not used here.
  if (roads && sel.services->roadConnections) sel.services->roadConnections(name);
  if (information && sel.services->placeInformationAtOnce) sel.services->placeInformationAtOnce(name);
}

}  // namespace

int RunSelectionList(Toolkit& tk, PlaceSelection& sel, CandidateTable& table) {
  const int r = MaxRow(tk);
  // The bottom edge is fixed and the window grows upwards with the list: with MaxRow 24, 10 places
  // take rows 12 to 22, and 50 places, cut to 20, take rows 2 to 22.
  const int h = std::min(static_cast<int>(table.count), r - 4);
  const int x = sel.layout.Column(kSelectionListPosition);
  EnableScrollArrows(tk);
  OpenWindow(tk, x, r - 2 - h, x + 45, r - 2, 15, 3, "");
  DisableScrollArrows(tk);
  AddKeyHint(tk, "F1", "Hilfe", kKeyF1);
  AddKeyHint(tk, "Return", "Auswahl", kKeyReturn);
  AddKeyHint(tk, "F4", u8"einschränken"_cp, kKeyF4);
  // F6 and F7 are offered while their windows exist and are not open.
  const bool connectionsOpen = sel.openWindows != nullptr && sel.openWindows->connectionsOpen;
  const bool placeInfoOpen = sel.openWindows != nullptr && sel.openWindows->placeInfoOpen;
  const bool roads = sel.services != nullptr && sel.services->roadConnections && !connectionsOpen;
  const bool information = sel.services != nullptr && sel.services->placeInformationAtOnce && !placeInfoOpen;
  if (roads) AddKeyHint(tk, "F6", u8"Straßen"_cp, kKeyF6);
  // The long label is used while the connections window is open, when the F6 hint is absent.
  if (information) AddKeyHint(tk, "F7", connectionsOpen ? "Information" : "Info", kKeyF7);
  AddKeyHint(tk, "Esc", "Abbruch", kKeyEsc);
  SetColors(tk, 15, 3);
  WriteTitle(tk, AreSubstituteProposals(table) ? std::string(u8"Ersatzvorschläge:"_cp) : FoundTitle(table.count));
  ShowCandidateList(tk, sel, table);

  // Each exit without a choice, be it cancel, close box, quit or an emptied table, returns this
  // -1. listPresent tells the end of the function whether a list control is left to drop.
  int result = -1;
  bool listPresent = true;
  while (!sel.quitRequested) {
    Event ev;
    GetEvent(tk, ev);
    if (ev.kind == evKey) {
      if (ev.code == kKeyF4) {
        if (!RestrictSelection(tk, sel, table)) continue;
        DropControl(tk);
        listPresent = false;
        // With no place left there is nothing to show; a single remaining place still gets a list
        // and must be chosen.
        if (table.count == 0) break;
        SetColors(tk, 14, 3);
        WriteTitle(tk, FoundTitle(table.count));
        ShowCandidateList(tk, sel, table);
        listPresent = true;
        continue;
      }
      if (ev.code == kKeyF1) {
        if (tk.help) tk.help(tk, ev.code, "Ortsliste", 0);
        continue;
      }
      if (ev.code == kKeyAltF1) {
        if (tk.help) tk.help(tk, ev.code, "", 0);
        continue;
      }
      // F6 / F7 (and with Ctrl) open the road connections and the place
      // information of the current item; other keys do nothing here.
      if (listPresent && sel.services != nullptr) OpenForCurrentPlace(tk, sel, table, ev.code);
      continue;
    }
    if (ev.kind == evListChosen) {
      if (ev.flag == 0 && ev.index >= 1 && ev.index <= table.count)
        result = table.slots[static_cast<std::size_t>(ev.index - 1)].place;
      break;
    }
    if (ev.kind == evCloseBox) break;
    if (ev.kind == evScrollArrow) {
      // A scroll arrow becomes a page key, flag 0 for up. Event::Key builds the whole event, so
      // the kind is set afterwards; the event then goes on to the dispatch below.
      const std::uint16_t code = ev.flag == 0 ? CursorBlockForm(kKeyPgUp) : CursorBlockForm(kKeyPgDn);
      ev = Event::Key(code);
      ev.kind = evListScroll;
    }
    if (ev.kind == evDragWindow || ev.kind == evListScroll || ev.kind == evListSelect) DispatchEvent(tk, ev);
  }

  ShowCursor(tk);
  if (listPresent) DropControl(tk);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The window may have been dragged, so its column is read back before it is closed.
  GetWindowRect(tk, x1, y1, x2, y2);
  sel.layout.bytes[kSelectionListPosition] = static_cast<std::uint8_t>(x1);
  CloseWindow(tk);
  return result;
}

int SelectPlace(Toolkit& tk, PlaceSelection& sel, std::string_view query) {
  HideCursor(tk);
  // The caller's "... wird gesucht" is shown before the work begins; the
  // dots follow at most every 50 ms.
  FlushNow(tk);
  auto table = std::make_unique<CandidateTable>();
  const PlaceQuery q = ResolvePlaceQuery(query, sel.places, sel.options, sel.substitutionPath, *table, [&tk] {
    WriteText(tk, ".");
    FlushProgress(tk);
  });
  switch (q.outcome) {
    case PlaceQueryOutcome::kFound: return q.place;
    case PlaceQueryOutcome::kNotFound: return 0;
    case PlaceQueryOutcome::kChoose: break;
  }
  return RunSelectionList(tk, sel, *table);
}

}  // namespace kw
