// The text substitution file beside the map (base name + ".CHG"): fixed-column
// rules that rewrite a typed place name before it is searched. Columns 1..40
// hold the text to replace (blank-filled), columns 41..80 the replacement;
// anything beyond column 80 is ignored. Lines end with CR LF or LF, a Ctrl+Z
// ends the file. The file is read afresh for every selection and only read.
#pragma once

#include <string>
#include <string_view>

#include "text/short_str.h"
#include "text/text.h"

namespace kw {

inline constexpr std::size_t kSubstitutionKeyColumns = 40;
inline constexpr std::size_t kSubstitutionLineColumns = 80;

// Applies every rule of `contents` in file order to `query` (at most 40
// characters, lower-cased by the caller unless caseSensitive). Rules compare
// by index order without the collation tie-break, so case and accents do not
// count; a later rule sees the result of an earlier one.
void ApplySubstitutionText(std::string_view contents, ShortStr<kMaxPlaceName>& query, bool caseSensitive);

// The same for the file at `path`, read in pieces so that any file size and
// line length is handled. A missing or unreadable file changes nothing;
// returns whether the file was read.
bool ApplySubstitutionFile(const std::string& path, ShortStr<kMaxPlaceName>& query, bool caseSensitive);

// The substitution file of a map: its base name with ".CHG".
std::string SubstitutionFileName(std::string_view mapBaseName);

}  // namespace kw
