/*
 * Turns the tags of one OpenStreetMap way into a road with type, directions and name, or into a
 * verdict saying why the way is left out. InterpretWay sorts the way into ferry, car road or path
 * and hands it to the matching Interpret function; a road closed to cars may still come out as a
 * path. For car roads the speed limit is parsed first, then combined with the built-up test into a
 * grade, which is packed with the class into the road type. No state is kept between calls, so the
 * result depends on the tags, the land-use flag and the options alone.
 */
#include "kwmap/import/osm_roads.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "kwmap/transliterate.h"
#include "map/map_file.h"
#include "text/cp437.h"

namespace kw {
namespace {

// Highway values are matched whole against this table, so a value without a row makes no car road.
struct HighwayClass {
  std::string_view highway;
  int roadClass;
  int minorKind;  // as RoadGrade takes it
};

// The highway values that make car roads, with the class they get. A link
// takes the class of the road it belongs to.
constexpr std::array<HighwayClass, 15> kHighwayClasses = {{
    {"motorway", kOsmClassAutobahn, 0},
    {"motorway_link", kOsmClassAutobahn, 1},
    {"trunk", kOsmClassSchnellstrasse, 0},
    {"trunk_link", kOsmClassSchnellstrasse, 1},
    {"primary", kOsmClassBundesstrasse, 0},
    {"primary_link", kOsmClassBundesstrasse, 1},
    {"secondary", kOsmClassLandstrasse, 0},
    {"secondary_link", kOsmClassLandstrasse, 1},
    {"tertiary", kOsmClassNebenstrasse, 0},
    {"tertiary_link", kOsmClassNebenstrasse, 1},
    {"unclassified", kOsmClassNebenstrasse, 0},
    {"residential", kOsmClassNebenstrasse, 0},
    {"living_street", kOsmClassNebenstrasse, 3},
    {"service", kOsmClassNebenstrasse, 2},
    {"track", kOsmClassNebenstrasse, 2},
}};

// Matching only the end leaves the country prefix open: "DE:urban" and "AT:urban" both end in
// ":urban".
bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// Access values under which the public may drive, cycle or walk.
bool Allowed(std::string_view v) {
  return v == "yes" || v == "permissive" || v == "destination" || v == "designated" || v == "official";
}
// A value in neither list decides nothing: AccessFor then goes on to the next key.
bool Forbidden(std::string_view v) {
  return v == "no" || v == "private" || v == "agricultural" || v == "forestry" || v == "delivery" ||
         v == "customers" || v == "emergency" || v == "use_sidepath" || v == "military" || v == "discouraged";
}

// The most specific of the keys that is set decides; `open` when none is.
bool AccessFor(const OsmTagLookup& tags, std::initializer_list<std::string_view> keys, bool open) {
  // The order of the keys is the rule: with access=no and motor_vehicle=yes, a list that has
  // motor_vehicle before access gives true. A value that is not recognised counts as if the tag
  // were not set.
  for (std::string_view k : keys) {
    const std::string_view v = tags(k);
    if (v.empty()) continue;
    if (Allowed(v)) return true;
    if (Forbidden(v)) return false;
  }
  return open;
}

// +1 forward only, -1 backward only, 0 both ways, 2 reversible.
int Oneway(std::string_view v, bool implied) {
  // An explicit "no" beats the implied direction, so a motorway tagged oneway=no runs both ways.
  // Empty and unknown values fall through to `implied`.
  if (v == "yes" || v == "true" || v == "1") return 1;
  if (v == "-1" || v == "reverse") return -1;
  if (v == "no" || v == "false" || v == "0") return 0;
  if (v == "reversible" || v == "alternating") return 2;
  return implied ? 1 : 0;
}

// Takes -1, 0 or 1. A 2 would come out as forward only, so callers deal with reversible ways
// before they get here.
void SetDirections(OsmRoad& r, int oneway) {
  r.forward = oneway >= 0;
  r.backward = oneway <= 0;
}

// `used` tells a real 0 from no digits at all. Reading stops once the value reaches 10000, so it
// never exceeds 99999 and cannot overflow; further digits stay in the text for the caller.
int ParseInt(std::string_view s, std::size_t& used) {
  used = 0;
  int v = 0;
  while (used < s.size() && s[used] >= '0' && s[used] <= '9' && v < 10000) {
    v = v * 10 + (s[used] - '0');
    ++used;
  }
  return v;
}

}  // namespace

OsmSpeedLimit ParseMaxspeed(std::string_view value) {
  OsmSpeedLimit r;
  // Several values ("50;30"): the lowest applies somewhere, so take it.
  while (!value.empty()) {
    // Without a semicolon the rest becomes empty, which ends the loop after this value.
    const std::size_t semi = value.find(';');
    std::string_view v = value.substr(0, semi);
    value = semi == std::string_view::npos ? std::string_view() : value.substr(semi + 1);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    OsmSpeedLimit one;
    std::size_t used = 0;
    const int n = ParseInt(v, used);
    if (used > 0) {
      std::string_view unit = v.substr(used);
      while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
      // A number with an unknown unit leaves `one` at kUnknown, and the value is skipped below.
      if (unit.empty() || unit == "km/h" || unit == "kmh" || unit == "kph") {
        one = {OsmSpeedLimit::Kind::kKmh, n};
      } else if (unit == "mph") {
        // 30 mph is 48.28 km/h and becomes 48.
        one = {OsmSpeedLimit::Kind::kKmh, static_cast<int>(std::lround(n * 1.609344))};
      }
    } else if (v == "none" || EndsWith(v, ":motorway")) {
      one.kind = OsmSpeedLimit::Kind::kNone;
    } else if (v == "walk" || EndsWith(v, ":living_street")) {
      one = {OsmSpeedLimit::Kind::kKmh, 7};
    } else if (EndsWith(v, ":urban")) {
      one = {OsmSpeedLimit::Kind::kKmh, 50};
    } else if (EndsWith(v, ":rural") || EndsWith(v, ":trunk")) {
      one = {OsmSpeedLimit::Kind::kKmh, 100};
    } else if (const std::size_t zone = v.find(":zone"); zone != std::string_view::npos) {
      // Skips the five characters of ":zone" and an optional colon, so "DE:zone:30" and
      // "DE:zone30" both give 30. A zone without a number stays unknown.
      std::string_view digits = v.substr(zone + 5);
      if (!digits.empty() && digits.front() == ':') digits.remove_prefix(1);
      const int z = ParseInt(digits, used);
      if (used > 0) one = {OsmSpeedLimit::Kind::kKmh, z};
    }
    if (one.kind == OsmSpeedLimit::Kind::kUnknown) continue;
    // Any number replaces "none", but "none" never replaces a number: "none;120" and "120;none"
    // both give 120.
    if (r.kind == OsmSpeedLimit::Kind::kUnknown || r.kind == OsmSpeedLimit::Kind::kNone ||
        (one.kind == OsmSpeedLimit::Kind::kKmh && one.kmh < r.kmh))
      r = one;
  }
  return r;
}

int BuiltUpFromTags(const OsmTagLookup& tags) {
  // The first key that settles the question wins. A plain number such as maxspeed=50 matches
  // neither test, so it says nothing about the built-up area.
  for (std::string_view key : {"maxspeed:type", "source:maxspeed", "zone:traffic", "zone:maxspeed", "maxspeed"}) {
    const std::string_view v = tags(key);
    if (v.empty()) continue;
    if (EndsWith(v, ":urban") || v.find(":zone") != std::string_view::npos || EndsWith(v, ":living_street"))
      return 1;
    if (EndsWith(v, ":rural") || EndsWith(v, ":motorway") || EndsWith(v, ":trunk")) return -1;
  }
  return 0;
}

int RoadGrade(int roadClass, int minorKind, bool builtUp, OsmSpeedLimit limit) {
  using Kind = OsmSpeedLimit::Kind;
  // Comes before the limit is looked at: a living street has grade 4 whatever is posted.
  if (minorKind == 3) return 4;
  // Relies on the class constants rising from the fastest roads to the slowest.
  const bool fastClass = roadClass <= kOsmClassSchnellstrasse;
  // Inside a built-up area the town grades apply unless the limit is that of
  // an open road.
  if (builtUp && limit.kind != Kind::kNone && !(limit.kind == Kind::kKmh && limit.kmh > 60)) {
    // In town 30 gives grade 4, while 50 or an unknown limit gives 3. A town road posted at 70
    // does not get here and is graded by the open-road steps below.
    return limit.kind == Kind::kKmh && limit.kmh <= 30 ? 4 : 3;
  }
  if (limit.kind == Kind::kNone) return 0;
  if (limit.kind == Kind::kUnknown) {
    if (minorKind != 0) return 2;
    return roadClass == kOsmClassAutobahn ? 0 : 1;
  }
  const int v = limit.kmh;
  // The fast classes are measured against higher speeds: 50 km/h is grade 4 here but grade 3 on
  // the lower classes.
  if (fastClass) {
    if (v >= 130) return 0;
    if (v >= 100) return 1;
    if (v >= 80) return 2;
    if (v >= 60) return 3;
    return 4;
  }
  if (v > 100) return 0;
  if (v >= 90) return 1;
  if (v >= 60) return 2;
  if (v >= 40) return 3;
  return 4;
}

std::string NormaliseRef(std::string_view ref) {
  std::string out;
  while (!ref.empty()) {
    const std::size_t semi = ref.find(';');
    std::string_view part = ref.substr(0, semi);
    ref = semi == std::string_view::npos ? std::string_view() : ref.substr(semi + 1);
    std::string one;
    for (std::size_t i = 0; i < part.size(); ++i) {
      const char c = part[i];
      if (c == ' ') {
        // "A 9": the blank between the letters and the number goes; other
        // blanks are kept once.
        const bool letterBefore = !one.empty() && std::isalpha(static_cast<unsigned char>(one.back()));
        // The cast is needed because bytes of UTF-8 text may be negative as char, which isdigit
        // and isalpha do not accept.
        const bool digitAfter = i + 1 < part.size() && std::isdigit(static_cast<unsigned char>(part[i + 1]));
        if (one.empty() || one.back() == ' ' || (letterBefore && digitAfter)) continue;
      }
      one += c;
    }
    while (!one.empty() && one.back() == ' ') one.pop_back();
    // Empty parts are passed over, so "A 9;;B 2" becomes "A9/B2" without a doubled slash.
    if (one.empty()) continue;
    if (!out.empty()) out += '/';
    out += one;
  }
  return out;
}

std::string CleanName(std::string_view utf8) {
  // Characters outside code page 437 are written as near as it allows.
  std::string cp = TransliterateToCp437(utf8);
  std::string out;
  out.reserve(cp.size());
  for (char c : cp) {
    const auto u = static_cast<unsigned char>(c);
    // A run of control characters becomes one blank, so words parted by a line break stay apart;
    // at the start it leaves nothing.
    if (u < 32 || u == 127) {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += c == '$' ? 'S' : c;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '+')) out.pop_back();
  std::size_t lead = 0;
  while (lead < out.size() && out[lead] == ' ') ++lead;
  return out.substr(lead);
}

std::string RoadNameFromTags(std::string_view ref, std::string_view name) {
  std::string road = CleanName(NormaliseRef(ref));
  if (road.empty()) road = CleanName(name);
  // The cut comes after the conversion to CP437, where one byte is one character, so it cannot
  // split one. It may end on a blank, which is then removed.
  if (road.size() > kMaxRoadNameLength) road.resize(kMaxRoadNameLength);
  while (!road.empty() && road.back() == ' ') road.pop_back();
  return road;
}

namespace {

OsmRoad WithVerdict(OsmWayVerdict verdict) {
  OsmRoad r;
  r.verdict = verdict;
  return r;
}

bool CarsMayUse(const OsmTagLookup& tags) {
  return AccessFor(tags, {"motorcar", "motor_vehicle", "vehicle", "access"}, true);
}

OsmRoad InterpretFerry(const OsmTagLookup& tags) {
  if (!CarsMayUse(tags)) return WithVerdict(OsmWayVerdict::kNoAccess);
  const int oneway = Oneway(tags("oneway"), false);
  if (oneway == 2) return WithVerdict(OsmWayVerdict::kReversible);
  OsmRoad r;
  SetDirections(r, oneway);
  r.roadType = kRoadTypeFerry;
  r.name = RoadNameFromTags(tags("ref"), tags("name"));
  // A ferry without ref or name still gets a name here.
  if (r.name.empty()) r.name = u8"Fähre"_cp;
  r.verdict = OsmWayVerdict::kRoad;
  return r;
}

// maxspeed, or else the lower of the two directions' limits, or the one given.
OsmSpeedLimit SpeedLimitFromTags(const OsmTagLookup& tags) {
  const OsmSpeedLimit limit = ParseMaxspeed(tags("maxspeed"));
  if (limit.kind != OsmSpeedLimit::Kind::kUnknown) return limit;
  const OsmSpeedLimit f = ParseMaxspeed(tags("maxspeed:forward"));
  const OsmSpeedLimit b = ParseMaxspeed(tags("maxspeed:backward"));
  if (f.kind == OsmSpeedLimit::Kind::kKmh && b.kind == OsmSpeedLimit::Kind::kKmh) return f.kmh < b.kmh ? f : b;
  return f.kind != OsmSpeedLimit::Kind::kUnknown ? f : b;
}

// A classed road open to cars.
OsmRoad InterpretCarRoad(const OsmTagLookup& tags, std::string_view highway, const HighwayClass& cls,
                         bool inLandUseArea, const OsmImportOptions& options) {
  // Higher class numbers are lesser roads, so `lowestClass` is the largest number accepted.
  if (cls.roadClass > options.lowestClass) return WithVerdict(OsmWayVerdict::kBelowClass);
  const bool implied = highway == "motorway" || tags("junction") == "roundabout" || tags("junction") == "circular";
  const int oneway = Oneway(tags("oneway"), implied);
  if (oneway == 2) return WithVerdict(OsmWayVerdict::kReversible);
  OsmRoad r;
  SetDirections(r, oneway);
  const OsmSpeedLimit limit = SpeedLimitFromTags(tags);
  const int tagged = BuiltUpFromTags(tags);
  // Tags outrank the surroundings: "DE:rural" keeps a road outside town even within a land-use
  // area. With silent tags, land use counts for all classes but the Autobahn, which may cross a
  // town without becoming a town road.
  const bool builtUp = tagged > 0 || (tagged == 0 && (highway == "residential" || highway == "living_street" ||
                                                      (inLandUseArea && cls.roadClass > kOsmClassAutobahn)));
  r.roadClass = cls.roadClass;
  // Five grades to a class: class 2 with grade 3 gives 13. RoadGraph::Class divides by 5 to get
  // the class back, so a grade must stay within 0 to 4.
  r.roadType = static_cast<std::uint8_t>(cls.roadClass * 5 + RoadGrade(cls.roadClass, cls.minorKind, builtUp, limit));
  r.name = RoadNameFromTags(tags("ref"), tags("name"));
  // Cleans the ref just as RoadNameFromTags does, so the flag is set exactly when the ref, not the
  // name, supplied the text.
  r.nameIsRef = !CleanName(NormaliseRef(tags("ref"))).empty();
  r.verdict = OsmWayVerdict::kRoad;
  return r;
}

// A cycle path or footway, once the importer takes paths at all.
OsmRoad InterpretPath(const OsmTagLookup& tags, bool cycle, bool foot, const OsmImportOptions& options) {
  if (!options.paths) return WithVerdict(OsmWayVerdict::kNotForCars);
  // A cycle path closed to bicycles is tried as a footway: bicycle=no alone gives a footpath,
  // while access=no closes both unless foot or bicycle allows it.
  if (cycle && !AccessFor(tags, {"bicycle", "access"}, true)) {
    cycle = false;
    foot = true;
  }
  if (foot && !AccessFor(tags, {"foot", "access"}, true)) return WithVerdict(OsmWayVerdict::kNoAccess);
  OsmRoad r;
  if (cycle) {
    std::string_view ow = tags("oneway:bicycle");
    if (ow.empty()) ow = tags("oneway");
    const int oneway = Oneway(ow, false);
    // Unlike car roads and ferries, a reversible path is kept and opened both ways.
    SetDirections(r, oneway == 2 ? 0 : oneway);
    r.roadType = kRoadTypeCyclePath;
  } else {
    // Walkers may go both ways, so oneway is not read here.
    SetDirections(r, 0);
    r.roadType = kRoadTypeFootpath;
  }
  r.name = RoadNameFromTags(tags("ref"), tags("name"));
  r.verdict = OsmWayVerdict::kRoad;
  return r;
}

}  // namespace

OsmRoad InterpretWay(const OsmTagLookup& tags, bool inLandUseArea, const OsmImportOptions& options) {
  const std::string_view highway = tags("highway");
  const bool ferry = tags("route") == "ferry";
  if (highway.empty() && !ferry) return OsmRoad{};
  if (tags("area") == "yes") return WithVerdict(OsmWayVerdict::kArea);
  // Ferry goes first, so a way with both route=ferry and a highway value becomes a ferry.
  if (ferry) return InterpretFerry(tags);

  const auto* cls = std::find_if(kHighwayClasses.begin(), kHighwayClasses.end(),
                                 [&](const HighwayClass& h) { return h.highway == highway; });
  bool cycle = highway == "cycleway" || (highway == "path" && tags("bicycle") == "designated");
  bool foot = !cycle && (highway == "footway" || highway == "path" || highway == "pedestrian" ||
                         highway == "steps");
  if (cls != kHighwayClasses.end()) {
    // Checked before access, so a service road or track that was not asked for does not come back
    // as a path.
    if ((highway == "service" && !options.serviceRoads) || (highway == "track" && !options.tracks))
      return WithVerdict(OsmWayVerdict::kServiceOrTrack);
    if (CarsMayUse(tags)) return InterpretCarRoad(tags, highway, *cls, inLandUseArea, options);
    // A road closed to cars may still be a way for bicycles or walkers.
    if (AccessFor(tags, {"bicycle", "vehicle", "access"}, true)) {
      // Bicycles are tried before walkers. A residential street with motor_vehicle=no and no other
      // access tag becomes a cycle path, as none of the keys asked here forbids it.
      cycle = true;
    } else if (AccessFor(tags, {"foot", "access"}, true)) {
      foot = true;
    } else {
      return WithVerdict(OsmWayVerdict::kNoAccess);
    }
  } else if (!cycle && !foot) {
    return WithVerdict(OsmWayVerdict::kNotForCars);
  }
  return InterpretPath(tags, cycle, foot, options);
}

}  // namespace kw
