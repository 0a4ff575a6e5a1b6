/*
 * Finds a named page through a sorted index file and reads its text from a second file. Opening
 * the pair sets recordCount and pagesSize, which bound the later reads. A lookup reads one record
 * from disk per probe, and the position in the entry it returns tells ReadHelpPageBytes where to
 * start. The history holds bare record numbers, which mean something only for the index they came
 * from, so opening another pair empties it.
 */
#include "help/help_files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "help/help_page.h"
#include "text/text.h"

namespace kw {

namespace {

// 41, so the position fills bytes 41 to 44 and the four window bytes 45 to 48 complete the 49.
constexpr std::size_t kNameField = 1 + kMaxHelpName;  // length byte and characters

// Where char is signed, widening byte 0xC8 directly would give a negative number; this gives 200.
std::uint8_t Byte(char c) { return static_cast<std::uint8_t>(c); }

// Binary search over records numbered from 1; `lowered` must already be in lower case, as only the
// keys are converted here. With 5 records it probes 3, then 1 or 4.
bool RecordMatches(std::uint64_t count, const std::function<HelpIndexEntry(std::uint64_t)>& read,
                   std::string_view lowered, bool tieBreak, HelpIndexEntry& found) {
  if (count == 0) return false;
  std::int64_t lo = 1;
  std::int64_t hi = static_cast<std::int64_t>(count);
  while (lo <= hi) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    HelpIndexEntry entry = read(static_cast<std::uint64_t>(mid));
    // Without this key the search cannot choose a half, so one unreadable record ends it as not
    // found.
    if (entry.record == 0) return false;
    std::string key = entry.name.str();
    LowerCaseName(key);
    const int c = CompareCollated(lowered, key, tieBreak);
    if (c == 0) {
      found = entry;
      return true;
    }
    if (c > 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return false;
}

}  // namespace

// Too few bytes give the default entry, whose position of -1 means no page. The record number is
// not part of the bytes; ReadHelpRecord fills it in.
HelpIndexEntry DecodeHelpRecord(std::string_view bytes) {
  HelpIndexEntry e;
  if (bytes.size() < kHelpRecordSize) return e;
  // A length byte of 200 is cut to 40, so the name cannot run into the position field.
  const std::size_t length = std::min<std::size_t>(Byte(bytes[0]), kMaxHelpName);
  e.name.assign(bytes.substr(1, length));
  const std::uint32_t pos = static_cast<std::uint32_t>(Byte(bytes[kNameField])) |
                            static_cast<std::uint32_t>(Byte(bytes[kNameField + 1])) << 8 |
                            static_cast<std::uint32_t>(Byte(bytes[kNameField + 2])) << 16 |
                            static_cast<std::uint32_t>(Byte(bytes[kNameField + 3])) << 24;
  // Low byte first: 10 27 00 00 (hex) is offset 10000, and FF FF FF FF becomes -1, no page.
  e.position = static_cast<std::int32_t>(pos);
  e.column = Byte(bytes[45]);
  e.row = Byte(bytes[46]);
  e.width = Byte(bytes[47]);
  e.height = Byte(bytes[48]);
  return e;
}

// Bytes after a short name stay zero. entry.record is not written, since a record's place in the
// file gives its number.
std::string EncodeHelpRecord(const HelpIndexEntry& entry) {
  std::string out(kHelpRecordSize, '\0');
  out[0] = static_cast<char>(entry.name.size());
  std::copy_n(entry.name.data(), entry.name.size(), out.begin() + 1);
  const auto pos = static_cast<std::uint32_t>(entry.position);
  for (int i = 0; i < 4; ++i) out[kNameField + static_cast<std::size_t>(i)] = static_cast<char>((pos >> (8 * i)) & 0xFF);
  out[45] = static_cast<char>(entry.column);
  out[46] = static_cast<char>(entry.row);
  out[47] = static_cast<char>(entry.width);
  out[48] = static_cast<char>(entry.height);
  return out;
}

void HelpHistory::Push(std::uint32_t record) {
  if (count_ == kHelpHistorySize) {
    // Moves the 19 newer pages down one slot, which frees the last slot for the new one.
    std::copy(pages_.begin() + 1, pages_.end(), pages_.begin());
    --count_;
  }
  pages_[count_++] = record;
}

std::optional<std::uint32_t> HelpHistory::Pop() {
  if (count_ == 0) return std::nullopt;
  return pages_[--count_];
}

void OpenHelpFiles(HelpState& help, std::string_view base, HelpFileOwner owner) {
  help.index.Close();
  help.pages.Close();
  help.baseName = std::string(base);
  help.owner = owner;
  help.history.Clear();
  help.recordCount = 0;
  help.pagesSize = 0;
  // The page file is tried only after the index has opened.
  const bool opened = help.index.Open(help.baseName + ".IDX", FileShare::kReadOnlyDenyWrite) == FileStatus::kOk &&
                      help.pages.Open(help.baseName + ".HLP", FileShare::kReadOnlyDenyWrite) == FileStatus::kOk;
  const auto indexSize = opened ? help.index.Size() : std::nullopt;
  const auto pagesSize = opened ? help.pages.Size() : std::nullopt;
  // A file whose size cannot be read counts as missing too, and both are then closed so that no
  // half pair stays open.
  help.helpFilesMissing = !indexSize || !pagesSize;
  if (help.helpFilesMissing) {
    help.index.Close();
    help.pages.Close();
    return;
  }
  // Record numbers are 32-bit; an index beyond that is read as far as they go.
  help.recordCount = std::min<std::uint64_t>(*indexSize / kHelpRecordSize, UINT32_MAX);
  help.pagesSize = *pagesSize;
}

void CloseHelpFiles(HelpState& help) {
  help.index.Close();
  help.pages.Close();
  help.recordCount = 0;
  help.pagesSize = 0;
  help.helpFilesMissing = false;
}

HelpIndexEntry ReadHelpRecord(HelpState& help, std::uint64_t record) {
  if (record == 0 || record > help.recordCount || !help.index.IsOpen()) return {};
  std::array<std::byte, kHelpRecordSize> buf{};
  // Record 3 starts at byte 98. A short read gives the empty entry, not a partly filled one.
  if (help.index.ReadAt((record - 1) * kHelpRecordSize, buf) != static_cast<std::ptrdiff_t>(buf.size())) return {};
  HelpIndexEntry e = DecodeHelpRecord(std::string_view(reinterpret_cast<const char*>(buf.data()), buf.size()));
  e.record = static_cast<std::uint32_t>(record);
  return e;
}

// The name is first cut to 40 characters, the most a record can hold. "a-b-c" is tried as "a-b-c",
// "a-b" and "a"; each cut shortens the name, so the loop ends.
HelpIndexEntry FindHelpRecord(std::uint64_t count, const std::function<HelpIndexEntry(std::uint64_t)>& read,
                              std::string_view name, bool collationTieBreak) {
  std::string t(name.substr(0, kMaxHelpName));
  LowerCaseName(t);
  for (;;) {
    HelpIndexEntry found;
    // The first matching record wins even if it has no page; shorter names are then not tried.
    if (RecordMatches(count, read, t, collationTieBreak, found)) return found;
    const std::size_t dash = t.rfind('-');
    if (dash == std::string::npos) return {};
    t.resize(dash);
  }
}

HelpIndexEntry FindHelpEntry(HelpState& help, std::string_view name, bool collationTieBreak) {
  return FindHelpRecord(
      help.recordCount, [&help](std::uint64_t record) { return ReadHelpRecord(help, record); }, name,
      collationTieBreak);
}

bool HasHelpPage(HelpState& help, std::string_view name) {
  if (help.helpFilesMissing) return false;
  return FindHelpEntry(help, name).HasPage();
}

// The page leaves the history even when its record can no longer be read; the result is then
// empty, as for an empty history.
std::string PopLastHelpPage(HelpState& help) {
  const auto record = help.history.Pop();
  if (!record) return {};
  return ReadHelpRecord(help, *record).name.str();
}

std::optional<std::string> ReadHelpPageBytes(HelpState& help, const HelpIndexEntry& entry) {
  if (!entry.HasPage() || !help.pages.IsOpen()) return std::nullopt;
  const auto start = static_cast<std::uint64_t>(entry.position);
  if (start >= help.pagesSize) return std::nullopt;
  std::string out;
  std::array<std::byte, 4096> buf{};
  std::uint64_t at = start;
  while (out.size() < kMaxHelpPageBytes) {
    // The last read shrinks so that the result cannot exceed kMaxHelpPageBytes.
    const std::size_t want = std::min(buf.size(), kMaxHelpPageBytes - out.size());
    const std::ptrdiff_t got = help.pages.ReadAt(at, std::span(buf.data(), want));
    // End of file and a read error both stop here, and the bytes gathered so far, possibly none,
    // are returned.
    if (got <= 0) break;
    const auto* chars = reinterpret_cast<const char*>(buf.data());
    // Searches only the bytes just read, as the rest of buf may hold data from an earlier read.
    const auto* end = static_cast<const char*>(std::memchr(chars, helpbyte::kEndOfPage, static_cast<std::size_t>(got)));
    if (end) {
      // The end byte is kept because ReadHelpPage sets `ended` only when it meets it.
      out.append(chars, static_cast<std::size_t>(end - chars) + 1);
      break;
    }
    out.append(chars, static_cast<std::size_t>(got));
    at += static_cast<std::uint64_t>(got);
  }
  return out;
}

}  // namespace kw
