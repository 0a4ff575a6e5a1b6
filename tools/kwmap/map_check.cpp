/*
 * Takes the bytes of a map file apart and collects everything that breaks the format or its rules,
 * instead of stopping at the first fault where it can go on. CheckMapBytes works in stages, each
 * relying on the one before: place count, offset table, single records, then the checks across
 * places. Damage that hides where data begins or ends stops the work and leaves the report
 * undecoded; a value out of range is only recorded as a fault. ReadWholeFile supplies the bytes
 * under a size limit.
 */
#include "kwmap/map_check.h"

#include <cstdio>
#include <span>

#include "kwmap/input_file.h"
#include "map/map_file.h"
#include "text/cp437.h"

namespace kw {
namespace {

// Low byte first: 0x34 0x12 gives 0x1234. There is no bounds check, so the caller must know that
// `at + 1` lies inside the data.
std::uint32_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8);
}

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return Get16(b, at) | (Get16(b, at + 2) << 16);
}

// Length of the 0-terminated text at `at` within [at, end), or npos.
std::size_t TextAt(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t end) {
  for (std::size_t i = at; i < end; ++i)
    if (b[i] == 0) return i - at;
  return std::string::npos;
}

// What the map text refuses in names: the codes below 32 and 127.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 32 || c == '\x7F'; }

// Names are kept in code page 437 and the messages are UTF-8, so a name has to pass through here
// before it is printed.
std::string Quoted(std::string_view cp437) { return "\"" + Cp437ToUtf8Bytes(cp437) + "\""; }

std::string PlaceLabel(std::size_t k, std::string_view name) {
  return "place " + std::to_string(k) + " " + Quoted(name);
}

// Takes one record apart; returns false (with the fault) when it cannot be.
bool DecodeRecord(const std::vector<std::uint8_t>& b, std::size_t begin, std::size_t end, std::size_t k,
                  std::size_t n, DraftPlace& out, std::vector<std::string>& faults) {
  const std::string where = "place " + std::to_string(k) + ": ";
  const std::size_t name_length = TextAt(b, begin, end);
  if (name_length == std::string::npos) {
    faults.push_back(where + "the name has no 0 byte within the record");
    return false;
  }
  out.name.assign(reinterpret_cast<const char*>(b.data() + begin), name_length);
  // `ok` records broken rules and only decides whether the second reader is asked. The return
  // value says whether the record could be taken apart, so it stays true for a name that is too
  // long.
  bool ok = true;
  if (name_length > kMaxPlaceNameLength) {
    faults.push_back(PlaceLabel(k, out.name) + ": name longer than 40 characters");
    ok = false;
  }
  std::size_t p = begin + name_length + 1;
  while (p < end) {
    const std::string label = PlaceLabel(k, out.name) + ", connection " + std::to_string(out.connections.size() + 1) + ": ";
    // A connection has 2 bytes of neighbour, 2 of length and 1 of road type, then the road name
    // with its 0 byte. With an empty name that makes 6, the least that can follow.
    if (end - p < 6) {
      faults.push_back(label + "cut short (" + std::to_string(end - p) + " bytes left in the record)");
      return false;
    }
    DraftConnection c;
    c.neighbour = static_cast<std::uint16_t>(Get16(b, p));
    c.length = static_cast<std::uint16_t>(Get16(b, p + 2));
    c.roadType = b[p + 4];
    p += 5;
    const std::size_t road_length = TextAt(b, p, end);
    if (road_length == std::string::npos) {
      faults.push_back(label + "the road name has no 0 byte within the record");
      return false;
    }
    c.road.assign(reinterpret_cast<const char*>(b.data() + p), road_length);
    p += road_length + 1;
    if (c.neighbour == 0 || c.neighbour > n) {
      faults.push_back(label + "neighbour number " + std::to_string(c.neighbour) + " outside 1.." + std::to_string(n));
      ok = false;
    }
    if (c.roadType > kMaxRoadType) {
      faults.push_back(label + "road type " + std::to_string(c.roadType) + " above 28");
      ok = false;
    }
    if (road_length > kMaxRoadNameLength) {
      faults.push_back(label + "road name longer than 16 characters");
      ok = false;
    }
    // Kept even when its neighbour number is out of range, so later passes must test that number
    // before using it as an index.
    out.connections.push_back(std::move(c));
  }
  if (out.connections.size() > kMaxConnections) {
    faults.push_back(PlaceLabel(k, out.name) + ": " + std::to_string(out.connections.size()) +
                     " connections, at most 4");
    ok = false;
  }
  // The limits add up to this one: 40 + 1 for the name and 4 * (5 + 16 + 1) for the connections
  // make 129. A longer record therefore breaks one of the other limits as well.
  if (end - begin > kMaxRecordSize) {
    faults.push_back(PlaceLabel(k, out.name) + ": record of " + std::to_string(end - begin) + " bytes, at most 129");
    ok = false;
  }
  // The program's own reader must agree that the record is sound.
  if (ok) {
    // Asked only for records without a fault so far, so that one defect is not reported twice. A
    // rejection adds a fault but does not make the map undecoded.
    Place place;
    const MapDamage damage = DecodePlaceRecord(
        std::span<const std::uint8_t>(b.data() + begin, end - begin), static_cast<std::uint16_t>(n), place);
    if (damage != MapDamage::kNone) {
      faults.push_back(PlaceLabel(k, out.name) + ": the program's reader rejects the record (" +
                       Cp437ToUtf8Bytes(MapDamageText(damage)) + ")");
    }
  }
  return true;
}

