/*
 * Converts between slider positions and route weights and shows the weights beside the sliders.
 * WeightsFromSliders does the arithmetic for ShowWeightPercentages, while NewWeightSliders goes
 * the opposite way when the group is created.
 */
#include "route/ui/weight_sliders.h"

#include <string>

#include "text/text.h"
#include "ui/controls.h"
#include "ui/screen.h"

namespace kw {

namespace {

std::uint8_t Share(int position, int sum) {
  if (sum <= 0 || position <= 0) return 0;
  // Adding half the divisor rounds to nearest in whole numbers: position 1 of sum 8 is 12.5 %, and
  // (200 + 8) / 16 gives 13. Each share is rounded alone, so three shares need not add up to 100.
  return static_cast<std::uint8_t>((position * 200 + sum) / (2 * sum));
}

}  // namespace

RouteWeights WeightsFromSliders(int time, int distance, int cost) {
  const int sum = time + distance + cost;
  return RouteWeights{Share(time, sum), Share(distance, sum), Share(cost, sum)};
}

Control* NewWeightSliders(Toolkit& tk, int x, int y, const RouteWeights& weights) {
  Control* sliders = NewSliderGroup(tk, x, y, 3, 10);
  // The division drops the remainder: 67/33/0 sets 6/3/0, which yields 67/33/0 again.
  MoveSlider(tk, sliders, 0, weights.timePercent / 10);
  MoveSlider(tk, sliders, 1, weights.distancePercent / 10);
  MoveSlider(tk, sliders, 2, weights.costPercent / 10);
  return sliders;
}

RouteWeights ShowWeightPercentages(Toolkit& tk, const Control& sliders, int column) {
  // A row the group does not have counts as position 0.
  const auto at = [&sliders](std::size_t row) {
    return row < sliders.Sliders().positions.size() ? static_cast<int>(sliders.Sliders().positions[row]) : 0;
  };
  const RouteWeights w = WeightsFromSliders(at(0), at(1), at(2));
  const std::uint8_t attr = TextAttr(tk);
  int cx = 0, cy = 0;
  GetXY(tk, cx, cy);
  SetTextColor(tk, kYellow);
  WriteAt(tk, column, sliders.y, LongToStrWidth(w.timePercent, 3) + " %");
  WriteAt(tk, column, sliders.y + 1, LongToStrWidth(w.distancePercent, 3) + " %");
  WriteAt(tk, column, sliders.y + 2, LongToStrWidth(w.costPercent, 3) + " %");
  GotoXY(tk, cx, cy);
  SetTextAttr(tk, attr);
  return w;
}

}  // namespace kw
