/*
 * Splits, joins, normalises and matches path names as plain CP437 text, and looks names up on
 * disk. The text functions build on LastComponentStart, which decides where the directory part
 * ends, so extension and mask rules leave directory names alone. Functions that touch the disk
 * convert with PathToNative just before a system call, and names coming back pass through
 * NativeToPath, which may yield nothing. SearchFile ties both halves together: it tries candidates
 * with FileExists and returns the hit through FullPath. No state is kept between calls, but
 * relative names depend on the process's current directory.
 */
#include "platform/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/file.h"
#include "text/text.h"

namespace kw {

namespace {


// Example: "AXBC" against "*BC" notes the star at mask index 0, fails on 'A' and then 'X' against
// 'B', letting the star take each of them, and then matches "BC" to the end of both texts.
bool MatchFrom(std::string_view name, std::string_view mask) {
  // Iterative glob with one backtracking point: linear in practice and never
  // recursive, whatever the mask.
  std::size_t n = 0, m = 0;
  std::size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      star_n = n;
    } else if (m < mask.size() && (mask[m] == '?' || FoldNameChar(mask[m]) == FoldNameChar(name[n]))) {
      ++n;
      ++m;
    } else if (star != std::string_view::npos) {
      // Let the latest '*' swallow one more character and retry the mask just behind it. Earlier
      // stars need no retry: they stopped at their shortest match, which leaves the most text for
      // the rest.
      m = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // The name is used up here, so any mask text left over other than stars means no match.
  return m == mask.size();
}

// Works on the text alone, without asking the disk. "/a/./b/../c" becomes "/a/c", and a ".." with
// nothing left to remove is dropped, so "/../x" becomes "/x". The parts are views into the
// argument, which must outlive the loop.
std::string StripDotSegments(std::string_view absolute) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < absolute.size()) {
    while (i < absolute.size() && absolute[i] == '/') ++i;
    std::size_t j = i;
    while (j < absolute.size() && absolute[j] != '/') ++j;
    const std::string_view part = absolute.substr(i, j - i);
    // An empty part arises when slashes end the path; like ".", it adds nothing.
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(part);
    }
    i = j;
  }
  std::string out = "/";
  for (std::size_t k = 0; k < parts.size(); ++k) {
    out += parts[k];
    if (k + 1 < parts.size()) out += '/';
  }
  // A path ending in "." or ".." names a directory, so it gets the closing '/' too: "/a/b/.."
  // becomes "/a/". The check on the last character below keeps the root from turning into "//".
  const bool trailing = !absolute.empty() &&
                        (absolute.back() == '/' || LastComponent(absolute) == "." || LastComponent(absolute) == "..");
  if (trailing && out.back() != '/') out += '/';
  return out;
}

}  // namespace

char FoldNameChar(char c) {
  // The program's own upper-casing: a name it has upper-cased (a typed file
  // name, a path option) still finds the file it came from.
  return UpperCaseChar(c);
}

bool NamesEqualFolded(std::string_view a, std::string_view b) {
  // One CP437 character is one byte, so folding case cannot change the length.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldNameChar(a[i]) != FoldNameChar(b[i])) return false;
  return true;
}

std::size_t LastComponentStart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string_view LastComponent(std::string_view path) { return path.substr(LastComponentStart(path)); }

std::string_view DirectoryPart(std::string_view path) { return path.substr(0, LastComponentStart(path)); }

std::string WithTrailingSlash(std::string_view dir) {
  std::string out(dir);
  if (!out.empty() && out.back() != '/') out += '/';
  return out;
}

bool IsRelativePath(std::string_view path) { return path.empty() || path.front() != '/'; }

bool HasEmptyBaseName(std::string_view path) {
  const std::string_view last = LastComponent(path);
  return last.empty() || last.front() == '.';
}

std::string CutExtension(std::string_view path) {
  const std::size_t start = LastComponentStart(path);
  // Searching from the start of the last component keeps a dot in a directory name out of play.
  // Without a dot the result is npos, and substr then returns the whole path.
  const std::size_t dot = path.find('.', start);
  return std::string(path.substr(0, dot));
}

// The extension must bring its own dot: "m/a.b.c" with ".SPD" gives "m/a.SPD".
std::string ReplaceExtension(std::string_view path, std::string_view extension) {
  std::string out = CutExtension(path);
  out += extension;
  return out;
}

bool MatchesDosMask(std::string_view name, std::string_view mask) {
  if (MatchFrom(name, mask)) return true;
  // "README" fails "*.*" above for want of a dot; cutting the last two mask characters leaves "*",
  // which matches. A name that has a dot gets no second try.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
    return MatchFrom(name, mask.substr(0, mask.size() - 2));
  return false;
}

