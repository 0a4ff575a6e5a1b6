// The `kwmap import` subcommand: options, the import, the map file and the
// summary on standard error.
#include <array>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>

#include "kwmap/import/osm_info.h"
#include "kwmap/import/osm_import.h"
#include "kwmap/map_draft.h"

namespace kw {
namespace {

struct ClassName {
  std::string_view name;
  int roadClass;
};
// The names must be matched exactly, in lower case and with "ss"; ParseClass searches them only
// after the one-digit form has failed.
constexpr std::array<ClassName, 5> kClassNames = {{
    {"autobahn", kOsmClassAutobahn},
    {"schnellstrasse", kOsmClassSchnellstrasse},
    {"bundesstrasse", kOsmClassBundesstrasse},
    {"landstrasse", kOsmClassLandstrasse},
    {"nebenstrasse", kOsmClassNebenstrasse},
}};

// Indexed by road class, so the order must follow the kOsmClass constants, 0 to 4.
constexpr std::array<std::string_view, 5> kClassLabels = {"Autobahn", "Schnellstraße", "Bundesstraße",
                                                          "Landstraße", "Nebenstraße"};

// Takes a class as one digit or by name: "3" and "landstrasse" both give 3, while "5", "03" and
// "Landstrasse" give false. On false `out` keeps its former value.
bool ParseClass(std::string_view v, int& out) {
  if (v.size() == 1 && v[0] >= '0' && v[0] <= '4') {
    out = v[0] - '0';
    return true;
  }
  for (const ClassName& c : kClassNames)
    if (c.name == v) {
      out = c.roadClass;
      return true;
    }
  return false;
}

// A count of zero adds nothing, so a block built only from such calls stays empty and the summary
// can leave out its heading.
void Line(std::string& out, std::string_view label, std::size_t n) {
  if (n == 0) return;
  out += "  " + std::to_string(n) + " " + std::string(label) + "\n";
}

// The line on a terminal that tells how far the import has got: the phase,
// the nodes and ways read, the share of the file. Written over itself at
// most five times a second (and at each new phase and its end), and cleared
// before anything else is written.
class ProgressLine {
 public:
  // An empty writer turns the line off for good. The writer is held by reference and must outlive
  // this object, since the destructor may still write through it.
  explicit ProgressLine(const OsmTerminalWriter& out) : out_(out), on_(static_cast<bool>(out)) {}
  // A copy would carry its own width_ and blank the same screen line a second time when destroyed.
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { Clear(); }

  void Show(const OsmImportProgress& p) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    // A new phase or a share of 1.0 gets through at once. Phases that read no file report a
    // negative share and so are held to the interval too. A skipped call leaves last_ alone, so
    // the 200 ms run from the last line drawn.
    if (p.phase == phase_ && p.done < 1.0 && now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    // Kept as an owned string, because the phase arrives as a view and is compared again in later
    // calls.
    phase_ = p.phase;
    std::string line = "kwmap: " + phase_ + ": " + std::to_string(p.nodes) + " nodes, " + std::to_string(p.ways) +
                       " ways read";
    if (p.done >= 0) {
      char percent[16];
      // The cast cuts off the fraction, so 0.999 shows as 99 % and 100 % appears only when the
      // share reaches 1.0.
      std::snprintf(percent, sizeof percent, ", %d %%", static_cast<int>(p.done * 100.0));
      line += percent;
    }
    // Measured before the padding, so that spaces are added only to cover what the previous line
    // left behind. After a line of 50 characters, one of 45 gets 5 spaces and width_ becomes 45; a
    // following one of 48 needs none, as the rest is already blank.
    const std::size_t width = line.size();
    if (line.size() < width_) line.append(width_ - line.size(), ' ');
    width_ = width;
    out_("\r" + line);
  }

  void Clear() {
    // Zero means nothing is on the screen. That makes a second call harmless, the destructor's
    // after an explicit one for instance, and keeps an empty writer from being called, since Show
    // then never sets a width.
    if (width_ == 0) return;
    out_("\r" + std::string(width_, ' ') + "\r");
    width_ = 0;
  }

