#include "kwmap/dach_info.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "kwmap/dach_map.h"
#include "kwmap/map_draft.h"
#include "kwmap/text_lines.h"
#include "map/place_coordinates.h"
#include "map/place_names.h"
#include "text/cp437.h"
#include "text/text.h"

namespace kw {

namespace {

struct Division {
  std::string_view country;
  std::string_view code;
  std::string_view name;
};

// GeoNames first-level codes of Germany, Austria and Switzerland with the
// German names of the Länder, Bundesländer and cantons.
constexpr std::array kDivisions = {
    Division{"DE", "01", "Baden-Württemberg"}, Division{"DE", "02", "Bayern"},
    Division{"DE", "03", "Bremen"}, Division{"DE", "04", "Hamburg"},
    Division{"DE", "05", "Hessen"}, Division{"DE", "06", "Niedersachsen"},
    Division{"DE", "07", "Nordrhein-Westfalen"}, Division{"DE", "08", "Rheinland-Pfalz"},
    Division{"DE", "09", "Saarland"}, Division{"DE", "10", "Schleswig-Holstein"},
    Division{"DE", "11", "Brandenburg"}, Division{"DE", "12", "Mecklenburg-Vorpommern"},
    Division{"DE", "13", "Sachsen"}, Division{"DE", "14", "Sachsen-Anhalt"},
    Division{"DE", "15", "Thüringen"}, Division{"DE", "16", "Berlin"},
    Division{"AT", "01", "Burgenland"}, Division{"AT", "02", "Kärnten"},
    Division{"AT", "03", "Niederösterreich"}, Division{"AT", "04", "Oberösterreich"},
    Division{"AT", "05", "Salzburg"}, Division{"AT", "06", "Steiermark"},
    Division{"AT", "07", "Tirol"}, Division{"AT", "08", "Vorarlberg"},
    Division{"AT", "09", "Wien"},
    Division{"CH", "AG", "Aargau"}, Division{"CH", "AI", "Appenzell Innerrhoden"},
    Division{"CH", "AR", "Appenzell Ausserrhoden"}, Division{"CH", "BE", "Bern"},
    Division{"CH", "BL", "Basel-Landschaft"}, Division{"CH", "BS", "Basel-Stadt"},
    Division{"CH", "FR", "Freiburg"}, Division{"CH", "GE", "Genf"},
    Division{"CH", "GL", "Glarus"}, Division{"CH", "GR", "Graubünden"},
    Division{"CH", "JU", "Jura"}, Division{"CH", "LU", "Luzern"},
    Division{"CH", "NE", "Neuenburg"}, Division{"CH", "NW", "Nidwalden"},
    Division{"CH", "OW", "Obwalden"}, Division{"CH", "SG", "St. Gallen"},
    Division{"CH", "SH", "Schaffhausen"}, Division{"CH", "SO", "Solothurn"},
    Division{"CH", "SZ", "Schwyz"}, Division{"CH", "TG", "Thurgau"},
    Division{"CH", "TI", "Tessin"}, Division{"CH", "UR", "Uri"},
    Division{"CH", "VD", "Waadt"}, Division{"CH", "VS", "Wallis"},
    Division{"CH", "ZG", "Zug"}, Division{"CH", "ZH", "Zürich"},
};

// The page window: inner columns 14..63, rows 6..15 of an 80 x 25 screen.
constexpr int kColumn = 14, kRow = 6, kWidth = 50, kHeight = 10;

struct Town {
  std::string name;  // UTF-8, as listed
  std::string country;
  std::string admin1;
  long population = 0;
  GeoPosition position;
  std::string page;  // UTF-8 name of the map place, empty when it has none
};

std::string DivisionWord(std::string_view country) {
  if (country == "DE") return "Land";
  if (country == "AT") return "Bundesland";
  return "Kanton";
}

// 1260391 -> "1.260.391".
std::string GroupedNumber(long n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

// Degrees with four decimals and a decimal comma: "48,1374".
std::string Degrees(std::int32_t units) {
  const long tenThousandths = std::lround(std::fabs(units / kGeoUnitsPerDegree) * 10000.0);
  std::string frac = std::to_string(tenThousandths % 10000);
  frac.insert(0, 4 - frac.size(), '0');
  return std::to_string(tenThousandths / 10000) + "," + frac;
}

std::string PositionText(GeoPosition p) {
  return Degrees(p.lat) + (p.lat >= 0 ? "° N, " : "° S, ") + Degrees(p.lon) + (p.lon >= 0 ? "° O" : "° W");
}

// The characters with a meaning in the source format, escaped.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '[' || c == ']' || c == '{' || c == '}' || c == '|' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

bool ReadTowns(std::string_view tsv, std::vector<Town>& towns, DachInfoStats& stats, std::string& error) {
  TextLines lines(tsv);
  std::string_view line;
  while (lines.Next(line)) {
    if (lines.number() == 1 || line.empty()) continue;
    const std::vector<std::string_view> f = SplitTabs(line);
    if (f.size() != 8) {
      error = "line " + std::to_string(lines.number()) + ": 8 tab-separated fields expected";
      return false;
    }
    const std::string pop(f[5]), lat(f[6]), lon(f[7]);
    char* end = nullptr;
    const long population = std::strtol(pop.c_str(), &end, 10);
    if (pop.empty() || *end != '\0') {
      error = "line " + std::to_string(lines.number()) + ": the population is not a number";
      return false;
    }
    if (population < kInformationMinPopulation) continue;
    if (f[3] == "PPLX") {
      ++stats.districtsLeftOut;
      continue;
    }
    Town t;
    t.name = std::string(f[1]);
    t.country = std::string(f[2]);
    t.admin1 = std::string(f[4]);
    t.population = population;
    const double la = std::strtod(lat.c_str(), &end);
    const bool latOk = !lat.empty() && *end == '\0';
    const double lo = std::strtod(lon.c_str(), &end);
    if (!latOk || lon.empty() || *end != '\0' || !(la >= -90 && la <= 90) || !(lo >= -180 && lo <= 180)) {
      error = "line " + std::to_string(lines.number()) + ": the position is not usable";
      return false;
    }
    t.position = GeoFromDegrees(la, lo);
    if (Admin1Name(t.country, t.admin1).empty()) {
      error = "line " + std::to_string(lines.number()) + ": no name for " + t.country + " " + t.admin1;
      return false;
    }
    towns.push_back(std::move(t));
  }
  return true;
}

// The shown name of the map place that stands for the town: the place at its
// position whose name is the town's, alone or with its addition in
// parentheses (junctions and border crossings at the same position have
// other names).
std::string MapPlaceName(const Town& t, const std::multimap<std::pair<std::int32_t, std::int32_t>, std::string>& at) {
  const std::string cp = DachNameToCp437(t.name);
  const auto [first, last] = at.equal_range({t.position.lat, t.position.lon});
  for (auto it = first; it != last; ++it) {
    const std::string& shown = it->second;
    if (shown == cp || (shown.size() > cp.size() + 2 && shown.starts_with(cp + " (") && shown.back() == ')'))
      return Cp437ToUtf8Bytes(shown);
  }
  return {};
}

}  // namespace

std::string_view Admin1Name(std::string_view country, std::string_view code) {
  for (const Division& d : kDivisions)
    if (d.country == country && d.code == code) return d.name;
  return {};
}

std::string_view CountryName(std::string_view country) {
  if (country == "DE") return "Deutschland";
  if (country == "AT") return "Österreich";
  if (country == "CH") return "Schweiz";
  return {};
}

bool GenerateDachInformation(std::string_view tsv, std::string& source, DachInfoStats& stats, std::string& error) {
  stats = {};
  std::vector<Town> towns;
  if (!ReadTowns(tsv, towns, stats, error)) return false;

  DraftMap map;
  DachStats mapStats;
  if (!GenerateDachDraft(tsv, map, mapStats, error)) return false;
  std::multimap<std::pair<std::int32_t, std::int32_t>, std::string> at;
  for (const DraftPlace& p : map)
    if (p.position) at.emplace(std::pair{p.position->lat, p.position->lon}, DisplayName(p.name).str());

  std::vector<const Town*> paged;
  std::vector<std::string> lowered;
  for (Town& t : towns) {
    t.page = MapPlaceName(t, at);
    if (t.page.empty()) {
      error = t.name + ": no place of that name at its position on the map";
      return false;
    }
    std::string key = DachNameToCp437(t.page);
    LowerCaseName(key);
    if (std::find(lowered.begin(), lowered.end(), key) != lowered.end()) {
      error = t.page + ": two towns of the list are one place on the map";
      return false;
    }
    lowered.push_back(std::move(key));
    paged.push_back(&t);
  }

  source = "@# Information pages of the bundled map, made by kwmap info-dach from the\n"
           "@# place list (GeoNames, CC BY 4.0). Do not edit: the build makes it anew.\n";
  for (const Town* t : paged) {
    std::vector<std::pair<double, const Town*>> near;
    for (const Town* o : paged)
      if (o != t) near.emplace_back(GeoDistanceKm(t->position, o->position), o);
    const std::size_t n = std::min(kInformationNeighbours, near.size());
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(n), near.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first || (a.first == b.first && a.second->page < b.second->page); });
    source += "@page " + t->page + "\n";
    source += "@window " + std::to_string(kColumn) + " " + std::to_string(kRow) + " " + std::to_string(kWidth) + " " +
              std::to_string(kHeight) + "\n";
    source += "{" + Escaped(t->page) + "}\n";
    source += "Staat: " + std::string(CountryName(t->country)) + "\n";
    source += DivisionWord(t->country) + ": " + std::string(Admin1Name(t->country, t->admin1)) + "\n";
    source += "Einwohner: " + GroupedNumber(t->population) + " (Quelle: GeoNames)\n";
    source += "Lage: " + PositionText(t->position) + "\n";
    source += "Nächste Orte mit Information (Luftlinie):\n";
    for (std::size_t i = 0; i < n; ++i) {
      const long km = std::lround(near[i].first);
      source += "  [" + Escaped(near[i].second->page) + "] " + std::to_string(km) + " km\n";
    }
  }
  stats.pages = paged.size();
  return true;
}

}  // namespace kw
