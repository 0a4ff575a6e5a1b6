// Saving and printing from the route display screen on the virtual console:
// the saved file against the batch router's output, every refused or failed
// save, the printed bytes against golden files, a printer that is not ready,
// the window "Kostenanalyse" and its printing, and the printer adaptation
// reached through the program services.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>

#include "output/ui/cost_analysis.h"
#include "output/ui/route_screen.h"
#include "output/ui/save_or_print.h"
#include "route/route_search.h"
#include "search/map_place_source.h"
#include "shell/screen_fixture.h"
#include "support/itinerary_lines.h"
#include "support/waiting_screen.h"
#include "text/cp437.h"
#include "tools/kwroute/kwroute.h"
#include "ui/dialogs.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

// Reads a golden file unchanged. Binary mode keeps CR LF and the printer codes, which the tests
// compare byte for byte. A file that can't be opened fails the expectation but not the test at
// once: the caller goes on with whatever could be read, so look at this failure first.
std::string Golden(std::string_view name) {
  std::ifstream in(std::string(KW_TEST_DATA_DIR) + "/output/" + std::string(name), std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The view only points into the string. The callers pass the temporary from dir.Path straight on
// to Type, where it lives until the end of that statement; don't keep the result in a variable.
std::u8string_view U8(const std::string& s) { return {reinterpret_cast<const char8_t*>(s.data()), s.size()}; }

class SavePrintTest : public ScreenTest {
 protected:
  // The width is fixed at 80 columns; the number of rows is open so that CostWindowTallTest can
  // ask for a taller screen.
  explicit SavePrintTest(int rows = 25) : ScreenTest(80, rows) {}
  // The environment belongs to the whole process, so a printer command set by one test would
  // otherwise reach the next one.
  ~SavePrintTest() override { ::unsetenv("KWPRINTER"); }

  // Start -(100 km at 100 km/h)- Mitte -(20 km at 20 km/h)- Ziel.
  void UseSmallMap() {
    // Place numbers count from 1 in the order of this list, so Show(1, 3) asks for Start to Ziel.
    // Distances are in hundredths of a kilometre: 10000 is 100 km, 2000 is 20 km. Each road is
    // entered at both of its ends with the same length, type and name.
    LoadMap({{"Start", {{2, 10000, 6, "B27"}}},
             {"Mitte", {{1, 10000, 6, "B27"}, {3, 2000, 19, "K5"}}},
             {"Ziel", {{2, 2000, 19, "K5"}}}});
    // Both options are set here because the text of this route is compared byte for byte with
    // golden files.
    state->settings.output.showPauses = false;
    state->settings.output.compressPlaces = false;
  }

  // The printer writes into this test's directory.
  void PrintTo(std::string_view name) {
    ::setenv("KWPRINTER", ("cat > '" + dir.Path(name) + "'").c_str(), 1);
  }

  // Searches the route and runs the display on it. The display takes its input from the script in
  // h, so a test queues its keys, including the Esc that ends the display, before it calls this. A
  // failed search leaves only this function, not the test; the checks after the call still run.
  void Show(PlaceId start, PlaceId destination) {
    ASSERT_TRUE(RouteSearch(state->map, state->settings, screen.weights, state->route, start, destination));
    const MapPlaceSource places(state->map);
    PlaceSelection selection{places, state->settings.search, state->mapBaseName + ".CHG", state->settings.windows,
                             state->quitRequested};
    RouteScreenContext context{state->map, state->settings, screen.weights, state->route, state->quitRequested,
                               selection, services};
    ShowRoute(h.tk(), context, start, destination);
  }

  // Looks the name up in the loaded map by the same query the program uses, after turning it into
  // CP437. If the name isn't found the expectation fails, but a place number is still returned.
  PlaceId Find(std::u8string_view name) {
    const MapPlaceSource places(state->map);
    auto table = std::make_unique<CandidateTable>();
    const PlaceQuery q =
        ResolvePlaceQuery(Utf8ToCp437(name), places, state->settings.search, state->mapBaseName + ".CHG", *table, {});
    EXPECT_EQ(q.outcome, PlaceQueryOutcome::kFound);
    return q.place;
  }

  // What kwroute prints for the stops, as it prints it (CP437, CR LF).
  std::string Kwroute(const std::vector<std::string>& stops) {
    // The list may hold options as well as towns: the export test passes --gpx and --geojson
    // through it. The map argument always goes first.
    std::vector<std::string> args = {"MAP=" + state->mapBaseName};
    args.insert(args.end(), stops.begin(), stops.end());
    KwrouteOutput out;
    // The screen's own map is released before the batch router opens the same one, and opened
    // again afterwards. Without the OpenMap below, a later Find or Show would work on a closed
    // map.
    FreeMapTables(state->map);
    CloseMapFile(state->map);
    const int rc = RunKwroute(args, [](std::string_view) { return std::optional<std::string>{}; }, dir.path(), out);
    OpenMap(state->mapBaseName);
    EXPECT_EQ(rc, 0) << out.err;
    return out.out;
  }

  // F2, the name typed and Return.
  void SaveAs(const std::string& name) { h.Keys({kKeyF2}).Type(U8(name)).Keys({kKeyReturn}); }
};

// Takes the expected text from the batch router instead of a golden file, so the two ways to the
// same itinerary can't drift apart unnoticed.
TEST_F(SavePrintTest, TheSavedFileIsWhatTheBatchRouterPrints) {
  LoadBundledMap();
  const std::string expected = Kwroute({"Hamburg", "Muenchen"});
  // A floor on the length, so that an empty or cut-off result can't pass by matching an equally
  // empty file.
  ASSERT_GT(expected.size(), 200u);
  // Each F1 records a snapshot of the screen with its help topic. The first one falls into the
  // open name dialog, the second comes after Return; its topic "Ausgabe" shows that the save went
  // through without a message.
  h.Keys({kKeyF2, kKeyF1}).Type(U8(dir.Path("route.txt"))).Keys({kKeyReturn, kKeyF1, kKeyEsc});
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].topic, "Speichern der Strecke");
  EXPECT_TRUE(snaps[0].Shows(" Strecke speichern "));
  EXPECT_TRUE(snaps[0].Shows("Dateiname:"));
  EXPECT_EQ(snaps[1].topic, "Ausgabe");
  // The name is upper-cased, the directory kept.
  EXPECT_EQ(dir.ReadFile("ROUTE.TXT"), expected);
}

