// `kwmap import` under a limit on its address space (ulimit -v): every limit
// either gives the map or the message that the memory is not enough, with
// exit code 1 and no map, and always promptly; none leaves the import
// waiting for threads that could not be made.
#include <gtest/gtest.h>
#include <osmium/io/any_input.hpp>
#include <osmium/io/any_output.hpp>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace kw {
namespace {

// A grid of 40 x 40 crossings of streets with a village in every corner:
// about 100 KB of XML.
[[maybe_unused]] std::string GridXml() {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n";
  constexpr int kSide = 40;
  char line[160];
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      std::snprintf(line, sizeof line, "<node id=\"%d\" lat=\"%.7f\" lon=\"%.7f\"/>\n", i * kSide + j + 1,
                    50.0 + 0.001 * i, 11.0 + 0.0015 * j);
      x += line;
    }
  const char* names[] = {"Aue", "Berg", "Dorf", "Eck"};
  for (int k = 0; k < 4; ++k) {
    std::snprintf(line, sizeof line,
                  "<node id=\"%d\" lat=\"%.7f\" lon=\"%.7f\"><tag k=\"place\" v=\"village\"/>"
                  "<tag k=\"name\" v=\"%s\"/></node>\n",
                  10000 + k, 50.0 + 0.039 * (k / 2), 11.0 + 0.0585 * (k % 2), names[k]);
    x += line;
  }
  int way = 1;
  for (int dir = 0; dir < 2; ++dir)
    for (int a = 0; a < kSide; ++a) {
      x += "<way id=\"" + std::to_string(way++) + "\">";
      for (int b = 0; b < kSide; ++b)
        x += "<nd ref=\"" + std::to_string(dir == 0 ? a * kSide + b + 1 : b * kSide + a + 1) + "\"/>";
      x += "<tag k=\"highway\" v=\"residential\"/></way>\n";
    }
  return x + "</osm>\n";
}

TEST(OsmImportAddressSpace, EveryLimitGivesTheMapOrTheMessagePromptly) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#else
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("grid.osm", GridXml()));
  for (const char* copy : {"grid.osm.pbf", "grid.osm.gz"}) {
    osmium::io::Reader reader(dir.Path("grid.osm"));
    osmium::io::Writer writer(dir.Path(copy), reader.header());
    while (osmium::memory::Buffer read = reader.read()) writer(std::move(read));
    writer.close();
    reader.close();
  }
  bool anyMap = false, anyMessage = false;
  for (const char* input : {"grid.osm", "grid.osm.gz", "grid.osm.pbf"}) {
    for (const int kb : {12000, 20000, 30000, 40000, 45000, 60000, 80000, 120000, 200000}) {
      const std::string out = dir.Path("OUT.MAP");
      std::remove(out.c_str());
      std::remove(dir.Path("OUT.GEO").c_str());
      // A kill after a minute stands for a hang.
      const std::string command = "timeout -s KILL 60 sh -c 'ulimit -v " + std::to_string(kb) + "; exec " +
                                  KWMAP_EXE + " import " + dir.Path(input) + " -o " + out + "' 2> " +
                                  dir.Path("err.txt");
      const int status = std::system(command.c_str());
      const std::string err = dir.ReadFile("err.txt");
      const std::string what = std::string(input) + " under " + std::to_string(kb) + " KB: " + err;
      ASSERT_TRUE(WIFEXITED(status)) << what;
      const int code = WEXITSTATUS(status);
      const bool written = !dir.ReadFile("OUT.MAP").empty();
      if (code == 0) {
        EXPECT_TRUE(written) << what;
        anyMap = true;
      } else {
        EXPECT_EQ(code, 1) << what;
        EXPECT_NE(err.find("not enough memory"), std::string::npos) << what;
        EXPECT_FALSE(written) << what;
        anyMessage = true;
      }
    }
  }
  EXPECT_TRUE(anyMap);
  EXPECT_TRUE(anyMessage);
#endif
}

}  // namespace
}  // namespace kw
