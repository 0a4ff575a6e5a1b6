/*
 * Converts between the tab-separated map text and a draft, in both directions. ParseMapText runs
 * MapTextReader in two passes: ReadLines collects the places and queues the connections, then
 * AttachConnections turns neighbour names into numbers. Only then is the draft sorted, because
 * those numbers follow the order of the text and the sort renumbers them. The first fault ends the
 * reading, and line_no_ holds the line that Fail will name. DumpMapText goes the other way and
 * guards its lookups, so it can also print a map with numbers out of range.
 */
#include "kwmap/map_text.h"

#include <algorithm>
#include <map>

#include "kwmap/text_lines.h"
#include "map/map_file.h"
#include "text/cp437.h"

namespace kw {
namespace {

// False for an empty field, so callers need no separate check for a missing number.
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Kilometres with at most two decimals ("12", "12.5", "12.50") in 1/100 km.
bool ParseKm(std::string_view s, std::uint32_t& units) {
  // Without a dot, `dot` is npos and substr takes the whole field.
  const std::size_t dot = s.find('.');
  const std::string_view whole = s.substr(0, dot);
  const std::string_view frac = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
  // Six digits keep the result at 99,999,999 or less, so the 32-bit sum cannot overflow. The
  // tighter limit of the stored 16-bit length is applied by ConnectionLine.
  if (!AllDigits(whole) || whole.size() > 6) return false;
  // A dot needs digits on both sides: "12." and ".5" are refused.
  if (dot != std::string_view::npos && (frac.empty() || frac.size() > 2 || !AllDigits(frac))) return false;
  std::uint32_t v = 0;
  for (char c : whole) v = v * 10 + static_cast<std::uint32_t>(c - '0');
  v *= 100;
  // The first decimal counts tens of units: "12.5" gives 1200 + 50 = 1250, the same as "12.50".
  if (!frac.empty()) v += static_cast<std::uint32_t>(frac[0] - '0') * 10;
  if (frac.size() == 2) v += static_cast<std::uint32_t>(frac[1] - '0');
  units = v;
  return true;
}

// UTF-8 field to CP437; false when a character has no CP437 code or is a
// control character, which names never hold.
bool ToCp437(std::string_view utf8, std::string& out, std::string& why) {
  bool complete = true;
  out = Utf8ToCp437(utf8, &complete);
  if (!complete) {
    why = "a character without a code page 437 code (or malformed UTF-8)";
    return false;
  }
  // Tested after the conversion, on CP437 codes; the cast keeps codes from 128 up from looking
  // negative and so below 32.
  for (char c : out) {
    if (static_cast<unsigned char>(c) < 32 || c == '\x7F') {
      why = "a control character";
      return false;
    }
  }
  return true;
}

// Degrees with at most seven decimals and an optional '-', in 1/10,000,000
// degree; false for anything else or a value beyond `limit` degrees.
bool ParseDegrees(std::string_view s, std::int64_t limit, std::int32_t& units) {
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);
  const std::size_t dot = s.find('.');
  const std::string_view whole = s.substr(0, dot);
  const std::string_view frac = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
  if (!AllDigits(whole) || whole.size() > 3) return false;
  if (dot != std::string_view::npos && (frac.empty() || frac.size() > 7 || !AllDigits(frac))) return false;
  std::int64_t v = 0;
  for (char c : whole) v = v * 10 + (c - '0');
  // Always takes seven steps, filling missing decimals with 0: "-7.25" becomes 72500000, and the
  // sign is applied at the end.
  for (std::size_t i = 0; i < 7; ++i) v = v * 10 + (i < frac.size() ? frac[i] - '0' : 0);
  // Compared in 64 bits before narrowing, since three digits allow 999 degrees, which does not fit
  // 32 bits. The largest limit used, 180 degrees, is 1,800,000,000 and does fit.
  if (v > limit * 10000000) return false;
  units = static_cast<std::int32_t>(negative ? -v : v);
  return true;
}

// Seven decimals, the stored precision.
std::string DegreesText(std::int32_t units) {
  // The sign is written separately because the whole part of a small negative value is 0: -5000000
  // gives "-0.5000000". Widening first lets even the lowest 32-bit value be negated.
  const std::int64_t v = units;
  const std::int64_t a = v < 0 ? -v : v;
  std::string frac = std::to_string(a % 10000000);
  // Restores the leading zeros that to_string drops: 500 becomes "0000500".
  frac.insert(0, 7 - frac.size(), '0');
  return std::string(v < 0 ? "-" : "") + std::to_string(a / 10000000) + "." + frac;
}

// A connection line already checked except for its neighbour, which is kept as a CP437 name until
// all places are known. `from` stays a valid index because the draft is not sorted before these
// are attached.
struct PendingConnection {
  std::size_t line;
  std::size_t from;  // index into the draft
  std::string neighbour;
  DraftConnection connection;
  bool both;
};

// The reading of one map text: the places so far, by name, and the
// connections waiting for their neighbours.
class MapTextReader {
 public:
  explicit MapTextReader(std::string& error) : error_(error) {}

