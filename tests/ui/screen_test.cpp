/*
 * Drives the window layer through a virtual console and reads back the characters, attributes and
 * cursor it then shows. Windows are given by their content corners, counted from 0, and the frame
 * lies one cell outside them. Text and cursor calls work relative to the selected window, or to
 * the bare screen when none is selected. Errors are stored in the toolkit and, depending on its
 * threshold, end the program, so those cases run as death tests. Dragging takes the longer way
 * through events: poll, then dispatch.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/event.h"
#include "ui/toolkit_fixture.h"

namespace kw {
namespace {

using testing::ToolkitTest;
using namespace std::string_literals;

class ScreenTest : public ToolkitTest {};

TEST_F(ScreenTest, FramedWindowWithTitleAndCloseBox) {
  // Content columns 10..20 put the frame at 9..21, hence 13 cells per row. The attribute is
  // background * 16 + text: 1 * 16 + 15 = 0x1F, for frame and contents alike.
  Window* w = CreateWindow(tk, 10, 5, 20, 8, 15, 1, "Test");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Cells(9, 4, 13), "╔[■]Test ═══╗");
  EXPECT_EQ(Cells(9, 5, 13), "║           ║");
  EXPECT_EQ(Cells(9, 9, 13), "╚═══════════╝");
  EXPECT_EQ(vc.AttrAt(9, 4), 0x1F);
  EXPECT_EQ(vc.AttrAt(10, 5), 0x1F);
  // Outside the frame the screen is untouched.
  EXPECT_EQ(vc.CharAt(8, 5), ' ');
  EXPECT_EQ(vc.AttrAt(8, 5), 0x07);
  EXPECT_EQ(vc.CharAt(22, 5), ' ');
}

struct TitleCase {
  int x1, x2;
  std::string title;
  std::string topRow;  // the frame's top row with the close box off
};

class TitleTest : public ToolkitTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, TitleIsCutOrPadded) {
  const TitleCase& c = GetParam();
  DisableCloseBox(tk);
  CreateWindow(tk, c.x1, 3, c.x2, 5, 15, 3, c.title);
  EXPECT_EQ(Cells(c.x1 - 1, 2, c.x2 - c.x1 + 3), c.topRow);
}

// Padding example: "Ort" with its two blanks takes 5 of 10 inner cells; of the 5 line cells left,
// 2 go before it and 3 behind, the odd one to the right.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleTest,
    ::testing::Values(
        // Longer than the frame (inner width + 2): cut from the end.
        TitleCase{10, 13, "ABCDEFGH", "ABCDEF"},
        // Exactly one less than the frame: shown as it is.
        TitleCase{10, 13, "ABCDE", "ABCDE╗"},
        // Shorter: one blank on each side.
        TitleCase{10, 13, "AB", "╔ AB ╗"}, TitleCase{10, 19, "Ort", "╔══ Ort ═══╗"},
        // Empty: an unbroken top line.
        TitleCase{10, 13, "", "╔════╗"},
        // More than 40 characters: cut to 40 first.
        TitleCase{1, 50, std::string(45, 'X'), "╔════ " + std::string(40, 'X') + " ════╗"}));

TEST_F(ScreenTest, SwappedCornersAreOrdered) {
  Window* w = CreateWindow(tk, 10, 5, 2, 1, 15, 1, "");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->x1, 2);
  EXPECT_EQ(w->x2, 10);
  EXPECT_EQ(w->y1, 1);
  EXPECT_EQ(w->y2, 5);
  EXPECT_EQ(WindowWidth(tk), 9);
  EXPECT_EQ(WindowHeight(tk), 5);
}

TEST_F(ScreenTest, TextIsCutAtTheWindowEdgeAndTheCursorStandsBehindIt) {
  CreateWindow(tk, 10, 5, 19, 8, 15, 1, "");
  GotoXY(tk, 5, 1);
  // From column 5 of 10 only "01234" fits; the other eight characters are dropped, not wrapped.
  // The cursor ends at 10, one past the last column.
  WriteText(tk, "0123456789ABC");
  EXPECT_EQ(Cells(9, 6, 12), "║     01234║");
  EXPECT_EQ(WhereX(tk), 10);
  EXPECT_EQ(WhereY(tk), 1);
  // Rows outside the window are not written.
  WriteAt(tk, 0, 4, "XYZ");
  // The window has rows 0 to 3, so row 4 would have landed on the bottom frame line at y 9.
  EXPECT_EQ(Cells(10, 9, 3), "═══");
}

TEST_F(ScreenTest, WritesToACoveredWindowShowOnUncover) {
  Window* a = CreateWindow(tk, 5, 5, 30, 10, 15, 1, "");
  Window* b = CreateWindow(tk, 10, 7, 40, 15, 14, 4, "");
  // Selecting only redirects output: b stays in front with its double frame, and text for a is
  // held back where b covers it.
  SelectWindow(tk, a);
  WriteAt(tk, 0, 3, "HELLOWORLD");
  // Only the cells left of b's frame (x 9) show at once.
  EXPECT_EQ(Cells(5, 8, 5), "HELL║");
  EXPECT_TRUE(tk.ActivePageState().dirty);
  DisposeWindow(tk, b);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(Cells(5, 8, 10), "HELLOWORLD");
  EXPECT_EQ(vc.AttrAt(9, 8), 0x1F);
  // a is active again, so its frame is double.
  EXPECT_EQ(Cells(4, 4, 1), "╔");
  // What b covered beyond a is the background again.
  EXPECT_EQ(Cells(35, 12, 3), "   ");
  EXPECT_EQ(vc.AttrAt(35, 12), 0x07);
}

TEST_F(ScreenTest, ClosingAWindowRestoresTheWholeFrameOfOneFurtherDown) {
  // a lies below b; c covers both. Closing c makes b the top again, and a,
  // which is not, gets back every edge of its single frame as it was.
  Window* a = CreateWindow(tk, 5, 5, 30, 12, 15, 1, "");
  CreateWindow(tk, 40, 5, 60, 12, 14, 4, "");
  // Collects the characters of a's whole border, x 4..31 and y 4..13, and the attributes of its
  // top and bottom rows, so that comparing two snapshots reveals a single lost cell.
  const auto edges = [this] {
    std::string out = Cells(4, 4, 28) + Cells(4, 13, 28);
    for (int y = 5; y <= 12; ++y) out += Cells(4, y, 1) + Cells(31, y, 1);
    for (int x = 4; x <= 31; ++x) out += std::to_string(vc.AttrAt(x, 4)) + "," + std::to_string(vc.AttrAt(x, 13));
    return out;
  };
  const std::string before = edges();
  EXPECT_EQ(Cells(4, 4, 3), "┌──");
  EXPECT_EQ(Cells(31, 13, 1), "┘");
  Window* c = CreateWindow(tk, 2, 2, 70, 20, 15, 2, "");
  EXPECT_EQ(Cells(4, 4, 3), "   ");
  DisposeWindow(tk, c);
  EXPECT_EQ(edges(), before);
  EXPECT_EQ(Cells(4, 4, 1) + Cells(31, 4, 1) + Cells(4, 13, 1) + Cells(31, 13, 1), "┌┐└┘");
  EXPECT_EQ(Cells(4, 8, 1) + Cells(31, 8, 1), "││");
  EXPECT_EQ(Cells(39, 4, 1), "╔");
  EXPECT_NE(ActiveWindow(tk), a);
}

TEST_F(ScreenTest, FramesAreSingleForInactiveWindowsAndShowBoxesOnlyWhenActive) {
  EnableScrollArrows(tk);
  Window* a = CreateWindow(tk, 5, 5, 30, 10, 15, 1, "");
  EXPECT_EQ(Cells(4, 4, 5), "╔[■]═");
  EXPECT_EQ(Cells(31, 5, 1), "↑");
  EXPECT_EQ(Cells(31, 10, 1), "↓");
  CreateWindow(tk, 50, 5, 60, 10, 15, 1, "");
  EXPECT_EQ(Cells(4, 4, 5), "┌────");
  EXPECT_EQ(Cells(31, 5, 1), "│");
  EXPECT_EQ(Cells(49, 4, 5), "╔[■]═");
  // Unlike SelectWindow, this also redraws the frames: the window that was active drops to single
  // lines and loses its boxes.
  ActivateWindow(tk, a);
  EXPECT_EQ(Cells(49, 4, 5), "┌────");
  EXPECT_EQ(Cells(4, 4, 5), "╔[■]═");
}

TEST_F(ScreenTest, WriteLineStaysOnTheLastRow) {
  CreateWindow(tk, 10, 5, 20, 7, 15, 1, "");
  WriteLine(tk, "eins");
  EXPECT_EQ(WhereX(tk), 0);
  EXPECT_EQ(WhereY(tk), 1);
  WriteLine(tk, "zwei");
  // The window has three rows, so after "drei" the cursor returns to the start of row 2 instead of
  // moving on, and "vier" overwrites it without scrolling the rows above.
  WriteLine(tk, "drei");
  EXPECT_EQ(WhereY(tk), 2);
  EXPECT_EQ(WhereX(tk), 0);
  WriteLine(tk, "vier");
  EXPECT_EQ(WhereY(tk), 2);
  EXPECT_EQ(Cells(10, 5, 4), "eins");
  EXPECT_EQ(Cells(10, 6, 4), "zwei");
  EXPECT_EQ(Cells(10, 7, 4), "vier");
}

TEST_F(ScreenTest, BareScreenTextReachesTheBottomRightCellWithoutScrolling) {
  WriteAt(tk, 0, 0, "oben");
  GotoXY(tk, 70, 24);
  // Ten cells remain from column 70, so "ABC" is dropped. Without a window the cursor stops on
  // column 79 itself, not one past it. A scroll would have moved "oben" off row 0.
  WriteText(tk, "0123456789ABC");
  EXPECT_EQ(Cells(70, 24, 10), "0123456789");
  EXPECT_EQ(Cells(0, 0, 4), "oben");
  EXPECT_EQ(Cells(0, 23, 4), "    ");
  EXPECT_EQ(vc.CursorColumn(), 79);
  EXPECT_EQ(vc.CursorRow(), 24);
}

TEST_F(ScreenTest, WindowReachingPastTheScreenIsCutAtTheScreenEdge) {
  Window* w = CreateWindow(tk, 70, 5, 90, 6, 15, 1, "");
  ASSERT_NE(w, nullptr);
  WriteAt(tk, 0, 0, "abcdefghijklmnopqrst");
  EXPECT_EQ(Cells(70, 5, 10), "abcdefghij");
  // If the overflow ran on into the next screen line, the text from column 80 onwards would show
  // up here, at the left of row 6.
  EXPECT_EQ(Cells(0, 6, 3), "   ");
  EXPECT_EQ(Cells(0, 5, 1), " ");
  DisposeWindow(tk, w);
  EXPECT_EQ(Cells(69, 4, 11), std::string(11, ' '));
}

TEST_F(ScreenTest, FrameInTheBottomRightCornerDoesNotScroll) {
  CreateWindow(tk, 1, 1, 78, 23, 15, 1, "");
  EXPECT_EQ(vc.CharAt(79, 24), 0xBC);
  EXPECT_EQ(vc.CharAt(0, 0), 0xC9);
  EXPECT_EQ(vc.CharAt(0, 24), 0xC8);
}

TEST_F(ScreenTest, ClosingTheLastWindowRestoresTheScreenIncludingBackgroundWrites) {
  WriteAt(tk, 0, 0, "Background");
  WriteAt(tk, 40, 20, "unten");
  Window* w = CreateWindow(tk, 2, 1, 20, 5, 15, 1, "Fenster");
  // With no window selected, writes go to the bare screen, whose covered cells are kept in a saved
  // background until the window closes.
  SelectWindow(tk, nullptr);
  WriteAt(tk, 0, 0, "Changed!");
  // Only the uncovered cell shows at once.
  EXPECT_EQ(Cells(0, 0, 2), "C╔");
  SelectWindow(tk, w);
  DisposeWindow(tk, w);
  // "Changed!" replaces the first 8 of the 10 letters of "Background", leaving "nd".
  EXPECT_EQ(Cells(0, 0, 12), "Changed!nd  ");
  EXPECT_EQ(Cells(40, 20, 5), "unten");
  EXPECT_EQ(Cells(2, 3, 10), "          ");
  EXPECT_FALSE(tk.ActivePageState().HasBackground());
  EXPECT_EQ(ActiveWindow(tk), nullptr);
}

TEST_F(ScreenTest, CloseAllWindowsLeavesNoStaleBackground) {
  CreateWindow(tk, 2, 1, 20, 5, 15, 1, "");
  CreateWindow(tk, 5, 3, 30, 8, 15, 1, "");
  CloseAllWindows(tk);
  EXPECT_EQ(Cells(1, 0, 30), std::string(30, ' '));
  // Text written to the bare screen now is what the next window saves.
  WriteAt(tk, 3, 3, "neu");
  Window* w = CreateWindow(tk, 2, 2, 10, 4, 15, 1, "");
  DisposeWindow(tk, w);
  EXPECT_EQ(Cells(3, 3, 3), "neu");
}

TEST_F(ScreenTest, GotoXYLeftOrAboveTheScreenIsIgnored) {
  CreateWindow(tk, 10, 5, 20, 8, 15, 1, "");
  GotoXY(tk, 3, 2);
  // Coordinates count from the window's origin 10, 5, so x -11 means screen column -1. The whole
  // call is dropped: y does not change to 0 either.
  GotoXY(tk, -11, 0);
  EXPECT_EQ(WhereX(tk), 3);
  EXPECT_EQ(WhereY(tk), 2);
  GotoXY(tk, 0, -6);
  EXPECT_EQ(WhereY(tk), 2);
  GotoXY(tk, -10, -5);  // the screen's top-left cell is allowed
  EXPECT_EQ(vc.CursorColumn(), 0);
  EXPECT_EQ(vc.CursorRow(), 0);
}

TEST_F(ScreenTest, TwentyFirstWindowStopsTheProgram) {
  // Fills the page to its limit of 20. EXPECT_EXIT then makes the next call in a child process;
  // its anchored pattern also proves that no "<key>" line was printed, so the program ended
  // without waiting for a key.
  for (int i = 0; i < kWindowsPerPage; ++i) ASSERT_NE(CreateWindow(tk, 1 + i, 1, 30 + i, 10, 15, 1, ""), nullptr);
  EXPECT_EXIT(CreateWindow(tk, 40, 12, 50, 14, 15, 1, ""), ::testing::ExitedWithCode(1),
              "^Laufzeit-Fehler Nr\\. -8:\n\n$");
}

TEST_F(ScreenTest, TwentyFirstWindowWithoutFatalChecksReturnsNil) {
  tk.errorThreshold = 0;
  for (int i = 0; i < kWindowsPerPage; ++i) CreateWindow(tk, 1 + i, 1, 30 + i, 10, 15, 1, "");
  EXPECT_EQ(CreateWindow(tk, 40, 12, 50, 14, 15, 1, ""), nullptr);
  EXPECT_EQ(tk.toolkitError, tkerr::kNoWindowSlot);
  EXPECT_EQ(tk.ActivePageState().windows.size(), 20u);
  // The error stays and stops the program at the next level -15 check.
  tk.errorThreshold = kLevelFatal;
  EXPECT_EXIT(CheckToolkitError(tk, kLevelFatal), ::testing::ExitedWithCode(1), "-8:");
}

TEST_F(ScreenTest, DisposingAWindowNotOnThePageIsAMinorError) {
  Window* w = CreateWindow(tk, 1, 1, 10, 5, 15, 1, "");
  Window* stale = w;
  DisposeWindow(tk, w);
  DisposeWindow(tk, stale);
  EXPECT_EQ(tk.toolkitError, tkerr::kWindowNotInList);
  // The failed DisposeWindow only stored its error; the fatal check reached through this
  // CreateWindow is what ends the program.
  EXPECT_EXIT(CreateWindow(tk, 1, 1, 10, 5, 15, 1, ""), ::testing::ExitedWithCode(1), "-9:");
}

TEST_F(ScreenTest, WriteCentredFillsTheRowAroundTheText) {
  CreateWindow(tk, 10, 5, 19, 6, 14, 4, "");
  // Only the row counts here: the six spare cells split 3 and 3, so the text starts at column 3
  // although the cursor stands at 4 and stays there.
  GotoXY(tk, 4, 1);
  WriteCentred(tk, "abcd");
  EXPECT_EQ(Cells(10, 6, 10), "   abcd   ");
  EXPECT_EQ(WhereX(tk), 4);
}

TEST_F(ScreenTest, ColoursAndInversion) {
  SetColors(tk, 14, 1);
  EXPECT_EQ(TextAttr(tk), 0x1E);
  // Background sits in the high four bits and text in the low four. Changing one keeps the other:
  // 0x1E becomes 0x12, then 0xC2, and swapping the halves gives 0x2C.
  SetTextColor(tk, 0x12);
  EXPECT_EQ(TextAttr(tk), 0x12);
  SetBackColor(tk, 12);
  EXPECT_EQ(TextAttr(tk), 0xC2);
  InvertColors(tk);
  EXPECT_EQ(TextAttr(tk), 0x2C);
}

TEST_F(ScreenTest, EachWindowKeepsItsAttributeAndCursor) {
  Window* a = CreateWindow(tk, 1, 1, 20, 5, 15, 1, "");
  GotoXY(tk, 3, 2);
  SetColors(tk, 14, 1);
  Window* b = CreateWindow(tk, 30, 1, 50, 5, 0, 7, "");
  EXPECT_EQ(TextAttr(tk), 0x70);
  SelectWindow(tk, a);
  EXPECT_EQ(TextAttr(tk), 0x1E);
  EXPECT_EQ(WhereX(tk), 3);
  EXPECT_EQ(WhereY(tk), 2);
  SelectWindow(tk, b);
  EXPECT_EQ(TextAttr(tk), 0x70);
  EXPECT_EQ(WhereX(tk), 0);
}

TEST_F(ScreenTest, ClearWindowBlanksContentsInTheCurrentAttribute) {
  CreateWindow(tk, 10, 5, 19, 6, 15, 1, "");
  WriteAt(tk, 0, 0, "xxxxxxxxxx");
  SetColors(tk, 0, 2);
  GotoXY(tk, 5, 1);
  ClearWindow(tk);
  EXPECT_EQ(Cells(10, 5, 10), "          ");
  EXPECT_EQ(vc.AttrAt(12, 5), 0x20);
  EXPECT_EQ(WhereX(tk), 0);
  EXPECT_EQ(WhereY(tk), 0);
}

TEST_F(ScreenTest, ClearScreenClosesWindowsAndFills) {
  CreateWindow(tk, 10, 5, 19, 6, 15, 1, "");
  SetColors(tk, 7, 0);
  ClearScreen(tk, 0xB1);
  EXPECT_EQ(ActiveWindow(tk), nullptr);
  EXPECT_EQ(Cells(0, 0, 3), "▒▒▒");
  EXPECT_EQ(Cells(77, 24, 3), "▒▒▒");
  EXPECT_FALSE(tk.ActivePageState().HasBackground());
}

TEST_F(ScreenTest, OpenAndCloseWindowRestoreTheContext) {
  GotoXY(tk, 7, 3);
  ASSERT_TRUE(CursorShown(tk));
  // OpenWindow saves the cursor position, its visibility and the switchable option in tk.contexts,
  // and CloseWindow takes them back, so the two calls must be paired.
  Window* w = OpenWindow(tk, 10, 5, 30, 10, 15, 3, "Dialog");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->switchable);
  EXPECT_FALSE(CursorShown(tk));
  EXPECT_TRUE(vc.CursorHidden());
  LastEvent(tk).kind = evKey;
  CloseWindow(tk);
  EXPECT_TRUE(CursorShown(tk));
  EXPECT_FALSE(vc.CursorHidden());
  EXPECT_EQ(WhereX(tk), 7);
  EXPECT_EQ(WhereY(tk), 3);
  EXPECT_EQ(LastEvent(tk).kind, evNone);
  EXPECT_TRUE(tk.options.switchable);
  EXPECT_TRUE(tk.contexts.empty());
}

TEST_F(ScreenTest, CursorShapeAndHidingTwice) {
  SetCursorShape(tk, 17, 17);
  EXPECT_EQ(vc.CursorTop(), 17);
  HideCursor(tk);
  HideCursor(tk);
  ShowCursor(tk);
  EXPECT_FALSE(vc.CursorHidden());
  EXPECT_EQ(vc.CursorTop(), 17);
  HideCursor(tk);
  // A shape set while the cursor is hidden must not make it visible; it shows with the next
  // ShowCursor.
  SetCursorShape(tk, 15, 17);
  EXPECT_TRUE(vc.CursorHidden());
  ShowCursor(tk);
  EXPECT_EQ(vc.CursorTop(), 15);
}

TEST_F(ScreenTest, PagesKeepTheirOwnWindows) {
  CreateWindow(tk, 10, 5, 20, 8, 15, 1, "Eins");
  const std::string top0 = vc.Row(4);
  SetActivePage(tk, 1);
  EXPECT_EQ(ActivePage(tk), 1);
  EXPECT_EQ(ActiveWindow(tk), nullptr);
  EXPECT_EQ(vc.Row(4), std::string(80, ' '));
  CreateWindow(tk, 30, 5, 40, 8, 15, 4, "Zwei");
  SetActivePage(tk, 0);
  EXPECT_EQ(vc.Row(4), top0);
  ASSERT_NE(ActiveWindow(tk), nullptr);
  EXPECT_EQ(ActiveWindow(tk)->x1, 10);
}

TEST_F(ScreenTest, PageAboveMaxPageIsFatal) {
  EXPECT_EQ(MaxPage(tk), 7);
  EXPECT_EXIT(SetActivePage(tk, 8), ::testing::ExitedWithCode(1), "-7:");
  EXPECT_EXIT(SetWritePage(tk, -1), ::testing::ExitedWithCode(1), "-7:");
}

TEST_F(ScreenTest, WritingToAPageThatIsNotShownMarksItDirty) {
  // From here the write page differs from the page shown, so nothing reaches the visible rows
  // until page 2 is activated.
  SetWritePage(tk, 2);
  Window* w = CreateWindow(tk, 10, 5, 20, 8, 15, 1, "");
  ASSERT_NE(w, nullptr);
  WriteAt(tk, 0, 0, "hidden");
  EXPECT_EQ(vc.Row(5), std::string(80, ' '));
  EXPECT_TRUE(tk.pages[2].dirty);
  SetActivePage(tk, 2);
  EXPECT_EQ(Cells(10, 5, 6), "hidden");
}

class DragTest : public ToolkitTest {
 protected:
  // Queues a mouse drag, lets PollEvent turn it into evDragWindow and dispatches that, which moves
  // the window by (x1 - x0, y1 - y0) as far as the screen limits allow. The callers grab the top
  // frame row, one above the contents.
  void Drag(int x0, int y0, int x1, int y1) {
    vc.Drag(x0, y0, x1, y1);
    Event ev;
    PollEvent(tk, ev);
    ASSERT_EQ(ev.kind, evDragWindow);
    DispatchEvent(tk, ev);
  }
};

TEST_F(DragTest, DraggingMovesTheWindowAndRecomposesWhatItUncovered) {
  WriteAt(tk, 12, 6, "unter");
  Window* w = CreateWindow(tk, 10, 5, 20, 8, 15, 1, "");
  WriteAt(tk, 0, 0, "Inhalt");
  Drag(15, 4, 35, 9);
  EXPECT_EQ(w->x1, 30);
  EXPECT_EQ(w->y1, 10);
  EXPECT_EQ(Cells(12, 6, 5), "unter");
  EXPECT_EQ(Cells(30, 10, 6), "Inhalt");
  EXPECT_EQ(Cells(29, 9, 2), "╔[");
  EXPECT_EQ(Cells(9, 4, 13), std::string(13, ' '));
  EXPECT_EQ(vc.ExhaustedWaits(), 0);
}

struct DragLimitCase {
  int toX, toY;
  bool menuBar;
  bool keyHints;
  int x1, y1, x2, y2;
};

class DragLimitTest : public DragTest, public ::testing::WithParamInterface<DragLimitCase> {};

TEST_P(DragLimitTest, FrameStaysOnTheScreen) {
  const DragLimitCase& c = GetParam();
  static char hintsStandIn;
  Window* w = CreateWindow(tk, 10, 5, 20, 8, 15, 1, "");
  tk.menuBarShown = c.menuBar;
  if (c.keyHints) w->keyHints.reset(reinterpret_cast<KeyHint*>(&hintsStandIn));
  Drag(15, 4, c.toX, c.toY);
  // keyHints points at a static char, so ownership must be given up before the window is
  // destroyed, or the char would be deleted. A failed ASSERT inside Drag returns only from that
  // helper, so this line is still reached.
  w->keyHints.release();
  EXPECT_EQ(w->x1, c.x1);
  EXPECT_EQ(w->y1, c.y1);
  EXPECT_EQ(w->x2, c.x2);
  EXPECT_EQ(w->y2, c.y2);
}

// The window starts at 10, 5 and is grabbed at 15, 4. Dropping it at 79, 24 asks for x1 = 74 and
// y1 = 25, but the frame must end at column 79 and row 24, which gives 68 and 20. Key hints take
// one more row at the bottom (19), and a menu bar raises the least y1 from 1 to 2.
INSTANTIATE_TEST_SUITE_P(Limits, DragLimitTest,
                         ::testing::Values(DragLimitCase{0, 0, false, false, 1, 1, 11, 4},
                                           DragLimitCase{0, 0, true, false, 1, 2, 11, 5},
                                           DragLimitCase{79, 24, false, false, 68, 20, 78, 23},
                                           DragLimitCase{79, 24, false, true, 68, 19, 78, 22},
                                           DragLimitCase{16, 5, false, false, 11, 6, 21, 9}));

}  // namespace
}  // namespace kw
