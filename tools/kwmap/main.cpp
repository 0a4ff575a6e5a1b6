// kwmap: look into, check and make KURSWERK map files.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/subcommands.h"
#include "kwmap/coordinates_check.h"
#include "kwmap/dach_info.h"
#include "kwmap/dach_map.h"
#include "kwmap/import/osm_import.h"
#include "kwmap/map_draft.h"
#include "kwmap/map_check.h"
#include "kwmap/map_text.h"
#include "kwmap/substitution_source.h"
#include "kwmap/synthetic_map.h"

namespace {

using kw::DraftMap;

// By the limits the checker names, the largest map takes 2 + 16383 * (4 + 129) = 2178941 bytes.
// The cap bounds what a wrong file can pull into memory, yet lets an oversized map through to the
// checker, which can say what is wrong with it.
constexpr std::size_t kMaxMapFileBytes = 16u << 20;  // far above the largest map the format allows

constexpr std::string_view kUsage =
    "usage: kwmap dump MAP                 list every place and connection as text\n"
    "       kwmap build TEXT -o MAP        make a map from the text format\n"
    "       kwmap check MAP                check a map against the format and its rules\n"
    "       kwmap generate-dach TSV -o MAP the bundled map from the town list\n"
    "       kwmap info-dach TSV -o TXT     the bundled map's information pages (help\n"
    "                                      source for kwhelp) from the town list\n"
    "       kwmap chg SOURCE [-m MAP] -o CHG  the text substitution file from its source,\n"
    "                                      every replacement a place of MAP\n"
    "       kwmap synthetic -n PLACES [-s SEED] -o MAP\n"
    "                                      a synthetic map for tests and benchmarks\n"
    "       kwmap import EXTRACT -o MAP [--lowest-class CLASS] [--service-roads]\n"
    "                    [--tracks] [--no-paths]\n"
    "                                      a map from an OpenStreetMap extract (XML or\n"
    "                                      PBF, plain, gzip or bzip2); CLASS autobahn,\n"
    "                                      schnellstrasse, bundesstrasse, landstrasse\n"
    "                                      or nebenstrasse\n"
    "Exit codes: 0 done, 1 failed or faults found, 2 bad usage.\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

// Returns the exit code for a failed run, so that a subcommand can report and leave in one
// statement; Usage does the same with 2.
int Fail(const std::string& message) {
  std::cerr << "kwmap: " << message << "\n";
  return 1;
}

// Splits "ARG -o OUT" in any order; false when the pattern does not fit.
bool InputAndOutput(std::span<char*> args, std::string& input, std::string& output) {
  // With "-o out.map in.txt" the first turn takes "-o" and its value, the second the input. The
  // value after "-o" may begin with a dash; an input may not.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "-o") {
      // An output that is already set makes a second "-o" bad usage instead of letting the last
      // one win.
      if (i + 1 >= args.size() || !output.empty()) return false;
      output = args[++i];
    } else if (input.empty() && !a.empty() && a[0] != '-') {
      input = a;
    } else {
      return false;
    }
  }
  return !input.empty() && !output.empty();
}

// The bytes are handed over unchanged, without a look at their encoding. On failure `text` keeps
// its old value and `error` says why.
bool LoadText(const std::string& path, std::string& text, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!kw::ReadWholeFile(path, kw::kMaxMapTextBytes, bytes, error)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// Standard output carries only the map text, so it can be redirected into a file for build;
// complaints go to standard error. A map that decodes is listed even if it breaks rules such as
// the index order, which check reports.
int Dump(std::span<char*> args) {
  if (args.size() != 1) return Usage();
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!kw::ReadWholeFile(args[0], kMaxMapFileBytes, bytes, error)) return Fail(error);
  const kw::MapCheckReport report = kw::CheckMapBytes(bytes);
  if (!report.decoded) {
    for (const std::string& f : report.faults) std::cerr << "kwmap: " << args[0] << ": " << f << "\n";
    return Fail(std::string(args[0]) + " cannot be read as a map");
  }
  kw::DraftMap map = report.map;
  const kw::CoordinatesCheck geo = kw::CheckCoordinatesFile(kw::CoordinatesPathFor(args[0]), map, args[0]);
  // Faults in the coordinates file cost only the positions: the map is still listed and they do
  // not change the exit code.
  for (const std::string& f : geo.faults) std::cerr << "kwmap: " << f << "; positions left out\n";
  if (geo.present && geo.faults.empty()) kw::AttachPositions(map, geo.coordinates);
  std::cout << kw::DumpMapText(map);
  // Flushing first brings a failed write, such as on a full disk, into the stream state tested
  // next; otherwise text still in the buffer could be lost after a reported success.
  std::cout.flush();
  return std::cout ? 0 : Fail("cannot write the text");
}

