// The input files of the command-line tools: only regular files are read,
// so that a FIFO, a device or a directory named on the command line gives a
// message instead of a wait without end or an endless read, and a file
// larger than the tool's limit is refused by its size before any of it is
// read.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/file.h"

namespace kw {

struct InputFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using InputFile = std::unique_ptr<std::FILE, InputFileCloser>;

// Opens `path` (as given on the command line) for reading; empty with the
// reason in `error`.
inline InputFile OpenInputFile(const std::string& path, std::string& error) {
  FileStatus status = FileStatus::kOk;
  InputFile f(OpenRegularFileForReading(path, status));
  if (f) return f;
  if (status == FileStatus::kIsDirectory) {
    error = path + " is a directory, not a file";
  } else if (status == FileStatus::kNotRegular) {
    error = path + " is not a regular file (a pipe, device or socket)";
  } else {
    error = "cannot open " + path;
  }
  return nullptr;
}

// Reads the whole file at `path` when it holds at most `limit` bytes; false
// with the reason in `error` otherwise.
inline bool ReadInputFile(const std::string& path, std::size_t limit, std::string& out, std::string& error) {
  out.clear();
  const InputFile file = OpenInputFile(path, error);
  if (!file) return false;
  struct stat st {};
  if (::fstat(::fileno(file.get()), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > limit) {
    error = path + " is larger than " + std::to_string(limit) + " bytes";
    return false;
  }
  char chunk[65536];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    out.append(chunk, got);
    // A file that grows while it is read is cut off at the limit too.
    if (out.size() > limit) {
      error = path + " is larger than " + std::to_string(limit) + " bytes";
      out.clear();
      return false;
    }
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file.get()) != 0) {
    error = "cannot read " + path;
    out.clear();
    return false;
  }
  return true;
}

}  // namespace kw
