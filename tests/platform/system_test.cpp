/*
 * Checks queries about the environment, disk and memory. The parsing and the choice of a memory
 * limit are tested with fixed inputs, and the calls that ask the running system only against loose
 * bounds.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "text/cp437.h"

namespace kw {
namespace {

TEST(GetEnvironment, ConvertsTheValueToCp437) {
  ::setenv("KW_PLATFORM_TEST_VAR", "/daten/K\xc3\xb6ln", 1);
  EXPECT_EQ(GetEnvironment("KW_PLATFORM_TEST_VAR"), std::string(u8"/daten/Köln"_cp));
  ::unsetenv("KW_PLATFORM_TEST_VAR");
  // An unset variable gives no value.
  EXPECT_EQ(GetEnvironment("KW_PLATFORM_TEST_VAR"), std::nullopt);
}

TEST(DiskSize, KnowsTheRootAndNotAMissingPath) {
  const auto size = DiskSize("/");
  ASSERT_TRUE(size.has_value());
  EXPECT_GT(*size, 0u);
  EXPECT_EQ(DiskSize("/gibt/es/nicht"), std::nullopt);
}

TEST(ParseMemAvailable, Table) {
  // The figure is in kB, so 2048 gives 2048 * 1024 bytes. A missing number, a missing unit or a
  // number too large for 64 bits gives no value.
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
      {"MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    2048 kB\n", 2048u * 1024},
      {"MemAvailable: 1 kB", 1024u},
      {"MemFree: 5 kB\n", std::nullopt},
      {"MemAvailable: kB\n", std::nullopt},
      {"MemAvailable: 12\n", std::nullopt},
      {"", std::nullopt},
      {"MemAvailable: 99999999999999999999999 kB\n", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ParseMemAvailable(text), want) << text;
}

TEST(AvailableMemoryFrom, TakesTheSmallerLimit) {
  EXPECT_EQ(AvailableMemoryFrom(std::nullopt, 500, 1000), 1000u);
  // The limit leaves 800 - 500 = 300, less than the 1000 available.
  EXPECT_EQ(AvailableMemoryFrom(800, 500, 1000), 300u);
  EXPECT_EQ(AvailableMemoryFrom(2000, 500, 1000), 1000u);
  // Use above the limit gives 0; an unsigned 400 - 500 would wrap to a huge number.
  EXPECT_EQ(AvailableMemoryFrom(400, 500, 1000), 0u);
  EXPECT_EQ(AvailableMemoryFrom(800, 500, std::nullopt), 300u);
  EXPECT_EQ(AvailableMemoryFrom(std::nullopt, 0, std::nullopt), UINT64_MAX);
  EXPECT_GT(AvailableMemory(), 0u);
}

TEST(AddressSpaceUsed, CountsAtLeastTheProgramItself) {
  // The mapped program, its stack and its heap take more than a megabyte.
  EXPECT_GT(AddressSpaceUsed(), std::uint64_t{1} << 20);
}

}  // namespace
}  // namespace kw