int Build(std::span<char*> args) {
  std::string input, output, text, error;
  if (!InputAndOutput(args, input, output)) return Usage();
  if (!LoadText(input, text, error)) return Fail(error);
  DraftMap map;
  if (!kw::ParseMapText(text, map, error)) return Fail(input + ": " + error + "; no map written");
  if (!kw::WriteDraftFile(map, output, error)) return Fail(error);
  return 0;
}

// Gathers the faults of the map and of its coordinates file in one list, because the exit code
// depends on whether that list is empty; notices do not affect it.
int Check(std::span<char*> args) {
  if (args.size() != 1) return Usage();
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!kw::ReadWholeFile(args[0], kMaxMapFileBytes, bytes, error)) return Fail(error);
  kw::MapCheckReport r = kw::CheckMapBytes(bytes);
  // A map that was not decoded is empty, which leaves nothing to hold the coordinates against.
  if (r.decoded) {
    const std::string geoPath = kw::CoordinatesPathFor(args[0]);
    const kw::CoordinatesCheck geo = kw::CheckCoordinatesFile(geoPath, r.map, args[0]);
    r.faults.insert(r.faults.end(), geo.faults.begin(), geo.faults.end());
    std::vector<std::string> lengths;
    // Lengths are compared only when the coordinates file has no faults, so that bad positions do
    // not bring a second wave of faults about distances.
    if (geo.present && geo.faults.empty()) lengths = kw::LengthsAgainstPositions(r.map, geo.coordinates);
    for (const std::string& f : lengths) r.faults.push_back(geoPath + ": " + f);
    if (!geo.present) r.notices.push_back("no coordinates file " + geoPath);
    else if (geo.faults.empty() && lengths.empty())
      r.notices.push_back("coordinates file " + geoPath + ": a valid position for each of the " +
                          std::to_string(r.map.size()) + " places, none contradicting a connection's length");
  }
  for (const std::string& f : r.faults) std::cout << "fault: " << f << "\n";
  for (const std::string& n : r.notices) std::cout << "note: " << n << "\n";
  if (r.decoded) {
    std::cout << r.map.size() << " places, " << r.connections << " connections, " << r.oneWay
              << " one-way without a way back; " << r.reachableByCar << " of " << r.map.size()
              << " places reachable by car from place 1\n";
  }
  std::cout << (r.faults.empty() ? "no faults\n" : std::to_string(r.faults.size()) + " faults\n");
  return r.faults.empty() ? 0 : 1;
}

int GenerateDach(std::span<char*> args) {
  std::string input, output, text, error;
  if (!InputAndOutput(args, input, output)) return Usage();
  if (!LoadText(input, text, error)) return Fail(error);
  DraftMap map;
  kw::DachStats stats;
  if (!kw::GenerateDachDraft(text, map, stats, error)) return Fail(input + ": " + error);
  if (!kw::WriteDraftFile(map, output, error)) return Fail(error);
  // The summary follows the successful write, so these counts mean that the map is there.
  std::cerr << "kwmap: " << output << ": " << map.size() << " places (" << stats.towns << " towns, "
            << stats.mergedDistricts << " city districts merged, " << stats.junctions
            << " motorway junctions, " << stats.borderCrossings << " border crossings, "
            << stats.townParts << " town parts), " << stats.connections << " connections\n";
  return 0;
}

int InfoDach(std::span<char*> args) {
  std::string input, output, text, error, source;
  if (!InputAndOutput(args, input, output)) return Usage();
  if (!LoadText(input, text, error)) return Fail(error);
  kw::DachInfoStats stats;
  if (!kw::GenerateDachInformation(text, source, stats, error)) return Fail(input + ": " + error);
  if (!kw::SaveToolFile(output, source, error)) return Fail(error);
  std::cerr << "kwmap: " << output << ": " << stats.pages << " information pages (" << stats.districtsLeftOut
            << " city districts are part of their city)\n";
  return 0;
}

