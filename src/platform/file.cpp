/*
 * Reads, writes, locks and replaces regular files on a POSIX system for callers that name them in
 * CP437, turning those names into UTF-8 for the system calls. File owns one descriptor and runs
 * its reads and writes through one retrying loop, keeping the last errno beside a coarser
 * FileStatus. ReplacingWriter builds on it: Begin opens a temporary file beside the resolved
 * target, Write fills it, Prepare syncs and closes it, and Rename puts it in the target's place,
 * so the old content stays until that last step. The helpers at the end wrap these sequences for
 * one file, for a set of files and for a C stream.
 */
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "platform/path.h"
#include "text/cp437.h"

namespace kw {

namespace {

// EWOULDBLOCK stands for a refused non-blocking flock, which is why it means "locked" here.
// Anything unlisted becomes kIoError, so the errno has to be kept beside the status where the
// exact cause matters.
FileStatus StatusFromErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return FileStatus::kNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileStatus::kNoAccess;
    case EISDIR:
      return FileStatus::kIsDirectory;
    case EWOULDBLOCK:
      return FileStatus::kLocked;
    default:
      return FileStatus::kIoError;
  }
}

// Errors with which the system refuses to open a file for writing that it
// would open for reading: no write permission, a read-only file system.
bool WriteRefused(int e) { return e == EACCES || e == EPERM || e == EROFS; }

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool NativeExists(const std::string& native) {
  struct stat st {};
  return ::lstat(native.c_str(), &st) == 0;
}

}  // namespace

std::string PathToNative(std::string_view path_cp437) {
  // Paths keep their control characters as such; only the printable upper
  // half differs between CP437 and UTF-8.
  return Cp437TextToUtf8Bytes(path_cp437);
}

// Gives nullopt as soon as one character has no CP437 form, because a lossy name would no longer
// lead back to the same file.
std::optional<std::string> NativeToPath(std::string_view native) {
  bool complete = true;
  std::string out = Utf8ToCp437(native, &complete);
  if (!complete) return std::nullopt;
  return out;
}

// An exact match wins; otherwise the directory is searched for a name equal except for case. Only
// the last component is matched this way, the directory part must exist as typed. With
// "MAPS/route.txt" asked for and only "MAPS/ROUTE.TXT" there, the result is "MAPS/ROUTE.TXT".
std::optional<std::string> ResolveExistingPath(std::string_view path_cp437) {
  if (path_cp437.empty()) return std::nullopt;
  const std::string native = PathToNative(path_cp437);
  if (NativeExists(native)) return std::string(path_cp437);
  const std::size_t name_at = LastComponentStart(path_cp437);
  const std::string_view name = path_cp437.substr(name_at);
  if (name.empty()) return std::nullopt;
  const std::string dir(path_cp437.substr(0, name_at));
  const std::string native_dir = dir.empty() ? std::string(".") : PathToNative(dir);
  DIR* d = ::opendir(native_dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* e = ::readdir(d)) {
    const auto entry = NativeToPath(e->d_name);
    // `found` carries the directory prefix, so it is cut off before comparing. Of "ROUTE.TXT" and
    // "Route.txt" the first is taken, since 'O' sorts before 'o'.
    if (!entry || !NamesEqualFolded(*entry, name)) continue;
    // Several names differing only in case: take the first in byte order, so
    // the choice does not depend on the directory's order.
    if (!found || *entry < found->substr(dir.size())) found = dir + *entry;
  }
  ::closedir(d);
  return found;
}

