// The itinerary and the cost analysis as text: header and entries of a saved
// or printed route, and the lines of the cost analysis.
#pragma once

#include <cstdint>

#include "output/itinerary.h"
#include "output/line_layout.h"
#include "output/output.h"
#include "settings/settings.h"

namespace kw {

// The three header lines and the empty line of a saved or printed route;
// the two place names are underlined and bold on the printer.
void WriteRouteHeader(Output& out, const Itinerary& it, const PlaceReader& places, const RouteWeights& weights,
                      const PrinterCodes& printer);

// Header and every entry of the display list.
void WriteRoute(Output& out, const Itinerary& it, const PlaceReader& places, const Settings& settings,
                const RouteWeights& weights);

// The cost analysis of the route list: distance, time and fuel shares and
// their total. On the printer the rule under the subtotals is drawn with the
// underline codes.
void WriteCostAnalysis(Output& out, const Itinerary& it, const CostFactors& costs, const PrinterCodes& printer);

// Driving time of the whole trip in 1/100 minute, with the pauses entered on
// continuing: the time of the last entry of the route list, plus that of the
// last place of every day ended by an overnight stay entered on continuing
// (the time counts from 0 again after such a stay).
std::int64_t TripTime(const Itinerary& it);

// The device-select character of a PC printer port. The printer here is a
// command that tells by its exit status whether it took the job, so the
// character is never sent.
inline constexpr char kPrinterSelect = 17;
inline constexpr char kFormFeed = 12;

// Ends a print with a form feed when formFeedAfterPrint is on.
void EndPrint(Output& out, bool formFeedAfterPrint);

// The cost analysis as printed: the underlined title, an empty line, the
// analysis and the form feed when asked for.
void WritePrintedCostAnalysis(Output& out, const Itinerary& it, const CostFactors& costs,
                              const PrinterCodes& printer, bool formFeedAfterPrint);

}  // namespace kw
