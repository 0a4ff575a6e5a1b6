/*
 * Checks how the toolkit ends the program on errors: by a recorded error code, by lack of memory
 * or by a fatal stop. EXPECT_EXIT runs each ending in a child process and matches its exit code
 * and standard error, so the fixture's toolkit lives on in the parent. For recorded codes, the
 * level passed to CheckToolkitError is weighed against tk.errorThreshold.
 */
#include "ui/errors.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/fatal.h"
#include "ui/screen.h"
#include "ui/toolkit_fixture.h"

namespace kw {
namespace {

using testing::ToolkitTest;

class ErrorsTest : public ToolkitTest {};

// ToolkitFail stops without looking at a level. A code that has no text, such as -8 or -1, still
// prints the second line, but empty.
TEST_F(ErrorsTest, ToolkitFailReportsTheCodeAndItsText) {
  const struct {
    std::int8_t code;
    const char* output;
  } cases[] = {
      {-8, "^Laufzeit-Fehler Nr\\. -8:\n\n$"},
      {-10, "^Laufzeit-Fehler Nr\\. -10:\nGrafikkarte unterstützt diese Funktion nicht\n$"},
      {-13, "^Laufzeit-Fehler Nr\\. -13:\nSpeicherplatz reicht nicht aus\n$"},
      {-1, "^Laufzeit-Fehler Nr\\. -1:\n\n$"},
  };
  for (const auto& c : cases) {
    tk.toolkitError = c.code;
    EXPECT_EXIT(ToolkitFail(tk), ::testing::ExitedWithCode(1), c.output);
  }
}

// The callback runs in the child for each line printed and looks at the toolkit at that moment. It
// writes to stderr because that is what EXPECT_EXIT matches, and a single "dirty" line breaks the
// anchored pattern. Code -8 has no text, hence the two blanks in the second line.
TEST_F(ErrorsTest, TheScreenIsShutDownBeforeTheMessage) {
  CreateWindow(tk, 1, 1, 10, 5, 15, 1, "");
  tk.fatal.line = [this](std::string_view s, std::uint8_t attr) {
    const bool clean = vc.Suspended() && tk.ActivePageState().windows.empty() && tk.screenMode == 10;
    std::fprintf(stderr, "%s %s %02X\n", clean ? "clean" : "dirty", Cp437ToUtf8Bytes(s).c_str(), attr);
  };
  tk.toolkitError = tkerr::kNoWindowSlot;
  EXPECT_EXIT(CheckToolkitError(tk, kLevelFatal), ::testing::ExitedWithCode(1),
              "^clean Laufzeit-Fehler Nr\\. -8: 4E\nclean  4E\n$");
}

TEST_F(ErrorsTest, ThresholdDecidesWhichChecksStop) {
  tk.toolkitError = tkerr::kEmptyControlList;
  CheckToolkitError(tk, kLevelMinor);  // level -20 is not fatal after start-up
  tk.errorThreshold = 0;
  CheckToolkitError(tk, kLevelFatal);  // nothing is fatal during the first mode switch
  // A check that does not stop leaves the error recorded, so a later, stricter check can still act
  // on it.
  EXPECT_EQ(tk.toolkitError, tkerr::kEmptyControlList);
  tk.errorThreshold = kLevelMinor;  // before start-up everything is
  EXPECT_EXIT(CheckToolkitError(tk, kLevelMinor), ::testing::ExitedWithCode(1), "-1:");
  tk.errorThreshold = kLevelFatal;
  EXPECT_EXIT(CheckToolkitError(tk, kLevelFatal), ::testing::ExitedWithCode(1), "-1:");
}

// No error is recorded here, so no combination of level and threshold may stop. Getting to the end
// is the test, since an exit would take the whole test program down.
TEST_F(ErrorsTest, NoErrorNoStop) {
  for (const std::int8_t threshold : {std::int8_t{-20}, std::int8_t{-15}, std::int8_t{0}}) {
    tk.errorThreshold = threshold;
    CheckToolkitError(tk, kLevelMinor);
    CheckToolkitError(tk, kLevelFatal);
  }
  SUCCEED();
}

// A request for exactly the free 1000 bytes passes; only more than that fails. The wait for a key
// comes between the sizes and the error text.
TEST_F(ErrorsTest, RequireMemoryPrintsTheSizesWaitsForAKeyAndFails) {
  tk.freeMemory = [] { return std::int64_t{1000}; };
  RequireMemory(tk, 1000);
  EXPECT_EXIT(RequireMemory(tk, 70000), ::testing::ExitedWithCode(1),
              "^Vorhandener Platz: 1000\nBenötigter Platz: 70000\nTaste drücken, um Programm zu beenden\n<key>\n"
              "Laufzeit-Fehler Nr\\. -13:\nSpeicherplatz reicht nicht aus\n$");
}

TEST_F(ErrorsTest, RequireMemoryGuardsWindowAllocations) {
  tk.freeMemory = [] { return std::int64_t{100}; };
  EXPECT_EXIT(CreateWindow(tk, 1, 1, 10, 5, 15, 1, ""), ::testing::ExitedWithCode(1), "Platz: 100\n");
}

// Unlike RequireMemory, this ends without a key wait and without an error number.
TEST_F(ErrorsTest, CheckMemoryEndsWithTheFatalErrorText) {
  tk.freeMemory = [] { return std::int64_t{1000}; };
  CheckMemory(tk, 999);
  EXPECT_EXIT(CheckMemory(tk, 2000), ::testing::ExitedWithCode(1),
              "^Vorhandener Platz: 1000\nBenötigter Platz: 2000\nLaufzeitfehler: Zu wenig Speicherplatz vorhanden\n"
              "Programm wird beendet\\.\n$");
}

TEST_F(ErrorsTest, FatalErrorCutsTheMessageToEightyCharacters) {
  const std::string msg = std::string(80, 'a') + std::string(20, 'b');
  // The line break directly after a{80} proves that none of the b's got through.
  EXPECT_EXIT(FatalError(tk, msg), ::testing::ExitedWithCode(1),
              "^Laufzeitfehler: a{80}\nProgramm wird beendet\\.\n$");
}

TEST_F(ErrorsTest, EngineFatalStopsRestoreTheScreenFirst) {
  CreateWindow(tk, 1, 1, 10, 5, 15, 1, "");
  InstallFatalHandler(&tk);
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        FatalStop(u8"kwdata.MAP fehlerhaft!"_cp, 1);
      },
      ::testing::ExitedWithCode(1), "kwdata\\.MAP fehlerhaft!");
  // The stop happened in the child, so the parent still has the handler installed and removes it
  // here.
  InstallFatalHandler(nullptr);
}

// The inner block destroys the toolkit before the stop. A handler left behind would work on a dead
// object; the anchored pattern expects the bare message alone.
TEST(FatalHandlerTest, AToolkitGoingAwayTakesItsHandlerAlong) {
  {
    VirtualConsole vc;
    Toolkit tk(vc);
    InstallFatalHandler(&tk);
  }
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        FatalStop("Meldung", 1);
      },
      ::testing::ExitedWithCode(1), "^Meldung\n$");
}

// The size depends on the machine, so only its sign can be tested.
TEST(LargestFreeBlockTest, IsPositive) { EXPECT_GT(LargestFreeBlock(), 0); }

}  // namespace
}  // namespace kw
