// kwroute on the bundled map, read as a traveller reads the list: every town
// once (the parts of a town merged, at the start and the destination too) and
// no break right after a break.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "support/itinerary_lines.h"
#include "support/temp_dir.h"
#include "tools/kwroute/kwroute.h"

namespace kw {
namespace {

using test::ListLine;

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class KwrouteBundledTest : public ::testing::Test {
 protected:
  test::TempDir dir;

  // The bundled map as the build made it, copied (an open map is locked
  // against other writers, and tests run side by side).
  void SetUp() override {
    for (const char* ext : {".MAP", ".CHG"}) {
      const std::string from = std::string(KW_BINARY_DIR) + "/data/kwdata" + ext;
      ASSERT_TRUE(dir.WriteFile(std::string("kwdata") + ext, ReadAll(from))) << from;
    }
  }

  std::vector<ListLine> Route(std::vector<std::string> stops) const {
    stops.insert(stops.begin(), {"--utf8", "MAP=" + dir.Path("kwdata")});
    KwrouteOutput out;
    EXPECT_EQ(RunKwroute(stops, [](std::string_view) { return std::optional<std::string>{}; }, dir.path(), out), 0)
        << out.err;
    return test::ListLines(test::ItineraryTextLines(out.out));
  }
};

TEST_F(KwrouteBundledTest, EveryTownShowsOnceAtTheStartAndTheDestinationToo) {
  struct Case {
    const char* from;
    const char* to;
  };
  for (const Case& c : {Case{"Hamburg", "München"}, Case{"Salzburg", "Wien"}, Case{"Wien", "Graz"},
                        Case{"Bern", "Genf"}, Case{"Genf", "Bern"}, Case{"Freiburg", "Basel"},
                        Case{"Basel", "Freiburg"}}) {
    const std::vector<ListLine> lines = Route({c.from, c.to});
    ASSERT_GE(lines.size(), 3u) << c.from;
    EXPECT_EQ(lines.front().name, c.from);
    EXPECT_EQ(lines.back().name, c.to);
    EXPECT_EQ(test::TwiceInARow(lines), "") << c.from << " - " << c.to;
  }
}

TEST_F(KwrouteBundledTest, NoBreakRightAfterABreak) {
  // A pause entered at an intermediate destination is the break there: the
  // table's pause due at that point, no longer than it, is not added.
  struct Case {
    std::vector<std::string> stops;
    const char* userPause;
  };
  for (const Case& c : {Case{{"Freiburg", "Nürnberg", "+60", "Dresden"}, "60"},
                        Case{{"Bad Aibling", "Wien", "+30", "Graz"}, "30"}}) {
    const std::vector<ListLine> lines = Route(c.stops);
    EXPECT_EQ(test::TwiceInARow(lines), "") << c.stops[0];
    int userPauses = 0;
    for (const ListLine& l : lines) userPauses += l.pause && l.name == c.userPause ? 1 : 0;
    EXPECT_GE(userPauses, 1) << c.stops[0];
  }
}

}  // namespace
}  // namespace kw
