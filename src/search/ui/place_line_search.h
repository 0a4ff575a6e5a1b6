// The search for a place typed into an input line, as the windows with a
// place line run it: under a message that says the place is being searched
// for, and with the answer when no place is found.
#pragma once

#include <string_view>

#include "search/ui/selection_list_window.h"
#include "settings/settings.h"

namespace kw {

struct Toolkit;
struct Control;

// Searches the text of `line` under a message window `message` ("Startort
// wird gesucht"): the place found (the message closed), or 0 when the user
// goes on editing the line - no place answers (the box "Problem" names the
// text) or the selection list was left; the line has the focus then.
int SearchPlaceOfLine(Toolkit& tk, PlaceSelection& selection, WindowLayout& layout, Control* line,
                      std::string_view message);

// A row of a search window that tells the state of the search: `width`
// cells from column `left` on window row `row`; "Ort wird gesucht" starts at
// column `messageColumn`.
struct SearchStatusField {
  int left = 0;
  int row = 0;
  int width = 0;
  int messageColumn = 0;
};

// Searches `text` with "Ort wird gesucht" in the field (the progress dots
// follow it): the place taken (the field cleared), or 0. When no place was
// taken, the field shows "Ort nicht gefunden" (no place answers) or is
// cleared (the list was left), and the colours are the input line's again.
PlaceId SearchPlaceWithStatus(Toolkit& tk, PlaceSelection& selection, std::string_view text,
                              const SearchStatusField& field);

}  // namespace kw
