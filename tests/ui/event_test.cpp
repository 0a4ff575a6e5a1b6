/*
 * Queues keys, clicks and wheel notches on a virtual console and checks the events the toolkit
 * makes of them. PollEvent or WaitEvent turns queued input into an Event; DispatchEvent then
 * carries out what it asks for, such as closing a window, and sets a consumed event to evNone. The
 * hook tests put recording lambdas in place of menus, controls and key hints, so that the order of
 * routing can be read from a list of calls.
 */
#include "ui/event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/toolkit_fixture.h"

namespace kw {
namespace {

using testing::ToolkitTest;

class EventTest : public ToolkitTest {
 protected:
  // Passes in a fresh Event, so nothing from an earlier call can be mistaken for the result of
  // this one.
  Event Poll() {
    Event ev;
    PollEvent(tk, ev);
    return ev;
  }
  Event Wait() {
    Event ev;
    WaitEvent(tk, ev);
    return ev;
  }
};

TEST_F(EventTest, KeyEventsCarryTheCharByte) {
  vc.PushKeys({'a', kKeyF1, kKeyUpE0, kKeyUp, kKeyReturn});
  const std::vector<std::pair<std::uint16_t, std::uint8_t>> expected = {
      {'a', 'a'}, {kKeyF1, 0}, {kKeyUpE0, 0}, {kKeyUp, 0}, {kKeyReturn, 13}};
  for (const auto& [code, ch] : expected) {
    const Event ev = Poll();
    EXPECT_EQ(ev.kind, evKey);
    EXPECT_EQ(ev.code, code);
    EXPECT_EQ(ev.ch, ch);
    EXPECT_EQ(LastEvent(tk).code, code);
  }
  EXPECT_EQ(Poll().kind, evNone);
}

// A pending event is handed out once: the first poll returns it and resets the slot, and the 'x'
// queued before it comes with the second.
TEST_F(EventTest, PendingEventComesBeforeWaitingKeys) {
  vc.PushKey('x');
  PendingEvent(tk).kind = evInputDone;
  PendingEvent(tk).flag = 0;
  Event ev = Poll();
  EXPECT_EQ(ev.kind, evInputDone);
  EXPECT_EQ(PendingEvent(tk).kind, evNone);
  EXPECT_EQ(LastEvent(tk).kind, evInputDone);
  ev = Poll();
  EXPECT_EQ(ev.kind, evKey);
  EXPECT_EQ(ev.code, 'x');
}

// x and y are screen cells, not window coordinates; flag is compared for evScrollArrow alone.
struct ClickCase {
  int x, y;
  std::uint8_t buttons;
  EventKind kind;
  std::uint8_t flag;
};

class WindowClickTest : public EventTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(WindowClickTest, ClicksOnTheActiveWindowsFrame) {
  const ClickCase& c = GetParam();
  EnableScrollArrows(tk);
  CreateWindow(tk, 10, 5, 30, 12, 15, 1, "Titel");
  vc.Click(c.x, c.y, c.buttons);
  const Event ev = Poll();
  EXPECT_EQ(ev.kind, c.kind);
  if (c.kind == evScrollArrow) {
    EXPECT_EQ(ev.flag, c.flag);
  }
  if (c.kind != evDragWindow) {
    // The click is returned after its release.
    EXPECT_EQ(vc.Mouse().buttons, 0);
  }
}

// The inner area is columns 10 to 30 and rows 5 to 12, so the frame runs along columns 9 and 31
// and rows 4 and 13. The close box ends at column 12 of the top row, and a left click at column 13
// already starts a drag. The arrows sit on the right edge at the first and last inner row, with
// flag 0 for the upper and 1 for the lower.
INSTANTIATE_TEST_SUITE_P(
    Frame, WindowClickTest,
    ::testing::Values(ClickCase{10, 4, kMouseLeft, evCloseBox, 0}, ClickCase{12, 4, kMouseLeft, evCloseBox, 0},
                      // A right click on the close box is a plain mouse event.
                      ClickCase{11, 4, kMouseRight, evMouse, 0},
                      ClickCase{13, 4, kMouseLeft, evDragWindow, 0}, ClickCase{31, 4, kMouseLeft, evDragWindow, 0},
                      ClickCase{31, 5, kMouseLeft, evScrollArrow, 0}, ClickCase{31, 12, kMouseLeft, evScrollArrow, 1},
                      // Between the arrows nothing happens.
                      ClickCase{31, 8, kMouseLeft, evNone, 0},
                      ClickCase{20, 8, kMouseLeft, evMouse, 0}, ClickCase{9, 13, kMouseLeft, evMouse, 0}));

TEST_F(EventTest, MouseEventsAreRelativeToTheActiveWindow) {
  CreateWindow(tk, 10, 5, 30, 12, 15, 1, "");
  vc.Click(12, 7);
  const Event ev = Poll();
  ASSERT_EQ(ev.kind, evMouse);
  EXPECT_EQ(ev.x, 2);
  EXPECT_EQ(ev.y, 2);
  EXPECT_EQ(ev.buttons, kMouseLeft);
}

// Keys and notches share one order, but clicks wait behind them: the click queued third is
// returned last.
TEST_F(EventTest, WheelNotchesAndKeysComeInTheirOrder) {
  CreateWindow(tk, 10, 5, 30, 12, 15, 1, "");
  vc.Wheel(12, 7, true);
  vc.PushKey('a');
  vc.Click(3, 3);
  vc.Wheel(40, 20, false);
  vc.PushKey('b');
  Event ev = Poll();
  ASSERT_EQ(ev.kind, evWheel);
  EXPECT_EQ(ev.flag, 1);
  EXPECT_EQ(ev.x, 2) << "relative to the active window";
  EXPECT_EQ(ev.y, 2);
  EXPECT_EQ(Poll().code, 'a');
  ev = Poll();
  ASSERT_EQ(ev.kind, evWheel) << "a notch outside the window still goes to it";
  EXPECT_EQ(ev.flag, 0);
  EXPECT_EQ(Poll().code, 'b');
  EXPECT_EQ(Poll().kind, evMouse);
}

// ReadKey discards the two notches queued ahead of 'a'. The one queued after it survives,
// recognisable by flag 0.
TEST_F(EventTest, ReadingAKeyDropsTheNotchesBeforeIt) {
  vc.Wheel(1, 1, true);
  vc.Wheel(1, 1, true);
  vc.PushKey('a');
  vc.Wheel(1, 1, false);
  EXPECT_EQ(ReadKey(tk), 'a');
  const Event ev = Poll();
  ASSERT_EQ(ev.kind, evWheel);
  EXPECT_EQ(ev.flag, 0);
  EXPECT_EQ(Poll().kind, evNone);
}

TEST_F(EventTest, ANotchNobodyTakesDoesNotCutTheNextSleepShort) {
  // A loop that reads only keys and clicks (an open menu, a drag) sleeps
  // with Wait; a waiting notch must not make that sleep return at once.
  vc.Wheel(1, 1, true);
  const std::int64_t before = vc.NowMs();
  vc.Wait(40);
  EXPECT_EQ(vc.NowMs(), before + 40) << "slept the whole time";
  EXPECT_EQ(Poll().kind, evNone) << "the notch is gone";
}

// The click hits the main window, but the dialog on top is modal, so no switch is offered. It is
// reported relative to the dialog and goes negative: 5 - 10 = -5 and 3 - 5 = -2. Code handling
// evMouse must expect such values.
TEST_F(EventTest, ClickBelowAModalWindowLandsOutsideIt) {
  CreateWindow(tk, 2, 2, 40, 20, 15, 1, "Haupt");
  OpenWindow(tk, 10, 5, 30, 12, 15, 3, "Dialog");
  vc.Click(5, 3);
  const Event ev = Poll();
  ASSERT_EQ(ev.kind, evMouse);
  EXPECT_EQ(ev.x, -5);
  EXPECT_EQ(ev.y, -2);
}

TEST_F(EventTest, ClickOnAnotherWindowSwitchesWhenTheActiveOneIsSwitchable) {
  Window* a = CreateWindow(tk, 2, 2, 20, 10, 15, 1, "A");
  Window* b = CreateWindow(tk, 40, 2, 60, 10, 15, 1, "B");
  vc.Click(5, 5);
  Event ev = Poll();
  ASSERT_EQ(ev.kind, evSwitchWindow);
  EXPECT_EQ(ev.window, a);
  DispatchEvent(tk, ev);
  EXPECT_EQ(ev.kind, evNone);
  EXPECT_EQ(ActiveWindow(tk), a);
  EXPECT_EQ(Cells(1, 1, 1), "╔");
  EXPECT_EQ(Cells(39, 1, 1), "┌");
  // Ctrl+Tab brings the bottom window up, so it cycles.
  vc.PushKey(kKeyCtrlTab);
  ev = Poll();
  ASSERT_EQ(ev.kind, evSwitchWindow);
  EXPECT_EQ(ev.window, b);
}

TEST_F(EventTest, CtrlTabInAModalWindowStaysAKey) {
  CreateWindow(tk, 2, 2, 20, 10, 15, 1, "A");
  OpenWindow(tk, 30, 2, 50, 10, 15, 1, "Modal");
  vc.PushKey(kKeyCtrlTab);
  const Event ev = Poll();
  EXPECT_EQ(ev.kind, evKey);
  EXPECT_EQ(ev.code, kKeyCtrlTab);
}

// Polling just reports the click on the box, and B is still active then. DispatchEvent disposes
// it, so b must not be used afterwards. Columns 25 to 27 of row 8 were covered by B alone and must
// be blank.
TEST_F(EventTest, CloseBoxDisposesTheActiveWindow) {
  CreateWindow(tk, 2, 2, 20, 10, 15, 1, "A");
  Window* b = CreateWindow(tk, 10, 5, 30, 12, 15, 4, "B");
  vc.Click(10, 4);
  Event ev = Poll();
  ASSERT_EQ(ev.kind, evCloseBox);
  EXPECT_EQ(ActiveWindow(tk), b);
  DispatchEvent(tk, ev);
  EXPECT_EQ(ev.kind, evNone);
  ASSERT_NE(ActiveWindow(tk), nullptr);
  EXPECT_EQ(ActiveWindow(tk)->x1, 2);
  EXPECT_EQ(Cells(25, 8, 3), "   ");
}

// The four ways to end the wait run in the same toolkit, so each has to leave no window and no
// context behind for the next. ExhaustedWaits staying at 0 shows that queued input ended the wait,
// not a script that ran dry.
TEST_F(EventTest, WaitCloseWindowEndsOnAKeyOrAClickOnTheWindow) {
  const std::vector<std::function<void(VirtualConsole&)>> enders = {
      [](VirtualConsole& v) { v.PushKey('q'); },
      [](VirtualConsole& v) { v.Click(9, 8); },    // its frame
      [](VirtualConsole& v) { v.Click(20, 8); },   // inside
      [](VirtualConsole& v) { v.Click(10, 4); },   // close box
  };
  for (const auto& end : enders) {
    OpenWindow(tk, 10, 5, 30, 12, 15, 3, "Hilfe");
    vc.Click(50, 20);  // outside: ignored
    end(vc);
    WaitCloseWindow(tk);
    EXPECT_EQ(ActiveWindow(tk), nullptr);
    EXPECT_TRUE(tk.contexts.empty());
    EXPECT_EQ(vc.ExhaustedWaits(), 0);
  }
}

// A lone escape byte could also begin a longer key sequence, so it becomes kKeyEsc after a pause,
// seen here as at least 25 ms on the virtual clock.
TEST_F(EventTest, WaitEventSleepsUntilAKeyAndResolvesALoneEsc) {
  vc.PushBytes("\x1b");
  const Event ev = Wait();
  EXPECT_EQ(ev.kind, evKey);
  EXPECT_EQ(ev.code, kKeyEsc);
  EXPECT_GE(vc.NowMs(), 25);
  EXPECT_EQ(vc.ExhaustedWaits(), 0);
}

TEST_F(EventTest, WaitEventFlushesBeforeWaiting) {
  vc.PushKey('k');
  const int before = vc.FlushCount();
  Wait();
  EXPECT_GT(vc.FlushCount(), before);
}

// The hook shows the cursor whenever it is called, so a WaitEvent that let its effect stand would
// leave the cursor visible.
TEST_F(EventTest, WaitEventKeepsAHiddenCursorHidden) {
  HideCursor(tk);
  tk.hooks.placeCursor = [](Toolkit& t, Control&) { ShowCursor(t); };
  static char controlStandIn;
  // The list head owns what it points to, but this is the address of a static char. It has to be
  // released after the wait, or it would be deleted.
  ControlListHead(tk).reset(reinterpret_cast<Control*>(&controlStandIn));
  vc.PushKey('k');
  Wait();
  ControlListHead(tk).release();
  EXPECT_FALSE(CursorShown(tk));
}

// A help key is passed to the hook and its event cleared. The whole code is compared: F1 plus
// 0x100 returns false, keeps its kind and adds no call.
TEST_F(EventTest, HelpKeysGoToTheHelpHook) {
  std::vector<std::pair<std::uint16_t, std::string>> calls;
  tk.help = [&](Toolkit&, std::uint16_t key, std::string_view topic, int) { calls.emplace_back(key, topic); };
  for (const std::uint16_t key : {kKeyF1, kKeyAltF1, kKeyShiftF1}) {
    Event ev = Event::Key(key);
    EXPECT_TRUE(HelpKey(tk, ev, "Eingabe"));
    EXPECT_EQ(ev.kind, evNone);
  }
  Event other = Event::Key(kKeyF1 + 0x100);
  EXPECT_FALSE(HelpKey(tk, other, "Eingabe"));
  EXPECT_EQ(other.kind, evKey);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].first, kKeyAltF1);
  EXPECT_EQ(calls[2].second, "Eingabe");
}

