// The route search from one place to the place farthest from it (so that it
// settles the whole network) on generated maps of 1,000, 4,000 and 16,383
// places, and beside it, over the same connections with the same integer
// costs, the Boost Graph Library's Dijkstra on an in-memory adjacency list.
// Before timing, both must agree on the cost of every destination.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kwmap/synthetic_map.h"
#include "map/map_file.h"
#include "route/route_search.h"
#include "settings/settings.h"

namespace kw {
namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, std::int32_t>>;

// The same network packed into one edge array, Boost's fastest layout.
struct EdgeCost {
  std::int32_t cost = 0;
};
using CsrGraph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeCost>;

const RouteWeights kWeights{100, 0, 0};

struct Fixture {
  std::string dir;
  MapFile map;
  Settings settings;
  RouteState state;
  std::unique_ptr<Graph> graph;
  std::unique_ptr<CsrGraph> csr;
  PlaceId start = 0;
  PlaceId farthest = 0;
  std::vector<std::int32_t> boostCost;
  std::vector<Graph::vertex_descriptor> boostPredecessor;
  std::string error;

  ~Fixture() {
    FreeMapTables(map);
    CloseMapFile(map);
    if (!dir.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  }

  void RunBoost() {
    const auto index = boost::get(boost::vertex_index, *graph);
    boost::dijkstra_shortest_paths(
        *graph, start,
        boost::predecessor_map(boost::make_iterator_property_map(boostPredecessor.begin(), index))
            .distance_map(boost::make_iterator_property_map(boostCost.begin(), index)));
  }

  void RunBoostCsr() { RunBoostCsrFrom(start); }
  void RunBoostCsrFrom(PlaceId from) {
    const auto index = boost::get(boost::vertex_index, *csr);
    boost::dijkstra_shortest_paths(*csr, from,
                                   boost::predecessor_map(boost::make_iterator_property_map(csrPredecessor.begin(), index))
                                       .distance_map(boost::make_iterator_property_map(csrCost.begin(), index))
                                       .weight_map(boost::get(&EdgeCost::cost, *csr)));
  }
  std::vector<std::int32_t> csrCost;
  std::vector<CsrGraph::vertex_descriptor> csrPredecessor;
  // Further starts, each with the place farthest from it, for the runs that
  // change the start every time.
  std::vector<PlaceId> starts;
  std::vector<PlaceId> farthestFrom;
};

std::unique_ptr<Fixture> MakeFixture(std::size_t placeCount) {
  auto f = std::make_unique<Fixture>();
  std::string pattern = (std::filesystem::temp_directory_path() / "kwroutebench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    f->error = "no temporary directory";
    return f;
  }
  f->dir = pattern;
  SyntheticMapOptions options;
  options.seed = 20240601 + placeCount;
  options.placeCount = placeCount;
  const DraftMap draft = GenerateSyntheticDraft(options);
  const std::string base = f->dir + "/BENCH";
  if (!WriteDraftFile(draft, base + ".MAP", f->error)) return f;
  if (OpenMapFile(f->map, base) != MapOpenStatus::kOk) {
    f->error = "cannot open the map";
    return f;
  }
  LoadMapIndex(f->map);
  DefaultSettings(f->settings);

  EdgeWeights weights;
  BuildEdgeWeights(f->settings.speeds, f->settings.costs, kWeights, weights);
  std::vector<std::pair<std::size_t, std::size_t>> edges;
  std::vector<std::int32_t> costs;
  for (std::size_t i = 0; i < draft.size(); ++i) {
    for (const DraftConnection& c : draft[i].connections) {
      if (!RoadTypeUsable(weights, c.roadType)) continue;
      edges.emplace_back(i + 1, c.neighbour);
      costs.push_back(ConnectionCost(weights, c.length, c.roadType));
    }
  }
  f->graph = std::make_unique<Graph>(edges.begin(), edges.end(), costs.begin(), placeCount + 1);
  std::vector<EdgeCost> edgeCosts;
  for (std::int32_t c : costs) edgeCosts.push_back(EdgeCost{c});
  f->csr = std::make_unique<CsrGraph>(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(),
                                      edgeCosts.begin(), placeCount + 1);
  f->csrCost.assign(placeCount + 1, 0);
  f->csrPredecessor.assign(placeCount + 1, 0);
  f->boostCost.assign(placeCount + 1, 0);
  f->boostPredecessor.assign(placeCount + 1, 0);

  f->start = static_cast<PlaceId>(placeCount / 2);
  f->RunBoost();
  std::int32_t farthestCost = -1;
  for (std::size_t p = 1; p <= placeCount; ++p) {
    if (f->boostCost[p] != std::numeric_limits<std::int32_t>::max() && f->boostCost[p] > farthestCost) {
      farthestCost = f->boostCost[p];
      f->farthest = static_cast<PlaceId>(p);
    }
  }

  f->RunBoostCsr();
  if (f->csrCost != f->boostCost) {
    f->error = "the two Boost graphs disagree";
    return f;
  }

  // Every destination: the same cost, or unreachable for both.
  std::size_t reachable = 0;
  for (std::size_t p = 1; p <= placeCount; ++p) {
    const bool boostReached = f->boostCost[p] != std::numeric_limits<std::int32_t>::max();
    const bool found = RouteSearch(f->map, f->settings, kWeights, f->state, f->start, static_cast<PlaceId>(p));
    if (found != boostReached || (found && f->state.BestCost[p] != f->boostCost[p])) {
      f->error = "costs differ at place " + std::to_string(p);
      return f;
    }
    reachable += found ? 1 : 0;
  }
  if (reachable < placeCount * 9 / 10) f->error = "the generated network is not connected enough";

  // Sixteen starts spread over the map, each with its farthest place, as
  // Boost finds it; the route search must find the same cost.
  for (std::size_t i = 0; i < 16 && f->error.empty(); ++i) {
    const auto from = static_cast<PlaceId>(1 + (i * 7919) % placeCount);
    f->RunBoostCsrFrom(from);
    PlaceId far = 0;
    std::int32_t farCost = -1;
    for (std::size_t p = 1; p <= placeCount; ++p) {
      if (f->csrCost[p] != std::numeric_limits<std::int32_t>::max() && f->csrCost[p] > farCost) {
        farCost = f->csrCost[p];
        far = static_cast<PlaceId>(p);
      }
    }
    if (farCost <= 0) continue;
    ResetLastSearch(f->state);
    if (!RouteSearch(f->map, f->settings, kWeights, f->state, from, far) || f->state.BestCost[far] != farCost) {
      f->error = "costs differ from start " + std::to_string(from);
    }
    f->starts.push_back(from);
    f->farthestFrom.push_back(far);
  }
  return f;
}

Fixture& FixtureFor(std::size_t placeCount) {
  static std::map<std::size_t, std::unique_ptr<Fixture>> fixtures;
  auto& slot = fixtures[placeCount];
  if (!slot) slot = MakeFixture(placeCount);
  return *slot;
}

// The fixture of the benchmark's map size, or nullptr when it could not be
// made (the benchmark is then marked skipped with the reason).
Fixture* ReadyFixture(benchmark::State& state, bool withStarts = false) {
  Fixture& f = FixtureFor(static_cast<std::size_t>(state.range(0)));
  if (!f.error.empty() || (withStarts && f.starts.empty())) {
    state.SkipWithError(f.error.empty() ? "no starts" : f.error.c_str());
    return nullptr;
  }
  return &f;
}

void BM_RouteSearch(benchmark::State& state) {
  Fixture* const ready = ReadyFixture(state);
  if (ready == nullptr) return;
  Fixture& f = *ready;
  for (auto _ : state) {
    ResetLastSearch(f.state);
    const bool found = RouteSearch(f.map, f.settings, kWeights, f.state, f.start, f.farthest);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(f.state.BestCost.data());
  }
  if (f.state.BestCost[f.farthest] != f.boostCost[f.farthest]) state.SkipWithError("farthest cost differs");
  state.SetComplexityN(state.range(0));
}

void BM_BoostDijkstra(benchmark::State& state) {
  Fixture* const ready = ReadyFixture(state);
  if (ready == nullptr) return;
  Fixture& f = *ready;
  for (auto _ : state) {
    f.RunBoost();
    benchmark::DoNotOptimize(f.boostCost.data());
  }
  state.SetComplexityN(state.range(0));
}

void BM_BoostDijkstraCsr(benchmark::State& state) {
  Fixture* const ready = ReadyFixture(state);
  if (ready == nullptr) return;
  Fixture& f = *ready;
  for (auto _ : state) {
    f.RunBoostCsr();
    benchmark::DoNotOptimize(f.csrCost.data());
  }
  state.SetComplexityN(state.range(0));
}

// The same with the start changing every time among sixteen, so that neither
// side runs the same search again and again (a processor learns the branches
// of a search repeated thousands of times, most of all on a small map).
void BM_RouteSearchVaried(benchmark::State& state) {
  Fixture* const ready = ReadyFixture(state, true);
  if (ready == nullptr) return;
  Fixture& f = *ready;
  std::size_t i = 0;
  for (auto _ : state) {
    ResetLastSearch(f.state);
    const bool found = RouteSearch(f.map, f.settings, kWeights, f.state, f.starts[i], f.farthestFrom[i]);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(f.state.BestCost.data());
    i = (i + 1) % f.starts.size();
  }
}

void BM_BoostDijkstraCsrVaried(benchmark::State& state) {
  Fixture* const ready = ReadyFixture(state, true);
  if (ready == nullptr) return;
  Fixture& f = *ready;
  std::size_t i = 0;
  for (auto _ : state) {
    f.RunBoostCsrFrom(f.starts[i]);
    benchmark::DoNotOptimize(f.csrCost.data());
    i = (i + 1) % f.starts.size();
  }
}

// The reading alone: every place of the map once, as a full search reads it.
void BM_ReadEveryPlace(benchmark::State& state) {
  Fixture* const ready = ReadyFixture(state);
  if (ready == nullptr) return;
  Fixture& f = *ready;
  Place place;
  for (auto _ : state) {
    for (std::size_t p = 1; p <= f.map.placeCount; ++p) {
      ReadPlace(f.map, static_cast<PlaceId>(p), place);
      benchmark::DoNotOptimize(place);
    }
  }
}

BENCHMARK(BM_RouteSearch)->Arg(1000)->Arg(4000)->Arg(16383)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_BoostDijkstra)->Arg(1000)->Arg(4000)->Arg(16383)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_BoostDijkstraCsr)->Arg(1000)->Arg(4000)->Arg(16383)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_RouteSearchVaried)->Arg(1000)->Arg(4000)->Arg(16383)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostDijkstraCsrVaried)->Arg(1000)->Arg(4000)->Arg(16383)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadEveryPlace)->Arg(1000)->Arg(4000)->Arg(16383)->Unit(benchmark::kMicrosecond);

