// Arbitrary bytes as command-line parameters (one per line, UTF-8 as the
// terminal delivers them): the parser always answers with a result, a wrong
// parameter is named in the message, and directories it sets end in '/'.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp437.h"
#include "program/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> params;
  std::size_t start = 0;
  while (start <= input.size() && params.size() < 64) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    params.push_back(kw::Utf8ToCp437(input.substr(start, end - start)));
    start = end + 1;
  }
  kw::Settings settings;
  kw::DefaultSettings(settings);
  std::string mapBaseName = "kwdata";
  kw::Directories dirs;
  kw::ScreenModeQuery modes;
  modes.findMode = [](int, int rows) { return static_cast<std::uint8_t>(rows == 50 ? 15 : 10); };
  modes.supported = [](std::uint8_t mode) { return mode != 15; };
  const kw::CommandLineResult r =
      kw::ParseCommandLine(params, kw::CommandLineTarget{settings, mapBaseName, dirs}, modes);
  if (r.exitCode != 0 && r.exitCode != 1) std::abort();
  if (r.action == kw::CommandLineAction::kContinue) {
    for (const std::string* d : {&dirs.systemDir, &dirs.mapDir, &dirs.configDir})
      if (!d->empty() && d->back() != '/') std::abort();
  }
  const auto lines = kw::UsageLines(r.message);
  if (lines.size() != (r.message.empty() ? 21u : 23u)) std::abort();
  return 0;
}