 private:
  const OsmTerminalWriter& out_;
  bool on_;
  std::string phase_;
  std::chrono::steady_clock::time_point last_{};
  std::size_t width_ = 0;  // of the line on the screen
};

}  // namespace

// lowestClass indexes kClassLabels unchecked, so it must lie in 0 to 4.
std::string OsmImportSummary(const OsmImportStats& s) {
  std::string out;
  out += std::to_string(s.places) + " places (" + std::to_string(s.placesAttached) + " named places, " +
         std::to_string(s.junctions) + " motorway junctions, " + std::to_string(s.dollarPlaces) +
         " road junctions named after a place, " + std::to_string(s.splitPlaces) +
         " extra places where more than four roads meet, " + std::to_string(s.longSplits) +
         " points splitting long connections), " + std::to_string(s.connections) + " connections\n";
  out += "read " + std::to_string(s.nodesRead) + " nodes and " + std::to_string(s.waysRead) + " ways; " +
         std::to_string(s.roadWays) + " ways make a road graph of " + std::to_string(s.graphNodes) + " nodes and " +
         std::to_string(s.graphEdges) + " segments; roads down to " +
         std::string(kClassLabels[static_cast<std::size_t>(s.lowestClass)]) + "\n";
  const std::string label(kClassLabels[static_cast<std::size_t>(s.lowestClass)]);
  const std::string limit = std::to_string(s.maxPlaces);
  // Here placesBeforeRaise covers only the classes down to placesCountedDownTo, hence "alone".
  // With 20000 places counted down to class 3 and the map raised to class 2, the line reads "the
  // roads down to Landstraße alone made 20000 places, more than 16383: only roads down to
  // Bundesstraße kept".
  if (s.placesCountedDownTo >= 0 && (s.classRaised || s.pathsDropped || s.classThinned)) {
    out += "the roads down to " + std::string(kClassLabels[static_cast<std::size_t>(s.placesCountedDownTo)]) +
           " alone made " + std::to_string(s.placesBeforeRaise) + " places, more than " + limit;
    // When the class was only thinned, no colon follows and the sentence ends at the limit; the
    // next block then tells what was thinned.
    if (s.pathsDropped || s.classRaised) out += ": ";
    if (s.pathsDropped) out += "cycle paths and footways left out";
    if (s.pathsDropped && s.classRaised) out += ", ";
    if (s.classRaised) out += "only roads down to " + label + " kept";
    out += "\n";
  } else if (s.classRaised || s.pathsDropped || s.classThinned) {
    out += "the roads asked for made " + std::to_string(s.placesBeforeRaise) + " places, more than " + limit;
    if (s.pathsDropped || s.classRaised) out += ": ";
    if (s.pathsDropped) out += "cycle paths and footways left out";
    if (s.pathsDropped && s.classRaised) out += ", ";
    if (s.classRaised) out += "only roads down to " + label + " kept";
    out += "\n";
  }
  if (s.classThinned) {
    out += label + ": " + std::to_string(s.thinnedWaysLeftOut) + " of " + std::to_string(s.thinnedWays) +
           " ways left out";
    if (s.thinnedWaysCut > 0) out += " and " + std::to_string(s.thinnedWaysCut) + " cut short";
    out += " to stay within " + limit + " places (those farthest from the higher roads)\n";
  }
  // Gathered apart from `out`, so that the heading is written only when at least one count is not
  // zero.
  std::string dropped;
  Line(dropped, "ways not for cars, bicycles or walkers (or paths not asked for)", s.droppedNotForCars);
  Line(dropped, "service roads and tracks (not asked for)", s.droppedServiceOrTrack);
  Line(dropped, "ways below the lowest class kept", s.droppedBelowClass);
  Line(dropped, "ways closed to the public", s.droppedNoAccess);
  Line(dropped, "area outlines", s.droppedArea);
  Line(dropped, "reversible one-way ways", s.droppedReversible);
  Line(dropped, "ways without two nodes in the extract", s.droppedNoNodes);
  if (!dropped.empty()) out += "dropped ways:\n" + dropped;
  std::string reduced;
  Line(reduced, "ways cut where their nodes lie outside the extract", s.cutAtEdge);
  Line(reduced, "segments not connected to the largest road network", s.edgesOutsideNetwork);
  Line(reduced, "segments in dead ends without a place", s.edgesInStubs);
  Line(reduced, "loops that come back to their start", s.loopsDropped);
  Line(reduced, "second segments between the same two nodes", s.duplicateEdges);
  Line(reduced, "place nodes with no road near enough", s.placesTooFar);
  Line(reduced, "place nodes on the kept roads that the roads only pass through", s.placesPassedThrough);
  if (!reduced.empty()) out += "left out:\n" + reduced;
  return out;
}

int RunOsmImport(std::span<char*> args, std::ostream& err, const OsmTerminalWriter& terminal) {
  std::string input, output;
  OsmImportOptions options;
  options.keepGraph = false;
  const auto usage = [&err] {
    err << "usage: kwmap import EXTRACT -o MAP [--lowest-class CLASS] [--service-roads] [--tracks] [--no-paths]\n";
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // A second -o after a non-empty output, or one without a value, fails this test and, starting
    // with '-', ends in the usage message. The value itself is taken as it stands, even if it
    // begins with '-'.
    if (a == "-o" && i + 1 < args.size() && output.empty()) {
      output = args[++i];
    } else if (a == "--lowest-class" && i + 1 < args.size()) {
      if (!ParseClass(args[++i], options.lowestClass)) return usage();
    } else if (a == "--service-roads") {
      options.serviceRoads = true;
    } else if (a == "--tracks") {
      options.tracks = true;
    } else if (a == "--no-paths") {
      // Only one input is accepted: a second plain argument falls through to the usage message, as
      // do unknown options and empty arguments.
      options.paths = false;
    } else if (input.empty() && !a.empty() && a[0] != '-') {
      input = a;
    } else {
      return usage();
    }
  }
  if (input.empty() || output.empty()) return usage();
  OsmImportResult result;
  ProgressLine progress(terminal);
  const bool imported =
      ImportOsmFile(input, options, result, [&progress](const OsmImportProgress& p) { progress.Show(p); });
  // Must come before anything goes to `err`, or the message would start behind the progress text;
  // the destructor would clear the line only after the messages.
  progress.Clear();
  if (!imported) {
    err << "kwmap: " << input << ": " << result.error << "; no map written\n";
    return 1;
  }
  std::string error;
  // The map, its coordinates and its information files are replaced as one set.
  MapSideFiles sides;
  std::size_t pages = 0;
  // The order matters: the information files are first gathered in `sides`, which is then moved
  // into the writing of the map. If gathering fails, the || skips WriteDraftFile, and either
  // failure leaves its reason in `error`.
  if (!AddOsmInformationFiles(result, output, sides, pages, error) ||
      !WriteDraftFile(result.map, output, error, std::move(sides))) {
    err << "kwmap: " << error << "\n";
    return 1;
  }
  err << "kwmap: " << output << ": " << OsmImportSummary(result.stats);
  if (pages > 0) err << "kwmap: " << pages << " information pages beside the map\n";
  return 0;
}

}  // namespace kw
