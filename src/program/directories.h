// Where the program's files are: the system directory (help files), the map
// directory list (maps) and the configuration directory (global settings
// files). Each is empty or ends in '/'.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kw {

struct Directories {
  std::string systemDir;
  // Also the ';'-separated list of directories searched for the map.
  std::string mapDir;
  std::string configDir;
};

// Looks up an environment variable (CP437); nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
EnvironmentLookup ProcessEnvironment();

// Sets the directories from KWDIR, KWMAP and KWCONFIG. Without KWDIR the
// system directory is `programDataDir` (where the program's own files lie).
// Without KWMAP the map directory is the system directory's subdirectory MAP
// when there is one (its name matched without regard to case), else the
// system directory; KWCONFIG and CONFIG likewise for the configuration.
void FindDirectories(Directories& dirs, const EnvironmentLookup& environment, std::string_view programDataDir);

}  // namespace kw
