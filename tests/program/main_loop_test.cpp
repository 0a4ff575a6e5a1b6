#include "program/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kw {
namespace {

// One round of the loop: how the input screen ends and with which places,
// whether the search reaches the destination, whether the display screen
// quits.
struct Round {
  RouteInputOutcome outcome;
  int start;
  int destination;
  bool found;
  bool quitFromDisplay;
};

std::string RunScript(const std::vector<Round>& rounds) {
  ProgramState state;
  std::string log;
  std::size_t next = 0;
  const Round* current = nullptr;
  MainLoopScreens screens;
  screens.routeInput = [&](ProgramState& s) {
    log += "I";
    if (next >= rounds.size()) {
      ADD_FAILURE() << "the loop asked for more input than the script holds";
      return RouteInputOutcome::kQuit;
    }
    current = &rounds[next++];
    s.start = current->start;
    s.destination = current->destination;
    return current->outcome;
  };
  screens.routeSearch = [&](ProgramState& s) {
    log += "S" + std::to_string(s.start) + ">" + std::to_string(s.destination);
    return current->found;
  };
  screens.routeOutput = [&](ProgramState& s) {
    log += "O";
    s.quitRequested = current->quitFromDisplay;
  };
  RunMainLoop(state, screens);
  EXPECT_EQ(next, rounds.size()) << "every scripted round is used";
  return log;
}

TEST(MainLoop, RunsTheScreensInOrderUntilQuit) {
  struct Case {
    std::vector<Round> rounds;
    std::string log;
  };
  constexpr auto kRoute = RouteInputOutcome::kRoute;
  constexpr auto kQuit = RouteInputOutcome::kQuit;
  constexpr auto kModeChanged = RouteInputOutcome::kModeChanged;
  constexpr auto kShellReturned = RouteInputOutcome::kShellReturned;
  const Case cases[] = {
      {{{kQuit, 0, 0, false, false}}, "I"},
      {{{kModeChanged, 0, 0, false, false}, {kShellReturned, 0, 0, false, false}, {kQuit, 0, 0, false, false}},
       "III"},
      {{{kRoute, 1, 2, true, false}, {kRoute, 1, 3, false, false}, {kQuit, 0, 0, false, false}}, "IS1>2OIS1>3I"},
      // Quitting from the display screen ends the loop without another input screen.
      {{{kRoute, 4, 5, true, true}}, "IS4>5O"},
      {{{kRoute, 0, 2, true, true}}, "IS0>2O"},
      // Places left from an earlier round do not start a search on a quit.
      {{{kRoute, 1, 2, false, false}, {kQuit, 1, 2, true, false}}, "IS1>2I"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunScript(c.rounds), c.log);
}

}  // namespace
}  // namespace kw
