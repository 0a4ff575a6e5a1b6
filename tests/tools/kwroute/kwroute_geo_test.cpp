// kwroute beyond the list: the route as GPX and GeoJSON, read back by real
// consumers (gpsbabel and jq); positions as start and destination; the route
// drawn on the map. On a small fixed map with its coordinates and on the two
// bundled maps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "map/map_writer.h"
#include "map/place_coordinates.h"
#include "output/itinerary.h"
#include "output/place_reader.h"
#include "route/route_search.h"
#include "search/map_place_source.h"
#include "settings/settings.h"
#include "map/place_names.h"
#include "search/place_search.h"
#include "support/temp_dir.h"
#include "support/test_map.h"
#include "text/cp437.h"
#include "tools/kwroute/kwroute.h"

namespace kw {
namespace {

// Places of the north with their positions, and the roads between them.
struct Town {
  // UTF-8 in this source; SetUp converts it to CP437 before it goes into the map. A trailing "+"
  // belongs to the stored name, but messages print the name without it, as "Flensburg," in the
  // speed test below.
  const char* name;
  double lat;
  double lon;
};
// The order here is free, since SetUp sorts the names before it gives out ids. Helgoland is in no
// entry of kRoads, so it has a position but no connection; the position test relies on that.
const std::vector<Town> kTowns = {
    {"Hamburg", 53.5507, 9.9930},       {"Quickborn", 53.7290, 9.9080},  {"Neumünster+", 54.0714, 9.9900},
    {"Rendsburg", 54.3044, 9.6639},     {"Flensburg+", 54.7836, 9.4321}, {"Kolding", 55.4904, 9.4722},
    {"Vejle", 55.7093, 9.5357},         {"Lübeck", 53.8655, 10.6866},    {"Puttgarden+", 54.4988, 11.2260},
    {"Rodby", 54.6556, 11.3500},        {"Kopenhagen", 55.6761, 12.5683}, {"Kiel", 54.3233, 10.1228},
    {"Husum", 54.4858, 9.0524},         {"Helgoland", 54.1814, 7.8864},
};
struct Road {
  const char* from;
  const char* to;
  // Hundredths of a kilometre: the six roads from Hamburg to Vejle add up to 2300 + 4000 + 3200 +
  // 6500 + 8200 + 2700 = 26900, which the GPX notes give as 269.00 km.
  std::uint16_t length;
  // The index into SpeedTable::kmh. Type 15 occurs on the Husum road alone, so a test can close
  // that road by setting one speed to 0.
  RoadType type;
  const char* name;
};
// Each road stands here once and SetUp enters it in both directions. The end names must match
// kTowns exactly, "+" included, because SetUp looks them up with at(), which throws on an unknown
// name.
const std::vector<Road> kRoads = {
    {"Hamburg", "Quickborn", 2300, 0, "A7"},       {"Quickborn", "Neumünster+", 4000, 0, "A7"},
    {"Neumünster+", "Rendsburg", 3200, 0, "A7"},   {"Rendsburg", "Flensburg+", 6500, 0, "A7"},
    {"Flensburg+", "Kolding", 8200, 5, "E45"},     {"Kolding", "Vejle", 2700, 5, "E45"},
    {"Hamburg", "Lübeck", 6600, 1, "A1"},          {"Lübeck", "Puttgarden+", 8400, 10, "B207"},
    {"Puttgarden+", "Rodby", 1900, 25, "Fähre"},   {"Rodby", "Kopenhagen", 15900, 5, "E47"},
    {"Neumünster+", "Kiel", 3700, 1, "A215"},      {"Kiel", "Lübeck", 8000, 10, "B76"},
    {"Rendsburg", "Husum", 7500, 15, "B202"},
};

// Writes the fixed map and its coordinates into a fresh directory for each test, so a test may
// delete or overwrite either file without touching the others. Run then calls kwroute in this
// process with that directory as its surroundings.
class KwrouteGeoTest : public ::testing::Test {
 protected:
  test::TempDir dir;

  void SetUp() override {
    std::vector<std::string> names;
    std::map<std::string, GeoPosition> at;
    for (const Town& t : kTowns) {
      names.push_back(Utf8ToCp437(std::string_view(t.name)));
      // Keyed by the converted name, because the sort below moves the names away from their order
      // in kTowns.
      at[names.back()] = GeoFromDegrees(t.lat, t.lon);
    }
    // A place's id is its rank in this order, so the sort has to come before ids are given out and
    // before the map, the checksum and the positions are built from the names.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return CompareIndexNames(a, b) < 0; });
    std::map<std::string, PlaceId> id;
    // Ids start at 1: the name at index 0 gets id 1. The "- 1" in the lookups below turns an id
    // back into an index.
    for (std::size_t i = 0; i < names.size(); ++i) id[names[i]] = static_cast<PlaceId>(i + 1);
    std::vector<MapWriterPlace> places(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) places[i].name = names[i];
    for (const Road& r : kRoads) {
      const std::string a = Utf8ToCp437(std::string_view(r.from)), b = Utf8ToCp437(std::string_view(r.to));
      const std::string road = Utf8ToCp437(std::string_view(r.name));
      // The same length, type and road name go into the lists of both ends, so the road can be
      // driven either way.
      places[id.at(a) - 1].connections.push_back({id.at(b), r.length, r.type, road});
      places[id.at(b) - 1].connections.push_back({id.at(a), r.length, r.type, road});
    }
    test::WriteTestMap(dir, "kwdata", places);
    // The checksum runs over the names in id order, with k counting from 1. It ties the
    // coordinates to this map: a file with another checksum is refused as belonging to another
    // map.
    coordinates.checksum = PlaceNameChecksum(names.size(), [&](std::size_t k) { return std::string_view(names[k - 1]); });
    // Positions follow the sorted names, so the entry at index i belongs to the place with id i +
    // 1. Any other order would move the towns without changing the checksum, which covers names
    // alone.
    for (const std::string& n : names) coordinates.positions.push_back(at.at(n));
    ASSERT_TRUE(dir.WriteFile("kwdata.GEO", EncodeCoordinates(coordinates)));
  }

