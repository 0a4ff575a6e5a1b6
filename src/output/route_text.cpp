/*
 * Turns a finished route into text on an Output, whose mode decides between screen, printer and
 * other targets. The route text walks the display list; the cost analysis works from the route
 * list, taking the distance from its last entry and the time from TripTime, and adds fuel from the
 * kilometres per speed band. The printed analysis wraps the same lines the window shows in a title
 * and an optional form feed. The itinerary is only read.
 */
#include "output/route_text.h"

#include <cmath>

#include "map/place_names.h"
#include "text/cp437.h"
#include "text/text.h"

namespace kw {

void WriteRouteHeader(Output& out, const Itinerary& it, const PlaceReader& places, const RouteWeights& weights,
                      const PrinterCodes& printer) {
  const bool toPrinter = out.mode == OutputMode::kPrinter;
  // Outside printer mode nothing is sent, so that no control codes end up in a saved route or on
  // the screen.
  auto highlightOn = [&] {
    if (!toPrinter) return;
    OutText(out, printer.underlineOn);
    OutText(out, printer.boldOn);
  };
  auto highlightOff = [&] {
    if (!toPrinter) return;
    OutText(out, printer.underlineOff);
    OutText(out, printer.boldOff);
  };
  OutText(out, "Weg von ");
  highlightOn();
  OutLine(out, places.ReadDisplayName(it.tripStart));
  highlightOff();
  OutText(out, "   nach ");
  highlightOn();
  OutLine(out, places.ReadDisplayName(it.destination));
  highlightOff();
  OutLine(out, "        (" + WeightsText(weights, it.partialRoutes, it.avoided) + ")");
  OutLine(out, "");
}

void WriteRoute(Output& out, const Itinerary& it, const PlaceReader& places, const Settings& settings,
                const RouteWeights& weights) {
  WriteRouteHeader(out, it, places, weights, settings.printer);
  const LineContext context{settings.columns, settings.output, settings.printer, places};
  int row = 0;
  for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) WriteItineraryEntry(out, *e, row, context);
}

// Example: the last place before a stay has time 48000 and the tail 30000, so the trip takes
// 78000, or 780 minutes. An empty list gives 0.
std::int64_t TripTime(const Itinerary& it) {
  std::int64_t time = 0;
  for (const ItineraryEntry* e = it.routeHead; e != nullptr; e = e->next) {
    if (e->IsOvernight() && e->prev != nullptr) time += e->prev->time;
    // Times are running totals, so only the tail adds its own; adding every entry's would count
    // the earlier legs again. Entries linked behind the tail do not count.
    if (e == it.routeTail) {
      time += e->time;
      break;
    }
  }
  return time;
}

void WriteCostAnalysis(Output& out, const Itinerary& it, const CostFactors& costs, const PrinterCodes& printer) {
  const ItineraryEntry* last = it.routeTail;
  // The distance is a running total in 1/100 km which, unlike the time, is not pieced together
  // across overnight stays.
  const double km = last != nullptr ? last->distance / 100.0 : 0.0;
  const double minutes = static_cast<double>(TripTime(it)) / 100.0;
  const double costPerKm = costs.Value(kCostPerKm);
  const double costPerMinute = costs.Value(kCostPerMinute);
  const double fuelPrice = costs.Value(kFuelPrice);

  // Only the shown figure is rounded: 12346 prints as 123 km, but at 0.50 DM the subtotal is taken
  // from 123.46 km and gives 61.73.
  OutLine(out, "Gefahrene Strecke:  " + LongToStrWidth(static_cast<std::int32_t>(std::lround(km)), 4) + " km");
  OutLine(out, "Festkosten pro km:  " + RealToStr(costPerKm, 6, 2) + " DM");
  OutLine(out, Spaces(25) + "Zwischensumme Strecke:" + Spaces(5) + RealToStr(km * costPerKm, 6, 2) + " DM");
  OutLine(out, "");
  OutLine(out, std::string(u8"Benötigte Fahrzeit: "_cp) +
                   LongToStrWidth(static_cast<std::int32_t>(std::lround(minutes)), 4) + " min");
  OutLine(out, "Festkosten pro min: " + RealToStr(costPerMinute, 6, 2) + " DM");
  OutLine(out, Spaces(25) + "Zwischensumme Zeit:" + Spaces(8) + RealToStr(minutes * costPerMinute, 6, 2) + " DM");
  OutLine(out, "");
  OutLine(out, "Geschwindigkeit  Strecke  Verbrauch/100km  Verbrauch");
  double litres = 0.0;
  // Band b is labelled b * 20 km/h and takes its consumption from cost factor 2 + b: band 1 is 20
  // km/h with factor 3, band 9 is 180 km/h with factor 11.
  for (std::size_t b = 1; b <= 9; ++b) {
    const double bandKm = it.SpeedBandKm[b];
    if (!(bandKm > 0.0)) continue;
    const double consumption = costs.Value(2 + b);
    // 150 km at 8.0 l/100km make 12.0 l.
    const double bandLitres = bandKm * consumption / 100.0;
    litres += bandLitres;
    OutLine(out, LongToStrWidth(static_cast<std::int32_t>(b * 20), 3) + "km/h:" + Spaces(7) +
                     RealToStr(bandKm, 6, 1) + " km     " + RealToStr(consumption, 6, 1) + " l      " +
                     RealToStr(bandLitres, 6, 1) + " l");
  }
  OutLine(out, "Gesamtverbrauch:" + Spaces(27) + RealToStr(litres, 6, 1) + " l");
  OutLine(out, "Benzinpreis:    " + Spaces(27) + RealToStr(fuelPrice, 6, 2) + " DM");
  OutLine(out, Spaces(25) + "Zwischensumme Verbrauch:" + Spaces(3) + RealToStr(litres * fuelPrice, 6, 2) + " DM");
  // The rule covers the column of the amounts: dashes for a plain-text printer, underlined blanks
  // for one with codes. The screen gets no rule; its cursor goes to the last row for the total.
  if (out.mode == OutputMode::kPrinter && out.plainText) {
    OutLine(out, Spaces(50) + std::string(9, '-'));
  } else if (out.mode == OutputMode::kPrinter) {
    OutLine(out, Spaces(50) + printer.underlineOn.str() + Spaces(9) + printer.underlineOff.str());
  } else if (out.mode == OutputMode::kScreen && out.screen != nullptr) {
    out.screen->GotoXY(0, out.screen->LastRow());
  }
  // Added from the unrounded shares, so it can differ in the last digit from the printed
  // subtotals: three shares of 10.004 show as 10.00 each, but total 30.01.
  const double total = litres * fuelPrice + km * costPerKm + minutes * costPerMinute;
  OutLine(out, Spaces(25) + "Gesamtkosten der Strecke: " + RealToStr(total, 7, 2) + " DM");
}

void EndPrint(Output& out, bool formFeedAfterPrint) {
  // The length is given because kFormFeed is a single character with no terminating zero.
  if (formFeedAfterPrint) OutText(out, std::string_view(&kFormFeed, 1));
}

void WritePrintedCostAnalysis(Output& out, const Itinerary& it, const CostFactors& costs,
                              const PrinterCodes& printer, bool formFeedAfterPrint) {
  OutLine(out, printer.underlineOn.str() + CentreText("Kostenanalyse" + printer.underlineOff.str(), 78));
  OutLine(out, "");
  WriteCostAnalysis(out, it, costs, printer);
  EndPrint(out, formFeedAfterPrint);
}

}  // namespace kw
