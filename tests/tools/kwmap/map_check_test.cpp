/*
 * Tests the map checker on small maps, most of them built or damaged byte by byte, and the reading
 * of whole files with a size limit. The checker separates faults, which break the format, from
 * notices about oddities that can still be read. Many cases start from one sound three-place map,
 * change one thing and look for part of the expected message. Where a map is accepted without
 * notices, it is also turned into text and built again, which must give the same bytes.
 */
#include "kwmap/map_check.h"
#include "kwmap/map_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kw {
namespace {

// Three places in index order: Aue <-> Berg both ways, Berg -> Celle one-way.
std::vector<std::uint8_t> SmallMap() {
  // Draft places are indexed from 0 but neighbours are numbered from 1, so {2, 1000, 11, "B1"} on
  // map[0] leads to Berg with length 1000 and road type 11. The damage cases below rely on the
  // exact byte positions that result from these names and roads.
  DraftMap map(3);
  map[0].name = "Aue";
  map[0].connections.push_back({2, 1000, 11, "B1"});
  map[1].name = "Berg";
  map[1].connections.push_back({1, 1000, 11, "B1"});
  map[1].connections.push_back({3, 250, 21, ""});
  map[2].name = "Celle";
  std::vector<std::uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(EncodeDraft(map, bytes, error)) << error;
  return bytes;
}

// Looks for a part of a line in the whole list, so tests depend neither on the order of messages
// nor on their full wording.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST(MapCheck, CleanMapReportsOneWayRoadsAndReachablePlaces) {
  const MapCheckReport r = CheckMapBytes(SmallMap());
  EXPECT_TRUE(r.faults.empty());
  ASSERT_TRUE(r.decoded);
  EXPECT_EQ(r.map.size(), 3u);
  EXPECT_EQ(r.connections, 3u);
  EXPECT_EQ(r.oneWay, 1u);
  EXPECT_TRUE(AnyContains(r.notices, "one-way: place 2 \"Berg\" to place 3 \"Celle\" has no way back"));
  // Celle counts although no road leads back from it: reachability follows the roads in their
  // stored direction, and the place it starts from is included.
  EXPECT_EQ(r.reachableByCar, 3u);
}

TEST(MapCheck, CycleAndFootPathsDoNotCountAsReachableByCar) {
  DraftMap map(3);
  map[0].name = "A";
  // Type 26 is the only way to B, so B and its road to C drop out. C is still reached from A over
  // type 25, which gives 2 of 3 places.
  map[0].connections.push_back({2, 100, 26, ""});
  map[1].name = "B";
  map[1].connections.push_back({3, 100, 0, ""});
  map[2].name = "C";
  map[0].connections.push_back({3, 100, 25, ""});
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(EncodeDraft(map, bytes, error));
  const MapCheckReport r = CheckMapBytes(bytes);
  EXPECT_TRUE(r.faults.empty());
  EXPECT_EQ(r.reachableByCar, 2u);  // A and, by ferry, C
}

TEST(MapCheck, NotesControlCharactersAndRepeatedNames) {
  DraftMap map(3);
  // Control characters and repeated names lead to notices only; the fault list has to stay empty.
  map[0].name = "A\x01";
  map[0].connections.push_back({2, 100, 0, "B\x02"});
  map[1].name = "B";
  map[1].connections.push_back({1, 100, 0, ""});
  map[2].name = "B";
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(EncodeDraft(map, bytes, error));
  const MapCheckReport r = CheckMapBytes(bytes);
  EXPECT_TRUE(r.faults.empty());
  EXPECT_TRUE(AnyContains(r.notices, ": the name holds a control character"));
  EXPECT_TRUE(AnyContains(r.notices, ": a road name holds a control character"));
  EXPECT_TRUE(AnyContains(r.notices, "places 2 and 3 have the same name \"B\""));
}

