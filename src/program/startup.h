// Bringing the program up in its fixed order, and down again.
//
// The settings in force after start-up come, from weakest to strongest:
// built-in defaults; KW.CNF from the configuration directory; the command
// line; KW.SPD, KW.PAU, KW.KOS; the map's own .CNF; the map's own .SPD, .PAU,
// .KOS. Nothing here draws on the screen: what needs the screen (switching
// the text mode, the map-open failure window, the message for a defective
// configuration, the help files) is reached through the hooks, so the same
// sequence serves the interactive program and tools without a screen.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp437.h"
#include "settings/config_file.h"
#include "program/command_line.h"
#include "program/program_state.h"

namespace kw {

// The display as start-up sees it before it sets its own mode.
struct DisplayInfo {
  int columns = 80;  // size of the screen now in use
  int rows = 25;
  std::uint8_t currentMode = kScreenMode80x25;
  bool vga = true;
  bool egaOrVga = true;
  ScreenModeQuery modes;
};

struct StartupHooks {
  // A configuration file of the wrong size was met (the message is CP437).
  std::function<void(std::string_view message)> showMessage;
  // OpenMapFile failed (the status tells why): true tries again, false ends
  // the program (exit code 1). Without the hook start-up ends at once with
  // kMsgMapOpenFailed and the reason (MapOpenFailureText).
  std::function<bool(MapOpenStatus status)> retryMapOpen;
  // Switches to (or, when it is already active, re-initialises for) the mode.
  std::function<void(std::uint8_t mode, bool alreadyActive)> setScreenMode;
  // Opens the help system with this base name (".IDX" and ".HLP" are added).
  std::function<void(std::string_view baseName)> openHelp;
  // The rows of the screen once setScreenMode has run; the default window
  // positions are computed again for them.
  std::function<int()> screenRows;
};

enum class StartupOutcome : std::uint8_t {
  kStarted,         // the map is open and its index loaded
  kShowUsage,       // show the usage text with `message`, end with `exitCode`
  kEndWithOutput,   // write `output` to standard output, end with `exitCode`
};

struct StartupResult {
  StartupOutcome outcome = StartupOutcome::kStarted;
  int exitCode = 0;
  std::string message;  // usage error line, CP437
  std::string output;   // lines for standard output, CP437, each ending in '\n'
};

// Exit code after the "nicht gefunden!" lines.
inline constexpr int kExitMapNotFound = 1;
inline constexpr std::string_view kMsgMapOpenFailed = u8"Kartendatei kann nicht geöffnet werden."_cp;
// Base name of the program's own help files, in the system directory.
inline constexpr std::string_view kHelpBaseName = "KURSWERK";

// The four lines written when the map cannot be found; when the name came
// from the configuration file `configFile`, a line after the first names it.
std::string MapNotFoundText(std::string_view mapBaseName, std::string_view configFile = {});

// The mode the program starts in: the mode now in use, 80 x 25 when the
// screen is not 80 columns wide, and 80 x 28 instead of 80 x 25 on a VGA.
std::uint8_t InitialScreenMode(const DisplayInfo& display);

// Entry steps: the directories from the environment and the program's
// location, the built-in defaults, the saved mode. Stops the program when
// the display is neither EGA nor VGA.
void InitializeProgram(ProgramState& state, const DisplayInfo& display, const EnvironmentLookup& environment,
                       std::string_view programDataDir);

// The start-up sequence, from the initial screen mode to the help files.
// `params` are the command-line parameters in CP437. A faulty map file ends
// the program (through the fatal stop) while its index is loaded.
StartupResult RunStartup(ProgramState& state, std::span<const std::string> params, const DisplayInfo& display,
                         const StartupHooks& hooks);

// The settings-file reads of start-up after the map has been found: the
// global KW.SPD/KW.PAU/KW.KOS, the map's .CNF (which may not switch the map)
// and the map's .SPD/.PAU/.KOS.
void ReadStartupSettingsFiles(ProgramState& state, const StartupHooks& hooks);

// Reads the map's own configuration mapBaseName + ".CNF", without a message
// when it is missing; the map name is kept, so a map's configuration cannot
// switch to another map. A changed screen mode sets rebuildInputScreen, so
// the route input screen rebuilds itself in that mode.
ConfigReadResult ReadMapConfiguration(ProgramState& state, const std::function<void(std::string_view)>& showMessage);

// What ReloadMap needs from the rest of the program, bound to `state`: the
// substitution file follows the map, the last search is dropped, and the new
// map's .CNF is read as above. Opening uses OpenMapFile once unless
// `retryMapOpen` offers the retry window.
MapReloadHooks MapReloadHooksFor(ProgramState& state, std::function<void(std::string_view)> showMessage,
                                 std::function<bool(MapOpenStatus)> retryMapOpen = {});

// Closes what start-up opened: the help files, the map's tables and file and
// the text-substitution file.
void ShutdownProgram(ProgramState& state);

// Opens the substitution file beside the map `mapBaseName` (when there is
// one) and reads its rules; a file too large to be used is named through
// `showMessage` and gives no rules.
void OpenSubstitutionFile(ProgramState& state, std::string_view mapBaseName,
                          const std::function<void(std::string_view)>& showMessage);

}  // namespace kw