  int Run(const std::vector<std::string>& args, KwrouteOutput& out, const KwrouteTerminal& terminal = {}) const {
    const std::string d = dir.path();
    const EnvironmentLookup env = [d](std::string_view name) -> std::optional<std::string> {
      // These three variables lead to the test directory and any other name counts as unset, so
      // the environment of whoever runs the tests has no influence on the result.
      if (name == "KWDIR" || name == "KWMAP" || name == "KWCONFIG") return d;
      return std::nullopt;
    };
    return RunKwroute(args, env, dir.path(), out, terminal);
  }

  // Kept after SetUp so that tests can write damaged or foreign variants of the same coordinates.
  PlaceCoordinates coordinates;
};

std::string ReadAll(const std::string& path) {
  // A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
  // comparison in the caller.
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs a shell command; its standard output, and the exit code in `code`.
std::string Shell(const std::string& command, int& code) {
  std::string text;
  // The pipe carries standard output alone; callers add 2>&1 to the command when they want a
  // tool's error message in the failure text.
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) {
    code = -1;
    return text;
  }
  char chunk[4096];
  // Reads to the end before pclose: a child with more output than the pipe holds would otherwise
  // never get to write the rest.
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, p)) > 0;) text.append(chunk, got);
  const int status = ::pclose(p);
  // -1 stands for a shell that did not exit by itself, such as one ended by a signal, and for a
  // failed popen above. It can't be mistaken for an exit code, which lies between 0 and 255.
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return text;
}

// Inside single quotes the shell leaves $ and double quotes alone, which the jq filters need. The
// text itself must hold no single quote, as that would end the quoting; the filters therefore
// write their strings with double quotes.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A newline at the end of the text adds no empty last line, so the number of lines is the number
  // printed.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A route point or waypoint as gpsbabel's unicsv gives it.
struct GpsPoint {
  double lat = 0;
  double lon = 0;
  std::string name;
  // Empty when the row has no notes column.
  std::string notes;
};

