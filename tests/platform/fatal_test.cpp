/*
 * Runs fatal stops in child processes and checks the exit code and printed text, with a handler
 * that returns and one that stops again, then checks how handlers are swapped.
 */
#include "platform/fatal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace kw {
namespace {

void ReturningHandler(std::string_view message, int code) {
  std::fprintf(stderr, "handler %d: %.*s\n", code, static_cast<int>(message.size()), message.data());
}

void NestingHandler(std::string_view message, int) {
  std::fprintf(stderr, "restoring screen\n");
  // The code 7 of this inner stop becomes the exit code, and the outer message is not printed.
  FatalStop(std::string("nested ") + std::string(message), 7);
}

TEST(FatalStopDeathTest, InstalledHandlerRunsFirstAndTheDefaultFollowsWhenItReturns) {
  // The child points standard output at standard error, because a death test matches standard
  // error alone.
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        SetFatalHandler(&ReturningHandler);
        FatalStop("Zeile 1\nZeile 2", 3);
      },
      ::testing::ExitedWithCode(3), "^handler 3: Zeile 1\nZeile 2\nZeile 1\nZeile 2\n$");
}

TEST(FatalStopDeathTest, AStopInsideTheHandlerEndsWithTheDefault) {
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        SetFatalHandler(&NestingHandler);
        FatalStop("Fehler", 1);
      },
      ::testing::ExitedWithCode(7), "^restoring screen\nnested Fehler\n$");
}

TEST(SetFatalHandler, ReturnsThePreviousHandler) {
  const FatalHandler before = SetFatalHandler(&ReturningHandler);
  EXPECT_EQ(SetFatalHandler(&NestingHandler), &ReturningHandler);
  // Puts the earlier handler back for later tests in this process.
  EXPECT_EQ(SetFatalHandler(before), &NestingHandler);
}

}  // namespace
}  // namespace kw
