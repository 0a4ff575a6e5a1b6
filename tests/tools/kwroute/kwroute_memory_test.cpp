// kwroute when the memory runs out: at every ceiling the run ends with its
// route or with the message and exit code 1, never with an exception.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "map/map_writer.h"
#include "support/temp_dir.h"
#include "support/test_map.h"
#include "tools/kwroute/kwroute.h"
#include "tools/osm/heap_limit.h"

namespace kw {
namespace {

// Builds a three-place map on which the way from Adorf to Cedorf leads over Bedorf, and routes
// once without a ceiling to get the reference text. The same request then runs under ceilings from
// 64 up to 64 << 20. A run that succeeds has to match the reference; one that is refused has to
// leave standard output empty and end its error text with the message.
TEST(KwrouteMemory, RunningOutOfMemoryIsAMessageAndExitCode1) {
  test::TempDir dir;
  std::vector<MapWriterPlace> places(3);
  places[0] = {"Adorf", {{2, 1500, 3, "B 1"}}};
  places[1] = {"Bedorf", {{1, 1500, 3, "B 1"}, {3, 2000, 3, "B 2"}}};
  places[2] = {"Cedorf", {{2, 2000, 3, "B 2"}}};
  test::WriteTestMap(dir, "kwdata", places);
  const std::string d = dir.path();
  const EnvironmentLookup environment = [d](std::string_view name) -> std::optional<std::string> {
    if (name == "KWDIR" || name == "KWMAP" || name == "KWCONFIG") return d;
    return std::nullopt;
  };
  const std::vector<std::string> args = {"Adorf", "Cedorf"};
  KwrouteOutput unlimited;
  ASSERT_EQ(RunKwroute(args, environment, d, unlimited), kKwrouteOk) << unlimited.err;
  int refused = 0;
  for (const std::size_t extra : {std::size_t{64}, std::size_t{512}, std::size_t{4096}, std::size_t{65536},
                                  std::size_t{1} << 20, std::size_t{64} << 20}) {
    KwrouteOutput out;
    int code = -1;
    {
      // The limit is destroyed at the end of this inner block, before the assertions below build
      // strings of their own.
      const test::HeapLimit limit(extra);
      try {
        code = RunKwroute(args, environment, d, out);
      } catch (const std::bad_alloc&) {
        code = -2;
      }
    }
    ASSERT_NE(code, -2) << extra << ": std::bad_alloc escaped";
    if (code == kKwrouteOk) {
      EXPECT_EQ(out.out, unlimited.out) << extra;
      continue;
    }
    ++refused;
    EXPECT_EQ(code, kKwrouteFatal) << extra;
    EXPECT_EQ(out.out, "") << extra;
    EXPECT_TRUE(out.err.ends_with(kKwrouteNoMemory)) << extra << ": " << out.err;
  }
  // Without this count the test would also pass if the limit had no effect and all six runs
  // succeeded.
  EXPECT_GT(refused, 0) << "some ceiling is too low for a route";
}

}  // namespace
}  // namespace kw
