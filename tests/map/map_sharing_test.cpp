// One map file among several programs: readers open it together, the
// road-type write needs it to itself for its moment, a map the user may not
// write is read but not changed, and a file changed underneath by another
// program is reported, never a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "map/map_file.h"
#include "map/map_writer.h"
#include "text/cp437.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace kw {
namespace {

using test::ChildRun;
using test::ChildSetup;
using test::RunInChild;
using test::TempDir;
using test::WriteTestMap;

std::string Utf8(std::string_view cp437) { return Cp437TextToUtf8Bytes(cp437); }

std::vector<MapWriterPlace> ThreeTowns() {
  return {
      {"Bamberg", {{2, 6000, 1, "A73"}, {3, 4500, 11, "B22"}}},
      {"Coburg", {{1, 6000, 1, "A73"}}},
      {"Hof", {{1, 4500, 11, "B22"}}},
  };
}

// Every place as "name:type,type" in one line, read through the map.
std::string PlacesRead(const MapFile& map) {
  std::string text;
  for (PlaceId k = 1; k <= map.placeCount; ++k) {
    const Place p = ReadPlace(map, k);
    text += (k > 1 ? " " : "") + p.name.str() + ":";
    for (const Connection& c : p.connections)
      if (c.neighbour != 0) text += std::to_string(c.roadType) + ",";
  }
  return text;
}

const std::string kThreeTownsRead = "Bamberg:1,11, Coburg:1, Hof:11,";

std::string WriteName(RoadTypeWrite w) {
  switch (w) {
    case RoadTypeWrite::kWritten: return "written";
    case RoadTypeWrite::kNoConnection: return "no connection";
    case RoadTypeWrite::kReadOnly: return "read-only";
    case RoadTypeWrite::kInUse: return "in use";
    case RoadTypeWrite::kChanged: return "changed";
    case RoadTypeWrite::kWriteError: return "write error";
  }
  return "?";
}

TEST(MapSharing, ReadersOpenTogetherAndTheWriteWaitsForNoOne) {
  TempDir dir;
  const std::string base = WriteTestMap(dir, "karte", ThreeTowns());
  const std::string before = dir.ReadFile("karte.MAP");
  MapFile mine;
  MapFile other;
  ASSERT_EQ(OpenMapFile(mine, base), MapOpenStatus::kOk);
  ASSERT_EQ(OpenMapFile(other, base), MapOpenStatus::kOk);
  EXPECT_TRUE(mine.file.writable());
  LoadMapIndex(mine);
  LoadMapIndex(other);

  // Another program that only reads the map (it holds it in memory) does
  // not keep the write out: it goes into the file and into memory.
  EXPECT_EQ(CheckRoadTypeWrite(mine), RoadTypeWrite::kWritten);
  ASSERT_EQ(WriteRoadType(mine, 1, 2, 28), RoadTypeWrite::kWritten);
  EXPECT_EQ(RoadTypeWriteText(mine, RoadTypeWrite::kWritten), "");
  EXPECT_EQ(PlacesRead(mine), "Bamberg:1,28, Coburg:1, Hof:11,");
  EXPECT_EQ(PlacesRead(other), kThreeTownsRead) << "the other keeps what it read";
  // The other one's own write of that record is refused: its record is no
  // longer the file's.
  EXPECT_EQ(WriteRoadType(other, 1, 2, 5), RoadTypeWrite::kChanged);
  const std::string written = dir.ReadFile("karte.MAP");
  EXPECT_NE(written, before);

  // Two writers at once: while another program holds the map for its write,
  // the check and the write are refused and say why; nothing changes.
  const int writer = ::open((base + ".MAP").c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(CheckRoadTypeWrite(mine), RoadTypeWrite::kInUse);
  const RoadTypeWrite refused = WriteRoadType(mine, 1, 2, 11);
  EXPECT_EQ(refused, RoadTypeWrite::kInUse);
  EXPECT_EQ(Utf8(RoadTypeWriteText(mine, refused)),
            "Die Karte kann jetzt nicht geändert werden:\n" + Utf8(base) + ".MAP ändert gerade ein anderes Programm.");
  EXPECT_EQ(dir.ReadFile("karte.MAP"), written);
  ::close(writer);
  EXPECT_EQ(CheckRoadTypeWrite(mine), RoadTypeWrite::kWritten);

  CloseMapFile(other);
  ASSERT_EQ(OpenMapFile(other, base), MapOpenStatus::kOk);
  LoadMapIndex(other);
  EXPECT_EQ(PlacesRead(other), "Bamberg:1,28, Coburg:1, Hof:11,");
}

TEST(ReadOnlyMap, AFileWithoutWritePermissionIsNotWrittenEvenByRoot) {
  TempDir dir;
  const std::string base = WriteTestMap(dir, "karte", ThreeTowns());
  const std::string before = dir.ReadFile("karte.MAP");
  ASSERT_EQ(::chmod((base + ".MAP").c_str(), 0444), 0);
  MapFile map;
  ASSERT_EQ(OpenMapFile(map, base), MapOpenStatus::kOk);
  LoadMapIndex(map);
  EXPECT_FALSE(map.file.writable());
  EXPECT_EQ(CheckRoadTypeWrite(map), RoadTypeWrite::kReadOnly);
  EXPECT_EQ(WriteRoadType(map, 1, 2, 28), RoadTypeWrite::kReadOnly);
  EXPECT_EQ(dir.ReadFile("karte.MAP"), before);
  EXPECT_EQ(PlacesRead(map), kThreeTownsRead);
  ::chmod((base + ".MAP").c_str(), 0644);
}

struct Change {
  const char* what;
  // Changes the file underneath; returns false when it could not.
  bool (*apply)(const TempDir& dir, const std::string& base);
};

bool CutTo(const std::string& base, off_t size) { return ::truncate((base + ".MAP").c_str(), size) == 0; }

const Change kChanges[] = {
    {"cut to nothing", [](const TempDir&, const std::string& base) { return CutTo(base, 0); }},
    {"cut into the offset table", [](const TempDir&, const std::string& base) { return CutTo(base, 7); }},
    {"cut into the last record", [](const TempDir& dir, const std::string& base) {
       return CutTo(base, static_cast<off_t>(dir.ReadFile("karte.MAP").size() - 3));
     }},
    {"replaced by another map", [](const TempDir& dir, const std::string&) {
       return WriteMapFile(dir.Path("karte.MAP"), {{"Erlangen", {}}, {"Forchheim", {}}}).ok();
     }},
    {"rewritten in place", [](const TempDir&, const std::string& base) {
       // Bamberg (place 1) becomes Bambera, as a program that writes without
       // the lock would leave it.
       const int fd = ::open((base + ".MAP").c_str(), O_WRONLY);
       if (fd < 0) return false;
       const bool ok = ::pwrite(fd, "a", 1, 2 + 4 * 3 + 6) == 1;
       ::close(fd);
       return ok;
     }},
};

TEST(MapChangedUnderneath, IsReadFromMemoryAndTheWriteReportsTheFaultyFile) {
  for (const Change& change : kChanges) {
    TempDir dir;
    const std::string base = WriteTestMap(dir, "karte", ThreeTowns());
    // In a child process, so that a signal would be seen as one.
    const ChildRun run = RunInChild(ChildSetup::kAsIs, dir.path(), [&] {
      MapFile map;
      if (OpenMapFile(map, base) != MapOpenStatus::kOk) return std::string("not opened");
      LoadMapIndex(map);
      if (!change.apply(dir, base)) return std::string("not changed");
      const std::string changed = dir.ReadFile("karte.MAP");
      std::string report = PlacesRead(map) + "\n";
      const RoadTypeWrite w = WriteRoadType(map, 1, 1, 28);
      report += WriteName(w) + "\n" + Utf8(RoadTypeWriteText(map, w)) + "\n";
      report += dir.ReadFile("karte.MAP") == changed ? "file untouched" : "file written";
      report += "\n" + PlacesRead(map);
      return report;
    });
    ASSERT_TRUE(run.ran) << change.what << ": " << run.output;
    EXPECT_EQ(run.output, kThreeTownsRead + "\nchanged\nDatei " + Utf8(base) +
                              ".MAP fehlerhaft!\nDatei wurde seit dem Laden verändert\nfile untouched\n" +
                              kThreeTownsRead)
        << change.what;
  }
}

// What a program sees of a map it may read but not write.
std::string ReadOnlyReport(const std::string& base) {
  MapFile map;
  const MapOpenStatus status = OpenMapFile(map, base);
  if (status != MapOpenStatus::kOk) return "not opened: " + Utf8(MapOpenFailureText(status));
  std::string report = map.file.writable() ? "writable\n" : "read-only\n";
  LoadMapIndex(map);
  report += PlacesRead(map) + "\n";
  const RoadTypeWrite w = WriteRoadType(map, 1, 1, 28);
  report += WriteName(w) + "\n" + Utf8(RoadTypeWriteText(map, w)) + "\n" + PlacesRead(map);
  return report;
}

std::string ExpectedReadOnlyReport(const std::string& base) {
  return "read-only\n" + kThreeTownsRead + "\nread-only\nDie Karte kann nicht geändert werden:\n" +
         "keine Schreibberechtigung für " + Utf8(base) + ".MAP\n" + kThreeTownsRead;
}

TEST(ReadOnlyMap, AUserWithoutWritePermissionReadsItAndIsToldItCannotBeChanged) {
  TempDir dir;
  const std::string base = WriteTestMap(dir, "karte", ThreeTowns());
  const std::string before = dir.ReadFile("karte.MAP");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod((base + ".MAP").c_str(), 0444), 0);
  ChildRun run = RunInChild(ChildSetup::kWithoutRoot, dir.path(), [&] { return ReadOnlyReport(base); });
  if (!run.ran) GTEST_SKIP() << "cannot give up root here: " << run.output;
  EXPECT_EQ(run.output, ExpectedReadOnlyReport(base));
  EXPECT_EQ(dir.ReadFile("karte.MAP"), before);

  // A map the user may not even read cannot be opened, and says why.
  ASSERT_EQ(::chmod((base + ".MAP").c_str(), 0200), 0);
  run = RunInChild(ChildSetup::kWithoutRoot, dir.path(), [&] { return ReadOnlyReport(base); });
  ASSERT_TRUE(run.ran) << run.output;
  EXPECT_EQ(run.output, "not opened: Keine Leseberechtigung für die Datei.");
}

TEST(ReadOnlyMap, OnAReadOnlyFileSystemEvenRootReadsItAndIsToldItCannotBeChanged) {
  TempDir dir;
  const std::string base = WriteTestMap(dir, "karte", ThreeTowns());
  const std::string before = dir.ReadFile("karte.MAP");
  const ChildRun run = RunInChild(ChildSetup::kReadOnlyMount, dir.path(), [&] { return ReadOnlyReport(base); });
  if (!run.ran)
    GTEST_SKIP() << "no read-only bind mount here (" << run.output
                 << "); the read-only open is shown by the test without write permission";
  EXPECT_EQ(run.output, ExpectedReadOnlyReport(base));
  EXPECT_EQ(dir.ReadFile("karte.MAP"), before);
}

TEST(MapOpenFailureText, EveryFailureHasItsOwnLineThatFitsTheWindow) {
  EXPECT_EQ(MapOpenFailureText(MapOpenStatus::kOk), "");
  std::set<std::string_view> seen;
  for (const MapOpenStatus s : {MapOpenStatus::kNotFound, MapOpenStatus::kLocked, MapOpenStatus::kFailed,
                                MapOpenStatus::kNoAccess, MapOpenStatus::kNotRegular}) {
    const std::string_view text = MapOpenFailureText(s);
    EXPECT_FALSE(text.empty());
    EXPECT_LE(text.size(), 59u) << Utf8(text);  // the window "Fehler" is 61 columns inside
    EXPECT_TRUE(seen.insert(text).second) << Utf8(text);
  }
}

TEST(MapOpen, NamesWhatStandsUnderTheMapsName) {
  TempDir dir;
  MapFile map;
  EXPECT_EQ(OpenMapFile(map, dir.Path("fehlt")), MapOpenStatus::kNotFound);
  ASSERT_EQ(::mkfifo(dir.Path("rohr.MAP").c_str(), 0600), 0);
  EXPECT_EQ(OpenMapFile(map, dir.Path("rohr")), MapOpenStatus::kNotRegular);
  ASSERT_TRUE(dir.MakeDirectory("ordner.MAP"));
  EXPECT_EQ(OpenMapFile(map, dir.Path("ordner")), MapOpenStatus::kNotRegular);
  EXPECT_FALSE(map.file.IsOpen());
  EXPECT_EQ(map.size, 0u);
}

TEST(MapSize, TheLargestMapIsReadWholeAndALongerFileIsRefusedWithoutReadingIt) {
  TempDir dir;
  // Every record of the greatest length: a 40-character name and four
  // connections with 16-character road names.
  const MapWriterPlace longest{std::string(40, 'N'),
                               {{1, 1, 0, std::string(16, 'r')},
                                {1, 1, 0, std::string(16, 'r')},
                                {1, 1, 0, std::string(16, 'r')},
                                {1, 1, 0, std::string(16, 'r')}}};
  const std::string base = WriteTestMap(dir, "gross", std::vector<MapWriterPlace>(kMaxPlaces, longest));
  MapFile map;
  ASSERT_EQ(OpenMapFile(map, base), MapOpenStatus::kOk);
  EXPECT_EQ(map.size, kMaxMapFileSize);
  LoadMapIndex(map);
  EXPECT_EQ(map.placeCount, kMaxPlaces);
  CloseMapFile(map);

  // A gigabyte (a sparse file) under the name: only one byte beyond the
  // largest map is read, and the load stops with the faulty-map message.
  ASSERT_EQ(::truncate((base + ".MAP").c_str(), off_t{1} << 30), 0);
  ASSERT_EQ(OpenMapFile(map, base), MapOpenStatus::kOk);
  EXPECT_EQ(map.size, kMaxMapFileSize + 1);
  EXPECT_EXIT(
      {
        test::InstallStderrFatalHandler();
        LoadMapIndex(map);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "^Datei .*/gross\\.MAP fehlerhaft!\nDatei ist zu lang\n$");
}

}  // namespace
}  // namespace kw
