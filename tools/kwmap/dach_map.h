// The bundled map of Germany, Austria and Switzerland: the real towns of the
// place list with a generated road network (motorway corridors between the
// large cities, major, country and minor roads between neighbouring towns,
// border crossings, ferries). Deterministic: the same list gives the same map.
#pragma once

#include <string>
#include <string_view>

#include "kwmap/map_draft.h"

namespace kw {

struct DachStats {
  std::size_t rows = 0;          // data rows of the place list
  std::size_t mergedDistricts = 0;
  std::size_t towns = 0;         // places taken from the list
  std::size_t extraPlaces = 0;   // ports and stations the list lacks
  std::size_t junctions = 0;     // motorway junction places
  std::size_t borderCrossings = 0;
  std::size_t townParts = 0;     // '$' places added for towns that need more than 4 roads
  std::size_t connections = 0;
};

// Builds the draft (in index order) from the UTF-8 text of the place list
// (tab-separated: geonameid, name, country, feature code, admin1, population,
// latitude, longitude, one header line). False with the reason in `error`
// (the line number for a malformed row).
bool GenerateDachDraft(std::string_view tsv, DraftMap& out, DachStats& stats, std::string& error);

// A name of the place list (UTF-8) in code page 437, as the map stores it
// before its distinguishing addition: characters the code page lacks are
// written as German spelling does.
std::string DachNameToCp437(std::string_view utf8);

}  // namespace kw
