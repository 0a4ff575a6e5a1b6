/*
 * Keeps the extra settings as name=value text. Loading hands the whole file's text to the parser,
 * and saving writes what the formatter returns. Both sides share one path function and one key
 * constant, so a saved setting is found again.
 */
#include "program/extra_settings.h"

#include "platform/file.h"

namespace kw {

namespace {

constexpr std::string_view kAvoidKey = "meiden";
// The file is a few lines; anything larger is not ours.
constexpr std::size_t kMaxFileSize = 64 * 1024;

// Also drops a '\r' at the end, so that lines ending in CRLF read the same.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string ExtraSettingsPath(const Directories& dirs) { return dirs.configDir + std::string(kExtraSettingsFile); }

ExtraSettings ParseExtraSettings(std::string_view text) {
  ExtraSettings extras;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    // A last line without a newline empties the text; npos + 1 would wrap to 0 and the loop would
    // never end.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (Trim(line.substr(0, eq)) == kAvoidKey) {
      // A value that does not parse keeps what an earlier line set; of two good lines the later
      // wins.
      if (const auto avoid = ParseAvoidanceList(line.substr(eq + 1))) extras.avoid = *avoid;
    }
  }
  return extras;
}

std::string FormatExtraSettings(const ExtraSettings& extras) {
  return "# KURSWERK\n" + std::string(kAvoidKey) + "=" + AvoidanceList(extras.avoid) + "\n";
}

ExtraSettings LoadExtraSettings(const Directories& dirs) {
  std::string text;
  if (ReadWholeFile(ExtraSettingsPath(dirs), FileShare::kReadOnlyDenyWrite, text, kMaxFileSize) != FileStatus::kOk)
    return ExtraSettings{};
  return ParseExtraSettings(text);
}

bool SaveExtraSettings(const Directories& dirs, const ExtraSettings& extras) {
  return SaveFileReplacing(ExtraSettingsPath(dirs), FormatExtraSettings(extras));
}

}  // namespace kw
