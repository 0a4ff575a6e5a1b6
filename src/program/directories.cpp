#include "program/directories.h"

#include <vector>

#include "platform/path.h"
#include "platform/system.h"

namespace kw {

namespace {

// The subdirectory `name` of `base` as it exists on disk, matched without
// regard to case; nullopt when there is none.
std::optional<std::string> ExistingSubdirectory(std::string_view base, std::string_view name) {
  std::vector<DirEntry> entries;
  if (!ListDirectory(base, name, kListDirectories | kListHidden, entries)) return std::nullopt;
  for (const auto& e : entries)
    if (e.isDirectory && NamesEqualFolded(e.name, name)) return std::string(base) + e.name;
  return std::nullopt;
}

void DeriveFromSystemDir(std::string& dir, const std::string& systemDir, std::string_view subdirectory) {
  if (dir.empty()) {
    const auto found = ExistingSubdirectory(systemDir, subdirectory);
    dir = found ? *found : systemDir;
  }
  dir = WithTrailingSlash(dir);
}

}  // namespace

std::string UserConfigDirectory(const EnvironmentLookup& environment) {
  const auto value = [&](std::string_view name) {
    const auto v = environment ? environment(name) : std::nullopt;
    return v ? *v : std::string();
  };
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base
  // directory rules say.
  const std::string xdg = value("XDG_CONFIG_HOME");
  if (!xdg.empty() && !IsRelativePath(xdg)) return WithTrailingSlash(xdg) + "kurswerk/";
  const std::string home = value("HOME");
  if (!home.empty()) return WithTrailingSlash(home) + ".config/kurswerk/";
  return {};
}

std::string ConfigOrSystemFile(const Directories& dirs, std::string_view name) {
  std::string inConfig = dirs.configDir + std::string(name);
  if (FileExists(inConfig)) return inConfig;
  std::string inSystem = dirs.systemDir + std::string(name);
  if (!dirs.systemDir.empty() && dirs.systemDir != dirs.configDir && FileExists(inSystem)) return inSystem;
  return inConfig;
}

EnvironmentLookup ProcessEnvironment() {
  return [](std::string_view name) { return GetEnvironment(name); };
}

void FindDirectories(Directories& dirs, const EnvironmentLookup& environment, std::string_view programDataDir) {
  const auto value = [&](std::string_view name) {
    const auto v = environment ? environment(name) : std::nullopt;
    return v ? *v : std::string();
  };
  dirs.systemDir = value("KWDIR");
  dirs.mapDir = value("KWMAP");
  dirs.configDir = value("KWCONFIG");
  if (dirs.systemDir.empty()) dirs.systemDir = std::string(programDataDir);
  dirs.systemDir = WithTrailingSlash(dirs.systemDir);
  DeriveFromSystemDir(dirs.mapDir, dirs.systemDir, "MAP");
  if (dirs.configDir.empty()) {
    dirs.configDir = UserConfigDirectory(environment);
    // A directory that cannot be made (a home that is not writable) is
    // still the place to look; a save there reports its error.
    if (!dirs.configDir.empty()) MakeDirectories(dirs.configDir);
  }
  DeriveFromSystemDir(dirs.configDir, dirs.systemDir, "CONFIG");
}

}  // namespace kw
