// Help files for the tests, compiled from small page sources in the source
// format, and a console that keeps the screen of every wait for input.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kwhelp/help_source.h"
#include "support/temp_dir.h"
#include "text/cp437.h"
#include "ui/virtual/virtual_console.h"

namespace kw::test {

// Compiles `source` (UTF-8) without the layout and link checks and writes
// dir/base.IDX and dir/base.HLP; returns the base path.
inline std::string MakeHelpFiles(const TempDir& dir, std::string_view base, std::string_view source) {
  std::vector<HelpSourcePage> pages;
  std::vector<HelpDiagnostic> faults;
  ParseHelpSource("test.txt", source, pages, faults);
  for (const HelpDiagnostic& d : faults) ADD_FAILURE() << d.Text();
  HelpFilesBytes files;
  EXPECT_TRUE(CompileHelpPages(pages, files, faults));
  EXPECT_TRUE(dir.WriteFile(std::string(base) + ".IDX", files.index));
  EXPECT_TRUE(dir.WriteFile(std::string(base) + ".HLP", files.pages));
  return dir.Path(base);
}

inline std::string AsString(std::u8string_view s) { return std::string(reinterpret_cast<const char*>(s.data()), s.size()); }

// The displayed page at one moment.
struct Snapshot {
  std::vector<std::string> rows;  // UTF-8
  std::vector<std::string> cells; // per row, the CP437 characters
  std::vector<std::vector<std::uint8_t>> attrs;
  bool cursorShown = false;  // the text cursor, and where it stands
  int cursorX = 0, cursorY = 0;

  const std::string& Row(int y) const { return rows[static_cast<std::size_t>(y)]; }
  std::string Cells(int x, int y, int n) const {
    return Cp437ToUtf8Bytes(cells[static_cast<std::size_t>(y)].substr(static_cast<std::size_t>(x), static_cast<std::size_t>(n)));
  }
  std::uint8_t Attr(int x, int y) const { return attrs[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; }
  // The window title on row y (the text between the frame's blanks).
  bool HasTitle(int y, std::string_view title) const {
    return Row(y).find(" " + std::string(title) + " ") != std::string::npos;
  }
};

class SnapConsole : public VirtualConsole {
 public:
  using VirtualConsole::VirtualConsole;

  Snapshot Take() const {
    Snapshot s;
    for (int y = 0; y < Rows(); ++y) {
      s.rows.push_back(Row(y));
      std::string cp;
      std::vector<std::uint8_t> a;
      for (int x = 0; x < Columns(); ++x) {
        cp.push_back(static_cast<char>(CharAt(x, y)));
        a.push_back(AttrAt(x, y));
      }
      s.cells.push_back(cp);
      s.attrs.push_back(a);
    }
    s.cursorShown = !CursorHidden();
    s.cursorX = CursorColumn();
    s.cursorY = CursorRow();
    return s;
  }

  // The screens the program waited on with no input left.
  std::vector<Snapshot> idle;
  // Input given one step at each such wait, in order; with no step left the
  // console answers as the plain virtual console does (Esc). Keys overtake
  // clicks that wait in the same queue, so each click is a step of its own.
  std::deque<std::function<void(SnapConsole&)>> steps;

  void WaitDevice(int timeout_ms) override {
    if (timeout_ms < 0) {
      idle.push_back(Take());
      if (!steps.empty()) {
        const auto step = std::move(steps.front());
        steps.pop_front();
        step(*this);
        return;
      }
    }
    VirtualConsole::WaitDevice(timeout_ms);
  }
};

// Steps for SnapConsole.
inline std::function<void(SnapConsole&)> ClickStep(int x, int y) {
  return [x, y](SnapConsole& c) { c.Click(x, y); };
}
inline std::function<void(SnapConsole&)> KeyStep(std::uint16_t code) {
  return [code](SnapConsole& c) { c.PushKey(code); };
}

}  // namespace kw::test