TEST_F(SavePrintTest, ANameEndingInGpxOrJsonSavesTheExportsKwrouteWrites) {
  // The argument loads the map together with its coordinates. The next test leaves it out and gets
  // the message about the missing .GEO file.
  LoadBundledMap(true);
  // Only the two files matter here, so the returned text is dropped. Their lower-case names keep
  // them apart from ROUTE.GPX and the other upper-cased files the screen writes.
  Kwroute({"--gpx", dir.Path("kwroute.gpx"), "--geojson", dir.Path("kwroute.geojson"), "Hamburg", "Muenchen"});
  const std::string gpx = dir.ReadFile("kwroute.gpx");
  const std::string geojson = dir.ReadFile("kwroute.geojson");
  // Without these two checks, a pair of empty exports would compare equal further down.
  ASSERT_NE(gpx.find("<gpx"), std::string::npos);
  ASSERT_NE(geojson.find("\"FeatureCollection\""), std::string::npos);
  // Four saves in one session of the display. The names differ in their endings, so no overwrite
  // question comes between them and the script needs no answers for it.
  SaveAs(dir.Path("route.gpx"));
  SaveAs(dir.Path("route.json"));
  SaveAs(dir.Path("route.geojson"));
  SaveAs(dir.Path("route.txt"));
  h.Keys({kKeyEsc});
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  EXPECT_EQ(dir.ReadFile("ROUTE.GPX"), gpx);
  EXPECT_EQ(dir.ReadFile("ROUTE.JSON"), geojson);
  EXPECT_EQ(dir.ReadFile("ROUTE.GEOJSON"), geojson);
  // Eight characters, the length of "Weg von ", are enough to tell the itinerary text from an
  // export.
  EXPECT_EQ(dir.ReadFile("ROUTE.TXT").substr(0, 8), "Weg von ");
  // gpsbabel takes the GPX the screen saved.
  const std::string check = "gpsbabel -r -i gpx -f '" + dir.Path("ROUTE.GPX") + "' -o unicsv -F /dev/null";
  // Needs gpsbabel on the machine: a missing command gives a status other than 0 as well and fails
  // the test.
  EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

TEST_F(SavePrintTest, AnExportWithoutCoordinatesSaysSoAndWritesNothing) {
  // Loaded without coordinates, which an export needs but the itinerary text doesn't.
  LoadBundledMap();
  h.Keys({kKeyF2}).Type(U8(dir.Path("route.gpx"))).Keys({kKeyReturn, kKeyF1, kKeyEsc, kKeyEsc});
  Show(Find(u8"Hamburg"), Find(u8"Muenchen"));
  ASSERT_GE(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].topic, "Speichern der Strecke");
  EXPECT_TRUE(snaps[0].Shows("Zur Karte fehlen die Koordinaten (.GEO)"));
  EXPECT_EQ(dir.ReadFile("ROUTE.GPX"), "");
}

// Only the last ending counts, in upper or lower case, and it needs a name before it:
// "ROUTE.GPX.TXT" and ".GPX" are both text, while "R.GeoJson" is an export. Anything not
// recognised is text as well.
TEST(RouteFileFormat, TheEndingOfTheNameChoosesIt) {
  struct Case {
    const char* name;
    RouteFileFormat format;
  };
  const Case cases[] = {
      {"ROUTE.GPX", RouteFileFormat::kGpx},       {"/tmp/x.gpx", RouteFileFormat::kGpx},
      {"ROUTE.JSON", RouteFileFormat::kGeoJson},  {"R.GeoJson", RouteFileFormat::kGeoJson},
      {"ROUTE.TXT", RouteFileFormat::kText},      {"ROUTE", RouteFileFormat::kText},
      {".GPX", RouteFileFormat::kText},           {"GPX", RouteFileFormat::kText},
      {"ROUTE.GPX.TXT", RouteFileFormat::kText},  {"ROUTEGPX", RouteFileFormat::kText},
  };
  for (const Case& c : cases) EXPECT_EQ(RouteFileFormatOf(c.name), c.format) << c.name;
}

TEST_F(SavePrintTest, TheSavedFileShowsEveryTownOnceAndNoBreakRightAfterABreak) {
  LoadBundledMap();
  // Freiburg to Nürnberg, on with a pause of 60 minutes to Dresden, saved.
  h.Keys({kKeyReturn}).Type(u8"Dresden").Keys({kKeyTab, '6', '0', kKeyF9});
  // The save is queued as a later step, so that it meets the display of the extended route and not
  // the dialog in which Dresden and the pause are entered.
  Then([this] { h.Keys({kKeyF2, kKeyF1}).Type(U8(dir.Path("route.txt"))).Keys({kKeyReturn, kKeyF1, kKeyEsc}); });
  Show(Find(u8"Freiburg"), Find(u8"Nürnberg"));
  // The file is in CP437 and has to become UTF-8 before it is split into lines. Nürnberg ends the
  // first part of the journey and starts the second, which makes it the town that could appear
  // twice in a row; TwiceInARow gives an empty string when none does.
  const std::vector<ListLine> lines = ListLines(ItineraryTextLines(Cp437TextToUtf8Bytes(dir.ReadFile("ROUTE.TXT"))));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.front().name, "Freiburg");
  EXPECT_EQ(lines.back().name, "Dresden");
  EXPECT_EQ(TwiceInARow(lines), "");
  EXPECT_NE(dir.ReadFile("ROUTE.TXT").find("-- 60 min Pause --"), std::string::npos);
}

