// Environment, disk size and the memory the process may still allocate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kw {

// The value of an environment variable in CP437; nullopt when it is not set.
std::optional<std::string> GetEnvironment(std::string_view name);

// Total size in bytes of the file system holding `path`; nullopt when it
// cannot be determined.
std::optional<std::uint64_t> DiskSize(std::string_view path);

// The memory the process may still allocate: the smaller of the headroom under
// its address-space limit and the memory the system has available.
std::uint64_t AvailableMemory();
// The size of the process's address space in bytes (0 when it cannot be read).
std::uint64_t AddressSpaceUsed();
// The rule behind AvailableMemory over given figures (nullopt: no limit or
// unknown).
std::uint64_t AvailableMemoryFrom(std::optional<std::uint64_t> address_space_limit,
                                   std::uint64_t address_space_used,
                                   std::optional<std::uint64_t> memory_available);
// MemAvailable of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> ParseMemAvailable(std::string_view meminfo);

}  // namespace kw
