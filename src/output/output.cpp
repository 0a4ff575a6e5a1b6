/*
 * Sends text either to the screen window or to a byte device, chosen by out.mode, and builds the
 * line that describes the route weights.
 */
#include "output/output.h"

#include "text/cp437.h"

#include "text/text.h"

namespace kw {

// The line end is recognised by its address, not its content, so it must arrive as the kLineEnd
// view itself.
bool Utf8TextBuffer::Write(std::string_view bytes) {
  // OutLine writes kLineEnd itself; a CR LF inside a name stays as it is.
  if (bytes.data() == kLineEnd.data() && bytes.size() == kLineEnd.size())
    bytes_ += '\n';
  else
    bytes_ += Cp437TextToUtf8Bytes(bytes);
  return true;
}

void OutText(Output& out, std::string_view text) {
  if (out.mode == OutputMode::kScreen) {
    if (out.screen != nullptr) out.screen->WriteText(text);
    return;
  }
  if (out.failed || out.device == nullptr) return;
  if (!out.device->Write(text)) out.failed = true;
}

void OutLine(Output& out, std::string_view text) {
  if (out.mode == OutputMode::kScreen) {
    if (out.screen != nullptr) out.screen->WriteLine(text);
    return;
  }
  OutText(out, text);
  OutText(out, kLineEnd);
}

std::string WeightsText(const RouteWeights& weights, int partialRoutes, const RoadAvoidance& avoided) {
  std::string s = LongToStr(weights.timePercent) + "% Zeit, " + LongToStr(weights.distancePercent) +
                  "% Strecke, " + LongToStr(weights.costPercent) + "% Kosten";
  // The limit is applied before the avoided road classes are added, so those are never cut off.
  if (s.size() > 54) s.resize(54);
  if (partialRoutes > 1) {
    s += " mit Zwischenziel";
    if (s.size() > 54) s.resize(54);
  }
  if (avoided.Any()) s += "; " + AvoidanceText(avoided);
  return s;
}

}  // namespace kw
