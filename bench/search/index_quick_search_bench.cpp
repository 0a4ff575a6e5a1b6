// The quick search of the location index on a map of 16,383 places: the
// letters of a name typed one by one, and the worst single letter (the one
// most names begin with, whose first place the search walks back to). The
// baseline in the same run is a plain binary search for the same prefixes
// over the same names held in memory, already stripped of their junction
// prefixes; the quick search reads each name from the map as it compares.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kwmap/synthetic_map.h"
#include "map/map_file.h"
#include "map/map_writer.h"
#include "search/map_place_source.h"
#include "map/place_names.h"
#include "search/ui/index_quick_search.h"
#include "text/text.h"

namespace {

constexpr std::size_t kPlaces = 16383;
constexpr std::size_t kTyped = 6;  // letters typed of each sample name

struct Fixture {
  Fixture() {
    kw::SyntheticMapOptions options;
    options.seed = 20261224;
    options.placeCount = kPlaces;
    const kw::DraftMap draft = kw::GenerateSyntheticDraft(options);
    if (draft.size() != kPlaces) std::abort();
    std::vector<kw::MapWriterPlace> places(draft.size());
    for (std::size_t i = 0; i < draft.size(); ++i) {
      places[i].name = draft[i].name;
      for (const kw::DraftConnection& c : draft[i].connections) {
        kw::MapWriterConnection con;
        con.neighbour = c.neighbour;
        con.length = c.length;
        con.roadType = c.roadType;
        con.roadName = c.road;
        places[i].connections.push_back(con);
      }
    }
    char dirTemplate[] = "/tmp/kw_index_bench_XXXXXX";
    if (mkdtemp(dirTemplate) == nullptr) std::abort();
    dir = dirTemplate;
    if (!kw::WriteMapFile(dir + "/kwdata.MAP", places).ok()) std::abort();
    if (kw::OpenMapFile(map, dir + "/kwdata") != kw::MapOpenStatus::kOk) std::abort();
    kw::LoadMapIndex(map);
    const kw::MapPlaceSource source(map);
    for (kw::PlaceId k = 1; k <= source.PlaceCount(); ++k)
      stripped.push_back(kw::StripJunctionPrefix(source.DisplayNameOf(k).view()).str());
    // Every 97th place's name gives a sample to type.
    for (std::size_t i = 0; i < stripped.size(); i += 97)
      if (stripped[i].size() >= kTyped) samples.push_back(stripped[i].substr(0, kTyped));
    // The letter most names begin with.
    std::array<int, 256> counts{};
    for (const std::string& s : stripped)
      if (!s.empty()) ++counts[static_cast<unsigned char>(kw::UpperCaseChar(s[0]))];
    worstLetter = static_cast<char>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    worstCount = counts[static_cast<unsigned char>(worstLetter)];
  }
  ~Fixture() {
    kw::FreeMapTables(map);
    kw::CloseMapFile(map);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
  kw::MapFile map;
  std::vector<std::string> stripped;
  std::vector<std::string> samples;
  char worstLetter = 'A';
  int worstCount = 0;
};

Fixture& Data() {
  static Fixture f;
  return f;
}

// The first place whose stripped name begins with the prefix, by a plain
// binary search over the names in memory.
std::size_t LowerBound(const std::vector<std::string>& names, std::string_view prefix) {
  const auto it = std::partition_point(names.begin(), names.end(), [&](const std::string& name) {
    return kw::CompareCollated(std::string_view(name).substr(0, prefix.size()), prefix, false) < 0;
  });
  return static_cast<std::size_t>(it - names.begin()) + 1;
}

void BM_IndexQuickSearch_TypedNames(benchmark::State& state) {
  const kw::MapPlaceSource source(Data().map);
  std::size_t keys = 0;
  for (auto _ : state) {
    for (const std::string& sample : Data().samples) {
      kw::IndexCursor cursor;
      for (char c : sample) IndexQuickSearch(source, cursor, static_cast<unsigned char>(c));
      benchmark::DoNotOptimize(cursor.place);
      keys += sample.size();
    }
  }
  state.counters["keys"] = benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
}

void BM_BinarySearchBaseline_TypedNames(benchmark::State& state) {
  std::size_t keys = 0;
  for (auto _ : state) {
    for (const std::string& sample : Data().samples) {
      for (std::size_t n = 1; n <= sample.size(); ++n)
        benchmark::DoNotOptimize(LowerBound(Data().stripped, std::string_view(sample).substr(0, n)));
      keys += sample.size();
    }
  }
  state.counters["keys"] = benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
}

void BM_IndexQuickSearch_WorstLetter(benchmark::State& state) {
  const kw::MapPlaceSource source(Data().map);
  for (auto _ : state) {
    kw::IndexCursor cursor;
    IndexQuickSearch(source, cursor, static_cast<unsigned char>(Data().worstLetter));
    benchmark::DoNotOptimize(cursor.place);
  }
  state.counters["names"] = Data().worstCount;
}

void BM_BinarySearchBaseline_WorstLetter(benchmark::State& state) {
  const std::string letter(1, Data().worstLetter);
  for (auto _ : state) benchmark::DoNotOptimize(LowerBound(Data().stripped, letter));
  state.counters["names"] = Data().worstCount;
}

BENCHMARK(BM_IndexQuickSearch_TypedNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BinarySearchBaseline_TypedNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexQuickSearch_WorstLetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BinarySearchBaseline_WorstLetter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
