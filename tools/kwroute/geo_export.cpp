/*
 * Turns a finished itinerary into GPX and GeoJSON text and finds the car-accessible place nearest
 * to a position. Both exports walk the linked display list; the GeoJSON line follows the full
 * route list instead. Pauses and overnight stays have no position of their own and are put at the
 * place listed before them. Places without coordinates are left out. Names are converted to UTF-8
 * first and escaped for the format afterwards.
 */
#include "tools/kwroute/geo_export.h"

#include <cstdio>

#include "text/cp437.h"

namespace kw {
namespace {

std::string Utf8Name(const PlaceReader& places, PlaceId k) { return Cp437ToUtf8Bytes(places.ReadDisplayName(k).view()); }

// Apply once only: a second pass would escape the ampersands of the first.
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
    // Unsigned, because a signed char would make UTF-8 bytes negative and send them into the
    // control branch.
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
  // Two digits keep the place value: 705 is "7.05", not "7.5".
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
  // A list of one entry counts as the start, since this test comes first.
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
  // Null when no place precedes the marker; callers then skip it.
  const ItineraryEntry* p = marker.prev;
  while (p != nullptr && !p->IsPlace()) p = p->prev;
  return p;
}

std::string MarkerName(const ItineraryEntry& e) {
  return e.IsPause() ? "Pause " + std::to_string(e.Minutes()) + " min" : Cp437ToUtf8Bytes(u8"Übernachtung"_cp);
}

// Place ids count from 1, positions from 0. Tested before each coordinate lookup of the exports,
// so that an id past the end of the table is skipped.
bool Known(PlaceId k, const PlaceCoordinates& c) { return k >= 1 && k <= c.positions.size(); }

}  // namespace

std::string RouteTitle(const Itinerary& it, const PlaceReader& places) {
  // Without a place at the end of the route the title is the start alone.
  if (it.routeTail == nullptr || !it.routeTail->IsPlace()) return Utf8Name(places, it.tripStart);
  return Utf8Name(places, it.tripStart) + " - " + Utf8Name(places, it.routeTail->place);
}

std::string RouteGpx(const Itinerary& it, const PlaceReader& places, const PlaceCoordinates& coordinates) {
  const auto at = [&](PlaceId k) {
    const GeoPosition p = coordinates.at(k);
    return "lat=\"" + GeoDegreesText(p.lat) + "\" lon=\"" + GeoDegreesText(p.lon) + "\"";
  };
  // Escaped here once for both uses below.
  const std::string title = XmlEscaped(RouteTitle(it, places));
  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"KURSWERK kwroute\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
      "  <metadata>\n    <name>" + title + "</name>\n  </metadata>\n";
  // Waypoints come before the route in GPX 1.1.
  for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) {
    if (!e->IsMarker()) continue;
    // Distance and driving time come from the place, not the marker, whose Minutes() is the length
    // of the pause.
    const ItineraryEntry* where = PlaceBefore(*e);
    if (where == nullptr || !Known(where->place, coordinates)) continue;
    gpx += "  <wpt " + at(where->place) + ">\n    <name>" + XmlEscaped(MarkerName(*e)) + "</name>\n    <desc>" +
           XmlEscaped(Utf8Name(places, where->place)) + ", " + Km(where->distance) + " km, " +
           Hours(where->Minutes()) + " h Fahrzeit</desc>\n    <type>" + (e->IsPause() ? std::string("Pause") : Cp437ToUtf8Bytes(u8"Übernachtung"_cp)) +
           "</type>\n  </wpt>\n";
  }
  gpx += "  <rte>\n    <name>" + title + "</name>\n";
  for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) {
    if (!e->IsPlace() || !Known(e->place, coordinates)) continue;
    gpx += "    <rtept " + at(e->place) + ">\n      <name>" + XmlEscaped(Utf8Name(places, e->place)) +
           "</name>\n      <desc>" + Km(e->distance) + " km, " + Hours(e->Minutes()) +
           " h Fahrzeit</desc>\n      <type>" + GpxPlaceType(*e) + "</type>\n    </rtept>\n";
  }
  gpx += "  </rte>\n</gpx>\n";
  return gpx;
}

