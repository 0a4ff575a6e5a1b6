// The text substitution file beside the map (base name + ".CHG"): fixed-column
// rules that rewrite a typed place name before it is searched. Columns 1..40
// hold the text to replace (blank-filled), columns 41..80 the replacement;
// anything beyond column 80 is ignored. Lines end with CR LF or LF, a Ctrl+Z
// ends the file. The program reads the file once when it loads the map
// (LoadSubstitutionRules), with a size limit; only read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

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

// The same for the file at `path`, read in pieces so that any line length is
// handled. A missing, unreadable or too large file (above
// kMaxSubstitutionFileBytes) changes nothing; returns whether the file was read.
bool ApplySubstitutionFile(const std::string& path, ShortStr<kMaxPlaceName>& query, bool caseSensitive);

// Largest substitution file taken: some 50,000 rules, far more than any map
// needs; a larger file (a damaged or sparse one) is not read at all.
inline constexpr std::uint64_t kMaxSubstitutionFileBytes = std::uint64_t{4} << 20;

// The rules of a map's substitution file, read once when the map is loaded.
struct SubstitutionRules {
  std::string text;  // the file's bytes; empty: no rules
};

enum class SubstitutionLoad : std::uint8_t {
  kLoaded,
  kNoFile,      // the map has none (the file is not open)
  kTooLarge,    // above kMaxSubstitutionFileBytes: no rules
  kUnreadable,  // a read error: no rules
};

// Reads the rules from the open file (from its start); `rules` is emptied first.
SubstitutionLoad LoadSubstitutionRules(File& file, SubstitutionRules& rules);

// The message for a substitution file that is too large to be used (CP437).
std::string SubstitutionTooLargeText(std::string_view path);

// Where the rules of a search come from: the rules read when the map was
// loaded, or a file read at each use (the tools' and tests' way; an empty
// path means no file).
class SubstitutionSource {
 public:
  SubstitutionSource() = default;
  SubstitutionSource(std::string path) : path_(std::move(path)) {}  // NOLINT: a path converts
  SubstitutionSource(const char* path) : path_(path) {}             // NOLINT
  explicit SubstitutionSource(const SubstitutionRules& rules) : rules_(&rules) {}
  void Apply(ShortStr<kMaxPlaceName>& query, bool caseSensitive) const;

 private:
  std::string path_;
  const SubstitutionRules* rules_ = nullptr;
};

// The substitution file of a map: its base name with ".CHG".
std::string SubstitutionFileName(std::string_view mapBaseName);

}  // namespace kw