TEST_F(SavePrintTest, TheMenuItemSavesAndAnExistingFileIsReplacedOnlyWhenAgreed) {
  UseSmallMap();
  // Written in upper case because the typed "alt.txt" becomes ALT.TXT; a file in lower case would
  // be a different one and no question would come.
  ASSERT_TRUE(dir.WriteFile("ALT.TXT", "alt"));
  // Abbruch in the question: the file stays; "Überschreiben": it is replaced.
  h.Keys({kKeyAltS, 's'}).Type(U8(dir.Path("alt.txt"))).Keys({kKeyReturn, kKeyF1, kKeyEsc, kKeyF1});
  SaveAs(dir.Path("alt.txt"));
  // Return accepts the replacement, F1 records the route display after it, and Esc ends the
  // display.
  h.Keys({kKeyReturn, kKeyF1, kKeyEsc});
  Show(1, 3);
  // One snapshot of the question, one after it was refused and one after the file was replaced.
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(snaps[0].topic, "Speichern der Strecke");
  EXPECT_TRUE(snaps[0].Shows(" Problem "));
  EXPECT_TRUE(snaps[0].Shows(dir.Path("ALT.TXT")));
  EXPECT_TRUE(snaps[0].Shows("existiert bereits"));
  EXPECT_EQ(snaps[1].topic, "Ausgabe");
  EXPECT_EQ(snaps[2].topic, "Ausgabe");
  // The printed route without its printer codes.
  std::string expected = Golden("printed_route.prn");
  // The literals are split before E and F because both are hex digits and would be read as part of
  // \x1B. The second code contains a zero byte, so its length of 5 must be given; otherwise the
  // string would end after two characters. Each code is erased until no more are found.
  for (const std::string& codes : {std::string("\x1B-\x01\x1B" "E"), std::string("\x1B-\x00\x1B" "F", 5)})
    for (std::size_t at; (at = expected.find(codes)) != std::string::npos;) expected.erase(at, codes.size());
  EXPECT_EQ(dir.ReadFile("ALT.TXT"), expected);
}

// One target that can't be written, with the message it must lead to.
struct RefusedSave {
  const char* name;
  // Prepares the target in the directory and gives the name to type.
  std::function<std::string(const TempDir&)> target;
  // True only for the write-protected file. The FIFO and the directory exist too, but are refused
  // without the question.
  bool asks;  // the overwrite question comes first
  std::string message;
};
// GoogleTest finds this overload by the argument's type and shows the case's name in a failure
// instead of the raw bytes. It is unrelated to the fixture's member PrintTo, which sets the
// printer command.
void PrintTo(const RefusedSave& c, std::ostream* os) { *os << c.name; }

class RefusedSaves : public SavePrintTest, public ::testing::WithParamInterface<RefusedSave> {};

// Runs the same script for every target: record the route, try to save, record the message, then
// record the route again and compare it with the first picture.
TEST_P(RefusedSaves, SayWhyAndChangeNothing) {
  const RefusedSave& c = GetParam();
  UseSmallMap();
  // The target is prepared before any key is played, since the file must already be there when the
  // name is entered.
  const std::string name = c.target(dir);
  h.Keys({kKeyF1});
  SaveAs(name);
  // The answer may be queued only where the question appears; otherwise this Return would go to
  // the error message and shift all keys after it.
  if (c.asks) h.Keys({kKeyReturn});
  // The F1 that records the message also closes it, so the second F1 already belongs to the route
  // display.
  h.Keys({kKeyF1, kKeyF1, kKeyEsc});
  Show(1, 3);
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(snaps[1].topic, "Fehler beim Speichern");
  EXPECT_TRUE(snaps[1].Shows(c.message)) << snaps[1].Row(18);
  EXPECT_EQ(snaps[1].Attr(20, 18), 0x4F) << "white on red";
  // The message closed, the route as it was.
  EXPECT_EQ(snaps[2].topic, "Ausgabe");
  // Compares all rows of the screen, so a leftover piece of the dialog or the message would show.
  EXPECT_EQ(snaps[2].rows, snaps[0].rows);
  // Nothing was left beside the target.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  for (const std::string& n : names) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedSaves,
    ::testing::Values(
        RefusedSave{"MissingDirectory", [](const TempDir& d) { return d.Path("fehlt/route.txt"); }, false,
                    "Fehler! Pfad nicht gefunden."},
        RefusedSave{"WriteProtectedFile",
                    [](const TempDir& d) {
                      // EXPECT rather than ASSERT, because a fatal assertion can't be used in a
                      // function that returns a value.
                      EXPECT_TRUE(d.WriteFile("ALT.TXT", "alt"));
                      // Only the file is protected; its directory stays writable. A save that put
                      // a new file in its place would succeed, so the refusal has to come from the
                      // mode of the file itself.
                      EXPECT_EQ(::chmod(d.Path("ALT.TXT").c_str(), 0444), 0);
                      return d.Path("ALT.TXT");
                    },
                    true, "Fehler! Dateizugriff verweigert."},
        RefusedSave{"Device", [](const TempDir&) { return std::string("/dev/null"); }, false,
                    "Fehler! Dateizugriff verweigert."},
        RefusedSave{"Fifo",
                    [](const TempDir& d) {
                      // Nothing reads from this FIFO, so a plain open for writing would block and
                      // the test would hang instead of reaching the message.
                      EXPECT_EQ(::mkfifo(d.Path("ROHR").c_str(), 0644), 0);
                      return d.Path("ROHR");
                    },
                    false, "Fehler! Dateizugriff verweigert."},
        RefusedSave{"Directory",
                    [](const TempDir& d) {
                      // In upper case, like the other prepared targets, since the last part of a
                      // typed name is upper-cased.
                      EXPECT_TRUE(d.MakeDirectory("ORDNER"));
                      return d.Path("ORDNER");
                    },
                    false, "Fehler! Dateizugriff verweigert."}),
    [](const ::testing::TestParamInfo<RefusedSave>& p) { return std::string(p.param.name); });

