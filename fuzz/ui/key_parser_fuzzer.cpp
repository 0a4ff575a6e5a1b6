// Random terminal bytes, split into reads at random times: the decoder must
// end every call, never report more items than bytes, and have nothing left
// once enough time has passed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "ui/terminal/key_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kw::KeyParser parser;
  std::vector<kw::ConsoleInput> out;
  std::int64_t now = 0;
  std::size_t pos = 0;
  while (pos < size) {
    // Each chunk starts with a control byte: low bits give the length of the
    // read, high bits the time that passes before it.
    const std::uint8_t ctl = data[pos++];
    const std::size_t len = std::min<std::size_t>(1 + (ctl & 0x0F), size - pos);
    now += (ctl >> 4) * 3;
    parser.Feed(std::string_view(reinterpret_cast<const char*>(data + pos), len), now);
    pos += len;
    parser.Decode(now, out);
    const int t = parser.TimeoutMs(now);
    if (t < -1 || t > kw::KeyParser::kEscDelayMs) std::abort();
  }
  now += kw::KeyParser::kEscDelayMs;
  parser.Decode(now, out);
  if (parser.Pending()) std::abort();
  if (out.size() > size) std::abort();
  for (const auto& in : out)
    if (in.kind == kw::ConsoleInput::Kind::kMouse && (in.x < 0 || in.y < 0)) std::abort();
  return 0;
}
