// A full place scan over a map of 16,383 places with every search switch on,
// once for a query that only error correction can match and once for a
// wildcard query, against a baseline that only looks for the query bytes in
// each name (memmem). The scan through the map file reader, the scan over the
// names decoded at map load and the scan over names held in memory are
// measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kwmap/synthetic_map.h"
#include "map/map_file.h"
#include "map/map_writer.h"
#include "search/map_place_source.h"
#include "search/place_search.h"
#include "settings/settings.h"

namespace {

constexpr std::size_t kPlaces = 16383;

// The synthetic map of the tools: invented town names with '$' groups,
// signposted '+' places, junctions and border crossings, in index order.
std::vector<kw::MapWriterPlace> MakePlaces() {
  kw::SyntheticMapOptions options;
  options.seed = 20261222;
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
  return places;
}

struct Fixture {
  Fixture() {
    places = MakePlaces();
    std::vector<kw::PlaceNames> names(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
      names[i].name = places[i].name;
      for (const auto& c : places[i].connections) names[i].roads[names[i].roadCount++] = c.roadName;
    }
    memory = kw::MemoryPlaceSource(std::move(names));
    char dirTemplate[] = "/tmp/kw_search_bench_XXXXXX";
    if (mkdtemp(dirTemplate) == nullptr) std::abort();
    dir = dirTemplate;
    base = dir + "/kwdata";
    if (!kw::WriteMapFile(base + ".MAP", places).ok()) std::abort();
    if (kw::OpenMapFile(map, base) != kw::MapOpenStatus::kOk) std::abort();
    kw::LoadMapIndex(map);
    kw::BuildPlaceNameTable(nameTable, map);
    options.useSubstitutionFile = false;
    options.partialWords = true;
    options.errorCorrection = true;
    options.streetNames = true;
    options.wildcards = true;
    options.caseSensitive = false;
  }
  ~Fixture() {
    kw::FreeMapTables(map);
    kw::CloseMapFile(map);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::vector<kw::MapWriterPlace> places;
  kw::MemoryPlaceSource memory;
  std::string dir;
  std::string base;
  kw::MapFile map;
  kw::PlaceNameTable nameTable;
  kw::SearchOptions options;
};

Fixture& Data() {
  static Fixture f;
  return f;
}

// "Kirchtenfeld" misspelt: no name or road name contains it, but the names
// that begin with "Kirchtenfeld" are close enough for error correction.
constexpr std::string_view kErrorQuery = "kirchtxnfeld";
constexpr std::string_view kWildcardQuery = "dorn*b?ch";

void Scan(benchmark::State& state, const kw::PlaceNameSource& source, std::string_view query) {
  kw::CandidateTable table;
  std::size_t found = 0;
  for (auto _ : state) {
    kw::ScanPlaces(query, source, Data().options, table, nullptr);
    found = table.count;
    benchmark::DoNotOptimize(table.slots.data());
  }
  state.counters["candidates"] = static_cast<double>(found);
}

void Baseline(benchmark::State& state, const kw::PlaceNameSource& source, std::string_view query) {
  kw::PlaceNames names;
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (kw::PlaceId k = 1; k <= source.PlaceCount(); ++k) {
      source.NamesOf(k, names);
      if (memmem(names.name.data(), names.name.size(), query.data(), query.size()) != nullptr) ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["candidates"] = static_cast<double>(found);
}

void BM_MapScan_ErrorCorrection(benchmark::State& s) {
  kw::MapPlaceSource src(Data().map);
  Scan(s, src, kErrorQuery);
}
void BM_MapScan_Wildcard(benchmark::State& s) {
  kw::MapPlaceSource src(Data().map);
  Scan(s, src, kWildcardQuery);
}
void BM_MapScan_MemmemBaseline(benchmark::State& s) {
  kw::MapPlaceSource src(Data().map);
  Baseline(s, src, kErrorQuery);
}
// The scan over the names decoded when the map is loaded, as the program scans.
void BM_TableScan_ErrorCorrection(benchmark::State& s) {
  kw::MapPlaceSource src(Data().map, &Data().nameTable);
  Scan(s, src, kErrorQuery);
}
void BM_TableScan_Wildcard(benchmark::State& s) {
  kw::MapPlaceSource src(Data().map, &Data().nameTable);
  Scan(s, src, kWildcardQuery);
}
void BM_MemoryScan_ErrorCorrection(benchmark::State& s) { Scan(s, Data().memory, kErrorQuery); }
void BM_MemoryScan_Wildcard(benchmark::State& s) { Scan(s, Data().memory, kWildcardQuery); }
void BM_MemoryScan_MemmemBaseline(benchmark::State& s) { Baseline(s, Data().memory, kErrorQuery); }

BENCHMARK(BM_MapScan_ErrorCorrection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapScan_Wildcard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapScan_MemmemBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableScan_ErrorCorrection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableScan_Wildcard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryScan_ErrorCorrection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryScan_Wildcard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryScan_MemmemBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