TEST_F(SavePrintTest, ANameWithoutABaseNameSavesNothing) {
  UseSmallMap();
  // Three forms of a missing base name: an ending alone, an ending alone after a directory, and a
  // directory with nothing behind it.
  SaveAs(".txt");
  SaveAs(dir.Path(".route"));
  SaveAs(dir.path() + "/");
  h.Keys({kKeyF1, kKeyEsc});
  Show(1, 3);
  // No message came between: the first F1 after the three answers is the
  // route display's own.
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].topic, "Ausgabe");
  // ".txt" was typed without a directory, so a file made from it would be in the working directory
  // and not in the test's own.
  EXPECT_FALSE(std::filesystem::exists(".TXT"));
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

// Complements the table of refused saves, which checks the screen: here the content and the mode
// of the file must survive, even though overwriting was agreed to.
TEST_F(SavePrintTest, RefusedTargetsKeepTheirContent) {
  UseSmallMap();
  ASSERT_TRUE(dir.WriteFile("ALT.TXT", "alt"));
  ASSERT_EQ(::chmod(dir.Path("ALT.TXT").c_str(), 0444), 0);
  SaveAs(dir.Path("ALT.TXT"));
  // Return accepts the overwrite, the first Esc closes the error message and the second ends the
  // display.
  h.Keys({kKeyReturn, kKeyEsc, kKeyEsc});
  Show(1, 3);
  EXPECT_EQ(dir.ReadFile("ALT.TXT"), "alt");
  struct stat st {};
  ASSERT_EQ(::stat(dir.Path("ALT.TXT").c_str(), &st), 0);
  // The mask drops the file type and leaves only the permission bits set above.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// A limit on the size of files the process may write makes the write fail
// part way through the text, as a full disk would.
class FileSizeLimit {
 public:
  // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error instead, and that is what the code under test has to
  // handle.
  explicit FileSizeLimit(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // Starts from the old values and lowers only the soft limit. The hard limit stays as it was,
    // so the destructor can raise the soft one again without special rights.
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, SIG_DFL);
  }
  // Not copyable, because a copy's destructor would lift the limit while the original is still
  // meant to hold it.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  // The limits found at construction, put back by the destructor.
  rlimit old_{};
};

TEST_F(SavePrintTest, AFailedWriteKeepsTheOldFileByteForByte) {
  UseSmallMap();
  // Seven bytes with the final zero: three letters, CR, LF, 0x81 and NUL. The explicit length
  // keeps the zero byte, and the mixture would reveal any conversion of the old content.
  const std::string old = std::string("alt\r\n\x81\0", 7);
  ASSERT_TRUE(dir.WriteFile("ALT.TXT", old));
  SaveAs(dir.Path("ALT.TXT"));
  h.Keys({kKeyReturn, kKeyF1, kKeyF1, kKeyEsc});
  {
    // The limit holds for every file the process writes, so it covers the display only and is gone
    // before the checks. 100 bytes are less than the route text needs.
    const FileSizeLimit limit(100);
    Show(1, 3);
  }
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].topic, "Fehler beim Speichern");
  EXPECT_TRUE(snaps[0].Shows("Fehler! Daten nicht abgespeichert!"));
  EXPECT_EQ(snaps[1].topic, "Ausgabe");
  EXPECT_EQ(dir.ReadFile("ALT.TXT"), old);
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(SavePrintTest, ConAndAnEmptyNameSaveNothing) {
  UseSmallMap();
  // "con" becomes CON; an empty name and Esc cancel too. No message follows.
  h.Keys({kKeyF1});
  // CON is treated as a name to which nothing is saved, and it brings up neither a question nor a
  // message.
  SaveAs("con");
  // Return on the empty field is the second way to save nothing, Esc after typing "x" the third.
  // The F1 that follows must find the route display.
  h.Keys({kKeyF2, kKeyReturn, kKeyF2}).Type(u8"x").Keys({kKeyEsc, kKeyF1, kKeyEsc});
  Show(1, 3);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[1].topic, "Ausgabe");
  EXPECT_EQ(snaps[1].rows, snaps[0].rows);
  // The names were typed without a directory, so files made from them would be in the working
  // directory.
  EXPECT_EQ(::access("CON", F_OK), -1);
  EXPECT_EQ(::access("X", F_OK), -1);
}

