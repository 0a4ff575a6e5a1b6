// The input files of the kwmap subcommands: only regular files are read, so
// that a FIFO, a device or a directory named on the command line gives a
// message instead of a wait without end or an endless read.
#pragma once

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

}  // namespace kw
