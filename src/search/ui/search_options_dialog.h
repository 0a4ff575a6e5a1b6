// The dialog "Suchoptionen": six check boxes for the switches that steer
// every place search.
#pragma once

#include <cstddef>

#include "settings/settings.h"

namespace kw {

struct Toolkit;

// Shows the switches as they are; on "  OK  " or Return they take the
// ticked states, on Esc, "Abbruch" or the close box they stay as they were.
// Returns whether the user accepted. An installed menu bar is taken off the
// top row while the dialog is open.
bool EditSearchOptions(Toolkit& tk, SearchOptions& options, WindowLayout& layout);

}  // namespace kw
