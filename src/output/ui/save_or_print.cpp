#include "output/ui/save_or_print.h"

#include <cerrno>
#include <optional>
#include <string>

#include "map/place_coordinates.h"
#include "output/geo_export.h"
#include "output/route_text.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/process.h"
#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/save_file.h"
#include "ui/screen.h"

namespace kw {

namespace {

void PrintRoute(Toolkit& tk, const RouteOutputContext& ctx) {
  // The whole job is made first: whether the printer takes it is known only
  // once the printer command has ended.
  const PrinterTarget printer = CurrentPrinter();
  const std::string job = MakePrintJob(printer, ctx.settings, [&](Output& out, const Settings& settings) {
    WriteRoute(out, ctx.itinerary, ctx.places, settings, ctx.weights);
    EndPrint(out, settings.formFeedAfterPrint);
  });
  RunPrintJob(tk, printer.command, job);
}

// How long a print job may take before the window says that it waits.
constexpr int kQuietPrintMs = 500;
constexpr int kPrintStepMs = 20;

// Why the map's coordinates cannot be used, for the message window.
std::string_view CoordinatesMessage(CoordinatesStatus status) {
  switch (status) {
    case CoordinatesStatus::kMissing: return "Zur Karte fehlen die Koordinaten (.GEO)";
    case CoordinatesStatus::kOtherMap: return u8"Koordinaten gehören zu anderer Karte"_cp;
    default: return "Die Koordinaten sind fehlerhaft";
  }
}

// The file's bytes for the format: the itinerary as text, or an export with
// the map's coordinates. nullopt, with the message shown, when the
// coordinates are not there to export.
std::optional<std::string> RouteFileBytes(Toolkit& tk, const RouteOutputContext& ctx, RouteFileFormat format) {
  if (format == RouteFileFormat::kText || ctx.map == nullptr) {
    ByteBuffer text;
    Output out{OutputMode::kFile, nullptr, &text};
    WriteRoute(out, ctx.itinerary, ctx.places, ctx.settings, ctx.weights);
    return text.bytes();
  }
  PlaceCoordinates coordinates;
  std::string why;
  const CoordinatesStatus status = LoadPlaceCoordinates(*ctx.map, coordinates, why);
  if (status != CoordinatesStatus::kOk) {
    ShowErrorUntilEvent(tk, CoordinatesMessage(status), "Speichern der Strecke");
    return std::nullopt;
  }
  return format == RouteFileFormat::kGpx ? RouteGpx(ctx.itinerary, ctx.places, coordinates)
                                         : RouteGeoJson(ctx.itinerary, ctx.places, coordinates);
}

void SaveRoute(Toolkit& tk, const RouteOutputContext& ctx) {
  WindowLayout& layout = ctx.settings.windows;
  const std::optional<std::string> answer =
      AskFileName(tk, PositionAt(layout, WindowSlot::kAskFileName), "Strecke speichern", "", "Speichern der Strecke");
  if (!answer) return;
  const std::string& name = *answer;
  // A name without a base name (".txt", "dir/") is refused like an empty one.
  if (name.empty() || name == "CON" || HasEmptyBaseName(name)) return;
  const std::optional<std::string> bytes = RouteFileBytes(tk, ctx, RouteFileFormatOf(name));
  if (!bytes) return;
  const std::optional<std::string> path =
      CheckSaveTarget(tk, PositionAt(layout, WindowSlot::kConfirmOverwrite), name, "Speichern der Strecke");
  if (!path) return;

  // The old file is replaced only by a complete new one.
  ReplacingWriter writer;
  if (writer.Begin(*path) != FileStatus::kOk) {
    ShowFileError(tk, DosErrorCode(writer.error_number()));
    return;
  }
  const bool written = writer.Write(*bytes);
  if (!written || !writer.Commit()) ShowFileError(tk, DosErrorCode(writer.error_number()));
}

}  // namespace

RouteFileFormat RouteFileFormatOf(std::string_view name) {
  const auto endsWith = [name](std::string_view ending) {
    if (name.size() <= ending.size()) return false;
    const std::string_view tail = name.substr(name.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
      const char c = tail[i] >= 'a' && tail[i] <= 'z' ? static_cast<char>(tail[i] - 'a' + 'A') : tail[i];
      if (c != ending[i]) return false;
    }
    return true;
  };
  if (endsWith(".GPX")) return RouteFileFormat::kGpx;
  if (endsWith(".GEOJSON") || endsWith(".JSON")) return RouteFileFormat::kGeoJson;
  return RouteFileFormat::kText;
}

void ShowPrinterNotReady(Toolkit& tk) { ShowErrorUntilEvent(tk, "Drucker ist nicht bereit!", "Drucken der Strecke"); }

PrinterTarget CurrentPrinter() { return {PrinterCommand(), PrinterIsDefault()}; }

std::string MakePrintJob(const PrinterTarget& printer, const Settings& settings,
                         const std::function<void(Output& out, const Settings& settings)>& write) {
  if (!printer.plainText) {
    ByteBuffer job;
    Output out{OutputMode::kPrinter, nullptr, &job};
    write(out, settings);
    return job.bytes();
  }
  Settings plain = settings;
  plain.printer = PrinterCodes{};
  Utf8TextBuffer job;
  Output out{OutputMode::kPrinter, nullptr, &job};
  out.plainText = true;
  write(out, plain);
  return job.bytes();
}

bool RunPrintJob(Toolkit& tk, const std::string& command, std::string_view job) {
  PrintJob printer;
  if (!printer.Start(command, job)) {
    ShowPrinterNotReady(tk);
    return false;
  }
  // Most commands take the job at once; the window comes only for a wait.
  PrintJob::State state = PrintJob::State::kRunning;
  for (int waited = 0; state == PrintJob::State::kRunning && waited < kQuietPrintMs; waited += kPrintStepMs)
    state = printer.Step(kPrintStepMs);
  if (state == PrintJob::State::kRunning) {
    ShowMessage(tk, kMessageInfo, u8"Druckauftrag läuft ...   Esc: Abbruch"_cp);
    FlushNow(tk);
    while (state == PrintJob::State::kRunning) {
      Event ev;
      PollEvent(tk, ev);
      if (ev.kind == evKey && ev.code == kKeyEsc) {
        printer.Cancel();
        CloseWindow(tk);
        return false;
      }
      // F1 explains the wait; every other key is dropped.
      HelpKey(tk, ev, "Drucken der Strecke");
      state = printer.Step(kPrintStepMs);
    }
    CloseWindow(tk);
  }
  if (state == PrintJob::State::kDone) return true;
  ShowPrinterNotReady(tk);
  return false;
}

void SaveOrPrintRoute(Toolkit& tk, OutputMode mode, const RouteOutputContext& context) {
  switch (mode) {
    case OutputMode::kPrinter: PrintRoute(tk, context); break;
    case OutputMode::kFile: SaveRoute(tk, context); break;
    // Nothing is written for kScreen; the route screen draws its entries itself.
    case OutputMode::kScreen: break;
  }
}

}  // namespace kw