TEST_F(SavePrintTest, ALinkIsWrittenThroughToItsTarget) {
  UseSmallMap();
  ASSERT_TRUE(dir.MakeDirectory("touren"));
  ASSERT_TRUE(dir.WriteFile("touren/ZIEL.TXT", "alt"));
  // The link's target is relative and is resolved from the directory that holds the link, not from
  // the working directory.
  ASSERT_EQ(::symlink("touren/ZIEL.TXT", dir.Path("LINK.TXT").c_str()), 0);
  SaveAs(dir.Path("link.txt"));
  // The question comes here too, as the link leads to an existing file; Return accepts.
  h.Keys({kKeyReturn, kKeyEsc});
  Show(1, 3);
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it. A save that moved a new file onto
  // the name would have replaced the link with an ordinary file.
  ASSERT_EQ(::lstat(dir.Path("LINK.TXT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // Fifteen bytes: thirteen for the text and two for CR LF.
  EXPECT_EQ(dir.ReadFile("touren/ZIEL.TXT").substr(0, 15), "Weg von Start\r\n");
}

// One way to start printing from the route display: the keys that do it, and whether a form feed
// is to follow the job.
struct PrintCase {
  const char* name;
  std::vector<std::uint16_t> keys;
  bool formFeed;
};
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class PrintedRoute : public SavePrintTest, public ::testing::WithParamInterface<PrintCase> {};

// Every way must give the same bytes. The form feed, when switched on, is one extra character
// after the golden text. The single snapshot with the topic "Ausgabe" shows that no message
// appeared.
TEST_P(PrintedRoute, IsTheGoldenFile) {
  UseSmallMap();
  state->settings.formFeedAfterPrint = GetParam().formFeed;
  PrintTo("druck.prn");
  for (std::uint16_t key : GetParam().keys) h.Keys({key});
  h.Keys({kKeyF1, kKeyEsc});
  Show(1, 3);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].topic, "Ausgabe");
  EXPECT_EQ(dir.ReadFile("druck.prn"), Golden("printed_route.prn") + (GetParam().formFeed ? "\f" : ""));
}

INSTANTIATE_TEST_SUITE_P(Ways, PrintedRoute,
                         ::testing::Values(PrintCase{"UpperP", {'P'}, false}, PrintCase{"LowerP", {'p'}, true},
                                           PrintCase{"MenuItem", {kKeyAltS, 'd'}, false}),
                         [](const ::testing::TestParamInfo<PrintCase>& p) { return std::string(p.param.name); });

TEST_F(SavePrintTest, TheKeyHintPrintsToo) {
  UseSmallMap();
  PrintTo("druck.prn");
  // " F1 Hilfe  F4 Kosten  P Drucken": the hint "P Drucken" from column 22.
  h.Click(24, 24);
  Then([this] { h.Keys({kKeyEsc}); });
  Show(1, 3);
  EXPECT_EQ(dir.ReadFile("druck.prn"), Golden("printed_route.prn"));
}

TEST_F(SavePrintTest, APrinterThatIsNotReadyChangesNothing) {
  UseSmallMap();
  // Two kinds of failure: a command that doesn't exist, and one that runs but ends with a status
  // other than 0.
  for (const char* command : {"/gibt/es/nicht", "exit 3"}) {
    // Both rounds share one fixture, so the snapshots of the first must go before the indices
    // below can be used again.
    snaps.clear();
    ::setenv("KWPRINTER", command, 1);
    h.Keys({kKeyF1, 'p', kKeyF1, kKeyF1, kKeyEsc});
    Show(1, 3);
    ASSERT_EQ(snaps.size(), 3u) << command;
    EXPECT_EQ(snaps[1].topic, "Drucken der Strecke");
    EXPECT_TRUE(snaps[1].Shows("Drucker ist nicht bereit!"));
    EXPECT_EQ(snaps[2].topic, "Ausgabe");
    EXPECT_EQ(snaps[2].rows, snaps[0].rows);
    // The colours are compared as well as the text, since a message could leave its red behind
    // under correct letters.
    EXPECT_EQ(snaps[2].attrs, snaps[0].attrs);
  }
}

// Nine legs, one per speed band: 20, 40 ... 180 km/h on road types 0 to 8.
class CostWindowTest : public SavePrintTest {
 protected:
  explicit CostWindowTest(int rows = 25) : SavePrintTest(rows) {}
  void SetUp() override {
    std::vector<MapWriterPlace> places;
    // Builds a chain of ten places with 20 km between neighbours, 180 km in all. Both ends of a
    // road must name the same type: place 2 enters the road to place 3 with type 2 - 1 = 1, and
    // place 3 enters it back to place 2 with 3 - 2 = 1.
    for (int k = 1; k <= 10; ++k) {
      MapWriterPlace p{"Ort " + std::to_string(k), {}};
      if (k > 1) p.connections.push_back({static_cast<PlaceId>(k - 1), 2000, static_cast<RoadType>(k - 2), "B1"});
      if (k < 10) p.connections.push_back({static_cast<PlaceId>(k + 1), 2000, static_cast<RoadType>(k - 1), "B1"});
      places.push_back(p);
    }
    LoadMap(places);
    // Road type b - 1 gets 20 * b km/h, so each of the nine legs falls into a band of its own. The
    // highest value, 180, still fits into the eight bits.
    for (int b = 1; b <= 9; ++b) state->settings.speeds.kmh[static_cast<std::size_t>(b - 1)] = static_cast<std::uint8_t>(20 * b);
  }
};

TEST_F(CostWindowTest, TwentyTwoRowsWithAllNineBands) {
  // F4 opens the window and Esc closes only that, so the second F1 records the route display
  // underneath.
  h.Keys({kKeyF4, kKeyF1, kKeyEsc, kKeyF1, kKeyEsc});
  Show(1, 10);
  ASSERT_EQ(snaps.size(), 2u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, "Kostenanalyse");
  // Inner rows 1 .. 22 from column 5, white on cyan, frame on rows 0 and 23.
  EXPECT_NE(s.Row(0).find(" Kostenanalyse "), std::string::npos);
  // The lower left corner, at column 4 and row 23. The last screen row, 24, stays free for the key
  // hints.
  EXPECT_EQ(s.Cells(4, 23, 1), Screen(u8"╚"));
  EXPECT_EQ(s.Attr(5, 1), 0x3F);
  EXPECT_EQ(s.Cells(5, 1, 27), "Gefahrene Strecke:   180 km");
  EXPECT_EQ(s.Cells(5, 9, 52), "Geschwindigkeit  Strecke  Verbrauch/100km  Verbrauch");
  for (int b = 1; b <= 9; ++b) {
    const std::string speed = std::to_string(20 * b);
    // The speed is right-aligned in three characters: " 20km/h:" but "100km/h:". The nine bands
    // fill rows 10 to 18, directly below the heading in row 9.
    EXPECT_EQ(s.Cells(5, 9 + b, 21), std::string(3 - speed.size(), ' ') + speed + "km/h:         20.0") << b;
  }
  EXPECT_EQ(s.Cells(5, 19, 16), "Gesamtverbrauch:");
  EXPECT_EQ(s.Cells(5, 21, 49), std::string(25, ' ') + "Zwischensumme Verbrauch:");
  EXPECT_EQ(s.Cells(5, 22, 51), std::string(25, ' ') + "Gesamtkosten der Strecke: ");
  EXPECT_EQ(RTrim(s.Row(24)), " P Drucken  Esc Abbruch");
  // Esc: the route again, without the window.
  EXPECT_EQ(snaps[1].topic, "Ausgabe");
  EXPECT_FALSE(snaps[1].Shows("Kostenanalyse"));
  EXPECT_NE(snaps[1].Row(24).find("F4 Kosten"), std::string::npos);
}

class CostWindowTallTest : public CostWindowTest {
 protected:
  // Three rows more than the usual 25.
  CostWindowTallTest() : CostWindowTest(28) {}
};

// The window grows with the screen: with 28 rows its lower frame moves from row 23 to 26, and the
// total cost stays on the last inner row, now 25. It is opened from the menu here instead of with
// F4.
TEST_F(CostWindowTallTest, TwentyFiveRowsOnATallerScreen) {
  h.Keys({kKeyAltT, 'k', kKeyF1, kKeyEsc});
  Show(1, 10);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].Cells(4, 26, 1), Screen(u8"╚"));
  EXPECT_EQ(snaps[0].Cells(5, 25, 51), std::string(25, ' ') + "Gesamtkosten der Strecke: ");
}

