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
  std::string path_;
};

// What lies under the name a text file is to be saved as.
enum class SaveTargetKind : std::uint8_t {
  kNew,       // nothing yet: the save creates the file
  kFile,      // a regular file, which the save replaces
  kNotAFile,  // a directory, device, FIFO or socket, or a loop of links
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
};

SaveTarget ResolveSaveTarget(std::string_view path_cp437);

// Reads a whole file (up to `max_bytes`) into `out`; used for small files.
FileStatus ReadWholeFile(std::string_view path_cp437, FileShare share, std::string& out,
                         std::size_t max_bytes = std::size_t{64} << 20);

// A save that replaces an existing file: everything is written to a temporary
// file in the same directory, and only Commit renames it over the target, so a
// failed save never destroys the previous file. Without Commit the temporary
// file is removed.
class ReplacingWriter {
 public:
  ReplacingWriter() = default;
  ~ReplacingWriter();
  ReplacingWriter(const ReplacingWriter&) = delete;
  ReplacingWriter& operator=(const ReplacingWriter&) = delete;

  FileStatus Begin(std::string_view path_cp437);
  File& file() { return file_; }
  bool Write(std::string_view bytes) { return ok_ && (ok_ = file_.Write(bytes)); }
  bool Write(std::span<const std::byte> bytes) { return ok_ && (ok_ = file_.Write(bytes)); }
  // Syncs, closes and renames. False (and the old file untouched) when any
  // write failed or the rename did.
  bool Commit();
  void Abort();
  int error_number() const { return file_.error_number() != 0 ? file_.error_number() : errno_; }

 private:
  File file_;
  std::string tempNative_;
  std::string targetNative_;
  bool ok_ = false;
  int errno_ = 0;
};

// Writes `bytes` as the whole new content of the file through a ReplacingWriter.
bool SaveFileReplacing(std::string_view path_cp437, std::string_view bytes, int* error_number = nullptr);

// Opens a file by its native (UTF-8) name for reading through stdio, as the
// tools take paths from their command line. Only a regular file is opened: a
// FIFO, device or directory under the name is refused at once (the open does
// not wait for a writer to appear), with kNotRegular or kIsDirectory.
// nullptr with `status` set when nothing was opened.
std::FILE* OpenRegularFileForReading(const std::string& native_path, FileStatus& status);

}  // namespace kw
