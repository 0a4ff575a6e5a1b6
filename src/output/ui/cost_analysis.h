// The window "Kostenanalyse": the cost of the whole route in a distance, a
// time and a fuel share, and its printing.
#pragma once

#include <cstddef>

#include "output/itinerary.h"
#include "settings/settings.h"

namespace kw {

struct Toolkit;

// Shows the analysis of the route list until Esc or the close box; P prints
// it. The window reopens where it was left.
void CostAnalysis(Toolkit& tk, const Itinerary& itinerary, Settings& settings);

// The analysis under its underlined title as one job to the printer command;
// "Drucker ist nicht bereit!" when the printer does not take it. Returns
// whether it was printed.
bool PrintCostAnalysis(Toolkit& tk, const Itinerary& itinerary, const Settings& settings);

}  // namespace kw
