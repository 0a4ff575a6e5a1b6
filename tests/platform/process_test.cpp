#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace kw