TEST_F(SavePrintTest, ThePrintedCostAnalysisIsTheGoldenFile) {
  UseSmallMap();
  PrintTo("kosten.prn");
  // P in the window, and the window is still open afterwards.
  h.Keys({kKeyF4, 'P', kKeyF1, kKeyEsc, kKeyEsc});
  Show(1, 3);
  // The snapshot was taken after P, so its topic proves that printing left the window open.
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].topic, "Kostenanalyse");
  EXPECT_EQ(dir.ReadFile("kosten.prn"), Golden("printed_cost_analysis.prn"));

  // Second round in the same fixture. The printer command writes with ">", which empties the file
  // first, so only the new job is in it.
  state->settings.formFeedAfterPrint = true;
  h.Keys({kKeyF4, 'p', kKeyEsc, kKeyEsc});
  Show(1, 3);
  EXPECT_EQ(dir.ReadFile("kosten.prn"), Golden("printed_cost_analysis.prn") + "\f");
}

// head ends with status 0 after its ten bytes, so the exit status alone would make this job look
// complete. The part that was not taken has to count as a failure.
TEST_F(SavePrintTest, APrinterThatTakesOnlyPartOfTheJobIsNotReady) {
  UseSmallMap();
  ::setenv("KWPRINTER", ("head -c 10 > '" + dir.Path("teil.prn") + "'").c_str(), 1);
  h.Keys({'p', kKeyF1, kKeyF1, kKeyEsc});
  Show(1, 3);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].topic, "Drucken der Strecke");
  EXPECT_TRUE(snaps[0].Shows("Drucker ist nicht bereit!"));
  EXPECT_EQ(dir.ReadFile("teil.prn").size(), 10u);
}

TEST_F(SavePrintTest, EscEndsAPrinterThatHangsAndTheKeysMeanwhileAreDropped) {
  UseSmallMap();
  ::setenv("KWPRINTER", ("echo $$ > '" + dir.Path("pid") + "'; exec sleep 5").c_str(), 1);
  // F1 while it waits: the window says so (the program does not hang). 'x'
  // and F2 typed meanwhile are not for the route display; Esc ends the wait
  // without a message; F1 then is the display's own.
  h.Keys({'p', kKeyF1, 'x', kKeyF2, kKeyEsc, kKeyF1, kKeyEsc});
  Show(1, 3);
  // Exactly two: had 'x' and F2 reached the display, the save dialog would be open when the last
  // F1 is played.
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].topic, "Drucken der Strecke");
  EXPECT_TRUE(snaps[0].Shows(Screen(u8"Druckauftrag läuft ...   Esc: Abbruch")));
  EXPECT_EQ(snaps[1].topic, "Ausgabe");
  EXPECT_FALSE(snaps[1].Shows("nicht bereit"));
  EXPECT_FALSE(snaps[1].Shows("Strecke speichern"));
  const std::string pid = dir.ReadFile("pid");
  // Must stop the test when empty, because std::stoi throws on an empty string.
  ASSERT_FALSE(pid.empty());
  // Signal 0 sends nothing and only asks whether the process exists. A child that has ended but
  // was not waited for still counts as existing, so this also checks that it was collected. The
  // command's exec lets sleep keep the shell's number, so the number in the file is that of the
  // process which hangs.
  EXPECT_NE(::kill(std::stoi(pid), 0), 0) << "the printer command still runs";
}

