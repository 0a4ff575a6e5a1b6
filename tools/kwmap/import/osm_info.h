// The information files of an imported map: a help page for every place of
// the map that stands for a named place node whose tags carry facts
// (population, elevation, postal code, municipality, Wikidata, Wikipedia),
// written as help source and compiled and checked as the program's help is.
#pragma once

#include <cstddef>
#include <string>

#include "kwmap/import/osm_import.h"
#include "kwmap/map_draft.h"

namespace kw {

// The help source (UTF-8) of the pages; `pages` is how many there are.
std::string OsmInformationSource(const OsmImportResult& result, std::size_t& pages);

// Adds BASE.HLP and BASE.IDX beside the map at `mapPath` (BASE: the path
// without its ".MAP") to the files replaced with the map, or names an old pair
// there as stale when the map has no page. False with the reason in `error`
// when the pages fail the help checks.
bool AddOsmInformationFiles(const OsmImportResult& result, const std::string& mapPath, MapSideFiles& sides,
                            std::size_t& pages, std::string& error);

// Writes BASE.IDX and BASE.HLP beside the map at `mapPath` (BASE: the path
// without its ".MAP"), or removes an old pair there when the map has no
// page. False with the reason in `error` when the pages fail the help checks
// or the files cannot be written.
bool WriteOsmInformationFiles(const OsmImportResult& result, const std::string& mapPath, std::size_t& pages,
                              std::string& error);

}  // namespace kw
