#include "tools/kwroute/kwroute.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <memory>
#include <new>

#include "map/map_file.h"
#include "output/itinerary.h"
#include "output/output.h"
#include "output/place_reader.h"
#include "output/route_map.h"
#include "output/route_text.h"
#include "platform/file.h"
#include "route/route_search.h"
#include "text/cp437.h"
#include "search/map_place_source.h"
#include "search/place_search.h"
#include "text/text.h"
#include "program/command_line.h"
#include "program/startup.h"
#include "output/geo_export.h"

namespace kw {

namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  // toupper takes values of unsigned char; a negative char would be undefined.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Whether an argument is one of the program's own options: a switch letter
// with its state (E+, -p-, /Z1) or a map or directory setting with '=' or ':'.
bool IsProgramOption(std::string_view arg) {
  // Strips the leading switch characters: "-p-" leaves "p-", letter and state, while "E+" has
  // nothing to strip. A place name of such a form, "EN" for instance, counts as an option as well
  // and needs "--" before it.
  std::size_t i = 0;
  while (i < arg.size() && std::string_view("#$%+-/=_").find(arg[i]) != std::string_view::npos) ++i;
  const std::string_view rest = arg.substr(i);
  if (rest.size() == 2 && std::string_view("ETKSJGAPZetksjgapz").find(rest[0]) != std::string_view::npos &&
      std::string_view("+-10JjNn").find(rest[1]) != std::string_view::npos)
    return true;
  const std::string up = Upper(rest);
  for (std::string_view key : {"MAP", "KWDIR", "KWMAP", "KWCONFIG"}) {
    // The length test comes first so that the separator can be read; what follows it may be empty
    // and is left to the start-up.
    if (up.size() > key.size() && up.compare(0, key.size(), key) == 0 &&
        (up[key.size()] == '=' || up[key.size()] == ':'))
      return true;
  }
  return false;
}

bool ParsePercent(std::string_view s, std::uint8_t& out) {
  // Three digits at most, so `v` cannot exceed 999 before the range test; `out` stays as it was on
  // failure.
  if (s.empty() || s.size() > 3) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > 100) return false;
  out = static_cast<std::uint8_t>(v);
  return true;
}

// Takes exactly three fields: in "50,30,20,5" the last field is "20,5" and fails on the comma. The
// sum is not checked. `w` may be partly changed on failure.
bool ParseWeights(std::string_view s, RouteWeights& w) {
  const std::size_t a = s.find(',');
  if (a == std::string_view::npos) return false;
  const std::size_t b = s.find(',', a + 1);
  if (b == std::string_view::npos) return false;
  return ParsePercent(s.substr(0, a), w.timePercent) && ParsePercent(s.substr(a + 1, b - a - 1), w.distancePercent) &&
         ParsePercent(s.substr(b + 1), w.costPercent);
}

// "+MIN": a pause of 0..9999 minutes, as the pause field takes four digits.
bool ParsePause(std::string_view s, std::int32_t& minutes) {
  if (s.size() < 2 || s.size() > 5 || s[0] != '+') return false;
  minutes = 0;
  for (char c : s.substr(1)) {
    if (c < '0' || c > '9') return false;
    minutes = minutes * 10 + (c - '0');
  }
  return true;
}

// Degrees with '.' and at most seven decimals, an optional sign.
bool ParseDegrees(std::string_view s, double limit, double& out) {
  // The scan admits only digits and one point after the sign, which keeps exponents, hex and "nan"
  // away from strtod. "53.55" counts 2 digits and 2 decimals; ".5" and "5." are refused.
  std::size_t i = s.size() > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
  std::size_t digits = 0, decimals = 0;
  bool dot = false;
  for (; i < s.size(); ++i) {
    if (s[i] == '.' && !dot) {
      dot = true;
    } else if (s[i] >= '0' && s[i] <= '9') {
      if (dot) ++decimals;
      else ++digits;
    } else {
      return false;
    }
  }
  if (digits == 0 || digits > 3 || decimals > 7 || (dot && decimals == 0)) return false;
  out = std::strtod(std::string(s).c_str(), nullptr);
  return std::fabs(out) <= limit;
}

