// The order the place table is stored in is the location index order of the
// place search, with the byte-order tie break on, so that distinct names
// never compare equal.
#include "kwmap/map_draft.h"
#include "search/text.h"

namespace kw {

int CompareIndexOrder(std::string_view a, std::string_view b) {
  return CompareIndexNames(a, b, true);
}

}  // namespace kw
