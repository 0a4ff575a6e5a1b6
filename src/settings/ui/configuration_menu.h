// The window "Konfiguration": every settings dialog behind one set of
// buttons and keys, and saving or loading the whole configuration.
#pragma once

#include <cstddef>

#include "settings/settings.h"

namespace kw {

struct Toolkit;
struct ProgramServices;

inline constexpr std::size_t kConfigurationMenuPosition = 40;  // default (5, 4)

// Runs the window until it is closed, or until the screen mode dialog has
// been used from it: then it closes at once and leaves F5 in the pending
// event, so that the route input screen, rebuilt in the new mode, opens it
// again. The dialogs are reached through `services`; a missing one does
// nothing.
void ConfigurationMenu(Toolkit& tk, WindowLayout& layout, const ProgramServices& services);

}  // namespace kw
