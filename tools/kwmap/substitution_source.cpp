/*
 * Parses substitution rules, lays them out in fixed columns and checks them against a map. Parsing
 * converts both halves of a line to CP437 before measuring or comparing them, and the other two
 * steps work on those bytes. The rule list is all that passes between the steps; the line number
 * kept in each rule lets the map check point back to the source.
 */
#include "kwmap/substitution_source.h"

#include <set>

#include "kwmap/text_lines.h"
#include "map/map_file.h"
#include "map/place_names.h"
#include "text/cp437.h"

namespace kw {
namespace {

constexpr std::size_t kColumns = 40;

bool Convert(std::string_view utf8, std::string& out) {
  bool complete = true;
  out = Utf8ToCp437(utf8, &complete);
  if (!complete) return false;
  // The cast matters: where char is signed, CP437 codes from 128 up would be negative and count as
  // control characters.
  for (char c : out)
    if (static_cast<unsigned char>(c) < 32 || c == '\x7F') return false;
  return true;
}

}  // namespace

bool ParseSubstitutionSource(std::string_view utf8, std::vector<SubstitutionRule>& rules, std::string& error) {
  rules.clear();
  std::set<std::string> typed_seen;
  TextLines lines(utf8);
  std::string_view line;
  while (lines.Next(line)) {
    if (line.empty() || line[0] == '#') continue;
    // Drops the rules gathered so far, so a failed parse leaves the list empty.
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lines.number()) + ": " + what;
      rules.clear();
      return false;
    };
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos)
      return fail("a rule is the typed text, one tab, the replacement");
    SubstitutionRule rule;
    rule.line = lines.number();
    if (!Convert(line.substr(0, tab), rule.typed) || !Convert(line.substr(tab + 1), rule.replacement))
      return fail("a character without a code page 437 code, or a control character");
    if (rule.typed.empty()) return fail("the typed text is empty");
    // Sizes are CP437 bytes, so "ü" counts once although it takes two bytes in UTF-8.
    if (rule.typed.size() > kColumns || rule.replacement.size() > kColumns)
      return fail("typed text and replacement have at most 40 characters each");
    if (rule.typed.front() == ' ' || rule.typed.back() == ' ' || (!rule.replacement.empty() && rule.replacement.back() == ' '))
      return fail("leading or trailing blanks would never match");
    if (!typed_seen.insert(rule.typed).second) return fail("a second rule for the same typed text");
    rules.push_back(std::move(rule));
  }
  return true;
}

std::string EncodeSubstitutionFile(const std::vector<SubstitutionRule>& rules) {
  std::string out;
  for (const SubstitutionRule& r : rules) {
    out += r.typed;
    // Needs typed text of at most 40 characters, as parsing ensures, or the unsigned difference
    // wraps. "Ulm" gets 37 blanks.
    out.append(kColumns - r.typed.size(), ' ');
    out += r.replacement;
    out += "\r\n";
  }
  return out;
}

std::string UnknownReplacement(const std::vector<SubstitutionRule>& rules, const DraftMap& map) {
  std::set<std::string> shown;
  for (const DraftPlace& p : map) shown.insert(DisplayName(p.name).str());
  for (const SubstitutionRule& r : rules)
    if (!shown.count(r.replacement))
      return "line " + std::to_string(r.line) + ": no place of the map is called " + Cp437ToUtf8Bytes(r.replacement);
  return {};
}

}  // namespace kw
