// Files as the program uses them: opened with a sharing mode, read and written
// at a position, closed automatically. Paths are code page 437 text like every
// other text in the program; they are converted to the file system's UTF-8 at
// this edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kw {

// The sharing modes the program opens files with. Readers never exclude
// readers. A "read/write, deny write" file holds a shared advisory lock
// (flock) while it is open; a write to it takes the exclusive lock for the
// moment of the write only (LockExclusive), which is refused while any other
// program has the file open. Such a file that the user may not write (no
// permission, a read-only file system) is opened for reading only.
enum class FileShare : std::uint8_t {
  kReadWrite = 0x02,           // default: read and write, no lock
  kReadOnlyDenyWrite = 0x20,   // settings, help and text files
  kReadWriteDenyWrite = 0x22,  // the map file
};

// Why an operation failed; `error_number` of the file keeps the errno.
enum class FileStatus : std::uint8_t {
  kOk,
  kNotFound,   // no such file (also after the case-insensitive fallback)
  kLocked,     // another program holds the file's exclusive lock
  kNoAccess,   // permission denied
  kIsDirectory,
  kIoError,    // any other failure of the operating system
  kNotOpen,    // the operation needs an open file
  kNotRegular, // a pipe, device or socket where a file was expected
};

// What went wrong, in words for the tools' messages (English): "is a
// directory", "has no write permission", the system's text for an errno.
std::string FileStatusText(FileStatus status, int error_number);

// Native (UTF-8) form of a CP437 path, and back. A name on disk that has no
// CP437 form yields nullopt from NativeToPath.
std::string PathToNative(std::string_view path_cp437);
std::optional<std::string> NativeToPath(std::string_view native);

// The path under which `path_cp437` exists: the path itself when it exists,
// else the directory's entry whose last component matches case-insensitively
// (the way DOS treats names), else nullopt.
std::optional<std::string> ResolveExistingPath(std::string_view path_cp437);

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing file; a missing exact name falls back to the
  // case-insensitive match of the last component. kReadOnlyDenyWrite opens
  // for reading only, kReadWrite for reading and writing, and
  // kReadWriteDenyWrite for reading and writing when writing is permitted,
  // else for reading only (see writable), with the shared lock: kLocked when
  // another program holds the exclusive one. Only a regular file is opened
  // (kIsDirectory, kNotRegular otherwise).
  FileStatus Open(std::string_view path_cp437, FileShare share);
  // Creates (or truncates) the file under the name as given, for writing and reading.
  FileStatus Create(std::string_view path_cp437);
  // Takes over an open descriptor of a file opened for writing and reading.
  void Adopt(int fd, std::string path_cp437);
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  // Whether the file was opened for writing.
  bool writable() const { return fd_ >= 0 && writable_; }
  int fd() const { return fd_; }
  // The CP437 path the file was opened under (after the case fallback).
  const std::string& path() const { return path_; }
  int error_number() const { return errno_; }

  // Reads up to buffer.size() bytes at the current position; returns the
  // number read (0 at the end of the file) or -1 on an error.
  std::ptrdiff_t Read(std::span<std::byte> buffer);
  // Reads exactly buffer.size() bytes; false on an error or a short file.
  bool ReadExact(std::span<std::byte> buffer);
  // Writes all bytes at the current position.
  bool Write(std::span<const std::byte> bytes);
  bool Write(std::string_view bytes);
  // Positional reads and writes leave the current position alone.
  std::ptrdiff_t ReadAt(std::uint64_t offset, std::span<std::byte> buffer);
  bool WriteAt(std::uint64_t offset, std::span<const std::byte> bytes);
  bool Seek(std::uint64_t offset);
  std::optional<std::uint64_t> Size();
  std::optional<std::time_t> ModificationTime();
  // Flushes written data to the disk.
  bool Sync();

  // Turns the shared lock of a kReadWriteDenyWrite file into the exclusive
  // one, without waiting: kLocked (the shared lock kept) while another
  // program has the file open, kNoAccess when the file is open for reading
  // only, kNotOpen without a file. ReleaseExclusive returns to the shared lock.
  FileStatus LockExclusive();
  void ReleaseExclusive();
  // Gives up the shared lock of a kReadWriteDenyWrite file once its bytes
  // are read: a program that holds the whole file in memory keeps no other
  // program from writing it. LockExclusive and ReleaseExclusive then go from
  // and back to no lock.
  void ReleaseShared();
  // Whether the file opened is no longer there under its name: removed, or
  // another file renamed over it (false when that cannot be told).
  bool Replaced();

 private:
  FileStatus Fail();
  // Repeats a read or write call until the whole span is moved, the call
  // moves nothing (end of file), or it fails with an error other than EINTR.
  // Returns the bytes moved, or -1 with the error kept.
  template <class Byte, class Call>
  std::ptrdiff_t Transfer(std::span<Byte> buffer, Call call);
  int fd_ = -1;
  int errno_ = 0;
  bool writable_ = false;
  bool shared_ = false;  // holds the shared lock between writes
  std::string path_;
};

