// Directory entries of the file list: reading one directory the way the file
// list shows it (directories and files matching a DOS-style mask, in two
// sorted groups), the text of one entry row, and the scroll arithmetic. None of
// this touches the screen, so it is tested on its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// Bits of the file list's flags byte.
enum FileListFlag : std::uint8_t {
  kFileShowDate = 1 << 0,
  kFileShowTime = 1 << 1,
  kFileShowSize = 1 << 2,
  kFileListFiles = 1 << 3,
  kFileListDirs = 1 << 4,
  kFileSort = 1 << 5,
  kFileFilesFirst = 1 << 6,
};

// The directory separator of this system; directory names in the list and
// directory paths end in it.
inline constexpr char kDirSeparator = '/';

// Name of the entry that leads to the parent directory.
inline constexpr std::string_view kParentEntry = "../";

// Local calendar time of a file's last change, as the list shows it.
struct FileStamp {
  int year = 0;  // full year, e.g. 1995
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

struct FileEntry {
  std::string name;  // CP437; a directory's name ends in kDirSeparator
  bool isDirectory = false;
  std::uint64_t size = 0;
  FileStamp stamp;
};

// Reads directory `path` (CP437, ending in the separator) into entries: with
// kFileListDirs the subdirectories and "../" (not in the root), with
// kFileListFiles the files matching `pattern` (MatchesDosMask); the two groups
// ordered by kFileFilesFirst and each sorted by character code with kFileSort.
// A directory that cannot be read gives no entries. Names that cannot be
// written in code page 437 are left out, because the program could not open
// them by their CP437 name.
std::vector<FileEntry> ReadFileEntries(std::string_view path, std::string_view pattern,
                                       std::uint8_t flags);

// Columns of one row for the given flags: 13 for the name, +10 size, +9 date,
// +6 time.
int FileRowWidth(std::uint8_t flags);

// The text of one entry row (FileRowWidth(flags) characters): the name padded
// to 13 columns, then the size ("<DIR>" for a directory), date and time
// columns the flags ask for, each starting with a vertical line.
std::string FormatFileEntry(const FileEntry& entry, std::uint8_t flags);

// Scroll position of a file list.
struct FileListView {
  int top = 1;       // entry in the first row, from 1
  int selected = 1;  // from 1
  int count = 0;
  int fileRows = 1;  // entry rows of the control
  int shown() const { return count < fileRows ? count : fileRows; }
};

// Applies one scroll key (either key form) to the view; returns false for a
// key that is not a scroll key. An empty list never moves.
bool ScrollFileList(FileListView& view, std::uint16_t key);

// Parent of a directory path ending in the separator: the last directory is
// dropped ("/a/b/" -> "/a/"); the root stays the root.
std::string ParentDirectory(std::string_view path);

}  // namespace kw
