// The pause table dialog: the texts of its fields as table values, and the
// dialog itself on the virtual console (pages, focus, reset, save, load,
// accept and cancel, the message when memory is short).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "settings/settings_file.h"
#include "settings/ui/pause_dialog.h"
#include "settings/ui/settings_files_ui.h"
#include "shell/screen_fixture.h"
#include "support/itinerary_lines.h"
#include "support/pause_tables.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

// Checks the pause table first through the functions that turn field text into numbers and back,
// then through the whole dialog driven by queued input. A dialog test fills the table in state,
// queues keys, runs Edit and compares the complete table, so a change in a wrong cell is noticed
// too. F1 in the queue stores a copy of the screen in snaps, taken before later keys change it.
// Files go to temporary directories made afresh for each test.
struct TextCase {
  std::string text;
  int value;
};

TEST(PauseFieldText, DueTimesInWholeHalfHoursUpTo255) {
  // The time is cut down to whole half hours: 2:15 is 135 minutes and gives 4, and digits without
  // a colon count as minutes, so 135 gives 4 as well. 127:30 is 7650 minutes, exactly 255 half
  // hours; one minute less gives 254, and larger times stay at 255.
  const std::vector<TextCase> cases = {{"2:15", 4}, {"0:20", 0}, {" 2:00", 4}, {"12:00", 24}, {"135", 4},
                                       {"8:30", 17}, {"", 0},     {"99999", 255}, {"127:30", 255}, {"127:29", 254}};
  for (const TextCase& c : cases) EXPECT_EQ(DueTimeFromText(c.text), c.value) << c.text;
}

TEST(PauseFieldText, DueTimesBeyondTheFieldShowShortened) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, " 0:00"}, {4, " 2:00"}, {24, "12:00"}, {199, "99:30"}, {200, "99:30"}, {255, "99:30"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(DueTimeText(static_cast<std::uint8_t>(value)), text) << value;
    EXPECT_LE(DueTimeText(static_cast<std::uint8_t>(value)).size(), 5u) << value;
  }
}

TEST(PauseFieldText, DurationsUpTo255) {
  const std::vector<TextCase> cases = {{"300", 255}, {"255", 255}, {"15", 15}, {"0", 0}, {"", 0}, {"999", 255}};
  for (const TextCase& c : cases) EXPECT_EQ(DurationFromText(c.text), c.value) << c.text;
}

class PauseDialogTest : public ScreenTest {
 protected:
  bool Edit() {
    return EditPauseTable(h.tk(), {state->settings.pauses, state->settings.windows, state->lastPauseFile,
                                   config.path(), system.path()});
  }
  // Clears the focused field and types text.
  void Replace(std::u8string_view text) { h.Keys({kKeyCtrlLeft}).Type(text); }

  // The same table that Edit passes to the dialog, so tests use it both to prepare the input and
  // to check the outcome.
  PauseTable& table() { return state->settings.pauses; }

  // Saved files are expected in config, and the tests put their KWRESET.PAU and A.PAU there as
  // well; system stays empty.
  TempDir config;
  TempDir system;
};

TEST_F(PauseDialogTest, TheFirstPage) {
  DefaultPauseTable(table());
  h.Keys({kKeyF1, kKeyShiftF1, kKeyEsc});
  EXPECT_FALSE(Edit());
  ASSERT_EQ(snaps.size(), 2u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, Screen(u8"Änderung der Pausenzeiten"));
  EXPECT_EQ(snaps[1].section, 6);
  // Window (1, 2) .. (78, 22).
  EXPECT_NE(s.Row(1).find(Screen(u8" Pausenzeiten ändern ")), std::string::npos);
  EXPECT_EQ(RTrim(s.Cells(1, 2, 77)), "Fahrt-  Pause 1     Pause 2     Pause 3     Pause 4     Pause 5     Pause 6");
  EXPECT_EQ(RTrim(s.Cells(1, 3, 77)), "zeit   Zeit Dauer  Zeit Dauer  Zeit Dauer  Zeit Dauer  Zeit Dauer  Zeit Dauer");
  // Row 0:30 on window row 3, row 2:30 (5 minutes due at 1:30) on row 11.
  EXPECT_EQ(s.Cells(1, 5, 5), " 0:30");
  EXPECT_EQ(s.Cells(7, 5, 11), " 0:00  0   ");
  EXPECT_EQ(s.Cells(1, 13, 5), " 2:30");
  EXPECT_EQ(s.Cells(7, 13, 10), " 1:30  5  ");
  // The table's rows are two screen rows apart. 4:00 comes seven rows after 0:30, so it is on row
  // 5 + 14 = 19, the last of the eight rows on a page.
  EXPECT_EQ(s.Cells(1, 19, 5), " 4:00");
  EXPECT_EQ(s.Cells(7, 19, 10), " 2:00  20 ");
  EXPECT_EQ(s.Attr(7, 5), 0x1E);
  EXPECT_EQ(s.Attr(1, 5), 0x3F);
  EXPECT_EQ(s.Cells(8, 21, 11), "  Laden    ");
  EXPECT_EQ(s.Cells(64, 21, 10), " Benutzen ");
  EXPECT_EQ(RTrim(s.Row(24)),
            Screen(u8" F1 Hilfe  F2 Speichern  F3 Laden  Bild↓ weiter  Bild↑ zurück  Esc Abbruch"));
  EXPECT_EQ(table(), Defaults());
}

