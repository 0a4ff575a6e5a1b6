// The kurswerk executable: entry steps, start-up, the main loop over the
// program's screens and an orderly end. Without a terminal (standard input
// or output redirected) there is no screen to work on: the program then
// checks its start-up (directories, settings, map), says that it needs a
// terminal and ends with exit code 1.
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "help/ui/help_viewer.h"
#include "platform/fatal.h"
#include "platform/path.h"
#include "platform/standard_output.h"
#include "platform/terminal.h"
#include "text/cp437.h"
#include "program/command_line.h"
#include "program/configuration.h"
#include "program/extra_settings.h"
#include "program/main_loop.h"
#include "shell/map_open_window.h"
#include "shell/program_screens.h"
#include "shell/program_services.h"
#include "shell/screen_state.h"
#include "program/startup.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/errors.h"
#include "ui/modes.h"
#include "ui/screen.h"
#include "ui/terminal/terminal_console.h"

namespace {

// The mode code of a text mode: the last table entry of exactly that size,
// else 80 x 25.
std::uint8_t FindTextMode(int columns, int rows) {
  int code = kw::kDefaultScreenMode;
  for (int i = 0; i < kw::kModeCount; ++i) {
    const auto& m = kw::ModeTable[static_cast<std::size_t>(i)];
    if (m.columns == columns && m.rows == rows) code = i;
  }
  return static_cast<std::uint8_t>(code);
}

// The display as start-up sees it: the text mode of the terminal's size (80 x
// 25 when its size is none of the table or unknown); a mode is supported when
// the terminal is at least as large.
kw::DisplayInfo TerminalDisplay(int columns, int rows) {
  kw::DisplayInfo d;
  d.currentMode = FindTextMode(columns, rows);
  d.columns = kw::ModeTable[d.currentMode].columns;
  d.rows = kw::ModeTable[d.currentMode].rows;
  d.modes.findMode = FindTextMode;
  d.modes.supported = [columns, rows](std::uint8_t mode) {
    if (mode >= kw::kModeCount) return false;
    const auto& m = kw::ModeTable[mode];
    return columns >= m.columns && rows >= m.rows;
  };
  return d;
}

void WriteCp437(std::string_view text) {
  const std::string out = kw::Cp437TextToUtf8Bytes(text);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

std::vector<std::string> Parameters(int argc, char** argv) {
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.push_back(kw::ArgumentToCp437(std::string_view(argv[i])));
  return params;
}

// Reports how start-up ended when it did not start the program.
int EndAfterStartup(const kw::StartupResult& r) {
  switch (r.outcome) {
    case kw::StartupOutcome::kShowUsage:
      kw::ShowUsage(r.message, stdout, kw::IsTerminal(kw::StandardStream::kOutput));
      return r.exitCode;
    case kw::StartupOutcome::kEndWithOutput:
      WriteCp437(r.output);
      return r.exitCode;
    case kw::StartupOutcome::kStarted: break;
  }
  return 0;
}

int RunWithoutScreen(kw::ProgramState& state, const std::vector<std::string>& params) {
  const kw::TerminalCells cells =
      kw::TerminalWindowSize(kw::StandardStream::kOutput).value_or(kw::TerminalCells{80, 25});
  const kw::DisplayInfo display = TerminalDisplay(cells.columns, cells.rows);
  kw::InitializeProgram(state, display, kw::ProcessEnvironment(), kw::ProgramDataDirectory());
  kw::StartupHooks hooks;
  hooks.showMessage = [](std::string_view message) { WriteCp437(std::string(message) + "\n"); };
  const kw::StartupResult r = kw::RunStartup(state, params, display, hooks);
  if (r.outcome != kw::StartupOutcome::kStarted) return EndAfterStartup(r);
  kw::ShutdownProgram(state);
  // Standard output stays free for what start-up reports; the note goes to
  // standard error.
  using kw::operator""_cp;
  const std::string note = kw::Cp437TextToUtf8Bytes(u8"KURSWERK braucht ein Terminal: Start geprüft, Programm beendet.\n"_cp);
  std::fwrite(note.data(), 1, note.size(), stderr);
  // Nothing was done that was asked for: the end is a failure.
  return 1;
}

// The exit code once standard output is flushed: what could not be written
// there (usage, start-up messages) turns success into failure.
int CheckedExit(int code) {
  if (kw::StandardOutputWritten()) return code;
  std::fputs("kurswerk: Ausgabe fehlgeschlagen\n", stderr);
  return code != 0 ? code : 1;
}

// A request for memory that nothing can meet, outside the memory guards, ends
// the program as the guards do: the message, the terminal restored, exit code
// 1. Should the stop itself find no memory, the handler steps aside and the
// failed request ends the program as before.
void OnNoMemory() {
  static bool stopping = false;
  if (stopping) {
    std::set_new_handler(nullptr);
    return;
  }
  stopping = true;
  kw::FatalStop("Laufzeitfehler: Zu wenig Speicherplatz vorhanden\nProgramm wird beendet.", 1);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(OnNoMemory);
  auto state = std::make_unique<kw::ProgramState>();
  const std::vector<std::string> params = Parameters(argc, argv);
  if (!kw::IsTerminal(kw::StandardStream::kInput) || !kw::IsTerminal(kw::StandardStream::kOutput))
    return CheckedExit(RunWithoutScreen(*state, params));

  auto console = kw::TerminalConsole::Open();
  if (!console) return CheckedExit(RunWithoutScreen(*state, params));
  auto tk = std::make_unique<kw::Toolkit>(*console);
  kw::InitToolkit(*tk);
  kw::InstallToolkitParts(*tk);
  kw::InstallFatalHandler(tk.get());

  const kw::TerminalSize size = console->DeviceSize();
  kw::DisplayInfo display = TerminalDisplay(size.columns, size.rows);
  display.vga = tk->adapter.vga;
  display.egaOrVga = tk->adapter.egaOrVga;
  kw::InitializeProgram(*state, display, kw::ProcessEnvironment(), kw::ProgramDataDirectory());

  kw::StartupHooks hooks;
  // A defective configuration file is reported in a message window that the
  // next key or click closes.
  hooks.showMessage = [&tk](std::string_view message) {
    kw::ShowMessage(*tk, kw::kMessageError, message);
    kw::Event ev;
    kw::GetEvent(*tk, ev);
    kw::CloseWindow(*tk);
  };
  hooks.retryMapOpen = [&tk](kw::MapOpenStatus status) { return kw::AskRetryMapOpen(*tk, status); };
  hooks.openHelp = [&state](std::string_view base) {
    kw::OpenHelpFiles(state->help, base, kw::HelpFileOwner::kProgram);
  };
  // F1 and Alt+F1 in the windows of the start-up reach the help viewer; the
  // program services take the hook over for the main loop.
  tk->help = kw::HelpKeyHandler(state->help);
  hooks.setScreenMode = [&tk, &state, &display](std::uint8_t mode, bool) {
    // A mode the terminal is too small for is not switched to: the program
    // stays in the mode of the terminal's size.
    if (!kw::ScreenModeSupported(*tk, mode)) {
      mode = display.currentMode;
      state->settings.screenMode = mode;
    }
    tk->errorThreshold = 0;
    if (kw::CurrentScreenMode(*tk) == mode)
      kw::RefreshScreenState(*tk, mode);
    else
      kw::SetScreenMode(*tk, mode);
    tk->errorThreshold = kw::kLevelFatal;
  };
  hooks.screenRows = [&tk] { return tk->console.Rows(); };
  const kw::StartupResult r = kw::RunStartup(*state, params, display, hooks);
  if (r.outcome != kw::StartupOutcome::kStarted) {
    kw::InstallFatalHandler(nullptr);
    kw::ShutdownScreen(*tk);
    tk.reset();
    console.reset();
    return CheckedExit(EndAfterStartup(r));
  }

  state->route.avoid = kw::LoadExtraSettings(state->dirs).avoid;
  // Positions read from a configuration saved on a larger screen, or
  // damaged, go back to their defaults for this screen.
  kw::FitWindowLayout(state->settings.windows, kw::MaxRow(*tk) + 1);
  kw::ScreenState screen;
  kw::ProgramServices services;
  kw::FillProgramServices(services, *tk, *state, screen);
  kw::RouteHelpToServices(*tk, services);
  kw::RunMainLoop(*state, kw::ProgramScreens(*tk, screen, services));
  tk->help = nullptr;

  kw::ShutdownProgram(*state);
  kw::InstallFatalHandler(nullptr);
  kw::ShutdownScreen(*tk);
  tk.reset();
  console.reset();
  return CheckedExit(0);
}
