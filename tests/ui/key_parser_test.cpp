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
  p.Decode(0, out);
  p.Decode(KeyParser::kEscDelayMs, out);
  std::vector<std::uint16_t> keys;
  for (const auto& in : out)
    if (in.kind == ConsoleInput::Kind::kKey) keys.push_back(in.key);
  return keys;
}

struct Row {
  const char* what;
  std::string bytes;
  std::vector<std::uint16_t> keys;
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.what; }

class KeyTableTest : public ::testing::TestWithParam<Row> {};

TEST_P(KeyTableTest, Decodes) {
  const Row& r = GetParam();
  EXPECT_EQ(Keys(r.bytes), r.keys) << r.what;
}

// One row per row of the terminal key table, with each terminal's form.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyTableTest,
    ::testing::Values(
        Row{"F1-F4 xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
        Row{"F1-F5 Linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}},
        Row{"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
            {0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400}},
        Row{"modified F1-F4 xterm", "\x1b[1;2P\x1b[1;5Q\x1b[1;3R\x1b[1;2S", {0x5400, 0x5F00, 0x6A00, 0x5700}},
        Row{"modified F1 konsole", "\x1bO2P\x1bO5P\x1bO3P", {0x5400, 0x5E00, 0x6800}},
        Row{"modified F5-F10", "\x1b[15;2~\x1b[17;5~\x1b[21;3~\x1b[18;7~", {0x5800, 0x6300, 0x7100, 0x6E00}},
        Row{"Shift+F1-F10 Linux console",
            "\x1b[23~\x1b[24~\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
            {0x5400, 0x5500, 0x5600, 0x5700, 0x5800, 0x5900, 0x5A00, 0x5B00, 0x5C00, 0x5D00}},
        Row{"arrows CSI and SS3", "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOB\x1bOC\x1bOD",
            {0x48E0, 0x50E0, 0x4DE0, 0x4BE0, 0x48E0, 0x50E0, 0x4DE0, 0x4BE0}},
        Row{"Home End xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {0x47E0, 0x4FE0, 0x47E0, 0x4FE0}},
        Row{"Home End tmux and Linux console", "\x1b[1~\x1b[4~", {0x47E0, 0x4FE0}},
        Row{"modified arrows", "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[1;2A\x1b[1;3B",
            {0x73E0, 0x74E0, 0x77E0, 0x75E0, 0x48E0, 0xA000}},
        Row{"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0x52E0, 0x53E0, 0x49E0, 0x51E0}},
        Row{"modified Ins Del PgUp PgDn", "\x1b[5;5~\x1b[6;5~\x1b[3;5~\x1b[2;3~", {0x84E0, 0x76E0, 0x93E0, 0xA200}},
        Row{"Shift+Tab", "\x1b[Z", {0x0F00}},
        Row{"Ctrl+Tab konsole and modifyOtherKeys", "\x1b[27;5;9~", {0x9400}},
        Row{"Ctrl+Tab tmux extended keys", "\x1b[9;5u", {0x9400}},
        Row{"Alt+letters", "\x1b" "a\x1bq\x1bz\x1bX", {0x1E00, 0x1000, 0x2C00, 0x2D00}},
        Row{"Alt+umlauts", "\x1b\xc3\xa4\x1b\xc3\xb6\x1b\xc3\xbc", {0x2800, 0x2700, 0x1A00}},
        Row{"Alt+# and Alt+Return", "\x1b#\x1b\r", {0x2B00, 0x1C00}},
        Row{"Alt+Esc", "\x1b\x1b", {0x0100}},
        Row{"Ctrl+Return", "\r\x1b[27;5;13~", {13, 10}},
        Row{"Backspace and Ctrl+Backspace", "\x7f\x08", {8, 127}},
        Row{"Tab Return Esc letters", "\tA\r", {9, 'A', 13}},
        Row{"control characters", "\x01\x1a", {1, 26}},
        Row{"typed Unicode to CP437", "\xc3\xa4\xc3\x9f\xe2\x94\x80", {0x84, 0xE1, 0xC4}},
        // A character without a CP437 code, and a glyph that would read as
        // a control key, are ignored.
        Row{"ignored characters", "\xe2\x82\xac\xe2\x98\xba" "b", {'b'}},
        Row{"modifyOtherKeys letters", "\x1b[27;5;97~\x1b[27;3;120~\x1b[27;2;65~", {1, 0x2D00, 'A'}}));

TEST(KeyParserTest, LoneEscWaitsForTheDelay) {
  KeyParser p;
  std::vector<ConsoleInput> out;
  p.Feed("\x1b", 100);
  p.Decode(100, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(p.TimeoutMs(110), 15);
  p.Decode(124, out);
  EXPECT_TRUE(out.empty());
  p.Decode(125, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, 27);
  EXPECT_EQ(p.TimeoutMs(125), -1);
}

TEST(KeyParserTest, EscFollowedInTimeIsAltKey) {
  KeyParser p;
  std::vector<ConsoleInput> out;
  p.Feed("\x1b", 100);
  p.Decode(110, out);
  p.Feed("k", 120);
  p.Decode(120, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, 0x2500);
}

TEST(KeyParserTest, EscFollowedLateIsEscThenTheKey) {
  KeyParser p;
  std::vector<ConsoleInput> out;
  p.Feed("\x1b", 100);
  p.Decode(130, out);
  p.Feed("k", 131);
  p.Decode(131, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].key, 27);
  EXPECT_EQ(out[1].key, 'k');
}

TEST(KeyParserTest, SequenceSplitAcrossReadsIsJoined) {
  KeyParser p;
  std::vector<ConsoleInput> out;
  p.Feed("\x1b[1", 0);
  p.Decode(5, out);
  p.Feed("5;2", 10);
  p.Decode(10, out);
  EXPECT_TRUE(out.empty());
  p.Feed("~", 20);
  p.Decode(20, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, 0x5800);
}

TEST(KeyParserTest, UnfinishedAndUnknownSequencesAreDropped) {
  EXPECT_EQ(Keys("\x1b[99~x"), std::vector<std::uint16_t>{'x'});
  EXPECT_EQ(Keys("\x1b[1;5"), std::vector<std::uint16_t>{});
  EXPECT_EQ(Keys("\x1b[?1;2cy"), std::vector<std::uint16_t>{'y'});
  EXPECT_EQ(Keys(std::string("\x1b[") + std::string(200, '1') + "~z"), std::vector<std::uint16_t>{'z'});
  EXPECT_EQ(Keys("\xc3"), std::vector<std::uint16_t>{});
  EXPECT_EQ(Keys("\xff\xfe" "c"), std::vector<std::uint16_t>{'c'});
}

struct MouseRow {
  const char* what;
  std::string bytes;
  std::vector<ConsoleInput> reports;
};

void PrintTo(const MouseRow& r, std::ostream* os) { *os << r.what; }

class MouseTest : public ::testing::TestWithParam<MouseRow> {};

TEST_P(MouseTest, SgrReports) {
  const MouseRow& r = GetParam();
  KeyParser p;
  p.Feed(r.bytes, 0);
  std::vector<ConsoleInput> out;
  p.Decode(100, out);
  EXPECT_EQ(out, r.reports);
}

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
        MouseRow{"wheel ignored", "\x1b[<64;3;3M\x1b[<65;3;3M", {}},
        MouseRow{"zero coordinates ignored", "\x1b[<0;0;3M", {}}));

}  // namespace
}  // namespace kw
