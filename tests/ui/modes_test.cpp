/*
 * Checks the screen mode table, the choice of modes a terminal can hold, and what a mode switch
 * does to windows, pages and blinking. The table tests need no screen; the others use the toolkit
 * and virtual console of ToolkitTest, where SetDeviceSize sets the terminal size that decides
 * whether a mode is accepted. It therefore has to be called before SetScreenMode. An unsupported
 * mode ends the program or is only recorded, depending on errorThreshold.
 */
#include "ui/modes.h"

#include <gtest/gtest.h>

#include "ui/screen.h"
#include "ui/toolkit_fixture.h"

namespace kw {
namespace {

using testing::ToolkitTest;

// A size without an entry, such as 80 x 33, 0 x 0 or 255 x 255, falls back to code 10, the 80 x 25
// mode.
TEST(ModeTableTest, FindScreenMode) {
  const struct {
    int columns, rows, code;
  } cases[] = {{80, 25, 10}, {80, 33, 10}, {40, 12, 0}, {80, 50, 15}, {100, 40, 18},
               {132, 45, 28}, {132, 25, 23}, {0, 0, 10}, {255, 255, 10}};
  for (const auto& c : cases) EXPECT_EQ(FindScreenMode(c.columns, c.rows), c.code) << c.columns << "x" << c.rows;
}

// This also proves that no two entries share a size, as the search could return only one of them.
TEST(ModeTableTest, EveryEntryIsFoundByItsSize) {
  for (int code = 0; code < kModeCount; ++code) {
    const ModeInfo& m = ModeTable[static_cast<std::size_t>(code)];
    EXPECT_EQ(FindScreenMode(m.columns, m.rows), code);
  }
  EXPECT_EQ(ModeTable[12].biosMode, 0x26);
  EXPECT_EQ(ModeTable[18].font, ModeFont::kNone);
  EXPECT_EQ(ModeTable[5].scanLines, 350);
}

class ModesTest : public ToolkitTest {};

// Both dimensions must fit: 80 x 24 is one row short for code 10. The codes -1 and 29 are refused
// however large the terminal is.
TEST_F(ModesTest, SupportedModesAreThoseTheTerminalCanHold) {
  const struct {
    TerminalSize device;
    int code;
    bool supported;
  } cases[] = {{{80, 25}, 10, true},   {{80, 25}, 11, false}, {{80, 25}, 3, true},   {{80, 24}, 10, false},
               {{132, 60}, 16, true},  {{132, 60}, 20, false}, {{132, 60}, 28, true}, {{100, 75}, 20, true},
               {{200, 100}, -1, false}, {{200, 100}, 29, false},
               // An 80 x 50 terminal offers 80 x 28, 43 and 50, not 80 x 60.
               {{80, 50}, 11, true},    {{80, 50}, 14, true},   {{80, 50}, 15, true},  {{80, 50}, 16, false},
               {{80, 50}, 12, true},    {{80, 50}, 17, false}};
  for (const auto& c : cases) {
    vc.SetDeviceSize(c.device);
    EXPECT_EQ(ScreenModeSupported(tk, c.code), c.supported) << c.device.columns << "x" << c.device.rows << " " << c.code;
  }
}

TEST_F(ModesTest, SetScreenModeResizesTheScreen) {
  vc.SetDeviceSize({132, 60});
  CreateWindow(tk, 10, 5, 20, 8, 15, 1, "");
  SetScreenMode(tk, 15);
  EXPECT_EQ(MaxColumn(tk), 79);
  EXPECT_EQ(MaxRow(tk), 49);
  EXPECT_EQ(tk.maxRow, 49);
  EXPECT_EQ(CurrentScreenMode(tk), 15);
  EXPECT_EQ(tk.screenMode, 15);
  // The window opened before the switch is gone from the page being shown.
  EXPECT_EQ(ActiveWindow(tk), nullptr);
  EXPECT_EQ(MaxPage(tk), 3);
  EXPECT_EQ(vc.Row(49), std::string(80, ' '));
  Window* w = CreateWindow(tk, 70, 40, 78, 48, 15, 1, "");
  ASSERT_NE(w, nullptr);
  // The frame lies one cell outside the given corner (78, 48), so its lower right corner, 0xBC in
  // CP437, lands on the last cell of the 80 x 50 screen.
  EXPECT_EQ(vc.CharAt(79, 49), 0xBC);
}

TEST_F(ModesTest, AnotherPageKeepsItsWindowsAcrossAModeSwitch) {
  vc.SetDeviceSize({132, 60});
  SetWritePage(tk, 1);
  Window* w = CreateWindow(tk, 10, 5, 20, 8, 15, 1, "");
  ASSERT_NE(w, nullptr);
  SetWritePage(tk, 0);
  SetScreenMode(tk, 15);
  // Page 1's background was saved at 80 x 25; text below it is not stored.
  SetWritePage(tk, 1);
  // With no window selected, the writes below go to the page's own background.
  SelectWindow(tk, nullptr);
  WriteAt(tk, 0, 40, "unten");
  WriteAt(tk, 0, 2, "oben");
  // Row 2, column 0 is cell 2 * 80 + 0 = 160 of the saved page, and 7 is the attribute it was
  // written with.
  EXPECT_EQ(tk.pages[1].background[2 * 80], MakeCell('o', 7));
  SetActivePage(tk, 1);
  EXPECT_EQ(ActiveWindow(tk), nullptr);
}

TEST_F(ModesTest, UnsupportedModeStopsTheProgram) {
  // The call runs in a child process, so its exit does not end the test run. The pattern is
  // anchored at both ends, so stderr may hold nothing besides this message.
  EXPECT_EXIT(SetScreenMode(tk, 16), ::testing::ExitedWithCode(1),
              "^Laufzeit-Fehler Nr\\. -10:\nGrafikkarte unterstützt diese Funktion nicht\n$");
}

TEST_F(ModesTest, UnsupportedModeAtStartUpStopsAtTheFirstWindow) {
  // With the threshold at 0 the error is only recorded and the screen keeps its 25 rows. Once the
  // threshold is raised, the next window finds the stored error and ends the program.
  tk.errorThreshold = 0;
  SetScreenMode(tk, 16);
  EXPECT_EQ(tk.toolkitError, tkerr::kAdapter);
  EXPECT_EQ(MaxRow(tk), 24);
  tk.errorThreshold = kLevelFatal;
  // Blinking checks at level -20 and does not stop.
  SetBlinking(tk, false);
  EXPECT_EXIT(CreateWindow(tk, 1, 1, 10, 5, 15, 1, ""), ::testing::ExitedWithCode(1),
              "-10:\nGrafikkarte unterstützt diese Funktion nicht\n");
}

// These are the highest page numbers, counted from 0: code 10 with 25 rows has pages 0 to 7, code
// 15 with 50 rows only 0 to 3.
TEST_F(ModesTest, MaxPageFollowsTheMode) {
  const struct {
    int code, maxPage;
  } cases[] = {{0, 7},  {10, 7}, {11, 6}, {12, 5}, {13, 5}, {14, 4}, {21, 4}, {15, 3},
               {17, 3}, {25, 3}, {16, 2}, {19, 2}, {20, 1}, {28, 1}};
  for (const auto& c : cases) EXPECT_EQ(MaxPageForMode(tk, c.code), c.maxPage) << c.code;
}

TEST_F(ModesTest, BlinkingIsPerPageAndReachesTheConsole) {
  SetBlinking(tk, true);
  EXPECT_TRUE(vc.Blinking());
  // Set by hand, so that the last check can tell whether DisableBlinking clears the page's flag as
  // well as the console's.
  tk.ActivePageState().blink = true;
  DisableBlinking(tk);
  EXPECT_FALSE(vc.Blinking());
  EXPECT_FALSE(tk.ActivePageState().blink);
}

// The terminal is too small for 80 x 25, yet the way back at the end must raise no error. It also
// closes the window and turns blinking on again.
TEST_F(ModesTest, ShutdownReturnsToEightyByTwentyFiveEvenOnASmallTerminal) {
  vc.SetDeviceSize({60, 20});
  CreateWindow(tk, 1, 1, 10, 5, 15, 1, "");
  ShutdownScreen(tk);
  EXPECT_EQ(tk.toolkitError, 0);
  EXPECT_EQ(ActiveWindow(tk), nullptr);
  EXPECT_TRUE(vc.Blinking());
}

}  // namespace
}  // namespace kw
