// The dialog "Orte auf Tasten speichern": the place names stored on the
// letter keys a..z, which Ctrl+O and the letter type into a place line.
#pragma once

#include <cstddef>

#include "search/place_search.h"
#include "search/ui/place_windows.h"
#include "settings/settings.h"

namespace kw {

struct Toolkit;
struct WindowOpenFlags;

struct PlaceKeysContext {
  PlaceKeys& keys;
  WindowLayout& layout;
  // The places, for the name of a place taken in the location index.
  const PlaceNameSource& places;
  // The index is offered while it is not open already.
  const WindowOpenFlags& flags;
  // The location index and the search options; none without services.
  const PlaceWindows* services = nullptr;
};

// Edits the 26 names; Return in a line or "OK" stores all of them, Esc,
// "Abbruch" or the close box leaves them as they were. Returns whether the
// names were stored.
bool EditPlaceKeys(Toolkit& tk, PlaceKeysContext& context);

}  // namespace kw
