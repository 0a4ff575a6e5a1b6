// What `kwmap import` writes for the bundled extracts, in every format it
// reads them in, and what the build ships: the map, its coordinates, its
// information files and the summary, held against fingerprints of what the
// importer wrote when they were recorded. A change to the reading or the
// reduction that changes one byte of a map of these extracts shows here.
#include <gtest/gtest.h>
#include <osmium/io/any_input.hpp>
#include <osmium/io/any_output.hpp>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "digest.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

std::string Extract(const char* name) { return std::string(KW_SOURCE_DIR) + "/data/osm/" + name; }

// The fingerprints of one import: MAP, GEO, IDX, HLP ("-" for a file not
// written) and the summary on standard error with the output's directory
// taken out.
struct Outputs {
  std::string map, geo, idx, hlp, summary;
  bool operator==(const Outputs&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outputs& o) {
  return os << "{\"" << o.map << "\", \"" << o.geo << "\", \"" << o.idx << "\", \"" << o.hlp << "\", \"" << o.summary
            << "\"}";
}

std::string FileDigest(const test::TempDir& dir, const char* name) {
  const std::string bytes = dir.ReadFile(name);
  return bytes.empty() ? "-" : test::Digest(bytes);
}

// Runs the command on `input` with `options` into a fresh directory.
Outputs Import(const std::string& input, const std::string& options, std::string& summary) {
  test::TempDir dir;
  const std::string command = std::string(KWMAP_EXE) + " import '" + input + "' -o " + dir.Path("OUT.MAP") + " " +
                              options + " 2> " + dir.Path("summary.txt");
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  summary = dir.ReadFile("summary.txt");
  for (std::size_t at; (at = summary.find(dir.path())) != std::string::npos;) summary.erase(at, dir.path().size());
  return {FileDigest(dir, "OUT.MAP"), FileDigest(dir, "OUT.GEO"), FileDigest(dir, "OUT.IDX"),
          FileDigest(dir, "OUT.HLP"), test::Digest(summary)};
}

// The bundled extracts unpacked and as PBF, written once for all cases.
class OsmGoldenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    for (const char* name : {"north-bayreuth", "krems"}) {
      const std::string xml = dir_->Path(std::string(name) + ".osm");
      gzFile in = gzopen(Extract((std::string(name) + ".osm.gz").c_str()).c_str(), "rb");
      ASSERT_NE(in, nullptr);
      std::string text;
      char buffer[65536];
      for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
      gzclose(in);
      ASSERT_TRUE(dir_->WriteFile(std::string(name) + ".osm", text));
      osmium::io::Reader reader(xml);
      osmium::io::Writer writer(dir_->Path(std::string(name) + ".osm.pbf"), reader.header());
      while (osmium::memory::Buffer read = reader.read()) writer(std::move(read));
      writer.close();
      reader.close();
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static test::TempDir* dir_;
};

test::TempDir* OsmGoldenTest::dir_ = nullptr;

struct GoldenCase {
  const char* extract;  // in data/osm, or of the suite's own directory when it has no ".gz"
  const char* options;
  Outputs expected;
};

TEST_F(OsmGoldenTest, BundledExtractsGiveTheRecordedFiles) {
  const GoldenCase cases[] = {
      {"north-bayreuth.osm.gz", "", {"5dc4d76df0b182f7", "37b446131052e823", "775632cb4b63f126", "9157feea0794701e", "45fa7a244b17f2f7"}},
      {"north-bayreuth.osm", "", {"5dc4d76df0b182f7", "37b446131052e823", "775632cb4b63f126", "9157feea0794701e", "45fa7a244b17f2f7"}},
      {"north-bayreuth.osm.pbf", "", {"5dc4d76df0b182f7", "37b446131052e823", "775632cb4b63f126", "9157feea0794701e", "45fa7a244b17f2f7"}},
      {"north-bayreuth.osm.gz", "--service-roads --tracks", {"2a936f313fba1647", "5ca7526ffb37517f", "775632cb4b63f126", "9157feea0794701e", "121d82aff32ed9f6"}},
      {"north-bayreuth.osm.pbf", "--service-roads --tracks", {"2a936f313fba1647", "5ca7526ffb37517f", "775632cb4b63f126", "9157feea0794701e", "121d82aff32ed9f6"}},
      {"north-bayreuth.osm.gz", "--lowest-class bundesstrasse --no-paths", {"84576454b1570f69", "0858fb280b7efe32", "fbc6bb56ddcf9c39", "335bb1b7103f9b99", "ce60764980bd036e"}},
      {"krems.osm.gz", "", {"c07be8bc6113d9ab", "561c6856b037f837", "869aade7eb4843cb", "761ac2970361511a", "2a5cf3bd6d939ec5"}},
      {"krems.osm.pbf", "", {"c07be8bc6113d9ab", "561c6856b037f837", "869aade7eb4843cb", "761ac2970361511a", "2a5cf3bd6d939ec5"}},
      {"krems.osm.gz", "--service-roads --tracks", {"d125e0c9a13a3e68", "2f9c32da220af54c", "869aade7eb4843cb", "761ac2970361511a", "47fb119ec6f0473e"}},
  };
  for (const GoldenCase& c : cases) {
    const std::string name = c.extract;
    const std::string input = name.ends_with(".gz") ? Extract(c.extract) : dir_->Path(name);
    std::string summary;
    const Outputs got = Import(input, c.options, summary);
    EXPECT_EQ(got, c.expected) << c.extract << " " << c.options << "\n" << summary;
  }
}

// BAYREUTH.MAP and its side files as the build made them.
TEST(OsmGoldenShipped, BayreuthMapOfTheBuild) {
  const std::string dir = std::string(KW_BUILD_DIR_PATH) + "/data/";
  std::vector<std::string> got;
  for (const char* name : {"BAYREUTH.MAP", "BAYREUTH.GEO", "BAYREUTH.IDX", "BAYREUTH.HLP"}) {
    std::string bytes;
    if (FILE* f = std::fopen((dir + name).c_str(), "rb")) {
      char buffer[65536];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
      std::fclose(f);
    }
    got.push_back(bytes.empty() ? "-" : test::Digest(bytes));
  }
  const std::vector<std::string> expected = {"5dc4d76df0b182f7", "37b446131052e823", "775632cb4b63f126",
                                             "9157feea0794701e"};
  EXPECT_EQ(got, expected) << ::testing::PrintToString(got);
}

}  // namespace
}  // namespace kw
