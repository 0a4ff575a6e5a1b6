// Small in-memory maps for the itinerary tests: a chain of places joined by
// two-way connections, and the predecessor chain of a route along it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "map/map_file.h"
#include "text/cp437.h"
#include "output/itinerary.h"
#include "output/place_reader.h"
#include "settings/settings.h"

namespace kw::test {

// German test texts in code page 437, converted when the test runs.
inline std::string Cp(std::u8string_view utf8) { return Utf8ToCp437(utf8); }

// Road type 16 (Landstraße normal) runs at 60 km/h by default: a leg of
// length L (1/100 km) then takes exactly L time units (1/100 minute).
inline constexpr RoadType kSixtyKmh = 16;

struct Leg {
  std::string road;        // CP437
  std::uint16_t length;    // 1/100 km
  RoadType type = kSixtyKmh;
};

struct ChainMap {
  std::vector<Place> places;

  // Appends a place and returns its number.
  PlaceId Add(std::string_view name) {
    Place p;
    p.name = name;
    places.push_back(p);
    return static_cast<PlaceId>(places.size());
  }
  // One-way connection a -> b in the first free slot of a.
  void Connect(PlaceId a, PlaceId b, const Leg& leg) {
    for (Connection& c : places[a - 1].connections) {
      if (c.neighbour != 0) continue;
      c.neighbour = b;
      c.length = leg.length;
      c.roadType = leg.type;
      c.roadName = leg.road;
      return;
    }
  }
  void ConnectBoth(PlaceId a, PlaceId b, const Leg& leg) {
    Connect(a, b, leg);
    Connect(b, a, leg);
  }
  MemoryPlaceReader Reader() const { return MemoryPlaceReader(places); }
};

// Predecessor table (size N + 1) for a route through `route` in order.
inline std::vector<PlaceId> PredecessorsAlong(const ChainMap& map, const std::vector<PlaceId>& route) {
  std::vector<PlaceId> pred(map.places.size() + 1, 0);
  for (std::size_t i = 1; i < route.size(); ++i) pred[route[i]] = route[i - 1];
  return pred;
}

// A chain of places named by `names`, leg i joining place i and i + 1.
inline ChainMap Chain(const std::vector<std::string>& names, const std::vector<Leg>& legs) {
  ChainMap m;
  for (const std::string& n : names) m.Add(n);
  for (std::size_t i = 0; i < legs.size() && i + 1 < names.size(); ++i)
    m.ConnectBoth(static_cast<PlaceId>(i + 1), static_cast<PlaceId>(i + 2), legs[i]);
  return m;
}

inline std::vector<PlaceId> Range(PlaceId from, PlaceId to) {
  std::vector<PlaceId> r;
  if (from <= to)
    for (PlaceId p = from; p <= to; ++p) r.push_back(p);
  else
    for (PlaceId p = from; p >= to; --p) r.push_back(p);
  return r;
}

inline Settings DefaultTestSettings() {
  Settings s;
  DefaultSettings(s);
  return s;
}

// The display list as a compact text: place numbers, "P<min>" for pauses
// and "N" for overnight stays.
inline std::string DisplaySequence(const Itinerary& it) {
  std::string s;
  for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) {
    if (!s.empty()) s += ' ';
    if (e->IsPause()) s += "P" + std::to_string(e->Minutes());
    else if (e->IsOvernight()) s += "N";
    else s += std::to_string(e->place);
  }
  return s;
}

}  // namespace kw::test
