/*
 * Turns the tags of an imported map's places into help pages and the two compiled files beside the
 * map. Pages picks a place node for each map place and lays out its lines in CP437 widths,
 * OsmInformationSource joins them into help source, and AddOsmInformationFiles parses, compiles
 * and checks that text before it queues any bytes. WriteOsmInformationFiles runs the same path and
 * then touches the disk, so pages that fail the checks leave the old files as they were.
 */
#include "kwmap/import/osm_info.h"

#include <cstdio>
#include <limits>
#include <set>
#include <vector>

#include "kwhelp/help_source.h"
#include "kwmap/import/osm_roads.h"
#include "map/place_names.h"
#include "text/cp437.h"
#include "text/text.h"

namespace kw {

namespace {

// The page window: inner columns 14..63 from row 6 of an 80 x 25 screen.
constexpr int kColumn = 14, kRow = 6, kWidth = 50;
constexpr std::size_t kLineLength = kWidth - 1;

// CP437 text with the characters that mean something in the source format
// escaped, back in UTF-8.
std::string SourceText(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    // Escaping byte by byte works because CP437 has one byte per character; it has to come before
    // the conversion to UTF-8.
    if (c == '[' || c == ']' || c == '{' || c == '}' || c == '|' || c == '\\') out += '\\';
    out += c;
  }
  return Cp437ToUtf8Bytes(out);
}

// "Label: value" in at most one line; a list of areas ("a,b,c") is cut
// after the last area that fits, any other value where the line ends.
std::string FactLine(const OsmPlaceFact& fact) {
  const std::string label = Utf8ToCp437(std::string_view(fact.label)) + ": ";
  const std::string value = CleanName(fact.value);
  // Measured in CP437, where a byte is a screen column, and before escaping, so added backslashes
  // take no room. "Liegt in: " has 10 characters and leaves 39 of the 49.
  const std::size_t room = kLineLength > label.size() ? kLineLength - label.size() : 0;
  std::string shown;
  if (fact.label == "Liegt in") {
    std::size_t start = 0;
    while (start <= value.size()) {
      const std::size_t comma = value.find(',', start);
      std::string part = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      while (!part.empty() && part.front() == ' ') part.erase(0, 1);
      // The list ends at the continent or at an empty part: "Hof,Bayern,Europe" becomes "Hof,
      // Bayern".
      if (part.empty() || part == "Europe" || part == "Europa") break;
      const std::string next = shown.empty() ? part : shown + ", " + part;
      if (next.size() > room) break;
      shown = next;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  } else {
    shown = value.substr(0, room);
  }
  // Nothing to show, for instance when the first area alone is too long. Pages drops the empty
  // line.
  if (shown.empty()) return {};
  return SourceText(label) + SourceText(shown);
}

struct Page {
  std::string name;  // CP437
  std::vector<std::string> lines;
};

std::vector<Page> Pages(const OsmImportResult& result) {
  std::vector<Page> pages;
  std::set<std::string> names;
  std::vector<bool> used(result.placeFacts.size(), false);
  for (const DraftPlace& place : result.map) {
    // A '$' marks a node that borrows its name from a nearby place or junction, so it gets no page
    // of its own.
    if (place.name.find('$') != std::string::npos || !place.position) continue;
    const std::string shown = DisplayName(place.name).str();
    // The place node of that name nearest to the map place.
    std::size_t best = result.placeFacts.size();
    double bestKm = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < result.placeFacts.size(); ++i) {
      const OsmPlaceFacts& f = result.placeFacts[i];
      // A place node serves one page at most, so a second map place of the same name cannot show
      // the same facts.
      if (used[i] || f.name != shown) continue;
      const double km = GeoDistanceKm(f.at, *place.position);
      if (km < bestKm) {
        bestKm = km;
        best = i;
      }
    }
    if (best == result.placeFacts.size()) continue;
    std::string key = shown;
    LowerCaseName(key);
    // Names that differ only in case count as one, and the first in map order wins. This comes
    // before the node is marked used, so a rejected place takes no node away.
    if (!names.insert(key).second) continue;
    used[best] = true;
    // The name heads its page highlighted, but the viewer would cut a
    // highlighted name at a '|': such a name stands as plain text.
    const std::string heading = shown.find('|') == std::string::npos ? "{" + SourceText(shown) + "}" : SourceText(shown);
    Page page{shown, {heading}};
    for (const OsmPlaceFact& fact : result.placeFacts[best].facts) {
      std::string line = FactLine(fact);
      if (!line.empty()) page.lines.push_back(std::move(line));
    }
    // Only the heading is there, so no page is made. The test must stand before the source line is
    // added, or it would never hold.
    if (page.lines.size() == 1) continue;
    page.lines.push_back("Quelle: OpenStreetMap (ODbL)");
    pages.push_back(std::move(page));
  }
  return pages;
}

std::string MapBase(const std::string& mapPath) {
  const std::size_t slash = mapPath.find_last_of('/');
  const std::size_t dot = mapPath.rfind('.');
  // A dot before the last slash belongs to a directory. "out/city.map" gives "out/city", while a
  // path with another ending is kept whole.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    std::string ext = mapPath.substr(dot);
    UpperCaseString(ext);
    if (ext == ".MAP") return mapPath.substr(0, dot);
  }
  return mapPath;
}

}  // namespace

