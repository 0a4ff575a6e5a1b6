// The information pages of the bundled map: one help page per town of the
// place list with at least 20,000 inhabitants, named as the place on the map
// the same list makes, with its country, its Land, Bundesland or canton, its
// population, its position and links to the nearest towns that have a page.
// The result is help source (docs/help-source-format.md) for kwhelp.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kw {

inline constexpr long kInformationMinPopulation = 20000;
// Links to this many nearest towns with a page.
inline constexpr std::size_t kInformationNeighbours = 4;

// The full German name of a first-level division in GeoNames (country code
// and admin1 code, e.g. "DE" "02" -> "Bayern", "CH" "ZH" -> "Zürich"),
// UTF-8; empty for a code the table does not hold.
std::string_view Admin1Name(std::string_view country, std::string_view code);

// "Deutschland", "Österreich", "Schweiz"; empty for another code.
std::string_view CountryName(std::string_view country);

struct DachInfoStats {
  std::size_t pages = 0;
  // Towns large enough that are not places of their own on the map (city
  // districts merged into their city).
  std::size_t districtsLeftOut = 0;
};

// The help source (UTF-8) for the place list `tsv` (the format of
// GenerateDachDraft). False with the reason in `error`.
bool GenerateDachInformation(std::string_view tsv, std::string& source, DachInfoStats& stats, std::string& error);

}  // namespace kw
