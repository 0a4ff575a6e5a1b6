#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>

#include <string>

#include "support/temp_dir.h"

namespace kw {
namespace {

TEST(ShellProgramFrom, PrefersComspecThenShell) {
  EXPECT_EQ(ShellProgramFrom("/usr/bin/zsh", "/bin/bash"), "/usr/bin/zsh");
  EXPECT_EQ(ShellProgramFrom("", "/bin/bash"), "/bin/bash");
  EXPECT_EQ(ShellProgramFrom(nullptr, "/bin/bash"), "/bin/bash");
  EXPECT_EQ(ShellProgramFrom(nullptr, ""), "/bin/sh");
  EXPECT_EQ(ShellProgramFrom(nullptr, nullptr), "/bin/sh");
}

TEST(PrinterCommandFrom, DefaultsToLpr) {
  EXPECT_EQ(PrinterCommandFrom("cat > /tmp/x"), "cat > /tmp/x");
  EXPECT_EQ(PrinterCommandFrom(""), "lpr");
  EXPECT_EQ(PrinterCommandFrom(nullptr), "lpr");
}

TEST(RunProgram, RunsTheProgramAndReportsItsStatus) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("shell.sh", "#!/bin/sh\necho gelaufen > \"$(dirname \"$0\")/marke\"\nexit 3\n"));
  ASSERT_EQ(::chmod(dir.Path("shell.sh").c_str(), 0755), 0);
  EXPECT_EQ(RunProgram(dir.Path("shell.sh")), 3);
  EXPECT_EQ(dir.ReadFile("marke"), "gelaufen\n");
  EXPECT_EQ(RunProgram(dir.Path("fehlt.sh")), std::nullopt);
}

TEST(CommandPipe, FeedsTheCommandsStandardInput) {
  test::TempDir dir;
  CommandPipe printer;
  ASSERT_TRUE(printer.Open("cat > '" + dir.Path("druck.prn") + "'"));
  const std::string bytes("\x1B@Zeile 1\r\n\x0C", 13);
  ASSERT_TRUE(printer.Write(bytes));
  ASSERT_TRUE(printer.Close());
  EXPECT_EQ(dir.ReadFile("druck.prn"), bytes);
  EXPECT_FALSE(printer.IsOpen());
}

TEST(CommandPipe, AFailingCommandIsReportedNotFatal) {
  for (const std::string command : {"exit 1", "/gibt/es/nicht", "true"}) {
    CommandPipe printer;
    ASSERT_TRUE(printer.Open(command)) << command;
    // Enough to fill the pipe, so that a command that has ended makes the
    // write itself fail; the program must not be stopped by the signal.
    const std::string page(1 << 20, 'x');
    (void)printer.Write(page);
    EXPECT_FALSE(printer.Close()) << command;
  }
}

TEST(SendToPrinter, OneJobThroughTheCommand) {
  test::TempDir dir;
  const std::string job("Weg von \x1B-\x01Start\r\n\x0C", 19);
  ASSERT_TRUE(SendToPrinter("cat > '" + dir.Path("druck.prn") + "'", job));
  EXPECT_EQ(dir.ReadFile("druck.prn"), job);
}

TEST(SendToPrinter, APrinterThatIsNotReady) {
  // Not to be found, failing at once, failing after reading all of it, and
  // ending without reading a job larger than the pipe holds.
  const std::string page(1 << 20, 'x');
  for (const std::string command : {"/gibt/es/nicht", "exit 1", "cat > /dev/null; exit 2", "true"})
    EXPECT_FALSE(SendToPrinter(command, page)) << command;
}

TEST(SendToPrinter, ACommandThatLeavesPartOfASmallJobUnreadIsNotReady) {
  // The job fits into the pipe, so every write succeeds; the command reads
  // five bytes and ends with 0, or reads nothing at all.
  test::TempDir dir;
  const std::string job = "Weg von Start\r\n   nach Ziel\r\n";
  EXPECT_FALSE(SendToPrinter("head -c 5 > '" + dir.Path("teil.prn") + "'", job));
  EXPECT_EQ(dir.ReadFile("teil.prn"), "Weg v");
  EXPECT_FALSE(SendToPrinter("exit 0", job));
  EXPECT_TRUE(SendToPrinter("cat > /dev/null", job));
}

TEST(PrinterIsDefaultFrom, OnlyWithoutKwprinter) {
  EXPECT_TRUE(PrinterIsDefaultFrom(nullptr));
  EXPECT_TRUE(PrinterIsDefaultFrom(""));
  EXPECT_FALSE(PrinterIsDefaultFrom("lpr"));
}

TEST(PrintJob, ACommandThatHangsIsEndedByCancel) {
  test::TempDir dir;
  PrintJob job;
  ASSERT_TRUE(job.Start("echo $$ > '" + dir.Path("pid") + "'; exec sleep 30", "Seite\r\n"));
  // Until the command has said who it is, then a few steps: it keeps running.
  std::string pid;
  for (int i = 0; i < 500 && pid.empty(); ++i) {
    EXPECT_EQ(job.Step(10), PrintJob::State::kRunning);
    pid = dir.ReadFile("pid");
  }
  ASSERT_FALSE(pid.empty());
  EXPECT_EQ(std::stoi(pid), job.pid());
  const pid_t child = job.pid();
  job.Cancel();
  EXPECT_EQ(job.Step(0), PrintJob::State::kFailed);
  EXPECT_EQ(job.pid(), -1);
  // Ended and waited for: no such process any more.
  EXPECT_NE(::kill(child, 0), 0);
}

}  // namespace
}  // namespace kw
