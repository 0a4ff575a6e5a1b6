/*
 * Writes sample places to a temporary directory, opens and indexes the resulting map, and compares
 * what is read back with the input or with the bytes on disk. The tests depend on the order of
 * calls: OpenMapFile, then LoadMapIndex, then reads or road-type writes by place number. MapFile
 * carries the state between them, from the open file to placeCount and OffsetTable. Places and
 * connection slots count from 1, the vectors used for comparison from 0. The last tests switch
 * maps through ReloadMap and its hooks.
 */
#include "map/map_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/map_writer.h"
#include "map/place_names.h"
#include "text/cp437.h"
#include "support/temp_dir.h"
#include "support/test_map.h"

namespace kw {
namespace {

// Test texts are converted at run time; the tables here hold many of them.
std::string Cp(std::u8string_view utf8) { return Utf8ToCp437(utf8); }

using test::TempDir;
using test::WriteTestMap;


// Type 18, for example, is 3 * 5 + 3: the class Landstraße with the grade Ortschaft. Map files
// store the number, so reordering the table would change the meaning of existing connections.
TEST(RoadTypeNames, AreClassTimesFivePlusGradeThenTheSpecialTypes) {
  const std::vector<std::string> classes = {"Autobahn", Cp(u8"Schnellstraße"),
                                            Cp(u8"Bundesstraße"), Cp(u8"Landstraße"),
                                            Cp(u8"Nebenstraße")};
  const std::vector<std::string> grades = {"schnell", "normal", "langsam", "Ortschaft", "Innenstadt"};
  for (std::size_t c = 0; c < 5; ++c)
    for (std::size_t g = 0; g < 5; ++g) EXPECT_EQ(RoadTypeNames[c * 5 + g], classes[c] + " " + grades[g]);
  EXPECT_EQ(RoadTypeNames[25], Cp(u8"Fährverbindung"));
  EXPECT_EQ(RoadTypeNames[26], "Radweg");
  EXPECT_EQ(RoadTypeNames[27], Cp(u8"Fußweg"));
  EXPECT_EQ(RoadTypeNames[28], "gesperrt");
  for (auto name : RoadTypeNames) EXPECT_LE(name.size(), 25u);
}

// Covers the edges of the format: the largest 16-bit length 65535, the highest road type 28, a
// 16-character road name, a 40-character place name, four connections and none. Several tests rely
// on its exact contents, such as the number of places and the byte lengths in place 2.
std::vector<MapWriterPlace> SampleMap() {
  return {
      {Cp(u8"Aachen"), {{2, 6412, 1, "A4"}, {3, 150, 18, ""}}},
      {Cp(u8"Köln$2"),
       {{1, 6412, 1, "A4"}, {3, 65535, 25, Cp(u8"Rheinfähre")}, {4, 1, 28, "BBBBBBBBBBBBBBBB"}, {1, 0, 0, "x"}}},
      {std::string(40, 'L'), {{1, 150, 18, ""}}},
      {Cp(u8"Raststätte Nord+"), {}},
  };
}

// A neighbour of 0 marks an unused slot, so past the wanted connections only that field is
// compared.
void ExpectPlaceIs(const Place& got, const MapWriterPlace& want) {
  EXPECT_EQ(got.name.view(), want.name);
  for (std::size_t i = 0; i < kMaxConnections; ++i) {
    if (i < want.connections.size()) {
      const auto& w = want.connections[i];
      EXPECT_EQ(got.connections[i].neighbour, w.neighbour) << "slot " << i + 1;
      EXPECT_EQ(got.connections[i].length, w.length) << "slot " << i + 1;
      EXPECT_EQ(got.connections[i].roadType, w.roadType) << "slot " << i + 1;
      EXPECT_EQ(got.connections[i].roadName.view(), w.roadName) << "slot " << i + 1;
    } else {
      EXPECT_EQ(got.connections[i].neighbour, 0) << "slot " << i + 1;
    }
  }
}

class MapFileTest : public ::testing::Test {
 protected:
  // ASSERT_EQ leaves only this function, so after a failed open LoadMapIndex is skipped but the
  // calling test goes on.
  void Load(const std::vector<MapWriterPlace>& places) {
    base_ = WriteTestMap(dir_, "karte", places);
    ASSERT_EQ(OpenMapFile(map_, base_), MapOpenStatus::kOk);
    LoadMapIndex(map_);
  }
  TempDir dir_;
  std::string base_;
  MapFile map_;
};

TEST_F(MapFileTest, ReadsBackEveryPlaceTheWriterWrote) {
  const auto places = SampleMap();
  Load(places);
  ASSERT_EQ(map_.placeCount, places.size());
  for (PlaceId k = 1; k <= places.size(); ++k) ExpectPlaceIs(ReadPlace(map_, k), places[k - 1]);
  // The offset table is indexed 1..N.
  EXPECT_EQ(map_.OffsetTable.size(), places.size() + 1);
  // The first record follows the 2-byte count and one 4-byte offset per place: 2 + 4 * 4 = 18
  // here.
  EXPECT_EQ(map_.OffsetTable[1], 2u + 4u * places.size());
}

TEST_F(MapFileTest, RawAndDisplayNames) {
  Load(SampleMap());
  EXPECT_EQ(ReadRawName(map_, 2).view(), Cp(u8"Köln$2"));
  EXPECT_EQ(ReadDisplayName(map_, 2).view(), Cp(u8"Köln"));
  EXPECT_EQ(ReadRawName(map_, 4).view(), Cp(u8"Raststätte Nord+"));
  EXPECT_EQ(ReadDisplayName(map_, 4).view(), Cp(u8"Raststätte Nord"));
  EXPECT_EQ(ReadDisplayName(map_, 3).view(), std::string(40, 'L'));
}

TEST_F(MapFileTest, LastRecordRunsToTheEndOfTheFileAndAPlaceWithoutConnectionsHasEmptySlots) {
  // Two places; the file ends right after the last place's 0 byte.
  std::string bytes("\x02\x00\x0A\x00\x00\x00\x13\x00\x00\x00", 10);
  // Name with its 0 byte (5), neighbour 2 and length 0x2710 = 10000 in little-endian order (4),
  // road type (1), road name with its 0 byte (3). The explicit length keeps the embedded 0 bytes,
  // at which a plain C string would end.
  bytes += std::string("Bonn\0\x02\x00\x10\x27\x03L1\0", 13);  // offset 10, 13 bytes
  bytes += std::string("Ende\0", 5);                           // offset 23
  ASSERT_EQ(bytes.size(), 28u);
  // Byte 6 is the low byte of the second offset, after the count (2) and the first offset (4).
  // Ende starts at 10 + 13 = 23.
  bytes[6] = 23;
  ASSERT_TRUE(dir_.WriteFile("hand.MAP", bytes));
  ASSERT_EQ(OpenMapFile(map_, dir_.Path("hand")), MapOpenStatus::kOk);
  LoadMapIndex(map_);
  ASSERT_EQ(map_.placeCount, 2);
  const Place bonn = ReadPlace(map_, 1);
  EXPECT_EQ(bonn.name.view(), "Bonn");
  EXPECT_EQ(bonn.connections[0].neighbour, 2);
  EXPECT_EQ(bonn.connections[0].length, 10000);
  EXPECT_EQ(bonn.connections[0].roadType, 3);
  EXPECT_EQ(bonn.connections[0].roadName.view(), "L1");
  EXPECT_EQ(bonn.connections[1].neighbour, 0);
  const Place ende = ReadPlace(map_, 2);
  EXPECT_EQ(ende.name.view(), "Ende");
  for (const auto& c : ende.connections) EXPECT_EQ(c.neighbour, 0);
}

// Place 2 fills four slots and place 3 only one, so slots 2 to 4 of p hold old data that the
// second read must clear.
TEST_F(MapFileTest, ReadingIntoAUsedPlaceClearsTheSlotsAfterTheLastConnection) {
  Load(SampleMap());
  Place p = ReadPlace(map_, 2);
  ReadPlace(map_, 3, p);
  EXPECT_EQ(p.connections[0].neighbour, 1);
  for (std::size_t i = 1; i < kMaxConnections; ++i) {
    EXPECT_EQ(p.connections[i].neighbour, 0);
    EXPECT_TRUE(p.connections[i].roadName.empty());
  }
}

TEST_F(MapFileTest, WrittenRoadTypeIsSeenByTheNextReadAndChangesOneByte) {
  const auto places = SampleMap();
  Load(places);
  const std::string before = dir_.ReadFile("karte.MAP");
  struct Edit {
    PlaceId place;
    int slot;
    RoadType type;
  };
  // Slot 1 skips only the name; slot 4 skips the name and three whole
  // connections with their road names.
  for (const Edit e : {Edit{2, 1, 28}, Edit{2, 4, 7}, Edit{1, 2, 18}}) {
    const std::string old = dir_.ReadFile("karte.MAP");
    ASSERT_EQ(WriteRoadType(map_, e.place, e.slot, e.type), RoadTypeWrite::kWritten);
    // The edit is checked here through the map and below in the file, because the map keeps its
    // own copy in memory.
    EXPECT_EQ(ReadPlace(map_, e.place).connections[static_cast<std::size_t>(e.slot - 1)].roadType, e.type);
    const std::string now = dir_.ReadFile("karte.MAP");
    ASSERT_EQ(now.size(), old.size());
    int changed = 0;
    for (std::size_t i = 0; i < now.size(); ++i) changed += now[i] != old[i];
    // Writing the type already present (slot 2 of place 1 holds 18) changes nothing.
    const auto& original = places[e.place - 1].connections[static_cast<std::size_t>(e.slot - 1)];
    // The sample still gives the type before the edit, because each edit goes to a different slot.
    EXPECT_EQ(changed, original.roadType == e.type ? 0 : 1);
  }
  // Slot 4 of place 2: name "Köln$2" (7), three connections 5+3, 5+11, 5+17.
  const std::size_t at = map_.OffsetTable[2] + 7 + 8 + 16 + 22 + 4;
  // The sum is 57 bytes into the record; its final 4 skips the neighbour and length of the fourth
  // connection to reach its road type.
  EXPECT_EQ(static_cast<unsigned char>(dir_.ReadFile("karte.MAP")[at]), 7);
  EXPECT_EQ(static_cast<unsigned char>(before[at]), 0);
}

TEST_F(MapFileTest, RoadTypeWriteRefusesEmptySlotsAndUnknownTypes) {
  Load(SampleMap());
  const std::string before = dir_.ReadFile("karte.MAP");
  constexpr auto kNone = RoadTypeWrite::kNoConnection;
  EXPECT_EQ(WriteRoadType(map_, 4, 1, 0), kNone);   // no connections at all
  EXPECT_EQ(WriteRoadType(map_, 3, 2, 0), kNone);   // only one connection
  EXPECT_EQ(WriteRoadType(map_, 1, 1, 29), kNone);  // beyond "gesperrt"
  // Slots run from 1 to 4, so 0 and 5 lie just outside; place 5 below is one past the last sample
  // place.
  EXPECT_EQ(WriteRoadType(map_, 1, 0, 1), kNone);
  EXPECT_EQ(WriteRoadType(map_, 1, 5, 1), kNone);
  EXPECT_EQ(WriteRoadType(map_, 5, 1, 1), kNone);
  EXPECT_EQ(dir_.ReadFile("karte.MAP"), before);
}

TEST_F(MapFileTest, FreeingTablesSetsTheCountToZero) {
  Load(SampleMap());
  FreeMapTables(map_);
  EXPECT_EQ(map_.placeCount, 0);
  EXPECT_TRUE(map_.OffsetTable.empty());
}

TEST(OpenMapFile, FindsTheFileWhateverTheCaseOfItsName) {
  TempDir dir;
  ASSERT_TRUE(WriteMapFile(dir.Path("kwdata.map"), SampleMap()).ok());
  MapFile map;
  ASSERT_EQ(OpenMapFile(map, dir.Path("KWDATA")), MapOpenStatus::kOk);
  LoadMapIndex(map);
  EXPECT_EQ(map.placeCount, 4);
  // The path must be the name found on disk, not the upper-case one asked for.
  EXPECT_EQ(map.file.path(), dir.Path("kwdata.map"));
}

TEST(OpenMapFile, ReportsAMissingFileAndAWriterInTheMomentOfItsWrite) {
  TempDir dir;
  MapFile map;
  EXPECT_EQ(OpenMapFile(map, dir.Path("fehlt")), MapOpenStatus::kNotFound);
  EXPECT_FALSE(map.file.IsOpen());
  const std::string base = WriteTestMap(dir, "karte", SampleMap());
  ASSERT_EQ(OpenMapFile(map, base), MapOpenStatus::kOk);
  // The lock keeps out a second MapFile even within one process, so two objects can play two
  // programs. After the release, both have the file open together.
  ASSERT_EQ(map.file.LockExclusive(), FileStatus::kOk);
  MapFile other;
  EXPECT_EQ(OpenMapFile(other, base), MapOpenStatus::kLocked);
  map.file.ReleaseExclusive();
  EXPECT_EQ(OpenMapFile(other, base), MapOpenStatus::kOk);
}

TEST(ReloadMap, SwitchesMapsCallingTheHooksInOrder) {
  TempDir dir;
  const std::string first = WriteTestMap(dir, "eins", SampleMap());
  const std::string second = WriteTestMap(dir, "zwei", {{"Solo", {}}});
  MapFile map;
  ASSERT_EQ(OpenMapFile(map, first), MapOpenStatus::kOk);
  LoadMapIndex(map);
  std::vector<std::string> calls;
  MapReloadHooks hooks;
  hooks.reassignSubstitutionFile = [&](std::string_view b) { calls.push_back("chg " + std::string(b)); };
  hooks.resetLastSearch = [&] { calls.push_back("reset"); };
  hooks.openMap = [&](MapFile& m, std::string_view b) {
    calls.push_back("open");
    return OpenMapFile(m, b) == MapOpenStatus::kOk;
  };
  // The openMap hook only opens the file, so N=1 shows that ReloadMap loads the new index before
  // it asks for the configuration.
  hooks.readMapConfiguration = [&](std::string_view b) {
    calls.push_back("cnf " + std::string(b) + " N=" + std::to_string(map.placeCount));
  };
  ASSERT_TRUE(ReloadMap(map, second, hooks));
  EXPECT_EQ(calls, (std::vector<std::string>{"chg " + second, "reset", "open", "cnf " + second + " N=1"}));
  EXPECT_EQ(ReadRawName(map, 1).view(), "Solo");
  EXPECT_EQ(map.baseName, second);
}

// A failed switch does not bring back the earlier map. The search is reset even so, while the
// configuration is left unread.
TEST(ReloadMap, AMapThatCannotBeOpenedLeavesNothingLoaded) {
  TempDir dir;
  const std::string first = WriteTestMap(dir, "eins", SampleMap());
  MapFile map;
  ASSERT_EQ(OpenMapFile(map, first), MapOpenStatus::kOk);
  LoadMapIndex(map);
  bool config_read = false;
  bool reset = false;
  MapReloadHooks hooks;
  hooks.resetLastSearch = [&] { reset = true; };
  hooks.readMapConfiguration = [&](std::string_view) { config_read = true; };
  EXPECT_FALSE(ReloadMap(map, dir.Path("fehlt"), hooks));
  EXPECT_TRUE(reset);
  EXPECT_FALSE(config_read);
  EXPECT_EQ(map.placeCount, 0);
  EXPECT_FALSE(map.file.IsOpen());
}

}  // namespace
}  // namespace kw