TEST(MapCheck, NotesWhatTheReaderAcceptsButNoWrittenMapHolds) {
  // One place "A" without connections: N, one offset, the record.
  const std::vector<std::uint8_t> sound = {1, 0, 6, 0, 0, 0, 'A', 0};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* notice;  // nullptr: none expected
  };
  // With one place the offset table ends at byte 6, so a first offset of 7 or 9 leaves 1 or 3
  // unused bytes. With two places the records start at 10: "A$1" takes 4 bytes with its end mark
  // and puts the second at 14, while "A+" takes 3 and puts it at 13.
  const Case cases[] = {
      {"sound", sound, nullptr},
      {"one byte before the first record", {1, 0, 7, 0, 0, 0, 'O', 'A', 0},
       "1 bytes between the offset table and the first record belong to no place"},
      {"three bytes before the first record", {1, 0, 9, 0, 0, 0, 'x', 'y', 'z', 'A', 0},
       "3 bytes between the offset table and the first record belong to no place"},
      {"empty name", {1, 0, 6, 0, 0, 0, 0}, "place 1 has an empty name"},
      {"code 127 in the name", {1, 0, 6, 0, 0, 0, 'A', 0x7F, 0}, ": the name holds a control character"},
      {"code 127 in a road name", {1, 0, 6, 0, 0, 0, 'A', 0, 1, 0, 10, 0, 1, 0x7F, 0},
       ": a road name holds a control character"},
      // Places that show one name, as build stores them and the other way round.
      {"same shown name in build order", {2, 0, 10, 0, 0, 0, 14, 0, 0, 0, 'A', '$', '1', 0, 'A', '+', 0}, nullptr},
      {"same shown name swapped", {2, 0, 10, 0, 0, 0, 13, 0, 0, 0, 'A', '+', 0, 'A', '$', '1', 0},
       "place 1 \"A+\" and place 2 \"A$1\" show the same name; build would store them the other way round"},
  };
  for (const Case& c : cases) {
    const MapCheckReport r = CheckMapBytes(c.bytes);
    EXPECT_TRUE(r.faults.empty()) << c.what;
    ASSERT_TRUE(r.decoded) << c.what;
    if (c.notice == nullptr) {
      EXPECT_TRUE(r.notices.empty()) << c.what;
      // Without notices, the text of the map builds the same bytes again.
      DraftMap again;
      std::string error;
      ASSERT_TRUE(ParseMapText(DumpMapText(r.map), again, error)) << c.what << ": " << error;
      std::vector<std::uint8_t> rebuilt;
      ASSERT_TRUE(EncodeDraft(again, rebuilt, error)) << c.what << ": " << error;
      // The result is compared with the bytes written by hand, so the absence of notices is tied
      // to an exact round trip.
      EXPECT_EQ(rebuilt, c.bytes) << c.what;
    } else {
      EXPECT_TRUE(AnyContains(r.notices, c.notice)) << c.what;
    }
  }
}

// Writes the low byte first: 5000 is 0x1388 and becomes 0x88, 0x13. Used on a 4-byte offset it
// replaces the lower half, which is enough because the upper bytes are 0 in so small a map.
void Set16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

struct Damage {
  const char* what;
  std::function<void(std::vector<std::uint8_t>&)> damage;
  std::string fault;  // part of the expected fault text
};

TEST(MapCheck, ReportsEveryKindOfDamage) {
  // Layout of SmallMap: N at 0, offsets at 2, 6, 10; records from 14.
  // Aue: 14 "Aue\0" 18 [2][1000][11]"B1\0" -> 26; Berg: 26 "Berg\0" 31 ... ; Celle last.
  const std::vector<Damage> cases = {
      {"one byte", [](auto& b) { b.resize(1); }, "too short for the place count"},
      {"no places", [](auto& b) { Set16(b, 0, 0); }, "the place count is 0"},
      {"count above the limit", [](auto& b) { Set16(b, 0, 16384); }, "above 16383"},
      {"cut in the table", [](auto& b) { b.resize(9); }, "ends inside the offset table"},
      {"offset past the end", [](auto& b) { Set16(b, 10, 5000); }, "place 3: record offset 5000 outside"},
      {"offset into the table", [](auto& b) { Set16(b, 2, 3); }, "place 1: record offset 3 outside"},
      {"offsets descending", [](auto& b) { Set16(b, 6, 14); }, "place 2: record offset 14 not above"},
      {"neighbour 0", [](auto& b) { Set16(b, 18, 0); }, "neighbour number 0 outside 1..3"},
      {"neighbour above N", [](auto& b) { Set16(b, 18, 4); }, "neighbour number 4 outside 1..3"},
      {"road type 29", [](auto& b) { b[22] = 29; }, "road type 29 above 28"},
      {"name without end", [](auto& b) { b.resize(b.size() - 1); b.push_back('x'); }, "place 3: the name has no 0 byte"},
      {"connection cut short", [](auto& b) { b.insert(b.end(), {1, 0, 1}); }, "cut short (3 bytes left"},
      {"road name without end", [](auto& b) { b.insert(b.end(), {1, 0, 1, 0, 0, 'x'}); }, "road name has no 0 byte"},
      {"out of order", [](auto& b) { b[14] = 'Z'; }, "place 1 \"Zue\" and place 2 \"Berg\" are not in index order"},
  };
  for (const Damage& c : cases) {
    // Every case starts from a fresh map, so damages don't add up.
    std::vector<std::uint8_t> bytes = SmallMap();
    c.damage(bytes);
    const MapCheckReport r = CheckMapBytes(bytes);
    // One damage may cause several faults, so the expected one is searched for in the whole list.
    EXPECT_TRUE(AnyContains(r.faults, c.fault)) << c.what << ": " << (r.faults.empty() ? "no fault" : r.faults[0]);
  }
}

