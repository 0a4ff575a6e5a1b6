/*
 * Shows a small window with facts about the loaded map and waits until it is acknowledged. Two
 * pure helpers turn the map's path and file time into short text; the window function reads the
 * program state, places the window at its remembered position and passes that position on to the
 * wait.
 */
#include "shell/program_info.h"

#include "platform/path.h"
#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "ui/command_rows.h"
#include "ui/dialog_rows.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace kw {

namespace {

// Any key closes the window; the hint names the space bar.
enum class InfoCommand { kClose };

constexpr std::size_t kMaxShownName = 24;
constexpr std::string_view kCut = "...";

void WriteCentredAt(Toolkit& tk, int row, std::string_view text) {
  GotoXY(tk, 0, row);
  WriteCentred(tk, text);
}

}  // namespace

std::string InfoMapName(std::string_view mapPath) {
  if (mapPath.size() <= kMaxShownName) return std::string(mapPath);
  const std::string_view file = LastComponent(mapPath);
  // The 21 characters kept and the three dots make up the limit of 24.
  if (file.size() > kMaxShownName) return std::string(kCut) + std::string(file.substr(file.size() - 21));
  // The directories nearest the file, whole, as far as they fit.
  for (std::size_t slash = mapPath.find('/'); slash != std::string_view::npos; slash = mapPath.find('/', slash + 1))
    if (kCut.size() + mapPath.size() - slash <= kMaxShownName) return std::string(kCut) + std::string(mapPath.substr(slash));
  return std::string(file);
}

std::string InfoDate(std::optional<std::time_t> time) {
  if (!time) return {};
  std::tm local{};
  if (::localtime_r(&*time, &local) == nullptr) return {};
  // The month counts from 0 and the year from 1900: 2 and 95 become 3 and 1995.
  return std::to_string(local.tm_mday) + "." + std::to_string(local.tm_mon + 1) + "." +
         std::to_string(local.tm_year + 1900);
}

void ProgramInfo(Toolkit& tk, ProgramState& state) {
  WindowLayout& layout = state.settings.windows;
  const int x = layout.Column(WindowSlot::kProgramInfo);
  const int y = layout.Row(WindowSlot::kProgramInfo);
  OpenWindow(tk, x, y, x + 33, y + 11, palette::kDialog, "");
  WriteCentredAt(tk, 1, "KURSWERK   V3.0");
  const std::string path = state.map.file.IsOpen() ? state.map.file.path() : state.mapBaseName + ".MAP";
  WriteCentredAt(tk, 8, "Karte: " + InfoMapName(path));
  WriteCentredAt(tk, 9, "Stand der Daten: " + InfoDate(state.map.file.ModificationTime()));
  WriteCentredAt(tk, 10, "Anzahl Orte: " + std::to_string(state.map.placeCount));
  const CommandRows<InfoCommand> rows{{SpaceCloseRow(InfoCommand::kClose, u8"Fenster schließen"_cp)}};
  rows.AddHints(tk);
  WaitAcknowledge(tk, PositionAt(layout, WindowSlot::kProgramInfo),
                  "Info-Fenster");
}

}  // namespace kw
