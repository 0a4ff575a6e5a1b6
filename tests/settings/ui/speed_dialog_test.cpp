// The speed window on the virtual console: its fields and buttons, the
// fields that cannot be taken over, all or none, reset with and without the
// reset file, loading and saving ".SPD" files, help by focus.
#include "settings/ui/speed_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <functional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/ui/dialog_fixture.h"
#include "settings/settings_file.h"
#include "ui/event.h"

namespace kw::test {
namespace {

// The window's inner origin on a 25-row screen is (20, 2).
constexpr int kWx = 20;
constexpr int kWy = 2;

// Screen cell of the field of a road type.
int FieldX(std::size_t type) { return kWx + (type < 25 ? 16 + 8 * static_cast<int>(type % 5) : type == 27 ? 32 : 24); }
int FieldY(std::size_t type) { return kWy + (type < 25 ? 3 + 2 * static_cast<int>(type / 5) : type == 25 ? 13 : 15); }

class SpeedDialogTest : public SettingsDialogTest {
 protected:
  bool Run() { return SpeedDialog(h.tk(), {settings.speeds, settings.windows, lastFile, dir.path()}); }
  static SpeedTable Defaults() {
    SpeedTable t;
    DefaultSpeedTable(t);
    return t;
  }
};

TEST_F(SpeedDialogTest, ShowsTheSpeedsOfEveryRoadTypeAndItsKeyHints) {
  h.Keys({kKeyF1, kKeyShiftF1, kKeyEsc});
  EXPECT_FALSE(Run());
  const DialogSnap& s = Snap(0);
  EXPECT_EQ(s.topic, "Geschwindigkeiten");
  EXPECT_NE(s.Cells(kWx - 1, kWy - 1, 60).find(" Geschwindigkeiten in km/h "), std::string::npos);
  EXPECT_EQ(s.Cells(kWx + 15, kWy + 1, 43), "schnell normal langsam Ortschaft Innenstadt");
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 5, 13), OnScreen(u8"Schnellstraße"));
  EXPECT_EQ(s.Cells(kWx + 1, kWy + 13, 5), OnScreen(u8"Fähre"));
  EXPECT_EQ(s.Cells(FieldX(0), FieldY(0), 4), "130 ");
  EXPECT_EQ(s.Cells(FieldX(4), FieldY(4), 4), "50  ");
  EXPECT_EQ(s.Cells(FieldX(24), FieldY(24), 4), "10  ");
  EXPECT_EQ(s.Cells(FieldX(25), FieldY(25), 4), "20  ");
  EXPECT_EQ(s.Cells(FieldX(26), FieldY(26), 4), "    ") << "speed 0 shows nothing";
  EXPECT_EQ(s.Attr(FieldX(27), FieldY(27)), 0x1E) << "yellow on blue";
  EXPECT_EQ(s.Attr(kWx + 2, kWy + 1), 0x3F) << "white on cyan";
  // Buttons: a blank on each side of the caption.
  EXPECT_EQ(s.Cells(kWx + 25, kWy + 19, 31), "            Benutzen           ");
  EXPECT_EQ(s.Cells(kWx + 45, kWy + 15, 11), OnScreen(u8"  Löschen  "));
  EXPECT_EQ(s.Cells(kWx + 5, kWy + 19, 11), " Speichern ");
  EXPECT_EQ(s.Cells(0, 24, 63), " F1 Hilfe  F2 Speichern  F3 Laden  Return Benutzen  Esc Abbruch");
  EXPECT_EQ(Snap(1).key, kKeyShiftF1);
  EXPECT_EQ(Snap(1).section, 5);
  EXPECT_EQ(settings.speeds, Defaults());
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(SpeedDialogTest, F1OnAButtonOpensThePageOfTheButtons) {
  // 28 fields, then the first button.
  for (int i = 0; i < 28; ++i) h.Keys({kKeyTab});
  h.Keys({kKeyF1, kKeyShiftTab, kKeyF1, kKeyEsc});
  Run();
  EXPECT_EQ(Snap(0).topic, "Schalter im Geschwindigkeitsfenster");
  EXPECT_EQ(Snap(1).topic, "Geschwindigkeiten");
}

struct FieldCase {
  const char8_t* text;
  std::optional<int> kmh;  // nullopt: refused
};

class SpeedFieldTest : public SpeedDialogTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(SpeedFieldTest, AFieldIsTakenOverOrRefused) {
  const FieldCase& c = GetParam();
  // Return in the field takes the fields over; a refused one keeps the
  // window open, and Esc then closes it.
  h.Keys({kKeyCtrlY}).Type(c.text).Keys({kKeyReturn, kKeyEsc});
  const bool changed = Run();
  SpeedTable expected = Defaults();
  if (c.kmh) expected.kmh[0] = static_cast<std::uint8_t>(*c.kmh);
  EXPECT_EQ(settings.speeds, expected);
  EXPECT_EQ(changed, c.kmh.has_value());
}

INSTANTIATE_TEST_SUITE_P(Texts, SpeedFieldTest,
                         ::testing::Values(FieldCase{u8"0", std::nullopt}, FieldCase{u8"000", std::nullopt},
                                           FieldCase{u8"999", std::nullopt}, FieldCase{u8"256", std::nullopt},
                                           FieldCase{u8"255", 255}, FieldCase{u8"1", 1}, FieldCase{u8"", 0},
                                           FieldCase{u8"07", 7}));

TEST(SpeedField, ReadsTheText) {
  EXPECT_EQ(ReadSpeedField(""), std::optional<std::uint8_t>(0));
  EXPECT_EQ(ReadSpeedField("255"), std::optional<std::uint8_t>(255));
  EXPECT_EQ(ReadSpeedField("0"), std::nullopt);
  EXPECT_EQ(ReadSpeedField("1x"), std::nullopt);
  EXPECT_EQ(ReadSpeedField("99999999999"), std::nullopt);
  EXPECT_EQ(SpeedFieldText(0), "");
  EXPECT_EQ(SpeedFieldText(90), "90");
}

TEST_F(SpeedDialogTest, ALaterInvalidFieldLeavesTheEarlierOnesUntouched) {
  // 100 in the first field, 0 in the second: nothing is taken over and the
  // second field gets the focus, so the 5 typed next lands there.
  h.Keys({kKeyCtrlY}).Type(u8"100").Keys({kKeyTab, kKeyCtrlY}).Type(u8"0").Keys({kKeyReturn, kKeyF1});
  h.Type(u8"5").Keys({kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_EQ(Snap(0).speeds, Defaults()) << "the refused Return changed nothing";
  EXPECT_EQ(Snap(0).Cells(FieldX(1), FieldY(1), 4), "0   ");
  SpeedTable expected = Defaults();
  expected.kmh[0] = 100;
  expected.kmh[1] = 5;
  EXPECT_EQ(settings.speeds, expected);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(SpeedDialogTest, EscTheCloseBoxAndAbbruchChangeNothing) {
  // Esc in a field; the close box at the frame's top left; the button.
  h.Keys({kKeyCtrlY}).Type(u8"77").Keys({kKeyEsc});
  EXPECT_FALSE(Run());
  h.Keys({kKeyCtrlY}).Type(u8"77").Click(kWx + 1, kWy - 1);
  EXPECT_FALSE(Run());
  h.Keys({kKeyCtrlY}).Type(u8"77").Click(kWx + 27, kWy + 17);
  EXPECT_FALSE(Run());
  EXPECT_EQ(settings.speeds, Defaults());
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(SpeedDialogTest, LoeschenEmptiesEveryField) {
  h.Type(u8"ö").Keys({kKeyF1, kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_EQ(Snap(0).Cells(FieldX(0), FieldY(0), 4), "    ");
  EXPECT_EQ(settings.speeds.kmh, (std::array<std::uint8_t, 29>{}));
}

TEST_F(SpeedDialogTest, ResetShowsTheBuiltInSpeedsWithoutAResetFile) {
  settings.speeds.kmh.fill(7);
  h.Keys({'r', kKeyF1, kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_EQ(Snap(0).Cells(FieldX(0), FieldY(0), 4), "130 ");
  SpeedTable expected = Defaults();
  expected.kmh[28] = 7;  // never shown, never changed
  EXPECT_EQ(settings.speeds, expected);
}

TEST_F(SpeedDialogTest, ResetShowsTheResetFile) {
  std::string bytes(29, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(40 + i);
  ASSERT_TRUE(dir.WriteFile("KWRESET.SPD", bytes));
  h.Keys({'R', kKeyReturn});
  EXPECT_TRUE(Run());
  for (std::size_t t = 0; t < 28; ++t) EXPECT_EQ(settings.speeds.kmh[t], 40 + t) << t;
  EXPECT_EQ(settings.speeds.kmh[28], 0);
}

// The user's reset file comes first; without one, the one in the system
// directory (an installation's) is read.
TEST_F(SpeedDialogTest, ResetFallsBackToTheSystemDirectorysFile) {
  struct Case {
    const char* what;
    bool usersOwn;
    std::uint8_t expected;
  };
  ASSERT_TRUE(dir.MakeDirectory("SYS"));
  ASSERT_TRUE(dir.MakeDirectory("USER"));
  for (const Case c : {Case{"only the system's", false, 60}, Case{"both", true, 50}}) {
    ASSERT_TRUE(dir.WriteFile("SYS/KWRESET.SPD", std::string(29, '\x3C')));
    std::remove(dir.Path("USER/KWRESET.SPD").c_str());
    if (c.usersOwn) {
      ASSERT_TRUE(dir.WriteFile("USER/KWRESET.SPD", std::string(29, '\x32')));
    }
    settings.speeds.kmh.fill(7);
    h.Keys({'R', kKeyReturn});
    const std::string user = dir.Path("USER/"), system = dir.Path("SYS/");
    EXPECT_TRUE(SpeedDialog(h.tk(), {settings.speeds, settings.windows, lastFile, user, system})) << c.what;
    EXPECT_EQ(settings.speeds.kmh[0], c.expected) << c.what;
  }
}

TEST_F(SpeedDialogTest, AShortResetFileIsRefusedAndTheFieldsStay) {
  settings.speeds.kmh.fill(7);
  ASSERT_TRUE(dir.WriteFile("KWRESET.SPD", std::string(10, '\x28')));
  h.Keys({'r', kKeyF1, ' ', kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_EQ(Snap(0).topic, "keine Hilfe");
  EXPECT_TRUE(Snap(0).Shows("Fehler! Dateiformat nicht korrekt"));
  // As Laden of a short file: neither the file's bytes nor the built-in
  // speeds, the fields as they were.
  for (std::size_t t = 0; t < 28; ++t) EXPECT_EQ(settings.speeds.kmh[t], 7) << t;
}

TEST_F(SpeedDialogTest, SavedFileHoldsTheRecordBytesAndLoadsBackEqual) {
  // Save the defaults with 100 on the fast motorway as FAHRT.SPD.
  h.Keys({kKeyCtrlY}).Type(u8"100").Keys({kKeyF2}).Type(u8"fahrt").Keys({kKeyReturn, kKeyEsc});
  EXPECT_TRUE(Run()) << "saving makes the next search start afresh";
  EXPECT_EQ(settings.speeds, Defaults()) << "saving does not change the speeds";
  EXPECT_EQ(lastFile, dir.Path("FAHRT.SPD"));
  SpeedTable saved = Defaults();
  saved.kmh[0] = 100;
  std::array<std::uint8_t, SpeedTable::kFileSize> record{};
  EncodeSpeedTable(saved, record);
  EXPECT_EQ(dir.ReadFile("FAHRT.SPD"), Bytes(record));

  // Load it back (the only .SPD file, selected first) and take it over.
  settings.speeds.kmh.fill(9);
  h.Keys({'l', kKeyReturn, kKeyReturn});
  EXPECT_TRUE(Run());
  saved.kmh[28] = 9;
  EXPECT_EQ(settings.speeds, saved);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(SpeedDialogTest, AnExistingFileIsOverwrittenOnlyWhenConfirmed) {
  ASSERT_TRUE(dir.WriteFile("ALT.SPD", "x"));
  lastFile = "ALT";
  // The proposal is the name last used; Esc in the overwrite question keeps
  // the file, Return there overwrites it.
  h.Keys({kKeyF2, kKeyReturn, kKeyF1, kKeyEsc});
  h.Keys({kKeyF2, kKeyReturn, kKeyReturn, kKeyEsc});
  Run();
  EXPECT_EQ(Snap(0).topic, "Speichern der Geschwindigkeiten");
  EXPECT_TRUE(Snap(0).Shows("existiert bereits"));
  std::array<std::uint8_t, SpeedTable::kFileSize> record{};
  EncodeSpeedTable(Defaults(), record);
  EXPECT_EQ(dir.ReadFile("ALT.SPD"), Bytes(record));
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(SpeedDialogTest, AFailedSaveIsReported) {
  h.Keys({kKeyF2}).Type(u8"fehlt/x").Keys({kKeyReturn, kKeyF1, kKeyEsc});
  Run();
  EXPECT_EQ(Snap(0).topic, "Fehler beim Speichern");
  // A directory that does not exist is named as the reason.
  EXPECT_TRUE(Snap(0).Shows("Fehler! Pfad nicht gefunden."));
}

// Every save goes through the route save's checks and messages: what is no
// file is refused before anything is asked, a write-protected file after
// "Überschreiben", a link is written through, and a missing directory is
// named as such.
TEST_F(SpeedDialogTest, SavesRefuseWhatIsNoWritableFileAndWriteThroughLinks) {
  struct Case {
    const char* what;
    std::function<bool(const TempDir&)> make;
    bool confirm;  // "Überschreiben" is asked (and answered) before the message
    const char* message;
  };
  const Case cases[] = {
      {"a FIFO", [](const TempDir& d) { return ::mkfifo(d.Path("X.SPD").c_str(), 0644) == 0; }, false,
       "Fehler! Dateizugriff verweigert."},
      {"a directory", [](const TempDir& d) { return d.MakeDirectory("X.SPD"); }, false, "Fehler! Dateizugriff verweigert."},
      {"a file of mode 0444",
       [](const TempDir& d) { return d.WriteFile("X.SPD", "alt") && ::chmod(d.Path("X.SPD").c_str(), 0444) == 0; },
       true, "Fehler! Dateizugriff verweigert."},
  };
  for (const Case& c : cases) {
    TempDir config;
    ASSERT_TRUE(c.make(config)) << c.what;
    snaps.clear();
    lastFile.clear();
    h.Keys({kKeyF2}).Type(u8"x").Keys({kKeyReturn});
    if (c.confirm) h.Keys({kKeyReturn});
    h.Keys({kKeyF1, kKeyEsc});
    SpeedDialog(h.tk(), {settings.speeds, settings.windows, lastFile, config.path()});
    ASSERT_EQ(snaps.size(), 1u) << c.what;
    EXPECT_EQ(Snap(0).topic, "Fehler beim Speichern") << c.what;
    EXPECT_TRUE(Snap(0).Shows(c.message)) << c.what;
    struct stat st {};
    ASSERT_EQ(::lstat(config.Path("X.SPD").c_str(), &st), 0) << c.what;
    EXPECT_FALSE(S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0) << c.what << ": replaced";
  }
  // A link: written through to its target, after "Überschreiben".
  TempDir config;
  ASSERT_TRUE(config.WriteFile("ECHT.SPD", "alt"));
  ASSERT_EQ(::symlink("ECHT.SPD", config.Path("X.SPD").c_str()), 0);
  snaps.clear();
  lastFile.clear();
  h.Keys({kKeyF2}).Type(u8"x").Keys({kKeyReturn, kKeyReturn, kKeyEsc});
  SpeedDialog(h.tk(), {settings.speeds, settings.windows, lastFile, config.path()});
  EXPECT_EQ(config.ReadFile("ECHT.SPD").size(), SpeedTable::kFileSize);
  struct stat st {};
  ASSERT_EQ(::lstat(config.Path("X.SPD").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(SpeedDialogTest, APathTooLongIsAPathNotFound) {
  // A directory name longer than the file system allows.
  const std::string tooLong = dir.path() + std::string(300, 'a') + "/";
  h.Keys({kKeyF2}).Type(u8"x").Keys({kKeyReturn, kKeyF1, kKeyEsc});
  SpeedDialog(h.tk(), {settings.speeds, settings.windows, lastFile, tooLong});
  EXPECT_EQ(Snap(0).topic, "Fehler beim Speichern");
  EXPECT_TRUE(Snap(0).Shows("Fehler! Pfad nicht gefunden."));
}

TEST_F(SpeedDialogTest, AnswersThatCancelSaveNothing) {
  h.Keys({kKeyF2, kKeyEsc}).Keys({kKeyF2}).Type(u8"con").Keys({kKeyReturn, kKeyEsc});
  EXPECT_FALSE(Run());
  EXPECT_EQ(dir.ReadFile("CON.SPD"), "");
}

TEST_F(SpeedDialogTest, LoadingThenEscChangesNothing) {
  std::array<std::uint8_t, SpeedTable::kFileSize> record{};
  record.fill(33);
  ASSERT_TRUE(dir.WriteFile("A.SPD", Bytes(record)));
  // Esc in the file selection; then a file loaded into the fields and the
  // window left with Esc.
  h.Keys({kKeyF3, kKeyEsc, kKeyF1, kKeyF3, kKeyReturn, kKeyF1, kKeyEsc});
  EXPECT_FALSE(Run());
  EXPECT_EQ(Snap(0).Cells(FieldX(0), FieldY(0), 4), "130 ");
  EXPECT_EQ(Snap(1).Cells(FieldX(0), FieldY(0), 4), "33  ");
  EXPECT_EQ(settings.speeds, Defaults());
  EXPECT_EQ(lastFile, dir.Path("A.SPD"));
}

TEST_F(SpeedDialogTest, AShortFileIsRefusedAndTheFieldsStay) {
  ASSERT_TRUE(dir.WriteFile("KURZ.SPD", std::string("\x01\x02\x03", 3)));
  const SpeedTable before = settings.speeds;
  h.Keys({'l', kKeyReturn, kKeyF1, ' ', kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_EQ(Snap(0).topic, "keine Hilfe");
  EXPECT_TRUE(Snap(0).Shows("Fehler! Dateiformat nicht korrekt"));
  EXPECT_EQ(settings.speeds, before);
}

TEST_F(SpeedDialogTest, ALongerFileLoadsItsFirstRecordWithoutAMessage) {
  std::string bytes(40, '\x2A');
  ASSERT_TRUE(dir.WriteFile("LANG.SPD", bytes));
  h.Keys({'l', kKeyReturn, kKeyF1, kKeyReturn});
  EXPECT_TRUE(Run());
  EXPECT_EQ(Snap(0).topic, "Geschwindigkeiten") << "no message in between";
  for (std::size_t t = 0; t < 28; ++t) EXPECT_EQ(settings.speeds.kmh[t], 42) << t;
}

TEST_F(SpeedDialogTest, TheWindowOpensAtItsRememberedPlaceAndStoresItBack) {
  settings.windows.Store(WindowSlot::kSpeeds, 3, 1);
  // Dragged by its title bar two columns right and one row down.
  h.Keys({kKeyF1});
  // The script's end answers with Esc, after the mouse events.
  h.console().Drag(3 + 20, 0, 3 + 22, 1);
  Run();
  EXPECT_EQ(Snap(0).Cells(3 + 16, 1 + 3, 4), "130 ");
  EXPECT_EQ(settings.windows.Column(WindowSlot::kSpeeds), 5);
  EXPECT_EQ(settings.windows.Row(WindowSlot::kSpeeds), 2);
}

}  // namespace
}  // namespace kw::test