// Takes decimal digits only, no sign or space. `v` may be changed even when the result is false,
// so use it only after true.
bool ParseCount(std::string_view s, std::uint64_t limit, std::uint64_t& v) {
  // Nineteen digits give at most 9999999999999999999, below the 64-bit maximum of
  // 18446744073709551615, so the sum in the loop cannot wrap. Leading zeros count as digits too.
  if (s.empty() || s.size() > 19) return false;
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return v <= limit;
}

int Synthetic(std::span<char*> args) {
  kw::SyntheticMapOptions options;
  std::string output;
  bool have_count = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Each option here takes a value, so a last argument without one is bad usage whatever its
    // name.
    if (i + 1 >= args.size()) return Usage();
    const std::string_view v = args[++i];
    std::uint64_t number = 0;
    if (a == "-o") {
      output = v;
    } else if (a == "-n" && ParseCount(v, UINT64_MAX, number)) {
      // A count out of range is bad usage too, but says what the range is.
      if (number == 0 || number > kw::kDraftMaxPlaces) {
        std::cerr << "kwmap: synthetic: " << v << " places: a map holds 1 to " << kw::kDraftMaxPlaces / 1000 << ','
                  << kw::kDraftMaxPlaces % 1000 << " places\n";
        return 2;
      }
      options.placeCount = number;
      have_count = true;
    } else if (a == "-s" && ParseCount(v, UINT64_MAX, number)) {
      options.seed = number;
    } else {
      // Reached by unknown options, and also by -n or -s with a value that ParseCount refuses,
      // such as "12x".
      return Usage();
    }
  }
  if (!have_count || output.empty()) return Usage();
  std::string error;
  if (!kw::WriteSyntheticMap(options, output, error)) return Fail(error);
  return 0;
}

int Chg(std::span<char*> args) {
  std::string source, output, map_path;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // A trailing "-o" or "-m" without a value fails this test, then the next one because of its
    // dash, and ends as bad usage. A repeated option replaces the earlier value.
    if ((a == "-o" || a == "-m") && i + 1 < args.size()) {
      (a == "-o" ? output : map_path) = args[++i];
    } else if (source.empty() && !a.empty() && a[0] != '-') {
      source = a;
    } else {
      return Usage();
    }
  }
  if (source.empty() || output.empty()) return Usage();
  std::string text, error;
  if (!LoadText(source, text, error)) return Fail(error);
  std::vector<kw::SubstitutionRule> rules;
  if (!kw::ParseSubstitutionSource(text, rules, error)) return Fail(source + ": " + error + "; no file written");
  // Without -m the replacements are not compared with any map. With it, a replacement unknown to
  // the map stops the run before the output is written.
  if (!map_path.empty()) {
    std::vector<std::uint8_t> bytes;
    if (!kw::ReadWholeFile(map_path, kMaxMapFileBytes, bytes, error)) return Fail(error);
    const kw::MapCheckReport report = kw::CheckMapBytes(bytes);
    if (!report.decoded) return Fail(map_path + " cannot be read as a map");
    error = kw::UnknownReplacement(rules, report.map);
    if (!error.empty()) return Fail(source + ": " + error + "; no file written");
  }
  const std::string bytes = kw::EncodeSubstitutionFile(rules);
  if (!kw::SaveToolFile(output, bytes, error)) return Fail(error);
  return 0;
}

// The progress line of `import` goes to standard error as it is when that is
// a terminal, past the filter that shows the control bytes of names.
kw::OsmTerminalWriter TerminalWriter() {
  if (::isatty(STDERR_FILENO) != 1) return {};
  return [](std::string_view text) {
    // The write below goes past the stream's buffer, so what is still held there must go out first
    // to keep the order on the screen.
    std::cerr.flush();
    while (!text.empty()) {
      // A write may take only part of the text: of 80 bytes it may accept 50, and the next turn
      // sends the other 30. On failure the rest is dropped, since only progress text is lost.
      const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
      if (n <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(n));
    }
  };
}

// `import` goes through a lambda because RunOsmImport needs two more arguments than the common
// signature has. The terminal is therefore looked at only when that subcommand runs.
constexpr kw::cli::Subcommand kCommands[] = {
    {"dump", Dump},
    {"build", Build},
    {"check", Check},
    {"generate-dach", GenerateDach},
    {"info-dach", InfoDach},
    {"chg", Chg},
    {"synthetic", Synthetic},
    {"import", [](std::span<char*> args) { return kw::RunOsmImport(args, std::cerr, TerminalWriter()); }},
};

}  // namespace

int main(int argc, char** argv) { return kw::cli::RunSubcommands(argc, argv, "kwmap", kUsage, kCommands); }