std::string RouteGeoJson(const Itinerary& it, const PlaceReader& places, const PlaceCoordinates& coordinates) {
  const auto point = [&](PlaceId k) {
    // GeoJSON puts longitude before latitude, the reverse of the GPX helper.
    const GeoPosition p = coordinates.at(k);
    return "[" + GeoDegreesText(p.lon) + ", " + GeoDegreesText(p.lat) + "]";
  };
  std::string line;
  PlaceId last = 0;
  for (const ItineraryEntry* e = it.routeHead; e != nullptr; e = e->next) {
    // Repeats in a row are dropped so the line has no zero-length piece; `last` starts at 0, which
    // is no place id, so the first place passes that test.
    if (!e->IsPlace() || !Known(e->place, coordinates) || e->place == last) continue;
    if (!line.empty()) line += ", ";
    line += point(e->place);
    last = e->place;
  }
  // The list may end in a marker, so the totals come from the last place entry, or are 0 if there
  // is none.
  const ItineraryEntry* end = it.displayTail;
  while (end != nullptr && !end->IsPlace()) end = end->prev;
  std::string json = "{\"type\": \"FeatureCollection\", \"features\": [\n";
  json += "  {\"type\": \"Feature\", \"geometry\": {\"type\": \"LineString\", \"coordinates\": [" + line +
          "]}, \"properties\": {\"name\": " + JsonString(RouteTitle(it, places)) + ", \"kind\": \"route\"" +
          ", \"distance_km\": " + Km(end != nullptr ? end->distance : 0) +
          ", \"driving_time_min\": " + std::to_string(end != nullptr ? end->Minutes() : 0) + "}}";
  for (const ItineraryEntry* e = it.displayHead; e != nullptr; e = e->next) {
    // A marker shares the position and figures of the place before it.
    const ItineraryEntry* where = e->IsPlace() ? e : PlaceBefore(*e);
    if (where == nullptr || !Known(where->place, coordinates)) continue;
    std::string properties;
    if (e->IsPlace()) {
      properties = "\"name\": " + JsonString(Utf8Name(places, e->place)) + ", \"kind\": \"" + PlaceKind(*e) + "\"";
    } else {
      properties = "\"name\": " + JsonString(MarkerName(*e)) + ", \"kind\": \"" +
                   (e->IsPause() ? "pause" : "overnight") + "\", \"place\": " + JsonString(Utf8Name(places, where->place));
      if (e->IsPause()) properties += ", \"pause_min\": " + std::to_string(e->Minutes());
    }
    // Km is written unquoted and serves as a JSON number.
    properties += ", \"distance_km\": " + Km(where->distance) + ", \"driving_time_min\": " + std::to_string(where->Minutes());
    json += ",\n  {\"type\": \"Feature\", \"geometry\": {\"type\": \"Point\", \"coordinates\": " + point(where->place) +
            "}, \"properties\": {" + properties + "}}";
  }
  json += "\n]}\n";
  return json;
}

std::optional<PlaceId> NearestCarPlace(GeoPosition position, const PlaceReader& places, std::size_t placeCount,
                                       const PlaceCoordinates& coordinates, const SpeedTable& speeds,
                                       double& distanceKm) {
  std::optional<PlaceId> best;
  distanceKm = 0;
  Place place;
  // Only places with both a map entry and a position are considered.
  const std::size_t count = std::min(placeCount, coordinates.positions.size());
  for (std::size_t k = 1; k <= count; ++k) {
    const double d = GeoDistanceKm(position, coordinates.positions[k - 1]);
    // Distance is tested before the place is read, so once a place is found, only nearer ones cost
    // a read: with car places at 5, 3 and 4 km the third is not read. On a tie the lower number
    // stays.
    if (best && d >= distanceKm) continue;
    places.ReadPlace(static_cast<PlaceId>(k), place);
    bool car = false;
    // An entry with neighbour 0 does not count. The road type is limited before it indexes the
    // speed table.
    for (const Connection& c : place.connections)
      car = car || (c.neighbour != 0 && c.roadType <= kRoadTypeFerry && speeds.kmh[c.roadType] > 0);
    if (!car) continue;
    best = static_cast<PlaceId>(k);
    distanceKm = d;
  }
  return best;
}

}  // namespace kw