TEST_F(PauseDialogTest, PgDnStopsAtTheLastPage) {
  // A page shows eight of the 24 rows but moves by four, so the pages begin at 0:30, 2:30, 4:30,
  // 6:30 and 8:30. Four PgDn reach the last one, and a fifth must change nothing.
  h.Keys({kKeyPgDn, kKeyPgDnE0, kKeyPgDn, kKeyPgDn, kKeyF1, kKeyPgDn, kKeyF1, kKeyPgUpE0, kKeyF1, kKeyPgUp,
          kKeyPgUp, kKeyPgUp, kKeyPgUp, kKeyF1, kKeyEsc});
  Edit();
  ASSERT_EQ(snaps.size(), 4u);
  EXPECT_EQ(snaps[0].Cells(1, 5, 5), " 8:30");
  EXPECT_EQ(snaps[0].Cells(1, 19, 5), "12:00");
  EXPECT_EQ(snaps[1].rows, snaps[0].rows);
  EXPECT_EQ(snaps[2].Cells(1, 5, 5), " 6:30");
  EXPECT_EQ(snaps[3].Cells(1, 5, 5), " 0:30");
}

TEST_F(PauseDialogTest, TypedValuesAreStoredOnBenutzen) {
  DefaultPauseTable(table());
  // Row 0:30 slot 1: due '2:15', 300 minutes; Down: the duration of row 1:00;
  // on the last page the last field of row 12:00.
  Replace(u8"2:15");
  h.Keys({kKeyTab});
  Replace(u8"300");
  h.Keys({kKeyDownE0});
  Replace(u8"12");
  h.Keys({kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyPgDn});
  // A row has six pauses with two fields each. Eleven Tabs reach the twelfth field only when they
  // start at the first, so this relies on paging to put the focus back at the start of a row.
  for (int i = 0; i < 11; ++i) h.Keys({kKeyTab});
  // Seven steps lead from the top of the page to 12:00; the eighth has to stay there.
  h.Keys({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown});
  Replace(u8"45");
  h.Keys({kKeyPgUp, kKeyPgUp, kKeyPgUp, kKeyPgUp, kKeyF1, kKeyReturn});
  EXPECT_TRUE(Edit());
  PauseTable expected = Defaults();
  // Minutes come first, then the half hours. The typed 300 is held at 255, and 2:15 becomes 4,
  // which the page later shows as 2:00.
  expected.rows[0][0] = {255, 4};
  expected.rows[1][0] = {12, 0};
  expected.rows[23][5].minutes = 45;
  EXPECT_EQ(table(), expected);
  // The page shows what was read back.
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].Cells(7, 5, 10), " 2:00  255");
}

TEST_F(PauseDialogTest, UpAndDownStayOnThePage) {
  DefaultPauseTable(table());
  // Up on the first row stays there; nine Down end on the page's last row
  // (4:00), one Up goes back to 3:30.
  h.Keys({kKeyUpE0});
  for (int i = 0; i < 9; ++i) h.Keys({kKeyDownE0});
  h.Keys({kKeyUp});
  Replace(u8"1:00");
  h.Keys({kKeyReturn});
  EXPECT_TRUE(Edit());
  PauseTable expected = Defaults();
  // Index 6 is the row 3:30, as index 0 is 0:30. The time 1:00 is two half hours.
  expected.rows[6][0].dueHalfHours = 2;
  EXPECT_EQ(table(), expected);
}

TEST_F(PauseDialogTest, ReopensWhereItWasDragged) {
  // The window fills the screen but for one row above it.
  h.console().Drag(30, 1, 33, 0);
  Then([this] { h.Keys({kKeyEsc}); });
  Edit();
  // The window is as wide as the screen, so the pull of 3 columns has no effect and only the row
  // changes, from 2 to 1.
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kPauseTable), 1);
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kPauseTable), 1);
  h.Keys({kKeyF1, kKeyEsc});
  Edit();
  ASSERT_FALSE(snaps.empty());
  EXPECT_NE(snaps.back().Row(0).find(Screen(u8" Pausenzeiten ändern ")), std::string::npos);
}