// The default printer (no KWPRINTER) is "lpr"; here a script of that name
// that keeps what it was given.
class DefaultPrinterTest : public SavePrintTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.MakeDirectory("bin"));
    // The script finds its own directory through $0, so lpr.out lands in the test's directory
    // whatever the working directory is.
    ASSERT_TRUE(dir.WriteFile("bin/lpr", "#!/bin/sh\ncat > \"$(dirname \"$0\")/../lpr.out\"\n"));
    ASSERT_EQ(::chmod(dir.Path("bin/lpr").c_str(), 0755), 0);
    const char* path = std::getenv("PATH");
    // Copied into a string before PATH is changed, because the pointer from getenv need not stay
    // valid after setenv. The old value stays behind the new directory in the search path, so that
    // the script still finds cat and dirname.
    oldPath_ = path ? path : "";
    ::setenv("PATH", (dir.Path("bin") + ":" + oldPath_).c_str(), 1);
    ::unsetenv("KWPRINTER");
  }
  // Puts the search path back for the tests that follow in the same process.
  void TearDown() override { ::setenv("PATH", oldPath_.c_str(), 1); }
  std::string oldPath_;
};

TEST_F(DefaultPrinterTest, GetsUtf8TextWithoutPrinterCodes) {
  UseSmallMap();
  // The form feed is no printer code in this sense: it must still arrive at the end of the plain
  // text.
  state->settings.formFeedAfterPrint = true;
  h.Keys({'p', kKeyEsc});
  Show(1, 3);
  const std::string job = dir.ReadFile("lpr.out");
  // The job with codes, made the way KWPRINTER gets it, without its codes, in
  // UTF-8 with LF line ends.
  std::string expected = Golden("printed_route.prn");
  // The same two codes as in the test of the saved file, removed in the same way; the zero byte
  // again needs the explicit length.
  for (const std::string& codes : {std::string("\x1B-\x01\x1B" "E"), std::string("\x1B-\x00\x1B" "F", 5)})
    for (std::size_t at; (at = expected.find(codes)) != std::string::npos;) expected.erase(at, codes.size());
  // Done on the CP437 text, before the conversion below; CR and LF are the same bytes in both
  // encodings.
  for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.replace(at, 2, "\n");
  EXPECT_EQ(job, Cp437TextToUtf8Bytes(expected) + "\f");
  // These two hold whatever the golden file contains, so a code missing from the list above would
  // still be noticed.
  EXPECT_EQ(job.find('\x1B'), std::string::npos);
  EXPECT_EQ(job.find('\r'), std::string::npos);
}

TEST_F(DefaultPrinterTest, WithoutAnyPrinterCommandThePrinterIsNotReadyAndF1TellsWhy) {
  UseSmallMap();
  ::setenv("PATH", dir.Path("nirgends").c_str(), 1);  // no lpr anywhere
  h.Keys({'p', kKeyF1, kKeyF1, kKeyEsc});
  Show(1, 3);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_TRUE(snaps[0].Shows("Drucker ist nicht bereit!"));
  EXPECT_EQ(snaps[0].topic, "Drucken der Strecke");
}

TEST_F(DefaultPrinterTest, TheCostAnalysisRuleIsARowOfDashes) {
  UseSmallMap();
  h.Keys({kKeyF4, 'p', kKeyEsc, kKeyEsc});
  Show(1, 3);
  const std::string job = dir.ReadFile("lpr.out");
  // The line above the total arrives as fifty blanks and nine dashes, ended by LF alone.
  EXPECT_NE(job.find(std::string(50, ' ') + "---------\n"), std::string::npos) << job;
  EXPECT_NE(job.find("Kostenanalyse"), std::string::npos);
  EXPECT_EQ(job.find('\x1B'), std::string::npos);
}

TEST_F(SavePrintTest, TheCostWindowSaysWhenThePrinterIsNotReady) {
  UseSmallMap();
  ::setenv("KWPRINTER", "exit 1", 1);
  // Recorded in turn: the window, the message over it and the window again. The last two Esc close
  // the window and then the route display.
  h.Keys({kKeyF4, kKeyF1, 'p', kKeyF1, kKeyF1, kKeyEsc, kKeyEsc});
  Show(1, 3);
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(snaps[1].topic, "Drucken der Strecke");
  EXPECT_TRUE(snaps[1].Shows("Drucker ist nicht bereit!"));
  EXPECT_EQ(snaps[2].topic, "Kostenanalyse");
  EXPECT_EQ(snaps[2].rows, snaps[0].rows);
}

TEST_F(SavePrintTest, TheCostWindowReopensWhereItWasDragged) {
  UseSmallMap();
  // The window fills the rows between the menu bar and the key hints, so it
  // moves sideways only.
  h.Keys({kKeyF4});
  // Takes the title row at column 30 and moves three columns to the right and two rows down. The
  // left edge goes from column 4 to 7, while the row can't change.
  Then([this] { h.console().Drag(30, 0, 33, 2); });
  Then([this] { h.Keys({kKeyEsc, kKeyF4, kKeyF1, kKeyEsc, kKeyEsc}); });
  Show(1, 3);
  // The remembered position is the first cell inside the frame: column 8, row 1, with the corner
  // of the frame at column 7, row 0.
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kCostAnalysis), 8);
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kCostAnalysis), 1);
  // back() on an empty vector is undefined, so an empty list has to end the test here.
  ASSERT_FALSE(snaps.empty());
  EXPECT_EQ(snaps.back().topic, "Kostenanalyse");
  EXPECT_EQ(snaps.back().Cells(7, 0, 1), Screen(u8"╔"));
  EXPECT_EQ(snaps.back().Cells(8, 1, 18), "Gefahrene Strecke:");
}

