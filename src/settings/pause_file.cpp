/*
 * Loads a 288-byte pause table from disk for the caller, and builds the reset table by trying one
 * fixed file name in two directories over the built-in values.
 */
#include "settings/pause_file.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/file.h"
#include "settings/settings_file.h"

namespace kw {

PauseFileStatus ReadPauseFile(std::string_view path, PauseTable& table) {
  std::string bytes;
  // The limit is one byte above the record size, so a file of exactly 288 bytes stays below it.
  if (ReadWholeFile(path, FileShare::kReadOnlyDenyWrite, bytes, PauseTable::kFileSize + 1) != FileStatus::kOk)
    return PauseFileStatus::kNotFound;
  if (bytes.size() != PauseTable::kFileSize) return PauseFileStatus::kBadFormat;
  std::array<std::uint8_t, PauseTable::kFileSize> record{};
  std::copy(bytes.begin(), bytes.end(), record.begin());
  DecodePauseTable(record, table);
  return PauseFileStatus::kOk;
}

// The file is decoded into a local copy preset with the built-in table, which a failed read leaves
// intact. Only kNotFound moves on to systemDir; a wrong-sized file in configDir ends the search.
// Directory and name are joined without a separator, so each directory must bring its own.
PauseFileStatus ResetPauseTable(std::string_view configDir, std::string_view systemDir, PauseTable& table) {
  PauseTable reset;
  DefaultPauseTable(reset);
  PauseFileStatus status = PauseFileStatus::kNotFound;
  for (std::string_view dir : {configDir, systemDir}) {
    status = ReadPauseFile(std::string(dir) + std::string(kResetPauseFile), reset);
    if (status != PauseFileStatus::kNotFound) break;
  }
  if (status != PauseFileStatus::kBadFormat) table = reset;
  return status;
}

}  // namespace kw
