// The dialog "Ausgabeoptionen" on the virtual console: its layout with the
// defaults, the ways to move between the boxes, toggle them, accept and
// cancel, and the remembered position.
#include <gtest/gtest.h>

#include "settings/ui/output_options_dialog.h"
#include "shell/screen_fixture.h"
#include "support/itinerary_lines.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

// Runs the output options dialog with queued keys and mouse clicks and checks its result, the
// stored switches and the screen. The dialog runs inside Edit, so the input has to be queued
// first; a step given to Then follows later, and F1 leaves a copy of the screen in snaps. Edit
// works on the settings in state, so what one call stores, such as the window's position, is there
// for the next call of the same test.
class OutputOptionsTest : public ScreenTest {
 protected:
  bool Edit() { return EditOutputOptions(h.tk(), state->settings.output, state->settings.windows); }
};

TEST_F(OutputOptionsTest, OpensWithTheDefaults) {
  h.Keys({kKeyF1, kKeyEsc});
  EXPECT_FALSE(Edit());
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, "Ausgabeoptionen");
  // Window (3, 10) .. (53, 20), white on cyan.
  EXPECT_NE(s.Row(9).find(" Ausgabeoptionen "), std::string::npos);
  EXPECT_EQ(s.Cells(6, 12, 24), "[J] Pausen ermitteln    ");
  EXPECT_EQ(s.Cells(6, 14, 24), "[N] Zwischenorte anzeige");
  EXPECT_EQ(s.Cells(6, 16, 21), "[N] Genauigkeit 100 m");
  EXPECT_EQ(s.Attr(7, 12), 0x3E);   // the box yellow on cyan
  EXPECT_EQ(s.Attr(10, 14), 0x3A);  // the letter light green
  EXPECT_EQ(s.Attr(11, 14), 0x3F);  // the rest white
  EXPECT_EQ(s.Cells(6, 19, 6), "  OK  ");
  EXPECT_EQ(s.Cells(24, 19, 7), "Abbruch");
  EXPECT_EQ(RTrim(s.Row(24)), " F1 Hilfe  Return Benutzen  Esc Abbruch");
  EXPECT_EQ(state->settings.output, OutputOptions{});
  // The dialog has to end by the queued Esc and not because the input was used up.
  EXPECT_FALSE(h.ScriptRanOut());
}

struct OptionsCase {
  const char* name;
  std::vector<std::uint16_t> keys;
  bool accepted;
  // The second switch is the reverse of its box. The defaults are {true, true, false} while the
  // screen reads J, N, N; Alt+Z and a space turn the box to J and the value to false.
  OutputOptions result;
};

class OptionsKeys : public OutputOptionsTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsKeys, ChangeTheSwitchesOnlyWhenAccepted) {
  const OptionsCase& c = GetParam();
  for (std::uint16_t k : c.keys) h.Keys({k});
  EXPECT_EQ(Edit(), c.accepted);
  // For a cancelled case this is kDefaults, so toggling must not reach the stored switches before
  // the dialog is accepted.
  EXPECT_EQ(state->settings.output, c.result);
  EXPECT_FALSE(h.ScriptRanOut());
}

constexpr OutputOptions kDefaults{};

// The cases with one arrow key too many show that the focus stops at the first and last box: if it
// wrapped round, the space would toggle another switch. From the box G one Tab reaches OK and two
// reach Abbruch.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsKeys,
    ::testing::Values(
        OptionsCase{"AltZSpaceReturn", {kKeyAltZ, ' ', kKeyReturn}, true, {true, false, false}},
        OptionsCase{"EscAfterToggling", {' ', kKeyDown, ' ', kKeyDown, ' ', kKeyEsc}, false, kDefaults},
        OptionsCase{"DownDownStopsAtG", {kKeyDownE0, kKeyDown, kKeyDown, ' ', kKeyReturn}, true, {true, true, true}},
        OptionsCase{"UpFromGToZ", {kKeyAltG, kKeyUpE0, ' ', kKeyReturn}, true, {true, false, false}},
        OptionsCase{"UpStopsAtP", {kKeyUp, kKeyUp, ' ', kKeyReturn}, true, {false, true, false}},
        OptionsCase{"TheLetterOfTheOtherState", {kKeyAltZ, 'j', kKeyAltP, 'n', kKeyReturn}, true,
                    {false, false, false}},
        OptionsCase{"OkButton", {kKeyAltG, ' ', kKeyTab, kKeyReturn}, true, {true, true, true}},
        OptionsCase{"CancelButton", {kKeyAltG, ' ', kKeyTab, kKeyTab, kKeyReturn}, false, kDefaults},
        OptionsCase{"EscOnAButton", {' ', kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyEsc}, false, kDefaults},
        OptionsCase{"OtherKeysAreIgnored", {'x', kKeyF5, kKeyPgDn, kKeyReturn}, true, kDefaults}),
    [](const ::testing::TestParamInfo<OptionsCase>& p) { return std::string(p.param.name); });

TEST_F(OutputOptionsTest, TheCloseBoxCancelsAndAClickToggles) {
  // A click on the focused box toggles it; the close box (inner origin
  // (3, 10), frame row 9) cancels.
  h.Click(7, 12);
  Then([this] { h.Click(4, 9); });
  EXPECT_FALSE(Edit());
  EXPECT_EQ(state->settings.output, kDefaults);
}

TEST_F(OutputOptionsTest, TheOkButtonByMouse) {
  h.Click(7, 12);
  Then([this] { h.Click(7, 19); });
  EXPECT_TRUE(Edit());
  // The click turned off the pauses, the first value; the other two are the defaults.
  EXPECT_EQ(state->settings.output, (OutputOptions{false, true, false}));
}

TEST_F(OutputOptionsTest, ReopensWhereItWasDragged) {
  // The title bar goes 5 columns right and 3 rows up, so the inner corner moves from (3, 10) to
  // (8, 7). Esc keeps the new position although it drops the switches.
  h.console().Drag(20, 9, 25, 6);
  Then([this] { h.Keys({kKeyEsc}); });
  Edit();
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kOutputOptions), 8);
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kOutputOptions), 7);
  h.Keys({kKeyF1, kKeyEsc});
  Edit();
  ASSERT_FALSE(snaps.empty());
  // The title is on the frame, one row above the stored row 7.
  EXPECT_NE(snaps.back().Row(6).find(" Ausgabeoptionen "), std::string::npos);
}

}  // namespace
}  // namespace kw::test
