// The standard rows of a dialog: their hints in the standard places around
// the dialog's own, and their keys in the command table.
#include <gtest/gtest.h>

#include <optional>

#include "support/screen_picture.h"
#include "support/ui_harness.h"
#include "text/cp437.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace kw {
namespace {

using test::ColourPicture;
using test::Picture;
using test::TextPicture;

enum class Cmd { kHelp, kBold, kField, kTake, kCancel };

// The own rows are listed in a different order from the one they appear in: the place given in
// each hint decides. kFirstOwnHint puts Fett between help and Return, and kCancelHint + 1 puts
// Feld behind Esc.
CommandRows<Cmd> Rows() {
  return DialogRows(Cmd::kHelp, Cmd::kTake, "Benutzen", Cmd::kCancel,
                    {{Cmd::kField, {kKeyTab}, {}, {kCancelHint + 1, "Tab", "Feld"}},
                     {Cmd::kBold, {'F', 'f'}, {}, {kFirstOwnHint, "F", "Fett", 'F'}}});
}

TEST(DialogRows, HelpFirstThenTheDialogsOwnThenReturnAndEsc) {
  UiHarness h;
  SetColors(h.tk(), 7, 0);
  ClearScreen(h.tk(), ' ');
  Rows().AddHints(h.tk());
  EXPECT_EQ(TextPicture(h, {0, 24, 80, 1}), R"(
 F1 Hilfe  F Fett  Return Benutzen  Esc Abbruch  Tab Feld
)");
  // The first 20 columns cover two whole hints and the start of a third: 4 + 6 cells for F1 Hilfe,
  // 3 + 5 for F Fett, then 2 of Return.
  EXPECT_EQ(ColourPicture(h, {0, 24, 20, 1}, {{'g', 0x1A}, {'y', 0x1E}}), R"(
ggggyyyyyygggyyyyygg
)");
  // The help hint gives F1 although the table has no F1.
  h.Click(2, 24);
  EXPECT_EQ(h.Next().code, kKeyF1);
}

TEST(DialogRows, TheTableHasReturnEscAndTheOwnKeysButNoHelpKey) {
  const CommandTable<Cmd> table = Rows().Table();
  EXPECT_EQ(table.Find(Event::Key(kKeyReturn)), Cmd::kTake);
  EXPECT_EQ(table.Find(Event::Key(kKeyEsc)), Cmd::kCancel);
  EXPECT_EQ(table.Find(Event::Key('f')), Cmd::kBold);
  EXPECT_EQ(table.Find(Event::Key(kKeyTab)), Cmd::kField);
  EXPECT_FALSE(table.Holds(Event::Key(kKeyF1)));
}

// Besides keys, a dialog can end through a button, the close box, or a field or check box that was
// left; DialogAnswer turns all of these into one command, or into nothing when the event is no
// answer.
TEST(DialogRows, TheAnswersOfEvents) {
  const Control ok;
  const CommandTable<Cmd> table = Rows().Table({{&ok, Cmd::kTake}});
  // The cast is needed because Event holds a pointer to a non-const Control while ok is const. The
  // table knows the button by this address.
  const auto event = [](EventKind kind, std::uint8_t flag = 0, const Control* control = nullptr) {
    Event ev;
    ev.kind = kind;
    ev.flag = flag;
    ev.control = const_cast<Control*>(control);
    return ev;
  };
  struct Case {
    const char* what;
    Event ev;
    std::optional<Cmd> answer;
  };
  // The field and box events carry no control, so their flag decides: 0 stands for Return and
  // takes, 1 stands for Esc and cancels.
  const Case cases[] = {
      {"Return", Event::Key(kKeyReturn), Cmd::kTake},
      {"Esc", Event::Key(kKeyEsc), Cmd::kCancel},
      {"an own key", Event::Key('F'), Cmd::kBold},
      {"the button", event(evButton, 0, &ok), Cmd::kTake},
      {"the close box", event(evCloseBox), Cmd::kCancel},
      {"a field left with Return", event(evInputDone, 0), Cmd::kTake},
      {"a field left with Esc", event(evInputDone, 1), Cmd::kCancel},
      {"a box left with Return", event(evCheckDone, 0), Cmd::kTake},
      {"a box left with Esc", event(evCheckDone, 1), Cmd::kCancel},
      {"F1", Event::Key(kKeyF1), std::nullopt},
      {"a click", event(evMouse), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DialogAnswer(table, c.ev, Cmd::kTake, Cmd::kCancel), c.answer) << c.what;
}

// Keys passed to HelpRow do enter the table, unlike the help row that DialogRows makes.
TEST(DialogRows, AHelpRowWithTheHelpKeysOfADialogThatTakesThemItself) {
  const CommandRows<Cmd> rows{{HelpRow(Cmd::kHelp, {kKeyF1, kKeyAltF1})}};
  EXPECT_EQ(rows.Table().Find(Event::Key(kKeyF1)), Cmd::kHelp);
  EXPECT_EQ(rows.Table().Find(Event::Key(kKeyAltF1)), Cmd::kHelp);
}

TEST(DialogRows, SingleRowsForAWindowThatAnyKeyCloses) {
  UiHarness h;
  SetColors(h.tk(), 7, 0);
  ClearScreen(h.tk(), ' ');
  const CommandRows<Cmd> rows{{HelpRow(Cmd::kHelp), SpaceCloseRow(Cmd::kCancel, u8"Fenster schließen"_cp)}};
  rows.AddHints(h.tk());
  EXPECT_EQ(TextPicture(h, {0, 24, 80, 1}), Picture(u8R"(
 F1 Hilfe  Leertaste Fenster schließen
)"));
  // The hint names the space bar, but a click on it sends Esc. Column 12 lies in that hint, since
  // the help hint fills columns 0 to 9. Esc is not in the table, so the window's own loop has to
  // accept it as just another key.
  EXPECT_FALSE(rows.Table().Holds(Event::Key(kKeyEsc)));
  h.Click(12, 24);
  EXPECT_EQ(h.Next().code, kKeyEsc);
}

}  // namespace
}  // namespace kw
