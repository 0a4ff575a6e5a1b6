// Arbitrary bytes as a text substitution file: any line length, control
// bytes and missing line ends; the query stays a valid 40-character text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/short_str.h"
#include "search/substitution.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The query is taken from the file's own first line, so rules can match it.
  const std::string_view query = bytes.substr(0, std::min<size_t>(bytes.size(), 40));
  for (bool caseSensitive : {false, true}) {
    kw::ShortStr<40> q(query);
    kw::ApplySubstitutionText(bytes, q, caseSensitive);
    if (q.size() > 40) std::abort();
  }
  return 0;
}
