/*
 * Reads directories into entries and runs the scrolling list that shows them. AddFileList copies
 * the caller's record, completes its path and width, and has FillFileList read the entries, reset
 * the selection and draw; the control is linked afterwards. FileListEnter changes the path and
 * goes through the same fill, so a new directory starts at entry 1. For keys, ScrollFileList works
 * on a FileListView copy and FileListScroll writes the result back, which keeps the arithmetic
 * apart from the drawing. Entry numbers count from 1, so the vector index is one less, and the
 * control's width holds its number of entry rows, not columns.
 */
#include "ui/filelist.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/path.h"
#include "text/cp437.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw {

namespace {

std::string RightAligned(std::string_view digits, std::size_t width) {
  if (digits.size() >= width) return std::string(digits);
  return std::string(width - digits.size(), ' ') + std::string(digits);
}

std::string TwoDigits(int v) { return RightAligned(std::to_string(v), 2); }

std::string SizeText(std::uint64_t size) {
  std::string text = std::to_string(size);
  // The column holds nine digits; bigger files are shown in kilobytes.
  if (text.size() > 9) text = std::to_string(size / 1024) + "K";
  // The letter takes one of the nine places, so megabytes start once the kilobyte number has nine
  // digits. 1000000000 bytes still become 976562K.
  if (text.size() > 9) text = std::to_string(size / (1024 * 1024)) + "M";
  return RightAligned(text, 9);
}

// If localtime_r fails the stamp stays all zero, and the row then shows zeros for date and time.
FileStamp StampOf(const std::filesystem::file_time_type& t) {
  FileStamp stamp;
  const auto sys = std::chrono::file_clock::to_sys(t);
  const std::time_t tt = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys));
  std::tm local{};
  if (localtime_r(&tt, &local) == nullptr) return stamp;
  stamp.year = local.tm_year + 1900;
  stamp.month = local.tm_mon + 1;
  stamp.day = local.tm_mday;
  stamp.hour = local.tm_hour;
  stamp.minute = local.tm_min;
  return stamp;
}

// Compares as unsigned so that CP437 letters above 127 sort after ASCII whether or not char is
// signed. "../" gets no special place: a directory starting with "!" (0x21) sorts before it.
void SortByName(std::vector<FileEntry>& group) {
  std::sort(group.begin(), group.end(), [](const FileEntry& a, const FileEntry& b) {
    return std::lexicographical_compare(
        a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
  });
}

// Brings both forms of an extended key to the one with low byte 0xE0: 0x4800 and 0x48E0 both give
// 0x48E0. A key with another low byte, such as a typed character, gives 0.
std::uint16_t ScrollForm(std::uint16_t key) {
  const unsigned low = key & 0xFFu;
  if (low != 0 && low != 0xE0) return 0;
  return static_cast<std::uint16_t>((key & 0xFF00u) | 0xE0u);
}

}  // namespace

