// The screen mode dialog and the configuration menu on the virtual console:
// the modes offered for the screen's size, choosing and cancelling, the
// menu's buttons, its letter and function keys, and the pending F5 after the
// screen mode dialog.
#include "settings/ui/configuration_menu.h"
#include "settings/ui/screen_mode_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/screen_fixture.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "shell/program_services.h"
#include "ui/toolkit.h"

namespace kw::test {
namespace {

// Joins text and mode number, so that one comparison covers the wording, the order and the code
// behind an entry.
std::vector<std::string> EntryTexts(const Toolkit& tk) {
  std::vector<std::string> texts;
  for (const ScreenModeEntry& e : ScreenModeEntries(tk)) texts.push_back(e.text + " #" + std::to_string(e.mode));
  return texts;
}

// An entry is offered when its line count does not exceed the rows of the screen. 43 rows
// therefore include the 43-line mode itself, but not 50 or 60.
TEST(ScreenModeEntriesTest, OfferTheLineCountsTheScreenCanHold) {
  const struct {
    int rows;
    std::vector<std::string> texts;
  } cases[] = {
      {25, {"80 Zeichen in 25 Zeilen #10"}},
      {43,
       {"80 Zeichen in 25 Zeilen #10", "80 Zeichen in 28 Zeilen #11", "80 Zeichen in 30 Zeilen #12",
        "80 Zeichen in 34 Zeilen #13", "80 Zeichen in 43 Zeilen #14"}},
      {60,
       {"80 Zeichen in 25 Zeilen #10", "80 Zeichen in 28 Zeilen #11", "80 Zeichen in 30 Zeilen #12",
        "80 Zeichen in 34 Zeilen #13", "80 Zeichen in 43 Zeilen #14", "80 Zeichen in 50 Zeilen #15",
        "80 Zeichen in 60 Zeilen #16"}},
  };
  for (const auto& c : cases) {
    UiHarness h(80, c.rows);
    EXPECT_EQ(EntryTexts(h.tk()), c.texts) << c.rows;
  }
}

// On 43 rows the dialog offers modes 10 to 14, which leaves 15 and 16 for the case of a current
// mode missing from the list.
class ScreenModeDialogTest : public ScreenTest {
 protected:
  ScreenModeDialogTest() : ScreenTest(80, 43) {}
  // True means that another mode was chosen; the dialog then writes it to the mode variable, which
  // otherwise keeps its value.
  bool Run() { return ScreenModeDialog(h.tk(), mode, state->settings.windows); }
  std::uint8_t mode = 10;
};

TEST_F(ScreenModeDialogTest, ShowsTheListWithTheCurrentModeSelected) {
  mode = 13;  // 80 x 34
  // The keys are queued before the dialog starts, since Run returns only once it has closed. F1
  // provides the snapshot read through Snap(0).
  h.Keys({kKeyF1, kKeyEsc});
  EXPECT_FALSE(Run());
  EXPECT_EQ(mode, 13);
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.topic, "Bildschirmmodus");
  // Inner origin (20, 3 x 42 / 4 - 5 = 26).
  const int x = state->settings.windows.Column(WindowSlot::kScreenMode);
  const int y = state->settings.windows.Row(WindowSlot::kScreenMode);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 26);
  EXPECT_NE(s.Row(y - 1).find(Screen(u8"Bildschirmauflösung")), std::string::npos);
  // The list at column 5 writes each entry after one blank.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Cells(x + 5, y + 1 + i, 15), " 80 Zeichen in ") << i;
  // Mode 13 is the fourth entry, so it stands at y + 4; the fifth and last is at y + 5, and the
  // row below must be blank.
  EXPECT_EQ(s.Cells(x + 6, y + 4, 23), "80 Zeichen in 34 Zeilen");
  EXPECT_EQ(s.Cells(x + 6, y + 6, 23), std::string(23, ' '));
  // Yellow entries; the selected one stands out from the others.
  EXPECT_EQ(s.Attr(x + 6, y + 1) & 0x0F, 14);
  // The low four bits compared above are the text colour; here the whole attribute is compared, as
  // the selection may differ in its background.
  EXPECT_NE(s.Attr(x + 6, y + 4), s.Attr(x + 6, y + 1));
  EXPECT_NE(s.Row(42).find("Return Modus"), std::string::npos);
  EXPECT_NE(s.Row(42).find("Esc Abbruch"), std::string::npos);
}

