// The order the place table is stored in is the location index order of the
// place search: its binary search compares shown names (without '$' suffix
// or trailing '+') with the byte-order tie break on.
#include "kwmap/map_draft.h"
#include "map/place_names.h"
#include "text/text.h"

namespace kw {

int CompareIndexOrder(std::string_view a, std::string_view b) {
  return CompareIndexNames(DisplayNamePart(a), DisplayNamePart(b), true);
}

int CompareStoredNames(std::string_view a, std::string_view b) {
  const int r = CompareIndexOrder(a, b);
  if (r != 0) return r;
  // Places of one town ("Köln+", "Köln$2") show the same name; their stored
  // names keep the order fixed.
  return a == b ? 0 : a < b ? -1 : 1;
}

}  // namespace kw
