// Maps for the route tests: a draft of places and connections is written to a
// file in a private temporary directory and opened and indexed like the real
// map, so the search reads it through the same reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kwmap/map_draft.h"
#include "map/map_file.h"

namespace kw::test {

// A one-way connection of a test graph.
struct Road {
  PlaceId from = 0;
  PlaceId to = 0;
  std::uint16_t length = 0;
  RoadType roadType = 0;
};

// A draft of `placeCount` places named so that they are in index order, with
// the roads stored at their `from` places in the order given.
DraftMap DraftFromRoads(std::size_t placeCount, const std::vector<Road>& roads);

// Every connection of a draft as roads.
std::vector<Road> RoadsOfDraft(const DraftMap& draft);

class TestMap {
 public:
  explicit TestMap(const DraftMap& draft);
  TestMap(std::size_t placeCount, const std::vector<Road>& roads) : TestMap(DraftFromRoads(placeCount, roads)) {}
  ~TestMap();
  TestMap(const TestMap&) = delete;
  TestMap& operator=(const TestMap&) = delete;

  MapFile& map() { return map_; }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  std::string dir_;
  MapFile map_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace kw::test