// Finds the file a save would really hit: the existing spelling of the name first, then every link
// followed by hand. Following them here lets a save replace the file a link points to and leave
// the link itself in place.
SaveTarget ResolveSaveTarget(std::string_view path_cp437) {
  SaveTarget target;
  std::string native = PathToNative(ResolveExistingPath(path_cp437).value_or(std::string(path_cp437)));
  // As many links as the kernel itself follows in one path.
  constexpr int kMaxLinks = 40;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0) {
      // Nothing there (or a directory on the way that is missing or not
      // searchable): creating the file reports why.
      target.kind = SaveTargetKind::kNew;
      break;
    }
    if (S_ISLNK(st.st_mode)) {
      std::string link(PATH_MAX, '\0');
      // Forty links are followed; if the path is still a link at links == 40, the -1 turns it into
      // a link loop, as does a link that cannot be read.
      const ssize_t n = links == kMaxLinks ? -1 : ::readlink(native.c_str(), link.data(), link.size());
      if (n <= 0) {
        target.kind = SaveTargetKind::kNotAFile;
        target.refusal = SaveRefusal::kLinkLoop;
        break;
      }
      link.resize(static_cast<std::size_t>(n));
      // A relative link counts from the directory holding the link, not from the working
      // directory: "a/b" pointing to "c.txt" becomes "a/c.txt".
      if (link.front() != '/') {
        const std::size_t slash = native.rfind('/');
        if (slash != std::string::npos) link.insert(0, native, 0, slash + 1);
      }
      native = std::move(link);
      continue;
    }
    if (S_ISREG(st.st_mode)) {
      target.kind = SaveTargetKind::kFile;
      // Both tests are needed: access lets root write to a file that has no write bit at all,
      // while the bits alone do not say whether this user may write.
      target.writable = (st.st_mode & 0222) != 0 && ::access(native.c_str(), W_OK) == 0;
    } else {
      target.kind = SaveTargetKind::kNotAFile;
      target.refusal = S_ISDIR(st.st_mode) ? SaveRefusal::kDirectory : SaveRefusal::kSpecial;
    }
    break;
  }
  // A name ending in '/' is meant as a directory, whatever lies there.
  if (!path_cp437.empty() && path_cp437.back() == '/' && target.kind != SaveTargetKind::kNotAFile) {
    target.kind = SaveTargetKind::kNotAFile;
    target.refusal = SaveRefusal::kDirectory;
  }
  const std::optional<std::string> path = NativeToPath(native);
  // A link to a name without a CP437 form cannot be written by name.
  if (!path) {
    target.kind = SaveTargetKind::kNotAFile;
    target.refusal = SaveRefusal::kLinkLoop;
  }
  // The caller's own path is returned when the resolved one cannot be expressed in CP437; the
  // refusal set above then keeps it from being written.
  target.path = path.value_or(std::string(path_cp437));
  return target;
}

File::~File() { Close(); }

// The source is left with -1, so its destructor does not close the descriptor that now belongs to
// this object.
File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      errno_(other.errno_),
      writable_(other.writable_),
      shared_(other.shared_),
      path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    errno_ = other.errno_;
    writable_ = other.writable_;
    shared_ = other.shared_;
    path_ = std::move(other.path_);
  }
  return *this;
}

FileStatus File::Fail() {
  errno_ = errno;
  return StatusFromErrno(errno_);
}

