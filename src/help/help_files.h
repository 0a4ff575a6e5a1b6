// A set of help files: the sorted index of named pages (".IDX", records of
// 49 bytes) and the page texts (".HLP"), the lookup of a page by name, and
// the history of the pages the user has left. The program's own help and a
// map's place information use the same format; one pair is open at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "text/short_str.h"

namespace kw {

inline constexpr std::size_t kHelpRecordSize = 49;
inline constexpr std::size_t kMaxHelpName = 40;
inline constexpr std::size_t kHelpHistorySize = 20;
// A page is read up to its end byte, the end of the file, or this many bytes
// (a page that fits a window is a few kilobytes).
inline constexpr std::size_t kMaxHelpPageBytes = 64 * 1024;

// Whose files a help state has open. A missing page of the program's own
// help means the program and its help do not belong together, which ends
// the program; a map's information files come from other hands, so their
// faults are shown and the program goes on.
enum class HelpFileOwner : std::uint8_t {
  kProgram,
  kInformation,
};

// One index record. `record` is its number from 1 (the page number); 0 for
// the empty entry that a failed lookup gives.
struct HelpIndexEntry {
  ShortStr<kMaxHelpName> name;
  std::int32_t position = -1;  // byte offset in the .HLP; negative: no page
  std::uint8_t column = 0;     // inner left edge of the page window
  std::uint8_t row = 0;        // inner top edge
  std::uint8_t width = 0;      // inner columns
  std::uint8_t height = 0;     // inner rows
  std::uint32_t record = 0;

  bool HasPage() const { return position >= 0; }
};

// The 49 bytes of a record, and back.
HelpIndexEntry DecodeHelpRecord(std::string_view bytes);
std::string EncodeHelpRecord(const HelpIndexEntry& entry);

// Up to 20 page numbers, the newest last; a page pushed onto a full history
// drops the oldest.
class HelpHistory {
 public:
  void Push(std::uint32_t record);
  // The newest page, removed; nullopt when the history is empty.
  std::optional<std::uint32_t> Pop();
  void Clear() { count_ = 0; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Page i, 0 the oldest.
  std::uint32_t operator[](std::size_t i) const { return pages_[i]; }

 private:
  std::array<std::uint32_t, kHelpHistorySize> pages_{};
  std::size_t count_ = 0;
};

struct HelpState {
  // The current base name (".IDX" and ".HLP" are added). It is kept whole:
  // a directory path on this system is often longer than 80 characters.
  std::string baseName;
  HelpFileOwner owner = HelpFileOwner::kProgram;
  File index;
  File pages;
  std::uint64_t recordCount = 0;
  std::uint64_t pagesSize = 0;
  bool helpFilesMissing = false;
  HelpHistory history;
  // Set while the information index is open: F4 on a page then leaves the
  // viewer, back into the index.
  bool infoIndexOpen = false;
  // Opens the information index over the current files (F4 on a page);
  // empty while the program has none.
  std::function<void()> openInformationIndex;
};

// Opens base + ".IDX" and base + ".HLP" (read only, others may not write);
// sets helpFilesMissing when either cannot be opened. Remembers the base
// and the owner and empties the history.
void OpenHelpFiles(HelpState& help, std::string_view base, HelpFileOwner owner);
// Closes both files and clears helpFilesMissing.
void CloseHelpFiles(HelpState& help);

// Record number (1..recordCount) of the index; the empty entry when it
// cannot be read.
HelpIndexEntry ReadHelpRecord(HelpState& help, std::uint64_t record);

// The record for a name: a binary search over the index in the order of
// CompareCollated on lower-cased names; a name that is not found is tried
// again cut before its last "-" while it has one. The empty entry when
// nothing matches.
HelpIndexEntry FindHelpEntry(HelpState& help, std::string_view name, bool collationTieBreak = true);

// The search of FindHelpEntry over any index: `read` gives record 1..count
// (an entry with record 0 when it cannot be read).
HelpIndexEntry FindHelpRecord(std::uint64_t count, const std::function<HelpIndexEntry(std::uint64_t)>& read,
                              std::string_view name, bool collationTieBreak = true);

// False when the files are missing; else whether the name has a page.
bool HasHelpPage(HelpState& help, std::string_view name);

// The name of the newest history page, removed from the history; empty when
// the history is empty.
std::string PopLastHelpPage(HelpState& help);

// The bytes of the entry's page: from its position up to and including its
// end byte, or up to the end of the file (or kMaxHelpPageBytes). nullopt when
// the entry has no page or its position lies at or past the end of the file.
std::optional<std::string> ReadHelpPageBytes(HelpState& help, const HelpIndexEntry& entry);

}  // namespace kw
