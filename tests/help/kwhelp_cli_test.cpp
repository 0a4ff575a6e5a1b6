// kwhelp on the command line: usage and exit codes, refusals with file and
// line on standard error, nothing written on a refusal, and dump -> build
// giving the same bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace {

using kw::test::TempDir;

// Runs kwhelp; its standard error goes to `err` when given.
int RunKwhelp(const std::string& arguments, const TempDir& dir, std::string* err = nullptr) {
  // Both output files have fixed names in `dir`, so each run overwrites those of the run before.
  const std::string command = std::string(KWHELP_EXE) + " " + arguments + " >" + dir.Path("out.txt") + " 2>" +
                              dir.Path("err.txt");
  const int status = std::system(command.c_str());
  if (err) *err = dir.ReadFile("err.txt");
  // std::system returns a wait status, not the exit code. -1 stands for a shell that did not exit
  // normally and matches none of the expected codes 0, 1 and 2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each page links to the other, so both link targets exist and check finds no fault.
const char kPages[] =
    "@page Startort\n@window 10 2 60 5\nDer Ort, an dem die Fahrt beginnt; siehe [Zielort].\n"
    "@page Zielort\n@window 10 2 60 5\n{Zielort}: zurück zum [Start|Startort].\n";

TEST(KwhelpCli, BadUsageGivesExitCode2) {
  TempDir dir;
  const std::string cases[] = {"", "frobnicate", "build", "build src", "build -o x", "build a b -o x",
                               "check", "check a b", "dump", "dump a b", "build a -o"};
  // 2 is kept apart from 1, which the tests below expect when the usage is right but the input is
  // refused.
  for (const std::string& c : cases) EXPECT_EQ(RunKwhelp(c, dir), 2) << c;
  EXPECT_EQ(RunKwhelp("--help", dir), 0);
  EXPECT_NE(dir.ReadFile("out.txt").find("kwhelp build SRC_DIR -o BASE"), std::string::npos);
}

TEST(KwhelpCli, BuildCheckAndDumpRoundTrip) {
  TempDir dir;
  ASSERT_TRUE(dir.MakeDirectory("src"));
  ASSERT_TRUE(dir.WriteFile("src/seiten.txt", kPages));
  // Not a page file: if it were read, its text before any @page would be refused and check would
  // not return 0.
  ASSERT_TRUE(dir.WriteFile("src/liesmich.md", "kein Seitentext"));
  EXPECT_EQ(RunKwhelp("check " + dir.Path("src"), dir), 0);
  ASSERT_EQ(RunKwhelp("build " + dir.Path("src") + " -o " + dir.Path("HILFE"), dir), 0);
  const std::string index = dir.ReadFile("HILFE.IDX");
  const std::string pages = dir.ReadFile("HILFE.HLP");
  EXPECT_EQ(index.size(), 2u * 49);
  ASSERT_EQ(RunKwhelp("dump " + dir.Path("HILFE"), dir), 0);
  ASSERT_TRUE(dir.MakeDirectory("again"));
  // The dump goes to standard output, so it must be copied from out.txt before the next run
  // replaces it. A directory of its own keeps seiten.txt out of the second build, where its page
  // names would be duplicates.
  ASSERT_TRUE(dir.WriteFile("again/all.txt", dir.ReadFile("out.txt")));
  ASSERT_EQ(RunKwhelp("build " + dir.Path("again") + " -o " + dir.Path("AGAIN"), dir), 0);
  EXPECT_EQ(dir.ReadFile("AGAIN.IDX"), index);
  EXPECT_EQ(dir.ReadFile("AGAIN.HLP"), pages);
}

TEST(KwhelpCli, RefusalsNameFileAndLineAndWriteNothing) {
  TempDir dir;
  ASSERT_TRUE(dir.MakeDirectory("src"));
  ASSERT_TRUE(dir.WriteFile("src/a.txt", kPages));
  ASSERT_TRUE(dir.WriteFile("src/b.txt", "@page Extra\n@window 10 2 20 2\n[Nirgends]\nzwei\ndrei\n"));
  std::string err;
  EXPECT_EQ(RunKwhelp("check " + dir.Path("src"), dir, &err), 1);
  EXPECT_NE(err.find(dir.Path("src/b.txt") + ":3: link to missing page Nirgends"), std::string::npos) << err;
  EXPECT_NE(err.find(dir.Path("src/b.txt") + ":5: page Extra has 3 lines"), std::string::npos) << err;
  // build writes what the format can hold; only check judges the layout.
  EXPECT_EQ(RunKwhelp("build " + dir.Path("src") + " -o " + dir.Path("H"), dir), 0);

  ASSERT_TRUE(dir.WriteFile("src/b.txt", "@page Extra\n@window 10 2 20 2\n[offen\n"));
  EXPECT_EQ(RunKwhelp("check " + dir.Path("src"), dir, &err), 1);
  EXPECT_NE(err.find(dir.Path("src/b.txt") + ":3: link not closed on its line"), std::string::npos) << err;
  // An unclosed link is a fault of the source text itself, so build refuses it too. X is a base no
  // earlier run wrote, so no output of a good build can be read below.
  EXPECT_EQ(RunKwhelp("build " + dir.Path("src") + " -o " + dir.Path("X"), dir, &err), 1);
  EXPECT_NE(err.find(":3: link not closed"), std::string::npos) << err;
  EXPECT_EQ(dir.ReadFile("X.IDX"), "");
  EXPECT_EQ(dir.ReadFile("X.HLP"), "");

  ASSERT_TRUE(dir.MakeDirectory("empty"));
  EXPECT_EQ(RunKwhelp("check " + dir.Path("empty"), dir, &err), 1);
  EXPECT_NE(err.find("no page files"), std::string::npos) << err;
  // Page files without a page: nothing to check, nothing written.
  ASSERT_TRUE(dir.WriteFile("empty/a.txt", "@# nur ein Kommentar\n\n"));
  EXPECT_EQ(RunKwhelp("check " + dir.Path("empty"), dir, &err), 1);
  // No single line is at fault, so the directory stands in place of the file and the line is 0.
  EXPECT_NE(err.find(dir.Path("empty") + ":0: no pages (@page) in the page files"), std::string::npos) << err;
  EXPECT_EQ(RunKwhelp("build " + dir.Path("empty") + " -o " + dir.Path("E"), dir, &err), 1);
  EXPECT_EQ(dir.ReadFile("E.IDX"), "");
  EXPECT_EQ(dir.ReadFile("E.HLP"), "");
  EXPECT_EQ(RunKwhelp("dump " + dir.Path("missing"), dir, &err), 1);
  // H comes from the build that succeeded above. Its index is kept whole, but 5 bytes of pages end
  // inside the first page, Extra, before its end byte.
  ASSERT_TRUE(dir.WriteFile("bad.IDX", dir.ReadFile("H.IDX")));
  ASSERT_TRUE(dir.WriteFile("bad.HLP", dir.ReadFile("H.HLP").substr(0, 5)));
  EXPECT_EQ(RunKwhelp("dump " + dir.Path("bad"), dir, &err), 1);
  EXPECT_NE(err.find("kwhelp: " + dir.Path("bad") + ":"), std::string::npos) << err;
}

}  // namespace