// File system errors arrive as error codes, not exceptions, so a bad entry costs only itself, its
// stamp or its size and not the whole listing.
std::vector<FileEntry> ReadFileEntries(std::string_view path, std::string_view pattern,
                                       std::uint8_t flags) {
  namespace fs = std::filesystem;
  std::vector<FileEntry> dirs;
  std::vector<FileEntry> files;
  const fs::path dir(Cp437ToUtf8Bytes(path));
  std::error_code ec;
  // Compares the directories themselves rather than their spelling, so "/usr/../" counts as the
  // root too. A failed comparison counts as not the root.
  const bool isRoot = fs::equivalent(dir, dir.root_path(), ec) && !ec;

  // Added before the entries are read, so an existing directory whose contents cannot be listed
  // still offers the way up.
  if ((flags & kFileListDirs) && !isRoot && fs::is_directory(dir, ec)) {
    FileEntry parent;
    parent.name = std::string(kParentEntry);
    parent.isDirectory = true;
    fs::path up = dir / "..";
    const auto t = fs::last_write_time(up, ec);
    if (!ec) parent.stamp = StampOf(t);
    dirs.push_back(std::move(parent));
  }

  fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  if (ec) it = fs::directory_iterator();
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& e = *it;
    bool complete = true;
    std::string name = Utf8ToCp437(std::string_view(e.path().filename().native()), &complete);
    if (!complete || name.empty()) continue;
    std::error_code entryEc;
    const bool isDir = e.is_directory(entryEc);
    if (entryEc) continue;
    FileEntry entry;
    entry.isDirectory = isDir;
    const auto t = e.last_write_time(entryEc);
    if (!entryEc) entry.stamp = StampOf(t);
    if (isDir) {
      if (!(flags & kFileListDirs)) continue;
      entry.name = name + kDirSeparator;
      dirs.push_back(std::move(entry));
    } else {
      // The mask applies to files only; subdirectories are listed whatever their name, so the user
      // can still walk through them.
      if (!(flags & kFileListFiles) || !MatchesDosMask(name, pattern)) continue;
      const auto size = e.file_size(entryEc);
      entry.size = entryEc ? 0 : size;
      entry.name = std::move(name);
      files.push_back(std::move(entry));
    }
  }

  if (flags & kFileSort) {
    SortByName(dirs);
    SortByName(files);
  }
  std::vector<FileEntry> out;
  out.reserve(dirs.size() + files.size());
  auto& first = (flags & kFileFilesFirst) ? files : dirs;
  auto& second = (flags & kFileFilesFirst) ? dirs : files;
  for (auto& e : first) out.push_back(std::move(e));
  for (auto& e : second) out.push_back(std::move(e));
  return out;
}

int FileRowWidth(std::uint8_t flags) {
  // The dialog's flags 123 have the date and time bits but not the size bit: 13 + 9 + 6 = 28
  // columns.
  int w = (flags & kFileShowSize) ? 23 : 13;
  if (flags & kFileShowDate) w += 9;
  if (flags & kFileShowTime) w += 6;
  return w;
}

std::string FormatFileEntry(const FileEntry& entry, std::uint8_t flags) {
  std::string name = entry.name;
  // Long names of this system are cut to the column; a directory keeps its
  // separator so that it still reads as one.
  if (name.size() > 13) {
    // "verylongdirectory/" is shown as "verylongdire/". Only this copy is cut; entry.name stays
    // whole because FileListEnter builds the path from it.
    name.resize(13);
    if (entry.isDirectory) name[12] = kDirSeparator;
  }
  std::string row = name + std::string(13 - name.size(), ' ');
  if (flags & kFileShowSize) {
    // Both forms are ten characters wide, which FileRowWidth counts on.
    row += entry.isDirectory ? std::string("\xB3   <DIR> ") : "\xB3" + SizeText(entry.size);
  }
  if (flags & kFileShowDate) {
    // The double remainder keeps the year from 0 to 99 even if it is negative: -5 gives 95. Single
    // digits are padded with a blank, so 2005 shows as " 5".
    row += "\xB3" + TwoDigits(entry.stamp.day) + "." + TwoDigits(entry.stamp.month) + "." +
           TwoDigits(((entry.stamp.year % 100) + 100) % 100);
  }
  if (flags & kFileShowTime) {
    row += "\xB3" + TwoDigits(entry.stamp.hour) + (entry.stamp.minute < 10 ? ":0" : ":") +
           std::to_string(entry.stamp.minute);
  }
  return row;
}

