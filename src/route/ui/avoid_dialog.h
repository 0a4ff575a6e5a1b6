// The dialog "Straßen meiden": which road classes the route search leaves
// out, ticked in four check boxes.
#pragma once

#include "route/road_avoidance.h"

namespace kw {

struct Toolkit;

// Shows the classes as they are avoided now; on "  OK  " or Return they take
// the ticked states, on Esc, "Abbruch" or the close box they stay. Returns
// whether the user accepted. An installed menu bar is taken off the top row
// while the dialog is open. Its help topic is "Straßen meiden".
bool EditRoadAvoidance(Toolkit& tk, RoadAvoidance& avoid);

}  // namespace kw
