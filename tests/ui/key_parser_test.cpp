/*
 * Checks how raw terminal bytes become key codes and mouse reports. Bytes go in through
 * KeyParser::Feed with a time in milliseconds, and Decode, given the current time, appends
 * whatever can be decided by then. The clock matters because an Esc byte may be a key of its own
 * or the start of something longer. The table tests compare whole byte strings with the expected
 * keys through the helper Keys(), while the timing tests feed and decode step by step. Mouse rows
 * compare full reports, since a parser remembers the buttons held.
 */
#include "ui/keys.h"
#include "ui/terminal/key_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kw {
namespace {

// Feeds the bytes at time 0 and decodes once they are old enough that any
// waiting prefix is resolved.
std::vector<std::uint16_t> Keys(std::string_view bytes) {
  KeyParser p;
  p.Feed(bytes, 0);
  std::vector<ConsoleInput> out;
  // The first pass takes everything that is already complete. The second, at exactly the delay,
  // settles what was held back: a lone Esc becomes a key and an unfinished sequence is dropped.
  p.Decode(0, out);
  p.Decode(KeyParser::kEscDelayMs, out);
  std::vector<std::uint16_t> keys;
  // Mouse and wheel reports are left out, so a row in the key tables compares key codes alone.
  for (const auto& in : out)
    if (in.kind == ConsoleInput::Kind::kKey) keys.push_back(in.key);
  return keys;
}

// One line of a key table, used by both the "Table" and the "Measured" set below.
struct Row {
  const char* what;
  // Some literals are split, as in "\x1b" "a", because a hex escape takes in every hex digit that
  // follows; unsplit, the 'a' would become part of the escape.
  std::string bytes;
  // Codes ending in E0 stand for the separate cursor block and the plain ones for the keypad:
  // "\x1b[7~" gives kKeyHomeE0, but "\x1bOw" gives kKeyHome.
  std::vector<std::uint16_t> keys;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes when a test fails.
void PrintTo(const Row& r, std::ostream* os) { *os << r.what; }

class KeyTableTest : public ::testing::TestWithParam<Row> {};

// In the xterm forms the number after the semicolon is 1 plus Shift 1, Alt 2, Ctrl 4 and Meta 8.
// So 5 is Ctrl, and 13 is Ctrl with Meta, which counts as Ctrl. If several are held, Alt wins:
// "\x1b[18;7~" is Ctrl+Alt+F7 and must give kKeyAltF7. A modifier without a key code of its own
// falls back to the plain key, as Shift+Up does.
TEST_P(KeyTableTest, Decodes) {
  const Row& r = GetParam();
  EXPECT_EQ(Keys(r.bytes), r.keys) << r.what;
}

// One row per row of the terminal key table, with each terminal's form.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyTableTest,
    ::testing::Values(
        Row{"F1-F4 xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS", {kKeyF1, kKeyF2, kKeyF3, kKeyF4}},
        Row{"F1-F5 Linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {kKeyF1, kKeyF2, kKeyF3, kKeyF4, kKeyF5}},
        Row{"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
            {kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10}},
        Row{"modified F1-F4 xterm", "\x1b[1;2P\x1b[1;5Q\x1b[1;3R\x1b[1;2S", {kKeyShiftF1, kKeyCtrlF2, kKeyAltF3,
                                                                             kKeyShiftF4}},
        Row{"modified F1 konsole", "\x1bO2P\x1bO5P\x1bO3P", {kKeyShiftF1, kKeyCtrlF1, kKeyAltF1}},
        Row{"modified F5-F10", "\x1b[15;2~\x1b[17;5~\x1b[21;3~\x1b[18;7~", {kKeyShiftF5, kKeyCtrlF6, kKeyAltF10,
                                                                            kKeyAltF7}},
        Row{"Shift+F1-F10 Linux console",
            "\x1b[23~\x1b[24~\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
            {kKeyShiftF1, kKeyShiftF2, kKeyShiftF3, kKeyShiftF4, kKeyShiftF5, kKeyShiftF6, kKeyShiftF7, kKeyShiftF8,
             kKeyShiftF9, kKeyShiftF10}},
        Row{"arrows CSI and SS3", "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOB\x1bOC\x1bOD",
            {kKeyUpE0, kKeyDownE0, kKeyRightE0, kKeyLeftE0, kKeyUpE0, kKeyDownE0, kKeyRightE0, kKeyLeftE0}},
        Row{"Home End xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {kKeyHomeE0, kKeyEndE0, kKeyHomeE0, kKeyEndE0}},
        Row{"Home End tmux and Linux console", "\x1b[1~\x1b[4~", {kKeyHomeE0, kKeyEndE0}},
        Row{"modified arrows", "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[1;2A\x1b[1;3B",
            {kKeyCtrlLeftE0, kKeyCtrlRightE0, kKeyCtrlHomeE0, kKeyCtrlEndE0, kKeyUpE0, kKeyAltDown}},
        Row{"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {kKeyInsE0, kKeyDelE0, kKeyPgUpE0, kKeyPgDnE0}},
        Row{"modified Ins Del PgUp PgDn", "\x1b[5;5~\x1b[6;5~\x1b[3;5~\x1b[2;3~", {kKeyCtrlPgUpE0, kKeyCtrlPgDnE0,
            kKeyCtrlDelE0, kKeyAltIns}},
        Row{"Shift+Tab", "\x1b[Z", {kKeyShiftTab}},
        Row{"Ctrl+Tab konsole and modifyOtherKeys", "\x1b[27;5;9~", {kKeyCtrlTab}},
        Row{"Ctrl+Tab tmux extended keys", "\x1b[9;5u", {kKeyCtrlTab}},
        Row{"Alt+letters", "\x1b" "a\x1bq\x1bz\x1bX", {kKeyAltA, kKeyAltQ, kKeyAltZ, kKeyAltX}},
        Row{"Alt+umlauts", "\x1b\xc3\xa4\x1b\xc3\xb6\x1b\xc3\xbc", {kKeyAltAe, kKeyAltOe, kKeyAltUe}},
        Row{"Alt+digits", "\x1b" "1\x1b" "5\x1b" "9\x1b" "0", {kKeyAlt1, kKeyAlt5, kKeyAlt9, kKeyAlt0}},
        Row{"Alt+# and Alt+Return", "\x1b#\x1b\r", {kKeyAltHash, kKeyAltReturn}},
        Row{"Alt+Esc", "\x1b\x1b", {kKeyAltEsc}},
        Row{"Ctrl+Return", "\r\x1b[27;5;13~", {kKeyReturn, kKeyCtrlReturn}},
        Row{"Backspace and Ctrl+Backspace", "\x7f\x08", {kKeyBackspace, kKeyCtrlBackspace}},
        Row{"Tab Return Esc letters", "\tA\r", {kKeyTab, 'A', kKeyReturn}},
        Row{"control characters", "\x01\x1a", {kKeyCtrlA, kKeyCtrlZ}},
        Row{"typed Unicode to CP437", "\xc3\xa4\xc3\x9f\xe2\x94\x80", {0x84, 0xE1, 0xC4}},
        // A character without a CP437 code, and a glyph that would read as
        // a control key, are ignored.
        Row{"ignored characters", "\xe2\x82\xac\xe2\x98\xba" "b", {'b'}},
        Row{"modifyOtherKeys letters", "\x1b[27;5;97~\x1b[27;3;120~\x1b[27;2;65~", {kKeyCtrlA, kKeyAltX, 'A'}},
        // xterm codes 9..16 add Meta, which the PC has not: the key counts
        // with its other modifiers; codes above 16 are no modifiers at all.
        Row{"Meta alone", "\x1b[1;9A\x1b[1;9P\x1b[15;9~", {kKeyUpE0, kKeyF1, kKeyF5}},
        Row{"Meta with Shift, Alt, Ctrl", "\x1b[1;10P\x1b[1;11Q\x1b[1;13D\x1b[17;13~",
            {kKeyShiftF1, kKeyAltF2, kKeyCtrlLeftE0, kKeyCtrlF6}},
        // Alt outranks Ctrl and Shift, as in the other rows.
        Row{"Meta with every modifier", "\x1b[1;16R\x1b[27;16;120~", {kKeyAltF3, kKeyAltX}},
        Row{"codes above 16", "\x1b[1;17A\x1b[1;21P\x1b[21;99~", {kKeyUpE0, kKeyF1, kKeyF10}}));

// Bytes measured from real terminals under X (xterm 379, rxvt-unicode 9.30,
// st 0.9, VTE 0.70 in lxterminal), each with the keypad in the mode the
// program leaves it in (application mode from terminfo's smkx) and, where it
// differs, in the terminal's normal mode. Num Lock is off unless a row says
// otherwise. Keys a terminal keeps for itself (xterm's Alt+Return, VTE's F10
// and Shift+F10, its Ctrl+PgUp and Shift+Home) are not among them.
INSTANTIATE_TEST_SUITE_P(
    Measured, KeyTableTest,
    ::testing::Values(
        Row{"xterm F keys", "\x1bOP\x1bOS\x1b[15~\x1b[21~", {kKeyF1, kKeyF4, kKeyF5, kKeyF10}},
        Row{"xterm modified F keys", "\x1b[1;2P\x1b[21;2~\x1b[1;5S\x1b[17;5~\x1b[1;3Q\x1b[18;3~",
            {kKeyShiftF1, kKeyShiftF10, kKeyCtrlF4, kKeyCtrlF6, kKeyAltF2, kKeyAltF7}},
        Row{"xterm cursor keys application", "\x1bOA\x1bOD\x1bOH\x1bOF\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
            {kKeyUpE0, kKeyLeftE0, kKeyHomeE0, kKeyEndE0, kKeyInsE0, kKeyDelE0, kKeyPgUpE0, kKeyPgDnE0}},
        Row{"xterm Ctrl and Alt cursor keys", "\x1b[1;5D\x1b[1;5F\x1b[3;5~\x1b[6;5~\x1b[1;3D\x1b[3;3~",
            {kKeyCtrlLeftE0, kKeyCtrlEndE0, kKeyCtrlDelE0, kKeyCtrlPgDnE0, kKeyAltLeft, kKeyAltDel}},
        Row{"xterm modifyOtherKeys", "\x1b[27;5;9~\x1b[27;5;13~", {kKeyCtrlTab, kKeyCtrlReturn}},
        Row{"xterm keypad application", "\x1bOM\x1bOk\x1bOm\x1bOj\x1bOo\x1bOE", {kKeyReturn, '+', '-', '*', '/'}},
        Row{"rxvt F keys", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[21~",
            {kKeyF1, kKeyF2, kKeyF3, kKeyF4, kKeyF5, kKeyF10}},
        Row{"rxvt Shift+F keys", "\x1b[23~\x1b[24~\x1b[26~\x1b[28~\x1b[34~",
            {kKeyShiftF1, kKeyShiftF2, kKeyShiftF4, kKeyShiftF5, kKeyShiftF10}},
        Row{"rxvt Ctrl+F keys", "\x1b[11^\x1b[14^\x1b[17^\x1b[18^\x1b[21^",
            {kKeyCtrlF1, kKeyCtrlF4, kKeyCtrlF6, kKeyCtrlF7, kKeyCtrlF10}},
        Row{"rxvt Alt+F keys", "\x1b\x1b[11~\x1b\x1b[12~\x1b\x1b[13~\x1b\x1b[14~\x1b\x1b[18~\x1b\x1b[21~",
            {kKeyAltF1, kKeyAltF2, kKeyAltF3, kKeyAltF4, kKeyAltF7, kKeyAltF10}},
        Row{"rxvt Home End", "\x1b[7~\x1b[8~", {kKeyHomeE0, kKeyEndE0}},
        Row{"rxvt Ctrl cursor keys", "\x1bOd\x1bOc\x1bOa\x1b[7^\x1b[8^\x1b[3^\x1b[2^\x1b[5^\x1b[6^",
            {kKeyCtrlLeftE0, kKeyCtrlRightE0, kKeyCtrlUpE0, kKeyCtrlHomeE0, kKeyCtrlEndE0, kKeyCtrlDelE0,
             kKeyCtrlInsE0, kKeyCtrlPgUpE0, kKeyCtrlPgDnE0}},
        Row{"rxvt Shift cursor keys", "\x1b[3$\x1b[7$\x1b[8$\x1b[a", {kKeyDelE0, kKeyHomeE0, kKeyEndE0, kKeyUpE0}},
        Row{"rxvt Alt cursor keys", "\x1b\x1b[D\x1b\x1b[A\x1b\x1b[7~\x1b\x1b[3~",
            {kKeyAltLeft, kKeyAltUp, kKeyAltHome, kKeyAltDel}},
        Row{"rxvt Alt+Return", "\x1b\r", {kKeyAltReturn}},
        Row{"rxvt keypad application", "\x1bOw\x1bOx\x1bOy\x1bOt\x1bOu\x1bOv\x1bOq\x1bOr\x1bOs\x1bOp\x1bOn",
            {kKeyHome, kKeyUp, kKeyPgUp, kKeyLeft, kKeyRight, kKeyEnd, kKeyDown, kKeyPgDn, kKeyIns, kKeyDel}},
        Row{"rxvt keypad application operators", "\x1bOM\x1bOk\x1bOm\x1bOj\x1bOo", {kKeyReturn, '+', '-', '*', '/'}},
        Row{"keypad with Num Lock", "701.", {'7', '0', '1', '.'}},
        Row{"st F keys", "\x1bOP\x1b[1;2P\x1b[1;5S\x1b[1;3Q\x1b[21;2~", {kKeyF1, kKeyShiftF1, kKeyCtrlF4, kKeyAltF2,
                                                                          kKeyShiftF10}},
        Row{"st application", "\x1bOA\x1b[1~\x1b[4~\x1b[2~\x1b[3~\x1b[3;5~\x1b[1;5F\x1bOx\x1bOt",
            {kKeyUpE0, kKeyHomeE0, kKeyEndE0, kKeyInsE0, kKeyDelE0, kKeyCtrlDelE0, kKeyCtrlEndE0, kKeyUp, kKeyLeft}},
        Row{"st normal mode editing keys", "\x1b[P\x1b[4h\x1b[M\x1b[L\x1b[J",
            {kKeyDelE0, kKeyInsE0, kKeyCtrlDelE0, kKeyCtrlInsE0, kKeyCtrlEndE0}},
        Row{"st normal mode shifted keys", "\x1b[2K\x1b[2J\x1b[K\x1b[4l\x1b[H\x1b[4~",
            {kKeyDelE0, kKeyHomeE0, kKeyEndE0, kKeyInsE0, kKeyHomeE0, kKeyEndE0}},
        Row{"st Alt+Return and Ctrl+Return", "\x1b\r\r", {kKeyAltReturn, kKeyReturn}},
        Row{"VTE F keys", "\x1bOP\x1bOS\x1b[15~\x1b[1;2Q\x1b[1;5S\x1b[21;5~\x1b[1;3R\x1b[21;3~",
            {kKeyF1, kKeyF4, kKeyF5, kKeyShiftF2, kKeyCtrlF4, kKeyCtrlF10, kKeyAltF3, kKeyAltF10}},
        Row{"VTE cursor keys application", "\x1bOA\x1bOH\x1bOF\x1b[1;5D\x1b[1;5H\x1b[3;2~\x1b[1;3H\x1b[3;3~",
            {kKeyUpE0, kKeyHomeE0, kKeyEndE0, kKeyCtrlLeftE0, kKeyCtrlHomeE0, kKeyDelE0, kKeyAltHome, kKeyAltDel}},
        Row{"VTE keypad application", "\x1bOM\x1bOk\x1bOE", {kKeyReturn, '+'}},
        Row{"VTE Ctrl+Tab and Ctrl+Backspace", "\t\x08", {kKeyTab, kKeyCtrlBackspace}}));

// A second Esc in front of a complete sequence adds Alt to the key that the sequence names,
// whichever form the sequence has. The Return behind it must come out as a separate key.
TEST(KeyParserTest, EscBeforeAWholeSequenceIsAltWithTheKey) {
  // rxvt-unicode's Alt+F2 followed by Return must not read as Esc, F2 and
  // Return (which answered the quit question).
  EXPECT_EQ(Keys("\x1b\x1b[12~\r"), (std::vector<std::uint16_t>{kKeyAltF2, kKeyReturn}));
  EXPECT_EQ(Keys("\x1b\x1bOQ"), std::vector<std::uint16_t>{kKeyAltF2});
  // The sequence itself says Ctrl+Left (modifier 5); the Esc in front adds Alt, which outranks
  // Ctrl.
  EXPECT_EQ(Keys("\x1b\x1b[1;5D"), std::vector<std::uint16_t>{kKeyAltLeft});
  // A sequence split after the two Esc bytes waits for its end.
  KeyParser p;
  std::vector<ConsoleInput> out;
  p.Feed("\x1b\x1b[1", 0);
  p.Decode(5, out);
  // After 5 ms the delay has not run out, so neither Esc may be given out as a key yet.
  EXPECT_TRUE(out.empty());
  // Completes "\x1b\x1b[13~", where number 13 is F3. The bytes kept from the first read must still
  // be there, or "3~" would come out as typed characters.
  p.Feed("3~", 10);
  p.Decode(10, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, kKeyAltF3);
}

// "\x1b[M" has two meanings. With three more bytes behind it, it is an X10 mouse report, here a
// button press that is dropped whole, so that just the 'x' remains. With nothing behind it, it is
// the Ctrl+Del of st in normal mode. The parser therefore has to wait before it decides, and the
// second Decode in Keys() brings the decision about.
TEST(KeyParserTest, OldMouseReportIsNotCtrlDelete) {
  EXPECT_EQ(Keys("\x1b[M !!x"), std::vector<std::uint16_t>{'x'});
  EXPECT_EQ(Keys("\x1b[M"), std::vector<std::uint16_t>{kKeyCtrlDelE0});
}

// Pins the delay down to the millisecond. The Esc arrives at 100 and the delay is 25, so it is
// still held at 124 and given out at 125.
TEST(KeyParserTest, LoneEscWaitsForTheDelay) {
  KeyParser p;
  std::vector<ConsoleInput> out;
  p.Feed("\x1b", 100);
  p.Decode(100, out);
  EXPECT_TRUE(out.empty());
  // TimeoutMs tells how long a caller may sleep before it has to decode again: 10 of the 25 ms
  // have passed, so 15 are left.
  EXPECT_EQ(p.TimeoutMs(110), 15);
  p.Decode(124, out);
  EXPECT_TRUE(out.empty());
  p.Decode(125, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, kKeyEsc);
  // With nothing held back there is no deadline, which is reported as -1.
  EXPECT_EQ(p.TimeoutMs(125), -1);
}

// The 'k' comes 20 ms after the Esc, within the delay, so the two are joined into one key.
TEST(KeyParserTest, EscFollowedInTimeIsAltKey) {
  KeyParser p;
  std::vector<ConsoleInput> out;
  p.Feed("\x1b", 100);
  // An early Decode must leave the Esc waiting and not use it up; the single key at the end proves
  // it.
  p.Decode(110, out);
  p.Feed("k", 120);
  p.Decode(120, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, kKeyAltK);
}

// Counterpart of the test above: with the delay over, the same two bytes are two keys.
TEST(KeyParserTest, EscFollowedLateIsEscThenTheKey) {
  KeyParser p;
  std::vector<ConsoleInput> out;
  p.Feed("\x1b", 100);
  // Needed before the 'k' is fed: 30 ms after its arrival the Esc is given out here, so the next
  // byte finds nothing to join.
  p.Decode(130, out);
  p.Feed("k", 131);
  p.Decode(131, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].key, kKeyEsc);
  EXPECT_EQ(out[1].key, 'k');
}

// The three reads together make "\x1b[15;2~", number 15 for F5 and modifier 2 for Shift. They all
// arrive within 20 ms, so the delay never cuts the sequence short.
TEST(KeyParserTest, SequenceSplitAcrossReadsIsJoined) {
  KeyParser p;
  std::vector<ConsoleInput> out;
  p.Feed("\x1b[1", 0);
  p.Decode(5, out);
  p.Feed("5;2", 10);
  p.Decode(10, out);
  // Still no final byte, so not even the digits may come out as typed characters.
  EXPECT_TRUE(out.empty());
  p.Feed("~", 20);
  p.Decode(20, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, kKeyShiftF5);
}

// Whatever the parser cannot use has to vanish as a whole. Leftover bytes would otherwise appear
// as typed text, so most rows end with a letter that must survive alone.
TEST(KeyParserTest, UnfinishedAndUnknownSequencesAreDropped) {
  // Well formed, but no key has the number 99; the '~' goes with it.
  EXPECT_EQ(Keys("\x1b[99~x"), std::vector<std::uint16_t>{'x'});
  // The final byte never comes, so the sequence is discarded once the delay is over.
  EXPECT_EQ(Keys("\x1b[1;5"), std::vector<std::uint16_t>{});
  // A terminal's reply rather than a key. The 'c' is its final byte and belongs to it; typing
  // begins with the 'y'.
  EXPECT_EQ(Keys("\x1b[?1;2cy"), std::vector<std::uint16_t>{'y'});
  // A number of 200 digits must neither upset the parser nor spill digits into the text; decoding
  // goes on right after the '~'.
  EXPECT_EQ(Keys(std::string("\x1b[") + std::string(200, '1') + "~z"), std::vector<std::uint16_t>{'z'});
  // First byte of a two-byte UTF-8 character whose second byte never arrives.
  EXPECT_EQ(Keys("\xc3"), std::vector<std::uint16_t>{});
  // Neither byte can occur in UTF-8. Both are skipped and the 'c' behind them is kept.
  EXPECT_EQ(Keys("\xff\xfe" "c"), std::vector<std::uint16_t>{'c'});
}

// Like Row, but with the complete reports expected, so position, buttons and wheel direction are
// all compared.
struct MouseRow {
  const char* what;
  std::string bytes;
  std::vector<ConsoleInput> reports;
};

// Same purpose as the PrintTo for Row: failures show the name and not the escape bytes.
void PrintTo(const MouseRow& r, std::ostream* os) { *os << r.what; }

class MouseTest : public ::testing::TestWithParam<MouseRow> {};

TEST_P(MouseTest, SgrReports) {
  const MouseRow& r = GetParam();
  // A new parser for each row, because the buttons held carry over from one report to the next.
  // Within a row this is wanted: right, then middle, reports both as held, and releasing the right
  // one leaves the middle.
  KeyParser p;
  p.Feed(r.bytes, 0);
  std::vector<ConsoleInput> out;
  // One call is enough, since at 100 ms any waiting prefix is already past the delay.
  p.Decode(100, out);
  EXPECT_EQ(out, r.reports);
}

// SGR reports count cells from 1 and ConsoleInput from 0, so "0;5;3" is cell (4, 2); 'M' is a
// press and 'm' a release. Buttons are 0 left, 1 middle, 2 right; 32 is added for movement, 64 is
// wheel up and 65 wheel down. Modifiers are added on top and ignored: 80 is 64 + 16 for Ctrl, 69
// is 65 + 4 for Shift. X10 reports send each value as a byte plus 32, so '`' (96) is 64, and '%'
// and '#' are 5 and 3, again cell (4, 2).
INSTANTIATE_TEST_SUITE_P(
    Sgr, MouseTest,
    ::testing::Values(
        MouseRow{"left click", "\x1b[<0;5;3M\x1b[<0;5;3m",
                 {ConsoleInput::Mouse(4, 2, kMouseLeft), ConsoleInput::Mouse(4, 2, 0)}},
        MouseRow{"right and middle", "\x1b[<2;1;1M\x1b[<1;1;1M\x1b[<2;1;1m",
                 {ConsoleInput::Mouse(0, 0, kMouseRight), ConsoleInput::Mouse(0, 0, kMouseRight | kMouseMiddle),
                  ConsoleInput::Mouse(0, 0, kMouseMiddle)}},
        MouseRow{"drag", "\x1b[<0;10;10M\x1b[<32;11;12M\x1b[<0;11;12m",
                 {ConsoleInput::Mouse(9, 9, kMouseLeft), ConsoleInput::Mouse(10, 11, kMouseLeft),
                  ConsoleInput::Mouse(10, 11, 0)}},
        MouseRow{"wheel up and down", "\x1b[<64;3;7M\x1b[<65;12;4M",
                 {ConsoleInput::Wheel(2, 6, false), ConsoleInput::Wheel(11, 3, true)}},
        MouseRow{"wheel with Ctrl and Shift", "\x1b[<80;1;1M\x1b[<69;2;2M",
                 {ConsoleInput::Wheel(0, 0, false), ConsoleInput::Wheel(1, 1, true)}},
        MouseRow{"wheel does not change the buttons held", "\x1b[<0;5;5M\x1b[<65;5;5M\x1b[<0;5;5m",
                 {ConsoleInput::Mouse(4, 4, kMouseLeft), ConsoleInput::Wheel(4, 4, true),
                  ConsoleInput::Mouse(4, 4, 0)}},
        MouseRow{"sideways wheel, wheel release and zero cell dropped",
                 "\x1b[<66;3;3M\x1b[<67;3;3M\x1b[<64;3;3m\x1b[<65;0;3M", {}},
        MouseRow{"X10 wheel up and down", "\x1b[M`%#\x1b[Ma!!",
                 {ConsoleInput::Wheel(4, 2, false), ConsoleInput::Wheel(0, 0, true)}},
        MouseRow{"X10 buttons dropped", "\x1b[M %#\x1b[M#%#", {}},
        MouseRow{"zero coordinates ignored", "\x1b[<0;0;3M", {}}));

}  // namespace
}  // namespace kw
