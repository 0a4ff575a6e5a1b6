// The column editor "Ausgabekonfiguration": one box per itinerary column on
// a screen of its own, dragged onto the band of the first or the second line
// of an entry or off both to hide it, with bold and underline marks and the
// two preset layouts.
#pragma once

#include "settings/settings.h"

namespace kw {

struct Toolkit;

// Inner rows of the boxes on the bands that stand for the first and the
// second line of an entry.
inline constexpr int kFirstLineRow = 17;
inline constexpr int kSecondLineRow = 21;

// Runs the editor on video page 2 (on a screen mode with fewer pages, on
// another page than the one shown); the table changes only on Return. The
// menu bar installed on entry is taken away meanwhile and installed again.
// Returns true when accepted.
bool EditColumnLayout(Toolkit& tk, ColumnTable& columns);

}  // namespace kw
