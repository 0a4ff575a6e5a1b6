#include "output/geo_export.h"

#include <cstdio>
#include <optional>

#include "text/cp437.h"

namespace kw {
namespace {

std::string Utf8Name(const PlaceReader& places, PlaceId k) { return Cp437ToUtf8Bytes(places.ReadDisplayName(k).view()); }

std::string XmlEscaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// 1/100 km as "123.45".
std::string Km(std::int32_t units) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%02d", units / 100, units % 100);
  return buf;
}

// Minutes as "H:MM".
std::string Hours(std::int32_t minutes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", minutes / 60, minutes % 60);
  return buf;
}

// Kind of a listed place: the trip's start, its final destination or one
// on the way.
const char* PlaceKind(const ItineraryEntry& e) {
  if (e.prev == nullptr) return "start";
  if (e.next == nullptr) return "destination";
  return "place";
}

const char* GpxPlaceType(const ItineraryEntry& e) {
  if (e.prev == nullptr) return "Start";
  if (e.next == nullptr) return "Ziel";
  return "Ort";
}

// The last place entry before a marker of the display list (where the
// pause is taken).
const ItineraryEntry* PlaceBefore(const ItineraryEntry& marker) {
  const ItineraryEntry* p = marker.prev;
  while (p != nullptr && !p->IsPlace()) p = p->prev;
  return p;
}

std::string MarkerName(const ItineraryEntry& e) {
  return e.IsPause() ? "Pause " + std::to_string(e.Minutes()) + " min" : Cp437ToUtf8Bytes(u8"Übernachtung"_cp);
}

bool Known(PlaceId k, const PlaceCoordinates& c) { return k >= 1 && k <= c.positions.size(); }

// The clock of the whole trip along the display list. The list's times
// restart with every day and include the pauses; the exports give, for each
// point, the driving time and the elapsed time (driving and pauses, the
// nights not counted), both from the start of the trip, and the day.
class TripClock {
 public:
  struct Reading {
    int day = 1;
    std::int32_t drivingMin = 0;
    std::int32_t elapsedMin = 0;
  };

  // The reading at entry e, which is the next entry of the list: at a place,
  // its arrival; at a pause or an overnight stay, its beginning.
  Reading Pass(const ItineraryEntry& e) {
    if (e.IsPlace()) {
      dayTime_ = e.time;
      pausesSincePlace_ = 0;
    }
    const std::int32_t elapsed = dayOffset_ + dayTime_ + pausesSincePlace_;
    const Reading r{day_, (elapsed - pauses_) / 100, elapsed / 100};
    if (e.IsPause()) {
      pauses_ += e.time;
      pausesSincePlace_ += e.time;
    } else if (e.IsOvernight()) {
      dayOffset_ = elapsed;
      dayTime_ = 0;
      pausesSincePlace_ = 0;
      ++day_;
    }
    return r;
  }

 private:
  int day_ = 1;
  std::int32_t dayOffset_ = 0;  // elapsed time of the days before, 1/100 minute
  std::int32_t dayTime_ = 0;    // time of the last place in its day
  std::int32_t pausesSincePlace_ = 0;
  std::int32_t pauses_ = 0;  // every pause so far
};

// A place entry of the same place as the last place before it: the start of
// a continuation after a pause or a stay. The exports give its place once.
bool RepeatsThePlaceBefore(const ItineraryEntry& e) {
  if (!e.IsPlace()) return false;
  const ItineraryEntry* before = PlaceBefore(e);
  return before != nullptr && before->place == e.place && before->distance == e.distance;
}

// "269.00 km, Fahrzeit 2:13 h, Reisezeit 2:43 h, Tag 1".
std::string GpxDescription(std::int32_t distance, const TripClock::Reading& r) {
  return Km(distance) + " km, Fahrzeit " + Hours(r.drivingMin) + " h, Reisezeit " + Hours(r.elapsedMin) +
         " h, Tag " + std::to_string(r.day);
}

std::string GpxExtensions(const std::string& indent, std::int32_t distance, const TripClock::Reading& r) {
  return indent + "<extensions>\n" + indent + "  <kw:distance_km>" + Km(distance) + "</kw:distance_km>\n" + indent +
         "  <kw:driving_time_min>" + std::to_string(r.drivingMin) + "</kw:driving_time_min>\n" + indent +
         "  <kw:elapsed_time_min>" + std::to_string(r.elapsedMin) + "</kw:elapsed_time_min>\n" + indent +
         "  <kw:day>" + std::to_string(r.day) + "</kw:day>\n" + indent + "</extensions>\n";
}

// The distance and times of a point; of the whole route (`days` instead of
// `day`) at its end.
std::string JsonTimes(std::int32_t distance, const TripClock::Reading& r, const char* dayKey = "day") {
  return ", \"distance_km\": " + Km(distance) + ", \"driving_time_min\": " + std::to_string(r.drivingMin) +
         ", \"elapsed_time_min\": " + std::to_string(r.elapsedMin) + ", \"" + dayKey + "\": " + std::to_string(r.day);
}

}  // namespace

std::string RouteTitle(const Itinerary& it, const PlaceReader& places) {
  if (it.routeTail == nullptr || !it.routeTail->IsPlace()) return Utf8Name(places, it.tripStart);
  return Utf8Name(places, it.tripStart) + " - " + Utf8Name(places, it.routeTail->place);
}

