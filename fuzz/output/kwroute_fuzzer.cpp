// Drives the batch router end to end — option parsing, place search, route
// search, itinerary, line layout, cost analysis — with arguments taken from
// the input (one per line) against a small synthetic map in a private
// directory (with a coordinates file, so the drawn map and the exports run as
// well). Every run must end with one of the router's exit codes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kwmap/synthetic_map.h"
#include "kwroute/kwroute.h"
#include "text/cp437.h"

namespace {

const std::string& MapDirectory() {
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kwroute_fuzz_XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    kw::SyntheticMapOptions options;
    options.seed = 7;
    options.placeCount = 80;
    // Positions on a grid, so the drawn map, the exports and @LAT,LON run
    // too.
    kw::DraftMap draft = kw::GenerateSyntheticDraft(options);
    for (std::size_t k = 0; k < draft.size(); ++k)
      draft[k].position = kw::GeoFromDegrees(50.0 + 0.01 * static_cast<double>(k % 9), 10.0 + 0.01 * static_cast<double>(k / 9));
    std::string error;
    if (!kw::WriteDraftFile(draft, tmpl + "/kwdata.MAP", error)) std::abort();
    if (::chdir(tmpl.c_str()) != 0) std::abort();
    return tmpl + "/";
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  std::size_t begin = 0;
  while (begin <= input.size() && args.size() < 8) {
    std::size_t end = input.find('\n', begin);
    if (end == std::string_view::npos) end = input.size();
    args.emplace_back(input.substr(begin, end - begin));
    begin = end + 1;
  }
  const std::string& dir = MapDirectory();
  // Exported files go into the private directory, whatever path the input
  // names: the arguments are compared as the router reads them (through code
  // page 437, which drops what has no code there), and relative paths land
  // in the directory anyway.
  for (std::string& a : args) a = kw::Cp437ToUtf8Bytes(kw::Utf8ToCp437(std::string_view(a)));
  for (std::size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "--gpx" || args[i] == "--geojson") && i + 1 < args.size()) args[i + 1] = dir + "export";
    else if (args[i].rfind("--gpx=", 0) == 0 || args[i].rfind("--geojson=", 0) == 0)
      args[i] = args[i].substr(0, args[i].find('=') + 1) + dir + "export";
  }
  const kw::EnvironmentLookup environment = [&](std::string_view name) -> std::optional<std::string> {
    if (name == "KWMAP" || name == "KWCONFIG") return dir;
    return std::nullopt;
  };
  kw::KwrouteOutput output;
  const int code = kw::RunKwroute(args, environment, dir, output);
  if (code < 0 || code > 4) std::abort();
  return 0;
}
