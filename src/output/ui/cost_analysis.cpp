/*
 * Shows the cost analysis in a window and prints it on request. The window and the print job get
 * their figures from the same WriteCostAnalysis, once through a ToolkitScreen and once through the
 * Output of the job. The modal loop turns events into commands, and a flag set by the close
 * command ends it. Printing leaves the window open.
 */
#include "output/ui/cost_analysis.h"

#include <optional>

#include "output/output.h"
#include "output/route_text.h"
#include "output/ui/save_or_print.h"
#include "output/ui/toolkit_screen.h"
#include "platform/process.h"
#include "settings/ui/window_position.h"
#include "ui/command_rows.h"
#include "ui/dialog_rows.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"

namespace kw {

namespace {

enum class CostCommand { kPrint, kClose };

CommandRows<CostCommand> CostRows() {
  return {{{CostCommand::kPrint, {'P', 'p'}, {}, {kFirstOwnHint, "P", "Drucken", 'p'}}, CancelRow(CostCommand::kClose)}};
}

}  // namespace

// The whole text is built as one string before the printer command runs. Costs, printer codes and
// form feed come from s, the settings MakePrintJob hands to the writer.
bool PrintCostAnalysis(Toolkit& tk, const Itinerary& itinerary, const Settings& settings) {
  const PrinterTarget printer = CurrentPrinter();
  const std::string job = MakePrintJob(printer, settings, [&](Output& out, const Settings& s) {
    WritePrintedCostAnalysis(out, itinerary, s.costs, s.printer, s.formFeedAfterPrint);
  });
  return RunPrintJob(tk, printer.command, job);
}

void CostAnalysis(Toolkit& tk, const Itinerary& itinerary, Settings& settings) {
  // A reference, so that the position stored at the end lands in the caller's settings.
  WindowLayout& layout = settings.windows;
  const int x = layout.Column(WindowSlot::kCostAnalysis);
  const int y = layout.Row(WindowSlot::kCostAnalysis);
  // 22 rows on a 25-line screen: the total then stands on the last row even
  // with all nine speed bands listed.
  OpenWindow(tk, x, y, x + 64, y + (MaxRow(tk) > 25 ? 24 : 21), palette::kDialog, "Kostenanalyse");
  const CommandRows<CostCommand> rows = CostRows();
  rows.AddHints(tk);
  const CommandTable<CostCommand> commands = rows.Table();
  ToolkitScreen screen(tk);
  // The screen pointer lets WriteCostAnalysis move the cursor to the last row before it writes the
  // total.
  Output out{OutputMode::kScreen, &screen, nullptr};
  GotoXY(tk, 0, 0);
  WriteCostAnalysis(out, itinerary, settings.costs, settings.printer);
  HideCursor(tk);

  bool done = false;
  RunModal<bool>(tk, {.help = [] { return HelpContext{"Kostenanalyse", 0}; },
                      .handle =
                          [&](Event& ev) {
                            // The close box is no key of the command table, so it is turned into
                            // the same command as Esc here.
                            const std::optional<CostCommand> command =
                                ev.kind == evCloseBox ? CostCommand::kClose : commands.Find(ev);
                            if (!command) return EventUse::kPass;
                            if (*command == CostCommand::kPrint) PrintCostAnalysis(tk, itinerary, settings);
                            else done = true;
                            return EventUse::kTaken;
                          },
                      .settle = [&]() -> std::optional<bool> {
                        if (done) return true;
                        return std::nullopt;
                      }});
  // Stored while the window is still open, since its place on the screen is what gets remembered.
  StoreWindowPosition(tk, PositionAt(layout, WindowSlot::kCostAnalysis));
  CloseWindow(tk);
}

}  // namespace kw