bool ListDirectory(std::string_view dir, std::string_view mask, unsigned filter, std::vector<DirEntry>& out) {
  // Cleared before the directory is opened, so a failed call leaves an empty list rather than old
  // entries.
  out.clear();
  const std::string native_dir = dir.empty() ? std::string(".") : PathToNative(dir);
  DIR* d = ::opendir(native_dir.c_str());
  if (d == nullptr) return false;
  const std::string prefix = native_dir.back() == '/' ? native_dir : native_dir + "/";
  struct stat root {};
  struct stat self {};
  // Device and inode identify the root however it is spelled, for example as "//" or through a
  // symbolic link.
  const bool at_root = ::stat("/", &root) == 0 && ::stat(native_dir.c_str(), &self) == 0 &&
                       root.st_ino == self.st_ino && root.st_dev == self.st_dev;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view native_name = e->d_name;
    if (native_name == ".") continue;
    if (native_name == ".." && at_root) continue;
    const auto name = NativeToPath(native_name);
    if (!name) continue;
    // ".." begins with a dot but is the way up, so it does not need kListHidden. It must still
    // match the mask: "*.*" lists it, "*.TXT" does not.
    const bool hidden = native_name.front() == '.' && native_name != "..";
    if (hidden && (filter & kListHidden) == 0) continue;
    if (!MatchesDosMask(*name, mask)) continue;
    const std::string full = prefix + std::string(native_name);
    struct stat st {};
    // stat follows links, so a link to a directory is listed as a directory.
    if (::stat(full.c_str(), &st) != 0) continue;  // a dangling link
    const bool is_dir = S_ISDIR(st.st_mode);
    if (is_dir ? (filter & kListDirectories) == 0 : (filter & kListFiles) == 0) continue;
    DirEntry entry;
    entry.name = *name;
    entry.isDirectory = is_dir;
    entry.isHidden = hidden;
    entry.isReadOnly = ::access(full.c_str(), W_OK) != 0;
    entry.size = is_dir ? 0 : static_cast<std::uint64_t>(st.st_size);
    entry.modified = st.st_mtime;
    out.push_back(std::move(entry));
  }
  ::closedir(d);
  // The order is by CP437 byte value, not by folded case: "B" comes before "a".
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return true;
}

bool FileExists(std::string_view path) {
  const auto resolved = ResolveExistingPath(path);
  if (!resolved) return false;
  struct stat st {};
  // Anything but a directory counts, so a device or FIFO under the name also gives true.
  return ::stat(PathToNative(*resolved).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
  struct stat st {};
  return !path.empty() && ::stat(PathToNative(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates parents first by recursion: for "a/b/c" it makes sure of "a/b/", then creates "c". A
// parent that cannot be made ends the whole call with false, and directories already created stay.
bool MakeDirectories(std::string_view path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  std::string dir(path);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // The trailing slashes must be gone by now, as DirectoryPart("a/b/") would return the same
  // directory again instead of "a/".
  const std::string_view parent = DirectoryPart(dir);
  if (!parent.empty() && parent != dir && !MakeDirectories(parent)) return false;
  if (::mkdir(PathToNative(dir).c_str(), 0700) == 0) return true;
  // Another process may have created the directory since the check above, which is a success; an
  // ordinary file under that name is not.
  return errno == EEXIST && DirectoryExists(dir);
}

std::optional<std::string> SearchFile(std::string_view name, std::string_view directory_list) {
  if (name.empty()) return std::nullopt;
  if (FileExists(name)) return FullPath(*ResolveExistingPath(name));
  // An absolute name says where it lies, so the list is not tried for it.
  if (!IsRelativePath(name)) return std::nullopt;
  std::size_t i = 0;
  // The "<=" lets the last entry, which has no ';' behind it, take part. For "A;B" i runs 0, 2, 4,
  // and 4 is past the size of 3. Empty entries are skipped.
  while (i <= directory_list.size()) {
    std::size_t j = directory_list.find(';', i);
    if (j == std::string_view::npos) j = directory_list.size();
    const std::string_view dir = directory_list.substr(i, j - i);
    if (!dir.empty()) {
      const std::string candidate = WithTrailingSlash(dir) + std::string(name);
      if (FileExists(candidate)) return FullPath(*ResolveExistingPath(candidate));
    }
    i = j + 1;
  }
  return std::nullopt;
}

// Falls back to "/" when the directory cannot be read, is longer than the buffer or has no CP437
// form, so callers get an absolute path in each case.
std::string CurrentDirectory() {
  std::string buffer(PATH_MAX, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return NativeToPath(buffer).value_or("/");
}

// "../x" from "/a/b" is joined to "/a/b/../x" and reduced to "/a/x". An absolute path ignores
// current_dir.
std::string FullPathFrom(std::string_view path, std::string_view current_dir) {
  if (!IsRelativePath(path)) return StripDotSegments(path);
  std::string joined = WithTrailingSlash(current_dir.empty() ? std::string_view("/") : current_dir);
  joined += path;
  if (path.empty()) return StripDotSegments(WithTrailingSlash(joined));
  return StripDotSegments(joined);
}

std::string FullPath(std::string_view path) { return FullPathFrom(path, CurrentDirectory()); }

std::string ProgramPath() {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  // readlink writes no terminating zero, so its return value is the one source of the length.
  buffer.resize(static_cast<std::size_t>(n));
  return NativeToPath(buffer).value_or(std::string{});
}

// "/opt/k/bin/prog" leads to "/opt/k/share/kurswerk/" if that directory exists, else to
// "/opt/k/bin/". An empty program path, as ProgramPath returns on failure, gives an empty result.
std::string ProgramDataDirectoryFor(std::string_view program_path) {
  const std::string_view dir = DirectoryPart(program_path);
  std::string_view parent = dir;
  if (!parent.empty()) parent.remove_suffix(1);  // the trailing '/'
  if (LastComponent(parent) == "bin") {
    const std::string share = std::string(DirectoryPart(parent)) + "share/kurswerk/";
    struct stat st {};
    if (::stat(PathToNative(share).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return share;
  }
  return std::string(dir);
}

std::string ProgramDataDirectory() { return ProgramDataDirectoryFor(ProgramPath()); }

}  // namespace kw
