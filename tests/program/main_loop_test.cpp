#include "program/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kw {
namespace {

// One round of the loop: what the input screen returns, whether the search
// reaches the destination, whether the display screen quits.
struct Round {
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
      s.start = -1;
      return;
    }
    current = &rounds[next++];
    s.start = current->start;
    s.destination = current->destination;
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
  const Case cases[] = {
      {{{-1, 0, false, false}}, "I"},
      {{{-2, 0, false, false}, {-3, 0, false, false}, {-1, 0, false, false}}, "III"},
      {{{1, 2, true, false}, {1, 3, false, false}, {-1, 0, false, false}}, "IS1>2OIS1>3I"},
      // Quitting from the display screen ends the loop without another input screen.
      {{{4, 5, true, true}}, "IS4>5O"},
      {{{0, 2, true, true}}, "IS0>2O"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunScript(c.rounds), c.log);
}

}  // namespace
}  // namespace kw
