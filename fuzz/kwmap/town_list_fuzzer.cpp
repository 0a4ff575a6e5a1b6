// The bundled map's generator on arbitrary town lists: refused with a reason,
// or a map within the format; its information pages likewise refused with a
// reason, or help source that compiles and passes the help checks.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kwhelp/help_source.h"
#include "kwmap/dach_info.h"
#include "kwmap/dach_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view tsv(reinterpret_cast<const char*>(data), size);
  kw::DraftMap map;
  kw::DachStats stats;
  std::string error;
  if (kw::GenerateDachDraft(tsv, map, stats, error)) {
    if (!kw::DraftFault(map).empty()) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  std::string source;
  kw::DachInfoStats info;
  error.clear();
  if (kw::GenerateDachInformation(tsv, source, info, error)) {
    std::vector<kw::HelpSourcePage> pages;
    std::vector<kw::HelpDiagnostic> faults;
    kw::ParseHelpSource("kwdata.txt", source, pages, faults);
    kw::HelpFilesBytes files;
    if (!faults.empty() || !kw::CompileHelpPages(pages, files, faults) || !kw::CheckHelpPages(pages).empty())
      std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
