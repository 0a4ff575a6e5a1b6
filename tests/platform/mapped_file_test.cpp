#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "support/temp_dir.h"

namespace kw {
namespace {

std::string_view Text(const MappedFile& m) {
  return {reinterpret_cast<const char*>(m.data()), m.size()};
}

// A file of `dir` holding `bytes`, opened for reading.
File WrittenAndOpened(const test::TempDir& dir, const std::string& name, std::string_view bytes) {
  File f;
  EXPECT_TRUE(dir.WriteFile(name, bytes));
  EXPECT_EQ(f.Open(dir.Path(name), FileShare::kReadOnlyDenyWrite), FileStatus::kOk) << name;
  return f;
}

TEST(MappedFile, ShowsTheWholeFileAndLaterWritesToIt) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("K.MAP", "0123456789"));
  File f;
  ASSERT_EQ(f.Open(dir.Path("K.MAP"), FileShare::kReadWriteDenyWrite), FileStatus::kOk);
  MappedFile m;
  ASSERT_EQ(m.Map(f), FileStatus::kOk);
  ASSERT_TRUE(m.IsMapped());
  EXPECT_EQ(m.size(), 10u);
  EXPECT_EQ(m.bytes().size(), 10u);
  EXPECT_EQ(Text(m), "0123456789");
  // The mapping is shared: a byte written through the file descriptor is
  // read from the mapping at once, without mapping again.
  const std::byte x[] = {std::byte{'x'}};
  ASSERT_TRUE(f.WriteAt(3, x));
  EXPECT_EQ(Text(m), "012x456789");
  // The mapping outlives the descriptor it was made from.
  f.Close();
  EXPECT_EQ(Text(m), "012x456789");
  m.Unmap();
  EXPECT_FALSE(m.IsMapped());
  EXPECT_EQ(m.size(), 0u);
  EXPECT_TRUE(m.bytes().empty());
}

TEST(MappedFile, EmptyAndUnopenedFiles) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("LEER.MAP", ""));
  File f;
  MappedFile m;
  EXPECT_EQ(m.Map(f), FileStatus::kNotOpen);
  EXPECT_FALSE(m.IsMapped());
  ASSERT_EQ(f.Open(dir.Path("LEER.MAP"), FileShare::kReadOnlyDenyWrite), FileStatus::kOk);
  EXPECT_EQ(m.Map(f), FileStatus::kOk);
  EXPECT_FALSE(m.IsMapped());
  EXPECT_EQ(m.size(), 0u);
}

TEST(MappedFile, MappingAgainReplacesTheEarlierMapping) {
  test::TempDir dir;
  File a = WrittenAndOpened(dir, "A.MAP", "aaaa");
  File b = WrittenAndOpened(dir, "B.MAP", "bb");
  MappedFile m;
  ASSERT_EQ(m.Map(a), FileStatus::kOk);
  ASSERT_EQ(m.Map(b), FileStatus::kOk);
  EXPECT_EQ(Text(m), "bb");
  // A failed mapping leaves nothing mapped.
  b.Close();
  EXPECT_EQ(m.Map(b), FileStatus::kNotOpen);
  EXPECT_FALSE(m.IsMapped());
}

TEST(MappedFile, MovesHandOverTheMapping) {
  test::TempDir dir;
  File a = WrittenAndOpened(dir, "A.MAP", "abc");
  File b = WrittenAndOpened(dir, "B.MAP", "de");
  MappedFile first;
  ASSERT_EQ(first.Map(a), FileStatus::kOk);
  MappedFile second(std::move(first));
  EXPECT_FALSE(first.IsMapped());  // NOLINT(bugprone-use-after-move): moved-from state is defined
  EXPECT_EQ(Text(second), "abc");
  MappedFile third;
  ASSERT_EQ(third.Map(b), FileStatus::kOk);
  third = std::move(second);  // releases "de", takes "abc"
  EXPECT_EQ(Text(third), "abc");
  EXPECT_FALSE(second.IsMapped());  // NOLINT(bugprone-use-after-move)
  third = MappedFile();
  EXPECT_FALSE(third.IsMapped());
}

}  // namespace
}  // namespace kw
