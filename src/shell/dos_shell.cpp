#include "shell/dos_shell.h"

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/process.h"
#include "program/startup.h"
#include "route/route_search.h"
#include "shell/map_open_window.h"
#include "text/cp437.h"
#include "ui/modes.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

constexpr int kShellScreenMode = kDefaultScreenMode;

void WriteStandardOutput(std::string_view cp437) {
  const std::string out = Cp437ToUtf8Bytes(cp437) + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

// The map's file name as the fault line names it.
std::string MapFileName(std::string_view mapBaseName) {
  const std::size_t slash = mapBaseName.rfind('/');
  return std::string(slash == std::string_view::npos ? mapBaseName : mapBaseName.substr(slash + 1)) + ".MAP";
}

// Opens the map again until it opens undamaged or the user gives up.
bool ReopenMap(ProgramState& state, const ShellHooks& hooks) {
  for (;;) {
    const MapOpenStatus status = OpenMapFile(state.map, state.mapBaseName);
    if (status != MapOpenStatus::kOk) {
      if (!hooks.retryMapOpen || !hooks.retryMapOpen(status)) return false;
      continue;
    }
    // A map replaced while the shell ran is checked before it is used, so
    // that a damaged one can be put right instead of ending the program.
    std::vector<std::uint32_t> offsets;
    const MapDamage damage = CheckMapIndex(std::span(state.map.data, state.map.size), offsets);
    if (damage == MapDamage::kNone) return true;
    CloseMapFile(state.map);
    const std::string fault = "Datei " + MapFileName(state.mapBaseName) + " fehlerhaft!";
    if (!hooks.retryDamagedMap || !hooks.retryDamagedMap(fault, MapDamageText(damage))) return false;
  }
}

// "Programm beenden" in a retry window: everything is closed and the
// program ends with exit code 1.
void EndProgram(Toolkit& tk, ProgramState& state) {
  ShutdownProgram(state);
  tk.errorThreshold = 0;
  ShutdownScreen(tk);
  tk.console.Flush();
  tk.console.Suspend();
  if (tk.fatal.exit) tk.fatal.exit(1);
}

}  // namespace

ShellHooks ProgramShellHooks(Toolkit& tk) {
  ShellHooks hooks;
  hooks.runShell = [] { RunProgram(ShellProgram()); };
  hooks.retryMapOpen = [&tk](MapOpenStatus status) { return AskRetryMapOpen(tk, status); };
  hooks.retryDamagedMap = [&tk](std::string_view fault, std::string_view reason) {
    return AskRetryDamagedMap(tk, fault, reason);
  };
  return hooks;
}

bool DosShell(Toolkit& tk, ProgramState& state, const ShellHooks& hooks) {
  FreeMapTables(state.map);
  CloseMapFile(state.map);
  state.substitutionFile.Close();

  if (ScreenModeSupported(tk, kShellScreenMode)) SetScreenMode(tk, kShellScreenMode);
  tk.console.Suspend();
  WriteStandardOutput(u8"Eingabe von EXIT führt zurück in Kurswerk"_cp);
  WriteStandardOutput("");
  // A shell that cannot be started is as one that has ended.
  if (hooks.runShell) hooks.runShell();
  tk.console.Resume();

  if (!ReopenMap(state, hooks)) {
    EndProgram(tk, state);
    return false;
  }
  // A text-substitution file that has gone meanwhile is not needed to go on.
  OpenSubstitutionFile(state, state.mapBaseName, nullptr);
  LoadMapIndex(state.map);
  // The map may have been replaced by one of another size.
  PrepareRouteTables(state.route, state.map);
  BuildPlaceNameTable(state.placeNames, state.map);
  ResetLastSearch(state.route);
  return true;
}

}  // namespace kw
