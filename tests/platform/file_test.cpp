/*
 * Exercises file access, whole-file reads and replacing saves on real files in a temporary
 * directory. Opening and locking answer with a status, while reads, seeks and writes show failure
 * in their return value. The sharing test takes one file through shared opens, a refused and then
 * a granted exclusive lock, and its release. The saving tests check that old content stays under
 * its name until the commit.
 */
#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <cstddef>
#include <string>

#include "text/cp437.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

// The view covers the string's own storage, so a read overwrites the text in place and the
// string's size sets how many bytes are asked for. The string must outlive the view and not be
// resized meanwhile.
std::span<std::byte> Span(std::string& s) { return std::as_writable_bytes(std::span(s.data(), s.size())); }

TEST(File, ReadsSeeksAndReportsSize) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("KW.SPD", "0123456789"));
  File f;
  ASSERT_EQ(f.Open(dir.Path("KW.SPD"), FileShare::kReadOnlyDenyWrite), FileStatus::kOk);
  EXPECT_EQ(f.Size(), 10u);
  EXPECT_TRUE(f.ModificationTime().has_value());
  std::string buf(4, '\0');
  ASSERT_TRUE(f.ReadExact(Span(buf)));
  EXPECT_EQ(buf, "0123");
  ASSERT_TRUE(f.Seek(8));
  EXPECT_EQ(f.Read(Span(buf)), 2);  // fewer at the end of the file
  // Only two bytes came in, so the rest of the buffer is not compared.
  EXPECT_EQ(buf.substr(0, 2), "89");
  // At the end of the file a read gives 0; -1 is kept for failure, as on a file that is not open.
  EXPECT_EQ(f.Read(Span(buf)), 0);
  ASSERT_TRUE(f.Seek(7));
  // From position 7 of ten bytes only three are left, so an exact read of four fails.
  EXPECT_FALSE(f.ReadExact(Span(buf)));
  // The offset is given with the call, so the position left by the failed read does not matter.
  EXPECT_EQ(f.ReadAt(1, Span(buf)), 4);
  EXPECT_EQ(buf, "1234");
  // Read-only files refuse writes.
  EXPECT_FALSE(f.Write(std::string_view("x")));
  EXPECT_NE(f.error_number(), 0);
}

TEST(File, OpenFailuresAreReported) {
  test::TempDir dir;
  File f;
  EXPECT_EQ(f.Open(dir.Path("fehlt.SPD"), FileShare::kReadOnlyDenyWrite), FileStatus::kNotFound);
  EXPECT_FALSE(f.IsOpen());
  ASSERT_TRUE(dir.MakeDirectory("ordner"));
  EXPECT_EQ(f.Open(dir.Path("ordner"), FileShare::kReadOnlyDenyWrite), FileStatus::kIsDirectory);
  EXPECT_EQ(f.Create(dir.Path("fehlt/neu.txt")), FileStatus::kNotFound);
  // A pipe under the name is refused at once instead of waiting for a writer.
  ASSERT_EQ(::mkfifo(dir.Path("rohr").c_str(), 0600), 0);
  EXPECT_EQ(f.Open(dir.Path("rohr"), FileShare::kReadOnlyDenyWrite), FileStatus::kNotRegular);
  EXPECT_EQ(f.Open(dir.Path("rohr"), FileShare::kReadWriteDenyWrite), FileStatus::kNotRegular);
  // After the refused opens nothing is open, and each call must report that in its own way: false,
  // no value, or -1.
  EXPECT_FALSE(f.Seek(0));
  EXPECT_EQ(f.Size(), std::nullopt);
  std::string buf(1, '\0');
  EXPECT_EQ(f.Read(Span(buf)), -1);
}

TEST(File, OpensWhateverTheCaseOfTheLastComponent) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("kw.cnf", "cnf"));
  File f;
  ASSERT_EQ(f.Open(dir.Path("KW.CNF"), FileShare::kReadOnlyDenyWrite), FileStatus::kOk);
  // The path kept is the spelling found on disk, not the one asked for.
  EXPECT_EQ(f.path(), dir.Path("kw.cnf"));
}