// "@LAT,LON", latitude -90..90 and longitude -180..180.
bool ParsePosition(std::string_view s, GeoPosition& p) {
  if (s.size() < 4 || s[0] != '@') return false;
  const std::size_t comma = s.find(',');
  double lat = 0, lon = 0;
  if (comma == std::string_view::npos || !ParseDegrees(s.substr(1, comma - 1), 90, lat) ||
      !ParseDegrees(s.substr(comma + 1), 180, lon))
    return false;
  p = GeoFromDegrees(lat, lon);
  return GeoPositionValid(p);
}

bool ParseWidth(std::string_view s, int& width) {
  if (s.empty() || s.size() > 4) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 10 || v > 1000) return false;
  width = v;
  return true;
}

// Kilometres with one decimal and a decimal comma, "12,5".
std::string KmComma(double km) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", km);
  std::string t = buf;
  for (char& c : t)
    if (c == '.') c = ',';
  return t;
}

// Why an export file could not be written, for its message.
std::string SaveProblemText(FileStatus status, int errorNumber) {
  switch (status) {
    case FileStatus::kIsDirectory: return "ist ein Verzeichnis";
    case FileStatus::kNotRegular: return std::string(u8"ist keine gewöhnliche Datei (Gerät, FIFO oder Socket)"_cp);
    case FileStatus::kNoAccess: return std::string(u8"ist schreibgeschützt"_cp);
    case FileStatus::kNotFound: return "Pfad nicht gefunden";
    default: break;
  }
  switch (errorNumber) {
    case ELOOP: return "symbolische Verweise ohne Ende";
    case ENAMETOOLONG: return "Pfad nicht gefunden";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return std::string(u8"kein Platz auf dem Datenträger"_cp);
    default: return "Ein-/Ausgabefehler";
  }
}

// Writes an export file with the platform's one writer: a device, FIFO,
// directory or write-protected file is refused, a link is written through,
// and a failure leaves the previous file as it was. The reason is returned
// for a failure, nothing for success.
std::optional<std::string> WriteTextFile(const std::string& pathCp437, const std::string& bytes) {
  int errorNumber = 0;
  FileStatus status = FileStatus::kOk;
  if (SaveFileReplacing(pathCp437, bytes, &errorNumber, &status)) return std::nullopt;
  return SaveProblemText(status, errorNumber);
}

class StringOutput final : public ByteOutput {
 public:
  explicit StringOutput(std::string& bytes) : bytes_(bytes) {}
  bool Write(std::string_view bytes) override {
    bytes_ += bytes;
    return true;
  }

 private:
  std::string& bytes_;
};

// The UTF-8 form: every byte the itinerary text holds becomes its code page
// 437 glyph, control bytes of names included (ESC, BEL, CR, LF); only the
// line ends the output writes become LF. Line ends are told from the text by
// their identity: OutLine writes kLineEnd itself.
class Utf8Output final : public ByteOutput {
 public:
  explicit Utf8Output(std::string& bytes) : bytes_(bytes) {}
  bool Write(std::string_view bytes) override {
    // Compares the address, so CR LF inside a name, stored elsewhere, still becomes two glyphs. A
    // copy of kLineEnd passed in would too.
    if (bytes.data() == kLineEnd.data() && bytes.size() == kLineEnd.size())
      bytes_ += '\n';
    else
      bytes_ += Cp437ToUtf8Bytes(bytes);
    return true;
  }

 private:
  std::string& bytes_;
};

// A message line for standard error; names in it show control bytes as
// glyphs.
std::string Err(std::string_view cp437) { return Cp437ToUtf8Bytes(cp437) + "\n"; }

// Which stop a message is about.
std::string StopLabel(std::size_t k) {
  // `k` counts from 0: 0 is the start, 1 the first destination, 2 prints "2. Ziel".
  if (k == 0) return "Startort";
  if (k == 1) return "Zielort";
  return LongToStr(static_cast<std::int32_t>(k)) + ". Ziel";
}

// A display without a screen: start-up only needs its size.
DisplayInfo BatchDisplay() {
  DisplayInfo d;
  d.modes.findMode = [](int, int) { return kScreenMode80x25; };
  d.modes.supported = [](std::uint8_t) { return false; };
  return d;
}

