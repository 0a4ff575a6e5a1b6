// Reading a .MAP file's bytes without trusting them: every fault against the
// format and its rules is collected instead of stopping the program, so
// `kwmap check` can list them and `kwmap dump` can refuse a broken file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kwmap/map_draft.h"

namespace kw {

struct MapCheckReport {
  // Faults against the format: a map with any is outside what the program
  // reads safely or in the right order.
  std::vector<std::string> faults;
  // Observations that are allowed by the format.
  std::vector<std::string> notices;
  // True when every record could be taken apart, so `map` holds all places.
  bool decoded = false;
  DraftMap map;
  std::size_t connections = 0;
  std::size_t oneWay = 0;          // connections without a way back
  std::size_t reachableByCar = 0;  // from place 1, road types 0..25
};

// Decodes and checks the bytes of a map file. Names in the messages are
// UTF-8.
MapCheckReport CheckMapBytes(const std::vector<std::uint8_t>& bytes);

// Reads a whole file; false with the reason in `error` when it cannot be read
// or is larger than `limit` bytes.
bool ReadWholeFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out,
                   std::string& error);

}  // namespace kw
