// Pause table files (".PAU"): reading one, and the table the reset gives -
// "KWRESET.PAU" from the configuration or the installation, else the
// built-in table.
#pragma once

#include <cstdint>
#include <string_view>

#include "settings/settings.h"

namespace kw {

enum class PauseFileStatus : std::uint8_t {
  kOk,
  kNotFound,   // missing or cannot be opened
  kBadFormat,  // not exactly one record long
};

// Reads a ".PAU" file into table. Only a file of exactly one record is
// taken; otherwise table stays as it was.
PauseFileStatus ReadPauseFile(std::string_view path, PauseTable& table);

// The table the Reset button gives: "KWRESET.PAU" from configDir, else from
// systemDir, else the built-in table (then kNotFound). A reset file of the
// wrong size leaves table as it was (kBadFormat).
PauseFileStatus ResetPauseTable(std::string_view configDir, std::string_view systemDir, PauseTable& table);

}  // namespace kw
