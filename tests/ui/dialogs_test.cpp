/*
 * Runs the standard dialogs on a scripted console and checks their answers, their calls for help,
 * the window positions they leave behind and what they draw. Input is queued before a dialog is
 * called, because the call returns only when the dialog has ended. DialogTest serves the tests of
 * answers, while SnapshotHarness keeps a copy of the screen at each wait for the tests of drawing.
 * When the script runs dry the console answers Esc, so a cancelled result proves something only
 * together with a check of ScriptRanOut.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "text/cp437.h"
#include "settings/settings.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "support/ui_harness.h"
#include "ui/screen.h"
#include "ui/keys.h"

namespace kw {
namespace {

// The remembered position at offset of layout, as the dialogs take it.
WindowPos Pos(WindowLayout& layout, WindowSlot slot) {
  // The result refers to the two bytes in layout, so a dialog that stores its final position
  // writes straight into the layout.
  return {layout.bytes[SlotOffset(slot)], layout.bytes[SlotOffset(slot) + 1]};
}

class DialogTest : public ::testing::Test {
 protected:
  // The click coordinates in the tests are worked out from these positions, so both must change
  // together.
  void SetUp() override {
    layout.Store(WindowSlot::kAskYesNo, 19, 16);
    layout.Store(WindowSlot::kAskFileName, 10, 8);
    layout.Store(WindowSlot::kConfirmOverwrite, 4, 14);
  }
  UiHarness h;
  WindowLayout layout;
};

// The box is 51 columns wide and takes at most 40 characters. The text starts at (50 - length) /
// 2: 40 characters at cell 5, and 20 characters at cell 15. ShowMessage leaves its window open, so
// each call is paired with CloseWindow.
TEST_F(DialogTest, ShowMessageCentresAndCuts) {
  ShowMessage(h.tk(), kMessageError, std::string(40, 'x'));
  // Window columns 15..65, rows 17..19; the text on its row 1.
  EXPECT_EQ(h.Cells(15, 18, 51), std::string(5, ' ') + std::string(40, 'x') + std::string(6, ' '));
  EXPECT_EQ(h.AttrAt(20, 18), 0x4F) << "white on red";
  // A close box would fill exactly these three cells, next to the corner at column 14.
  EXPECT_EQ(h.Cells(15, 16, 3), "═══") << "no close box";
  CloseWindow(h.tk());
  ShowMessage(h.tk(), kMessageInfo, std::string(45, 'y'));
  EXPECT_EQ(h.Cells(15, 18, 51), std::string(5, ' ') + std::string(40, 'y') + std::string(6, ' '));
  EXPECT_EQ(h.AttrAt(20, 18), 0x7F);
  CloseWindow(h.tk());
  ShowMessage(h.tk(), kMessageInfo, "Zielort wird gesucht");
  EXPECT_EQ(h.Cells(15 + 15, 18, 20), "Zielort wird gesucht");
  CloseWindow(h.tk());
  EXPECT_TRUE(h.tk().options.closeBox) << "later windows get their close box again";
}

// The window covers columns 20 to 40 and its right frame is column 41, which still counts as a
// hit. The third click stays in the queue and shows which of the clicks ended the wait.
TEST_F(DialogTest, WaitAcknowledgeIgnoresClicksOutside) {
  OpenWindow(h.tk(), 20, 5, 40, 10, 15, 3, "Info");
  h.Click(70, 20);  // outside
  h.Click(41, 7);   // on the right frame
  h.Click(30, 8);   // never reached
  std::uint8_t col = 0;
  std::uint8_t row = 0;
  // The zeros are replaced by the window's place, 20 and 5: the position is read from the open
  // window and written back before it closes.
  WaitAcknowledge(h.tk(), {col, row}, "Info-Fenster");
  EXPECT_EQ(ActiveWindow(h.tk()), nullptr);
  EXPECT_EQ(col, 20);
  EXPECT_EQ(row, 5);
  EXPECT_TRUE(h.console().MouseWaiting()) << "it ended on the frame click";
}

// Both help keys call for help with the given topic and the wait goes on; the space then ends it.
TEST_F(DialogTest, WaitAcknowledgeEndsOnAKeyAfterHelp) {
  OpenWindow(h.tk(), 20, 5, 40, 10, 15, 3, "Info");
  h.Keys({kKeyF1, kKeyAltF1, ' '});
  WaitAcknowledge(h.tk(), Pos(layout, WindowSlot::kProgramInfo), "Info-Fenster");
  ASSERT_EQ(h.HelpCalls().size(), 2u);
  EXPECT_EQ(h.HelpCalls()[0].key, kKeyF1);
  EXPECT_EQ(h.HelpCalls()[0].topic, "Info-Fenster");
  EXPECT_EQ(h.HelpCalls()[1].key, kKeyAltF1);
  EXPECT_EQ(layout.Column(WindowSlot::kProgramInfo), 20);
  EXPECT_FALSE(h.ScriptRanOut());
}

// A case gives keys, a click or neither; the test queues the keys first and then the click.
struct YesNoCase {
  const char* name;
  std::vector<std::uint16_t> keys;
  int clickX;  // screen cell, -1 for none
  int clickY;
  bool result;
};

class AskYesNoTest : public DialogTest, public ::testing::WithParamInterface<YesNoCase> {};

TEST_P(AskYesNoTest, Answers) {
  const YesNoCase& c = GetParam();
  for (auto k : c.keys) h.console().PushKey(k);
  if (c.clickX >= 0) h.Click(c.clickX, c.clickY);
  EXPECT_EQ(AskYesNo(h.tk(), Pos(layout, WindowSlot::kAskYesNo), "Programm beenden ?", "Programm beenden", "Weiter machen"), c.result);
  // This gives the cases that expect false their weight: if a key or click were ignored, the
  // script would run out, and the Esc that follows would give false as well.
  EXPECT_FALSE(h.ScriptRanOut());
  EXPECT_EQ(ActiveWindow(h.tk()), nullptr);
}

// Window columns 19..57, rows 16..20: "Ja" at (27, 19), "Nein" at (41, 19);
// the key hints J at column 0 and N at column 20.
INSTANTIATE_TEST_SUITE_P(
    Keys, AskYesNoTest,
    ::testing::Values(YesNoCase{"ReturnOnYes", {kKeyReturn}, -1, -1, true},
                      YesNoCase{"LowerJ", {'j'}, -1, -1, true},
                      YesNoCase{"UpperJ", {'J'}, -1, -1, true},
                      YesNoCase{"LowerN", {'n'}, -1, -1, false},
                      YesNoCase{"UpperN", {'N'}, -1, -1, false},
                      YesNoCase{"Esc", {kKeyEsc}, -1, -1, false},
                      YesNoCase{"RightThenReturn", {kKeyRight, kKeyReturn}, -1, -1, false},
                      YesNoCase{"RightLeftReturn", {CursorBlockForm(kKeyRight), CursorBlockForm(kKeyLeft), kKeyReturn}, -1, -1, true},
                      YesNoCase{"TabThenReturn", {kKeyTab, kKeyReturn}, -1, -1, false},
                      YesNoCase{"CloseBox", {}, 20, 15, false},
                      YesNoCase{"ClickNo", {}, 43, 19, false},
                      YesNoCase{"ClickYes", {}, 29, 19, true},
                      YesNoCase{"ClickYesHint", {}, 5, 24, true},
                      YesNoCase{"ClickNoHint", {}, 25, 24, false}),
    [](const ::testing::TestParamInfo<YesNoCase>& p) { return std::string(p.param.name); });

// AskYesNo takes no help topic from its caller; its topic is fixed. Help does not answer the
// question, so the n is still needed to end the first call.
TEST_F(DialogTest, AskYesNoLayoutAndHelp) {
  h.Keys({kKeyF1, 'n'});
  AskYesNo(h.tk(), Pos(layout, WindowSlot::kAskYesNo), "Programm beenden ?", "Programm beenden", "Weiter machen");
  ASSERT_EQ(h.HelpCalls().size(), 1u);
  EXPECT_EQ(h.HelpCalls()[0].topic, "Programmende");
  // Drawn: check while open through a second call that ends by the script.
  h.Keys({'j'});
  AskYesNo(h.tk(), Pos(layout, WindowSlot::kAskYesNo), "Programm beenden ?", "Programm beenden", "Weiter machen");
  EXPECT_EQ(layout.Column(WindowSlot::kAskYesNo), 19);
  EXPECT_EQ(layout.Row(WindowSlot::kAskYesNo), 16);
}

// The screen of a dialog while it waits, taken when the script runs out.
class SnapshotHarness {
 public:
  struct Console : VirtualConsole {
    std::vector<std::vector<std::string>> screens;
    // The copy is made before the base class handles the wait, so it shows what the user would see
    // at that moment. The first entry is the dialog as it opened, the last one its state after the
    // queued input.
    void WaitDevice(int t) override {
      screens.push_back(Screen());
      VirtualConsole::WaitDevice(t);
    }
  };
  // InitToolkit comes before InstallToolkitParts, which adds to a toolkit that is already set up.
  SnapshotHarness() : tk(con) {
    InitToolkit(tk);
    InstallToolkitParts(tk);
  }
  // Members are built in the order they are declared, and tk is given con, so con has to stay in
  // front.
  Console con;
  Toolkit tk;
};

TEST(DialogScreens, AskYesNoShowsQuestionButtonsAndHints) {
  SnapshotHarness s;
  WindowLayout layout;
  layout.Store(WindowSlot::kAskYesNo, 19, 16);
  // No input is queued, so the console's Esc ends the dialog and the answer is false.
  EXPECT_FALSE(AskYesNo(s.tk, Pos(layout, WindowSlot::kAskYesNo), "Programm beenden ?", "Programm beenden", "Weiter machen"));
  ASSERT_FALSE(s.con.screens.empty());
  const auto& screen = s.con.screens.front();
  const std::string q = "          Programm beenden ?           ";
  // A row is UTF-8 text in which a frame character takes several bytes, so the tests search for a
  // piece of it instead of counting columns.
  EXPECT_NE(screen[17].find("║" + q + "║"), std::string::npos) << screen[17];
  EXPECT_NE(screen[19].find("  Ja  "), std::string::npos);
  EXPECT_NE(screen[19].find(" Nein "), std::string::npos);
  // With 0 as its start, rfind can match only at the beginning of the row, so this checks that the
  // hints start at column 0.
  EXPECT_EQ(screen[24].rfind(" J Programm beenden  N Weiter machen ", 0), 0u) << screen[24];
}

// A name of up to 24 characters fits into one sentence of 6 + 24 + 18 = 48 characters. From 25 on,
// the name gets a row of its own above the rest. One of 70 is cut at the front to three dots and
// its last 63 characters.
TEST(DialogScreens, ConfirmOverwriteLineLayouts) {
  struct Case {
    std::string name;
    int row0Start;  // expected text on window row 0 ("" = blank row)
    std::string row0;
    std::string row1;
  };
  const std::string n24(24, 'a');
  const std::string n25(25, 'b');
  std::string n70;
  // The running alphabet shows where the cut falls: the part that remains starts with H, the
  // letter at index 7. A name of equal letters could not show that.
  for (int i = 0; i < 70; ++i) n70.push_back(static_cast<char>('A' + i % 26));
  const Case cases[] = {
      {n24, 0, "", "Datei " + n24 + " existiert bereits"},
      {n25, 0, n25, "existiert bereits"},
      {n70, 0, "..." + n70.substr(7), "existiert bereits"},
  };
  for (const Case& c : cases) {
    // A new console for each case makes front() the picture of this case and not of an earlier
    // one.
    SnapshotHarness s;
    WindowLayout layout;
    layout.Store(WindowSlot::kConfirmOverwrite, 4, 14);
    EXPECT_FALSE(ConfirmOverwrite(s.tk, Pos(layout, WindowSlot::kConfirmOverwrite), c.name, "Datei speichern"));
    ASSERT_FALSE(s.con.screens.empty());
    const auto& screen = s.con.screens.front();
    // An odd cell goes to the right: 48 characters get 11 blanks before and 12 after. An empty
    // text gives a blank row. The text must be plain ASCII of at most 71 characters, as size()
    // counts bytes and the subtraction would wrap.
    auto centred = [](const std::string& text) {
      const std::size_t front = (71 - text.size()) / 2;
      return std::string(front, ' ') + text + std::string(71 - front - text.size(), ' ');
    };
    EXPECT_NE(screen[14].find("║" + centred(c.row0) + "║"), std::string::npos) << c.name.size() << "\n" << screen[14];
    EXPECT_NE(screen[15].find("║" + centred(c.row1) + "║"), std::string::npos) << c.name.size() << "\n" << screen[15];
    EXPECT_NE(screen[13].find("Problem"), std::string::npos);
    EXPECT_NE(screen[17].find(Cp437ToUtf8Bytes(u8"Überschreiben"_cp)), std::string::npos);
  }
}

// Tab goes round the two buttons, so pressing it twice comes back to the first one and Return
// overwrites. F1 leaves the focus where it was.
TEST_F(DialogTest, ConfirmOverwriteAnswers) {
  struct Case {
    std::vector<std::uint16_t> keys;
    bool result;
  };
  const Case cases[] = {{{kKeyReturn}, true}, {{kKeyEsc}, false}, {{kKeyTab, kKeyReturn}, false},
                        {{kKeyTab, kKeyTab, kKeyReturn}, true}, {{kKeyF1, kKeyReturn}, true}};
  for (const Case& c : cases) {
    for (auto k : c.keys) h.console().PushKey(k);
    EXPECT_EQ(ConfirmOverwrite(h.tk(), Pos(layout, WindowSlot::kConfirmOverwrite), "ROUTE.TXT", "Datei speichern"), c.result);
    EXPECT_FALSE(h.ScriptRanOut());
  }
  h.Click(5, 13);  // close box
  EXPECT_FALSE(ConfirmOverwrite(h.tk(), Pos(layout, WindowSlot::kConfirmOverwrite), "ROUTE.TXT", "Datei speichern"));
  h.Click(45, 17);  // " Abbruch "
  EXPECT_FALSE(ConfirmOverwrite(h.tk(), Pos(layout, WindowSlot::kConfirmOverwrite), "ROUTE.TXT", "Datei speichern"));
  h.Click(14, 17);  // "Überschreiben"
  EXPECT_TRUE(ConfirmOverwrite(h.tk(), Pos(layout, WindowSlot::kConfirmOverwrite), "ROUTE.TXT", "Datei speichern"));
  // The one call comes from the F1 case in the loop; h serves all the cases, so its list of calls
  // keeps growing.
  ASSERT_EQ(h.HelpCalls().size(), 1u);
  EXPECT_EQ(h.HelpCalls()[0].topic, "Datei speichern");
}

struct FileNameCase {
  const char* name;
  const char* proposal;
  std::vector<std::uint16_t> keys;
  std::u8string typed;
  std::optional<std::string> result;  // nothing: cancelled
};

class AskFileNameTest : public DialogTest, public ::testing::WithParamInterface<FileNameCase> {};

// The keys of the case come first, then its text, then Return. Where Esc has already ended the
// dialog, the text and Return are left unread.
TEST_P(AskFileNameTest, Answers) {
  const FileNameCase& c = GetParam();
  for (auto k : c.keys) h.console().PushKey(k);
  h.Type(c.typed);
  h.Keys({kKeyReturn});
  EXPECT_EQ(AskFileName(h.tk(), Pos(layout, WindowSlot::kAskFileName), "Route speichern", c.proposal, "Route speichern"), c.result);
  EXPECT_EQ(ActiveWindow(h.tk()), nullptr);
}

// Only the part behind the last slash becomes upper case, so directories keep their spelling. The
// result is in code page 437, where Ü is the byte 9A. An empty field left with Return gives an
// empty string, which is not the same as the missing value of a cancelled dialog; a field holding
// just the Esc character counts as cancelled.
INSTANTIATE_TEST_SUITE_P(
    Keys, AskFileNameTest,
    ::testing::Values(
        FileNameCase{"TypedName", "", {}, u8"route.txt", "ROUTE.TXT"},
        FileNameCase{"Proposal", "kwroute.txt", {}, u8"", "KWROUTE.TXT"},
        FileNameCase{"LastComponentOnly", "", {}, u8"touren/route.txt", "touren/ROUTE.TXT"},
        FileNameCase{"AbsoluteDirectoryKeepsCase", "/home/Anna/neu.txt", {}, u8"", "/home/Anna/NEU.TXT"},
        FileNameCase{"Umlauts", "", {}, u8"müll.txt", "M\x9aLL.TXT"},
        FileNameCase{"EscWithProposal", "kwroute.txt", {kKeyEsc}, u8"", std::nullopt},
        FileNameCase{"LeftEmpty", "", {}, u8"", ""},
        FileNameCase{"LoneEscCharacterCancels", "\x1b", {}, u8"", std::nullopt},
        FileNameCase{"ClearAndType", "alt.txt", {kKeyCtrlY}, u8"neu.txt", "NEU.TXT"}),
    [](const ::testing::TestParamInfo<FileNameCase>& p) { return std::string(p.param.name); });

// The save button does the same as Return: it returns the proposal in upper case. The screen cell
// is the window position plus the place inside: 10 + 40 = 50 is where Abbruch starts, and the
// click at 52 lies within it.
TEST_F(DialogTest, AskFileNameButtonsAndCloseBox) {
  h.Click(52, 11);  // "  Abbruch  " at window (40, 3)
  EXPECT_EQ(AskFileName(h.tk(), Pos(layout, WindowSlot::kAskFileName), "Route speichern", "x.txt", "Route speichern"),
            std::nullopt);
  h.Click(20, 11);  // " Speichern " at window (8, 3)
  EXPECT_EQ(AskFileName(h.tk(), Pos(layout, WindowSlot::kAskFileName), "Route speichern", "x.txt", "Route speichern"), "X.TXT");
  h.Click(11, 7);   // close box
  EXPECT_EQ(AskFileName(h.tk(), Pos(layout, WindowSlot::kAskFileName), "Route speichern", "x.txt", "Route speichern"),
            std::nullopt);
  EXPECT_FALSE(h.ScriptRanOut());
  h.Keys({kKeyF1, kKeyReturn});
  EXPECT_EQ(AskFileName(h.tk(), Pos(layout, WindowSlot::kAskFileName), "Route speichern", "y.txt", "Route speichern"), "Y.TXT");
  ASSERT_EQ(h.HelpCalls().size(), 1u);
  EXPECT_EQ(h.HelpCalls()[0].topic, "Route speichern");
  EXPECT_EQ(layout.Column(WindowSlot::kAskFileName), 10);
  EXPECT_EQ(layout.Row(WindowSlot::kAskFileName), 8);
}

TEST(DialogScreens, AskFileNameFieldStaysInsideTheWindow) {
  SnapshotHarness s;
  WindowLayout layout;
  layout.Store(WindowSlot::kAskFileName, 10, 8);
  std::string longName(80, 'k');
  for (char ch : longName) s.con.PushKey(static_cast<unsigned char>(ch));
  // The keys run out before Return: the console answers Esc.
  EXPECT_EQ(AskFileName(s.tk, Pos(layout, WindowSlot::kAskFileName), "Route speichern", "", "Route speichern"),
            std::nullopt);
  ASSERT_FALSE(s.con.screens.empty());
  // The last picture is the one to check, since it is taken when all 80 characters have been typed
  // and the name is longer than the field.
  const auto& screen = s.con.screens.back();
  EXPECT_NE(screen[9].find("║ Dateiname: "), std::string::npos) << screen[9];
  // The right frame is still there and the cursor stood inside the window.
  EXPECT_NE(screen[9].find("k ║"), std::string::npos) << screen[9];
}

// F1 is the single event here: it calls for help and also ends the message, whereas
// WaitAcknowledge goes on waiting after help.
TEST_F(DialogTest, ShowSaveErrorWaitsForOneEvent) {
  h.Keys({kKeyF1});
  ShowSaveError(h.tk());
  EXPECT_EQ(ActiveWindow(h.tk()), nullptr);
  ASSERT_EQ(h.HelpCalls().size(), 1u);
  EXPECT_EQ(h.HelpCalls()[0].topic, "Fehler beim Speichern");
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST(DialogScreens, ShowSaveErrorText) {
  SnapshotHarness s;
  ShowSaveError(s.tk);
  ASSERT_FALSE(s.con.screens.empty());
  // The box has its text on the middle one of rows 17 to 19.
  EXPECT_NE(s.con.screens.front()[18].find("Fehler!  Daten nicht abgespeichert!"), std::string::npos);
}

// A path that ends in a slash has an empty last part and comes back unchanged. So does the lone
// Esc character, which has no upper case.
TEST(UpperCaseFileName, LastComponentOnly) {
  EXPECT_EQ(UpperCaseFileName("route.txt"), "ROUTE.TXT");
  EXPECT_EQ(UpperCaseFileName("~/.config/kw/route.txt"), "~/.config/kw/ROUTE.TXT");
  EXPECT_EQ(UpperCaseFileName("dir/"), "dir/");
  EXPECT_EQ(UpperCaseFileName(""), "");
  EXPECT_EQ(UpperCaseFileName("\x1b"), "\x1b");
}

}  // namespace
}  // namespace kw