// An output file option, "--gpx=PATH" or "--gpx PATH" (and the same for
// --geojson); false with the error when the name is missing.
bool ParseFileOption(std::string_view a, const std::vector<std::string>& args, std::size_t& i, KwrouteArgs& r) {
  const bool gpx = a.substr(0, 5) == "--gpx";
  const std::size_t eq = a.find('=');
  std::string path;
  if (eq != std::string_view::npos) path = a.substr(eq + 1);
  else if (i + 1 < args.size()) path = args[++i];
  if (path.empty()) {
    r.error = "Dateiname fehlt: " + std::string(a);
    return false;
  }
  (gpx ? r.gpxPath : r.geojsonPath) = path;
  return true;
}

// One option that begins with "--" at args[i] (which moves on past a file
// name given apart); false with the error when it is not understood.
bool ParseLongOption(const std::vector<std::string>& args, std::size_t& i, KwrouteArgs& r) {
  const std::string_view a = args[i];
  if (a == "--utf8") r.utf8 = true;
  else if (a == "--cost") r.cost = true;
  else if (a == "--map") r.map = true;
  else if (a == "--help") r.help = true;
  else if (a == "--gpx" || a == "--geojson" || a.substr(0, 6) == "--gpx=" || a.substr(0, 10) == "--geojson=")
    return ParseFileOption(a, args, i, r);
  else if (a.substr(0, 8) == "--width=") {
    if (!ParseWidth(a.substr(8), r.width)) {
      r.error = "Falsche Breite: " + std::string(a);
      return false;
    }
  } else if (a.substr(0, 8) == "--avoid=") {
    const std::optional<RoadAvoidance> avoid = ParseAvoidanceList(a.substr(8));
    if (!avoid) {
      r.error = std::string(u8"Falsche Straßenklassen: "_cp) + std::string(a);
      return false;
    }
    r.avoid = *avoid;
  } else if (a.substr(0, 10) == "--weights=") {
    if (!ParseWeights(a.substr(10), r.weights)) {
      r.error = "Falsche Gewichte: " + std::string(a);
      return false;
    }
  } else {
    r.error = "Unbekannte Option: " + std::string(a);
    return false;
  }
  return true;
}

// The options in front of the stops, up to "--" or the first argument that
// is none; `i` ends on the first stop. False with the error on a bad option.
bool ParseOptions(const std::vector<std::string>& args, std::size_t& i, KwrouteArgs& r) {
  for (; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a.substr(0, 2) == "--") {
      if (!ParseLongOption(args, i, r)) return false;
      continue;
    }
    if (IsProgramOption(a)) {
      r.programOptions.emplace_back(a);
      continue;
    }
    break;
  }
  return true;
}

// The stops from args[i] on, each perhaps after a pause ("+MIN") at the
// stop before it; the error when they do not make a route.
void ParseStops(const std::vector<std::string>& args, std::size_t i, KwrouteArgs& r) {
  std::int32_t pendingPause = 0;
  bool pauseGiven = false;
  for (; i < args.size(); ++i) {
    const std::string_view a = args[i];
    std::int32_t minutes = 0;
    if (!a.empty() && a[0] == '+' && ParsePause(a, minutes)) {
      if (r.stops.size() < 2 || pauseGiven) {
        r.error = "Pause an falscher Stelle: " + std::string(a);
        return;
      }
      pendingPause = minutes;
      pauseGiven = true;
      continue;
    }
    if (a.empty()) {
      r.error = "Leerer Ortsname";
      return;
    }
    std::optional<GeoPosition> position;
    if (a[0] == '@') {
      GeoPosition p;
      if (!ParsePosition(a, p)) {
        r.error = "Falsche Position: " + std::string(a) + std::string(u8" (@Breite,Länge in Grad)"_cp);
        return;
      }
      position = p;
    }
    r.stops.push_back({std::string(a), pendingPause, position});
    pendingPause = 0;
    pauseGiven = false;
  }
  if (pauseGiven) {
    r.error = "Pause ohne folgendes Ziel";
    return;
  }
  if (r.stops.size() < 2) r.error = "Start und Ziel fehlen";
}

}  // namespace

KwrouteArgs ParseKwrouteArgs(const std::vector<std::string>& args) {
  KwrouteArgs r;
  std::size_t i = 0;
  if (!ParseOptions(args, i, r) || r.help) return r;
  ParseStops(args, i, r);
  return r;
}

