// Arbitrary bytes as a configuration record, as settings records and as
// Real48 numbers: decoding never reads outside its input, every decoded
// record encodes back to the size of its layout, and a decoded record read
// again from its own encoding is the same record.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "settings/config_file.h"
#include "text/real48.h"
#include "settings/settings.h"

namespace {

template <std::size_t N>
std::array<std::uint8_t, N> Padded(const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, N> a{};
  std::memcpy(a.data(), data, std::min(size, N));
  return a;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto record = Padded<kw::kConfigRecordSize>(data, size);
  kw::ConfigRecord decoded;
  kw::DecodeConfigRecord(record, decoded);
  std::array<std::uint8_t, kw::kConfigRecordSize> encoded{};
  kw::EncodeConfigRecord(decoded, encoded);
  kw::ConfigRecord again;
  kw::DecodeConfigRecord(encoded, again);
  Check(again.mapBaseName == decoded.mapBaseName);
  Check(again.settings.speeds == decoded.settings.speeds);
  Check(again.settings.pauses == decoded.settings.pauses);
  Check(again.settings.costs == decoded.settings.costs);
  Check(again.settings.printer == decoded.settings.printer);
  Check(again.settings.placeKeys == decoded.settings.placeKeys);
  Check(again.settings.columns == decoded.settings.columns);
  Check(again.settings.windows == decoded.settings.windows);
  Check(again.settings.search == decoded.settings.search);
  Check(again.settings.output == decoded.settings.output);

  for (std::size_t at = 0; at + 6 <= std::min<std::size_t>(size, 600); at += 6) {
    kw::Real48 r;
    std::memcpy(r.bytes.data(), data + at, 6);
    const double v = r.ToDouble();
    Check(std::isfinite(v));
    kw::Real48 back;
    Check(kw::Real48::Encode(v, back));
    Check(r.IsZero() ? back.IsZero() : back == r);
  }
  if (size >= 8) {
    double d;
    std::memcpy(&d, data, sizeof d);
    kw::Real48 r;
    kw::Real48::Encode(d, r);
    Check(std::isfinite(r.ToDouble()));
  }
  return 0;
}