  bool ReadLines(std::string_view utf8) {
    TextLines lines(utf8);
    std::string_view line;
    while (lines.Next(line)) {
      line_no_ = lines.number();
      if (line.size() > kMaxMapTextLine) return Fail("line longer than " + std::to_string(kMaxMapTextLine) + " bytes");
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string_view> f = SplitTabs(line);
      // The first field decides: "place" opens a new place, and anything else goes to
      // ConnectionLine, which refuses unknown keywords.
      if (!(f[0] == "place" ? PlaceLine(f) : ConnectionLine(f))) return false;
    }
    if (draft_.empty()) {
      error_ = "no places";
      return false;
    }
    return true;
  }

  // Neighbours may be named before their own place line, so the connections
  // are attached once every place is known, in the order they were written.
  bool AttachConnections() {
    for (PendingConnection& p : pending_) {
      // Points Fail back at the connection's own line instead of the last line of the text.
      line_no_ = p.line;
      const auto it = by_name_.find(p.neighbour);
      if (it == by_name_.end()) return Fail("unknown neighbour " + Cp437ToUtf8Bytes(p.neighbour));
      DraftConnection c = p.connection;
      // The map holds indices from 0, while stored numbers start at 1. PlaceLine's limit on places
      // keeps the sum within 16 bits.
      c.neighbour = static_cast<std::uint16_t>(it->second + 1);
      DraftPlace& from = draft_[p.from];
      // The count includes ways back added by earlier "both" lines. If A and B each name the other
      // with "both", each place uses two of its four slots.
      if (from.connections.size() == kMaxConnections)
        return Fail(Cp437ToUtf8Bytes(from.name) + " would get more than 4 connections");
      from.connections.push_back(c);
      if (p.both) {
        DraftPlace& to = draft_[it->second];
        if (to.connections.size() == kMaxConnections)
          return Fail("the way back would give " + Cp437ToUtf8Bytes(to.name) + " more than 4 connections");
        // The way back reuses length, road type and road name; only the neighbour changes.
        c.neighbour = static_cast<std::uint16_t>(p.from + 1);
        to.connections.push_back(c);
      }
    }
    return true;
  }

  // Empties the reader's draft, so it is called once, after both passes succeeded.
  DraftMap TakeDraft() { return std::move(draft_); }

 private:
  bool Fail(const std::string& what) {
    error_ = "line " + std::to_string(line_no_) + ": " + what;
    return false;
  }

  bool PlaceLine(const std::vector<std::string_view>& f) {
    if (f.size() != 3 && f.size() != 5)
      return Fail("a place line is: place, number (or -), name, and optionally latitude and longitude");
    // The number is checked for form only and then dropped; places are numbered by the sort.
    if (f[1] != "-" && !AllDigits(f[1])) return Fail("the place number must be digits or -");
    std::string name, why;
    if (!ToCp437(f[2], name, why)) return Fail("place name holds " + why);
    if (name.empty()) return Fail("empty place name");
    // Measured after conversion, so a letter that takes two bytes in UTF-8 counts as one
    // character.
    if (name.size() > kMaxPlaceNameLength)
      return Fail("place name longer than 40 characters (" + std::to_string(name.size()) + ")");
    if (draft_.size() == kMaxPlaces) return Fail("more than 16383 places");
    // Stores the index the place will get from push_back below, so nothing may be added to the
    // draft in between. Names are compared as exact CP437 bytes; two that differ only in case are
    // separate places.
    if (!by_name_.emplace(name, draft_.size()).second) return Fail("a second place named " + std::string(f[2]));
    DraftPlace place{name, {}, std::nullopt};
    if (f.size() == 5) {
      GeoPosition p;
      if (!ParseDegrees(f[3], 90, p.lat)) return Fail("latitude '" + std::string(f[3].substr(0, 20)) + "' is not a number of degrees from -90 to 90 with at most seven decimals");
      if (!ParseDegrees(f[4], 180, p.lon)) return Fail("longitude '" + std::string(f[4].substr(0, 20)) + "' is not a number of degrees from -180 to 180 with at most seven decimals");
      place.position = p;
      if (first_with_position_ == 0) first_with_position_ = line_no_;
    } else if (first_without_position_ == 0) {
      first_without_position_ = line_no_;
    }
    if (first_with_position_ != 0 && first_without_position_ != 0) {
      line_no_ = std::max(first_with_position_, first_without_position_);
      return Fail("a position on some place lines only (line " +
                  std::to_string(std::min(first_with_position_, first_without_position_)) +
                  (first_with_position_ < first_without_position_ ? " has one)" : " has none)"));
    }
    draft_.push_back(std::move(place));
    return true;
  }

