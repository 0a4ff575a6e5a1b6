// Synthetic maps for tests and benchmarks: any number of places up to the
// format's limit, made deterministically from a seed. The places are scattered
// over a plane and joined into one network with two to four connections each,
// in which every place is reachable by car from every other, with a realistic
// mix of road types (motorways between the larger places, major and minor
// roads, town passages, a few one-way roads, ferries, cycle paths, footpaths
// and closed roads). Names are invented, unique, and include '$' groups,
// signposted '+' places and junction and border-crossing names, so that index
// order and the display rules are exercised.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kwmap/map_draft.h"

namespace kw {

struct SyntheticMapOptions {
  std::uint64_t seed = 1;
  std::size_t placeCount = 1000;  // 1 .. 16383
  // Share of connections stored in one direction only (0 .. 1).
  double oneWayShare = 0.02;
};

// The draft in index order (places numbered as the file stores them). The
// same options always give the same draft. A place count of 0 or above 16383
// gives an empty draft.
DraftMap GenerateSyntheticDraft(const SyntheticMapOptions& options);

// The .MAP bytes of the draft above; false only for a place count outside
// 1 .. 16383.
bool GenerateSyntheticMap(const SyntheticMapOptions& options, std::vector<std::uint8_t>& out);

// Writes the synthetic map to `path`; false with the reason in `error`.
bool WriteSyntheticMap(const SyntheticMapOptions& options, const std::string& path,
                       std::string& error);

}  // namespace kw