// What lies under the name a text file is to be saved as.
enum class SaveTargetKind : std::uint8_t {
  kNew,       // nothing yet: the save creates the file
  kFile,      // a regular file, which the save replaces
  kNotAFile,  // a directory, device, FIFO or socket, or a loop of links
};

// Which kind of thing a kNotAFile target is.
enum class SaveRefusal : std::uint8_t {
  kNone,
  kDirectory,
  kSpecial,   // a device, FIFO or socket
  kLinkLoop,  // links that never reach a file (or a name without a CP437 form)
};

struct SaveTarget {
  // CP437 path the save writes: symbolic links followed to their final
  // target, so that a link is written through rather than replaced; when the
  // exact name does not exist, the entry that matches it but for case.
  std::string path;
  SaveTargetKind kind = SaveTargetKind::kNew;
  // For kFile: the user may write it, and it has a write permission bit at
  // all (a file without any is read-only, even for the superuser, as a file
  // with the read-only attribute is on DOS).
  bool writable = true;
  // For kNotAFile: what lies there.
  SaveRefusal refusal = SaveRefusal::kNone;
};

SaveTarget ResolveSaveTarget(std::string_view path_cp437);

// Reads a whole file (up to `max_bytes`) into `out`; used for small files.
FileStatus ReadWholeFile(std::string_view path_cp437, FileShare share, std::string& out,
                         std::size_t max_bytes = std::size_t{64} << 20);

// The one writer of every file the program and its tools save. Begin looks at
// what the name points at (ResolveSaveTarget): a directory, device, FIFO,
// socket or loop of links is refused (kIsDirectory, kNotRegular, kIoError with
// ELOOP) and so is a file without any write permission bit (also for the
// superuser) or one the user may not write (kNoAccess, EACCES), before
// anything is written. A symbolic
// link is written through to its target. Everything is written to a temporary
// file beside the target, created exclusively under a unique name (never
// through a link), and only Commit renames it over the target, keeping the
// target's mode, so a failed save never destroys the previous file. Without
// Commit, and on every failure, the temporary file is removed.
class ReplacingWriter {
 public:
  ReplacingWriter() = default;
  ~ReplacingWriter();
  ReplacingWriter(const ReplacingWriter&) = delete;
  ReplacingWriter& operator=(const ReplacingWriter&) = delete;

  FileStatus Begin(std::string_view path_cp437);
  // The temporary file, written in the place of the target: for a set of
  // files that are renamed together (CommitSet).
  File& file() { return file_; }
  bool Write(std::string_view bytes) { return Write(std::as_bytes(std::span(bytes.data(), bytes.size()))); }
  bool Write(std::span<const std::byte> bytes);
  // Syncs, closes and renames. False (and the old file untouched) when any
  // write failed or the rename did.
  bool Commit();
  void Abort();
  int error_number() const { return file_.error_number() != 0 ? file_.error_number() : errno_; }
  // Why Begin or Commit failed (kOk while nothing did).
  FileStatus status() const { return status_; }

  // For a set of files replaced together: Prepare syncs and closes the
  // temporary file (false on a failed write); Rename then moves it over the
  // target. Commit is the two in one.
  bool Prepare();
  bool Rename();

 private:
  bool Fail(FileStatus status, int error_number);
  File file_;
  std::string tempNative_;
  std::string targetNative_;
  bool ok_ = false;
  bool prepared_ = false;
  int errno_ = 0;
  FileStatus status_ = FileStatus::kOk;
};

// Writes `bytes` as the whole new content of the file through a ReplacingWriter.
bool SaveFileReplacing(std::string_view path_cp437, std::string_view bytes, int* error_number = nullptr,
                       FileStatus* status = nullptr);

// One file of a set replaced together.
struct FileSetMember {
  std::string path_cp437;
  std::string_view bytes;
};

// How a set replacement failed: which member (its index), and why.
struct FileSetFailure {
  std::size_t member = 0;
  FileStatus status = FileStatus::kOk;
  int error_number = 0;
};

// Replaces files that belong together (a map and its side files, an index
// and its pages) as a set: every member is written to its temporary file and
// synced first, and only when all are complete are they renamed over their
// targets, in the order given, so the file readers start from comes last. On
// any failure before the renames nothing is replaced and no temporary file is
// left. Returns nullopt when the whole set was replaced.
std::optional<FileSetFailure> ReplaceFileSet(std::span<const FileSetMember> members);

// Opens a file by its native (UTF-8) name for reading through stdio, as the
// tools take paths from their command line. Only a regular file is opened: a
// FIFO, device or directory under the name is refused at once (the open does
// not wait for a writer to appear), with kNotRegular or kIsDirectory.
// nullptr with `status` set when nothing was opened.
std::FILE* OpenRegularFileForReading(const std::string& native_path, FileStatus& status);

}  // namespace kw