TEST(MapCheck, ReportsLimitsOfARecord) {
  // One place whose record breaks every limit at once. The name takes 41 + 1 bytes and each of the
  // five connections 5 + 17 + 1 = 23, so the record has 42 + 115 = 157 bytes. The largest allowed
  // is 41 + 4 * 22 = 129. All four faults must appear, so the check can't stop at the first.
  std::vector<std::uint8_t> b = {1, 0, 6, 0, 0, 0};
  for (int i = 0; i < 41; ++i) b.push_back('n');
  b.push_back(0);
  for (int k = 0; k < 5; ++k) {
    b.insert(b.end(), {1, 0, 100, 0, 0});
    for (int i = 0; i < 17; ++i) b.push_back('r');
    b.push_back(0);
  }
  const MapCheckReport r = CheckMapBytes(b);
  EXPECT_TRUE(AnyContains(r.faults, "name longer than 40 characters"));
  EXPECT_TRUE(AnyContains(r.faults, "road name longer than 16 characters"));
  EXPECT_TRUE(AnyContains(r.faults, "5 connections, at most 4"));
  EXPECT_TRUE(AnyContains(r.faults, "record of 157 bytes, at most 129"));
}

TEST(MapCheck, TruncatedAndGarbageInputNeverCrashes) {
  const std::vector<std::uint8_t> good = SmallMap();
  // Tries every shorter length, from the empty file to one byte less than the whole.
  for (std::size_t n = 0; n < good.size(); ++n) {
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    const MapCheckReport r = CheckMapBytes(cut);
    // A cut right after a complete connection of the last place is a sound map;
    // any other cut is a fault.
    if (r.faults.empty()) {
      std::vector<std::uint8_t> again;
      std::string error;
      ASSERT_TRUE(EncodeDraft(r.map, again, error));
      EXPECT_EQ(again, cut);
    }
  }
  // The fixed start value makes the junk the same on each run, so a failure can be repeated. The
  // top byte of the state is used because the low bits of such a generator repeat after short
  // periods.
  std::uint64_t state = 12345;
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 299, ten rounds for each.
    std::vector<std::uint8_t> junk(static_cast<std::size_t>(round % 300));
    for (auto& byte : junk) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      byte = static_cast<std::uint8_t>(state >> 56);
    }
    if (junk.size() >= 2) junk[1] = 0;  // small place counts, so records get read
    const MapCheckReport r = CheckMapBytes(junk);
    // The checker must either decode the input or name a fault; having neither would leave the
    // caller without an answer.
    EXPECT_TRUE(r.decoded || !r.faults.empty());
  }
}

}  // namespace
}  // namespace kw

namespace kw {
namespace {

TEST(ReadWholeFile, RefusesFilesAboveTheLimitAndMissingFiles) {
  const std::string path = ::testing::TempDir() + "kwmap_read_whole_file.bin";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string bytes(200000, 'x');
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::vector<std::uint8_t> out;
  std::string error;
  // The limit is inclusive: a file of exactly 200000 bytes is accepted, and with a limit of 199999
  // the same file is refused.
  EXPECT_TRUE(ReadWholeFile(path, 200000, out, error)) << error;
  EXPECT_EQ(out.size(), 200000u);
  EXPECT_FALSE(ReadWholeFile(path, 199999, out, error));
  // The vector still held the 200000 bytes of the first call, so this shows that a refusal empties
  // it.
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(error, path + " is larger than 199999 bytes");
  // With the file removed, the same path now serves as the case of a missing file.
  std::remove(path.c_str());
  EXPECT_FALSE(ReadWholeFile(path, 1000, out, error));
  EXPECT_EQ(error, "cannot open " + path);
}

}  // namespace
}  // namespace kw
