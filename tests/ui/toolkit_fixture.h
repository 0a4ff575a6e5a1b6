// A toolkit on a virtual 80 x 25 console, set up as after the program's
// start-up (level -15 checks are fatal). Fatal messages go to standard error
// as UTF-8 lines, so death tests can match them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "text/cp437.h"
#include "ui/errors.h"
#include "ui/screen.h"
#include "ui/virtual/virtual_console.h"

namespace kw::testing {

class ToolkitTest : public ::testing::Test {
 protected:
  explicit ToolkitTest(int columns = 80, int rows = 25) : vc(columns, rows), tk(vc) {}

  void SetUp() override {
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    InitToolkit(tk);
    tk.errorThreshold = kLevelFatal;
    tk.fatal.line = [](std::string_view s, std::uint8_t) {
      const std::string line = Cp437ToUtf8Bytes(s) + "\n";
      std::fputs(line.c_str(), stderr);
    };
    tk.fatal.waitKey = [] { std::fputs("<key>\n", stderr); };
  }

  // Cells x .. x+n-1 of row y as UTF-8.
  std::string Cells(int x, int y, int n) const {
    std::string out;
    for (int i = 0; i < n; ++i) AppendUtf8(out, kCp437ToUnicode[vc.CharAt(x + i, y)]);
    return out;
  }

  VirtualConsole vc;
  Toolkit tk;
};

}  // namespace kw::testing
