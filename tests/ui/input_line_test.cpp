/*
 * Drives the one-line text input control through a simulated console and checks what the user
 * would see. Most tests build an InputFixture, queue keys or clicks in its harness, let the
 * toolkit dispatch them, and then compare the line's text, cursor and screen cells. Events that
 * dispatching leaves over matter as much as the text: an empty result means the line consumed the
 * keys, while an evKey means the window gets them. Separate tests cover how an input ends,
 * scrolling in a narrow field, and changing the text of a line that is covered or on another page.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "support/ui_harness.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw {
namespace {

// Screen position of the window's corner. Window cell (2, 1) is therefore screen cell (12, 6),
// where Field() starts reading and the click tests aim.
constexpr int kWinX = 10;
constexpr int kWinY = 5;

// A window with one input line at window cell (2, 1).
struct InputFixture {
  // The line starts with its cursor behind the initial text, so a case that needs another position
  // has to move there first.
  explicit InputFixture(std::string_view text, int width = 20, int maxLen = 30,
                        Charset charset = DefaultCharset()) {
    OpenWindow(h.tk(), kWinX, kWinY, kWinX + 50, kWinY + 5, 15, 3, "Eingabe");
    GotoXY(h.tk(), 2, 1);
    // Set before the line is created, because the line keeps these colours. Foreground 14 on
    // background 1 is attribute 0x1E, which the covered-window test still expects after another
    // window has brought its own colours.
    SetColors(h.tk(), 14, 1);
    line = NewInputLine(h.tk(), width, maxLen, charset, text);
  }
  // Screen text of the field.
  std::string Field() const { return h.Cells(kWinX + 2, kWinY + 1, line->width); }
  UiHarness h;
  // A plain pointer that the fixture never deletes. The tests stop using it once RemoveControl or
  // TakeInputLine has run.
  Control* line = nullptr;
};

// One editing scenario: the initial text, the keys in the order pressed, and the text and cursor
// expected afterwards. The cursor counts characters from 0, so it equals the text length when it
// stands at the end.
struct EditCase {
  const char* name;
  const char* start;
  std::vector<std::uint16_t> keys;
  const char* text;
  int cursor;
};

class InputEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(InputEditTest, KeysEditTheText) {
  const EditCase& c = GetParam();
  InputFixture f(c.start);
  for (auto k : c.keys) f.h.console().PushKey(k);
  // DispatchAll returns just the events nobody consumed, so a key the line does not know would
  // show up here.
  const std::vector<Event> left = f.h.DispatchAll();
  EXPECT_TRUE(left.empty()) << "every editing key is consumed";
  EXPECT_EQ(f.line->Input().text, c.text);
  EXPECT_EQ(f.line->Input().cursor, c.cursor);
  // Insert mode is toolkit state and not part of the line, which is why the overwrite cases press
  // Ins or Ctrl+V a second time.
  EXPECT_TRUE(f.h.tk().events.insertMode) << "cases leave insert mode as they found it";
}

// LeftDel shows the counting: from 3 the cursor goes to 2 and 1, then Del removes the 'b' and
// leaves "ac" with the cursor still at 1. The "Default" cases empty the line first, so they prove
// that the initial text is brought back. Text holds one CP437 byte per character, hence cursor 2
// after two umlauts.
INSTANTIATE_TEST_SUITE_P(
    Keys, InputEditTest,
    ::testing::Values(
        EditCase{"TypeAppends", "ab", {'c', 'd'}, "abcd", 4},
        EditCase{"HomeThenType", "abc", {kKeyHome, 'x'}, "xabc", 1},
        EditCase{"CtrlAThenType", "abc", {kKeyCtrlA, 'x'}, "xabc", 1},
        EditCase{"Backspace", "abc", {kKeyBackspace}, "ab", 2},
        EditCase{"BackspaceAtStart", "abc", {kKeyHome, kKeyBackspace}, "abc", 0},
        EditCase{"LeftDel", "abc", {CursorBlockForm(kKeyLeft), kKeyLeft, kKeyDel}, "ac", 1},
        EditCase{"CtrlSCtrlG", "abc", {kKeyCtrlS, kKeyCtrlS, kKeyCtrlG}, "ac", 1},
        EditCase{"RightStopsAtEnd", "abc", {kKeyRight, kKeyCtrlD}, "abc", 3},
        EditCase{"EndAfterHome", "abc", {kKeyHome, CursorBlockForm(kKeyEnd)}, "abc", 3},
        EditCase{"CtrlFAfterCtrlA", "abc", {kKeyCtrlA, kKeyCtrlF}, "abc", 3},
        EditCase{"CtrlYClears", "abc", {kKeyCtrlY}, "", 0},
        EditCase{"CtrlBackspaceClears", "abc", {kKeyCtrlBackspace}, "", 0},
        EditCase{"CtrlLeftClears", "abc", {kKeyCtrlLeftE0}, "", 0},
        EditCase{"CtrlRightDefault", "abc", {kKeyCtrlY, 'z', kKeyCtrlRightE0}, "abc", 3},
        EditCase{"CtrlEndDefault", "abc", {kKeyCtrlY, kKeyCtrlEndE0}, "abc", 3},
        EditCase{"CtrlQDeletesToEnd", "abcdef", {kKeyHome, kKeyRight, kKeyRight, kKeyCtrlQ}, "ab", 2},
        EditCase{"CtrlDelDeletesToEnd", "abcdef", {kKeyHome, kKeyRight, kKeyCtrlDelE0}, "a", 1},
        EditCase{"OverwriteReplaces", "abc", {kKeyIns, kKeyHome, 'X', kKeyIns}, "Xbc", 1},
        EditCase{"CtrlVOverwrite", "abc", {kKeyCtrlV, kKeyCtrlA, 'X', 'Y', kKeyCtrlV}, "XYc", 2},
        EditCase{"OverwriteAtEndAppends", "abc", {kKeyIns, 'd', kKeyIns}, "abcd", 4},
        EditCase{"UmlautTyped", "", {0x84, 0x81}, "\x84\x81", 2}),
    [](const ::testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });

// Both keys end the input with the same event kind; the flag tells them apart, 0 for Return and 1
// for Esc.
TEST(InputLine, ReturnAndEscEndTheInput) {
  {
    InputFixture f("Bonn");
    f.h.Keys({kKeyReturn});
    const Event ev = f.h.Next();
    EXPECT_EQ(ev.kind, evInputDone);
    EXPECT_EQ(ev.flag, 0);
  }
  {
    InputFixture f("Bonn");
    f.h.Keys({kKeyEsc});
    Event ev = f.h.Next();
    EXPECT_EQ(ev.kind, evInputDone);
    EXPECT_EQ(ev.flag, 1);
    DispatchEvent(f.h.tk(), ev);
    EXPECT_EQ(f.Field(), std::string(20, ' ')) << "the text is blanked";
    std::string text;
    RemoveControl(f.h.tk(), text);
    EXPECT_EQ(text, "\x1b") << "RemoveControl reports the cancel as the Esc mark";
  }
}

TEST(InputLine, CtrlPThenReturnIsOfferedAsCharacter) {
  // The default charset leaves 13 out: the key reaches the window.
  {
    InputFixture f("ab");
    f.h.Keys({kKeyCtrlP, kKeyReturn});
    // Ctrl+P itself is consumed, so one event remains: the Return as a plain evKey instead of an
    // evInputDone. Input mode 0 afterwards shows that the prefix holds for a single key.
    const std::vector<Event> evs = f.h.DispatchAll();
    ASSERT_EQ(evs.size(), 1u);
    EXPECT_EQ(evs[0].kind, evKey);
    EXPECT_EQ(evs[0].code, kKeyReturn);
    EXPECT_EQ(f.line->Input().text, "ab");
    EXPECT_EQ(f.h.tk().events.inputMode, 0);
  }
  // A charset with 13 takes it into the text.
  {
    Charset withCr = DefaultCharset();
    withCr.set(13);
    InputFixture f("ab", 20, 30, withCr);
    f.h.Keys({kKeyCtrlP, kKeyReturn, kKeyReturn});
    // Keys are dispatched one at a time here, so that each can be checked for being consumed
    // (evNone) before the last Return is fetched.
    const Event first = f.h.NextDispatched();
    EXPECT_EQ(first.kind, evNone);  // Ctrl+P
    const Event second = f.h.NextDispatched();
    EXPECT_EQ(second.kind, evNone) << "the literal Return is inserted, not an evInputDone";
    EXPECT_EQ(f.line->Input().text, "ab\r");
    EXPECT_EQ(f.h.Next().kind, evInputDone) << "the next Return is normal again";
  }
}

// The optional separates two results that a plain string would mix up: nullopt for a cancelled
// input and "" for an empty line that was accepted.
TEST(InputLine, TakenOffItAnswersWithItsTextOrNothingAfterACancel) {
  {
    InputFixture f("Bonn");
    f.h.Keys({'e', kKeyReturn});
    Event ev = f.h.Next();
    DispatchEvent(f.h.tk(), ev);
    EXPECT_EQ(TakeInputLine(f.h.tk()), std::optional<std::string>("Bonne"));
  }
  {
    InputFixture f("Bonn");
    f.h.Keys({kKeyEsc});
    Event ev = f.h.Next();
    DispatchEvent(f.h.tk(), ev);
    EXPECT_EQ(TakeInputLine(f.h.tk()), std::nullopt);
  }
  {
    InputFixture f("");
    EXPECT_EQ(TakeInputLine(f.h.tk()), std::optional<std::string>("")) << "an empty line is no cancel";
  }
  // A lone Esc byte typed into a line that admits it reads as the cancel mark.
  {
    Charset withEsc = DefaultCharset();
    withEsc.set(27);
    InputFixture f("", 20, 30, withEsc);
    f.h.Keys({kKeyCtrlP, kKeyEsc});
    f.h.DispatchAll();
    // Makes sure the byte really got into the text; otherwise the nullopt below could come from an
    // ordinary cancel. A text of exactly this one byte equals the mark a cancel leaves, so the two
    // cannot be told apart.
    ASSERT_EQ(f.line->Input().text, "\x1b");
    EXPECT_EQ(TakeInputLine(f.h.tk()), std::nullopt);
  }
  {
    Charset withEsc = DefaultCharset();
    withEsc.set(27);
    InputFixture f("a", 20, 30, withEsc);
    f.h.Keys({kKeyCtrlP, kKeyEsc});
    f.h.DispatchAll();
    EXPECT_EQ(TakeInputLine(f.h.tk()), std::optional<std::string>("a\x1b")) << "an Esc byte among text is text";
  }
}

TEST(InputLine, FunctionAndAltKeysReachTheWindow) {
  InputFixture f("ab");
  f.h.Keys({kKeyF2, kKeyAltA, kKeyCtrlTab, kKeyAltX});
  const std::vector<Event> evs = f.h.DispatchAll();
  // Asserted rather than expected, because the lines below index the vector.
  ASSERT_EQ(evs.size(), 4u);
  EXPECT_EQ(evs[0].code, kKeyF2);
  EXPECT_EQ(evs[1].code, kKeyAltA);
  EXPECT_EQ(evs[2].code, kKeyCtrlTab) << "Ctrl+Tab in a modal window stays a key";
  EXPECT_EQ(evs[3].code, kKeyAltX);
  for (const Event& e : evs) EXPECT_EQ(e.kind, evKey);
  EXPECT_EQ(f.line->Input().text, "ab");
}

// The limit is 3 and the text already has 3 characters. Both ends are tried, and the refused
// characters are consumed and not passed on to the window.
TEST(InputLine, FullLineSwallowsCharactersInInsertMode) {
  InputFixture f("abc", 20, 3);
  f.h.Keys({'d', kKeyHome, 'e'});
  EXPECT_TRUE(f.h.DispatchAll().empty());
  EXPECT_EQ(f.line->Input().text, "abc");
}

// Unlike Ctrl+A or Ctrl+S, these two are no editing commands, and the default charset does not
// admit them as text either.
TEST(InputLine, ControlCharactersOutsideTheCharsetStayKeys) {
  InputFixture f("abc");
  f.h.Keys({kKeyCtrlB, kKeyCtrlC});  // Ctrl+B, Ctrl+C
  const std::vector<Event> evs = f.h.DispatchAll();
  ASSERT_EQ(evs.size(), 2u);
  EXPECT_EQ(evs[0].code, kKeyCtrlB);
  EXPECT_EQ(f.line->Input().text, "abc");
}

// The field is one cell wider than the longest text, which leaves room for the cursor behind
// character 40. Nothing ever has to scroll, and the last five of the 45 keys are refused.
TEST(InputLine, FortyCharactersInAFieldOfFortyOne) {
  InputFixture f("", 41, 40);
  const int fieldStart = kWinX + 2;
  for (int i = 0; i < 45; ++i) {
    f.h.Keys({static_cast<std::uint16_t>('a' + i % 26)});
    f.h.NextDispatched();
    const int col = f.h.console().CursorColumn();
    EXPECT_GE(col, fieldStart);
    EXPECT_LE(col, fieldStart + 40) << "after key " << i;
  }
  EXPECT_EQ(f.line->Input().text.size(), 40u);
  EXPECT_EQ(f.line->Input().firstVisible, 0);
}

// With 15 characters the cursor is at 15 and must fit into the tenth cell, offset 9, so the first
// visible character is 15 - 9 = 6, the 'g'. The last cell stays blank even after Home, although
// the text goes on with 'j'.
TEST(InputLine, TypingPastTheWidthScrollsAndHomeShowsTheStart) {
  InputFixture f("", 10, 30);
  f.h.Type(u8"abcdefghijklmno");  // 15 characters
  f.h.DispatchAll();
  EXPECT_EQ(f.line->Input().firstVisible, 6);
  EXPECT_EQ(f.Field(), "ghijklmno ");
  EXPECT_EQ(f.h.console().CursorColumn(), kWinX + 2 + 9);
  f.h.Keys({kKeyHome});
  f.h.DispatchAll();
  EXPECT_EQ(f.Field(), "abcdefghi ");
  EXPECT_EQ(f.h.console().CursorColumn(), kWinX + 2);
}

TEST(InputLine, LongInitialTextKeepsTheCursorInTheField) {
  InputFixture f("abcdefghijklmnopqrstuvwxyz", 10, 40);
  EXPECT_EQ(f.line->Input().text, "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(f.line->Input().cursor, 26);
  // Same rule as for typed text: 26 - 9 = 17, so the field begins with 'r'. The text is wider than
  // the field but within the limit of 40, so none of it is cut.
  EXPECT_EQ(f.line->Input().firstVisible, 17);
  EXPECT_EQ(f.Field(), "rstuvwxyz ");
  f.h.Keys({kKeyBackspace});
  f.h.DispatchAll();
  EXPECT_EQ(f.line->Input().text, "abcdefghijklmnopqrstuvwxy");
}

TEST(InputLine, ClickMovesTheCursorWithinTheText) {
  InputFixture f("Hamburg");
  f.h.Click(kWinX + 2 + 3, kWinY + 1);
  Event ev = f.h.Next();
  ASSERT_EQ(ev.kind, evInputClick);
  // The position is an offset into the text, here in front of the 'b'. The cursor is checked after
  // the event has been dispatched.
  EXPECT_EQ(ev.position, 3);
  DispatchEvent(f.h.tk(), ev);
  EXPECT_EQ(f.line->Input().cursor, 3);
  // Beyond the text the position is the text length.
  f.h.Click(kWinX + 2 + 15, kWinY + 1);
  ev = f.h.Next();
  ASSERT_EQ(ev.kind, evInputClick);
  EXPECT_EQ(ev.position, 7);
}

TEST(InputLine, SetInputTextReachesACoveredWindow) {
  InputFixture f("alt");
  // Has the same corner as the first window and covers the whole field.
  Window* top = OpenWindow(f.h.tk(), kWinX, kWinY, kWinX + 30, kWinY + 3, 15, 4, "oben");
  ASSERT_NE(top, nullptr);
  SetInputText(f.h.tk(), f.line, "neu");
  EXPECT_EQ(f.line->Input().text, "neu");
  EXPECT_EQ(f.line->Input().cursor, 3);
  // Hidden now, shown when the covering window closes.
  CloseWindow(f.h.tk());
  // Five cells are read to show that the cells behind the new text are blank.
  EXPECT_EQ(f.h.Cells(kWinX + 2, kWinY + 1, 5), "neu  ");
  EXPECT_EQ(f.h.AttrAt(kWinX + 2, kWinY + 1), 0x1E) << "in the line's colours";
}

TEST(InputLine, SetInputTextReachesAnotherPage) {
  UiHarness h;
  Toolkit& tk = h.tk();
  SetActivePage(tk, 1);
  Window* w = CreateWindow(tk, 5, 5, 40, 8, 15, 3, "Seite 1");
  GotoXY(tk, 1, 1);
  SetColors(tk, 14, 1);
  Control* line = NewInputLine(tk, 10, 20, DefaultCharset(), "alt");
  SetActivePage(tk, 0);
  Window* w0 = CreateWindow(tk, 20, 10, 50, 12, 15, 4, "Seite 0");
  SetColors(tk, 15, 4);
  // Kept for comparison: SetInputText has to work on page 1 and still leave the write page, output
  // window and attribute as the caller had them.
  const std::uint8_t attr = TextAttr(tk);
  const std::uint8_t windowAttr = w->textAttr;

  SetInputText(tk, line, "neu");
  EXPECT_EQ(WritePage(tk), 0);
  EXPECT_EQ(tk.outputWindow, w0);
  EXPECT_EQ(TextAttr(tk), attr);
  std::string shown;
  // The window's cells are stored row by row, Width() to a row, so index 1 * Width() + x is column
  // x of row 1, where the line was placed.
  for (int x = 1; x <= 10; ++x) shown.push_back(static_cast<char>(CellChar(w->contents[static_cast<std::size_t>(1 * w->Width() + x)])));
  EXPECT_EQ(shown, "neu       ");
  EXPECT_EQ(CellAttr(w->contents[static_cast<std::size_t>(1 * w->Width() + 1)]), 0x1E);
  EXPECT_EQ(w->textAttr, windowAttr) << "the window keeps its own attribute";
  EXPECT_EQ(h.Cells(6, 6, 3), "   ") << "page 0 is not written";
}

// SpecialChar changes the event in place, and ch and code must stay equal. Characters are CP437
// codes; 'a' becomes 134, for instance. The last three have no special form and come back
// unchanged, 'E' among them although 'e' has one.
TEST(InputLine, SpecialCharacters) {
  struct Case {
    unsigned char in;
    unsigned char out;
  };
  const Case cases[] = {{'a', 134}, {'A', 143}, {0x84, 145}, {0x8E, 146}, {'c', 135}, {'C', 128},
                        {'e', 137}, {'i', 139}, {'n', 164}, {'N', 165}, {'y', 152}, {0x94, 237},
                        {'b', 'b'}, {'E', 'E'}, {'1', '1'}};
  for (const Case& c : cases) {
    Event ev = Event::Key(c.in);
    SpecialChar(ev);
    EXPECT_EQ(ev.ch, c.out) << int(c.in);
    EXPECT_EQ(ev.code, c.out) << int(c.in);
  }
  // A function key is no character, so its code must come through untouched.
  Event f1 = Event::Key(kKeyF1);
  SpecialChar(f1);
  EXPECT_EQ(f1.code, kKeyF1);
}

}  // namespace
}  // namespace kw
