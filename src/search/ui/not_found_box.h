// The message "Problem" for a typed place name that leads to no place.
#pragma once

#include <cstddef>

#include "settings/settings.h"

namespace kw {

struct Toolkit;
struct Control;

// Closes the caller's search message window, reports the input line's text
// as not found until the user acknowledges it, and puts the focus back on
// the line.
void NotFoundBox(Toolkit& tk, WindowLayout& layout, Control* inputLine);

}  // namespace kw