// The selection starts on the current mode. From 10, four steps down reach 14, and Return reports
// a change. Return on the mode already in use reports none, just like Esc after moving the
// selection.
TEST_F(ScreenModeDialogTest, ReturnChoosesEscAndTheCurrentModeChangeNothing) {
  const struct {
    std::uint8_t before;
    std::vector<std::uint16_t> keys;
    bool changed;
    std::uint8_t after;
  } cases[] = {
      {10, {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyReturn}, true, 14},
      {14, {kKeyHome, kKeyReturn}, true, 10},
      {11, {kKeyReturn}, false, 11},
      {11, {kKeyDown, kKeyEsc}, false, 11},
      // A mode the screen cannot show selects the first entry.
      {16, {kKeyReturn}, true, 10},
  };
  for (const auto& c : cases) {
    mode = c.before;
    for (std::uint16_t k : c.keys) h.Keys({k});
    EXPECT_EQ(Run(), c.changed) << int(c.before);
    EXPECT_EQ(mode, c.after) << int(c.before);
  }
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(ScreenModeDialogTest, ADraggedWindowReopensWhereItWasLeft) {
  state->settings.windows.Store(WindowSlot::kScreenMode, 7, 9);
  h.Keys({kKeyF1, kKeyEsc});
  Run();
  // The title is on the frame, one row above the inner origin, so a stored row of 9 puts it in row
  // 8.
  EXPECT_NE(Snap(0).Row(8).find(Screen(u8"Bildschirmauflösung")), std::string::npos);
  EXPECT_EQ(state->settings.windows.Column(WindowSlot::kScreenMode), 7);
  EXPECT_EQ(state->settings.windows.Row(WindowSlot::kScreenMode), 9);
}

// Replaces the services with recorders, so the tests see which dialog the menu would open, and in
// what order, without running one.
class ConfigurationMenuTest : public ScreenTest {
 protected:
  void SetUp() override {
    // Each recorder keeps its own copy of the name, because it is called long after SetUp has
    // returned.
    const auto record = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
    services.speedDialog = record("speeds");
    services.costDialog = record("costs");
    services.pauseTable = record("pauses");
    services.placeKeys = record("keys");
    services.searchOptions = record("search");
    services.outputOptions = record("output");
    services.editPrinterCodes = record("printer");
    // Notes the stored menu column at the moment of saving, since a position stored later would be
    // absent from the saved configuration.
    services.saveConfiguration = [this] {
      calls.push_back("save " + std::to_string(state->settings.windows.Column(WindowSlot::kConfigurationMenu)));
    };
    services.loadConfiguration = record("load");
    // Returning true stands for a changed mode, on which the menu closes itself.
    services.screenModeDialog = [this] {
      calls.push_back("mode");
      return true;
    };
  }
  void Run() { ConfigurationMenu(h.tk(), state->settings.windows, services); }
  std::vector<std::string> calls;
};

TEST_F(ConfigurationMenuTest, ShowsItsButtonsAndKeyHints) {
  h.Keys({kKeyF1, kKeyReturn});
  Run();
  const Snapshot& s = Snap(0);
  EXPECT_EQ(s.topic, "Konfigurationsdatei");
  // Inner origin (5, 4).
  EXPECT_NE(s.Row(3).find("Konfiguration"), std::string::npos);
  // Each button with one blank either side of its caption.
  EXPECT_EQ(s.Cells(5 + 3, 4 + 1, 20), Screen(u8" Geschwindigkeiten ▄"));
  EXPECT_EQ(s.Cells(5 + 3, 4 + 7, 20), Screen(u8"  Tasten belegen   ▄"));
  EXPECT_EQ(s.Cells(5 + 33, 4 + 1, 19), Screen(u8"   Suchoptionen   ▄"));
  EXPECT_EQ(s.Cells(5 + 33, 4 + 7, 19), Screen(u8" Bildschirmmodus  ▄"));
  EXPECT_EQ(s.Cells(5 + 12, 4 + 11, 14), Screen(u8"  Speichern  ▄"));
  EXPECT_EQ(s.Cells(5 + 30, 4 + 11, 14), Screen(u8"    Laden    ▄"));
  EXPECT_EQ(s.Cells(5 + 23, 4 + 13, 9), Screen(u8"   OK   ▄"));
  // Row 24 is the last line of the 25-row screen, where the key hints are shown.
  EXPECT_EQ(s.Cells(0, 24, 77), " F1 Hilfe  F2 Speichern  F3 Laden  F8 Geschwind.  Shift+F8 Kosten  F7 Pausen ");
  EXPECT_EQ(s.Attr(6, 5), 0x3F);
  // Return on the focused "OK" closed it and nothing was opened.
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(h.ScriptRanOut());
}

// Eighteen keys in one run give eighteen calls, so the menu stays open after each dialog until
// Esc. Letters work in either case, and "o" and "l" have two further keys each for the same
// dialog.
TEST_F(ConfigurationMenuTest, LettersAndFunctionKeysOpenTheDialogs) {
  h.Keys({'g', kKeyF8, 'K', kKeyShiftF8, 'p', kKeyF7, 'T', kKeyShiftF4, 'o', kKeyF5, kKeyShiftF5, 'a', kKeyF6,
          'D', kKeyAltP, 'l', kKeyF3, kKeyAltF3, kKeyEsc});
  Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"speeds", "speeds", "costs", "costs", "pauses", "pauses", "keys", "keys",
                                             "search", "search", "search", "output", "output", "printer", "printer",
                                             "load", "load", "load"}));
  // F5 was handled as a key of this menu, so it must not be left over for whoever runs next.
  EXPECT_EQ(PendingEvent(h.tk()).kind, evNone);
  EXPECT_FALSE(h.ScriptRanOut());
}

