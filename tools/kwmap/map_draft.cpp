#include "kwmap/map_draft.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unistd.h>

namespace kw {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutText(std::vector<std::uint8_t>& out, const std::string& s) {
  out.insert(out.end(), s.begin(), s.end());
  out.push_back(0);
}

}  // namespace

std::string DraftFault(const DraftMap& map) {
  if (map.empty()) return "a map needs at least one place";
  if (map.size() > kDraftMaxPlaces) return "more than 16383 places";
  for (std::size_t k = 0; k < map.size(); ++k) {
    const DraftPlace& p = map[k];
    const std::string where = "place " + std::to_string(k + 1) + ": ";
    if (p.name.size() > kDraftMaxNameLength) return where + "name longer than 40 characters";
    if (p.name.find('\0') != std::string::npos) return where + "name holds a 0 byte";
    if (p.connections.size() > kDraftMaxConnections) return where + "more than 4 connections";
    for (const DraftConnection& c : p.connections) {
      if (c.neighbour == 0 || c.neighbour > map.size())
        return where + "neighbour number " + std::to_string(c.neighbour) + " outside 1.." +
               std::to_string(map.size());
      if (c.roadType > kDraftMaxRoadType) return where + "road type above 28";
      if (c.road.size() > kDraftMaxRoadNameLength) return where + "road name longer than 16 characters";
      if (c.road.find('\0') != std::string::npos) return where + "road name holds a 0 byte";
    }
  }
  return {};
}

bool EncodeDraft(const DraftMap& map, std::vector<std::uint8_t>& out, std::string& error) {
  error = DraftFault(map);
  if (!error.empty()) return false;
  out.clear();
  Put16(out, static_cast<std::uint32_t>(map.size()));
  const std::size_t table_at = out.size();
  out.resize(table_at + 4 * map.size());
  for (std::size_t k = 0; k < map.size(); ++k) {
    const auto offset = static_cast<std::uint32_t>(out.size());
    for (std::size_t b = 0; b < 4; ++b)
      out[table_at + 4 * k + b] = static_cast<std::uint8_t>((offset >> (8 * b)) & 0xFF);
    PutText(out, map[k].name);
    for (const DraftConnection& c : map[k].connections) {
      Put16(out, c.neighbour);
      Put16(out, c.length);
      out.push_back(c.roadType);
      PutText(out, c.road);
    }
  }
  return true;
}

bool WriteDraftFile(const DraftMap& map, const std::string& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!EncodeDraft(map, bytes, error)) return false;
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) {
    error = "cannot create " + temp;
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    error = "cannot write " + path;
    return false;
  }
  return true;
}

void SortIntoIndexOrder(DraftMap& map) {
  std::vector<std::size_t> order(map.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return CompareIndexOrder(map[a].name, map[b].name) < 0;
  });
  // new_id[old index] = new PlaceId
  std::vector<std::uint16_t> new_id(map.size() + 1, 0);
  for (std::size_t k = 0; k < order.size(); ++k) new_id[order[k] + 1] = static_cast<std::uint16_t>(k + 1);
  DraftMap sorted;
  sorted.reserve(map.size());
  for (std::size_t old : order) {
    DraftPlace p = std::move(map[old]);
    for (DraftConnection& c : p.connections)
      if (c.neighbour >= 1 && c.neighbour <= map.size()) c.neighbour = new_id[c.neighbour];
    sorted.push_back(std::move(p));
  }
  map = std::move(sorted);
}

}  // namespace kw
