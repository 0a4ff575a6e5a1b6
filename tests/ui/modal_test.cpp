// The modal event loop and the command tables of screens.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "support/ui_harness.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"

namespace kw {
namespace {

enum class Cmd { kA, kB, kC };

TEST(CommandTable, FindsTheCommandOfKeysItemsAndButtons) {
  Control one;
  Control two;
  // The button entry with a null pointer is there on purpose: a button event that carries no
  // control must not match it.
  const CommandTable<Cmd> table{
      .keys = {{kKeyF9, Cmd::kA}, {kKeyEsc, Cmd::kB}},
      .items = {{1, 4, Cmd::kB}, {2, 5, Cmd::kA}},
      .buttons = {{&one, Cmd::kC}, {nullptr, Cmd::kA}},
  };
  auto key = [](std::uint16_t code) { return Event::Key(code); };
  // Menu and item have to match together. The table has item 4 in menu 1 and item 5 in menu 2, so
  // the pair (2, 4) finds nothing.
  auto menu = [](std::uint8_t m, std::uint8_t i) {
    Event ev;
    ev.kind = evMenu;
    ev.menu = m;
    ev.item = i;
    return ev;
  };
  auto button = [](Control* c) {
    Event ev;
    ev.kind = evButton;
    ev.control = c;
    return ev;
  };
  Event closeBox;
  closeBox.kind = evCloseBox;
  // An evInputDone names its line in `control` too, but is no button.
  Event inputDone = button(&one);
  // Apart from its kind this event equals the one for the first button, so a lookup that compared
  // the control alone would wrongly return kC.
  inputDone.kind = evInputDone;
  struct Case {
    const char* what;
    Event ev;
    std::optional<Cmd> command;
  };
  const Case cases[] = {
      {"F9", key(kKeyF9), Cmd::kA},
      {"Esc", key(kKeyEsc), Cmd::kB},
      {"F8 is not in the table", key(kKeyF8), std::nullopt},
      {"System item 4", menu(1, 4), Cmd::kB},
      {"Karte item 5", menu(2, 5), Cmd::kA},
      {"item 4 of another menu", menu(2, 4), std::nullopt},
      {"the first button", button(&one), Cmd::kC},
      {"another button", button(&two), std::nullopt},
      {"a button event without a button", button(nullptr), std::nullopt},
      {"the close box", closeBox, std::nullopt},
      {"an input line done", inputDone, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(table.Find(c.ev), c.command) << c.what;
}

class ModalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window has to be open before the input line is made, since the line is placed in it at
    // the position set by GotoXY.
    OpenWindow(h.tk(), 10, 5, 50, 10, 14, 1, "Modal");
    GotoXY(h.tk(), 1, 1);
    line = NewInputLine(h.tk(), 20, 20, DefaultCharset(), "");
  }

  UiHarness h;
  Control* line = nullptr;
};

// The three help keys use the context differently: F1 passes the topic with section 0, Alt+F1 an
// empty topic, and Shift+F1 an empty topic with section 7.
TEST_F(ModalTest, HelpKeysReachTheHookAndNotTheHandler) {
  h.Keys({kKeyF1, kKeyAltF1, kKeyShiftF1, 'x'});
  std::vector<std::uint16_t> handled;
  int settled = 0;
  // The loop goes on as long as settle returns nullopt, and the first value it gives becomes the
  // result of RunModal. Here that happens once the handler has recorded a key.
  const int outcome = RunModal<int>(
      h.tk(), {.help = [] { return HelpContext{"Thema", 7}; },
               .handle =
                   [&](Event& ev) {
                     handled.push_back(ev.code);
                     return EventUse::kTaken;
                   },
               .settle = [&]() -> std::optional<int> {
                 ++settled;
                 // Help keys leave handled empty, so the three of them cannot end the loop; 'x'
                 // does, on the fourth call.
                 if (!handled.empty()) return 42;
                 return std::nullopt;
               }});
  EXPECT_EQ(outcome, 42);
  EXPECT_EQ(handled, std::vector<std::uint16_t>{'x'});
  EXPECT_EQ(settled, 4) << "settled after every event, help keys included";
  ASSERT_EQ(h.HelpCalls().size(), 3u);
  EXPECT_EQ(h.HelpCalls()[0].key, kKeyF1);
  EXPECT_EQ(h.HelpCalls()[0].topic, "Thema");
  EXPECT_EQ(h.HelpCalls()[0].section, 0);
  EXPECT_EQ(h.HelpCalls()[1].key, kKeyAltF1);
  EXPECT_EQ(h.HelpCalls()[1].topic, "");
  EXPECT_EQ(h.HelpCalls()[2].key, kKeyShiftF1);
  EXPECT_EQ(h.HelpCalls()[2].topic, "");
  EXPECT_EQ(h.HelpCalls()[2].section, 7);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(ModalTest, WithoutHelpTheHandlerSeesTheHelpKeys) {
  h.Keys({kKeyF1});
  std::vector<std::uint16_t> handled;
  // With no help hook set, F1 is an ordinary event, and the handler alone lets the loop end.
  RunModal<int>(h.tk(), {.handle =
                             [&](Event& ev) {
                               handled.push_back(ev.code);
                               return EventUse::kTaken;
                             },
                         .settle = [&]() -> std::optional<int> {
                           if (!handled.empty()) return 1;
                           return std::nullopt;
                         }});
  EXPECT_EQ(handled, std::vector<std::uint16_t>{kKeyF1});
  EXPECT_TRUE(h.HelpCalls().empty());
}

TEST_F(ModalTest, PassedEventsAreDispatchedTakenOnesNot) {
  // 'a' and 'c' pass to the input line, 'b' is taken; Return ends.
  h.Type(u8"abc").Keys({kKeyReturn});
  std::string seen;
  bool done = false;
  // 'a' passes and reaches the line. 'b' is taken and never gets there. 'c' is turned into 'C'
  // before the handler sees it, then passes. The line therefore holds "aC", while the handler has
  // seen "abC".
  RunModal<bool>(h.tk(), {.prepare =
                              [&](Event& ev) {
                                // The prepare step sees keys first and may change them.
                                if (ev.kind == evKey && ev.code == 'c') ev = Event::Key('C');
                              },
                          .handle =
                              [&](Event& ev) {
                                // Return shows up here as evInputDone and not as a key, which is
                                // why it leaves no character in seen. Setting done lets the settle
                                // step that follows end the loop.
                                if (ev.kind == evInputDone) {
                                  done = true;
                                  return EventUse::kTaken;
                                }
                                // Recorded before the decision below, so that the taken 'b' is
                                // listed as well.
                                if (ev.kind == evKey) seen.push_back(static_cast<char>(ev.code));
                                return ev.kind == evKey && ev.code == 'b' ? EventUse::kTaken : EventUse::kPass;
                              },
                          .settle = [&]() -> std::optional<bool> {
                            if (done) return true;
                            return std::nullopt;
                          }});
  EXPECT_EQ(seen, "abC");
  EXPECT_EQ(line->Input().text, "aC");
  EXPECT_FALSE(h.ScriptRanOut());
}

}  // namespace
}  // namespace kw