// The letter and both function keys save, and the menu stays open in between. The column is read
// inside the save call, so 9 shows that the window's place is already in the settings by then.
TEST_F(ConfigurationMenuTest, SavingStoresTheWindowsPositionFirst) {
  state->settings.windows.Store(WindowSlot::kConfigurationMenu, 9, 4);
  h.Keys({'s', kKeyF2, kKeyAltF2, kKeyEsc});
  Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"save 9", "save 9", "save 9"}));
}

// The script holds no Esc: the menu has to end by itself once the screen mode dialog returns true.
// It leaves F5 as the pending event for its caller.
TEST_F(ConfigurationMenuTest, TheScreenModeDialogClosesItAndLeavesF5Pending) {
  for (const std::uint16_t key : {std::uint16_t{'b'}, std::uint16_t{'B'}, kKeyAltHash}) {
    calls.clear();
    h.Keys({key});
    Run();
    EXPECT_EQ(calls, std::vector<std::string>{"mode"});
    EXPECT_EQ(PendingEvent(h.tk()).kind, evKey);
    EXPECT_EQ(PendingEvent(h.tk()).code, kKeyF5);
    // The event must be cleared, or the next pass would begin with this F5, which opens the search
    // options in the menu.
    PendingEvent(h.tk()) = Event{};
  }
  // Without the dialog nothing is left pending.
  services.screenModeDialog = nullptr;
  h.Keys({'b', kKeyEsc});
  Run();
  EXPECT_EQ(PendingEvent(h.tk()).kind, evNone);
  EXPECT_FALSE(h.ScriptRanOut());
}

}  // namespace
}  // namespace kw::test