// The console report, followed by the ratio of the medians (route search
// over Boost) for each map size of this run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      auto& slot = medians_[std::atoi(run.run_name.args.c_str())][run.run_name.function_name];
      // Without repetitions the single run stands for the median.
      if (run.run_type == Run::RT_Aggregate || slot == 0.0) slot = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    Ratios("BM_BoostDijkstra", "Boost Dijkstra, adjacency list");
    Ratios("BM_BoostDijkstraCsr", "Boost Dijkstra, compressed sparse rows");
    Ratios("BM_BoostDijkstraCsrVaried", "Boost Dijkstra, compressed sparse rows, start changing",
           "BM_RouteSearchVaried");
  }

 private:
  void Ratios(const std::string& baseline, const char* title, const std::string& search = "BM_RouteSearch") const {
    std::printf("\nratio route search / %s (median real time)\n", title);
    for (const auto& [args, times] : medians_) {
      const auto ours = times.find(search);
      const auto boost = times.find(baseline);
      if (ours == times.end() || boost == times.end() || boost->second <= 0.0) continue;
      std::printf("  %5d places: %10.1f us / %10.1f us = %.2f\n", args, ours->second, boost->second,
                  ours->second / boost->second);
    }
  }

  std::map<int, std::map<std::string, double>> medians_;
};

}  // namespace
}  // namespace kw

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kw::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
