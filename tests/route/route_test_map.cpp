/*
 * Turns road lists into drafts and back, and keeps a draft's map file open for the lifetime of a
 * test object. Setup stops at the first failing step and leaves ok_ false.
 */
#include "route_test_map.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace kw::test {

DraftMap DraftFromRoads(std::size_t placeCount, const std::vector<Road>& roads) {
  DraftMap draft(placeCount);
  for (std::size_t i = 0; i < placeCount; ++i) {
    // Zero-padded numbers keep the names in index order.
    std::string number = std::to_string(i + 1);
    // Place 12 becomes "Ort 00012". The min keeps the unsigned subtraction from wrapping once a
    // number has six digits.
    draft[i].name = "Ort " + std::string(5 - std::min<std::size_t>(5, number.size()), '0') + number;
  }
  for (const Road& r : roads) {
    // Place numbers start at 1, so `from` must lie in 1 to placeCount.
    draft[r.from - 1u].connections.push_back(DraftConnection{r.to, r.length, r.roadType, "B" + std::to_string(r.roadType)});
  }
  return draft;
}

std::vector<Road> RoadsOfDraft(const DraftMap& draft) {
  std::vector<Road> roads;
  for (std::size_t i = 0; i < draft.size(); ++i) {
    for (const DraftConnection& c : draft[i].connections) {
      roads.push_back(Road{static_cast<PlaceId>(i + 1), c.neighbour, c.length, c.roadType});
    }
  }
  return roads;
}

TestMap::TestMap(const DraftMap& draft) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kwroute.XXXXXX").string();
  // mkdtemp writes the final name into pattern itself.
  if (mkdtemp(pattern.data()) == nullptr) {
    error_ = "cannot create a temporary directory";
    return;
  }
  // Set before the file is written, so the destructor also removes the directory after a failed
  // write.
  dir_ = pattern;
  const std::string base = dir_ + "/TEST";
  if (!WriteDraftFile(draft, base + ".MAP", error_)) return;
  if (OpenMapFile(map_, base) != MapOpenStatus::kOk) {
    error_ = "cannot open " + base + ".MAP";
    return;
  }
  LoadMapIndex(map_);
  ok_ = true;
}

TestMap::~TestMap() {
  FreeMapTables(map_);
  CloseMapFile(map_);
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

}  // namespace kw::test
