// The place selection on the screen: a typed name becomes one place, through
// the exact lookup, the scored scan of the whole map and, when several places
// answer, the list window "Es wurden N Orte gefunden:" with its restriction
// step "Ortsauswahl einschränken".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "search/place_search.h"
#include "search/substitution.h"
#include "search/ui/place_windows.h"
#include "search/ui/window_open_flags.h"
#include "settings/settings.h"

namespace kw {

struct Toolkit;

// What a selection needs from the program: the places, the search switches,
// the substitution file, the window positions and the flag that ends the
// list.
struct PlaceSelection {
  const PlaceNameSource& places;
  const SearchOptions& options;
  // The map's text-substitution rules (a path: the file read at each use).
  SubstitutionSource substitutions;
  WindowLayout& layout;
  // Set when another window has confirmed the end of the program; the list
  // then ends as cancelled.
  const bool& quitRequested;
  // The windows the list opens for its current place (road connections,
  // place information); none without services.
  const PlaceWindows* services = nullptr;
  // Which of the windows that open one another are open; none without it.
  const WindowOpenFlags* openWindows = nullptr;
};

// How SelectPlace resolved a name.
enum class SelectOutcome : std::uint8_t {
  kChosen,    // one place, found at once or chosen in the list
  kNotFound,  // no place answers the query
  kLeft,      // the user left the list without choosing
};

struct SelectedPlace {
  SelectOutcome outcome = SelectOutcome::kNotFound;
  PlaceId place = 0;  // kChosen: the place
};

// Resolves `query` into a place. While the map is scanned, ten progress dots
// are written at the cursor of the current output window (the caller's
// "... wird gesucht" message).
SelectedPlace SelectPlace(Toolkit& tk, PlaceSelection& selection, std::string_view query);

// The list window over a candidate table of at least two places, with the
// restriction step on F4: the place chosen, or -1.
int RunSelectionList(Toolkit& tk, PlaceSelection& selection, CandidateTable& table);

}  // namespace kw
