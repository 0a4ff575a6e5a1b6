// Drives the batch router end to end — option parsing, place search, route
// search, itinerary, line layout, cost analysis — with arguments taken from
// the input (one per line) against a small synthetic map in a private
// directory. Every run must end with one of the router's exit codes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kwmap/synthetic_map.h"
#include "kwroute/kwroute.h"

namespace {

const std::string& MapDirectory() {
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kwroute_fuzz_XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    kw::SyntheticMapOptions options;
    options.seed = 7;
    options.placeCount = 80;
    std::string error;
    if (!kw::WriteSyntheticMap(options, tmpl + "/kwdata.MAP", error)) std::abort();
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
  const kw::EnvironmentLookup environment = [&](std::string_view name) -> std::optional<std::string> {
    if (name == "KWMAP" || name == "KWCONFIG") return dir;
    return std::nullopt;
  };
  kw::KwrouteOutput output;
  const int code = kw::RunKwroute(args, environment, dir, output);
  if (code < 0 || code > 4) std::abort();
  return 0;
}
