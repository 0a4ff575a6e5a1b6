// The remembered window positions of the settings record as the toolkit's
// dialogs take them, and the closing step every dialog shares.
#pragma once

#include <cstddef>

#include "settings/settings.h"
#include "ui/dialogs.h"

namespace kw {

struct Toolkit;

// The pair of `layout` in `slot` (column, row) as a dialog position.
inline WindowPos PositionAt(WindowLayout& layout, WindowSlot slot) {
  return WindowPos{layout.bytes[SlotOffset(slot)], layout.bytes[SlotOffset(slot) + 1]};
}

}  // namespace kw