TEST_F(SavePrintTest, ThePrinterAdaptationIsReachedThroughTheServices) {
  UseSmallMap();
  int opened = 0;
  // Stands in for the editor of the printer codes and only counts its calls. Show hands services
  // on to the display, so this must be set before it.
  services.editPrinterCodes = [&] { ++opened; };
  // Alt+P and the item "Druckeranpassung" of "Optionen".
  h.Keys({kKeyAltP, kKeyAltO, 'd', kKeyF1, kKeyEsc});
  Show(1, 3);
  // One call from the shortcut and one from the menu item.
  EXPECT_EQ(opened, 2);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(SavePrintTest, FileErrorMessagesByCode) {
  // 29 has no text of its own and falls back to the general message, the same as for
  // kDosOtherError.
  const std::vector<std::pair<int, std::u8string_view>> cases = {
      {kDosPathNotFound, u8"Fehler! Pfad nicht gefunden."},
      {kDosTooManyOpenFiles, u8"Fehler! Zu viele Dateien geöffnet."},
      {kDosAccessDenied, u8"Fehler! Dateizugriff verweigert."},
      {kDosOtherError, u8"Fehler! Daten nicht abgespeichert!"},
      {29, u8"Fehler! Daten nicht abgespeichert!"}};
  for (const auto& [code, text] : cases) {
    snaps.clear();
    // A single F1 is enough: it records the message and closes it, so that ShowFileError returns.
    h.Keys({kKeyF1});
    ShowFileError(h.tk(), code);
    ASSERT_EQ(snaps.size(), 1u) << code;
    EXPECT_EQ(snaps[0].topic, "Fehler beim Speichern");
    EXPECT_TRUE(snaps[0].Shows(Screen(text))) << code;
  }
  EXPECT_FALSE(h.ScriptRanOut());
}

// Numbers outside the first three groups end in the general code, 0 among them. A full disk
// therefore gives "Daten nicht abgespeichert!", the message the test with the limited file size
// expects.
TEST(DosErrorCode, OfTheErrorNumbers) {
  for (int e : {ENOENT, ENOTDIR, ENAMETOOLONG}) EXPECT_EQ(DosErrorCode(e), kDosPathNotFound) << e;
  for (int e : {EMFILE, ENFILE}) EXPECT_EQ(DosErrorCode(e), kDosTooManyOpenFiles) << e;
  for (int e : {EACCES, EPERM, EROFS, EISDIR, ETXTBSY}) EXPECT_EQ(DosErrorCode(e), kDosAccessDenied) << e;
  for (int e : {ENOSPC, EIO, EDQUOT, 0}) EXPECT_EQ(DosErrorCode(e), kDosOtherError) << e;
}

TEST_F(SavePrintTest, TheCostWindowAsAPicture) {
  UseSmallMap();
  h.Keys({kKeyF4});
  // The area starts at column 4, row 0, and is 67 cells wide and 24 high, the whole window with
  // its frame. No Esc is queued: the picture is taken while the window waits for a key.
  const WaitingScreen shot = ScreenWhileWaiting(h, {4, 0, 67, 24}, [&] { Show(1, 3); });
  // The figures follow from the small map: 100 km at 100 km/h and 20 km at 20 km/h take 60 minutes
  // each. 20 km at 12 l per 100 km are 2.4 l, 100 km at 6 l are 6.0 l, together 8.4 l; at 1.50 DM
  // that makes 12.60 DM. The fixed costs are 0, so this is also the total.
  EXPECT_EQ(shot.text, Picture(u8R"(
╔[■]══════════════════════ Kostenanalyse ═════════════════════════╗
║Gefahrene Strecke:   120 km                                      ║
║Festkosten pro km:    0.00 DM                                    ║
║                         Zwischensumme Strecke:       0.00 DM    ║
║                                                                 ║
║Benötigte Fahrzeit:  120 min                                     ║
║Festkosten pro min:   0.00 DM                                    ║
║                         Zwischensumme Zeit:          0.00 DM    ║
║                                                                 ║
║Geschwindigkeit  Strecke  Verbrauch/100km  Verbrauch             ║
║ 20km/h:         20.0 km       12.0 l         2.4 l              ║
║100km/h:        100.0 km        6.0 l         6.0 l              ║
║Gesamtverbrauch:                              8.4 l              ║
║Benzinpreis:                                 1.50 DM             ║
║                         Zwischensumme Verbrauch:    12.60 DM    ║
║                                                                 ║
║                                                                 ║
║                                                                 ║
║                                                                 ║
║                                                                 ║
║                                                                 ║
║                                                                 ║
║                         Gesamtkosten der Strecke:   12.60 DM    ║
╚═════════════════════════════════════════════════════════════════╝
)"));
  // One letter per cell: frame, title and text all share one colour.
  EXPECT_EQ(shot.colours, R"(
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
)");
  EXPECT_EQ(shot.hints, Picture(u8R"(
 P Drucken  Esc Abbruch
)"));
  // Each key is marked with the blank on either side of it, each label with the blank after it.
  // The rest of the 80 columns belongs to no hint.
  EXPECT_EQ(shot.hintColours, R"(
gggyyyyyyyygggggyyyyyyyy--------------------------------------------------------
)");
  EXPECT_EQ(shot.cursor, "hidden");
}

TEST_F(SavePrintTest, ThePrinterNotReadyMessageAsAPicture) {
  // The message is called directly, without a map or a route display behind it, so only the box
  // itself is compared.
  EXPECT_EQ(ScreenWhileWaiting(h, kMessageBoxArea, [&] { ShowPrinterNotReady(h.tk()); }),
            MessageBoxPicture(u8"║            Drucker ist nicht bereit!              ║"));
}

TEST_F(SavePrintTest, AFileErrorAsAPicture) {
  EXPECT_EQ(ScreenWhileWaiting(h, kMessageBoxArea, [&] { ShowFileError(h.tk(), kDosAccessDenied); }),
            MessageBoxPicture(u8"║         Fehler! Dateizugriff verweigert.          ║"));
}

}  // namespace
}  // namespace kw::test