// The record offsets of places 1..n, with the file's end behind them (index
// n + 1); empty with the faults when an offset points outside the records
// or not past the one before.
std::vector<std::size_t> ReadOffsetTable(const std::vector<std::uint8_t>& b, std::size_t n, std::size_t header,
                                         std::vector<std::string>& faults) {
  // Indexed by place number, so slot 0 stays unused and slot n + 1 takes the file's end. Record k
  // is then always [offset[k], offset[k + 1]), the last one included.
  std::vector<std::size_t> offset(n + 2, 0);
  bool index_ok = true;
  for (std::size_t k = 1; k <= n; ++k) {
    // The table begins behind the 2-byte count: the entry of place 1 is at byte 2, that of place 3
    // at byte 10.
    offset[k] = Get32(b, 2 + 4 * (k - 1));
    if (offset[k] < header || offset[k] >= b.size()) {
      faults.push_back("place " + std::to_string(k) + ": record offset " + std::to_string(offset[k]) +
                       " outside the records (" + std::to_string(header) + ".." + std::to_string(b.size() - 1) + ")");
      index_ok = false;
    } else if (k > 1 && offset[k] <= offset[k - 1]) {
      faults.push_back("place " + std::to_string(k) + ": record offset " + std::to_string(offset[k]) +
                       " not above the one before");
      index_ok = false;
    }
  }
  if (!index_ok) return {};
  offset[n + 1] = b.size();
  return offset;
}

// Neighbouring places out of index order are faults; equal or equal-looking
// names are notices.
void CheckIndexOrder(MapCheckReport& r) {
  for (std::size_t k = 1; k < r.map.size(); ++k) {
    const std::string& a = r.map[k - 1].name;
    const std::string& c = r.map[k].name;
    if (a == c) {
      r.notices.push_back("places " + std::to_string(k) + " and " + std::to_string(k + 1) +
                          " have the same name " + Quoted(a));
    } else if (const int order = CompareIndexOrder(a, c); order > 0) {
      r.faults.push_back(PlaceLabel(k, a) + " and " + PlaceLabel(k + 1, c) + " are not in index order");
    } else if (order == 0 && CompareStoredNames(a, c) > 0) {
      // The search finds either of them; a map built from text has them in
      // the order of their stored names, so dump and build would swap them.
      r.notices.push_back(PlaceLabel(k, a) + " and " + PlaceLabel(k + 1, c) +
                          " show the same name; build would store them the other way round");
    }
  }
}

bool HoldsControl(std::string_view s) {
  for (char ch : s)
    if (IsControl(ch)) return true;
  return false;
}

