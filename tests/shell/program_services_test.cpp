// The toolkit's help hook routed to the program services, and the quit
// question asked through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/program_services.h"
#include "shell/route_input_screen.h"
#include "support/ui_harness.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modal.h"

namespace kw {
namespace {

// All three services write into one list, so the final comparison checks the order and the
// arguments as well as the number of calls.
TEST(RouteHelpToServices, EachHelpKeyReachesItsService) {
  UiHarness h;
  std::vector<std::string> calls;
  ProgramServices services;
  services.helpPage = [&](std::string_view topic) { calls.push_back("page " + std::string(topic)); };
  services.lastHelpPage = [&] { calls.push_back("last"); };
  services.keyboardOverview = [&](int section) { calls.push_back("overview " + std::to_string(section)); };
  RouteHelpToServices(h.tk(), services);
  for (const std::uint16_t key : {kKeyF1, kKeyAltF1, kKeyShiftF1}) {
    // The event is built anew for each key, since HelpKey uses it up and leaves its kind at
    // evNone.
    Event ev = Event::Key(key);
    EXPECT_TRUE(HelpKey(h.tk(), ev, "Startort", overview::kRouteInput));
  }
  // A window without an overview section gives none.
  Event ev = Event::Key(kKeyShiftF1);
  // Section 0 must add no entry to the calls, so the list still ends with the "overview 1" that
  // overview::kRouteInput gave.
  HelpKey(h.tk(), ev, "Ortsliste", 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"page Startort", "last", "overview 1"}));
}

// A key without a service still counts as handled: HelpKey returns true and clears the event, so
// nothing after it acts on the key.
TEST(RouteHelpToServices, MissingServicesMakeTheKeysDoNothing) {
  UiHarness h;
  const ProgramServices none;
  RouteHelpToServices(h.tk(), none);
  for (const std::uint16_t key : {kKeyF1, kKeyAltF1, kKeyShiftF1}) {
    Event ev = Event::Key(key);
    EXPECT_TRUE(HelpKey(h.tk(), ev, "Startort", overview::kRouteInput));
    EXPECT_EQ(ev.kind, evNone);
  }
}

// The result is the reverse of the answer, and an unset confirmQuit counts as a yes.
TEST(QuitDeclined, OnlyAnAnsweredQuestionDeclines) {
  ProgramServices services;
  EXPECT_FALSE(QuitDeclined(services)) << "without the question the end is confirmed";
  services.confirmQuit = [] { return false; };
  EXPECT_TRUE(QuitDeclined(services));
  services.confirmQuit = [] { return true; };
  EXPECT_FALSE(QuitDeclined(services));
}

}  // namespace
}  // namespace kw
