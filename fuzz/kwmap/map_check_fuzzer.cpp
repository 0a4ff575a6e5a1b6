// Map file bytes: the check never reads outside the input, and a map it finds
// clean dumps and builds back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kwmap/map_check.h"
#include "kwmap/map_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const kw::MapCheckReport report = kw::CheckMapBytes(bytes);
  if (!report.decoded && report.faults.empty()) std::abort();
  if (report.decoded && report.faults.empty() && report.notices.empty()) {
    kw::DraftMap again;
    std::string error;
    if (!kw::ParseMapText(kw::DumpMapText(report.map), again, error)) std::abort();
    std::vector<std::uint8_t> rebuilt;
    if (!kw::EncodeDraft(again, rebuilt, error) || rebuilt != bytes) std::abort();
  }
  return 0;
}
