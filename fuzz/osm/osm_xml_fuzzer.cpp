// The importer's XML reader over arbitrary bytes, cut into pieces of a size
// the first byte chooses: it reads the text or refuses it with a message,
// and the pieces change neither what it reads nor why it refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "kwmap/import/osm_xml.h"

namespace {

// What was read, as text, and the refusal if any.
class Transcript final : public kw::OsmXmlHandler {
 public:
  void Node(std::int64_t id, bool located, std::int32_t lat, std::int32_t lon,
            std::span<const kw::OsmXmlTag> tags) override {
    if (located && (lat < -900000000 || lat > 900000000 || lon < -1800000000 || lon > 1800000000)) std::abort();
    text += "n" + std::to_string(id) + (located ? "@" + std::to_string(lat) + "," + std::to_string(lon) : "");
    Tags(tags);
  }
  void Way(std::span<const std::int64_t> refs, std::span<const kw::OsmXmlTag> tags) override {
    text += "w";
    for (const std::int64_t r : refs) text += " " + std::to_string(r);
    Tags(tags);
  }
  std::string text;

 private:
  void Tags(std::span<const kw::OsmXmlTag> tags) {
    for (const kw::OsmXmlTag& t : tags) {
      if (t.key.size() > 1024 || t.value.size() > 1024) std::abort();
      text.append(t.key).append("=").append(t.value).append(";");
    }
    text += "\n";
  }
};

std::string Read(std::string_view bytes, std::size_t piece) {
  Transcript t;
  std::size_t at = 0;
  const kw::OsmXmlSource source = [&] {
    const std::string_view out = bytes.substr(at, piece);
    at += out.size();
    return std::string(out);
  };
  try {
    kw::ReadOsmXml(source, t);
  } catch (const kw::OsmXmlError& e) {
    const std::string_view what = e.what();
    if (what.empty()) std::abort();
    return "refused: " + std::string(what);
  }
  return t.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (Read(bytes, piece) != Read(bytes, bytes.size() + 1)) std::abort();
  return 0;
}
