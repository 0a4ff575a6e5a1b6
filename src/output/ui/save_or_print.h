// Printing the itinerary and saving it as a text file, with the messages for
// a printer that is not ready and for a file that cannot be written.
#pragma once

#include <functional>
#include <string>

#include <string_view>

#include "map/map_file.h"
#include "output/itinerary.h"
#include "output/output.h"
#include "output/place_reader.h"
#include "settings/settings.h"
#include "ui/save_file.h"

namespace kw {

struct Toolkit;

// What a printed or saved itinerary is made of.
struct RouteOutputContext {
  const Itinerary& itinerary;
  const PlaceReader& places;
  // Columns, output options, printer codes and the form feed switch; the
  // positions of the file name and overwrite questions are stored back.
  Settings& settings;
  // The weights named in the third header line.
  const RouteWeights& weights;
  // The map, whose coordinates a GPX or GeoJSON file needs; without it only
  // text is saved.
  const MapFile* map = nullptr;
};

// What a saved route becomes, by the ending of the name typed (in any case):
// ".GPX" GPX 1.1, ".GEOJSON" and ".JSON" GeoJSON, the same files kwroute
// writes; any other name the itinerary as text.
enum class RouteFileFormat { kText, kGpx, kGeoJson };
RouteFileFormat RouteFileFormatOf(std::string_view name);

// "Drucker ist nicht bereit!" until one event; F1 there opens the help page
// "Drucken der Strecke".
void ShowPrinterNotReady(Toolkit& tk);

// The printer in use: KWPRINTER's command gets the job as it is (CP437, CR
// LF, the printer codes, for ESC/P printers); without it "lpr" gets it as
// UTF-8 text without printer codes, which a spooler's text filter prints.
struct PrinterTarget {
  std::string command;
  bool plainText = false;
};
PrinterTarget CurrentPrinter();
// The job for `printer`: made by `write` into an Output of kPrinter mode,
// with `settings`' printer codes or, for a plain-text printer, none.
std::string MakePrintJob(const PrinterTarget& printer, const Settings& settings,
                         const std::function<void(Output& out, const Settings& settings)>& write);
// Runs the job through the printer command. When the command makes the user
// wait, a window says so and Esc ends the command (nothing more is said);
// F1 opens "Drucken der Strecke", other keys typed meanwhile are dropped. "Drucker ist nicht bereit!" when it
// cannot be started, leaves part of the job unread or fails. True when printed.
bool RunPrintJob(Toolkit& tk, const std::string& command, std::string_view job);

// kPrinter: the header and the display list with the printer codes, and the
// form feed when it is switched on, as one job to the printer command
// (KWPRINTER, else lpr). kFile: asks for a file name and writes header and
// display list as CP437 text with CR LF line ends, replacing an existing file
// only when the user agrees and only once the new text is complete.
// Every failure is a message; nothing else changes. kScreen does nothing.
void SaveOrPrintRoute(Toolkit& tk, OutputMode mode, const RouteOutputContext& context);

}  // namespace kw
