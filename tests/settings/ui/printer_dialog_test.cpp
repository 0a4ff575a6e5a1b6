// The printer adaptation: the code texts and back, and the dialog on the
// virtual console - its fields, accepting and cancelling by every way, the
// form feed switch, its remembered position, and the codes kept through a
// configuration file.
#include "settings/ui/printer_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "settings/config_file.h"
#include "shell/screen_fixture.h"
#include "support/itinerary_lines.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

using namespace std::string_literals;

struct CodeCase {
  std::string text;
  std::string code;
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParsePrinterCodeCases : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ParsePrinterCodeCases, GivesTheCharacters) {
  EXPECT_EQ(ParsePrinterCode(GetParam().text).str(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParsePrinterCodeCases,
    ::testing::Values(CodeCase{"27,45,1", "\x1B-\x01"s}, CodeCase{"27,,69", "\x1B\0E"s}, CodeCase{"300", ","},
                      CodeCase{"", ""}, CodeCase{"7,", "\x07\0"s}, CodeCase{",", "\0\0"s},
                      CodeCase{"255,255,255,255", "\xFF\xFF\xFF\xFF"}, CodeCase{"1,2,3,4,5", "\x01\x02\x03\x04"},
                      // Cut to 15 characters first: the last field is "4".
                      CodeCase{"27,27,27,27,456", "\x1B\x1B\x1B\x1B"}, CodeCase{"0000000000000065", "\x06"},
                      CodeCase{"x,65", "\0A"s}, CodeCase{"99999999999", "\0"s}),
    [](const ::testing::TestParamInfo<CodeCase>& p) { return "Case" + std::to_string(p.index); });

TEST(FormatPrinterCode, WritesEveryValue) {
  EXPECT_EQ(FormatPrinterCode(""), "");
  EXPECT_EQ(FormatPrinterCode("\x1B-\0"s), "27,45,0");
  EXPECT_EQ(FormatPrinterCode("\xFF\xFF\xFF\xFF"), "255,255,255,255");
  // Every code of four characters comes back through the text unchanged.
  for (int v = 0; v < 256; v += 5) {
    const std::string code{static_cast<char>(v), static_cast<char>(255 - v), '\0', static_cast<char>(v / 2)};
    EXPECT_EQ(ParsePrinterCode(FormatPrinterCode(code)).str(), code) << v;
  }
}

// The dialog's inner origin is (8, 3): the switch at (9, 4), the code fields
// from (28, 8) down, the buttons on row 13.
class PrinterDialogTest : public ScreenTest {
 protected:
  void Edit() { EditPrinterCodes(h.tk(), state->settings); }

  // Focus on the code field i (0..3) by a click, its text deleted (Ctrl+Left),
  // then `text` typed.
  void Replace(int i, std::u8string_view text) {
    h.Click(30, 8 + i);
    Then([this, text] { h.Keys({kKeyCtrlLeft}).Type(text); });
  }

  PrinterCodes Defaults() const {
    PrinterCodes codes;
    DefaultPrinterCodes(codes);
    return codes;
  }
};

TEST_F(PrinterDialogTest, ShowsTheCodesAndTheSwitch) {
  state->settings.formFeedAfterPrint = true;
  h.Keys({kKeyF1, kKeyEsc});
  Edit();
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, "Druckanpassung");
  EXPECT_EQ(s.FindRow(" Druckeranpassung "), 2);
  EXPECT_EQ(s.Cells(9, 4, 33), "[J] nach Druck Form Feed ausgeben");
  EXPECT_EQ(s.Attr(10, 4), 0x3E);
  EXPECT_EQ(s.Cells(9, 7, 28), Screen(u8"Codes für Druckformatierung:"));
  const char* labels[] = {"Fettdruck:         ", "Fettdruck aus:     ", "Unterstreichen:    ",
                          "Unterstreichen aus:"};
  const char* texts[] = {"27,69           ", "27,70           ", "27,45,1         ", "27,45,0         "};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.Cells(9, 8 + i, 19), labels[i]) << i;
    EXPECT_EQ(s.Cells(28, 8 + i, 16), texts[i]) << i;
    EXPECT_EQ(s.Attr(28, 8 + i), 0x1E) << i;
  }
  EXPECT_NE(s.Row(13).find("  OK  "), std::string::npos);
  EXPECT_NE(s.Row(13).find("Abbruch"), std::string::npos);
  EXPECT_EQ(RTrim(s.Row(24)), " F1 Hilfe  Return Benutzen  Esc Abbruch");
}

TEST_F(PrinterDialogTest, AcceptingUnchangedKeepsEveryCode) {
  state->settings.printer.boldOff = "";
  state->settings.printer.underlineOn = "\xFF\xFF\xFF\xFF";
  const PrinterCodes before = state->settings.printer;
  h.Keys({kKeyF1, kKeyReturn});
  Edit();
  ASSERT_EQ(snaps.size(), 1u);
  // A code of four three-digit values is shown in full; an empty one empty.
  EXPECT_EQ(snaps[0].Cells(28, 9, 16), std::string(16, ' '));
  EXPECT_EQ(snaps[0].Cells(28, 10, 16), "255,255,255,255 ");
  EXPECT_EQ(state->settings.printer, before);
  EXPECT_FALSE(state->settings.formFeedAfterPrint);

  state->settings.printer = Defaults();
  h.Keys({kKeyReturn});
  Edit();
  EXPECT_EQ(state->settings.printer, Defaults()) << "the three-byte underline codes with their 0 byte";
}