bool ScrollFileList(FileListView& v, std::uint16_t key) {
  const std::uint16_t k = ScrollForm(key);
  if (k != kKeyHomeE0 && k != kKeyUpE0 && k != kKeyPgUpE0 && k != kKeyEndE0 && k != kKeyDownE0 && k != kKeyPgDnE0)
    return false;
  // True because the key was a scroll key, although nothing moves; it also keeps the clamps below
  // from running with a count of 0.
  if (v.count <= 0) return true;
  v.fileRows = std::max(1, v.fileRows);
  const int shown = v.shown();
  auto toEnd = [&] {
    v.top = v.count - shown + 1;
    v.selected = v.count;
  };
  switch (k) {
    case kKeyHomeE0:
      v.top = 1;
      v.selected = 1;
      break;
    case kKeyUpE0:
      // The selection moves inside the shown rows first; only from the top row does the list
      // itself scroll, and at entry 1 nothing happens.
      if (v.selected == v.top) {
        if (v.top < 2) break;
        --v.top;
      }
      --v.selected;
      break;
    case kKeyPgUpE0:
      // A page is one row less than the control, so one old row stays in view. With 10 rows, top
      // 15 becomes 6 and the selection also drops by 9, keeping its screen row; a top below 10
      // goes straight to entry 1.
      if (v.top < v.fileRows) {
        v.top = 1;
        v.selected = 1;
      } else {
        v.top -= v.fileRows - 1;
        v.selected -= v.fileRows - 1;
      }
      break;
    case kKeyDownE0:
      if (v.selected == v.top + shown - 1) {
        if (v.top >= v.count - shown + 1) break;
        ++v.top;
      }
      ++v.selected;
      break;
    case kKeyPgDnE0:
      // With 50 entries and 10 rows the limit is 31: top 30 moves to 39, while top 31 jumps to the
      // end, top 41 and selection 50.
      if (v.top < v.count - shown - v.fileRows + 1) {
        v.top += v.fileRows - 1;
        v.selected += v.fileRows - 1;
      } else {
        toEnd();
      }
      break;
    case kKeyEndE0:
      toEnd();
      break;
    default:
      break;
  }
  // The shown rows always hold entries, and the selected one is among them.
  v.selected = std::clamp(v.selected, 1, v.count);
  // std::clamp needs its lower bound not above the upper one. That holds because selected was just
  // brought into 1..count and shown lies in 1..count, so the two clamps must keep this order.
  v.top = std::clamp(v.top, std::max(1, v.selected - shown + 1), std::min(v.selected, v.count - shown + 1));
  return true;
}

std::string ParentDirectory(std::string_view path) {
  std::string p(path);
  if (p.size() < 2) return p;
  const std::size_t end = p.size() - 1;  // the trailing separator
  // The search starts before the trailing separator, otherwise it would find that one and drop
  // nothing. "a/" has no earlier separator and comes back unchanged.
  const std::size_t prev = p.rfind(kDirSeparator, end - 1);
  if (prev == std::string::npos) return p;
  p.resize(prev + 1);
  return p;
}

namespace {

FileListView ViewOf(const Control& c) {
  FileListView v;
  auto& d = c.FileList();
  v.top = d.top;
  v.selected = d.selected;
  v.count = d.count;
  v.fileRows = std::max(1, static_cast<int>(c.width));
  return v;
}

// Rows beyond the last entry are blanked, which wipes what a longer directory left there. Entry
// rows begin one line below c.y, since c.y holds the upper border row.
void DrawAllRows(Toolkit& tk, Control& c, bool focused) {
  auto& d = c.FileList();
  const std::string blanks(d.rowWidth, ' ');
  for (int row = 1; row <= c.width; ++row) {
    if (row <= d.shown) {
      const int entry = d.top + row - 1;
      control_detail::DrawFileRow(tk, c, entry, focused && entry == d.selected);
    } else {
      control_detail::UseColors(tk, c);
      WriteAt(tk, c.x, c.y + row, blanks);
    }
  }
}

// Reads the control's directory and draws the whole control.
void FillFileList(Toolkit& tk, Control& c) {
  auto& d = c.FileList();
  d.entries = ReadFileEntries(d.path, d.pattern, d.flags);
  constexpr std::size_t kMaxEntries = INT32_MAX;
  // Entry numbers are 32-bit signed, so anything beyond INT32_MAX is dropped before the count is
  // stored.
  if (d.entries.size() > kMaxEntries) d.entries.resize(kMaxEntries);
  RequireMemory(tk, static_cast<std::int64_t>(d.entries.size() * sizeof(FileEntry)));
  d.count = static_cast<std::int32_t>(d.entries.size());
  d.top = 1;
  d.selected = 1;
  d.shown = static_cast<std::uint8_t>(std::min<int>(d.count, c.width));
  const std::uint8_t saved = TextAttr(tk);
  DrawAllRows(tk, c, true);
  control_detail::UseColors(tk, c);
  const std::string inner(static_cast<std::size_t>(std::max(0, d.rowWidth - 2)), ' ');
  WriteAt(tk, c.x, c.y, "\x18" + inner + "\x18");
  WriteAt(tk, c.x, c.y + c.width + 1, "\x19" + inner + "\x19");
  SetTextAttr(tk, saved);
}

}  // namespace

