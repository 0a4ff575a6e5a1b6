#include "search/substitution.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include "text/cp437.h"

#include "platform/file.h"
#include "map/place_names.h"

namespace kw {
namespace {

constexpr char kCtrlZ = 0x1A;

// Splits a byte stream into lines and applies each line as a rule. Only the
// first 80 characters of a line are kept; the rest up to the line end is
// skipped, so lines of any length cost no memory.
class RuleReader {
 public:
  RuleReader(ShortStr<kMaxPlaceName>& query, bool caseSensitive) : query_(query), caseSensitive_(caseSensitive) {}

  // Feeds the next piece of the file; returns false once a Ctrl+Z has ended it.
  bool Feed(std::string_view bytes) {
    for (char c : bytes) {
      if (ended_) return false;
      if (c == kCtrlZ) {
        Finish();
        return false;
      }
      if (c == '\n' && afterCr_) {
        afterCr_ = false;
        continue;
      }
      afterCr_ = c == '\r';
      if (c == '\r' || c == '\n') {
        ApplyLine();
        continue;
      }
      if (len_ < line_.size()) line_[len_++] = c;
      pending_ = true;
    }
    return true;
  }

  // The end of the file: a last line without a line end still counts.
  void Finish() {
    if (ended_) return;
    if (pending_) ApplyLine();
    ended_ = true;
  }

 private:
  void ApplyLine() {
    const std::size_t len = len_;
    len_ = 0;
    pending_ = false;
    if (len < kSubstitutionKeyColumns) return;
    if (!caseSensitive_)
      for (std::size_t i = 0; i < len; ++i) line_[i] = LowerCaseChar(line_[i]);
    const std::string_view line(line_.data(), len);
    std::array<char, kSubstitutionKeyColumns> probe;
    probe.fill(' ');
    const std::string_view q = query_.view();
    for (std::size_t i = 0; i < q.size() && i < probe.size(); ++i) probe[i] = q[i];
    const std::string_view key = line.substr(0, kSubstitutionKeyColumns);
    // Without the tie-break a rule matches whatever the case and accents.
    if (CompareIndexNames(key, std::string_view(probe.data(), probe.size()), false) == 0)
      query_.assign(line.substr(kSubstitutionKeyColumns));
  }

  ShortStr<kMaxPlaceName>& query_;
  bool caseSensitive_;
  std::array<char, kSubstitutionLineColumns> line_{};
  std::size_t len_ = 0;
  bool pending_ = false;
  bool afterCr_ = false;
  bool ended_ = false;
};

}  // namespace

void ApplySubstitutionText(std::string_view contents, ShortStr<kMaxPlaceName>& query, bool caseSensitive) {
  RuleReader reader(query, caseSensitive);
  reader.Feed(contents);
  reader.Finish();
}

bool ApplySubstitutionFile(const std::string& path, ShortStr<kMaxPlaceName>& query, bool caseSensitive) {
  if (path.empty()) return false;
  File file;
  if (file.Open(path, FileShare::kReadOnlyDenyWrite) != FileStatus::kOk) return false;
  const std::optional<std::uint64_t> size = file.Size();
  if (!size || *size > kMaxSubstitutionFileBytes) return false;
  RuleReader reader(query, caseSensitive);
  std::array<std::byte, 4096> buf;
  for (;;) {
    const std::ptrdiff_t n = file.Read(buf);
    // A read error ends the rules like the end of the file would.
    if (n <= 0) break;
    const std::string_view piece(reinterpret_cast<const char*>(buf.data()), static_cast<std::size_t>(n));
    if (!reader.Feed(piece)) break;
  }
  reader.Finish();
  return true;
}

SubstitutionLoad LoadSubstitutionRules(File& file, SubstitutionRules& rules) {
  rules.text.clear();
  if (!file.IsOpen()) return SubstitutionLoad::kNoFile;
  const std::optional<std::uint64_t> size = file.Size();
  if (!size) return SubstitutionLoad::kUnreadable;
  if (*size > kMaxSubstitutionFileBytes) return SubstitutionLoad::kTooLarge;
  std::string text(static_cast<std::size_t>(*size), '\0');
  const std::ptrdiff_t n = file.ReadAt(0, std::as_writable_bytes(std::span(text.data(), text.size())));
  if (n < 0) return SubstitutionLoad::kUnreadable;
  text.resize(static_cast<std::size_t>(n));
  rules.text = std::move(text);
  return SubstitutionLoad::kLoaded;
}

std::string SubstitutionTooLargeText(std::string_view path) {
  return "Die Ersetzungsdatei " + std::string(path) + std::string(u8" ist größer als 4 MB und bleibt unbenutzt."_cp);
}

void SubstitutionSource::Apply(ShortStr<kMaxPlaceName>& query, bool caseSensitive) const {
  if (rules_ != nullptr)
    ApplySubstitutionText(rules_->text, query, caseSensitive);
  else
    ApplySubstitutionFile(path_, query, caseSensitive);
}

std::string SubstitutionFileName(std::string_view mapBaseName) {
  std::string name(mapBaseName);
  name += ".CHG";
  return name;
}

}  // namespace kw
