// The dialog "Ausgabeoptionen": the three switches that decide how the
// itinerary is assembled and shown.
#pragma once

#include <cstddef>

#include "settings/settings.h"

namespace kw {

struct Toolkit;

// Edits `options` in a copy; they change only when the dialog is accepted.
// The window opens at its remembered position in `layout` and stores it back.
// Returns true when accepted.
bool EditOutputOptions(Toolkit& tk, OutputOptions& options, WindowLayout& layout);

}  // namespace kw
