/*
 * Moves fixed-size settings records between files and the program's tables. The typed readers and
 * writers keep a local byte array of the type's kFileSize, leave the file work to the byte-span
 * overload and the conversion to the Decode or Encode function, so a failed read returns before
 * the caller's table is touched. ReadSettingsFile wants a whole record, while
 * ReadSettingsFilePrefix takes what there is and returns the count.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/file.h"
#include "platform/path.h"

namespace kw {

bool NamesNoSaveFile(std::string_view typed) {
  // The whole text is compared, so an Esc followed by other characters does not match here.
  constexpr std::string_view kLoneEsc{"\x1b", 1};
  return typed.empty() || typed == kLoneEsc || NamesEqualFolded(typed, "CON") || HasEmptyBaseName(typed);
}

std::string SaveFileName(std::string_view typed, std::string_view extension, std::string_view configDir) {
  std::string name = ReplaceExtension(typed, extension);
  // No separator is added, so configDir must already end in one: "A.X" with ".SPD" and "DIR\"
  // gives "DIR\A.SPD". A name that is not relative gets only the new extension.
  if (IsRelativePath(name)) name.insert(0, configDir);
  return name;
}

bool ReadSettingsFile(std::string_view name, std::span<std::uint8_t> record) {
  File file;
  if (file.Open(name, FileShare::kReadOnlyDenyWrite) != FileStatus::kOk) return false;
  // Read into a buffer first, so that a short file leaves the record as it was.
  std::array<std::byte, 4096> small{};
  // A record of more than 4096 bytes is refused here, whereas ReadSettingsFilePrefix cuts its
  // request down to 4096.
  if (record.size() > small.size()) return false;
  const auto buffer = std::span<std::byte>(small).first(record.size());
  if (!file.ReadExact(buffer)) return false;
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(buffer[i]);
  return true;
}

std::optional<std::size_t> ReadSettingsFilePrefix(std::string_view name, std::span<std::uint8_t> record) {
  File file;
  if (file.Open(name, FileShare::kReadOnlyDenyWrite) != FileStatus::kOk) return std::nullopt;
  std::array<std::byte, 4096> small{};
  const auto buffer = std::span<std::byte>(small).first(std::min(record.size(), small.size()));
  std::size_t got = 0;
  // One Read may deliver less than was asked for, so the next one continues at `got`. Zero or a
  // negative result ends the loop, and the bytes read until then still count.
  while (got < buffer.size()) {
    const std::ptrdiff_t n = file.Read(buffer.subspan(got));
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  for (std::size_t i = 0; i < got; ++i) record[i] = static_cast<std::uint8_t>(buffer[i]);
  return got;
}

bool WriteSettingsFile(std::string_view name, std::span<const std::uint8_t> record, int* errorNumber) {
  // The view carries its length, so zero bytes within the record do not end it early.
  return SaveFileReplacing(name, std::string_view(reinterpret_cast<const char*>(record.data()), record.size()),
                           errorNumber);
}

bool ReadSettingsFile(std::string_view name, SpeedTable& table) {
  std::array<std::uint8_t, SpeedTable::kFileSize> bytes{};
  if (!ReadSettingsFile(name, std::span<std::uint8_t>(bytes))) return false;
  DecodeSpeedTable(bytes, table);
  return true;
}

bool ReadSettingsFile(std::string_view name, PauseTable& table) {
  std::array<std::uint8_t, PauseTable::kFileSize> bytes{};
  if (!ReadSettingsFile(name, std::span<std::uint8_t>(bytes))) return false;
  DecodePauseTable(bytes, table);
  return true;
}

bool ReadSettingsFile(std::string_view name, CostFactors& factors, CostCheck* check) {
  // Set before the file is opened: after a false result, kValid means that no whole record was
  // read, and another value means that the factors were refused.
  if (check != nullptr) *check = CostCheck::kValid;
  std::array<std::uint8_t, CostFactors::kFileSize> bytes{};
  if (!ReadSettingsFile(name, std::span<std::uint8_t>(bytes))) return false;
  CostFactors read;
  DecodeCostFactors(bytes, read);
  const CostCheck verdict = CheckCostFactors(read);
  if (check != nullptr) *check = verdict;
  if (verdict != CostCheck::kValid) return false;
  factors = read;
  return true;
}

bool WriteSettingsFile(std::string_view name, const SpeedTable& table, int* errorNumber) {
  std::array<std::uint8_t, SpeedTable::kFileSize> bytes{};
  EncodeSpeedTable(table, bytes);
  return WriteSettingsFile(name, std::span<const std::uint8_t>(bytes), errorNumber);
}

bool WriteSettingsFile(std::string_view name, const PauseTable& table, int* errorNumber) {
  std::array<std::uint8_t, PauseTable::kFileSize> bytes{};
  EncodePauseTable(table, bytes);
  return WriteSettingsFile(name, std::span<const std::uint8_t>(bytes), errorNumber);
}

bool WriteSettingsFile(std::string_view name, const CostFactors& factors, int* errorNumber) {
  std::array<std::uint8_t, CostFactors::kFileSize> bytes{};
  // The factors are encoded unchecked. A caller that wants a file the typed reader accepts has to
  // call CheckCostFactors first.
  EncodeCostFactors(factors, bytes);
  return WriteSettingsFile(name, std::span<const std::uint8_t>(bytes), errorNumber);
}

}  // namespace kw