TEST(File, CreateUsesTheNameAsGivenAndWritesAtAPosition) {
  test::TempDir dir;
  // Differs from the created name only in case. Were the case folded here as it is in Open, this
  // file would be overwritten; the test needs a file system that tells the two apart.
  ASSERT_TRUE(dir.WriteFile("route.txt", "alt"));
  File f;
  ASSERT_EQ(f.Create(dir.Path("ROUTE.TXT")), FileStatus::kOk);
  ASSERT_TRUE(f.Write(std::string_view("abcdef")));
  const std::array<std::byte, 2> xy = {std::byte{'X'}, std::byte{'Y'}};
  // Overwrites the two bytes at offset 2, turning "abcdef" into "abXYef" without changing the
  // length.
  ASSERT_TRUE(f.WriteAt(2, xy));
  f.Close();
  EXPECT_EQ(dir.ReadFile("ROUTE.TXT"), "abXYef");
  EXPECT_EQ(dir.ReadFile("route.txt"), "alt");
}

TEST(File, SharersExcludeEachOtherOnlyFromTheMomentOfAWrite) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("k.MAP", "map"));
  File writer;
  ASSERT_EQ(writer.Open(dir.Path("k.MAP"), FileShare::kReadWriteDenyWrite), FileStatus::kOk);
  EXPECT_TRUE(writer.writable());
  File second;
  EXPECT_EQ(second.Open(dir.Path("k.MAP"), FileShare::kReadWriteDenyWrite), FileStatus::kOk);
  File reader;
  EXPECT_EQ(reader.Open(dir.Path("k.MAP"), FileShare::kReadOnlyDenyWrite), FileStatus::kOk);
  EXPECT_FALSE(reader.writable());
  // The exclusive lock waits for nobody: refused while another sharer is open.
  EXPECT_EQ(writer.LockExclusive(), FileStatus::kLocked);
  second.Close();
  // The refused attempt kept the writer's shared lock.
  File third;
  // A shared open succeeds, so the failed attempt did not leave an exclusive lock behind either.
  ASSERT_EQ(third.Open(dir.Path("k.MAP"), FileShare::kReadWriteDenyWrite), FileStatus::kOk);
  EXPECT_EQ(third.LockExclusive(), FileStatus::kLocked);
  third.Close();
  File moved = std::move(writer);
  EXPECT_FALSE(writer.IsOpen());  // NOLINT: checking the moved-from state
  // The other writers are closed by now. The reader is still open, yet it does not stand in the
  // way of the lock.
  ASSERT_EQ(moved.LockExclusive(), FileStatus::kOk);
  // While the write lasts nobody opens the file to share it.
  EXPECT_EQ(second.Open(dir.Path("k.MAP"), FileShare::kReadWriteDenyWrite), FileStatus::kLocked);
  moved.ReleaseExclusive();
  EXPECT_EQ(second.Open(dir.Path("k.MAP"), FileShare::kReadWriteDenyWrite), FileStatus::kOk);
  // A file opened for reading is refused for lack of access, not as locked, although other sharers
  // are open at this point.
  EXPECT_EQ(reader.LockExclusive(), FileStatus::kNoAccess);
  moved.Close();
  EXPECT_EQ(moved.LockExclusive(), FileStatus::kNotOpen);
}

TEST(File, TellsWhenTheFileIsNoLongerThereUnderItsName) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("k.MAP", "alt"));
  File f;
  ASSERT_EQ(f.Open(dir.Path("k.MAP"), FileShare::kReadWriteDenyWrite), FileStatus::kOk);
  EXPECT_FALSE(f.Replaced());
  ASSERT_TRUE(f.WriteAt(0, std::as_bytes(std::span("A", 1))));  // a change in place is no replacement
  EXPECT_FALSE(f.Replaced());
  // Another file renamed over the name.
  ASSERT_TRUE(SaveFileReplacing(dir.Path("k.MAP"), "neu"));
  // The open file still refers to the old content, while the name now leads to another file.
  EXPECT_TRUE(f.Replaced());
  // Opening again on the same object moves it to the file now under the name, which clears the
  // replaced state.
  ASSERT_EQ(f.Open(dir.Path("k.MAP"), FileShare::kReadWriteDenyWrite), FileStatus::kOk);
  EXPECT_FALSE(f.Replaced());
  // Removed.
  std::filesystem::remove(dir.Path("k.MAP"));
  EXPECT_TRUE(f.Replaced());
  f.Close();
  // With nothing open there is nothing to compare, and the answer is false although the name is
  // still missing.
  EXPECT_FALSE(f.Replaced());
}

