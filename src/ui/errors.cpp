#include "ui/errors.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/fatal.h"
#include "platform/system.h"
#include "text/cp437.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

constexpr std::uint8_t kErrorAttr = AttrOf(palette::kProblemWindow);

[[noreturn]] void EndProgram(Toolkit& tk, int code) {
  if (tk.fatal.exit) tk.fatal.exit(code);
  std::_Exit(code);
}

void Line(Toolkit& tk, std::string_view text, std::uint8_t attr = 0) {
  if (tk.fatal.line) tk.fatal.line(text, attr);
}

// Shuts the toolkit's screen down and hands the terminal back, with every
// further check made harmless so the shutdown cannot report twice.
void ShutdownForMessages(Toolkit& tk) {
  tk.errorThreshold = 0;
  ShutdownScreen(tk);
  tk.console.Flush();
  tk.console.Suspend();
}

std::string Number(std::int64_t v) { return std::to_string(v); }

}  // namespace

void SetToolkitError(Toolkit& tk, std::int8_t code) { tk.toolkitError = code; }

void CheckToolkitError(Toolkit& tk, std::int8_t level) {
  if (tk.toolkitError < 0 && tk.errorThreshold <= level) ToolkitFail(tk);
}

void ToolkitFail(Toolkit& tk) {
  tk.errorThreshold = 0;
  const std::int8_t code = tk.toolkitError;
  ShutdownForMessages(tk);
  Line(tk, "Laufzeit-Fehler Nr. " + Number(code) + ":", kErrorAttr);
  std::string_view second;
  if (code == tkerr::kAdapter) second = u8"Grafikkarte unterstützt diese Funktion nicht"_cp;
  if (code == tkerr::kNoMemory) second = u8"Speicherplatz reicht nicht aus"_cp;
  Line(tk, second, kErrorAttr);
  EndProgram(tk, 1);
}

namespace {

// False when `needed` bytes are available. Otherwise the screen is shut down,
// the available and the needed figures are printed, and true is returned.
bool ReportShortage(Toolkit& tk, std::int64_t needed) {
  const std::int64_t available = tk.freeMemory ? tk.freeMemory() : LargestFreeBlock();
  if (available >= needed) return false;
  ShutdownForMessages(tk);
  Line(tk, "Vorhandener Platz: " + Number(available));
  Line(tk, std::string(u8"Benötigter Platz: "_cp) + Number(needed));
  return true;
}

}  // namespace

void RequireMemory(Toolkit& tk, std::int64_t needed) {
  if (!ReportShortage(tk, needed)) return;
  Line(tk, u8"Taste drücken, um Programm zu beenden"_cp);
  if (tk.fatal.waitKey) tk.fatal.waitKey();
  SetToolkitError(tk, tkerr::kNoMemory);
  ToolkitFail(tk);
}

void CheckMemory(Toolkit& tk, std::int64_t needed) {
  if (!ReportShortage(tk, needed)) return;
  FatalError(tk, "Zu wenig Speicherplatz vorhanden");
}

void FatalError(Toolkit& tk, std::string_view msg_cp437) {
  tk.errorThreshold = 0;
  tk.console.Flush();
  tk.console.Suspend();
  Line(tk, "Laufzeitfehler: " + std::string(msg_cp437.substr(0, 80)));
  Line(tk, "Programm wird beendet.");
  EndProgram(tk, 1);
}

std::int64_t LargestFreeBlock() {
  // The toolkit asks before every window, control and key hint; reading the
  // figures once per 50 ms keeps that cheap.
  using Clock = std::chrono::steady_clock;
  static Clock::time_point measured{};
  static std::int64_t value = 0;
  const Clock::time_point now = Clock::now();
  if (value == 0 || now - measured > std::chrono::milliseconds(50)) {
    const std::uint64_t free = AvailableMemory();
    value = static_cast<std::int64_t>(std::min<std::uint64_t>(free, std::numeric_limits<std::int64_t>::max()));
    measured = now;
  }
  return value;
}

namespace {

Toolkit* g_fatalToolkit = nullptr;

void ToolkitFatalHandler(std::string_view message, int exit_code) {
  Toolkit* tk = g_fatalToolkit;
  g_fatalToolkit = nullptr;
  if (tk) ShutdownForMessages(*tk);
  DefaultFatalHandler(message, exit_code);
}

}  // namespace

void InstallFatalHandler(Toolkit* tk) {
  g_fatalToolkit = tk;
  SetFatalHandler(tk ? ToolkitFatalHandler : nullptr);
}

void ForgetFatalHandler(const Toolkit* tk) {
  if (tk && g_fatalToolkit == tk) InstallFatalHandler(nullptr);
}

}  // namespace kw
