// The importer's input path over arbitrary bytes: whatever the extract holds,
// the import either refuses it with a message or makes a map that is within
// the format and passes the map check, with information pages that pass the
// help checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "kwhelp/help_source.h"
#include "kwmap/import/osm_import.h"
#include "kwmap/import/osm_info.h"
#include "kwmap/map_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kw::OsmImportResult result;
  if (!kw::ImportOsmBytes(bytes, kw::OsmImportOptions{}, result)) {
    if (result.error.empty() || !result.map.empty()) std::abort();
    return 0;
  }
  std::vector<std::uint8_t> map;
  std::string error;
  if (!kw::EncodeDraft(result.map, map, error)) std::abort();
  const kw::MapCheckReport report = kw::CheckMapBytes(map);
  if (!report.faults.empty() || report.map.size() != result.placeNode.size()) std::abort();
  std::size_t count = 0;
  const std::string source = kw::OsmInformationSource(result, count);
  std::vector<kw::HelpSourcePage> pages;
  std::vector<kw::HelpDiagnostic> faults;
  kw::ParseHelpSource("info.txt", source, pages, faults);
  kw::HelpFilesBytes files;
  if (pages.size() != count || !faults.empty() || !kw::CompileHelpPages(pages, files, faults) ||
      !kw::CheckHelpPages(pages).empty())
    std::abort();
  return 0;
}
