// The bundled map's generator on arbitrary town lists: refused with a reason,
// or a map within the format.
#include <cstdint>
#include <cstdlib>
#include <string_view>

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
  return 0;
}