TEST_F(PauseDialogTest, EscAndTheCancelButtonLeaveTheTable) {
  for (const std::vector<std::uint16_t>& keys :
       {std::vector<std::uint16_t>{'7', kKeyEsc}, {'7', kKeyTab, 'r', kKeyPgDn, kKeyF1}}) {
    DefaultPauseTable(table());
    for (std::uint16_t k : keys) h.Keys({k});
    // The second list has no key that closes the dialog; the click on the cancel button does that
    // after F1. The r in it shows that a reset is dropped by cancelling as well.
    if (keys.back() == kKeyF1) Then([this] { h.Click(40, 21); });
    EXPECT_FALSE(Edit());
    EXPECT_EQ(table(), Defaults());
    EXPECT_FALSE(h.ScriptRanOut());
  }
}

TEST_F(PauseDialogTest, ResetGivesTheDefaultTableByteForByte) {
  table() = Odd();
  // No KWRESET.PAU exists in this test, so the reset has to use the built-in defaults. The capital
  // R works like the small r of the next test.
  h.Keys({kKeyPgDn, 'R', kKeyF1, kKeyReturn});
  EXPECT_TRUE(Edit());
  EXPECT_EQ(Bytes(table()), Bytes(Defaults()));
  ASSERT_EQ(snaps.size(), 1u);
  // Row 2:30 at the top of the second page: 5 minutes at 1:30.
  EXPECT_EQ(snaps[0].Cells(1, 5, 16), " 2:30  1:30  5  ");
}

TEST_F(PauseDialogTest, ResetTakesKwresetAndRefusesADamagedOne) {
  ASSERT_TRUE(config.WriteFile("KWRESET.PAU", Bytes(Odd())));
  h.Keys({'r', kKeyReturn});
  EXPECT_TRUE(Edit());
  EXPECT_EQ(table(), Odd());

  // A file cut to 100 bytes is refused as a whole. The table must still be the odd one from the
  // first half, neither partly read nor set to the defaults.
  ASSERT_TRUE(config.WriteFile("KWRESET.PAU", Bytes(Defaults()).substr(0, 100)));
  h.Keys({'r', kKeyF1, kKeyReturn});
  EXPECT_TRUE(Edit());
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].topic, "keine Hilfe");
  EXPECT_TRUE(snaps[0].Shows("Fehler! Dateiformat nicht korrekt"));
  EXPECT_EQ(table(), Odd());
}

TEST_F(PauseDialogTest, ASavedFileHoldsTheRecordBytes) {
  DefaultPauseTable(table());
  // Saved as 'urlaub.txt': URLAUB.PAU in the configuration directory, with
  // the edited copy; Esc then leaves the table in use unchanged.
  Replace(u8"1:00");
  h.Keys({'s'}).Type(u8"urlaub.txt").Keys({kKeyReturn, kKeyEsc});
  EXPECT_FALSE(Edit());
  EXPECT_EQ(table(), Defaults());
  PauseTable saved = Defaults();
  saved.rows[0][0].dueHalfHours = 2;
  EXPECT_EQ(config.ReadFile("URLAUB.PAU"), Bytes(saved));
  // The name is remembered even though the dialog was left with Esc; cancelling undoes the table,
  // not the save.
  EXPECT_EQ(state->lastPauseFile, config.Path("URLAUB.PAU"));

  // Saving again proposes that name; the overwrite question answered with
  // Esc writes nothing, with Return it writes.
  h.Keys({kKeyPgDn, 'R', kKeyF2, kKeyReturn, kKeyF1, kKeyEsc, kKeyEsc});
  EXPECT_FALSE(Edit());
  EXPECT_EQ(config.ReadFile("URLAUB.PAU"), Bytes(saved));
  ASSERT_FALSE(snaps.empty());
  EXPECT_TRUE(snaps.back().Shows("existiert bereits"));
  h.Keys({'R', 'S', kKeyReturn, kKeyReturn, kKeyEsc});
  EXPECT_FALSE(Edit());
  EXPECT_EQ(config.ReadFile("URLAUB.PAU"), Bytes(Defaults()));
}

TEST(SettingsSaveFileName, ANameWithoutABaseNameCancels) {
  // These leave nothing to name a file with: an empty or cancelled entry, a DOS device name, names
  // with nothing before the dot, and a path that ends in a slash.
  for (const char* typed : {"", "\x1b", "CON", ".HIDDEN", ".SPD", "SUB/.X", "/x/"})
    EXPECT_FALSE(SettingsSaveFileName(typed, ".SPD", "/cfg/")) << typed;
  // The typed extension is replaced by the one for the kind of file, and a directory in the name
  // is kept below the given one.
  EXPECT_EQ(SettingsSaveFileName("A.B", ".KOS", "/cfg/").value_or("-"), "/cfg/A.KOS");
  EXPECT_EQ(SettingsSaveFileName("SUB/A", ".PAU", "/cfg/").value_or("-"), "/cfg/SUB/A.PAU");
}

