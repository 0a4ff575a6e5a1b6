// Arbitrary bytes as the content of a configuration file and of the three
// settings files: the readers answer with a status, never a crash, and take a
// file over only when it holds a whole record (cost factors only when they
// pass the check).
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "settings/config_file.h"
#include "settings/settings_file.h"

namespace {

std::string ScratchPath() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/kw_settings_fuzz_" + std::to_string(getpid());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = ScratchPath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);

  kw::Settings s;
  kw::DefaultSettings(s);
  const kw::Settings before = s;
  std::string mapName = "kwdata";
  const kw::ConfigReadResult r = kw::ReadConfigFile(path, mapName, s);
  const bool whole = size / kw::kConfigRecordSize == 1;
  // A whole record is taken only with a usable map name: not empty, no
  // control bytes.
  bool usableName = whole && data[0] != 0;
  for (std::size_t i = 1; usableName && i <= data[0]; ++i) usableName = data[i] >= 0x20 && data[i] != 0x7F;
  if ((r.status == kw::ConfigReadStatus::kRead) != usableName) std::abort();
  if (!usableName && (mapName != "kwdata" || !(s.speeds == before.speeds))) std::abort();
  // A configuration never brings in cost factors that fail the check.
  if (kw::CheckCostFactors(s.costs) != kw::CostCheck::kValid) std::abort();
  if (r.costsRefused != kw::CostCheck::kValid && !(s.costs == before.costs)) std::abort();

  kw::SpeedTable speeds = before.speeds;
  if (kw::ReadSettingsFile(path, speeds) != (size >= kw::SpeedTable::kFileSize)) std::abort();
  kw::PauseTable pauses = before.pauses;
  if (kw::ReadSettingsFile(path, pauses) != (size >= kw::PauseTable::kFileSize)) std::abort();
  if (size < kw::PauseTable::kFileSize && !(pauses == before.pauses)) std::abort();
  // Cost factors are taken over only when they pass the check.
  kw::CostFactors costs = before.costs;
  bool costsValid = false;
  if (size >= kw::CostFactors::kFileSize) {
    kw::CostFactors decoded;
    kw::DecodeCostFactors(std::span<const std::uint8_t, kw::CostFactors::kFileSize>(data, kw::CostFactors::kFileSize),
                          decoded);
    costsValid = kw::CheckCostFactors(decoded) == kw::CostCheck::kValid;
  }
  if (kw::ReadSettingsFile(path, costs) != costsValid) std::abort();
  if (!costsValid && !(costs == before.costs)) std::abort();
  if (kw::CheckCostFactors(costs) != kw::CostCheck::kValid) std::abort();
  // The dialogs' reader gives what the file holds, up to one record.
  std::array<std::uint8_t, kw::CostFactors::kFileSize> prefix{};
  const std::optional<std::size_t> got = kw::ReadSettingsFilePrefix(path, prefix);
  if (!got || *got != std::min(size, prefix.size())) std::abort();
  for (std::size_t i = 0; i < *got; ++i)
    if (prefix[i] != data[i]) std::abort();
  std::remove(path.c_str());
  return 0;
}
