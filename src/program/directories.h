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
// system directory. Without KWCONFIG the configuration directory is the
// user's own: $XDG_CONFIG_HOME/kurswerk/ (an absolute XDG_CONFIG_HOME only),
// else $HOME/.config/kurswerk/; that directory is created when it is missing,
// so that the file dialogs and the first save find it. Only without HOME it
// is the system directory's subdirectory CONFIG, else the system directory.
void FindDirectories(Directories& dirs, const EnvironmentLookup& environment, std::string_view programDataDir);

// The per-user configuration directory the environment names
// ($XDG_CONFIG_HOME/kurswerk/ or $HOME/.config/kurswerk/); empty without
// either variable.
std::string UserConfigDirectory(const EnvironmentLookup& environment);

// Where a reset or default settings file `name` ("KWRESET.SPD", "KW.CNF") is
// read from: the configuration directory when the file is there, else the
// system directory when it is there (the files an installation ships), else
// the configuration directory.
std::string ConfigOrSystemFile(const Directories& dirs, std::string_view name);

}  // namespace kw
