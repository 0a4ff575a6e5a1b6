// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
#pragma once

#include <string>
#include <string_view>

namespace kw::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory, ending in '/'.
  const std::string& path() const { return path_; }
  // path() + name.
  std::string Path(std::string_view name) const;
  // Writes `bytes` to path() + name (creating it); false on failure.
  bool WriteFile(std::string_view name, std::string_view bytes) const;
  // The content of path() + name, or "" when it cannot be read.
  std::string ReadFile(std::string_view name) const;
  bool MakeDirectory(std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace kw::test
