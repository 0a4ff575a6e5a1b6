// The kurswerk executable: entry steps, start-up and an orderly end. The
// screens come with the toolkit; until they are wired in, the program stops
// after start-up has opened and indexed the map.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/path.h"
#include "search/cp437.h"
#include "shell/startup.h"
#include "ui/modes.h"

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
// 25 when its size is none of the table or unknown, as when standard output
// is not a terminal); a mode is supported when the terminal is at least as
// large.
kw::DisplayInfo TerminalDisplay() {
  int columns = 80;
  int rows = 25;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    columns = ws.ws_col;
    rows = ws.ws_row;
  }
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

}  // namespace

int main(int argc, char** argv) {
  auto state = std::make_unique<kw::ProgramState>();
  const kw::DisplayInfo display = TerminalDisplay();
  kw::InitializeProgram(*state, display, kw::ProcessEnvironment(), kw::ProgramDataDirectory());

  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.push_back(kw::Utf8ToCp437(std::string_view(argv[i])));

  kw::StartupHooks hooks;
  hooks.showMessage = [](std::string_view message) { WriteCp437(std::string(message) + "\n"); };

  const kw::StartupResult r = kw::RunStartup(*state, params, display, hooks);
  switch (r.outcome) {
    case kw::StartupOutcome::kShowUsage:
      kw::ShowUsage(r.message, stdout, isatty(STDOUT_FILENO) != 0);
      return r.exitCode;
    case kw::StartupOutcome::kEndWithOutput:
      WriteCp437(r.output);
      return r.exitCode;
    case kw::StartupOutcome::kStarted:
      break;
  }
  kw::ShutdownProgram(*state);
  return 0;
}
