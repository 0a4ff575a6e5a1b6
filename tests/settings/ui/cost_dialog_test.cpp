// The cost factors window on the virtual console: the factors with two
// decimals, "Löschen", factors refused by the check, reset with and without
// the reset file, loading and saving ".KOS" files, help by focus and its own
// remembered position.
#include "settings/ui/cost_dialog.h"

#include <gtest/gtest.h>

#include <array>

#include "settings/cost_check.h"
#include "settings/settings_file.h"
#include "settings/ui/dialog_fixture.h"
#include "settings/ui/speed_dialog.h"
#include "ui/event.h"

namespace kw::test {
namespace {

// The window's inner origin on a 25-row screen is (20, 3).
constexpr int kWx = 20;
constexpr int kWy = 3;

// Runs the window on the fixture's settings, with the temporary directory as the place for its
// files and no system directory given. True means the factors on screen were taken over, false
// that the window was left with Esc and the settings stay as they were.
class CostDialogTest : public SettingsDialogTest {
 protected:
  bool Run() { return CostDialog(h.tk(), {settings.costs, settings.windows, lastFile, dir.path()}); }
  static CostFactors Defaults() {
    CostFactors f;
    DefaultCostFactors(f);
    return f;
  }
  // The 72 bytes of a factors file as a string, ready to be written, cut short or compared.
  std::string KosBytes(const CostFactors& f) {
    std::array<std::uint8_t, CostFactors::kFileSize> record{};
    EncodeCostFactors(f, record);
    return Bytes(record);
  }
};

// F1 gives the first snapshot with its topic, Shift+F1 the second with a section number.
TEST_F(CostDialogTest, ShowsTheDefaultsWithTwoDecimals) {
  h.Keys({kKeyF1, kKeyShiftF1, kKeyEsc});
  EXPECT_FALSE(Run());
  const DialogSnap& s = Snap(0);
  EXPECT_EQ(s.topic, "Kostenfaktoren");
  EXPECT_NE(s.Cells(kWx - 1, kWy - 1, 60).find(" Kostenfaktoren "), std::string::npos);
  // The money fields in columns 25..31, "DM" at 33.
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 1, 34), "Kosten pro km:            0.00  DM");
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 3, 34), "Kosten pro Minute:        0.00  DM");
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 5, 34), "Benzinpreis pro Liter:    1.50  DM");
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 7, 56),
            "Verbrauch in Litern      20km/h  40km/h  60km/h  80km/h ");
  // The consumption values are factors 3 to 6 of the table, and the row for 100 to 180 km/h holds
  // factors 7 to 11. A shift by one in the field order would show up here.
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 8, 56), "                         12.00    9.00    7.00    6.00  ");
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 10, 56), "                 100km/h 120km/h 140km/h 160km/h 180km/h");
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 11, 56), "                  6.00    8.00    9.00   10.00   12.00  ");
  EXPECT_EQ(s.Attr(kWx + 25, kWy + 1), 0x1E) << "yellow on blue";
  EXPECT_EQ(s.Attr(kWx + 1, kWy + 1), 0x3F) << "white on cyan";
  EXPECT_EQ(s.Cells(0, 24, 63), " F1 Hilfe  F2 Speichern  F3 Laden  Return Benutzen  Esc Abbruch");
  EXPECT_EQ(Snap(1).section, 9);
  EXPECT_EQ(settings.costs, Defaults());
}

TEST_F(CostDialogTest, F1OnAButtonOpensThePageOfTheButtons) {
  // Three money fields and nine consumption fields make twelve, so the twelfth Tab moves from the
  // first field to the first button.
  for (int i = 0; i < 12; ++i) h.Keys({kKeyTab});
  h.Keys({kKeyF1, kKeyEsc});
  Run();
  EXPECT_EQ(Snap(0).topic, "Schalter im Kostenfenster");
}

