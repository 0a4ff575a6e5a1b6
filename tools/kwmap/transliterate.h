// Names from map sources in code page 437: characters the code page lacks
// are written as near as it allows instead of being dropped.
#pragma once

#include <string>
#include <string_view>

namespace kw {

// UTF-8 to CP437: typographic quotes and apostrophes become ' and ", dashes
// and the minus sign '-', the ellipsis "...", spaces of any width a blank;
// Latin letters without a CP437 code their base letter (Ł l, ő o, ș s; œ oe,
// þ th); invisible characters (zero-width, byte order mark) go. What is
// still without a code is dropped. Control characters are kept for the
// caller to judge.
std::string TransliterateToCp437(std::string_view utf8);

}  // namespace kw