std::string RouteGpx(const Itinerary& it, const PlaceReader& places, const PlaceCoordinates& coordinates) {
  const auto at = [&](PlaceId k) {
    const GeoPosition p = coordinates.at(k);
    return "lat=\"" + GeoDegreesText(p.lat) + "\" lon=\"" + GeoDegreesText(p.lon) + "\"";
  };
  const std::string title = XmlEscaped(RouteTitle(it, places));
  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"KURSWERK kwroute\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
      "xmlns:kw=\"" + std::string(kGpxExtensionNamespace) + "\">\n"
      "  <metadata>\n    <name>" + title + "</name>\n  </metadata>\n";
  // Waypoints come before the route in GPX 1.1.
  TripClock markerClock;
  for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) {
    const TripClock::Reading r = markerClock.Pass(*e);
    if (!e->IsMarker()) continue;
    const ItineraryEntry* where = PlaceBefore(*e);
    if (where == nullptr || !Known(where->place, coordinates)) continue;
    gpx += "  <wpt " + at(where->place) + ">\n    <name>" + XmlEscaped(MarkerName(*e)) + "</name>\n    <desc>" +
           XmlEscaped(Utf8Name(places, where->place)) + ", " + GpxDescription(where->distance, r) +
           "</desc>\n    <type>" + (e->IsPause() ? std::string("Pause") : Cp437ToUtf8Bytes(u8"Übernachtung"_cp)) +
           "</type>\n" + GpxExtensions("    ", where->distance, r) + "  </wpt>\n";
  }
  gpx += "  <rte>\n    <name>" + title + "</name>\n";
  TripClock placeClock;
  for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) {
    const TripClock::Reading r = placeClock.Pass(*e);
    if (!e->IsPlace() || !Known(e->place, coordinates) || RepeatsThePlaceBefore(*e)) continue;
    gpx += "    <rtept " + at(e->place) + ">\n      <name>" + XmlEscaped(Utf8Name(places, e->place)) +
           "</name>\n      <desc>" + GpxDescription(e->distance, r) + "</desc>\n      <type>" + GpxPlaceType(*e) +
           "</type>\n" + GpxExtensions("      ", e->distance, r) + "    </rtept>\n";
  }
  gpx += "  </rte>\n</gpx>\n";
  return gpx;
}

std::string RouteGeoJson(const Itinerary& it, const PlaceReader& places, const PlaceCoordinates& coordinates) {
  const auto point = [&](PlaceId k) {
    const GeoPosition p = coordinates.at(k);
    return "[" + GeoDegreesText(p.lon) + ", " + GeoDegreesText(p.lat) + "]";
  };
  // A place at the position of the one before adds nothing to the line.
  std::string line;
  std::optional<GeoPosition> last;
  for (const ItineraryEntry* e = it.routeHead; e != nullptr; e = e->next) {
    if (!e->IsPlace() || !Known(e->place, coordinates)) continue;
    const GeoPosition p = coordinates.at(e->place);
    if (last == p) continue;
    if (!line.empty()) line += ", ";
    line += point(e->place);
    last = p;
  }
  std::string features;
  TripClock clock;
  TripClock::Reading end;
  std::int32_t endDistance = 0;
  for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) {
    const TripClock::Reading r = clock.Pass(*e);
    const ItineraryEntry* where = e->IsPlace() ? e : PlaceBefore(*e);
    if (e->IsPlace()) {
      end = r;
      endDistance = e->distance;
    }
    if (where == nullptr || !Known(where->place, coordinates) || RepeatsThePlaceBefore(*e)) continue;
    std::string properties;
    if (e->IsPlace()) {
      properties = "\"name\": " + JsonString(Utf8Name(places, e->place)) + ", \"kind\": \"" + PlaceKind(*e) + "\"";
    } else {
      properties = "\"name\": " + JsonString(MarkerName(*e)) + ", \"kind\": \"" +
                   (e->IsPause() ? "pause" : "overnight") + "\", \"place\": " + JsonString(Utf8Name(places, where->place));
      if (e->IsPause()) properties += ", \"pause_min\": " + std::to_string(e->Minutes());
    }
    properties += JsonTimes(where->distance, r);
    features += ",\n  {\"type\": \"Feature\", \"geometry\": {\"type\": \"Point\", \"coordinates\": " +
                point(where->place) + "}, \"properties\": {" + properties + "}}";
  }
  std::string json = "{\"type\": \"FeatureCollection\", \"features\": [\n";
  json += "  {\"type\": \"Feature\", \"geometry\": {\"type\": \"LineString\", \"coordinates\": [" + line +
          "]}, \"properties\": {\"name\": " + JsonString(RouteTitle(it, places)) + ", \"kind\": \"route\"" +
          JsonTimes(endDistance, end, "days") + "}}";
  json += features + "\n]}\n";
  return json;
}

std::optional<PlaceId> NearestCarPlace(GeoPosition position, const PlaceReader& places, std::size_t placeCount,
                                       const PlaceCoordinates& coordinates, const SpeedTable& speeds,
                                       double& distanceKm) {
  std::optional<PlaceId> best;
  distanceKm = 0;
  Place place;
  const std::size_t count = std::min(placeCount, coordinates.positions.size());
  for (std::size_t k = 1; k <= count; ++k) {
    const double d = GeoDistanceKm(position, coordinates.positions[k - 1]);
    if (best && d >= distanceKm) continue;
    places.ReadPlace(static_cast<PlaceId>(k), place);
    bool car = false;
    for (const Connection& c : place.connections)
      car = car || (c.neighbour != 0 && c.roadType <= kRoadTypeFerry && speeds.kmh[c.roadType] > 0);
    if (!car) continue;
    best = static_cast<PlaceId>(k);
    distanceKm = d;
  }
  return best;
}

}  // namespace kw
