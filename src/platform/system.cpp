/*
 * Asks the system for environment values, file system size and free memory. AvailableMemory
 * collects the address-space limit, the space in use and the system's available memory, then
 * leaves the decision to AvailableMemoryFrom, which takes the tighter bound. That rule and
 * ParseMemAvailable work only on what they are given, and a limit or available figure passed as
 * nullopt sets no bound.
 */
#include "platform/system.h"

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/file.h"
#include "text/cp437.h"

namespace kw {

std::optional<std::string> GetEnvironment(std::string_view name) {
  // getenv needs a terminating zero, which a string_view does not promise.
  const std::string key(name);
  const char* value = std::getenv(key.c_str());
  if (value == nullptr) return std::nullopt;
  return Utf8ToCp437(std::string_view(value));
}

std::optional<std::uint64_t> DiskSize(std::string_view path) {
  struct statvfs st {};
  const std::string native = path.empty() ? std::string(".") : PathToNative(path);
  if (::statvfs(native.c_str(), &st) != 0) return std::nullopt;
  // statvfs counts f_blocks in units of f_frsize, not f_bsize; both are widened before the
  // multiplication.
  return static_cast<std::uint64_t>(st.f_blocks) * static_cast<std::uint64_t>(st.f_frsize);
}

std::optional<std::uint64_t> ParseMemAvailable(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemAvailable:";
  std::size_t at = 0;
  while (at < meminfo.size()) {
    std::size_t end = meminfo.find('\n', at);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(at, end - at);
    // Moves on before the key test, so that a skipped line still advances the loop.
    at = end + 1;
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    std::uint64_t kib = 0;
    const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), kib);
    if (ec != std::errc() || ptr == line.data()) return std::nullopt;
    const std::string_view unit(ptr, static_cast<std::size_t>(line.data() + line.size() - ptr));
    if (unit.find("kB") == std::string_view::npos) return std::nullopt;
    // Saturates instead of wrapping. An ordinary line with "2048 kB" gives 2048 * 1024 = 2097152.
    if (kib > UINT64_MAX / 1024) return UINT64_MAX;
    return kib * 1024;
  }
  return std::nullopt;
}

std::uint64_t AvailableMemoryFrom(std::optional<std::uint64_t> address_space_limit,
                                   std::uint64_t address_space_used,
                                   std::optional<std::uint64_t> memory_available) {
  std::uint64_t free = UINT64_MAX;
  // Use above the limit gives 0, since the unsigned difference of, say, 1000 and 1200 would wrap
  // to a huge figure.
  if (address_space_limit)
    free = *address_space_limit > address_space_used ? *address_space_limit - address_space_used : 0;
  if (memory_available) free = std::min(free, *memory_available);
  return free;
}

std::uint64_t AddressSpaceUsed() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  // The first field of statm is the total program size in pages.
  if (!(statm >> pages)) return 0;
  return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

std::uint64_t AvailableMemory() {
  std::optional<std::uint64_t> limit;
  struct rlimit rl {};
  if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) limit = rl.rlim_cur;

  // The space in use matters only against a limit, so /proc/self/statm is not read without one.
  const std::uint64_t used = limit ? AddressSpaceUsed() : 0;

  std::optional<std::uint64_t> available;
  std::ifstream meminfo("/proc/meminfo");
  if (meminfo) {
    std::ostringstream text;
    text << meminfo.rdbuf();
    available = ParseMemAvailable(text.str());
  }
  return AvailableMemoryFrom(limit, used, available);
}

}  // namespace kw
