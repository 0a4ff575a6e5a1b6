// Settings of features the program has beyond its classic ones, kept in a
// small text file of their own in the configuration directory
// ("kurswerk.conf"), so the classic settings files stay as they are. One
// "name=value" line per setting; lines starting with '#', blank lines and
// unknown names are skipped, so a file written by a later version still
// reads.
//
//   # KURSWERK
//   meiden=autobahn,faehre
#pragma once

#include <string>
#include <string_view>

#include "program/directories.h"
#include "route/road_avoidance.h"

namespace kw {

inline constexpr std::string_view kExtraSettingsFile = "kurswerk.conf";

struct ExtraSettings {
  RoadAvoidance avoid;
};

// The file's path in the configuration directory.
std::string ExtraSettingsPath(const Directories& dirs);

// The settings a file's text gives; a value that does not read leaves its
// setting at the default.
ExtraSettings ParseExtraSettings(std::string_view text);
std::string FormatExtraSettings(const ExtraSettings& extras);

// Reads the file (a missing or unreadable one gives the defaults).
ExtraSettings LoadExtraSettings(const Directories& dirs);
// Writes the file through the program's one writer; false when it failed.
bool SaveExtraSettings(const Directories& dirs, const ExtraSettings& extras);

}  // namespace kw
