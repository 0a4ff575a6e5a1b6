// The command line: option switches, screen lines, map name and directories,
// and the usage text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp437.h"
#include "settings/settings.h"
#include "program/directories.h"

namespace kw {

// A command-line argument (UTF-8) in code page 437. A byte that is not part
// of a valid UTF-8 sequence is kept visible as the text "\xNN", so a message
// about the argument names it; `valid` (when given) is set to whether the
// argument was valid UTF-8. Valid characters without a CP437 code are
// dropped, as Utf8ToCp437 does.
std::string ArgumentToCp437(std::string_view utf8, bool* valid = nullptr);

// What the command line may change.
struct CommandLineTarget {
  Settings& settings;
  std::string& mapBaseName;
  Directories& dirs;
};

// The screen modes the display can show, as the command line needs them.
struct ScreenModeQuery {
  // Mode code for a text mode of that many columns and rows.
  std::function<std::uint8_t(int columns, int rows)> findMode;
  std::function<bool(std::uint8_t mode)> supported;
};

enum class CommandLineAction : std::uint8_t {
  kContinue,         // all parameters taken over
  kShowUsage,        // show the usage text with `message` and end with `exitCode`
  kModeUnsupported,  // write kMsgModeUnsupported and end with `exitCode`
};

struct CommandLineResult {
  CommandLineAction action = CommandLineAction::kContinue;
  std::string message;  // CP437; empty: usage without an error line
  int exitCode = 0;
};

inline constexpr std::string_view kMsgWrongLineCount = "Option B mit falscher Zeilenzahl";
inline constexpr std::string_view kMsgWrongParameter = "Falscher Parameter ";
inline constexpr std::string_view kMsgModeUnsupported = u8"Ihre Grafikkarte unterstützt diesen Modus nicht"_cp;

// Takes the parameters (CP437) one by one. Switches and paths are applied
// to `target` as they come; H or ?, a wrong line count and an unsupported
// mode end the parse at once, any other wrong parameter only after the last
// one (the last wrong one is named).
CommandLineResult ParseCommandLine(std::span<const std::string> params, const CommandLineTarget& target,
                                   const ScreenModeQuery& modes);

// One line of the usage text and its colours (PC attribute colours).
struct UsageLine {
  std::string text;  // CP437
  std::uint8_t foreground = 15;
  std::uint8_t background = 0;
};

// The usage text, with the error line when `message` is not empty.
std::vector<UsageLine> UsageLines(std::string_view message);

// Writes the usage text to `out` as UTF-8: on a terminal the screen is
// cleared first and the lines are coloured, otherwise plain lines.
void ShowUsage(std::string_view message, std::FILE* out, bool terminal);

}  // namespace kw