// gpsbabel reads the GPX file (routes with -r, waypoints with -w); a file it
// refuses fails the test.
std::vector<GpsPoint> Gpsbabel(const std::string& gpx, const char* what) {
  // The argument `what` is "-r" or "-w" and goes into the command as it is. Error output is merged
  // into the CSV text, so the reason for a refusal appears in the failure message.
  int code = 0;
  const std::string csv =
      Shell(std::string("gpsbabel ") + what + " -i gpx -f " + Quoted(gpx) + " -o unicsv -F - 2>&1", code);
  EXPECT_EQ(code, 0) << csv;
  std::vector<GpsPoint> points;
  // One row: running number, latitude, longitude, the quoted name and, if present, the quoted
  // notes. The \s* at the end takes a carriage return that Lines leaves on the row.
  const std::regex row(R"re(^\d+,(-?[0-9.]+),(-?[0-9.]+),"([^"]*)"(?:,"([^"]*)")?\s*$)re");
  const std::vector<std::string> lines = Lines(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::smatch m;
    if (!std::regex_match(lines[i], m, row)) {
      // An unreadable row fails the test but doesn't stop the reading, so further bad rows are
      // reported in the same run.
      ADD_FAILURE() << "gpsbabel line " << lines[i];
      continue;
    }
    // m[4] is an unmatched group on a row without notes and converts to an empty string.
    points.push_back({std::stod(m[1]), std::stod(m[2]), m[3], m[4]});
  }
  return points;
}

// "Fahrzeit H:MM h, Reisezeit H:MM h" of a route point: driving less than elapsed.
void ExpectDrivingBelowElapsed(const GpsPoint& p) {
  std::smatch m;
  // An ASSERT in a helper leaves the helper, not the test that called it. It is needed here
  // because m has no groups to convert when the search fails.
  ASSERT_TRUE(std::regex_search(p.notes, m, std::regex(R"re(Fahrzeit (\d+):(\d\d) h, Reisezeit (\d+):(\d\d) h)re")))
      << p.notes;
  // Both times are compared in minutes: 2:13 is 2 * 60 + 13 = 133. The comparison is strict, so
  // this fits only points that come after a pause; before the first pause the two times are equal.
  EXPECT_LT(std::stoi(m[1]) * 60 + std::stoi(m[2]), std::stoi(m[3]) * 60 + std::stoi(m[4])) << p.notes;
}

// Only neighbours are compared, because a route may come back to a place later, as the one over
// Rendsburg does. Exact comparison of the doubles works here: equal decimals in the CSV give equal
// values.
void ExpectNoPointWhereTheOneBeforeIs(const std::vector<GpsPoint>& route) {
  for (std::size_t i = 1; i < route.size(); ++i)
    EXPECT_FALSE(route[i].lat == route[i - 1].lat && route[i].lon == route[i - 1].lon)
        << route[i - 1].name << " and " << route[i].name;
}

// jq's answer to a filter over the file; a file it cannot parse fails the test.
std::string Jq(const std::string& json, const std::string& filter) {
  int code = 0;
  // With -e jq exits with 1 when its last result is false or null, so a filter that answers false
  // fails here already, with the filter in the message. With -r strings come without quotes and
  // can be compared directly.
  std::string out = Shell("jq -e -r " + Quoted(filter) + " " + Quoted(json) + " 2>&1", code);
  EXPECT_EQ(code, 0) << filter << ": " << out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The structure every GeoJSON file of kwroute has.
void ExpectGeoJsonStructure(const std::string& json) {
  // The checks build on a fixed layout: feature 0 is the line with the route's totals, and the
  // features from 1 on are the points in travel order.
  EXPECT_EQ(Jq(json, ".type"), "FeatureCollection");
  EXPECT_EQ(Jq(json, "[.features[] | .type == \"Feature\"] | all"), "true");
  EXPECT_EQ(Jq(json, ".features[0].geometry.type"), "LineString");
  EXPECT_EQ(Jq(json, ".features[0].properties.kind"), "route");
  // jq's `all` is true for an empty list, so the checks over the points would pass on a file
  // without any. The check further down that feature 1 is the start rules that out.
  EXPECT_EQ(Jq(json, "[.features[1:][] | .geometry.type == \"Point\"] | all"), "true");
  EXPECT_EQ(Jq(json, "[.features[1:][] | .properties | (.name | type) == \"string\" and "
                     "(.distance_km | type) == \"number\" and (.driving_time_min | type) == \"number\" and "
                     "(.elapsed_time_min | type) == \"number\" and (.day | type) == \"number\" and .day >= 1 and "
                     "(.kind | IN(\"start\", \"place\", \"destination\", \"pause\", \"overnight\"))"
                     "] | all"),
            "true");
  // Driving time, elapsed time, distance and day count from the start of
  // the trip: they never go back from one point to the next, and driving
  // is never more than the elapsed time.
  EXPECT_EQ(Jq(json, "[.features[1:][] | .properties] | [range(1; length) as $i | .[$i - 1] as $a | .[$i] as $b | "
                     "$b.distance_km >= $a.distance_km and $b.driving_time_min >= $a.driving_time_min and "
                     "$b.elapsed_time_min >= $a.elapsed_time_min and $b.day >= $a.day] | all"),
            "true");
  EXPECT_EQ(Jq(json, "[.features[1:][] | .properties | .driving_time_min <= .elapsed_time_min] | all"), "true");
  // The route's values are those of its last point; days its last day.
  EXPECT_EQ(Jq(json, ".features[0].properties as $r | [.features[1:][] | .properties] | last | "
                     ".distance_km == $r.distance_km and .driving_time_min == $r.driving_time_min and "
                     ".elapsed_time_min == $r.elapsed_time_min and .day == $r.days"),
            "true");
  // No point of the line stands where the point before it stands.
  EXPECT_EQ(Jq(json, ".features[0].geometry.coordinates | [range(1; length) as $i | .[$i] != .[$i - 1]] | all"),
            "true");
  // flatten makes one list of numbers both from a point's pair and from the line's list of pairs,
  // so one filter serves both geometries.
  EXPECT_EQ(Jq(json, "[.features[] | .geometry.coordinates | flatten | .[] | type == \"number\"] | all"), "true");
  // A pause or overnight stay may stand among the points, so the next check picks out the place
  // kinds before it takes the last one.
  EXPECT_EQ(Jq(json, ".features[1].properties.kind"), "start");
  EXPECT_EQ(Jq(json, "[.features[] | select(.properties.kind == \"place\" or .properties.kind == \"start\" or "
                     ".properties.kind == \"destination\")] | last | .properties.kind"),
            "destination");
}

// Minutes as "H:MM".
std::string Clock(int minutes) {
  // Hours without and minutes with a leading zero, as in the notes: 133 gives "2:13" and 5 gives
  // "0:05".
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", minutes / 60, minutes % 60);
  return buf;
}

// Place lines of an itinerary as kwroute prints it.
std::size_t PlaceLines(const std::string& itinerary) {
  // A place line starts with a time followed by a distance, as in "  2:13      269km   Vejle".
  // Lines without that pair, such as titles, are not counted.
  const std::regex place(R"re(^ *\d+:\d\d +[0-9.,]+km.*)re");
  std::size_t n = 0;
  for (const std::string& line : Lines(itinerary)) n += std::regex_match(line, place) ? 1 : 0;
  return n;
}

// Three legs in one call: +30 at Vejle has to come out as a pause and +700 at Husum as an
// overnight stay. The same trip is checked in the list, the GPX file and the GeoJSON file, and the
// totals of the three are compared with each other.
TEST_F(KwrouteGeoTest, GpxAndGeoJsonOfAContinuedRouteWithPauseAndOvernightStay) {
  const std::string gpx = dir.Path("route.gpx"), json = dir.Path("route.json");
  KwrouteOutput out;
  // Without the automatic pauses, so the two given are the only ones.
  ASSERT_EQ(Run({"--utf8", "p-", "--gpx", gpx, "--geojson=" + json, "Hamburg", "Vejle", "+30", "Husum", "+700",
                 "Kopenhagen"},
                out),
            0)
      << out.err;
  EXPECT_EQ(out.err, "");
  // The itinerary is printed as without the files.
  KwrouteOutput plain;
  // The same arguments without the two file options; what is printed must not depend on whether
  // files are written.
  ASSERT_EQ(Run({"--utf8", "p-", "Hamburg", "Vejle", "+30", "Husum", "+700", "Kopenhagen"}, plain), 0);
  EXPECT_EQ(out.out, plain.out);

  const std::vector<GpsPoint> route = Gpsbabel(gpx, "-r");
  // A point per listed place; Vejle after the pause and Husum after the
  // night, where the route goes on from the same place, are not given again.
  ASSERT_EQ(route.size(), PlaceLines(out.out) - 2);
  for (std::size_t i = 1; i < route.size(); ++i)
    EXPECT_FALSE(route[i].lat == route[i - 1].lat && route[i].lon == route[i - 1].lon) << route[i].name;
  EXPECT_EQ(route.front().name, "Hamburg");
  // The route begins at zero in distance and both times, and days count from 1.
  EXPECT_EQ(route.front().notes, "0.00 km, Fahrzeit 0:00 h, Reisezeit 0:00 h, Tag 1");
  EXPECT_NEAR(route.front().lat, 53.5507, 1e-6);
  EXPECT_NEAR(route.front().lon, 9.9930, 1e-6);
  EXPECT_EQ(route.back().name, "Kopenhagen");
  EXPECT_NEAR(route.back().lat, 55.6761, 1e-6);
  const auto vejle = std::find_if(route.begin(), route.end(), [](const GpsPoint& p) { return p.name == "Vejle"; });
  ASSERT_NE(vejle, route.end());
  // Driving and elapsed time are equal because this point is the arrival, before the 30 minutes
  // begin.
  EXPECT_EQ(vejle->notes, "269.00 km, Fahrzeit 2:13 h, Reisezeit 2:13 h, Tag 1");
  EXPECT_NE(out.out.find("  2:13      269km   Vejle"), std::string::npos) << "as in the list";
  // Waypoints hold the stops alone; the places of the trip are in the route. Each stop carries the
  // position of the town where it is made, here the latitudes of Vejle and Husum.
  const std::vector<GpsPoint> stops = Gpsbabel(gpx, "-w");
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].name, "Pause 30 min");
  EXPECT_NEAR(stops[0].lat, 55.7093, 1e-6);
  EXPECT_EQ(stops[1].name, "Übernachtung");
  EXPECT_NEAR(stops[1].lat, 54.4858, 1e-6);
  EXPECT_EQ(ReadAll(gpx).find("<rte>") > ReadAll(gpx).rfind("</wpt>"), true) << "waypoints come first in GPX 1.1";

  // The general checks come first, since the filters below pick features by index and kind and
  // would give confusing answers on a file of another shape.
  ExpectGeoJsonStructure(json);
  // The line runs over every place of the route: Hamburg, Quickborn,
  // Neumünster, Rendsburg, Flensburg, Kolding, Vejle; back to Rendsburg and
  // Husum; then by motorway over Rendsburg, Neumünster, Quickborn and Hamburg
  // to Lübeck, Puttgarden, Rodby and Kopenhagen.
  EXPECT_EQ(Jq(json, ".features[0].geometry.coordinates | length"), "19");
  // GeoJSON puts longitude before latitude, the reverse of the order in kTowns and in the "@"
  // options.
  EXPECT_EQ(Jq(json, ".features[0].geometry.coordinates[0] | map(tostring) | join(\",\")"), "9.993,53.5507");
  EXPECT_EQ(Jq(json, ".features[0].geometry.coordinates[-1] | map(tostring) | join(\",\")"), "12.5683,55.6761");
  // Several properties are joined into one string, so one jq call checks them together. The double
  // backslash leaves jq its own \( for inserting a value.
  EXPECT_EQ(Jq(json, "[.features[] | select(.properties.kind == \"pause\")] | .[0].properties | "
                     "\"\\(.name)|\\(.place)|\\(.pause_min)\""),
            "Pause 30 min|Vejle|30");
  EXPECT_EQ(Jq(json, "[.features[] | select(.properties.kind == \"overnight\")] | .[0].properties.place"), "Husum");
  // The pause starts on arrival at Vejle and counts into the elapsed time
  // from then on; the second day goes on from the totals of the first. The
  // list restarts the time with the day: at Kopenhagen it shows the second
  // day's driving alone.
  EXPECT_EQ(Jq(json, "[.features[] | select(.properties.kind == \"pause\")] | .[0].properties | "
                     "\"\\(.driving_time_min) \\(.elapsed_time_min) \\(.day)\""),
            "133 133 1");
  const std::string husum = Jq(json, "[.features[] | select(.properties.kind == \"overnight\")] | .[0].properties | "
                                     "\"\\(.driving_time_min) \\(.elapsed_time_min) \\(.day)\"");
  const std::string end = Jq(json, ".features[0].properties | \"\\(.driving_time_min) \\(.elapsed_time_min) \\(.days)\"");
  int husumDriving = 0, husumElapsed = 0, husumDay = 0, endDriving = 0, endElapsed = 0, days = 0;
  ASSERT_EQ(std::sscanf(husum.c_str(), "%d %d %d", &husumDriving, &husumElapsed, &husumDay), 3) << husum;
  ASSERT_EQ(std::sscanf(end.c_str(), "%d %d %d", &endDriving, &endElapsed, &days), 3) << end;
  // The 30 minutes are the pause at Vejle. The stay is recorded at arrival, so the night itself is
  // not in it.
  EXPECT_EQ(husumElapsed, husumDriving + 30);
  EXPECT_EQ(husumDay, 1);
  EXPECT_EQ(days, 2);
  // Still 30 on the next day: the 700 minutes of the stay do not count into the elapsed time of
  // the trip.
  EXPECT_EQ(endElapsed, endDriving + 30);
  std::smatch last;
  // The matches in `last` point into this string, so it has to stay alive and unchanged until they
  // have been read.
  const std::string list = out.out;
  ASSERT_TRUE(std::regex_search(list, last, std::regex(R"re( (\d+):(\d\d) +\d+km   Kopenhagen)re")));
  // The list's time can be added as it stands because p- keeps automatic pauses out of the second
  // day.
  EXPECT_EQ(endDriving, husumDriving + std::stoi(last[1]) * 60 + std::stoi(last[2]));
  const std::string gpxText = ReadAll(gpx);
  // The distance adds up from kRoads: 269 km to Vejle, then 27 + 82 + 65 + 75 = 249 km back over
  // Rendsburg to Husum, 518 km in all.
  EXPECT_NE(gpxText.find("<desc>Husum, 518.00 km, Fahrzeit " + Clock(husumDriving) + " h, Reisezeit " +
                         Clock(husumElapsed) + " h, Tag 1</desc>"),
            std::string::npos)
      << gpxText;
  // The totals for the last point, compared with line breaks and indentation, so a change in the
  // layout of these elements fails here too.
  EXPECT_NE(gpxText.find("<kw:driving_time_min>" + std::to_string(endDriving) + "</kw:driving_time_min>\n"
                         "        <kw:elapsed_time_min>" + std::to_string(endElapsed) + "</kw:elapsed_time_min>\n"
                         "        <kw:day>2</kw:day>"),
            std::string::npos);
  // Both files must leave out the same repeated places, so the number of place features equals the
  // number of GPX route points.
  EXPECT_EQ(Jq(json, "[.features[] | select(.properties.kind == \"place\" or .properties.kind == \"start\" or "
                     ".properties.kind == \"destination\")] | length"),
            std::to_string(route.size()));
  // Six decimals in the file.
  EXPECT_NE(ReadAll(json).find("[9.993000, 53.550700]"), std::string::npos);
  EXPECT_NE(ReadAll(gpx).find("lat=\"53.550700\" lon=\"9.993000\""), std::string::npos);
}

