// The small settings files: one fixed-size record, no header, of which only
// the first record is ever read (".SPD" speeds, ".KOS" cost factors, ".PAU"
// pause table).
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

// Names of the global and reset files in the configuration directory.
inline constexpr std::string_view kGlobalSpeedFile = "KW.SPD";
inline constexpr std::string_view kGlobalPauseFile = "KW.PAU";
inline constexpr std::string_view kGlobalCostFile = "KW.KOS";
inline constexpr std::string_view kResetSpeedFile = "KWRESET.SPD";
inline constexpr std::string_view kResetPauseFile = "KWRESET.PAU";
inline constexpr std::string_view kResetCostFile = "KWRESET.KOS";
inline constexpr std::string_view kSpeedExtension = ".SPD";
inline constexpr std::string_view kPauseExtension = ".PAU";
inline constexpr std::string_view kCostExtension = ".KOS";

// The file a name typed for saving stands for: the last component's
// extension (from its first '.') is replaced by `extension` (".SPD"), and a
// relative name is put into `configDir`.
std::string SaveFileName(std::string_view typed, std::string_view extension, std::string_view configDir);

// Whether a name typed for saving names no file: empty, the device CON, a
// name without a base name, or one Esc character. The last is never taken
// as a name, since an input line holds exactly that after a cancel.
bool NamesNoSaveFile(std::string_view typed);

// Reads the first record.size() bytes of the file `name` (a path in code
// page 437) into record. Returns true when a whole record was read; a file
// that is missing, cannot be opened or is shorter than one record leaves
// record unchanged and gives false. Bytes after the first record are ignored.
bool ReadSettingsFile(std::string_view name, std::span<std::uint8_t> record);

// Writes record as the only record of the file `name`, replacing an existing
// file only once the new one is complete. Returns false on any input/output
// error (its errno in `errorNumber` when given); the previous file is then
// left as it was.
bool WriteSettingsFile(std::string_view name, std::span<const std::uint8_t> record, int* errorNumber = nullptr);

// Reads up to record.size() bytes from the start of the file `name` into
// record; bytes beyond what the file holds are left as they were. Returns the
// number of bytes read, or nullopt when the file is missing or cannot be
// opened (record unchanged then).
std::optional<std::size_t> ReadSettingsFilePrefix(std::string_view name, std::span<std::uint8_t> record);

// Typed forms: the record is changed only when the whole record was read.
bool ReadSettingsFile(std::string_view name, SpeedTable& table);
bool ReadSettingsFile(std::string_view name, PauseTable& table);
// Cost factors are taken over only when they pass CheckCostFactors; `check`
// (when given) receives the verdict on a whole record read, kValid otherwise.
bool ReadSettingsFile(std::string_view name, CostFactors& factors, CostCheck* check = nullptr);
bool WriteSettingsFile(std::string_view name, const SpeedTable& table, int* errorNumber = nullptr);
bool WriteSettingsFile(std::string_view name, const PauseTable& table, int* errorNumber = nullptr);
bool WriteSettingsFile(std::string_view name, const CostFactors& factors, int* errorNumber = nullptr);

}  // namespace kw
