// A bench for the program's screens on the virtual console: a toolkit set up
// as after start-up, the program state with a map loaded (a small one written
// for the test, or the bundled map of the build), and snapshots of the screen
// taken whenever a script presses a help key, so a test can look at a screen
// while it is still running.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "map/map_file.h"
#include "platform/file.h"
#include "text/cp437.h"
#include "settings/settings.h"
#include "program/program_state.h"
#include "program/startup.h"
#include "shell/screen_state.h"
#include "support/temp_dir.h"
#include "support/test_map.h"
#include "ui/event.h"
#include "support/ui_harness.h"
#include "ui/screen.h"
#include "shell/program_services.h"
#include "ui/keys.h"

namespace kw::test {

// The screen as one help key found it.
struct Snapshot {
  std::uint16_t key = 0;
  std::string topic;
  int section = 0;  // keyboard-overview section (Shift+F1)
  std::vector<std::string> rows;             // UTF-8
  std::vector<std::vector<std::uint8_t>> attrs;
  int cursorX = 0, cursorY = 0;  // the text cursor on the displayed page
  bool cursorShown = false;

  const std::string& Row(int y) const { return rows[static_cast<std::size_t>(y)]; }
  std::uint8_t Attr(int x, int y) const {
    return attrs[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  }
  // Cells x .. x+n-1 of row y (UTF-8; every cell one character).
  std::string Cells(int x, int y, int n) const {
    std::u32string u = Decode(Row(y));
    std::u32string part = u.substr(static_cast<std::size_t>(x), static_cast<std::size_t>(n));
    return Encode(part);
  }
  // The row that contains `text`, or -1.
  int FindRow(std::string_view text) const {
    for (std::size_t y = 0; y < rows.size(); ++y)
      if (rows[y].find(text) != std::string::npos) return static_cast<int>(y);
    return -1;
  }
  bool Shows(std::string_view text) const { return FindRow(text) >= 0; }

  static std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
      const auto c = static_cast<unsigned char>(s[i]);
      char32_t cp = c;
      int extra = 0;
      if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
      else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
      else if (c >= 0xC0) { cp = c & 0x1F; extra = 1; }
      ++i;
      for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
      out.push_back(cp);
    }
    return out;
  }
  static std::string Encode(const std::u32string& u) {
    std::string out;
    for (char32_t cp : u) {
      if (cp < 0x80) out.push_back(static_cast<char>(cp));
      else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
      } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
      }
    }
    return out;
  }
};

// The text of a UTF-8 literal as the screen shows it (through CP437 and back),
// so a test compares like with like.
inline std::string Screen(std::u8string_view text) {
  return Cp437ToUtf8Bytes(Utf8ToCp437(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())));
}

class ScreenTest : public ::testing::Test {
 protected:
  explicit ScreenTest(int columns = 80, int rows = 25) : h(columns, rows) {
    state = std::make_unique<ProgramState>();
    DefaultSettings(state->settings);
    DefaultWindowLayout(state->settings.windows, rows);
    h.tk().help = [this](Toolkit&, std::uint16_t key, std::string_view topic, int section) {
      Snap(key, topic, section);
    };
  }

  ~ScreenTest() override {
    if (state) {
      FreeMapTables(state->map);
      CloseMapFile(state->map);
    }
  }

  // Writes `places` as this test's map and loads it.
  void LoadMap(const std::vector<MapWriterPlace>& places) {
    OpenMap(WriteTestMap(dir, "testmap", places));
  }

  // The bundled map that the build generates, with its substitution file
  // (and its coordinates when asked for), copied into this test's directory:
  // an open map is locked against other writers, and tests run side by side.
  void LoadBundledMap(bool withCoordinates = false) {
    const char* build = std::getenv("KW_BUILD_DIR");
    const std::string base = std::string(build != nullptr ? build : KW_BUILD_DIR_PATH) + "/data/kwdata";
    std::vector<const char*> extensions = {".MAP", ".CHG"};
    if (withCoordinates) extensions.push_back(".GEO");
    for (const char* ext : extensions) {
      std::ifstream in(base + ext, std::ios::binary);
      ASSERT_TRUE(in) << base << ext;
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ASSERT_TRUE(dir.WriteFile(std::string("kwdata") + ext, bytes));
    }
    OpenMap(dir.Path("kwdata"));
  }

  void OpenMap(const std::string& base) {
    state->mapBaseName = base;
    ASSERT_EQ(OpenMapFile(state->map, base), MapOpenStatus::kOk) << base;
    LoadMapIndex(state->map);
    OpenSubstitutionFile(*state, base, nullptr);
  }

  // A further piece of script, fed in when a snapshot has been taken on an
  // empty script.
  // Keys always overtake queued clicks on the console, so a script that
  // clicks and then types is split into stages. While stages are left, a
  // screen waiting on an empty script gets F1, which takes the snapshot that
  // feeds the next stage.
  void Then(std::function<void()> stage) {
    stages.push_back(std::move(stage));
    h.console().exhaustedKey = kKeyF1;
  }

  void Snap(std::uint16_t key, std::string_view topic, int section = 0) {
    Snapshot s;
    s.key = key;
    s.topic = Cp437ToUtf8Bytes(topic);
    s.section = section;
    const int rows = h.console().Rows();
    const int columns = h.console().Columns();
    for (int y = 0; y < rows; ++y) {
      s.rows.push_back(h.Row(y));
      std::vector<std::uint8_t> a;
      for (int x = 0; x < columns; ++x) a.push_back(h.AttrAt(x, y));
      s.attrs.push_back(std::move(a));
    }
    s.cursorX = h.console().CursorColumn();
    s.cursorY = h.console().CursorRow();
    s.cursorShown = !h.console().CursorHidden();
    snaps.push_back(std::move(s));
    // A stage follows only a snapshot taken on an empty script.
    if (!stages.empty() && !h.console().KeyWaiting() && !h.console().MouseWaiting()) {
      std::function<void()> stage = std::move(stages.front());
      stages.pop_front();
      stage();
    }
    // A screen that never takes F1 as a help key must not loop for ever.
    const bool more = !stages.empty() && h.console().ExhaustedWaits() < 1000;
    h.console().exhaustedKey = more ? kKeyF1 : kKeyEsc;
  }

  // The n-th snapshot (from 0); fails the test when there are fewer.
  const Snapshot& Snap(std::size_t n) {
    static const Snapshot empty;
    EXPECT_LT(n, snaps.size()) << "missing snapshot";
    return n < snaps.size() ? snaps[n] : empty;
  }

  UiHarness h;
  TempDir dir;
  std::unique_ptr<ProgramState> state;
  ScreenState screen;
  // The windows the screens reach; each test fills in what it needs.
  ProgramServices services;
  std::vector<Snapshot> snaps;
  std::deque<std::function<void()>> stages;
};

}  // namespace kw::test
