// Paths and names the way the program handles them: "/" separates
// directories, directories are kept ending in "/", names compare without
// regard to case (as on DOS), and extension rules touch only the last path
// component, so a directory such as ~/.config is never cut. All text is CP437.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// Upper case of one CP437 character as names are compared: the program's
// upper-casing (a-z, ä to Ä, á to A, ...).
char FoldNameChar(char c);
// Two names equal but for case.
bool NamesEqualFolded(std::string_view a, std::string_view b);

// Index where the last component begins (after the last '/'; 0 without one).
std::size_t LastComponentStart(std::string_view path);
std::string_view LastComponent(std::string_view path);
// The directory part including its trailing '/', empty without one.
std::string_view DirectoryPart(std::string_view path);
// Appends '/' unless the text is empty or already ends in one.
std::string WithTrailingSlash(std::string_view dir);

// Not absolute: the program puts a default directory in front of such a name.
bool IsRelativePath(std::string_view path);

// The last component is empty or begins with '.': as a name typed for saving
// it has no base name (it would name a directory or a hidden file).
bool HasEmptyBaseName(std::string_view path);
// The path with its last component cut before its first '.' (the whole
// component when it has none, or "" when it begins with '.').
std::string CutExtension(std::string_view path);
// The path with the last component's extension replaced: anything from the
// first '.' of the last component on is dropped and `extension` (".SPD")
// appended.
std::string ReplaceExtension(std::string_view path, std::string_view extension);

// DOS mask match of one name: '*' any run of characters, '?' exactly one
// character, letters without regard to case. A mask ending in ".*" also
// matches a name without extension, so "*.*" matches every name.
bool MatchesDosMask(std::string_view name, std::string_view mask);

struct DirEntry {
  std::string name;  // CP437; directories without a trailing '/'
  bool isDirectory = false;
  bool isHidden = false;    // the name begins with '.' (other than "..")
  bool isReadOnly = false;  // the user may not write it
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

enum DirFilter : unsigned {
  kListFiles = 1,
  kListDirectories = 2,
  kListHidden = 4,  // include names beginning with '.'
};

// The entries of `dir` (CP437, "" for the current directory) whose names
// match `mask`, sorted by name; "." is never listed, ".." is listed with the
// directories except at the root. Names that have no CP437 form are skipped.
// Returns false when the directory cannot be read.
bool ListDirectory(std::string_view dir, std::string_view mask, unsigned filter,
                   std::vector<DirEntry>& out);

// The DOS file-search rule: `name` itself (relative to the current
// directory), then `name` in each directory of the ';'-separated list, each
// with the case-insensitive fallback. Returns the full path found.
std::optional<std::string> SearchFile(std::string_view name, std::string_view directory_list);

// Whether a file (not a directory) exists under the name, with the case fallback.
bool FileExists(std::string_view path);
// Whether a directory exists under the name as given (symbolic links followed).
bool DirectoryExists(std::string_view path);
// Creates the directory and every missing parent (mode 0700 for the ones it
// creates, as for a per-user directory). True when the directory exists
// afterwards.
bool MakeDirectories(std::string_view path);

// Absolute form of a path: relative to the current directory, with "." and
// ".." resolved by name (symbolic links are not followed) and repeated '/'
// merged; a trailing '/' is kept.
std::string FullPath(std::string_view path);
// The same over an explicit current directory (absolute, CP437).
std::string FullPathFrom(std::string_view path, std::string_view current_dir);
std::string CurrentDirectory();

// Absolute path of the running executable (/proc/self/exe).
std::string ProgramPath();
// Where the program's own files lie: PREFIX/share/kurswerk/ when the
// executable is PREFIX/bin/<name> and that directory exists, else the
// executable's directory; ending in '/'.
std::string ProgramDataDirectory();
std::string ProgramDataDirectoryFor(std::string_view program_path);

}  // namespace kw