TEST_F(CostDialogTest, TypedValuesAreTakenOverAndReturnAlwaysStartsAfresh) {
  // The cost per km typed; then a second run with unchanged values.
  h.Keys({kKeyCtrlY}).Type(u8"0.35").Keys({kKeyReturn});
  EXPECT_TRUE(Run());
  CostFactors expected = Defaults();
  expected.factor[kCostPerKm] = Real48::FromDouble(0.35);
  EXPECT_EQ(settings.costs, expected);
  h.Keys({kKeyReturn});
  EXPECT_TRUE(Run()) << "Benutzen makes the next search start afresh even without a change";
  EXPECT_EQ(settings.costs, expected);
  // The factor is 0.35 from the first run, so 0 can only come from the text just typed.
  h.Keys({kKeyCtrlY}).Type(u8"kein").Keys({kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_EQ(settings.costs.Value(kCostPerKm), 0.0) << "a text that is not a number counts as 0";
}

TEST_F(CostDialogTest, TheGermanDecimalCommaIsThePoint) {
  EXPECT_EQ(CostFieldValue("1,50").ToDouble(), 1.5);
  // 0.35 has no exact binary form, so it is compared as a Real48; 1.5 and 12.5 are exact and can
  // be compared as doubles.
  EXPECT_EQ(CostFieldValue("0,35"), Real48::FromDouble(0.35));
  EXPECT_EQ(CostFieldValue("12.5").ToDouble(), 12.5);
  h.Keys({kKeyCtrlY}).Type(u8"1,50").Keys({kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_EQ(settings.costs.factor[kCostPerKm], Real48::FromDouble(1.5)) << "not 150";
}

// The letter Ö works the button, F1 captures the cleared fields, and Return is still needed to
// take the zeros over. The fields show "0.0" at the left edge, unlike the padded two decimals of
// the defaults.
TEST_F(CostDialogTest, LoeschenShowsZeroEverywhere) {
  h.Type(u8"Ö").Keys({kKeyF1, kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_EQ(Snap(0).Cells(kWx + 25, kWy + 5, 7), "0.0    ");
  EXPECT_EQ(Snap(0).Cells(kWx + 50, kWy + 11, 6), "0.0   ");
  EXPECT_EQ(settings.costs, CostFactors{});
}

TEST_F(CostDialogTest, FactorsTooLargeForTheSearchAreRefusedAndNothingChanges) {
  // 999999 DM per minute: the message, the window stays, Esc leaves it.
  h.Keys({kKeyTab, kKeyCtrlY}).Type(u8"999999").Keys({kKeyReturn, kKeyF1, ' ', kKeyF1, kKeyEsc});
  EXPECT_FALSE(Run());
  EXPECT_EQ(Snap(0).topic, "Kostenfaktoren");
  EXPECT_TRUE(Snap(0).Shows(OnScreen(u8"Fehler!  Kostenfaktor zu groß")));
  EXPECT_EQ(Snap(1).Cells(kWx + 25, kWy + 3, 7), "999999 ") << "the window is still open";
  EXPECT_EQ(settings.costs, Defaults());
  EXPECT_FALSE(h.ScriptRanOut());
}

// The check also runs when a file is loaded, before its values reach the fields. The closing
// Return therefore takes over the old factors and succeeds.
TEST_F(CostDialogTest, ANegativeFactorInAFileIsRefusedWhenLoaded) {
  CostFactors bad = Defaults();
  bad.factor[kCostPerKm] = Real48::FromDouble(-1000);
  ASSERT_TRUE(dir.WriteFile("BILLIG.KOS", KosBytes(bad)));
  h.Keys({'l', kKeyReturn, kKeyF1, ' ', kKeyF1, kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_TRUE(Snap(0).Shows("Fehler!  Kostenfaktor negativ"));
  EXPECT_EQ(Snap(1).Cells(kWx + 25, kWy + 1, 7), "  0.00 ") << "the fields stay";
  EXPECT_EQ(settings.costs, Defaults());
}

// Saving writes what the fields show, not what the settings hold: the file gets 0.35 while the
// settings keep the default after Esc. The typed "satz.alt" becomes "SATZ.KOS", in capitals and
// with the extension replaced, and its full path is remembered.
TEST_F(CostDialogTest, SavedFileHoldsTheRecordBytesAndLoadsBackEqual) {
  h.Keys({kKeyCtrlY}).Type(u8"0.35").Keys({kKeyF2}).Type(u8"satz.alt").Keys({kKeyReturn, kKeyEsc});
  EXPECT_FALSE(Run()) << "saving changes neither the factors nor the last search";
  EXPECT_EQ(settings.costs, Defaults());
  CostFactors saved = Defaults();
  saved.factor[kCostPerKm] = Real48::FromDouble(0.35);
  EXPECT_EQ(dir.ReadFile("SATZ.KOS"), KosBytes(saved));
  EXPECT_EQ(lastFile, dir.Path("SATZ.KOS"));

  // The first Return picks the file, the second takes the loaded factors over.
  h.Keys({kKeyF3, kKeyReturn, kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_EQ(settings.costs, saved);
  EXPECT_FALSE(h.ScriptRanOut());
}

// The first Esc leaves the choice of a file and not the window, so a second "L" can load. The
// loaded 2.50 is in the field, yet the last Esc drops it.
TEST_F(CostDialogTest, LoadingThenEscChangesNothing) {
  CostFactors other = Defaults();
  other.factor[kFuelPrice] = Real48::FromDouble(2.5);
  ASSERT_TRUE(dir.WriteFile("A.KOS", KosBytes(other)));
  h.Keys({'L', kKeyEsc, 'L', kKeyReturn, kKeyF1, kKeyEsc});
  EXPECT_FALSE(Run());
  EXPECT_EQ(Snap(0).Cells(kWx + 25, kWy + 5, 7), "  2.50 ");
  EXPECT_EQ(settings.costs, Defaults());
}

TEST_F(CostDialogTest, AShortFileIsReportedAndTheFieldsStay) {
  // One byte short of the 72 is enough for the file to be refused.
  ASSERT_TRUE(dir.WriteFile("KURZ.KOS", KosBytes(CostFactors{}).substr(0, 71)));
  h.Keys({'l', kKeyReturn, kKeyF1, ' ', kKeyReturn});
  EXPECT_TRUE(Run());
  // F1 is pressed while the message is up, and the message has no help page of its own.
  EXPECT_EQ(Snap(0).topic, "keine Hilfe");
  EXPECT_TRUE(Snap(0).Shows("Fehler! Dateiformat nicht korrekt"));
  EXPECT_EQ(settings.costs, Defaults());
}

TEST_F(CostDialogTest, ResetShowsTheBuiltInFactorsOrTheResetFile) {
  // Zeros first, so that the built-in factors can only have come from the reset.
  settings.costs = CostFactors{};
  h.Keys({'r', kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_EQ(settings.costs, Defaults());

  CostFactors reset = Defaults();
  reset.factor[kCostPerMinute] = Real48::FromDouble(0.5);
  ASSERT_TRUE(dir.WriteFile("KWRESET.KOS", KosBytes(reset)));
  h.Keys({'R', kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_EQ(settings.costs, reset);
}

// A reset file that cannot be taken is reported and changes no field, as
// Laden does with such a file: neither its values nor the built-in ones.
TEST_F(CostDialogTest, AResetFileThatIsShortOrRefusedIsReportedAndTheFieldsStay) {
  CostFactors negative = Defaults();
  negative.factor[kCostPerMinute] = Real48::FromDouble(-0.5);
  struct Case {
    const char* what;
    std::string file;
    const char* message;
  };
  const Case cases[] = {
      {"one byte short", KosBytes(Defaults()).substr(0, 71), "Fehler! Dateiformat nicht korrekt"},
      {"ten bytes", KosBytes(Defaults()).substr(0, 10), "Fehler! Dateiformat nicht korrekt"},
      {"a negative factor", KosBytes(negative), "Fehler!  Kostenfaktor negativ"},
  };
  // 0.25 and 2.00 differ from the built-in 0.00 and 1.50 and from the files' values, so a reset
  // that took over either would be seen in the fields.
  CostFactors before = Defaults();
  before.factor[kCostPerKm] = Real48::FromDouble(0.25);
  before.factor[kFuelPrice] = Real48::FromDouble(2.0);
  for (const Case& c : cases) {
    ASSERT_TRUE(dir.WriteFile("KWRESET.KOS", c.file));
    settings.costs = before;
    // Snapshots pile up across runs, and the indices below count from the start of this case.
    snaps.clear();
    h.Keys({'r', kKeyF1, ' ', kKeyF1, kKeyReturn});
    EXPECT_TRUE(Run()) << c.what;
    // Stops the test here if a snapshot is missing, since the next lines read both.
    ASSERT_EQ(snaps.size(), 2u) << c.what;
    EXPECT_TRUE(Snap(0).Shows(c.message)) << c.what;
    EXPECT_EQ(Snap(1).Cells(kWx + 25, kWy + 1, 7), "  0.25 ") << c.what;
    EXPECT_EQ(Snap(1).Cells(kWx + 25, kWy + 5, 7), "  2.00 ") << c.what;
    EXPECT_EQ(settings.costs, before) << c.what;
  }
}

// Without a reset file of the user's own, the system directory's is read.
TEST_F(CostDialogTest, ResetFallsBackToTheSystemDirectorysFile) {
  ASSERT_TRUE(dir.MakeDirectory("SYS"));
  ASSERT_TRUE(dir.MakeDirectory("USER"));
  CostFactors system = Defaults();
  system.factor[kCostPerMinute] = Real48::FromDouble(0.25);
  ASSERT_TRUE(dir.WriteFile("SYS/KWRESET.KOS", KosBytes(system)));
  // Called directly and not through Run, because Run gives no system directory.
  const std::string user = dir.Path("USER/"), systemDir = dir.Path("SYS/");
  settings.costs = CostFactors{};
  h.Keys({'R', kKeyReturn});
  EXPECT_TRUE(CostDialog(h.tk(), {settings.costs, settings.windows, lastFile, user, systemDir}));
  EXPECT_EQ(settings.costs, system);

  // Both reset files now exist, with 0.25 in the system directory and 0.75 in the user's; the
  // user's has to win.
  CostFactors own = Defaults();
  own.factor[kCostPerMinute] = Real48::FromDouble(0.75);
  ASSERT_TRUE(dir.WriteFile("USER/KWRESET.KOS", KosBytes(own)));
  h.Keys({'R', kKeyReturn});
  EXPECT_TRUE(CostDialog(h.tk(), {settings.costs, settings.windows, lastFile, user, systemDir}));
  EXPECT_EQ(settings.costs, own);
}

// The drag starts on the title bar, one row above the inner origin, and goes from (40, 2) to (35,
// 3). The origin moves by the same distance, from (20, 3) to (15, 4), while the slot of the speed
// window keeps its values.
TEST_F(CostDialogTest, TheWindowKeepsItsOwnPlaceApartFromTheSpeedWindow) {
  const std::uint8_t speedColumn = settings.windows.Column(WindowSlot::kSpeeds);
  const std::uint8_t speedRow = settings.windows.Row(WindowSlot::kSpeeds);
  // Dragged by the title bar five columns left and one row down.
  h.console().Drag(kWx + 20, kWy - 1, kWx + 15, kWy);
  Run();
  EXPECT_EQ(settings.windows.Column(WindowSlot::kCostFactors), kWx - 5);
  EXPECT_EQ(settings.windows.Row(WindowSlot::kCostFactors), kWy + 1);
  EXPECT_EQ(settings.windows.Column(WindowSlot::kSpeeds), speedColumn);
  EXPECT_EQ(settings.windows.Row(WindowSlot::kSpeeds), speedRow);
  // Reopened at the new place.
  h.Keys({kKeyF1, kKeyEsc});
  Run();
  // The first label stands one cell right of and below the origin, now at (16, 5).
  EXPECT_EQ(Snap(0).Cells(kWx - 5 + 1, kWy + 1 + 1, 14), "Kosten pro km:");
}

}  // namespace
}  // namespace kw::test