// Hides add up, so after two of them one show is not enough. Surplus shows do not: after an extra
// one, a single hide still hides the pointer.
TEST_F(EventTest, MouseCountersNest) {
  EXPECT_FALSE(MouseShown(tk));
  ShowMouse(tk);
  EXPECT_TRUE(MouseShown(tk));
  HideMouse(tk);
  HideMouse(tk);
  ShowMouse(tk);
  EXPECT_FALSE(MouseShown(tk));
  ShowMouse(tk);
  EXPECT_TRUE(MouseShown(tk));
  // An unbalanced show leaves it as it is.
  ShowMouse(tk);
  EXPECT_TRUE(MouseShown(tk));
  HideMouse(tk);
  EXPECT_FALSE(MouseShown(tk));
}

// The first eight kinds are consumed by the dispatch and become evNone; the last four stay for the
// caller. LastEvent has to follow the reset, and the attribute must come back as the caller set
// it.
TEST_F(EventTest, DispatchRestoresTheAttributeAndResetsConsumedKinds) {
  const std::vector<std::pair<EventKind, EventKind>> kinds = {
      {evListScroll, evNone},  {evListSelect, evNone}, {evInputClick, evNone}, {evCheckToggle, evNone},
      {evButton, evNone},      {evFileScroll, evNone}, {evFileSelect, evNone}, {evFileDir, evNone},
      {evListChosen, evListChosen}, {evInputDone, evInputDone}, {evMenu, evMenu}, {evMouse, evMouse}};
  for (const auto& [in, out] : kinds) {
    SetTextAttr(tk, 0x3F);
    Event ev;
    ev.kind = in;
    DispatchEvent(tk, ev);
    EXPECT_EQ(ev.kind, out) << int(in);
    EXPECT_EQ(TextAttr(tk), 0x3F);
    EXPECT_EQ(LastEvent(tk).kind, out);
  }
}

