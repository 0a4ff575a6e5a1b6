// The question asked before the program ends.
#pragma once

#include "settings/settings.h"

namespace kw {

struct Toolkit;

// "Programm beenden ?": true when the user confirms.
bool ConfirmQuit(Toolkit& tk, WindowLayout& layout);

}  // namespace kw
