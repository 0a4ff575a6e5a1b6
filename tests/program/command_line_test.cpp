/*
 * Runs the command-line parser over a table of parameter lists and compares the usage text with
 * the expected wording. Parse starts each run from default settings, a fixed screen mode and fixed
 * directories, lets ParseCommandLine write into them and returns the whole state, so that side
 * effects are checked as well as the result. TestModes stands in for the display. The usage tests
 * read the printed form back from a temporary file and look at UsageLines for the colours.
 */
#include "program/command_line.h"

#include <gtest/gtest.h>

#include "expected_usage.h"

#include <cstdio>
#include <string>
#include <vector>

#include "text/cp437.h"

namespace kw {
namespace {

struct Outcome {
  Settings settings;
  std::string mapBaseName = "kwdata";
  Directories dirs{"/sys/", "/maps/", "/cfg/"};
  CommandLineResult result;
};

// A display that shows 80 x 25, 80 x 28 and 80 x 50 only.
ScreenModeQuery TestModes() {
  ScreenModeQuery q;
  // Row counts not in the list also give 10, a supported mode, so this lookup alone would accept
  // b99; the table expects the parser to refuse it by itself.
  q.findMode = [](int columns, int rows) -> std::uint8_t {
    if (columns != 80) return 10;
    switch (rows) {
      case 25: return 10;
      case 28: return 11;
      case 30: return 12;
      case 34: return 13;
      case 43: return 14;
      case 50: return 15;
      case 60: return 16;
      default: return 10;
    }
  };
  q.supported = [](std::uint8_t mode) { return mode == 10 || mode == 11 || mode == 15; };
  return q;
}

Outcome Parse(std::vector<std::string> params) {
  Outcome o;
  DefaultSettings(o.settings);
  o.settings.screenMode = 11;
  o.result = ParseCommandLine(params, CommandLineTarget{o.settings, o.mapBaseName, o.dirs}, TestModes());
  return o;
}

// Rows are filled by position, so a row that changes a late field must spell out the ones before
// it: b25 repeats output, search, name and directories to reach screenMode 10.
struct Case {
  std::vector<std::string> params;
  CommandLineAction action;
  int exitCode;
  std::string message;
  // What the parse leaves; fields not named keep the defaults.
  OutputOptions output{true, true, false};
  SearchOptions search{};
  std::string mapBaseName = "kwdata";
  Directories dirs{"/sys/", "/maps/", "/cfg/"};
  std::uint8_t screenMode = 11;
};

constexpr auto kGo = CommandLineAction::kContinue;
constexpr auto kUsage = CommandLineAction::kShowUsage;

std::vector<Case> Cases() {
  std::vector<Case> c;
  const OutputOptions pausesOff{false, true, false};
  c.push_back({{"-p+"}, kGo, 0, ""});
  c.push_back({{"/P1"}, kGo, 0, ""});
  c.push_back({{"Pn"}, kGo, 0, "", pausesOff});
  c.push_back({{"p-"}, kGo, 0, "", pausesOff});
  // Leading punctuation is skipped up to the option letter, and 0 switches off like n and -. A
  // parameter of punctuation alone, such as -- further down, is an error.
  c.push_back({{"#$%+-/=_P0"}, kGo, 0, "", pausesOff});
  c.push_back({{"Pn", "pJ"}, kGo, 0, ""});
  // Z works the other way round from P: Z+ clears its flag, the second one, and z- leaves it set.
  c.push_back({{"Z+"}, kGo, 0, "", {true, false, false}});
  c.push_back({{"z-"}, kGo, 0, ""});
  c.push_back({{"A+"}, kGo, 0, "", {true, true, true}});
  c.push_back({{"e-", "t0", "kN", "S+", "jn", "g1"}, kGo, 0, "", {true, true, false}, {false, false, false, false, true, true}});
  // Only the last path component is put in upper case; the directory keeps its spelling.
  c.push_back({{"map=/karten/europa"}, kGo, 0, "", {true, true, false}, {}, "/karten/EUROPA"});
  c.push_back({{"MAPeuropa"}, kGo, 0, "", {true, true, false}, {}, "EUROPA"});
  c.push_back({{"map:reise.x"}, kGo, 0, "", {true, true, false}, {}, "REISE.X"});
  // In code page 437 \x84 is the small and \x8E the capital a umlaut, so the change of case covers
  // more than ASCII.
  c.push_back({{"-Map=/k\x84rnten/k\x84rnten"}, kGo, 0, "", {true, true, false}, {}, "/k\x84rnten/K\x8ERNTEN"});
  c.push_back({{"KWMAP=/d/Maps"}, kGo, 0, "", {true, true, false}, {}, "kwdata", {"/sys/", "/d/Maps/", "/cfg/"}});
  c.push_back({{"kwdir:/c/kw/"}, kGo, 0, "", {true, true, false}, {}, "kwdata", {"/c/kw/", "/maps/", "/cfg/"}});
  c.push_back({{"kwconfig=cfg"}, kGo, 0, "", {true, true, false}, {}, "kwdata", {"/sys/", "/maps/", "cfg/"}});
  // An empty path stays empty; adding the slash the other paths get would turn it into the root
  // directory.
  c.push_back({{"KWCONFIG="}, kGo, 0, "", {true, true, false}, {}, "kwdata", {"/sys/", "/maps/", ""}});
  c.push_back({{"b25"}, kGo, 0, "", {true, true, false}, {}, "kwdata", {"/sys/", "/maps/", "/cfg/"}, 10});
  c.push_back({{"B50"}, kGo, 0, "", {true, true, false}, {}, "kwdata", {"/sys/", "/maps/", "/cfg/"}, 15});
  c.push_back({{"B60"}, CommandLineAction::kModeUnsupported, 1, ""});
  c.push_back({{"B30"}, CommandLineAction::kModeUnsupported, 1, ""});
  c.push_back({{"b99"}, kUsage, 1, "Option B mit falscher Zeilenzahl"});
  c.push_back({{"B"}, kUsage, 1, "Option B mit falscher Zeilenzahl"});
  c.push_back({{"B25x"}, kUsage, 1, "Option B mit falscher Zeilenzahl"});
  c.push_back({{"h"}, kUsage, 0, ""});
  c.push_back({{"-?"}, kUsage, 0, ""});
  // Asking for help outranks an earlier wrong parameter: no message and exit code 0.
  c.push_back({{"X", "h"}, kUsage, 0, ""});
  c.push_back({{"X"}, kUsage, 1, "Falscher Parameter X"});
  c.push_back({{"--"}, kUsage, 1, "Falscher Parameter --"});
  c.push_back({{"x", "y"}, kUsage, 1, "Falscher Parameter y"});
  c.push_back({{"X", "p-"}, kUsage, 1, "Falscher Parameter X", pausesOff});
  c.push_back({{"P"}, kUsage, 1, "Falscher Parameter P"});
  c.push_back({{"Px"}, kUsage, 1, "Falscher Parameter Px"});
  c.push_back({{"Ax"}, kUsage, 1, "Falscher Parameter Ax"});
  c.push_back({{"AKWDIR=/x"}, kUsage, 1, "Falscher Parameter AKWDIR=/x"});
  c.push_back({{"Kx"}, kUsage, 1, "Falscher Parameter Kx"});
  c.push_back({{"mop"}, kUsage, 1, "Falscher Parameter mop"});
  c.push_back({{"/#"}, kUsage, 1, "Falscher Parameter /#"});
  c.push_back({{""}, kUsage, 1, "Falscher Parameter "});
  return c;
}

TEST(ParseCommandLine, EveryOptionAndFailure) {
  for (const Case& c : Cases()) {
    std::string name;
    for (const auto& p : c.params) name += "[" + p + "]";
    const Outcome o = Parse(c.params);
    EXPECT_EQ(o.result.action, c.action) << name;
    EXPECT_EQ(o.result.exitCode, c.exitCode) << name;
    EXPECT_EQ(o.result.message, c.message) << name;
    if (c.action != kGo) continue;
    EXPECT_EQ(o.settings.output, c.output) << name;
    EXPECT_EQ(o.settings.search, c.search) << name;
    EXPECT_EQ(o.mapBaseName, c.mapBaseName) << name;
    EXPECT_EQ(o.dirs.systemDir, c.dirs.systemDir) << name;
    EXPECT_EQ(o.dirs.mapDir, c.dirs.mapDir) << name;
    EXPECT_EQ(o.dirs.configDir, c.dirs.configDir) << name;
    EXPECT_EQ(o.settings.screenMode, c.screenMode) << name;
  }
}

TEST(ParseCommandLine, WrongParametersStillApplyTheOthersButNameTheLast) {
  const Outcome o = Parse({"q", "s+", "map=x", "r"});
  EXPECT_EQ(o.result.message, "Falscher Parameter r");
  EXPECT_TRUE(o.settings.search.streetNames);
  EXPECT_EQ(o.mapBaseName, "X");
}

const std::string kPlainUsage = test::kUsageHeader + test::kUsageBody;

// ShowUsage writes to a FILE, so the text goes through a temporary file and is read back after
// rewind. The terminal flag is passed in, which lets the coloured form be produced without a
// terminal.
std::string Captured(std::string_view message, bool terminal) {
  std::FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  if (!f) return {};
  ShowUsage(message, f, terminal);
  std::rewind(f);
  std::string out;
  char buf[512];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

TEST(ShowUsage, PlainTextWithoutAndWithTheErrorLine) {
  EXPECT_EQ(Captured("", false), kPlainUsage);
  std::string withError = kPlainUsage;
  withError.insert(std::string(" --- KURSWERK 3.0 ---\n\n").size(), "FEHLER: Falscher Parameter y\n\n");
  EXPECT_EQ(Captured("Falscher Parameter y", false), withError);
}

TEST(ShowUsage, OnATerminalClearsAndColours) {
  const std::string out = Captured("Option B mit falscher Zeilenzahl", true);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J\x1b[H", 0), 0u);
  // PC colours count blue as 1 and red as 4, ANSI the other way round: white 15 on blue 1 becomes
  // 97;44, yellow 14 on red 4 becomes 93;41.
  EXPECT_NE(out.find("\x1b[97;44m --- KURSWERK 3.0 ---\x1b[0m\n"), std::string::npos);
  EXPECT_NE(out.find("\x1b[93;41mFEHLER: Option B mit falscher Zeilenzahl\x1b[0m\n"), std::string::npos);
  EXPECT_NE(out.find("\x1b[97;40m          Dateipfade:\x1b[0m\n"), std::string::npos);
}

TEST(UsageLines, CarryThePcColours) {
  const auto lines = UsageLines("x");
  // Two header lines, two for the error and 19 of body make 23, which puts the S option at index
  // 10.
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0].foreground, 15);
  EXPECT_EQ(lines[0].background, 1);
  EXPECT_EQ(lines[2].text, "FEHLER: x");
  EXPECT_EQ(lines[2].foreground, 14);
  EXPECT_EQ(lines[2].background, 4);
  EXPECT_EQ(lines[10].text, u8"          S[+|-]   Straßennamen suchen"_cp);
  EXPECT_EQ(lines[22].background, 0);
}

}  // namespace
}  // namespace kw
