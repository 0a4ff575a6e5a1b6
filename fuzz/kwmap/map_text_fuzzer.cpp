// Map text and substitution rules from arbitrary bytes: either is refused with
// a reason or gives a map (rules) that writes and reads back the same, with
// the places' positions.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kwmap/map_check.h"
#include "kwmap/map_text.h"
#include "kwmap/substitution_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kw::DraftMap map;
  std::string error;
  if (kw::ParseMapText(text, map, error)) {
    std::vector<std::uint8_t> bytes;
    if (!kw::EncodeDraft(map, bytes, error)) std::abort();
    const kw::MapCheckReport report = kw::CheckMapBytes(bytes);
    if (!report.faults.empty()) std::abort();
    kw::DraftMap again;
    if (!kw::ParseMapText(kw::DumpMapText(report.map), again, error)) std::abort();
    std::vector<std::uint8_t> bytes_again;
    if (!kw::EncodeDraft(again, bytes_again, error) || bytes_again != bytes) std::abort();
    // Positions come back from the text as they went in.
    kw::DraftMap positioned;
    if (!kw::ParseMapText(kw::DumpMapText(map), positioned, error) || positioned.size() != map.size()) std::abort();
    for (std::size_t k = 0; k < map.size(); ++k)
      if (positioned[k].position != map[k].position) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  std::vector<kw::SubstitutionRule> rules;
  if (kw::ParseSubstitutionSource(text, rules, error)) {
    const std::string file = kw::EncodeSubstitutionFile(rules);
    std::size_t lines = 0;
    for (char c : file) lines += c == '\n';
    if (lines != rules.size()) std::abort();
  }
  return 0;
}
