/*
 * Creates a uniquely named directory, resolves names against it for reading and writing, and
 * deletes the tree in the destructor. Names are appended to path_ as they are, which works because
 * path_ ends in a slash.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kw::test {

TempDir::TempDir() {
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).string();
  if (ec || base.empty()) base = "/tmp";
  std::string templ = base + "/kwtest.XXXXXX";
  // mkdtemp overwrites the six X's in place, so templ holds the real name afterwards.
  if (::mkdtemp(templ.data()) == nullptr) std::abort();
  path_ = templ + "/";
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing a filesystem error out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Path(std::string_view name) const { return path_ + std::string(name); }

bool TempDir::WriteFile(std::string_view name, std::string_view bytes) const {
  std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string TempDir::ReadFile(std::string_view name) const {
  std::ifstream in(Path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::MakeDirectory(std::string_view name) const {
  std::error_code ec;
  // Also false when the directory already exists, as nothing was created.
  return std::filesystem::create_directories(Path(name), ec);
}

}  // namespace kw::test