// The seam for controls, menus and key hints: each hook is called at its
// point of the routing, with the coordinates it expects.
class HookTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    tk.hooks.menuKey = [this](Toolkit&, MenuBar&, Event& ev) {
      calls.push_back("menuKey");
      if (ev.code == kKeyAltS) {
        ev = Event{};
        ev.kind = evMenu;
        ev.menu = 2;
        ev.item = 3;
      }
    };
    // The menu bar is asked before the mouse event is built, so ev must still be evNone.
    tk.hooks.menuMouse = [this](Toolkit&, MenuBar&, Event& ev) {
      calls.push_back("menuMouse");
      EXPECT_EQ(ev.kind, evNone);
    };
    tk.hooks.controlKey = [this](Toolkit&, Control&, Event& ev) {
      calls.push_back("controlKey");
      if (ev.code == kKeyReturn) {
        ev = Event{};
        ev.kind = evInputDone;
      }
    };
    tk.hooks.controlMouse = [this](Toolkit&, Control&, Event& ev) {
      calls.push_back("controlMouse " + std::to_string(ev.x) + "," + std::to_string(ev.y));
    };
    tk.hooks.controlDispatch = [this](Toolkit&, Control&, Event& ev) {
      calls.push_back("controlDispatch " + std::to_string(ev.kind));
      if (ev.kind == evKey) ev.kind = evNone;
    };
    tk.hooks.keyHintCode = [this](Toolkit&, const KeyHint&, int x) {
      calls.push_back("keyHint " + std::to_string(x));
      return static_cast<std::uint16_t>(27);
    };
  }
  // Menu bar, controls and hints are all the address of one char. That suffices because the hooks
  // record their call and never look at the object.
  static MenuBar* Bar() { return reinterpret_cast<MenuBar*>(&standIn); }
  static Control* Controls() { return reinterpret_cast<Control*>(&standIn); }
  static KeyHint* Hints() { return reinterpret_cast<KeyHint*>(&standIn); }
  // The windows own their controls and hints, so the fake pointers must be released before the
  // windows are destroyed. menuBar is a plain pointer and needs just clearing.
  void TearDown() override {
    tk.menuBar = nullptr;
    for (auto& w : tk.ActivePageState().windows) {
      w->controls.release();
      w->keyHints.release();
    }
  }
  static inline char standIn = 0;
  std::vector<std::string> calls;
};