// Husum's only road is of type 15; at speed 0 (the map's own speed file) it
// carries no car, and a position at Husum never stands for Husum.
TEST_F(KwrouteGeoTest, APlaceWhoseRoadsHaveNoSpeedIsNoPlaceForAPosition) {
  SpeedTable speeds;
  DefaultSpeedTable(speeds);
  // Closes the road between Rendsburg and Husum, the only one of this type. The connection stays
  // in the map; it just can't be driven.
  speeds.kmh[15] = 0;
  std::array<std::uint8_t, SpeedTable::kFileSize> bytes{};
  EncodeSpeedTable(speeds, bytes);
  ASSERT_TRUE(dir.WriteFile("kwdata.SPD", std::string(bytes.begin(), bytes.end())));
  KwrouteOutput out;
  // The exit code is left unchecked; what matters is which town the message names.
  Run({"@54.4858,9.0524", "Hamburg"}, out);
  EXPECT_EQ(out.err.find("Husum"), std::string::npos) << out.err;
  // The position is Husum's own. Without Husum the nearest towns are Flensburg at about 41 km and
  // Rendsburg at about 44 km, so Flensburg has to be named.
  EXPECT_NE(out.err.find("der nächste Ort, Flensburg,"), std::string::npos) << out.err;
}

// A position near a town is replaced by that town and the choice reported on the error output,
// with exit code 0. A position too far from any usable town ends the run with code 3.
TEST_F(KwrouteGeoTest, PositionsStandForTheNearestPlaceWithARoad) {
  struct Case {
    std::vector<std::string> args;
    int code;
    // An empty text means that the message is not compared, only the exit code.
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"@53.56,10.0", "Vejle"}, 0, "@53.56,10.0: Hamburg (1,1 km entfernt)\n"},
      {{"Hamburg", "@55.7,9.5"}, 0, "@55.7,9.5: Vejle (2,5 km entfernt)\n"},
      // Helgoland has no road: the nearest place with one is Husum, too far.
      {{"Hamburg", "@54.18,7.89"}, 3,
       "@54.18,7.89 liegt außerhalb der Karte: der nächste Ort, Husum, ist 82,7 km entfernt\n"},
      {{"Hamburg", "@-33.8688,151.2093"}, 3, ""},
      {{"@48.137,11.575", "Hamburg"}, 3,
       "@48.137,11.575 liegt außerhalb der Karte: der nächste Ort, Hamburg, ist 612,1 km entfernt\n"},
  };
  for (const Case& c : cases) {
    KwrouteOutput out;
    EXPECT_EQ(Run(c.args, out), c.code) << c.args[0] << " " << c.args[1];
    if (!c.err.empty()) {
      EXPECT_EQ(out.err, c.err);
    }
  }
}

