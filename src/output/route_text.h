// The itinerary and the cost analysis as text: header and entries of a saved
// or printed route, and the lines of the cost analysis.
#pragma once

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
// their total.
void WriteCostAnalysis(Output& out, const Itinerary& it, const CostFactors& costs);

// Written first to the printer device: selects the printer and shows
// whether it is ready.
inline constexpr char kPrinterSelect = 17;
inline constexpr char kFormFeed = 12;

// Ends a print with a form feed when formFeedAfterPrint is on.
void EndPrint(Output& out, bool formFeedAfterPrint);

// The cost analysis as printed: the underlined title, an empty line, the
// analysis and the form feed when asked for.
void WritePrintedCostAnalysis(Output& out, const Itinerary& it, const CostFactors& costs,
                              const PrinterCodes& printer, bool formFeedAfterPrint);

}  // namespace kw
