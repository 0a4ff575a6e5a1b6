#include "settings/config_file.h"

#include <algorithm>
#include <array>

#include "platform/file.h"
#include "platform/path.h"
#include "settings/settings_file.h"

namespace kw {

namespace {

// N is part of the returned type, so each codec gets a span of exactly its own size; offset + N
// must stay within kConfigRecordSize.
template <std::size_t N>
std::span<std::uint8_t, N> At(std::span<std::uint8_t, kConfigRecordSize> record, std::size_t offset) {
  return record.subspan(offset).template first<N>();
}

template <std::size_t N>
std::span<const std::uint8_t, N> At(std::span<const std::uint8_t, kConfigRecordSize> record, std::size_t offset) {
  return record.subspan(offset).template first<N>();
}

// The ten option bytes, in their stored order.
constexpr std::size_t kOptionCount = 10;

// The order is the file format: entry i belongs to byte 646 + i, which puts wildcards at 652 and
// streetNames at 653. Moving an entry would misread existing files. The pointers are valid as long
// as s is.
std::array<bool*, kOptionCount> OptionFields(Settings& s) {
  return {&s.output.showPauses,          &s.output.compressPlaces,   &s.output.precision100m,
          &s.search.useSubstitutionFile, &s.search.partialWords,     &s.search.errorCorrection,
          &s.search.wildcards,           &s.search.streetNames,      &s.search.caseSensitive,
          &s.formFeedAfterPrint};
}

}  // namespace

void EncodeConfigRecord(const ConfigRecord& record, std::span<std::uint8_t, kConfigRecordSize> out) {
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  // The length is one byte and the name area ends at 255: a name of 4 characters gives length 4 at
  // byte 0, characters at 1 to 4 and zeros from 5 to 255.
  const std::string_view name = std::string_view(record.mapBaseName).substr(0, 255);
  out[kConfigMapNameOffset] = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), out.begin() + kConfigMapNameOffset + 1);
  const Settings& s = record.settings;
  EncodeSpeedTable(s.speeds, At<SpeedTable::kFileSize>(out, kConfigSpeedsOffset));
  EncodePauseTable(s.pauses, At<PauseTable::kFileSize>(out, kConfigPausesOffset));
  EncodeCostFactors(s.costs, At<CostFactors::kFileSize>(out, kConfigCostsOffset));
  out[kConfigDailyLimitOffset] = s.dailyDrivingLimit;
  Settings copy = s;
  const auto options = OptionFields(copy);
  for (std::size_t i = 0; i < kOptionCount; ++i) out[kConfigOptionsOffset + i] = *options[i] ? 1 : 0;
  EncodePrinterCodes(s.printer, At<PrinterCodes::kFileSize>(out, kConfigPrinterOffset));
  out[kConfigScreenModeOffset] = s.screenMode;
  std::copy(s.windows.bytes.begin(), s.windows.bytes.end(), out.begin() + kConfigWindowsOffset);
  EncodePlaceKeys(s.placeKeys, At<PlaceKeys::kFileSize>(out, kConfigPlaceKeysOffset));
  EncodeColumnTable(s.columns, At<ColumnTable::kFileSize>(out, kConfigColumnsOffset));
}

void DecodeConfigRecord(std::span<const std::uint8_t, kConfigRecordSize> in, ConfigRecord& record) {
  // A length byte cannot exceed 255, so the name read ends before the speeds at 256 whatever the
  // file holds.
  record.mapBaseName = std::string(
      std::string_view(reinterpret_cast<const char*>(in.data() + kConfigMapNameOffset + 1), in[kConfigMapNameOffset]));
  Settings& s = record.settings;
  DecodeSpeedTable(At<SpeedTable::kFileSize>(in, kConfigSpeedsOffset), s.speeds);
  DecodePauseTable(At<PauseTable::kFileSize>(in, kConfigPausesOffset), s.pauses);
  DecodeCostFactors(At<CostFactors::kFileSize>(in, kConfigCostsOffset), s.costs);
  s.dailyDrivingLimit = in[kConfigDailyLimitOffset];
  const auto options = OptionFields(s);
  for (std::size_t i = 0; i < kOptionCount; ++i) *options[i] = in[kConfigOptionsOffset + i] != 0;
  s.screenMode = in[kConfigScreenModeOffset];
  std::copy_n(in.begin() + kConfigWindowsOffset, WindowLayout::kFileSize, s.windows.bytes.begin());
  DecodePrinterCodes(At<PrinterCodes::kFileSize>(in, kConfigPrinterOffset), s.printer);
  DecodePlaceKeys(At<PlaceKeys::kFileSize>(in, kConfigPlaceKeysOffset), s.placeKeys);
  DecodeColumnTable(At<ColumnTable::kFileSize>(in, kConfigColumnsOffset), s.columns);
}

