// A reader of OSM XML made for the import: it reads the nodes (id,
// position, tags) and ways (node references, tags) of an extract in one pass
// over its text, on the calling thread, piece by piece as the text is
// unpacked, and skips relations, bounds, changesets and whatever else an
// extract holds. It takes the XML that OSM writes: the declaration, comments,
// attributes in either quote, the five named entities and character
// references, UTF-8 (or ISO-8859-1 or US-ASCII when declared so). What it
// does not take it refuses with the line and what is wrong: damaged or
// truncated markup, a root element other than <osm> or <osmChange> of
// version 0.6, elements where OSM has none, entity declarations, bad UTF-8,
// and coordinates that are no plain numbers within range.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kw {

// One tag of a node or way; the views last as long as the call they come in.
struct OsmXmlTag {
  std::string_view key;
  std::string_view value;
};

// What the reader finds, in the order of the text. Positions in 10^-7
// degrees, converted from the text exactly as libosmium converts them.
class OsmXmlHandler {
 public:
  virtual ~OsmXmlHandler() = default;
  // `located`: the node has both coordinates (always within range).
  virtual void Node(std::int64_t id, bool located, std::int32_t lat, std::int32_t lon,
                    std::span<const OsmXmlTag> tags) = 0;
  virtual void Way(std::span<const std::int64_t> nodeRefs, std::span<const OsmXmlTag> tags) = 0;
};

// A fault of the text: "line N: what is wrong", or the coordinate refused.
class OsmXmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of the extract, the next piece each call, empty at its end.
using OsmXmlSource = std::function<std::string()>;

// Reads the whole text; after each piece `afterPiece` (when set) is called.
// Throws OsmXmlError at the first fault, and passes on what the source and
// the handler throw.
void ReadOsmXml(const OsmXmlSource& source, OsmXmlHandler& handler, const std::function<void()>& afterPiece = {});

// The message of a refused coordinate begins with this.
inline constexpr std::string_view kOsmBadCoordinate = "the extract has a coordinate that is no number within range: ";

}  // namespace kw
