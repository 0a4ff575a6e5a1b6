/*
 * Converts avoided road classes between words, flags and speeds. One word table serves parsing,
 * the header text and the list written back. Avoidance takes effect through a copy of the speed
 * table in which avoided types have speed 0, which closes those roads. Reachable walks the decoded
 * connections under such a table, and running it with and without the avoidance shows whether that
 * alone cuts off the destination.
 */
#include "route/road_avoidance.h"

#include <array>
#include <vector>

#include "route/route_search.h"
#include "text/cp437.h"

namespace kw {

namespace {

// Road types 0..24 are class x 5 + grade.
constexpr int kGradeSlow = 2;
constexpr int kClassMinor = 4;
constexpr RoadType kGradedRoadTypes = 25;

struct AvoidWord {
  std::string_view word;
  std::string_view alias;  // a second spelling that is accepted (CP437)
  std::string_view text;   // as the header names it (CP437)
  bool RoadAvoidance::*flag;
};

// The order here is the output order, so a list read as langsam,autobahn is written back as
// autobahn,langsam.
const std::array<AvoidWord, 4>& Words() {
  static const std::array<AvoidWord, 4> words = {{
      {"autobahn", "autobahn", "Autobahn", &RoadAvoidance::motorways},
      {"faehre", u8"fähre"_cp, u8"Fähre"_cp, &RoadAvoidance::ferries},
      {"langsam", "langsam", u8"langsame Straßen"_cp, &RoadAvoidance::slowRoads},
      {"nebenstrasse", u8"nebenstraße"_cp, u8"Nebenstraße"_cp, &RoadAvoidance::minorRoads},
  }};
  return words;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

RoadAvoidance AvoidedByBoth(const RoadAvoidance& a, const RoadAvoidance& b) {
  return RoadAvoidance{a.motorways && b.motorways, a.ferries && b.ferries, a.slowRoads && b.slowRoads,
                       a.minorRoads && b.minorRoads};
}

bool Avoids(const RoadAvoidance& avoid, RoadType type) {
  if (type == kRoadTypeFerry) return avoid.ferries;
  // Higher types have no class or grade; without this test one with type % 5 equal to 2 would
  // count as slow.
  if (type >= kGradedRoadTypes) return false;
  // Type 22 gives class 4 and grade 2, so either minorRoads or slowRoads excludes it.
  const int roadClass = type / 5;
  const int grade = type % 5;
  return (avoid.motorways && roadClass == 0) || (avoid.minorRoads && roadClass == kClassMinor) ||
         (avoid.slowRoads && grade == kGradeSlow);
}

SpeedTable SearchSpeeds(const SpeedTable& speeds, const RoadAvoidance& avoid) {
  if (!avoid.Any()) return speeds;
  SpeedTable out = speeds;
  for (std::size_t t = 0; t < out.kmh.size(); ++t)
    if (Avoids(avoid, static_cast<RoadType>(t))) out.kmh[t] = 0;
  return out;
}

std::string AvoidanceText(const RoadAvoidance& avoid) {
  std::string text;
  for (const AvoidWord& w : Words()) {
    if (!(avoid.*w.flag)) continue;
    text += text.empty() ? "ohne " : ", ";
    text += w.text;
  }
  return text;
}

std::optional<RoadAvoidance> ParseAvoidanceList(std::string_view list) {
  RoadAvoidance avoid;
  list = Trim(list);
  if (list.empty() || Lower(list) == "keine") return avoid;
  // On the last pass comma is npos and substr takes the rest. A trailing or doubled comma leaves
  // an empty word, which matches nothing and rejects the whole list, as does keine beside other
  // words.
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string word = Lower(Trim(list.substr(0, comma)));
    bool known = false;
    for (const AvoidWord& w : Words()) {
      if (word == w.word || word == w.alias) {
        avoid.*w.flag = true;
        known = true;
      }
    }
    if (!known) return std::nullopt;
    if (comma == std::string_view::npos) return avoid;
    list.remove_prefix(comma + 1);
  }
}

std::string AvoidanceList(const RoadAvoidance& avoid) {
  std::string list;
  for (const AvoidWord& w : Words()) {
    if (!(avoid.*w.flag)) continue;
    if (!list.empty()) list += ',';
    list += w.word;
  }
  return list.empty() ? "keine" : list;
}

bool Reachable(const RouteGraph& graph, const SpeedTable& speeds, PlaceId start, PlaceId destination) {
  // The arcs include slots for the unused place 0, so this is one more than the highest place
  // number; an empty graph gives 0 and refuses every start.
  const std::size_t places = graph.arcs.size() / kMaxConnections;
  if (start == 0 || destination == 0 || start >= places || destination >= places) return false;
  std::vector<std::uint8_t> seen(places, 0);
  std::vector<PlaceId> todo{start};
  seen[start] = 1;
  while (!todo.empty()) {
    const PlaceId p = todo.back();
    todo.pop_back();
    if (p == destination) return true;
    for (std::size_t s = 0; s < kMaxConnections; ++s) {
      const RouteArc& arc = graph.arcs[std::size_t{p} * kMaxConnections + s];
      if (arc.neighbour == 0 || arc.neighbour >= places || seen[arc.neighbour] != 0) continue;
      if (arc.roadType >= kRoadTypeClosed || speeds.kmh[arc.roadType] == 0) continue;
      seen[arc.neighbour] = 1;
      todo.push_back(arc.neighbour);
    }
  }
  return false;
}

bool AvoidingMakesUnreachable(const RouteGraph& graph, const SpeedTable& speeds, const RoadAvoidance& avoid,
                              PlaceId start, PlaceId destination) {
  // The walk with full speeds runs only after the restricted one fails. An invalid place number
  // fails both, giving false.
  return avoid.Any() && !Reachable(graph, SearchSpeeds(speeds, avoid), start, destination) &&
         Reachable(graph, speeds, start, destination);
}

}  // namespace kw
