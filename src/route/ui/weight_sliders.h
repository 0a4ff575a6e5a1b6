// The three sliders of the route type (time, distance, cost) with their
// percentages, as the route input window and the continuation dialog show
// them.
#pragma once

#include "settings/settings.h"

namespace kw {

struct Toolkit;
struct Control;

// The percentages of slider positions 0..10: each position's share of their
// sum, rounded to the nearest with halves away from zero; all 0 when every
// slider is at 0. So 3/3/3 gives 33/33/33 and 2/1/0 gives 67/33/0.
RouteWeights WeightsFromSliders(int time, int distance, int cost);

// A slider group of three rows with positions 0..10 at window cell (x, y),
// in the current colours, its knobs set from the weights (divided by 10).
Control* NewWeightSliders(Toolkit& tk, int x, int y, const RouteWeights& weights);

// The weights of the sliders' positions, written as "nnn %" in yellow at
// column `column` of the sliders' three rows; cursor and colours are kept.
RouteWeights ShowWeightPercentages(Toolkit& tk, const Control& sliders, int column);

}  // namespace kw