std::string KwrouteUsage() {
  return "kwroute [Option...] START ZIEL [+MIN] [ZIEL2 ...]\n"
         " Druckt die Strecke von START nach ZIEL (und weiter zu ZIEL2 ...), wie sie\n"
         " gespeichert wird. +MIN vor einem weiteren Ziel: Pause von MIN Minuten am\n"
         " vorigen Ziel (mehr als 600: Übernachtung). Statt eines Ortsnamens\n"
         " @BREITE,LÄNGE (Grad, z. B. @53.55,9.99): der nächste Ort mit Straße;\n"
         " das Komma trennt die beiden Zahlen, ihr Dezimalzeichen ist der Punkt.\n"
         " Optionen:\n"
         "  --weights=T,D,C  Prozent Zeit, Strecke, Kosten (Vorgabe 100,0,0)\n"
         "  --utf8           UTF-8 mit LF statt Codepage 437 mit CR LF (auf einem\n"
         "                   Terminal immer)\n"
         "  --cost           Kostenanalyse anhängen\n"
         "  --gpx DATEI      die Strecke auch als GPX 1.1 in DATEI\n"
         "  --geojson DATEI  die Strecke auch als GeoJSON in DATEI\n"
         "  --map            die Strecke auf der Karte zeichnen statt sie aufzulisten\n"
         "  --width=N        Breite der Zeichnung in Spalten (Vorgabe: das Terminal)\n"
         "  --avoid=LISTE    diese Straßen meiden: autobahn, faehre, langsam,\n"
         "                   nebenstrasse, mit Kommas getrennt\n"
         "  --help           diese Hilfe\n"
         "  --               Ende der Optionen\n"
         "  E T K S J G A P Z mit + oder -, MAP=Datei, KWDIR=Pfad, KWMAP=Pfad,\n"
         "  KWCONFIG=Pfad    wie beim Programm KURSWERK\n"
         " Rückgabewerte: 0 gut, 1 Karte fehlt oder fehlerhaft, 2 falsche Optionen,\n"
         " 3 Ort nicht gefunden oder nicht eindeutig (oder Position außerhalb der\n"
         " Karte), 4 Ort ist nicht erreichbar; 1 auch, wenn Koordinaten gebraucht\n"
         " werden und die Karte keine hat\n";
}

