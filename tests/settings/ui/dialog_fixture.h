// A bench for the settings dialogs on the virtual console: the settings with
// their defaults, a settings directory of the test's own, and the screen as
// each help key found it (with the speeds and cost factors of that moment).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings.h"
#include "support/temp_dir.h"
#include "text/cp437.h"
#include "support/ui_harness.h"
#include "ui/keys.h"

namespace kw::test {

struct DialogSnap {
  std::uint16_t key = 0;
  std::string topic;
  int section = 0;
  std::vector<std::string> rows;  // UTF-8
  std::vector<std::vector<std::uint8_t>> attrs;
  SpeedTable speeds;
  CostFactors costs;

  // Cells x .. x+n-1 of row y (every cell one character).
  std::string Cells(int x, int y, int n) const {
    std::u32string u = Decode(rows[static_cast<std::size_t>(y)]);
    return Encode(u.substr(static_cast<std::size_t>(x), static_cast<std::size_t>(n)));
  }
  std::uint8_t Attr(int x, int y) const {
    return attrs[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  }
  bool Shows(std::string_view text) const {
    for (const std::string& r : rows)
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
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
    for (char32_t cp : u) AppendUtf8(out, cp);
    return out;
  }
};

class SettingsDialogTest : public ::testing::Test {
 protected:
  SettingsDialogTest() {
    DefaultSettings(settings);
    DefaultWindowLayout(settings.windows, 25);
    h.tk().help = [this](Toolkit&, std::uint16_t key, std::string_view topic, int section) {
      DialogSnap s{key, Cp437ToUtf8Bytes(topic), section, {}, {}, settings.speeds, settings.costs};
      for (int y = 0; y < 25; ++y) {
        s.rows.push_back(h.Row(y));
        s.attrs.emplace_back();
        for (int x = 0; x < 80; ++x) s.attrs.back().push_back(h.AttrAt(x, y));
      }
      snaps.push_back(s);
    };
  }

  const DialogSnap& Snap(std::size_t i) const {
    static const DialogSnap none;
    EXPECT_LT(i, snaps.size());
    return i < snaps.size() ? snaps[i] : none;
  }

  UiHarness h;
  TempDir dir;
  Settings settings;
  std::string lastFile;
  std::vector<DialogSnap> snaps;
};

// The text as the screen shows it: through CP437 and back.
inline std::string OnScreen(std::u8string_view text) {
  return Cp437ToUtf8Bytes(Utf8ToCp437(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())));
}

inline std::string Bytes(std::span<const std::uint8_t> b) { return std::string(b.begin(), b.end()); }

}  // namespace kw::test
