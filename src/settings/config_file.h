// The configuration file (".CNF"): one 1825-byte record holding the map name
// and every setting the user can change. Only the first record is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/cost_check.h"
#include "settings/settings.h"

namespace kw {

inline constexpr std::size_t kConfigRecordSize = 1825;
inline constexpr std::string_view kConfigExtension = ".CNF";
inline constexpr std::string_view kGlobalConfigFile = "KW.CNF";
// Name proposed for saving the configuration after start-up.
inline constexpr std::string_view kDefaultConfigFileName = "KW";

// Messages the caller shows for a failed read (code page 437).
inline constexpr std::string_view kMsgDataNotFound = "Fehler!  Daten nicht gefunden";
inline constexpr std::string_view kMsgConfigDefective = "Konfigurationsdatei defekt";
// kMsgConfigDefective with the file it is about: "Konfigurationsdatei defekt:
// NAME", NAME without its directory where the whole would not fit the 40
// characters of a message window.
std::string ConfigDefectiveText(std::string_view name);

// Byte offsets of the fields of a record.
inline constexpr std::size_t kConfigMapNameOffset = 0;
inline constexpr std::size_t kConfigSpeedsOffset = 256;
inline constexpr std::size_t kConfigPausesOffset = 285;
inline constexpr std::size_t kConfigCostsOffset = 573;
inline constexpr std::size_t kConfigDailyLimitOffset = 645;
inline constexpr std::size_t kConfigOptionsOffset = 646;  // ten option bytes
inline constexpr std::size_t kConfigPrinterOffset = 656;
inline constexpr std::size_t kConfigScreenModeOffset = 676;
inline constexpr std::size_t kConfigWindowsOffset = 677;
inline constexpr std::size_t kConfigPlaceKeysOffset = 729;
inline constexpr std::size_t kConfigColumnsOffset = 1795;

// What a configuration record carries: the map's path and base name (without
// ".MAP"; the record holds at most 255 characters of it) and the settings.
struct ConfigRecord {
  std::string mapBaseName;
  Settings settings;
};

void EncodeConfigRecord(const ConfigRecord& record, std::span<std::uint8_t, kConfigRecordSize> out);
void DecodeConfigRecord(std::span<const std::uint8_t, kConfigRecordSize> in, ConfigRecord& record);

enum class ConfigReadStatus {
  kRead,       // the record was taken over
  kNotFound,   // missing or cannot be opened: nothing changed
  kDefective,  // not exactly one whole record, or no file (a directory): nothing changed
};

struct ConfigReadResult {
  ConfigReadStatus status = ConfigReadStatus::kNotFound;
  // The record's screen mode differs from the one in force before the read;
  // the caller rebuilds its screen in the new mode.
  bool screenModeChanged = false;
  // The record's cost factors failed CheckCostFactors: the previous factors
  // were kept and the rest of the record taken over. The caller shows
  // CostRefusedMessage.
  CostCheck costsRefused = CostCheck::kValid;
};

// The file "Konfiguration speichern" writes for the name the user typed:
// nullopt when the answer names no file (NamesNoSaveFile: empty, "CON", no
// base name), otherwise the name with ".CNF" in place of any extension, in `configDir`
// when it is relative. The caller keeps it as ConfigFileName.
std::optional<std::string> ConfigSaveFileName(std::string_view typed, std::string_view configDir);

// Reads the configuration file `name` (a path in code page 437). A file whose
// size divided by the record size, rounded down, is not 1 is defective, and so
// is a record without a usable map name (empty, or with control bytes). On
// success the map name and every setting are replaced (the cost factors only
// when they pass CheckCostFactors); otherwise nothing is.
// Showing a message is the caller's part: kMsgDataNotFound for kNotFound when
// the user asked for the file, ConfigDefectiveText for kDefective always.
ConfigReadResult ReadConfigFile(std::string_view name, std::string& mapBaseName, Settings& settings);

// Writes one record built from mapBaseName and settings as the only record of
// the file `name`; an existing file is replaced once the new one is complete.
// Returns false on an input/output error.
bool WriteConfigFile(std::string_view name, std::string_view mapBaseName, const Settings& settings,
                     int* errorNumber = nullptr);

}  // namespace kw