TEST(ReadWholeFile, ReadsUpToTheLimit) {
  test::TempDir dir;
  const std::string content(20000, 'z');
  ASSERT_TRUE(dir.WriteFile("gross.txt", content));
  std::string out;
  ASSERT_EQ(ReadWholeFile(dir.Path("gross.txt"), FileShare::kReadOnlyDenyWrite, out), FileStatus::kOk);
  EXPECT_EQ(out, content);
  // Stopping at the limit still counts as success, so the status does not tell a caller that the
  // text was cut. The earlier 20000 bytes are replaced, not appended to.
  ASSERT_EQ(ReadWholeFile(dir.Path("gross.txt"), FileShare::kReadOnlyDenyWrite, out, 100), FileStatus::kOk);
  EXPECT_EQ(out, content.substr(0, 100));
  EXPECT_EQ(ReadWholeFile(dir.Path("fehlt"), FileShare::kReadOnlyDenyWrite, out), FileStatus::kNotFound);
}

TEST(ReplacingWriter, ReplacesOnlyOnCommit) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("route.txt", "alt"));
  ::chmod(dir.Path("route.txt").c_str(), 0640);
  {
    ReplacingWriter w;
    ASSERT_EQ(w.Begin(dir.Path("route.txt")), FileStatus::kOk);
    ASSERT_TRUE(w.Write(std::string_view("neu\r\n")));
    EXPECT_EQ(dir.ReadFile("route.txt"), "alt");
    ASSERT_TRUE(w.Commit());
  }
  EXPECT_EQ(dir.ReadFile("route.txt"), "neu\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(dir.Path("route.txt").c_str(), &st), 0);
  // The new file takes over the permissions of the one it replaces, here 0640.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  {
    ReplacingWriter w;
    ASSERT_EQ(w.Begin(dir.Path("route.txt")), FileStatus::kOk);
    ASSERT_TRUE(w.Write(std::string_view("verworfen")));
  }  // no Commit: the old file stays and no temporary file is left
  EXPECT_EQ(dir.ReadFile("route.txt"), "neu\r\n");
  // Lists the whole directory, so a leftover temporary file would show up whatever its name.
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"route.txt"});
}

TEST(SaveFileReplacing, WritesExactBytesAndReportsFailure) {
  test::TempDir dir;
  // The length is given because the text has a zero byte inside, at which a plain literal would
  // end after "a".
  const std::string bytes("a\0b\xFF\r\n", 6);
  ASSERT_TRUE(SaveFileReplacing(dir.Path("neu.bin"), bytes));
  EXPECT_EQ(dir.ReadFile("neu.bin"), bytes);
  int error = 0;
  EXPECT_FALSE(SaveFileReplacing(dir.Path("fehlt/neu.bin"), bytes, &error));
  EXPECT_NE(error, 0);
  EXPECT_FALSE(SaveFileReplacing(dir.path(), bytes, &error));  // a directory name is no file name
}

TEST(PathToNative, ConvertsCp437ToUtf8AndBack) {
  // The ö is one byte in CP437 and the two bytes C3 B6 in UTF-8, so paths change length on the
  // way.
  EXPECT_EQ(PathToNative(u8"/tmp/Köln.MAP"_cp), "/tmp/K\xc3\xb6ln.MAP");
  EXPECT_EQ(NativeToPath("/tmp/K\xc3\xb6ln.MAP"), std::string(u8"/tmp/Köln.MAP"_cp));
  EXPECT_EQ(NativeToPath("/tmp/\xe2\x82\xac.MAP"), std::nullopt);  // the euro sign has no CP437 code
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("K\xc3\xb6ln.txt", "x"));
  File f;
  // Needs both steps: the CP437 name must be converted to UTF-8, and the capital Ö must match the
  // small ö on disk.
  EXPECT_EQ(f.Open(dir.path() + std::string(u8"KÖLN.TXT"_cp), FileShare::kReadOnlyDenyWrite), FileStatus::kOk);
}

}  // namespace
}  // namespace kw
