// The information files of the bundled map: the table of first-level
// divisions, the help source the generator writes from the town list, and
// the kwdata.IDX / kwdata.HLP pair the build compiled from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "help/help_files.h"
#include "help/help_page.h"
#include "kwhelp/help_source.h"
#include "kwmap/dach_info.h"
#include "kwmap/text_lines.h"
#include "map/map_file.h"
#include "map/place_names.h"
#include "text/cp437.h"
#include "text/text.h"

namespace kw {
namespace {

// Binary mode keeps tabs, UTF-8 bytes and line ends as they are in the file. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(KW_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The environment variable wins over the directory compiled in. The result carries no extension:
// callers append ".IDX" or hand the bare base to the functions that open the help and map files.
std::string BuiltBase() {
  const char* build = std::getenv("KW_BUILD_DIR");
  return std::string(build != nullptr ? build : KW_BINARY_DIR) + "/data/kwdata";
}

// The rows of the town list that get a page, counted from the list itself:
// 20,000 inhabitants or more, and not a city district (those are part of
// their city on the map).
std::size_t QualifyingRows(const std::string& tsv) {
  TextLines lines(tsv);
  std::string_view line;
  std::size_t n = 0;
  while (lines.Next(line)) {
    // The first line holds the column titles; number() already counts the line just returned.
    if (lines.number() == 1) continue;
    const std::vector<std::string_view> f = SplitTabs(line);
    // The field count is tested first, so f[5] and f[3] exist. The population is copied into a
    // string because atol needs a terminating null, which a view into the list lacks. Text gives 0
    // and so does not count: a PPL row with 20000 counts, one with 19999 or of kind PPLX does not.
    if (f.size() == 8 && std::atol(std::string(f[5]).c_str()) >= 20000 && f[3] != "PPLX") ++n;
  }
  return n;
}

TEST(DachInformation, FirstLevelDivisionsByTheirFullNames) {
  struct Case {
    const char* country;
    const char* code;
    const char* name;
  };
  // München, Graz and Zürich, and a few more known towns' divisions.
  for (const Case& c : {Case{"DE", "02", "Bayern"}, Case{"AT", "06", "Steiermark"}, Case{"CH", "ZH", "Zürich"},
                        Case{"DE", "07", "Nordrhein-Westfalen"}, Case{"DE", "16", "Berlin"},
                        Case{"AT", "09", "Wien"}, Case{"CH", "GE", "Genf"}, Case{"CH", "BS", "Basel-Stadt"}}) {
    EXPECT_EQ(Admin1Name(c.country, c.code), c.name) << c.country << " " << c.code;
  }
  // An unknown code or country answers with an empty name, which is what the loop over the list
  // below tests for.
  EXPECT_EQ(Admin1Name("DE", "17"), "");
  EXPECT_EQ(Admin1Name("FR", "02"), "");
  EXPECT_EQ(CountryName("AT"), "Österreich");
  // Every code of the list has its name.
  const std::string tsv = ReadSource("data/towns-dach.tsv");
  TextLines lines(tsv);
  std::string_view line;
  while (lines.Next(line)) {
    if (lines.number() == 1) continue;
    const std::vector<std::string_view> f = SplitTabs(line);
    // Stops the test on a short row, since f[2] and f[4] are read next.
    ASSERT_EQ(f.size(), 8u);
    EXPECT_FALSE(Admin1Name(f[2], f[4]).empty()) << "line " << lines.number();
  }
}

TEST(DachInformation, TheSourcePassesTheHelpChecks) {
  const std::string tsv = ReadSource("data/towns-dach.tsv");
  std::string source, error;
  DachInfoStats stats;
  ASSERT_TRUE(GenerateDachInformation(tsv, source, stats, error)) << error;
  // The expected number is counted from the list separately from the generator, so a town wrongly
  // dropped or added shows up as a difference.
  EXPECT_EQ(stats.pages, QualifyingRows(tsv));
  EXPECT_GT(stats.districtsLeftOut, 0u);
  std::vector<HelpSourcePage> pages;
  std::vector<HelpDiagnostic> faults;
  ParseHelpSource("kwdata.txt", source, pages, faults);
  HelpFilesBytes files;
  ASSERT_TRUE(CompileHelpPages(pages, files, faults));
  // The parse and compile steps share one list of faults, while this check returns its own. Each
  // finding becomes a failure of its own without ending the test, so one run reports them all.
  for (const HelpDiagnostic& d : CheckHelpPages(pages)) ADD_FAILURE() << d.Text();
  for (const HelpDiagnostic& d : faults) ADD_FAILURE() << d.Text();
}

TEST(DachInformation, BadListsAreRefused) {
  const std::string header = "geonameid\tname\tcountry\tfeature_code\tadmin1\tpopulation\tlatitude\tlongitude\n";
  struct Case {
    std::string row;
    std::string error;
  };
  // Each row spoils one thing: the first has only seven fields because the longitude is left out,
  // the others have a word as population, a word as longitude, and a division code without a name.
  // The numeric population of 30000 is above the page limit, so size is no reason to pass a row
  // over.
  for (const Case& c : {Case{"1\tX\tDE\tPPL\t02\t30000\t48.1\n", "8 tab-separated fields"},
                        Case{"1\tX\tDE\tPPL\t02\tviele\t48.1\t11.5\n", "population is not a number"},
                        Case{"1\tX\tDE\tPPL\t02\t30000\t48.1\tOst\n", "position is not usable"},
                        Case{"1\tX\tDE\tPPL\t99\t30000\t48.1\t11.5\n", "no name for DE 99"}}) {
    std::string source, error;
    DachInfoStats stats;
    EXPECT_FALSE(GenerateDachInformation(header + c.row, source, stats, error)) << c.row;
    // Only a part of the message is compared, so the text around it may change.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Opens the built pair afresh for each test. If the assertion in SetUp fails, GoogleTest skips the
// test body but still runs TearDown.
class BuiltInformationFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenHelpFiles(help, BuiltBase(), HelpFileOwner::kInformation);
    ASSERT_FALSE(help.helpFilesMissing) << BuiltBase() << ".IDX is made by the build";
  }
  void TearDown() override { CloseHelpFiles(help); }

  // The name is converted to code page 437 for the lookup, and the page text back to UTF-8, so
  // tests can search with plain literals. Runs are joined without a separator, so a fact split
  // over several runs of one line is still found; each line ends in a newline.
  std::string PageText(std::string_view utf8Name) {
    const HelpIndexEntry e = FindHelpEntry(help, Utf8ToCp437(utf8Name));
    const auto bytes = ReadHelpPageBytes(help, e);
    // A missing page gives empty text, in which no expected fact is found, so the calling test
    // fails there.
    if (!bytes) return {};
    std::string text;
    for (const HelpLine& line : ReadHelpPage(*bytes).lines) {
      for (const HelpRun& run : line.runs) text += run.text;
      text += '\n';
    }
    return Cp437ToUtf8Bytes(text);
  }

  HelpState help;
};

TEST_F(BuiltInformationFiles, OneRecordPerTownSortedForTheLookupWithEveryLinkResolving) {
  const std::size_t towns = QualifyingRows(ReadSource("data/towns-dach.tsv"));
  EXPECT_EQ(help.recordCount, towns);
  std::ifstream idx(BuiltBase() + ".IDX", std::ios::binary | std::ios::ate);
  // The stream was opened at its end, so tellg gives the file size. It must be exactly the
  // records, with no header or trailer. A failed open gives -1, which becomes a huge number and
  // cannot match.
  EXPECT_EQ(static_cast<std::size_t>(idx.tellg()), towns * kHelpRecordSize);
  std::string previous;
  std::size_t links = 0;
  // Record numbers start at 1, so the last one equals recordCount.
  for (std::uint64_t r = 1; r <= help.recordCount; ++r) {
    const HelpIndexEntry e = ReadHelpRecord(help, r);
    ASSERT_TRUE(e.HasPage()) << r;
    std::string key = e.name.str();
    LowerCaseName(key);
    // Strictly smaller, not equal: this also rules out two records whose names differ only in
    // case, as both are lower-cased first. The first record has nothing before it to compare with.
    if (r > 1) {
      EXPECT_LT(CompareCollated(previous, key), 0) << Cp437ToUtf8Bytes(e.name.view());
    }
    previous = key;
    // The lookup finds every record under its own name.
    EXPECT_EQ(FindHelpEntry(help, e.name.view()).record, r) << Cp437ToUtf8Bytes(e.name.view());
    const auto bytes = ReadHelpPageBytes(help, e);
    ASSERT_TRUE(bytes);
    const HelpPage page = ReadHelpPage(*bytes);
    EXPECT_TRUE(page.ended);
    EXPECT_EQ(page.links.size(), kInformationNeighbours);
    for (const HelpLink& link : page.links) {
      // Link targets are already in code page 437 and go to the lookup unconverted; only the
      // failure message needs UTF-8.
      EXPECT_TRUE(FindHelpEntry(help, link.target).HasPage()) << Cp437ToUtf8Bytes(link.target);
      ++links;
    }
  }
  EXPECT_EQ(links, towns * kInformationNeighbours);
}

TEST_F(BuiltInformationFiles, PagesNameTheDivisionThePopulationAndTheSource) {
  const std::string munich = PageText("München");
  EXPECT_NE(munich.find("Staat: Deutschland"), std::string::npos) << munich;
  EXPECT_NE(munich.find("Land: Bayern"), std::string::npos) << munich;
  // Numbers are written the German way: a point groups the thousands and a comma marks the
  // decimals.
  EXPECT_NE(munich.find("Einwohner: 1.260.391 (Quelle: GeoNames)"), std::string::npos) << munich;
  EXPECT_NE(munich.find("Lage: 48,1374° N, 11,5755° O"), std::string::npos) << munich;
  // The label depends on the country: Land in Germany, Bundesland in Austria, Kanton in
  // Switzerland.
  EXPECT_NE(PageText("Graz").find("Bundesland: Steiermark"), std::string::npos);
  EXPECT_NE(PageText("Zürich").find("Kanton: Zürich"), std::string::npos);
  EXPECT_NE(PageText("Wien").find("Staat: Österreich"), std::string::npos);
  // A town below 20,000 inhabitants has no page.
  EXPECT_FALSE(HasHelpPage(help, Utf8ToCp437(std::string_view("Abtenau"))));
}

TEST_F(BuiltInformationFiles, EveryPageIsNamedAsAPlaceOfTheMap) {
  MapFile map;
  ASSERT_EQ(OpenMapFile(map, BuiltBase()), MapOpenStatus::kOk);
  LoadMapIndex(map);
  std::set<std::string> shown;
  // Place numbers also start at 1. Names stay in code page 437 on both sides, so the comparison is
  // byte for byte and case counts.
  for (PlaceId k = 1; k <= map.placeCount; ++k) shown.insert(ReadDisplayName(map, k).str());
  for (std::uint64_t r = 1; r <= help.recordCount; ++r) {
    const std::string name = ReadHelpRecord(help, r).name.str();
    // Checked in one direction only: places without a page, such as small towns, are expected.
    EXPECT_TRUE(shown.contains(name)) << Cp437ToUtf8Bytes(name);
  }
  // The fixture closes only the help files, so the map opened here is released here.
  FreeMapTables(map);
  CloseMapFile(map);
}

// The imported map's information files: pages where the extract's tags
// carry facts.
TEST(BayreuthInformation, PagesWhereTheExtractHasFacts) {
  const char* build = std::getenv("KW_BUILD_DIR");
  HelpState help;
  OpenHelpFiles(help, std::string(build != nullptr ? build : KW_BINARY_DIR) + "/data/BAYREUTH",
                HelpFileOwner::kInformation);
  ASSERT_FALSE(help.helpFilesMissing) << "BAYREUTH.IDX is made by the build";
  EXPECT_GT(help.recordCount, 10u);
  const HelpIndexEntry e = FindHelpEntry(help, "Harsdorf");
  const auto bytes = ReadHelpPageBytes(help, e);
  // Must hold before the pointer-like result is read below; an entry without a page ends the test
  // here.
  ASSERT_TRUE(bytes);
  // The raw page bytes are searched without decoding, which works because these texts are plain
  // ASCII. The population has no thousands point here, unlike on the pages of the bundled map.
  EXPECT_NE(bytes->find("Einwohner: 1085"), std::string::npos);
  EXPECT_NE(bytes->find("Quelle: OpenStreetMap (ODbL)"), std::string::npos);
  CloseHelpFiles(help);
}

}  // namespace
}  // namespace kw
