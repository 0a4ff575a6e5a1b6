// The quick search of the location index: the typed prefix moves the cursor
// to the first place whose name, after its junction prefix, begins with it.
// Case and accents do not count. Nothing here draws.
#pragma once

#include <cstdint>

#include "search/place_search.h"
#include "text/short_str.h"

namespace kw {

// The cursor of the location index and the prefix typed so far.
struct IndexCursor {
  PlaceId place = 1;
  ShortStr<kMaxPlaceName> prefix;
};

// Applies one key to the prefix and moves the cursor: Backspace drops the
// last character (an empty prefix then puts the cursor on place 1), a
// character 32..254 is appended. A character that no name continues is
// refused: the prefix drops it again and the cursor stays. Key 0 adds
// nothing and shortens a prefix without a match until it matches or is
// empty. Other keys search for the unchanged prefix.
void IndexQuickSearch(const PlaceNameSource& places, IndexCursor& cursor, std::uint16_t key);

}  // namespace kw