struct FieldCase {
  int field;
  std::u8string text;
  std::string code;
};
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << "field " << c.field << " \"" << std::string(c.text.begin(), c.text.end()) << '"';
}

class PrinterDialogFields : public PrinterDialogTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(PrinterDialogFields, ReturnInTheFieldTakesTheCode) {
  const FieldCase& c = GetParam();
  Replace(c.field, c.text);
  Then([this] { h.Keys({kKeyReturn}); });
  Edit();
  PrinterCodes expected = Defaults();
  ShortStr<4>* fields[] = {&expected.boldOn, &expected.boldOff, &expected.underlineOn, &expected.underlineOff};
  *fields[c.field] = c.code;
  EXPECT_EQ(state->settings.printer, expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, PrinterDialogFields,
                         ::testing::Values(FieldCase{0, u8"27,,69", "\x1B\0E"s}, FieldCase{1, u8"300", ","},
                                           FieldCase{2, u8"", ""}, FieldCase{3, u8"", ""},
                                           FieldCase{3, u8"255,255,255,2551", "\xFF\xFF\xFF\xFF"},
                                           // Letters and other signs are not taken by the field.
                                           FieldCase{0, u8"2a7 -", "\x1B"}),
                         [](const ::testing::TestParamInfo<FieldCase>& p) { return "Case" + std::to_string(p.index); });

struct EndCase {
  const char* name;
  std::function<void(UiHarness&)> end;
  bool accepted;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PrinterDialogEnds : public PrinterDialogTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PrinterDialogEnds, AcceptsOrCancels) {
  // The switch toggled with the space bar and the first field changed.
  h.Keys({' '});
  Replace(0, u8"1,2");
  Then([this] { GetParam().end(h); });
  Edit();
  EXPECT_EQ(state->settings.formFeedAfterPrint, GetParam().accepted);
  EXPECT_EQ(state->settings.printer.boldOn.str(), GetParam().accepted ? "\x01\x02" : "\x1B" "E");
  // Two waits gave the F1 that fed the next step; no Esc of a used-up script
  // ended the dialog.
  EXPECT_EQ(h.console().ExhaustedWaits(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PrinterDialogEnds,
    ::testing::Values(EndCase{"ReturnInTheField", [](UiHarness& h) { h.Keys({kKeyReturn}); }, true},
                      EndCase{"EscInTheField", [](UiHarness& h) { h.Keys({kKeyEsc}); }, false},
                      EndCase{"OkButton", [](UiHarness& h) { h.Click(13, 13); }, true},
                      EndCase{"CancelButton", [](UiHarness& h) { h.Click(30, 13); }, false},
                      EndCase{"CloseBox", [](UiHarness& h) { h.Click(8, 2); }, false},
                      // Shift+Tab from the first field goes round to the switch.
                      EndCase{"ReturnOnTheSwitch", [](UiHarness& h) { h.Keys({kKeyShiftTab, kKeyReturn}); }, true},
                      EndCase{"EscOnTheSwitch", [](UiHarness& h) { h.Keys({kKeyShiftTab, kKeyEsc}); }, false}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

TEST_F(PrinterDialogTest, ReopensWhereItWasDragged) {
  // Dragged by its top frame three columns right and one row down.
  h.console().Drag(20, 2, 23, 3);
  Then([this] { h.Keys({kKeyReturn}); });
  Edit();
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kPrinterCodes), 11);
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kPrinterCodes), 4);
  h.Keys({kKeyF1, kKeyEsc});
  Edit();
  ASSERT_FALSE(snaps.empty());
  EXPECT_EQ(snaps.back().FindRow(" Druckeranpassung "), 3);
  EXPECT_EQ(snaps.back().Cells(31, 9, 5), "27,69");
}

TEST_F(PrinterDialogTest, TheCodesSurviveAConfigurationFile) {
  Replace(0, u8"27,,69");
  Then([this] { h.Keys({kKeyTab, kKeyCtrlLeft}).Type(u8"300").Keys({kKeyTab, kKeyCtrlLeft, kKeyReturn}); });
  h.Keys({' '});
  Edit();
  ASSERT_EQ(state->settings.printer.boldOn.str(), "\x1B\0E"s);
  ASSERT_EQ(state->settings.printer.boldOff.str(), ",");
  ASSERT_EQ(state->settings.printer.underlineOn.str(), "");
  ASSERT_TRUE(state->settings.formFeedAfterPrint);

  ASSERT_TRUE(WriteConfigFile(dir.Path("KW.CNF"), "karte", state->settings));
  Settings back;
  DefaultSettings(back);
  std::string mapName;
  ASSERT_EQ(ReadConfigFile(dir.Path("KW.CNF"), mapName, back).status, ConfigReadStatus::kRead);
  EXPECT_EQ(back.printer, state->settings.printer);
  EXPECT_TRUE(back.formFeedAfterPrint);
}

}  // namespace
}  // namespace kw::test
