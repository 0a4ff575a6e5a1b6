// Arbitrary text as a printer code field: the code has at most four
// characters and is empty only for an empty text; its text form has at most
// 15 characters of digits and commas and gives the same code again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/ui/printer_dialog.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kw::ShortStr<4> code = kw::ParsePrinterCode(text);
  Check(code.size() <= 4);
  const std::string shown = kw::FormatPrinterCode(code);
  Check(shown.size() <= 15);
  Check(kw::ParsePrinterCode(shown) == code);
  for (char c : shown) Check((c >= '0' && c <= '9') || c == ',');
  Check(text.empty() == code.empty());
  return 0;
}