// The forms cover a missing half, a latitude above 90, a longitude above 180, letters, trailing
// characters, decimal commas, eight decimals, an exponent and a space. Each ends with code 2,
// unlike a well-formed position off the map, which gives 3.
TEST_F(KwrouteGeoTest, MalformedPositionsAreBadOptions) {
  for (const char* p : {"@53.5", "@53.5,", "@,9", "@91,0", "@0,180.5", "@a,b", "@53.5,9.9x", "@53,5,9", "@53.12345678,9",
                        "@1e1,9", "@ 53,9"}) {
    KwrouteOutput out;
    EXPECT_EQ(Run({p, "Hamburg"}, out), 2) << p;
    EXPECT_NE(out.err.find("Falsche Position"), std::string::npos) << p << ": " << out.err;
  }
}

TEST_F(KwrouteGeoTest, WithoutCoordinatesTheFeaturesSaySo) {
  ASSERT_EQ(std::remove(dir.Path("kwdata.GEO").c_str()), 0);
  const std::string message = "Die Karte " + dir.path() + "kwdata.MAP hat keine Koordinaten (" + dir.path() +
                              "kwdata.GEO fehlt)\n";
  // The drawing, both export formats and a position as start each need coordinates, and each must
  // fail with the same message.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--map", "Hamburg", "Vejle"}, {"--gpx", dir.Path("x.gpx"), "Hamburg", "Vejle"},
           {"--geojson", dir.Path("x.json"), "Hamburg", "Vejle"}, {"@53.5,10", "Vejle"}}) {
    KwrouteOutput out;
    EXPECT_EQ(Run(args, out), 1) << args[0];
    EXPECT_EQ(out.err, message);
    // The missing file has to be noticed before the list is printed, or half a result would be
    // left on the standard output.
    EXPECT_EQ(out.out, "");
  }
  // The same trip with no feature that needs coordinates, so the missing file must not matter.
  KwrouteOutput list;
  EXPECT_EQ(Run({"Hamburg", "Vejle"}, list), 0) << "the list needs no coordinates";
  // The coordinates of another map.
  PlaceCoordinates other = coordinates;
  // One flipped bit breaks only the tie to the map; the positions stay as they were, so the
  // refusal can come from the checksum alone.
  other.checksum ^= 1;
  ASSERT_TRUE(dir.WriteFile("kwdata.GEO", EncodeCoordinates(other)));
  KwrouteOutput out;
  EXPECT_EQ(Run({"--map", "Hamburg", "Vejle"}, out), 1);
  EXPECT_EQ(out.err, "Die Koordinaten " + dir.path() + "kwdata.GEO gehören zu einer anderen Karte\n");
  // Four bytes in place of the whole file count as damaged. A file that lacks just its last five
  // bytes is reported as incomplete instead, as the next test shows.
  ASSERT_TRUE(dir.WriteFile("kwdata.GEO", "KWGE"));
  // Starts the next run with empty texts, so the comparison sees that run's message alone.
  out = {};
  EXPECT_EQ(Run({"--map", "Hamburg", "Vejle"}, out), 1);
  EXPECT_EQ(out.err, "Die Koordinaten " + dir.path() + "kwdata.GEO sind fehlerhaft\n");
}