// Alt+S stops at menuKey, which makes it a menu event, and Return stops at controlKey. 'a' passes
// both hooks unchanged and reaches the control again through DispatchEvent, as kind 1, evKey.
TEST_F(HookTest, KeysGoToTheMenuBarThenToTheFocusedControl) {
  Window* w = CreateWindow(tk, 10, 5, 30, 12, 15, 1, "");
  w->controls.reset(Controls());
  tk.menuBar = Bar();
  vc.PushKeys({kKeyAltS, kKeyReturn, 'a'});
  Event ev = Poll();
  EXPECT_EQ(ev.kind, evMenu);
  EXPECT_EQ(ev.item, 3);
  ev = Poll();
  EXPECT_EQ(ev.kind, evInputDone);
  ev = Poll();
  EXPECT_EQ(ev.kind, evKey);
  DispatchEvent(tk, ev);
  EXPECT_EQ(ev.kind, evNone);
  EXPECT_EQ(calls, (std::vector<std::string>{"menuKey", "menuKey", "controlKey", "menuKey", "controlKey",
                                             "controlDispatch 1"}));
}

TEST_F(HookTest, ClicksReachTheMenuBarAndTheControlsInWindowCoordinates) {
  Window* w = CreateWindow(tk, 10, 5, 30, 12, 15, 1, "");
  w->controls.reset(Controls());
  tk.menuBar = Bar();
  vc.Click(14, 8);
  const Event ev = Poll();
  EXPECT_EQ(ev.kind, evMouse);
  EXPECT_EQ(calls, (std::vector<std::string>{"menuMouse", "controlMouse 4,3"}));
}

