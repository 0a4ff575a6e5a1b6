// The location index "Ortsindex": every place of the map in index order, with
// a cursor moved by keys, the mouse and a quick search on typed letters, the
// search dialog "Ort im Index suchen", and the buttons that take the place
// under the cursor as start or destination.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "search/place_search.h"
#include "search/ui/selection_list_window.h"
#include "search/ui/window_open_flags.h"
#include "settings/settings.h"

namespace kw {

struct Toolkit;

// Cursor steps of the scroll column, by the row clicked.
extern const std::array<std::int16_t, 41> ScrollStepTable;

// What the index needs from the program.
struct LocationIndexContext {
  // The places, search switches, window positions and the other windows
  // (search options, road connections, place information, program
  // information, the quit question); the search dialog resolves names with it.
  PlaceSelection& selection;
  WindowOpenFlags& flags;
  const PlaceKeys& placeKeys;
  // Set when the user confirms the end of the program in the index.
  bool& quitRequested;
  // Whether the map has an information page for a place name (the "i"
  // column); empty while the map has no information files.
  std::function<bool(std::string_view name)> hasInformationPage{};
};

// Where the index starts and which buttons it offers. `prefix` is a name
// the quick search starts from (empty: place 1).
struct LocationIndexOptions {
  std::string_view prefix;
  bool offerStart = true;
  bool offerDestination = true;
};

// Runs the index until the user leaves it. Returns the place taken (0 when
// none was taken); isStart chooses on entry which button has the focus and
// says on return whether the place was taken as start. Sets and clears
// flags.indexOpen.
PlaceId LocationIndexWindow(Toolkit& tk, LocationIndexContext& context, const LocationIndexOptions& options,
                            bool& isStart);

// The search dialog of the index: resolves a typed name with the place
// selection. The place found, or 0 when the dialog was left without one.
PlaceId FindPlaceDialog(Toolkit& tk, LocationIndexContext& context);

}  // namespace kw