  bool ConnectionLine(const std::vector<std::string_view>& f) {
    const std::string_view keyword = f[0];
    if (keyword != "to" && keyword != "both")
      return Fail("unknown line kind '" + std::string(keyword.substr(0, 20)) + "' (place, to or both)");
    if (f.size() < 6 || f.size() > 7)
      return Fail("a connection line is: to or both, number (or -), neighbour, km, road type, type name (or -), road name");
    if (draft_.empty()) return Fail("a connection before the first place");
    if (f[1] != "-" && !AllDigits(f[1])) return Fail("the neighbour number must be digits or -");
    PendingConnection p;
    p.line = line_no_;
    // A connection belongs to the latest place line above it.
    p.from = draft_.size() - 1;
    p.both = keyword == "both";
    std::string why;
    if (!ToCp437(f[2], p.neighbour, why)) return Fail("neighbour name holds " + why);
    std::uint32_t units = 0;
    if (!ParseKm(f[3], units)) return Fail("length '" + std::string(f[3].substr(0, 20)) + "' is not a number of km with at most two decimals");
    // Must come before the cast below, which would otherwise wrap a longer distance to a short
    // one.
    if (units > 65535) return Fail("length above 655.35 km");
    p.connection.length = static_cast<std::uint16_t>(units);
    // The order matters: digits only and at most two of them means stoi can neither throw nor
    // overflow.
    if (!AllDigits(f[4]) || f[4].size() > 2 || std::stoi(std::string(f[4])) > kMaxRoadType)
      return Fail("road type must be a number from 0 to 28");
    p.connection.roadType = static_cast<std::uint8_t>(std::stoi(std::string(f[4])));
    // A type name serves as a cross-check on the number and must match the table exactly. With "-"
    // or an empty field the number alone counts.
    if (f[5] != "-" && !f[5].empty()) {
      std::string type_name;
      if (!ToCp437(f[5], type_name, why) || type_name != RoadTypeNames[p.connection.roadType])
        return Fail("road type " + std::to_string(p.connection.roadType) + " is called '" +
                    Cp437ToUtf8Bytes(RoadTypeNames[p.connection.roadType]) + "'");
    }
    // The road name may be left out, and the road then stays empty.
    if (f.size() == 7) {
      if (!ToCp437(f[6], p.connection.road, why)) return Fail("road name holds " + why);
      if (p.connection.road.size() > kMaxRoadNameLength)
        return Fail("road name longer than 16 characters (" + std::to_string(p.connection.road.size()) + ")");
    }
    pending_.push_back(std::move(p));
    return true;
  }

  std::string& error_;
  DraftMap draft_;
  // From CP437 name to index in draft_, counted from 0.
  std::map<std::string, std::size_t> by_name_;
  std::vector<PendingConnection> pending_;
  std::size_t line_no_ = 0;
  std::size_t first_with_position_ = 0, first_without_position_ = 0;  // line numbers
};

}  // namespace

// Pads the hundredths to two digits: 5 units give "0.05", not "0.5".
std::string KmText(std::uint16_t units) {
  const std::string frac = std::to_string(units % 100);
  return std::to_string(units / 100) + "." + (frac.size() == 1 ? "0" + frac : frac);
}

// `out` is emptied first and filled only at the end, so a failed parse leaves it empty and never
// half read.
bool ParseMapText(std::string_view utf8, DraftMap& out, std::string& error) {
  out.clear();
  if (utf8.size() > kMaxMapTextBytes) {
    error = "the text is larger than " + std::to_string(kMaxMapTextBytes >> 20) + " MiB";
    return false;
  }
  MapTextReader reader(error);
  if (!reader.ReadLines(utf8) || !reader.AttachConnections()) return false;
  DraftMap draft = reader.TakeDraft();
  SortIntoIndexOrder(draft);
  out = std::move(draft);
  return true;
}

std::string DumpMapText(const DraftMap& map) {
  std::string text;
  text += "# KURSWERK map text: " + std::to_string(map.size()) + " places\n";
  for (std::size_t k = 0; k < map.size(); ++k) {
    const DraftPlace& p = map[k];
    text += "place\t" + std::to_string(k + 1) + "\t" + Cp437ToUtf8Bytes(p.name);
    if (p.position) text += "\t" + DegreesText(p.position->lat) + "\t" + DegreesText(p.position->lon);
    text += "\n";
    for (const DraftConnection& c : p.connections) {
      // Protects the name lookup below: number 0 or one past the last place would index outside
      // the map.
      const bool known = c.neighbour >= 1 && c.neighbour <= map.size();
      // Each stored connection becomes its own "to" line, so a two-way road appears once at either
      // end and "both" is never written.
      text += "to\t" + std::to_string(c.neighbour) + "\t" +
              (known ? Cp437ToUtf8Bytes(map[c.neighbour - 1].name) : std::string("?")) + "\t" +
              KmText(c.length) + "\t" + std::to_string(c.roadType) + "\t" +
              (c.roadType <= kMaxRoadType ? Cp437ToUtf8Bytes(RoadTypeNames[c.roadType]) : std::string("?")) +
              "\t" + Cp437ToUtf8Bytes(c.road) + "\n";
    }
  }
  return text;
}

}  // namespace kw