// Notices for empty names, control characters and one-way connections;
// counts the connections and the one-way ones.
void CheckNamesAndWays(MapCheckReport& r) {
  const std::size_t n = r.map.size();
  for (std::size_t k = 1; k <= n; ++k) {
    const DraftPlace& p = r.map[k - 1];
    if (p.name.empty()) r.notices.push_back("place " + std::to_string(k) + " has an empty name");
    if (HoldsControl(p.name)) r.notices.push_back(PlaceLabel(k, p.name) + ": the name holds a control character");
    for (const DraftConnection& c : p.connections) {
      ++r.connections;
      if (HoldsControl(c.road))
        r.notices.push_back(PlaceLabel(k, p.name) + ": a road name holds a control character");
      // Such a number is already a fault from DecodeRecord; skipping it here keeps the index into
      // the map within bounds.
      if (c.neighbour == 0 || c.neighbour > n) continue;
      bool back = false;
      // Any connection back counts, whatever its road type or length. A place connected to itself
      // finds that same connection and is not one-way.
      for (const DraftConnection& d : r.map[c.neighbour - 1].connections) back = back || d.neighbour == k;
      if (!back) {
        ++r.oneWay;
        r.notices.push_back("one-way: " + PlaceLabel(k, p.name) + " to " +
                            PlaceLabel(c.neighbour, r.map[c.neighbour - 1].name) + " has no way back");
      }
    }
  }
}

// Places a car reaches from place 1: every road type but cycle paths,
// footpaths and closed roads.
std::size_t CountReachableByCar(const DraftMap& map) {
  const std::size_t n = map.size();
  std::vector<bool> seen(n + 1, false);
  // The queue is also the result: a place is marked when it is added, so it enters once, and the
  // final size is the number of places reached. Place 1 must exist, which CheckMapBytes ensures by
  // refusing a count of 0.
  std::vector<std::size_t> queue{1};
  seen[1] = true;
  // Goes by index because the queue grows during the loop, which may move its elements.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (const DraftConnection& c : map[queue[i] - 1].connections) {
      if (c.neighbour == 0 || c.neighbour > n || c.roadType > 25 || seen[c.neighbour]) continue;
      seen[c.neighbour] = true;
      queue.push_back(c.neighbour);
    }
  }
  return queue.size();
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out,
                   std::string& error) {
  out.clear();
  const InputFile file = OpenInputFile(path, error);
  if (!file) return false;
  std::FILE* const f = file.get();
  std::uint8_t chunk[65536];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
    out.insert(out.end(), chunk, chunk + got);
    // Tested after each chunk, so a huge file is given up at most one chunk past the limit. A file
    // of exactly `limit` bytes is accepted.
    if (out.size() > limit) {
      error = path + " is larger than " + std::to_string(limit) + " bytes";
      out.clear();
      return false;
    }
    if (got < sizeof chunk) break;
  }
  // A short read means either the end of the file or an error; only this test tells them apart.
  if (std::ferror(f) != 0) {
    error = "cannot read " + path;
    out.clear();
    return false;
  }
  return true;
}

MapCheckReport CheckMapBytes(const std::vector<std::uint8_t>& b) {
  MapCheckReport r;
  if (b.size() < 2) {
    r.faults.push_back("the file is too short for the place count (" + std::to_string(b.size()) + " bytes)");
    return r;
  }
  const std::size_t n = Get16(b, 0);
  if (n == 0) {
    r.faults.push_back("the place count is 0");
    return r;
  }
  // Not a reason to stop: the count still fits its 16 bits, so the records can be read and their
  // own faults reported too.
  if (n > kMaxPlaces) r.faults.push_back("the place count " + std::to_string(n) + " is above 16383");
  // For 3 places the header is 2 + 12 = 14 bytes, so the first record can begin at byte 14 at the
  // earliest.
  const std::size_t header = 2 + 4 * n;
  if (b.size() < header) {
    r.faults.push_back("the file ends inside the offset table (" + std::to_string(n) + " places need " +
                       std::to_string(header) + " bytes)");
    return r;
  }
  const std::vector<std::size_t> offset = ReadOffsetTable(b, n, header, r.faults);
  if (offset.empty()) return r;
  // The reader goes by the offsets, so bytes between the table and the first
  // record are never read; a map written from the places has none.
  if (offset[1] > header) {
    r.notices.push_back(std::to_string(offset[1] - header) +
                        " bytes between the offset table and the first record belong to no place");
  }

  r.map.resize(n);
  bool all = true;
  for (std::size_t k = 1; k <= n; ++k)
    all = DecodeRecord(b, offset[k], offset[k + 1], k, n, r.map[k - 1], r.faults) && all;
  if (!all) {
    // A partly decoded map is not handed out, so callers find either all n places or none.
    r.map.clear();
    return r;
  }
  // Means that the structure could be read, not that the map is free of faults; callers have to
  // look at `faults` for that.
  r.decoded = true;
  CheckIndexOrder(r);
  CheckNamesAndWays(r);
  r.reachableByCar = CountReachableByCar(r.map);
  return r;
}

}  // namespace kw