namespace control_detail {

// Entries outside the shown rows are ignored, so callers need not check whether a row is in view.
// With top 5, entry 7 lands in row 3.
void DrawFileRow(Toolkit& tk, Control& c, int entry, bool inverted) {
  auto& d = c.FileList();
  if (entry < 1 || entry > d.count) return;
  const int row = entry - d.top + 1;
  if (row < 1 || row > d.shown) return;
  UseColors(tk, c);
  if (inverted) InvertColors(tk);
  WriteAt(tk, c.x, c.y + row, FormatFileEntry(d.entries[static_cast<std::size_t>(entry - 1)], d.flags));
}

void FileListScroll(Toolkit& tk, Control& c, std::uint16_t code) {
  FileListView v = ViewOf(c);
  auto& d = c.FileList();
  const int oldTop = d.top;
  const int oldSelected = d.selected;
  // An empty list also returns true from ScrollFileList, hence the separate test of the count.
  if (!ScrollFileList(v, code) || d.count == 0) return;
  d.top = v.top;
  d.selected = v.selected;
  // A changed top shifts every row; otherwise redrawing the old and the new selection is enough.
  if (d.top != oldTop) {
    DrawAllRows(tk, c, true);
  } else if (d.selected != oldSelected) {
    DrawFileRow(tk, c, oldSelected, false);
    DrawFileRow(tk, c, d.selected, true);
  }
}

void FileListSelect(Toolkit& tk, Control& c, int entry) {
  auto& d = c.FileList();
  if (entry < 1 || entry > d.count) return;
  // The old row must be drawn while d.selected still names it. The top is left alone, so nothing
  // scrolls here.
  DrawFileRow(tk, c, d.selected, false);
  d.selected = entry;
  DrawFileRow(tk, c, entry, true);
}

void FileListEnter(Toolkit& tk, Control& c, int entry) {
  auto& d = c.FileList();
  if (entry < 1 || entry > d.count) return;
  // This reference points into d.entries, which FillFileList replaces, so it must not be used
  // after that call.
  const FileEntry& e = d.entries[static_cast<std::size_t>(entry - 1)];
  if (!e.isDirectory) return;
  // Directory names carry their separator, so "/home/" plus "docs/" is again a complete path.
  if (e.name == kParentEntry)
    d.path = ParentDirectory(d.path);
  else
    d.path += e.name;
  FillFileList(tk, c);
}

void BlankFileList(Toolkit& tk, Control& c) {
  const std::string blanks(c.FileList().rowWidth, ' ');
  for (int row = 0; row <= c.width + 1; ++row) WriteAt(tk, c.x, c.y + row, blanks);
}

}  // namespace control_detail

Control* AddFileList(Toolkit& tk, const Control& ctl) {
  if (!ctl.Is<FileListData>()) {
    SetToolkitError(tk, tkerr::kNotAFileList);
    CheckToolkitError(tk, kLevelFatal);
    return nullptr;
  }
  RequireMemory(tk, static_cast<std::int64_t>(sizeof(Control)));
  ControlPtr owned = control_detail::CopyControl(ctl);
  Control* c = owned.get();
  c->width = static_cast<std::uint8_t>(std::max(1, static_cast<int>(c->width)));
  auto& d = c->FileList();
  d.pattern = d.pattern.substr(0, 10);
  // ParentDirectory and FileListEnter rely on the trailing separator. An empty path becomes the
  // root.
  if (d.path.empty() || d.path.back() != kDirSeparator) d.path.push_back(kDirSeparator);
  // Must be set before FillFileList, which draws with it. With every column shown it is 38, so it
  // fits the byte.
  d.rowWidth = static_cast<std::uint8_t>(FileRowWidth(d.flags));
  FillFileList(tk, *c);
  LinkControl(tk, std::move(owned));
  CheckToolkitError(tk, kLevelFatal);
  return c;
}

// No control is passed, so the caller puts the focus on the file list first, as the file dialog
// does. Clearing path keeps an old value from passing for a result.
void RemoveFileList(Toolkit& tk, std::string& path) {
  path.clear();
  RemoveControl(tk, path);
}

}  // namespace kw