TEST_F(KwrouteGeoTest, UnusableCoordinatesNameTheirReason) {
  const std::string geo = dir.Path("kwdata.GEO");
  // Taken before the cases replace the file. The zero-filled case has exactly this size, so it is
  // the content and not the length that must be refused.
  const std::string sound = EncodeCoordinates(coordinates);
  struct Case {
    const char* what;
    // Puts the unusable file in place and returns false if a file system step fails, so a broken
    // set-up is not taken for a wrong message.
    std::function<bool()> make;
    std::string says;
  };
  // The order matters, because each case removes what the one before it left: the file gives way
  // to a directory, the directory to a FIFO, the FIFO to a truncated file, which the last case
  // overwrites. Moving or dropping a case breaks the next one's first step.
  const Case cases[] = {
      {"a directory", [&] { return std::remove(geo.c_str()) == 0 && dir.MakeDirectory("kwdata.GEO"); },
       " sind keine gewöhnliche Datei (Verzeichnis, Gerät oder FIFO)"},
      {"a FIFO", [&] { return ::rmdir(geo.c_str()) == 0 && ::mkfifo(geo.c_str(), 0644) == 0; },
       " sind keine gewöhnliche Datei (Verzeichnis, Gerät oder FIFO)"},
      {"a truncated file",
       [&] { return std::remove(geo.c_str()) == 0 && dir.WriteFile("kwdata.GEO", sound.substr(0, sound.size() - 5)); },
       " sind unvollständig (die Dateigröße passt nicht zur Zahl der Orte)"},
      {"not a coordinates file", [&] { return dir.WriteFile("kwdata.GEO", std::string(sound.size(), '\0')); },
       " sind fehlerhaft"},
  };
  // The FIFO has no writer, and an ordinary open for reading would wait for one, so the run has to
  // recognise the file type and come back with the message.
  for (const Case& c : cases) {
    ASSERT_TRUE(c.make()) << c.what;
    KwrouteOutput out;
    EXPECT_EQ(Run({"--map", "Hamburg", "Vejle"}, out), 1) << c.what;
    EXPECT_EQ(out.err, "Die Koordinaten " + geo + c.says + "\n") << c.what;
  }
}

// A missing or empty file name and a width that is out of range or not a number are errors in the
// options, code 2. A path that can't be written shows up only when the program tries it and gives
// code 1.
TEST_F(KwrouteGeoTest, BadExportOptionsAndUnwritableFiles) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--gpx"}, {"--gpx=", "Hamburg", "Vejle"}, {"--width=9", "--map", "Hamburg", "Vejle"},
           {"--width=1001", "--map", "Hamburg", "Vejle"}, {"--width=6x", "--map", "Hamburg", "Vejle"}}) {
    KwrouteOutput out;
    EXPECT_EQ(Run(args, out), 2) << args[0];
  }
  KwrouteOutput out;
  EXPECT_EQ(Run({"--gpx", dir.Path("no/such/dir/x.gpx"), "Hamburg", "Vejle"}, out), 1);
  EXPECT_EQ(out.err, "Datei " + dir.Path("no/such/dir/x.gpx") + " kann nicht geschrieben werden: Pfad nicht gefunden\n");
  // The list is held back when the export fails, so a caller never gets an itinerary without the
  // file asked for.
  EXPECT_EQ(out.out, "");
}