// The first click calls no hook, as the window has no hints yet. The hook is given the screen
// column 33, not a window column, and its 27 arrives in ch.
TEST_F(HookTest, AClickOnTheKeyHintRowBecomesTheHintsKey) {
  Window* w = CreateWindow(tk, 10, 5, 30, 12, 15, 1, "");
  vc.Click(33, 24);
  Event ev = Poll();
  EXPECT_EQ(ev.kind, evMouse);  // no hints: a plain click
  w->keyHints.reset(Hints());
  vc.Click(33, 24);
  ev = Poll();
  EXPECT_EQ(ev.kind, evKey);
  EXPECT_EQ(ev.code, kKeyEsc);
  EXPECT_EQ(ev.ch, 27);
  EXPECT_EQ(calls, (std::vector<std::string>{"keyHint 33"}));
  EXPECT_EQ(vc.Mouse().buttons, 0);
}

// TearDown releases the pointers held by windows, not this one, so the test releases it itself.
TEST_F(HookTest, DesktopControlsAreUsedWithoutAWindow) {
  tk.ActivePageState().desktopControls.reset(Controls());
  vc.PushKey('a');
  Poll();
  tk.ActivePageState().desktopControls.release();
  EXPECT_EQ(calls, (std::vector<std::string>{"controlKey"}));
}

}  // namespace
}  // namespace kw
