// Arbitrary bytes as a coordinates file: the decoder must never read outside
// them, and every file it accepts must come out of the encoder byte for byte,
// with every position valid and printable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "map/place_coordinates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  kw::PlaceCoordinates c;
  std::string why;
  if (!kw::DecodeCoordinates(file, c, why)) {
    if (why.empty() || !c.empty()) std::abort();
    return 0;
  }
  const std::string again = kw::EncodeCoordinates(c);
  if (again.size() != file.size() || !std::equal(again.begin(), again.end(), file.begin(),
                                                 [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
    std::abort();
  for (const kw::GeoPosition& p : c.positions) {
    if (!kw::GeoPositionValid(p)) std::abort();
    if (kw::GeoDegreesText(p.lat).size() > 11 || kw::GeoDegreesText(p.lon).size() > 11) std::abort();
    const double d = kw::GeoDistanceKm(p, c.positions.front());
    if (!(d >= 0 && d <= 20038)) std::abort();
  }
  return 0;
}
