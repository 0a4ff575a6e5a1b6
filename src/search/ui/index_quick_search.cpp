#include "search/ui/index_quick_search.h"

#include "map/place_names.h"
#include "text/text.h"
#include "ui/keys.h"

namespace kw {

namespace {

// Whether place k's name, without its junction prefix, begins with `prefix`
// by collation weight (no tie-break between case and accent forms).
bool BeginsWith(const PlaceNameSource& places, PlaceId k, std::string_view prefix) {
  const ShortStr<kMaxPlaceName> name = places.DisplayNameOf(k);
  ShortStr<kMaxPlaceName> stripped = StripJunctionPrefix(name.view());
  stripped.resize(prefix.size());
  return CompareCollated(prefix, stripped.view(), false) == 0;
}

}  // namespace

void IndexQuickSearch(const PlaceNameSource& places, IndexCursor& cursor, std::uint16_t key) {
  ShortStr<kMaxPlaceName>& prefix = cursor.prefix;
  if (key == kKeyBackspace && !prefix.empty()) prefix.resize(prefix.size() - 1);
  else if (key >= 32 && key <= 254) prefix.push_back(static_cast<char>(key));
  const int count = places.PlaceCount();
  for (;;) {
    if (prefix.empty()) {
      if (key == kKeyBackspace) cursor.place = 1;
      return;
    }
    if (count == 0) return;
    // Binary search over the index order for any place with the prefix.
    int lo = 1;
    int hi = count;
    int mid = 0;
    int c = 0;
    do {
      mid = (lo + hi) / 2;
      const ShortStr<kMaxPlaceName> name = places.DisplayNameOf(static_cast<PlaceId>(mid));
      ShortStr<kMaxPlaceName> stripped = StripJunctionPrefix(name.view());
      stripped.resize(prefix.size());
      c = CompareCollated(prefix.view(), stripped.view(), false);
      if (c > 0) lo = mid + 1;
      else hi = mid - 1;
    } while (lo <= hi && c != 0);
    if (c != 0) {
      prefix.resize(prefix.size() - 1);
      if (key == 0) continue;
      return;
    }
    // Back to the first place with the prefix; a single letter jumps 50
    // places at a time while the place 50 back still has it.
    do {
      if (prefix.size() == 1 && mid - 50 > 0 && BeginsWith(places, static_cast<PlaceId>(mid - 50), prefix.view()))
        mid -= 50;
      --mid;
    } while (mid != 0 && BeginsWith(places, static_cast<PlaceId>(mid), prefix.view()));
    cursor.place = static_cast<PlaceId>(mid + 1);
    return;
  }
}

}  // namespace kw