// Any file already open is closed first, so after a failure the object is closed rather than still
// on the old file. A file that may only be read still opens under kReadWriteDenyWrite, with
// writable_ false; LockExclusive relies on that flag.
FileStatus File::Open(std::string_view path_cp437, FileShare share) {
  Close();
  errno_ = 0;
  const auto resolved = ResolveExistingPath(path_cp437);
  if (!resolved) {
    errno_ = ENOENT;
    return FileStatus::kNotFound;
  }
  const std::string native = PathToNative(*resolved);
  // Opened without blocking, so that a pipe or device under the name cannot
  // hang the program; only regular files are taken.
  bool writable = share != FileShare::kReadOnlyDenyWrite;
  // A file without any write permission bit is not written, also not by a
  // user whom the system would let (root): it was made read-only on purpose.
  struct stat mode {};
  if (share == FileShare::kReadWriteDenyWrite && ::stat(native.c_str(), &mode) == 0 && S_ISREG(mode.st_mode) &&
      (mode.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    writable = false;
  const int common = O_CLOEXEC | O_NONBLOCK;
  int fd = ::open(native.c_str(), (writable ? O_RDWR : O_RDONLY) | common);
  // Only a refusal of write access leads to the read-only attempt; a missing file or another error
  // is reported as it is.
  if (fd < 0 && share == FileShare::kReadWriteDenyWrite && WriteRefused(errno)) {
    writable = false;
    fd = ::open(native.c_str(), O_RDONLY | common);
  }
  if (fd < 0) return Fail();
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // st starts zeroed, so a failed fstat is not taken for a directory and ends as kNotRegular.
    const bool is_dir = S_ISDIR(st.st_mode);
    ::close(fd);
    errno_ = is_dir ? EISDIR : EINVAL;
    return is_dir ? FileStatus::kIsDirectory : FileStatus::kNotRegular;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The shared lock is only tried, never waited for: another program's exclusive lock gives
  // kLocked at once.
  if (share == FileShare::kReadWriteDenyWrite && ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    const FileStatus status = errno == EWOULDBLOCK ? FileStatus::kLocked : StatusFromErrno(errno);
    // errno is saved before close, which may change it.
    errno_ = errno;
    ::close(fd);
    return status;
  }
  // The members are set only after every check has passed; until then the descriptor is local and
  // each failing path closes it itself.
  fd_ = fd;
  writable_ = writable;
  shared_ = share == FileShare::kReadWriteDenyWrite;
  path_ = *resolved;
  return FileStatus::kOk;
}

// Empties an existing file at once and takes the name exactly as given, without looking for
// another spelling. ReplacingWriter is the way to keep the old content until the new is complete.
FileStatus File::Create(std::string_view path_cp437) {
  Close();
  errno_ = 0;
  const std::string native = PathToNative(path_cp437);
  const int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Fail();
  fd_ = fd;
  writable_ = true;
  path_ = std::string(path_cp437);
  return FileStatus::kOk;
}

// Takes over the descriptor, which is closed with this object. It must be open for writing, since
// writable_ is set without asking.
void File::Adopt(int fd, std::string path_cp437) {
  Close();
  errno_ = 0;
  fd_ = fd;
  writable_ = true;
  path_ = std::move(path_cp437);
}

void File::Close() {
  if (fd_ >= 0) {
    ::close(fd_);  // also releases the lock
    fd_ = -1;
  }
}

// Repeats `call` until the buffer is used up, because the system may transfer less than asked. The
// third argument is the count so far, which positioned calls add to their offset: if 4096 of 10000
// bytes arrive first, the next call asks for 5904 at offset + 4096. Returns the total, short at
// the end of the file, or -1 on an error even when some bytes had already gone through.
template <class Byte, class Call>
std::ptrdiff_t File::Transfer(std::span<Byte> buffer, Call call) {
  if (fd_ < 0) {
    errno_ = EBADF;
    return -1;
  }
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = call(buffer.data() + done, buffer.size() - done, done);
    if (n < 0) {
      // A signal interrupted the call before it moved any data, so the same part is tried again.
      if (errno == EINTR) continue;
      errno_ = errno;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

std::ptrdiff_t File::Read(std::span<std::byte> buffer) {
  return Transfer(buffer, [this](std::byte* p, std::size_t n, std::size_t) { return ::read(fd_, p, n); });
}

bool File::ReadExact(std::span<std::byte> buffer) {
  const std::ptrdiff_t n = Read(buffer);
  return n >= 0 && static_cast<std::size_t>(n) == buffer.size();
}

bool File::Write(std::span<const std::byte> bytes) {
  const std::ptrdiff_t n =
      Transfer(bytes, [this](const std::byte* p, std::size_t len, std::size_t) { return ::write(fd_, p, len); });
  return n >= 0 && static_cast<std::size_t>(n) == bytes.size();
}

bool File::Write(std::string_view bytes) { return Write(std::as_bytes(std::span(bytes.data(), bytes.size()))); }

// pread leaves the file position alone, so this can be mixed with Read and Seek without disturbing
// them.
std::ptrdiff_t File::ReadAt(std::uint64_t offset, std::span<std::byte> buffer) {
  return Transfer(buffer, [this, offset](std::byte* p, std::size_t n, std::size_t done) {
    return ::pread(fd_, p, n, static_cast<off_t>(offset + done));
  });
}

bool File::WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) {
  const std::ptrdiff_t n = Transfer(bytes, [this, offset](const std::byte* p, std::size_t len, std::size_t done) {
    return ::pwrite(fd_, p, len, static_cast<off_t>(offset + done));
  });
  return n >= 0 && static_cast<std::size_t>(n) == bytes.size();
}

bool File::Seek(std::uint64_t offset) {
  if (fd_ < 0) {
    errno_ = EBADF;
    return false;
  }
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    errno_ = errno;
    return false;
  }
  return true;
}

std::optional<std::uint64_t> File::Size() {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    errno_ = fd_ < 0 ? EBADF : errno;
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::time_t> File::ModificationTime() {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    errno_ = fd_ < 0 ? EBADF : errno;
    return std::nullopt;
  }
  return st.st_mtime;
}

bool File::Sync() {
  if (fd_ < 0 || ::fsync(fd_) != 0) {
    errno_ = fd_ < 0 ? EBADF : errno;
    return false;
  }
  return true;
}

// Needs a file opened for writing, and does not wait when another holder has a lock. errno is kept
// before the shared lock is retaken, as that call can overwrite it.
FileStatus File::LockExclusive() {
  if (fd_ < 0) {
    errno_ = EBADF;
    return FileStatus::kNotOpen;
  }
  if (!writable_) {
    errno_ = EBADF;
    return FileStatus::kNoAccess;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return FileStatus::kOk;
  errno_ = errno;
  // Turning a shared lock into an exclusive one is not atomic: a refused
  // attempt has given up the shared lock, so it is taken again.
  if (shared_) ::flock(fd_, LOCK_SH | LOCK_NB);
  return errno_ == EWOULDBLOCK ? FileStatus::kLocked : StatusFromErrno(errno_);
}

void File::ReleaseExclusive() {
  // A file that Open locked goes back to its shared lock instead of being left unlocked.
  if (fd_ >= 0) ::flock(fd_, shared_ ? LOCK_SH | LOCK_NB : LOCK_UN);
}

// flock keeps one lock per open file, so this drops an exclusive lock as well if one is held at
// that moment.
void File::ReleaseShared() {
  if (fd_ >= 0 && shared_) ::flock(fd_, LOCK_UN);
  shared_ = false;
}

// Tells whether the path now leads to another file than the open one. No links left means it was
// deleted or renamed over; otherwise device and inode are compared, which also catches an old file
// that lives on under a second hard link. A path that cannot be checked for other reasons than
// being gone counts as not replaced.
bool File::Replaced() {
  struct stat open_st {};
  if (fd_ < 0 || ::fstat(fd_, &open_st) != 0) return false;
  if (open_st.st_nlink == 0) return true;
  struct stat named_st {};
  if (::stat(PathToNative(path_).c_str(), &named_st) != 0) return errno == ENOENT || errno == ENOTDIR;
  return named_st.st_dev != open_st.st_dev || named_st.st_ino != open_st.st_ino;
}

// Reads at most max_bytes and returns kOk even if the file goes on after that. With a limit of
// 10000 the reads ask for 8192, then 1808, and then the loop ends. After a read error `out` keeps
// what was read so far.
FileStatus ReadWholeFile(std::string_view path_cp437, FileShare share, std::string& out,
                         std::size_t max_bytes) {
  out.clear();
  File f;
  const FileStatus status = f.Open(path_cp437, share);
  if (status != FileStatus::kOk) return status;
  char buffer[8192];
  for (;;) {
    const std::size_t want = std::min(sizeof buffer, max_bytes - out.size());
    if (want == 0) break;
    const std::ptrdiff_t n = f.Read(std::as_writable_bytes(std::span(buffer, want)));
    if (n < 0) return FileStatus::kIoError;
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return FileStatus::kOk;
}

ReplacingWriter::~ReplacingWriter() { Abort(); }

bool ReplacingWriter::Fail(FileStatus status, int error_number) {
  status_ = status;
  errno_ = error_number;
  return false;
}

// The temporary file lies in the target's own directory because rename cannot cross file systems.
// A second Begin first discards an unfinished earlier attempt.
FileStatus ReplacingWriter::Begin(std::string_view path_cp437) {
  Abort();
  errno_ = 0;
  status_ = FileStatus::kOk;
  const SaveTarget target = ResolveSaveTarget(path_cp437);
  switch (target.refusal) {
    case SaveRefusal::kNone: break;
    case SaveRefusal::kDirectory: Fail(FileStatus::kIsDirectory, EISDIR); return status_;
    case SaveRefusal::kSpecial: Fail(FileStatus::kNotRegular, 0); return status_;
    case SaveRefusal::kLinkLoop: Fail(FileStatus::kIoError, ELOOP); return status_;
  }
  if (target.kind == SaveTargetKind::kFile && !target.writable) {
    Fail(FileStatus::kNoAccess, EACCES);
    return status_;
  }
  targetNative_ = PathToNative(target.path);
  const std::size_t slash = targetNative_.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : targetNative_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? targetNative_ : targetNative_.substr(slash + 1);
  // An empty path passes as a new target and is stopped here, since there is no name to create.
  if (name.empty()) {
    Fail(FileStatus::kIsDirectory, EISDIR);
    return status_;
  }
  // A hidden name beside the target, unique per attempt; O_EXCL never
  // overwrites somebody else's file and never follows a link planted there.
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(rd()));
    // For the target "dir/R.TXT" this gives a name like "dir/.R.TXT.0012ab34.tmp".
    std::string temp = dir + "." + name + suffix;
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      // A taken name is worth another random suffix; any other error would hit each attempt alike
      // and ends the loop.
      if (errno == EEXIST) continue;
      Fail(StatusFromErrno(errno), errno);
      return status_;
    }
    file_.Adopt(fd, NativeToPath(temp).value_or(std::string()));
    tempNative_ = std::move(temp);
    ok_ = true;
    return FileStatus::kOk;
  }
  Fail(FileStatus::kIoError, EEXIST);
  return status_;
}

bool ReplacingWriter::Write(std::span<const std::byte> bytes) {
  if (!ok_) return false;
  // One failed write clears ok_, so later writes are refused and Prepare cannot bring a partial
  // file into place.
  ok_ = file_.Write(bytes);
  if (!ok_) Fail(FileStatus::kIoError, file_.error_number());
  return ok_;
}

// Does everything that is likely to fail, such as running out of space, while the target is still
// untouched. Calling it again after success changes nothing, so Rename and Commit can both rely on
// it.
bool ReplacingWriter::Prepare() {
  if (tempNative_.empty()) return false;
  if (prepared_) return true;
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  const bool ok = ok_ && file_.Sync();
  if (!ok) Fail(FileStatus::kIoError, file_.error_number());
  // The new file keeps the old one's permissions where there is one.
  struct stat st {};
  // Has to come before Close, since it works on the descriptor. A failure here is ignored and the
  // file keeps the permissions it was created with.
  if (ok && ::stat(targetNative_.c_str(), &st) == 0) ::fchmod(file_.fd(), st.st_mode & 07777);
  file_.Close();
  if (!ok) {
    Abort();
    return false;
  }
  prepared_ = true;
  return true;
}

bool ReplacingWriter::Rename() {
  if (!prepared_ && !Prepare()) return false;
  const bool ok = ::rename(tempNative_.c_str(), targetNative_.c_str()) == 0;
  // Once renamed, the temporary name is no longer this object's; clearing it keeps Abort from
  // unlinking whatever lies there.
  if (ok) tempNative_.clear();
  else Fail(FileStatus::kIoError, errno);
  Abort();
  return ok;
}

bool ReplacingWriter::Commit() { return Prepare() && Rename(); }

// Leaves status_ and errno_ as they are, so the cause can still be read after the cleanup. Without
// a temporary file it only resets the state, which makes it harmless in the destructor after a
// successful Rename.
void ReplacingWriter::Abort() {
  file_.Close();
  if (!tempNative_.empty()) {
    ::unlink(tempNative_.c_str());
    tempNative_.clear();
  }
  ok_ = false;
  prepared_ = false;
}

bool SaveFileReplacing(std::string_view path_cp437, std::string_view bytes, int* error_number, FileStatus* status) {
  ReplacingWriter writer;
  bool ok = writer.Begin(path_cp437) == FileStatus::kOk;
  ok = ok && writer.Write(bytes);
  ok = ok && writer.Commit();
  if (!ok && error_number != nullptr) *error_number = writer.error_number();
  if (status != nullptr) *status = ok ? FileStatus::kOk : writer.status();
  return ok;
}

// Writes and syncs every member before renaming the first, so a full disk or a refused path
// changes no target. If a rename fails, the members before it are already replaced, and the
// destructors remove the temporary files of the rest.
std::optional<FileSetFailure> ReplaceFileSet(std::span<const FileSetMember> members) {
  std::vector<ReplacingWriter> writers(members.size());
  const auto failure = [&writers](std::size_t k) {
    // The index tells the caller which member failed; kIoError stands in where the writer recorded
    // no status, so a failure is never reported as kOk.
    return FileSetFailure{k, writers[k].status() != FileStatus::kOk ? writers[k].status() : FileStatus::kIoError,
                          writers[k].error_number()};
  };
  for (std::size_t k = 0; k < members.size(); ++k) {
    ReplacingWriter& w = writers[k];
    if (w.Begin(members[k].path_cp437) != FileStatus::kOk || !w.Write(members[k].bytes) || !w.Prepare())
      return failure(k);
  }
  for (std::size_t k = 0; k < members.size(); ++k)
    if (!writers[k].Rename()) return failure(k);
  return std::nullopt;
}

std::string FileStatusText(FileStatus status, int error_number) {
  switch (status) {
    case FileStatus::kOk: return "no error";
    case FileStatus::kIsDirectory: return "is a directory, not a file";
    case FileStatus::kNotRegular: return "is not a regular file (a device, FIFO or socket)";
    case FileStatus::kNoAccess:
      // A read-only file system also arrives as kNoAccess, but EROFS is left to strerror, which
      // names that cause.
      if (error_number == EACCES || error_number == EPERM || error_number == 0) return "has no write permission";
      break;
    case FileStatus::kLocked: return "is in use by another program";
    default: break;
  }
  return error_number != 0 ? std::string(std::strerror(error_number)) : std::string("input/output error");
}

// Takes a native path, not a CP437 one, and looks for no other spelling. The caller owns the
// returned stream and closes it with fclose; on nullptr the descriptor is already closed and
// `status` holds the reason.
std::FILE* OpenRegularFileForReading(const std::string& native_path, FileStatus& status) {
  const int fd = ::open(native_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    status = StatusFromErrno(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    status = S_ISDIR(st.st_mode) ? FileStatus::kIsDirectory : FileStatus::kNotRegular;
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) {
    status = StatusFromErrno(errno);
    ::close(fd);
    return nullptr;
  }
  status = FileStatus::kOk;
  return f;
}

}  // namespace kw
