/*
 * Checks the scripted console that the other screen tests rely on: cells written to a page read
 * back as UTF-8 rows and attributes, and queued keys, mouse events and raw bytes come out in
 * order. Input read past the end of the script is answered and counted instead of blocking.
 */
#include "ui/keys.h"
#include "ui/virtual/virtual_console.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

TEST(VirtualConsoleTest, ScreenReadsBackAsUtf8AndAttributes) {
  VirtualConsole vc(10, 3);
  // The explicit length 5 keeps the trailing NUL, which shows as a blank but still moves the
  // cursor to column 5.
  vc.WriteString(0, 0, 1, std::string_view("\xC9\xCD\x18\x84\x00", 5), 0x1E);
  EXPECT_EQ(vc.Row(1), "╔═↑ä      ");
  EXPECT_EQ(vc.AttrAt(2, 1), 0x1E);
  EXPECT_EQ(vc.AttrAt(6, 1), 0x07);
  EXPECT_EQ(vc.CursorColumn(), 5);
  EXPECT_EQ(vc.CursorRow(), 1);
  EXPECT_EQ(vc.Row(3), "");
  EXPECT_EQ(vc.Screen().size(), 3u);
  // Another page is not what the screen shows until it is displayed.
  vc.WriteString(1, 0, 0, "p1", 7);
  EXPECT_EQ(vc.Row(0), std::string(10, ' '));
  vc.SetDisplayPage(1);
  EXPECT_EQ(vc.Row(0).substr(0, 2), "p1");
}

TEST(VirtualConsoleTest, ScriptedInputInOrder) {
  VirtualConsole vc;
  vc.PushText(u8"Aö");
  vc.PushKey(kKeyF1);
  // One click queues two events, press and release, which the two ReadMouse calls below take in
  // turn.
  vc.Click(3, 4);
  EXPECT_TRUE(vc.KeyWaiting());
  EXPECT_EQ(vc.NextKey(), 'A');
  EXPECT_EQ(vc.NextKey(), 0x94);
  EXPECT_EQ(vc.NextKey(), kKeyF1);
  EXPECT_FALSE(vc.KeyWaiting());
  EXPECT_TRUE(vc.MouseWaiting());
  EXPECT_EQ(vc.ReadMouse().buttons, kMouseLeft);
  EXPECT_EQ(vc.Mouse().x, 3);
  EXPECT_EQ(vc.ReadMouse().buttons, 0);
  EXPECT_FALSE(vc.MouseWaiting());
  EXPECT_EQ(vc.ExhaustedWaits(), 0);
}

TEST(VirtualConsoleTest, RawBytesAreDecodedWithTheInjectedClock) {
  VirtualConsole vc;
  vc.PushBytes("\x1b");
  // A lone ESC may be the start of a sequence, so it is held back; the "x" that follows turns it
  // into Alt+X.
  EXPECT_FALSE(vc.KeyWaiting());
  vc.AdvanceTime(10);
  EXPECT_FALSE(vc.KeyWaiting());
  vc.PushBytes("x");
  EXPECT_TRUE(vc.KeyWaiting());
  EXPECT_EQ(vc.NextKey(), kKeyAltX);
}

TEST(VirtualConsoleTest, AnExhaustedScriptAnswersWithEscAndReleasesButtons) {
  VirtualConsole vc;
  vc.PushMouse(1, 1, kMouseLeft);
  EXPECT_EQ(vc.ReadMouse().buttons, kMouseLeft);
  vc.Wait(-1);
  EXPECT_EQ(vc.ReadMouse().buttons, 0);
  EXPECT_EQ(vc.NextKey(), kKeyEsc);
  EXPECT_EQ(vc.ExhaustedWaits(), 2);
}

TEST(VirtualConsoleTest, CellAccessOutsideThePageIsIgnored) {
  VirtualConsole vc(4, 2);
  vc.PutCell(0, 4, 0, MakeCell('x', 7));
  vc.PutCell(0, -1, 0, MakeCell('x', 7));
  vc.PutCell(9, 0, 5, MakeCell('x', 7));
  // Offset 6 on a page 4 wide is column 2 of row 1; only two of the ten cells fit. The string then
  // puts its "a" over the last one and loses "bc", leaving "  ya".
  vc.FillCells(0, 6, 10, MakeCell('y', 7));
  vc.WriteString(0, 3, 1, "abc", 7);
  EXPECT_EQ(vc.Row(0), "    ");
  EXPECT_EQ(vc.Row(1), "  ya");
  EXPECT_EQ(vc.GetCell(0, 7, 7), 0);
}

}  // namespace
}  // namespace kw
