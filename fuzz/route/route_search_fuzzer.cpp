// Arbitrary speeds, cost factors (any six bytes, so huge and negative values
// too), route weights and small networks: the search must end, stay within
// its tables and leave a consistent result. Any broken rule aborts.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "map/map_file.h"
#include "map/map_writer.h"
#include "route/route_search.h"
#include "settings/settings.h"

namespace {

using namespace kw;

// Hands out the input byte by byte and gives zeros once it is used up, so even an empty input
// yields a complete set of parameters without length checks.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t Word() {
    // The low byte is read in its own statement because two Byte() calls in one expression have no
    // fixed order; 0x34, 0x12 gives 0x1234.
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  bool AtEnd() const { return pos_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Answers yes at exactly one poll, counted from 1. With poll 0 it never cancels, since the counter
// is raised before it is compared.
class CancelAt : public RouteSearchObserver {
 public:
  explicit CancelAt(int poll) : poll_(poll) {}
  bool CancelRequested() override { return ++polls_ == poll_; }

 private:
  int poll_;
  int polls_ = 0;
};

std::string& MapDir() {
  static std::string dir;
  return dir;
}

void RemoveMapDir() {
  // The error code overload keeps a failed removal from throwing during exit.
  std::error_code ignored;
  std::filesystem::remove_all(MapDir(), ignored);
}

// One private directory for the whole run, removed at exit.
const std::string& MapBase() {
  static const std::string base = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kwroutefuzz.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    // This call must come before atexit: the string is then built before the handler is
    // registered, so it is destroyed only after the handler has used it.
    MapDir() = pattern;
    std::atexit(RemoveMapDir);
    return pattern + "/FUZZ";
  }();
  return base;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// The fixed parameters are read first and the rest of the input becomes connections. The network
// goes through a real map file before it is searched, and the resulting tables are then checked
// against the connections read back from it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  Settings settings;
  DefaultSettings(settings);
  std::array<std::uint8_t, SpeedTable::kFileSize> speedBytes{};
  for (auto& b : speedBytes) b = in.Byte();
  DecodeSpeedTable(speedBytes, settings.speeds);
  std::array<std::uint8_t, CostFactors::kFileSize> factorBytes{};
  for (auto& b : factorBytes) b = in.Byte();
  DecodeCostFactors(factorBytes, settings.costs);
  const RouteWeights weights{in.Byte(), in.Byte(), in.Byte()};
  // Gives 1 to 64 places, so the remainders below never divide by zero and start and destination
  // lie in 1 to n. They may be the same place.
  const std::size_t n = 1 + in.Byte() % 64;
  const auto start = static_cast<PlaceId>(1 + in.Byte() % n);
  const auto destination = static_cast<PlaceId>(1 + in.Byte() % n);
  const int cancelPoll = in.Byte() % 8;

  std::vector<MapWriterPlace> places(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Two letters keep the names distinct and in ascending order: index 0 gives "Ort AA", 27 gives
    // "Ort BB" and 63 gives "Ort CL".
    places[i].name = "Ort " + std::string(1, static_cast<char>('A' + i / 26)) + static_cast<char>('A' + i % 26);
  }
  while (!in.AtEnd()) {
    const std::size_t from = in.Byte() % n;
    const auto to = static_cast<std::uint16_t>(1 + in.Byte() % n);
    const std::uint16_t length = in.Word();
    const auto type = static_cast<std::uint8_t>(in.Byte() % 29);
    // A full place drops the connection, but its bytes are already consumed, so the loop still
    // ends. Connections are entered in one direction only and may lead back to their own place.
    if (places[from].connections.size() < kMaxConnections) places[from].connections.push_back({to, length, type, ""});
  }
  if (!WriteMapFile(MapBase() + ".MAP", places).ok()) std::abort();

  MapFile map;
  if (OpenMapFile(map, MapBase()) != MapOpenStatus::kOk) std::abort();
  LoadMapIndex(map);

  RouteState state;
  CancelAt observer(cancelPoll);
  bool found = RouteSearch(map, settings, weights, state, start, destination, observer);
  // A cancelled search also returns false, so it is repeated without an observer. It reuses the
  // same state, which must not suffer from what the first search left behind.
  if (!found) found = RouteSearch(map, settings, weights, state, start, destination);

  EdgeWeights edgeWeights;
  BuildEdgeWeights(settings.speeds, settings.costs, weights, edgeWeights);
  bool nonNegative = true;
  for (std::size_t j = 0; j < kEdgeWeightCount; ++j) {
    if (edgeWeights.usable[j] && (edgeWeights.weight[j] < 0 || edgeWeights.fixedCharge[j] < 0)) nonNegative = false;
  }

  const std::span<const std::int32_t> cost(state.BestCost);
  if (found) {
    Check(cost[destination] <= kMaxCost);
    std::size_t steps = 0;
    // Follows the predecessors back to the start. A chain longer than n places must contain a
    // loop, so the step count aborts instead of running forever.
    for (PlaceId p = destination; p != start; p = state.Predecessor[p]) {
      Check(p != 0 && cost[p] <= kMaxCost);
      Check(++steps <= n);
    }
    Check(state.Predecessor[start] == 0 && cost[start] == 0);
  }
  for (std::size_t p = 1; p <= n; ++p) {
    if (cost[p] >= kCostQueued) continue;
    const Place place = ReadPlace(map, static_cast<PlaceId>(p));
    for (const Connection& c : place.connections) {
      // When a route was found, the search may have stopped before settling this neighbour, so the
      // check applies only to a failed search.
      if (c.neighbour == 0 || !RoadTypeUsable(edgeWeights, c.roadType)) continue;
      // Unreachable means every place reachable from the start is settled.
      if (!found) Check(cost[c.neighbour] < kCostQueued);
      if (nonNegative && cost[c.neighbour] < kCostQueued) {
        // No settled neighbour may be dearer than the way through p: with cost 10 at p and a
        // connection of 5, at most 15. Negative weights break this rule, hence the condition.
        Check(cost[c.neighbour] <= AddCosts(cost[p], ConnectionCost(edgeWeights, c)));
      }
    }
  }
  FreeMapTables(map);
  CloseMapFile(map);
  return 0;
}
