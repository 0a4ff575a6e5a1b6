// Pause tables for the tests of the pause files and the pause dialog: the
// built-in table, one unlike it in every byte, and a table's file record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "settings/settings.h"

namespace kw::test {

inline std::string Bytes(const PauseTable& table) {
  std::array<std::uint8_t, PauseTable::kFileSize> bytes{};
  EncodePauseTable(table, bytes);
  return std::string(bytes.begin(), bytes.end());
}

inline PauseTable Defaults() {
  PauseTable t;
  DefaultPauseTable(t);
  return t;
}

// A table unlike the defaults in every byte.
inline PauseTable Odd() {
  PauseTable t;
  for (auto& row : t.rows)
    for (PauseSlot& slot : row) slot = {7, 9};
  return t;
}

}  // namespace kw::test
