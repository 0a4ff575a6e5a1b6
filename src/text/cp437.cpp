/*
 * Converts text between UTF-8 and CP437 one character at a time. Towards CP437 each decoded code
 * point is looked up and dropped if it has no counterpart; towards UTF-8 each byte goes through a
 * table and AppendUtf8.
 */
#include "text/cp437.h"

namespace kw {

// Writes one to four bytes by the size of the code point. U+00E4 takes the two-byte branch: 0xE4
// >> 6 is 3, giving 0xC3, and the low six bits, 0x24, give 0xA4.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Utf8ToCp437(std::u8string_view text, bool* complete) {
  std::string out;
  out.reserve(text.size());
  bool all = true;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = DecodeUtf8(text, i);
    if (const auto c = UnicodeToCp437(cp)) {
      out.push_back(static_cast<char>(*c));
    } else {
      // The character leaves no placeholder in the output; `complete` is the only sign of the loss
      // and may be null.
      all = false;
    }
  }
  if (complete) *complete = all;
  return out;
}

std::string Utf8ToCp437(std::string_view utf8_bytes, bool* complete) {
  return Utf8ToCp437(
      std::u8string_view(reinterpret_cast<const char8_t*>(utf8_bytes.data()), utf8_bytes.size()),
      complete);
}

std::string Cp437ToUtf8Bytes(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (const char ch : cp437)
    AppendUtf8(out, kCp437ToUnicode[static_cast<unsigned char>(ch)]);
  return out;
}

std::u8string Cp437ToUtf8(std::string_view cp437) {
  const std::string bytes = Cp437ToUtf8Bytes(cp437);
  return std::u8string(reinterpret_cast<const char8_t*>(bytes.data()), bytes.size());
}

std::string Cp437TextToUtf8Bytes(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (const char ch : cp437) {
    const auto b = static_cast<unsigned char>(ch);
    // These four stay control characters, so line and page breaks survive; Cp437ToUtf8Bytes sends
    // them through the table like other bytes.
    if (b == '\r' || b == '\n' || b == '\t' || b == '\f')
      out.push_back(ch);
    else
      AppendUtf8(out, kCp437ToUnicode[b]);
  }
  return out;
}

}  // namespace kw
