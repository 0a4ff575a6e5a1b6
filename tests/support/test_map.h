// Small maps for tests, written with the map writer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "map/map_writer.h"
#include "support/temp_dir.h"

namespace kw::test {

// Writes `places` as dir/<base_name>.MAP and returns the map base name (the
// path without ".MAP"), ready for OpenMapFile. Fails the current test when
// the places are outside the format.
std::string WriteTestMap(const TempDir& dir, std::string_view base_name,
                         const std::vector<MapWriterPlace>& places);

// A fatal handler for death tests: writes the message to standard error and
// ends the process at once with the exit code, so EXPECT_EXIT can match it.
void InstallStderrFatalHandler();

}  // namespace kw::test