std::optional<std::string> ConfigSaveFileName(std::string_view typed, std::string_view configDir) {
  if (NamesNoSaveFile(typed)) return std::nullopt;
  return SaveFileName(typed, kConfigExtension, configDir);
}

std::string ConfigDefectiveText(std::string_view name) {
  // A message window shows 40 characters; a path too long for it is named by
  // its file name alone.
  constexpr std::size_t kMessageWidth = 40;
  // The fixed part takes 28 characters, leaving 12 for the name: KW.CNF is shown as it is, while
  // C:\MAPS\KW.CNF would make 42 and is cut to KW.CNF.
  std::string text = std::string(kMsgConfigDefective) + ": " + std::string(name);
  if (text.size() <= kMessageWidth) return text;
  const std::size_t slash = name.find_last_of("/\\");
  return std::string(kMsgConfigDefective) + ": " + std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

ConfigReadResult ReadConfigFile(std::string_view name, std::string& mapBaseName, Settings& settings) {
  ConfigReadResult result;
  File file;
  const FileStatus opened = file.Open(name, FileShare::kReadOnlyDenyWrite);
  // A directory, device or pipe under the name is there, but no
  // configuration: it is reported as defective, not as missing.
  if (opened == FileStatus::kIsDirectory || opened == FileStatus::kNotRegular) {
    result.status = ConfigReadStatus::kDefective;
    return result;
  }
  if (opened != FileStatus::kOk) {
    result.status = ConfigReadStatus::kNotFound;
    return result;
  }
  const auto size = file.Size();
  if (!size || *size / kConfigRecordSize != 1) {
    result.status = ConfigReadStatus::kDefective;
    return result;
  }
  std::array<std::byte, kConfigRecordSize> raw{};
  if (!file.ReadExact(raw)) {
    // The size said one whole record; a file that then cannot be read is
    // no better than one of the wrong size.
    result.status = ConfigReadStatus::kDefective;
    return result;
  }
  std::array<std::uint8_t, kConfigRecordSize> bytes{};
  std::transform(raw.begin(), raw.end(), bytes.begin(), [](std::byte b) { return static_cast<std::uint8_t>(b); });
  ConfigRecord record;
  record.settings = settings;
  DecodeConfigRecord(bytes, record);
  // A record of the right size may still be damaged; without a map name the
  // program would look for ".MAP" and blame the map.
  if (record.mapBaseName.empty() ||
      std::any_of(record.mapBaseName.begin(), record.mapBaseName.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; })) {
    result.status = ConfigReadStatus::kDefective;
    return result;
  }
  // Only a mode the screen mode dialog offers is taken over; any other keeps
  // the mode in use (40 columns would leave no room for the windows, 12 lines
  // would put the input window over the menu bar).
  if (!IsOfferedScreenMode(record.settings.screenMode)) record.settings.screenMode = settings.screenMode;
  result.costsRefused = CheckCostFactors(record.settings.costs);
  if (result.costsRefused != CostCheck::kValid) record.settings.costs = settings.costs;
  result.status = ConfigReadStatus::kRead;
  result.screenModeChanged = record.settings.screenMode != settings.screenMode;
  mapBaseName = record.mapBaseName;
  settings = record.settings;
  return result;
}

bool WriteConfigFile(std::string_view name, std::string_view mapBaseName, const Settings& settings,
                     int* errorNumber) {
  ConfigRecord record;
  record.mapBaseName = mapBaseName;
  record.settings = settings;
  std::array<std::uint8_t, kConfigRecordSize> bytes{};
  EncodeConfigRecord(record, bytes);
  return SaveFileReplacing(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           errorNumber);
}

}  // namespace kw