namespace {

// Shuts the program state down on every way out of a run.
class StartedProgram {
 public:
  StartedProgram() : state_(std::make_unique<ProgramState>()) {}
  ~StartedProgram() {
    if (started_) ShutdownProgram(*state_);
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;
  ProgramState& state() { return *state_; }
  void MarkStarted() { started_ = true; }

 private:
  std::unique_ptr<ProgramState> state_;
  bool started_ = false;
};

// Parse: the arguments in CP437, checked. An exit code when the run ends here
// (the usage text, or refused options).
std::optional<int> ParseStage(const std::vector<std::string>& args, KwrouteOutput& output, KwrouteArgs& parsed) {
  std::vector<std::string> cp437Args;
  cp437Args.reserve(args.size());
  std::string invalid;
  for (const std::string& a : args) {
    bool valid = true;
    cp437Args.push_back(ArgumentToCp437(a, &valid));
    if (!valid && invalid.empty()) invalid = cp437Args.back();
  }
  parsed = ParseKwrouteArgs(cp437Args);
  // An argument that is not UTF-8 is refused by name rather than taken with
  // bytes missing.
  if (!invalid.empty()) {
    parsed.help = false;
    parsed.error = "Kein UTF-8: " + invalid;
  }
  if (parsed.help) {
    output.out += KwrouteUsage();
    return kKwrouteOk;
  }
  if (!parsed.error.empty()) {
    output.err += "FEHLER: " + Cp437TextToUtf8Bytes(parsed.error) + "\n" + KwrouteUsage();
    return kKwrouteBadOptions;
  }
  return std::nullopt;
}

// Start-up as the program's: settings, map, substitution file.
std::optional<int> StartStage(const KwrouteArgs& parsed, const EnvironmentLookup& environment,
                              std::string_view programDataDir, KwrouteOutput& output, StartedProgram& program) {
  const DisplayInfo display = BatchDisplay();
  InitializeProgram(program.state(), display, environment, programDataDir);
  StartupHooks hooks;
  hooks.showMessage = [&output](std::string_view message) { output.err += Err(message); };
  const StartupResult started = RunStartup(program.state(), parsed.programOptions, display, hooks);
  switch (started.outcome) {
    case StartupOutcome::kShowUsage:
      output.err += "FEHLER: " + Cp437TextToUtf8Bytes(started.message) + "\n" + KwrouteUsage();
      return kKwrouteBadOptions;
    case StartupOutcome::kEndWithOutput:
      output.err += Cp437TextToUtf8Bytes(started.output);
      return started.exitCode != 0 ? started.exitCode : kKwrouteFatal;
    case StartupOutcome::kStarted: break;
  }
  program.MarkStarted();
  return std::nullopt;
}

// The coordinates beside the map, when a feature needs them; the message
// names why they cannot be used.
std::optional<int> CoordinatesStage(const KwrouteArgs& parsed, const MapFile& map, PlaceCoordinates& coordinates,
                                    KwrouteOutput& output) {
  const bool wantsPositions =
      parsed.map || !parsed.gpxPath.empty() || !parsed.geojsonPath.empty() ||
      std::any_of(parsed.stops.begin(), parsed.stops.end(), [](const KwrouteStop& s) { return s.position.has_value(); });
  if (!wantsPositions) return std::nullopt;
  std::string why;
  const CoordinatesStatus status = LoadPlaceCoordinates(map, coordinates, why);
  const std::string geo = map.baseName + std::string(kCoordinatesExtension);
  switch (status) {
    case CoordinatesStatus::kOk: return std::nullopt;
    case CoordinatesStatus::kMissing:
      output.err += Err("Die Karte " + map.baseName + ".MAP hat keine Koordinaten (" + geo + " fehlt)");
      break;
    case CoordinatesStatus::kOtherMap:
      output.err += Err("Die Koordinaten " + geo + std::string(u8" gehören zu einer anderen Karte"_cp));
      break;
    case CoordinatesStatus::kNotAFile:
      output.err += Err("Die Koordinaten " + geo +
                        std::string(u8" sind keine gewöhnliche Datei (Verzeichnis, Gerät oder FIFO)"_cp));
      break;
    case CoordinatesStatus::kTruncated:
      output.err += Err("Die Koordinaten " + geo +
                        std::string(u8" sind unvollständig (die Dateigröße passt nicht zur Zahl der Orte)"_cp));
      break;
    case CoordinatesStatus::kDamaged: output.err += Err("Die Koordinaten " + geo + " sind fehlerhaft"); break;
  }
  return kKwrouteFatal;
}

// The message for a name that fits several places: each shown name once, in
// the order of the candidates, with the number of places that carry it (the
// parts of one town or junction are one entry to a reader).
void ReportAmbiguous(const KwrouteStop& stop, std::size_t index, const MapPlaceSource& names,
                     const CandidateTable& table, KwrouteOutput& output) {
  output.err += Err(StopLabel(index) + " nicht eindeutig: " + stop.name);
  std::vector<std::pair<std::string, int>> shown;
  for (std::size_t k = 0; k < table.count; ++k) {
    std::string name(names.DisplayNameOf(table.slots[k].place).view());
    const auto same = std::find_if(shown.begin(), shown.end(), [&](const auto& e) { return e.first == name; });
    if (same != shown.end())
      ++same->second;
    else
      shown.emplace_back(std::move(name), 1);
  }
  for (const auto& [name, count] : shown)
    output.err += Err("  " + name + (count > 1 ? " (" + LongToStr(count) + " Orte)" : std::string()));
}

// A stop given as a position: the nearest place with a road for cars.
std::optional<PlaceId> NearestStop(const KwrouteStop& stop, const ProgramState& state, const MapPlaceReader& reader,
                                   const PlaceCoordinates& coordinates, KwrouteOutput& output) {
  double km = 0;
  const std::optional<PlaceId> near =
      NearestCarPlace(*stop.position, reader, state.map.placeCount, coordinates, state.settings.speeds, km);
  if (!near) {
    output.err += Err(stop.name + std::string(u8": kein Ort mit Straße auf der Karte"_cp));
    return std::nullopt;
  }
  const std::string name = reader.ReadDisplayName(*near).str();
  if (km > kKwrouteMaxSnapKm) {
    output.err += Err(stop.name + std::string(u8" liegt außerhalb der Karte: der nächste Ort, "_cp) + name + ", ist " +
                      KmComma(km) + " km entfernt");
    return std::nullopt;
  }
  output.err += Err(stop.name + ": " + name + " (" + KmComma(km) + " km entfernt)");
  return near;
}

// Resolve: every stop to one place, by name through the place search or by
// position.
std::optional<int> ResolveStage(const KwrouteArgs& parsed, ProgramState& state, const MapPlaceReader& reader,
                                const PlaceCoordinates& coordinates, KwrouteOutput& output,
                                std::vector<PlaceId>& places) {
  const MapPlaceSource names(state.map);
  auto table = std::make_unique<CandidateTable>();
  for (const KwrouteStop& stop : parsed.stops) {
    if (stop.position) {
      const std::optional<PlaceId> near = NearestStop(stop, state, reader, coordinates, output);
      if (!near) return kKwroutePlaceUnresolved;
      places.push_back(*near);
      continue;
    }
    const PlaceQuery q =
        ResolvePlaceQuery(stop.name, names, state.settings.search, SubstitutionSource(state.substitutionRules), *table,
                          ProgressDot{});
    if (q.outcome == PlaceQueryOutcome::kFound) {
      places.push_back(q.place);
      continue;
    }
    if (q.outcome == PlaceQueryOutcome::kNotFound)
      output.err += Err(stop.name + " nicht gefunden");
    else
      ReportAmbiguous(stop, places.size(), names, *table, output);
    return kKwroutePlaceUnresolved;
  }
  return std::nullopt;
}

// Route: the search from stop to stop, into one itinerary.
std::optional<int> RouteStage(const KwrouteArgs& parsed, ProgramState& state, const MapPlaceReader& reader,
                              const std::vector<PlaceId>& places, Itinerary& it, KwrouteOutput& output) {
  const Settings& settings = state.settings;
  state.route.avoid = parsed.avoid;
  it.avoided = parsed.avoid;
  const auto unreachable = [&](PlaceId from, PlaceId to) {
    output.err += Err("Ort ist nicht erreichbar");
    if (AvoidingMakesUnreachable(state.route.graph, settings.speeds, parsed.avoid, from, to))
      output.err += Err(std::string(u8"Nur über gemiedene Straßen erreichbar ("_cp) + AvoidanceText(parsed.avoid) + ")");
    return kKwrouteUnreachable;
  };
  if (!RouteSearch(state.map, settings, parsed.weights, state.route, places[0], places[1]) ||
      !StartItinerary(it, places[0], places[1], state.route.Predecessor, reader, settings.speeds))
    return unreachable(places[0], places[1]);
  for (std::size_t k = 2; k < places.size(); ++k) {
    const PlaceId from = it.routeTail->place;
    // A further destination equal to the current one changes nothing, as on
    // the route screen.
    if (places[k] == from) continue;
    if (!RouteSearch(state.map, settings, parsed.weights, state.route, from, places[k]) ||
        !ContinueItinerary(it, places[k], parsed.stops[k].pauseMinutes, state.route.Predecessor, reader,
                           settings.speeds))
      return unreachable(from, places[k]);
  }
  BuildDisplayList(it, reader, settings);
  return std::nullopt;
}

// The route drawn on the map, for standard output.
void WriteMapDrawing(const KwrouteArgs& parsed, const ProgramState& state, const MapPlaceReader& reader,
                     const PlaceCoordinates& coordinates, const Itinerary& it, const KwrouteTerminal& terminal,
                     KwrouteOutput& output) {
  const int columns = parsed.width > 0 ? parsed.width
                      : terminal.isTerminal && terminal.columns > 0 ? terminal.columns
                                                                    : kKwrouteDefaultMapWidth;
  // Room for the title, the scale bar, the two legend lines and the shell's prompt.
  const int rows = terminal.isTerminal && terminal.rows > 0 ? std::max(4, terminal.rows - 5) : std::max(4, columns / 2);
  int height = 0;
  MapView view = FitRouteView(it, state.map.placeCount, coordinates, columns * 2, rows * 4, height);
  view.routeWidth = 2;
  // About one town's name for every 250 cells.
  const std::size_t towns = static_cast<std::size_t>(std::max(1, columns * (height / 4) / 250));
  const RouteMapRaster raster =
      DrawRouteMap(it, reader, state.map.placeCount, coordinates, view, columns * 2, height, towns);
  const ItineraryEntry* end = it.displayTail;
  while (end != nullptr && !end->IsPlace()) end = end->prev;
  output.out += RouteTitle(it, reader) + ", " + KmComma((end != nullptr ? end->distance : 0) / 100.0) + " km\n";
  output.out += BrailleRouteMap(raster, terminal.isTerminal);
  output.out += BrailleScaleLine(raster.kmPerPixel * 2, columns);
  output.out += "S Start, Z Ziel, o Orte der Liste, \u2022 größere Orte\n";
  output.out += terminal.isTerminal ? "Strecke gelb, Straßen grau\n" : "Strecke breit, Straßen schmal\n";
}

// Write: the export files, then the drawing or the itinerary as the program
// saves it (with the cost analysis when asked).
int WriteStage(const KwrouteArgs& parsed, const ProgramState& state, const MapPlaceReader& reader,
               const PlaceCoordinates& coordinates, const Itinerary& it, const KwrouteTerminal& terminal,
               KwrouteOutput& output) {
  for (const auto& [path, bytes] : {std::pair{parsed.gpxPath, &RouteGpx}, std::pair{parsed.geojsonPath, &RouteGeoJson}}) {
    if (path.empty()) continue;
    if (const std::optional<std::string> why = WriteTextFile(path, bytes(it, reader, coordinates))) {
      output.err += Err("Datei " + path + " kann nicht geschrieben werden: " + *why);
      return kKwrouteFatal;
    }
  }
  if (parsed.map) {
    WriteMapDrawing(parsed, state, reader, coordinates, it, terminal, output);
    return kKwrouteOk;
  }
  std::string text;
  StringOutput cp437Device(text);
  Utf8Output utf8Device(text);
  const bool asUtf8 = parsed.utf8 || output.toTerminal;
  Output out{OutputMode::kFile, nullptr, asUtf8 ? static_cast<ByteOutput*>(&utf8Device) : &cp437Device};
  WriteRoute(out, it, reader, state.settings, parsed.weights);
  if (parsed.cost) {
    OutLine(out, "");
    WriteCostAnalysis(out, it, state.settings.costs, state.settings.printer);
  }
  output.out += text;
  return kKwrouteOk;
}

int RunStages(const std::vector<std::string>& args, const EnvironmentLookup& environment,
              std::string_view programDataDir, KwrouteOutput& output, const KwrouteTerminal& terminal) {
  KwrouteArgs parsed;
  if (const std::optional<int> code = ParseStage(args, output, parsed)) return *code;
  StartedProgram program;
  if (const std::optional<int> code = StartStage(parsed, environment, programDataDir, output, program)) return *code;
  ProgramState& state = program.state();
  const MapPlaceReader reader(state.map);
  PlaceCoordinates coordinates;
  if (const std::optional<int> code = CoordinatesStage(parsed, state.map, coordinates, output)) return *code;
  std::vector<PlaceId> places;
  if (const std::optional<int> code = ResolveStage(parsed, state, reader, coordinates, output, places)) return *code;
  Itinerary it;
  if (const std::optional<int> code = RouteStage(parsed, state, reader, places, it, output)) return *code;
  return WriteStage(parsed, state, reader, coordinates, it, terminal, output);
}

}  // namespace

int RunKwroute(const std::vector<std::string>& args, const EnvironmentLookup& environment,
               std::string_view programDataDir, KwrouteOutput& output, const KwrouteTerminal& terminal) {
  // The message is made before it may be needed: when the memory has run
  // out, even its few bytes may not be had.
  std::string noMemory(kKwrouteNoMemory);
  try {
    return RunStages(args, environment, programDataDir, output, terminal);
  } catch (const std::bad_alloc&) {
    // Everything of the run is freed by now; no file was written.
    output.out.clear();
    try {
      output.err += noMemory;
    } catch (const std::bad_alloc&) {
      output.err = std::move(noMemory);
    }
    return kKwrouteFatal;
  }
}

}  // namespace kw