TEST_F(PauseDialogTest, ADueTimeBeyondTheFieldShowsAValueThatFitsAndIsKept) {
  DefaultPauseTable(table());
  // Index 16 is the row 8:30, the first on the last page. Both values are beyond 199 and are shown
  // as 99:30.
  table().rows[16][0].dueHalfHours = 255;  // 127:30, from a file
  table().rows[16][1].dueHalfHours = 230;
  // The last page; the second value is typed over with 12:00.
  h.Keys({kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyF1, kKeyTab, kKeyTab});
  Replace(u8"12:00");
  // Leaving the page and returning makes the dialog read its fields and draw them again, the point
  // where a shortened value could be lost.
  h.Keys({kKeyPgUp, kKeyPgDn, kKeyF1, kKeyReturn});
  EXPECT_TRUE(Edit());
  ASSERT_EQ(snaps.size(), 2u);
  for (const auto& snap : snaps) EXPECT_EQ(snap.Cells(7, 5, 6), "99:30 ");
  EXPECT_EQ(snaps[1].Cells(19, 5, 6), "12:00 ");
  // The untouched field keeps 255 although its text 99:30 would give 199 when read. Only a field
  // whose text was changed may be stored from that text.
  EXPECT_EQ(table().rows[16][0].dueHalfHours, 255);
  EXPECT_EQ(table().rows[16][1].dueHalfHours, 24);
}

TEST_F(PauseDialogTest, ANameWithoutABaseNameSavesNothing) {
  h.Keys({'s'}).Type(u8".hidden").Keys({kKeyReturn, kKeyEsc});
  EXPECT_FALSE(Edit());
  EXPECT_TRUE(snaps.empty());
  EXPECT_FALSE(std::filesystem::exists(config.Path(".PAU")));
  EXPECT_TRUE(std::filesystem::is_empty(config.path()));
  EXPECT_EQ(state->lastPauseFile, "");
}

TEST_F(PauseDialogTest, AFailedSaveSaysSo) {
  // The directory nodir does not exist, so the file can't be created and the message follows.
  h.Keys({'s'}).Type(u8"nodir/x").Keys({kKeyReturn, kKeyF1, kKeyEsc});
  Edit();
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].topic, "Fehler beim Speichern");
  EXPECT_FALSE(config.ReadFile("nodir/X.PAU").size() > 0);
}

TEST_F(PauseDialogTest, LoadsAFileAndRefusesAWrongSize) {
  ASSERT_TRUE(config.WriteFile("A.PAU", Bytes(Odd())));
  DefaultPauseTable(table());
  h.Keys({'l', kKeyReturn, kKeyF1, kKeyReturn});
  EXPECT_TRUE(Edit());
  EXPECT_EQ(table(), Odd());
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].Cells(7, 5, 10), " 4:30  7  ");
  EXPECT_EQ(state->lastPauseFile, config.Path("A.PAU"));

  // Four extra bytes are enough for a refusal: the size has to match exactly. The table is set to
  // the defaults first, so that data taken from the file would be seen.
  ASSERT_TRUE(config.WriteFile("A.PAU", Bytes(Odd()) + "more"));
  DefaultPauseTable(table());
  h.Keys({kKeyF3, kKeyReturn, kKeyF1, kKeyReturn});
  EXPECT_TRUE(Edit());
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[1].topic, "keine Hilfe");
  EXPECT_TRUE(snaps[1].Shows("Fehler! Dateiformat nicht korrekt"));
  EXPECT_EQ(table(), Defaults());
}

TEST_F(PauseDialogTest, TooLittleMemoryShowsTheMessageInstead) {
  // 80 * 25 * 2 is 4000, two bytes for each cell of the screen. With 60101 the sum is 64101, and
  // the dialog is given one byte less.
  h.tk().freeMemory = [] { return std::int64_t{80 * 25 * 2 + 60101 - 1}; };
  table() = Odd();
  h.Keys({kKeyF1, kKeyReturn});
  EXPECT_FALSE(Edit());
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, "keine Hilfe");
  // Window (15, 17) .. (65, 20), white on red, no close box.
  EXPECT_EQ(RTrim(s.Cells(16, 18, 50)), Screen(u8"      Änderung von Pausen ist nicht möglich"));
  EXPECT_EQ(RTrim(s.Cells(16, 19, 50)), "        Zu wenig Speicherplatz vorhanden.");
  EXPECT_EQ(s.Attr(20, 18), 0x4F);
  EXPECT_FALSE(s.Shows("Pausenzeiten"));
  // The table stays as it was, and the title of the dialog must not appear on the screen at all.
  EXPECT_EQ(table(), Odd());
}

}  // namespace
}  // namespace kw::test
