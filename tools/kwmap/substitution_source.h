// The text substitution file beside a map (".CHG"), made from a UTF-8 source
// of rules "typed<TAB>replacement": the file holds one rule a line in CP437,
// the typed text in columns 1..40 filled with blanks and the replacement from
// column 41, with DOS line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kwmap/map_draft.h"

namespace kw {

struct SubstitutionRule {
  std::string typed;        // CP437, 1..40 characters
  std::string replacement;  // CP437, 0..40 characters
  std::size_t line = 0;     // in the source
};

// Parses the source: blank lines and lines starting with '#' are skipped.
// False with "line N: ..." in `error` for a line outside the format.
bool ParseSubstitutionSource(std::string_view utf8, std::vector<SubstitutionRule>& rules, std::string& error);

// The bytes of the .CHG file.
std::string EncodeSubstitutionFile(const std::vector<SubstitutionRule>& rules);

// Every replacement must be the shown name of a place of `map`; returns the
// first rule that is not ("line N: ..."), or an empty text.
std::string UnknownReplacement(const std::vector<SubstitutionRule>& rules, const DraftMap& map);

}  // namespace kw
