// Arbitrary bytes as a list of places and a query: the exact lookup, the full
// scan into the candidate table and a restriction must keep the table sorted
// and inside its 500 slots.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "search/place_search.h"
#include "settings/settings.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckTable(const kw::CandidateTable& t, std::uint16_t placeCount) {
  Check(t.count <= kw::CandidateTable::kSlots);
  for (std::size_t i = 0; i < t.count; ++i) {
    Check(t.slots[i].score > 0 && t.slots[i].score < kw::NoMatchScore);
    Check(t.slots[i].place >= 1 && t.slots[i].place <= placeCount);
    if (i > 0) Check(t.slots[i - 1].score <= t.slots[i].score);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  kw::SearchOptions options;
  options.useSubstitutionFile = false;
  options.partialWords = (data[0] & 1) != 0;
  options.errorCorrection = (data[0] & 2) != 0;
  options.streetNames = (data[0] & 4) != 0;
  options.wildcards = (data[0] & 8) != 0;
  options.caseSensitive = (data[0] & 16) != 0;
  const bool deleteMatches = (data[0] & 32) != 0;

  // Lines separated by '\n': the query, a restriction text, then places with
  // road names after '|'. Small inputs are repeated to fill the table.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 3) return 0;
  std::vector<kw::PlaceNames> places;
  const std::size_t repeat = 1 + data[1] % 8;
  for (std::size_t r = 0; r < repeat; ++r) {
    for (std::size_t i = 2; i < lines.size(); ++i) {
      kw::PlaceNames p;
      std::string_view line = lines[i];
      std::size_t bar = line.find('|');
      p.name = line.substr(0, bar);
      while (bar != std::string_view::npos && p.roadCount < kw::PlaceNames::kMaxRoads) {
        line.remove_prefix(bar + 1);
        bar = line.find('|');
        p.roads[p.roadCount++] = line.substr(0, bar);
      }
      places.push_back(p);
    }
  }
  const kw::MemoryPlaceSource source(std::move(places));
  kw::CandidateTable table;
  const kw::PlaceQuery r = kw::ResolvePlaceQuery(lines[0], source, options, "", table, nullptr);
  if (r.outcome == kw::PlaceQueryOutcome::kFound) Check(r.place >= 1 && r.place <= source.PlaceCount());
  if (r.outcome != kw::PlaceQueryOutcome::kChoose) return 0;
  CheckTable(table, source.PlaceCount());
  const std::size_t before = table.count;
  const std::size_t after = kw::RestrictCandidates(table, lines[1], deleteMatches, source, options);
  Check(after <= before && after == table.count);
  CheckTable(table, source.PlaceCount());
  return 0;
}