std::string OsmInformationSource(const OsmImportResult& result, std::size_t& pages) {
  const std::vector<Page> made = Pages(result);
  std::string source =
      "@# Information pages of an imported map, from the tags of its places\n"
      "@# (© OpenStreetMap contributors, ODbL 1.0).\n";
  for (const Page& p : made) {
    source += "@page " + Cp437ToUtf8Bytes(p.name) + "\n";
    // The window is as high as the page has lines, so each entry must fill just one row: a
    // heading, two facts and the source line give "@window 14 6 50 4".
    source += "@window " + std::to_string(kColumn) + " " + std::to_string(kRow) + " " + std::to_string(kWidth) + " " +
              std::to_string(p.lines.size()) + "\n";
    for (const std::string& line : p.lines) source += line + "\n";
  }
  pages = made.size();
  return source;
}

bool AddOsmInformationFiles(const OsmImportResult& result, const std::string& mapPath, MapSideFiles& sides,
                            std::size_t& pages, std::string& error) {
  const std::string source = OsmInformationSource(result, pages);
  const std::string base = MapBase(mapPath);
  // Without pages, a pair left by an earlier import would describe places of the replaced map, so
  // both names go on the stale list.
  if (pages == 0) {
    sides.stale.push_back(base + ".IDX");
    sides.stale.push_back(base + ".HLP");
    return true;
  }
  std::vector<HelpSourcePage> parsed;
  std::vector<HelpDiagnostic> faults;
  ParseHelpSource(base + ".txt", source, parsed, faults);
  HelpFilesBytes files;
  // Compiling needs a parse without faults, and the check runs only after compiling succeeds. Only
  // the first fault reaches the caller, and `sides` is then unchanged.
  if (faults.empty() && CompileHelpPages(parsed, files, faults)) faults = CheckHelpPages(parsed);
  if (!faults.empty()) {
    error = "information pages: " + faults.front().Text();
    return false;
  }
  sides.files.emplace_back(base + ".HLP", std::move(files.pages));
  sides.files.emplace_back(base + ".IDX", std::move(files.index));
  return true;
}

bool WriteOsmInformationFiles(const OsmImportResult& result, const std::string& mapPath, std::size_t& pages,
                              std::string& error) {
  MapSideFiles sides;
  if (!AddOsmInformationFiles(result, mapPath, sides, pages, error)) return false;
  // The result is ignored because a file that does not exist is already in the wanted state.
  for (const std::string& stale : sides.stale) std::remove(stale.c_str());
  for (const auto& [path, bytes] : sides.files)
    if (!SaveToolFile(path, bytes, error)) return false;
  return true;
}

}  // namespace kw