TEST_F(KwrouteGeoTest, MapDrawingGolden) {
  KwrouteOutput out;
  ASSERT_EQ(Run({"--map", "--width=60", "Hamburg", "Vejle", "+30", "Kopenhagen"}, out), 0) << out.err;
  EXPECT_EQ(out.err, "");
  const std::string path = std::string(KW_SOURCE_DIR) + "/tests/tools/kwroute/golden/map_hamburg_vejle_kopenhagen_60.txt";
  // With KW_UPDATE_GOLDEN=1 the output replaces the golden file, and the comparison below then
  // reads back what was just written. Such a run proves nothing about the drawing, so the changed
  // file has to be looked at.
  if (const char* update = std::getenv("KW_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1")
    std::ofstream(path, std::ios::binary) << out.out;
  EXPECT_EQ(out.out, ReadAll(path));
  EXPECT_EQ(out.out.find('\x1b'), std::string::npos) << "no colour when standard output is no terminal";
  const std::vector<std::string> lines = Lines(out.out);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::size_t cells = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
    // skipped. "ü" is the two bytes C3 BC and counts as one cell.
    for (unsigned char c : lines[i]) cells += (c & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_LE(cells, 60u) << lines[i];
  }
}

// No --width is given here, so the size comes from the terminal passed in: at most 50 cells a line
// and, with 20 rows, at most 19 lines.
TEST_F(KwrouteGeoTest, MapOnATerminalIsInColourAndFitsIt) {
  KwrouteOutput out;
  ASSERT_EQ(Run({"--map", "Hamburg", "Kopenhagen"}, out, KwrouteTerminal{true, 50, 20}), 0) << out.err;
  const std::vector<std::string> lines = Lines(out.out);
  EXPECT_LE(lines.size(), 19u);
  // The way over Lübeck: 66 + 84 + 19 + 159 = 328 km. The title is compared whole, so it must hold
  // no colour codes.
  EXPECT_EQ(lines.front(), "Hamburg - Kopenhagen, 328,0 km");
  EXPECT_NE(out.out.find("\x1b[93m"), std::string::npos) << "the route in yellow";
  EXPECT_NE(out.out.find("\x1b[92mS"), std::string::npos) << "the start in green";
  EXPECT_NE(out.out.find("\x1b[91mZ"), std::string::npos) << "the destination in red";
  for (std::string line : std::vector<std::string>(lines.begin() + 1, lines.end())) {
    // Colour sequences take no room on the screen, so they are removed before the cells are
    // counted.
    line = std::regex_replace(line, std::regex("\x1b\\[[0-9;]*m"), "");
    std::size_t cells = 0;
    for (unsigned char c : line) cells += (c & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_LE(cells, 50u) << line;
  }
}

// The bundled maps as the build made them, copied into this test's directory
// (an open map is locked against other writers, and tests run side by side).
class BundledGeoTest : public ::testing::Test {
 protected:
  test::TempDir dir;

  std::string Copy(const std::string& name) {
    for (const char* ext : {".MAP", ".GEO", ".CHG"}) {
      const std::string from = std::string(KW_BINARY_DIR) + "/data/" + name + ext;
      // A file that was not built for this map is passed over, so one list of extensions serves
      // both maps.
      if (!std::ifstream(from).good()) continue;
      EXPECT_TRUE(dir.WriteFile(name + ext, ReadAll(from))) << from;
    }
    // The path without an extension, as the MAP= option and OpenMapFile take it.
    return dir.Path(name);
  }

  int Run(const std::vector<std::string>& args, KwrouteOutput& out) const {
    // The environment is empty here, unlike in KwrouteGeoTest, so a test has to name its map with
    // MAP=.
    return RunKwroute(args, [](std::string_view) { return std::optional<std::string>{}; }, dir.path(), out);
  }

  // The places of the route list from start to destination, as the program
  // computes it, each at a position other than the one before.
  static std::size_t RoutePlaces(const std::string& base, std::u8string_view from, std::u8string_view to) {
    // Searches the route through the library instead of reading kwroute's output, which gives the
    // length of the GeoJSON line a second, separate source. EXPECT is used throughout because
    // ASSERT can't stand in a function that returns a value.
    MapFile map;
    EXPECT_EQ(OpenMapFile(map, base), MapOpenStatus::kOk);
    LoadMapIndex(map);
    Settings settings;
    DefaultSettings(settings);
    const MapPlaceSource names(map);
    auto table = std::make_unique<CandidateTable>();
    const PlaceId a = ResolvePlaceQuery(Utf8ToCp437(from), names, settings.search, "", *table, {}).place;
    const PlaceId b = ResolvePlaceQuery(Utf8ToCp437(to), names, settings.search, "", *table, {}).place;
    auto route = std::make_unique<RouteState>();
    // Stays 0 when no route is found, which the comparison in the calling test then reports.
    std::size_t n = 0;
    PlaceCoordinates at;
    std::string why;
    EXPECT_EQ(LoadPlaceCoordinates(map, at, why), CoordinatesStatus::kOk) << why;
    if (RouteSearch(map, settings, RouteWeights{100, 0, 0}, *route, a, b)) {
      const MapPlaceReader reader(map);
      Itinerary it;
      // Empty at first, so the start is counted; after that it holds the position of the last
      // place counted.
      std::optional<GeoPosition> last;
      if (StartItinerary(it, a, b, route->Predecessor, reader, settings.speeds))
        for (const ItineraryEntry* e = it.routeHead; e != nullptr; e = e->next) {
          // Pauses and other entries that are no places are skipped, as is a place at the same
          // position as the last one counted. Ids start at 1, so an id equal to the number of
          // positions is still valid.
          if (!e->IsPlace() || e->place > at.positions.size() || last == at.at(e->place)) continue;
          last = at.at(e->place);
          ++n;
        }
    }
    FreeMapTables(map);
    CloseMapFile(map);
    return n;
  }
};

TEST_F(BundledGeoTest, HamburgMuenchenDrawnAt80ColumnsReadsAsRoadsWithNamesAndScale) {
  const std::string base = Copy("kwdata");
  KwrouteOutput out;
  ASSERT_EQ(Run({"--map", "--width=80", "MAP=" + base, "Hamburg", "München"}, out), 0) << out.err;
  const std::vector<std::string> lines = Lines(out.out);
  // Also guards the index lines.size() - 3 below, which would wrap around on a shorter output.
  ASSERT_GE(lines.size(), 10u);
  std::string drawing;
  for (std::size_t i = 1; i + 3 < lines.size(); ++i) drawing += lines[i] + "\n";
  // Both ends named, further towns marked and named.
  EXPECT_NE(drawing.find("Hamburg"), std::string::npos);
  EXPECT_NE(drawing.find("München"), std::string::npos);
  std::size_t towns = 0;
  // The bullet is the mark of a town. The search goes on one byte later, which can't find the same
  // bullet again.
  for (std::size_t at = drawing.find("\u2022"); at != std::string::npos; at = drawing.find("\u2022", at + 1)) ++towns;
  EXPECT_GE(towns, 5u);
  // The regex works on bytes and the line character takes three of them in UTF-8. Without the
  // parentheses the + would repeat only the last byte.
  EXPECT_TRUE(std::regex_match(lines[lines.size() - 3], std::regex("\u251C(\u2500)+\u2524 [0-9]+ km")))
      << lines[lines.size() - 3];
  // Roads as lines, not dust: few braille cells hold a single dot (the
  // dotted roads of a drawing without colour made more than half of them).
  std::size_t cells = 0, single = 0;
  // The same bytes in the character type that DecodeUtf8 reads. The loop has no step of its own:
  // DecodeUtf8 moves i to the next character.
  const std::u8string text(drawing.begin(), drawing.end());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = DecodeUtf8(text, i);
    // Braille patterns run from U+2800 to U+28FF. The first of them has no dots and is left out,
    // so empty cells don't improve the ratio.
    if (cp <= U'\u2800' || cp > U'\u28FF') continue;
    ++cells;
    // The offset from U+2800 has one bit for each dot: U+2801 has one bit set and counts as
    // single, U+2803 has two and does not.
    single += std::popcount(static_cast<unsigned>(cp - U'\u2800')) == 1 ? 1 : 0;
  }
  // Makes sure there is a real drawing to judge; without cells the share of single dots would say
  // nothing.
  EXPECT_GT(cells, 400u);
  EXPECT_LT(static_cast<double>(single), 0.25 * static_cast<double>(cells)) << single << " of " << cells;
}

TEST_F(BundledGeoTest, HamburgMuenchenPassesGpsbabelAndTheJsonCheck) {
  const std::string base = Copy("kwdata");
  const std::string gpx = dir.Path("hm.gpx"), json = dir.Path("hm.json");
  KwrouteOutput out;
  ASSERT_EQ(Run({"--utf8", "MAP=" + base, "--gpx", gpx, "--geojson", json, "Hamburg", "München"}, out), 0) << out.err;
  const std::vector<GpsPoint> route = Gpsbabel(gpx, "-r");
  // Nothing is subtracted here: the trip has no intermediate stop, so the list gives no place a
  // second time.
  ASSERT_EQ(route.size(), PlaceLines(out.out));
  ASSERT_GE(route.size(), 5u);
  // The towns' real positions.
  const GeoPosition hamburg = GeoFromDegrees(53.5511, 9.9937), muenchen = GeoFromDegrees(48.1372, 11.5756);
  EXPECT_EQ(route.front().name, "Hamburg");
  EXPECT_LT(GeoDistanceKm(GeoFromDegrees(route.front().lat, route.front().lon), hamburg), 1.0);
  EXPECT_EQ(route.back().name, "München");
  EXPECT_LT(GeoDistanceKm(GeoFromDegrees(route.back().lat, route.back().lon), muenchen), 1.0);
  ExpectGeoJsonStructure(json);
  // The line is checked against the places of a separately searched route, so a place lost or
  // doubled in the export is noticed.
  EXPECT_EQ(Jq(json, ".features[0].geometry.coordinates | length"),
            std::to_string(RoutePlaces(base, u8"Hamburg", u8"München")));
  const double lon = std::stod(Jq(json, ".features[0].geometry.coordinates[-1][0]"));
  const double lat = std::stod(Jq(json, ".features[0].geometry.coordinates[-1][1]"));
  EXPECT_LT(GeoDistanceKm(GeoFromDegrees(lat, lon), muenchen), 1.0);
  // The pauses on the way count into the elapsed time, not the driving.
  EXPECT_EQ(Jq(json, ".features[0].properties | .driving_time_min < .elapsed_time_min and .days == 1"), "true");
  // Without any pause `add` gives null, which jq ranks below numbers, so the check fails rather
  // than passing on an empty list.
  EXPECT_EQ(Jq(json, "[.features[] | select(.properties.kind == \"pause\") | .properties.pause_min] | add | . > 0"),
            "true");
  // The gap between elapsed and driving time has to be exactly the sum of the pauses listed as
  // features, so no pause may be counted without being shown.
  EXPECT_EQ(Jq(json, ".features[0].properties.elapsed_time_min - .features[0].properties.driving_time_min == "
                     "([.features[] | select(.properties.kind == \"pause\") | .properties.pause_min] | add)"),
            "true");
  ExpectDrivingBelowElapsed(route.back());
  ExpectNoPointWhereTheOneBeforeIs(route);
}

TEST_F(BundledGeoTest, ATripWithAnOvernightStayCountsOverBothDays) {
  const std::string base = Copy("kwdata");
  const std::string gpx = dir.Path("fd.gpx"), json = dir.Path("fd.json");
  KwrouteOutput out;
  ASSERT_EQ(Run({"--utf8", "MAP=" + base, "--gpx", gpx, "--geojson", json, "Freiburg", "Würzburg", "+700",
                 "Dresden"},
                out),
            0)
      << out.err;
  const std::vector<GpsPoint> route = Gpsbabel(gpx, "-r");
  ASSERT_GE(route.size(), 5u);
  EXPECT_EQ(route.back().name, "Dresden");
  // The day is read from the notes of the last point, after gpsbabel has parsed the file.
  EXPECT_NE(route.back().notes.find(", Tag 2"), std::string::npos) << route.back().notes;
  ExpectDrivingBelowElapsed(route.back());
  ExpectNoPointWhereTheOneBeforeIs(route);
  const std::vector<GpsPoint> stops = Gpsbabel(gpx, "-w");
  EXPECT_TRUE(std::any_of(stops.begin(), stops.end(), [](const GpsPoint& p) { return p.name == "Übernachtung"; }));
  ExpectGeoJsonStructure(json);
  // The second day goes on from the first: the totals at Dresden are those
  // at the stay plus the second day's list time (which restarts at 0:00)
  // less its pauses (each in whole minutes, cut, so within a minute).
  EXPECT_EQ(Jq(json, ".features[0].properties.days"), "2");
  const int atStay = std::stoi(Jq(json, "[.features[] | select(.properties.kind == \"overnight\")] | "
                                        ".[0].properties.driving_time_min"));
  // The second day may have no pause; `add` then gives null, and // 0 turns that into a number
  // that stoi can read.
  const int secondDayPauses = std::stoi(Jq(json, "[.features[] | select(.properties.kind == \"pause\" and "
                                                 ".properties.day == 2) | .properties.pause_min] | add // 0"));
  std::smatch last;
  const std::string list = out.out;
  ASSERT_TRUE(std::regex_search(list, last, std::regex(R"re( (\d+):(\d\d) +\d+km   Dresden)re")));
  EXPECT_NEAR(std::stoi(Jq(json, ".features[0].properties.driving_time_min")),
              atStay + std::stoi(last[1]) * 60 + std::stoi(last[2]) - secondDayPauses, 1);
  EXPECT_GT(std::stod(Jq(json, ".features[0].properties.distance_km")), 600.0);
}

// Runs the export on the second bundled map, a small local extract, then feeds a position from the
// result back in as a start.
TEST_F(BundledGeoTest, BayreuthPassesGpsbabelAndTheJsonCheck) {
  const std::string base = Copy("BAYREUTH");
  const std::string gpx = dir.Path("by.gpx"), json = dir.Path("by.json");
  KwrouteOutput out;
  ASSERT_EQ(Run({"--utf8", "MAP=" + base, "--gpx", gpx, "--geojson", json, "Altdrossenfeld", "Hahnenhof"}, out), 0)
      << out.err;
  const std::vector<GpsPoint> route = Gpsbabel(gpx, "-r");
  ASSERT_EQ(route.size(), PlaceLines(out.out));
  EXPECT_EQ(route.front().name, "Altdrossenfeld");
  EXPECT_EQ(route.back().name, "Hahnenhof");
  ExpectGeoJsonStructure(json);
  EXPECT_EQ(Jq(json, ".features[0].geometry.coordinates | length"),
            std::to_string(RoutePlaces(base, u8"Altdrossenfeld", u8"Hahnenhof")));
  // Every point within the extract north of Bayreuth.
  EXPECT_EQ(Jq(json, "[.features[] | .geometry.coordinates | flatten] | flatten | "
                     "[range(0; length; 2) as $i | .[$i:$i+2]] | all(.[0] > 11.3 and .[0] < 11.8 and .[1] > 49.9 and "
                     ".[1] < 50.2)"),
            "true");
  // A position next to a place of the extract is taken for it.
  KwrouteOutput near;
  // The start's position as read from the GPX file goes back in as an "@" option. to_string writes
  // six decimals with a point, a form the option accepts.
  EXPECT_EQ(Run({"MAP=" + base, "@" + std::to_string(route.front().lat) + "," + std::to_string(route.front().lon),
                 "Hahnenhof"},
                near),
            0)
      << near.err;
  // The distance shown must round to zero, so the position leads back to the very place it was
  // taken from and not to a neighbour.
  EXPECT_NE(near.err.find(": Altdrossenfeld (0,0 km entfernt)"), std::string::npos) << near.err;
}

}  // namespace
}  // namespace kw
