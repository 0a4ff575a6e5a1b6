// The remembered window positions of the settings record as the toolkit's
// dialogs take them, and the closing step every dialog shares.
#pragma once

#include <cstddef>

#include "settings/settings.h"
#include "ui/dialogs.h"

namespace kw {

struct Toolkit;

// The pair of `layout` at `offset` (column, row) as a dialog position.
inline WindowPos PositionAt(WindowLayout& layout, std::size_t offset) {
  return WindowPos{layout.bytes[offset], layout.bytes[offset + 1]};
}

}  // namespace kw
