// Pause table files: only a file of one record is read, and the reset takes
// the configuration's reset file before the installation's, else the
// built-in table.
#include "settings/pause_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/pause_tables.h"
#include "support/temp_dir.h"

namespace kw::test {
namespace {

TEST(PauseFile, OnlyAFileOfOneRecordIsTaken) {
  TempDir dir;
  const std::string record = Bytes(Odd());
  ASSERT_TRUE(dir.WriteFile("OK.PAU", record));
  ASSERT_TRUE(dir.WriteFile("SHORT.PAU", record.substr(0, 287)));
  ASSERT_TRUE(dir.WriteFile("LONG.PAU", record + "x"));
  ASSERT_TRUE(dir.WriteFile("EMPTY.PAU", ""));
  PauseTable t = Defaults();
  EXPECT_EQ(ReadPauseFile(dir.Path("SHORT.PAU"), t), PauseFileStatus::kBadFormat);
  EXPECT_EQ(ReadPauseFile(dir.Path("LONG.PAU"), t), PauseFileStatus::kBadFormat);
  EXPECT_EQ(ReadPauseFile(dir.Path("EMPTY.PAU"), t), PauseFileStatus::kBadFormat);
  EXPECT_EQ(ReadPauseFile(dir.Path("NONE.PAU"), t), PauseFileStatus::kNotFound);
  EXPECT_EQ(ReadPauseFile(dir.path(), t), PauseFileStatus::kNotFound);
  EXPECT_EQ(t, Defaults());
  EXPECT_EQ(ReadPauseFile(dir.Path("ok.pau"), t), PauseFileStatus::kOk);
  EXPECT_EQ(t, Odd());
}

TEST(PauseFile, ResetWithoutAResetFileGivesTheBuiltInTable) {
  TempDir config;
  TempDir system;
  PauseTable t = Odd();
  EXPECT_EQ(ResetPauseTable(config.path(), system.path(), t), PauseFileStatus::kNotFound);
  EXPECT_EQ(Bytes(t), Bytes(Defaults()));
}

TEST(PauseFile, TheResetFileOfTheConfigurationComesFirst) {
  TempDir config;
  TempDir system;
  PauseTable other = Odd();
  other.rows[0][0] = {1, 2};
  ASSERT_TRUE(system.WriteFile("KWRESET.PAU", Bytes(other)));
  PauseTable t = Defaults();
  EXPECT_EQ(ResetPauseTable(config.path(), system.path(), t), PauseFileStatus::kOk);
  EXPECT_EQ(t, other);
  ASSERT_TRUE(config.WriteFile("KWRESET.PAU", Bytes(Odd())));
  EXPECT_EQ(ResetPauseTable(config.path(), system.path(), t), PauseFileStatus::kOk);
  EXPECT_EQ(t, Odd());
  // A damaged reset file is refused; the table stays as it was.
  ASSERT_TRUE(config.WriteFile("KWRESET.PAU", "short"));
  PauseTable kept = other;
  EXPECT_EQ(ResetPauseTable(config.path(), system.path(), kept), PauseFileStatus::kBadFormat);
  EXPECT_EQ(kept, other);
}

}  // namespace
}  // namespace kw::test
