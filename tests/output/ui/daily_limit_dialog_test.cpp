// The dialog "Übernachtung ändern": typed times as daily driving limits, and
// the dialog on the virtual console.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "output/ui/daily_limit_dialog.h"
#include "shell/screen_fixture.h"
#include "support/itinerary_lines.h"
#include "support/waiting_screen.h"
#include "ui/keys.h"

namespace kw::test {
namespace {

struct LimitCase {
  std::string text;
  int halfHours;  // -1: refused
};

TEST(DailyDrivingLimitText, TwoToTwelveHoursInHalfHours) {
  const std::vector<LimitCase> cases = {
      {"1:45", -1}, {"12:20", 24}, {"12:30", -1}, {"135", 4}, {"2:15", 4}, {"10:00", 20}, {" 2:00", 4},
      {"1:59", -1}, {"720", 24},   {"749", 24},   {"750", -1}, {"", -1},  {"0", -1},
      // 65660 minutes wrap to 124 in 16 bits (two hours); in 32 bits they are
      // far too long.
      {"65660", -1}, {"99:99", -1}};
  for (const LimitCase& c : cases) {
    const std::optional<std::uint8_t> limit = DailyDrivingLimitFromText(c.text);
    if (c.halfHours < 0) EXPECT_FALSE(limit.has_value()) << c.text;
    else EXPECT_EQ(limit, std::optional<std::uint8_t>(static_cast<std::uint8_t>(c.halfHours))) << c.text;
  }
}

class DailyLimitTest : public ScreenTest {
 protected:
  bool Edit() { return EditDailyDrivingLimit(h.tk(), limit); }
  void Replace(std::u8string_view text) { h.Keys({kKeyCtrlLeft}).Type(text); }
  std::uint8_t limit = kDefaultDailyDrivingLimit;
};

TEST_F(DailyLimitTest, ShowsTheLimitAsAClock) {
  h.Keys({kKeyF1, kKeyEsc});
  EXPECT_FALSE(Edit());
  ASSERT_EQ(snaps.size(), 1u);
  const Snapshot& s = snaps[0];
  EXPECT_EQ(s.topic, "Tagesfahrzeit");
  // Window (10, 8) .. (40, 11), white on cyan.
  EXPECT_NE(s.Row(7).find(Screen(u8" Übernachtung ändern ")), std::string::npos);
  EXPECT_EQ(s.Cells(11, 9, 21), "Tagesfahrzeit: 10:00 ");
  EXPECT_EQ(s.Attr(11, 9), 0x3F);
  EXPECT_EQ(s.Attr(26, 9), 0x1E);
  EXPECT_EQ(RTrim(s.Row(24)), " F1 Hilfe  Esc Abbruch");
  EXPECT_EQ(limit, kDefaultDailyDrivingLimit);
}

TEST_F(DailyLimitTest, RefusesTimesOutsideTwoToTwelveHours) {
  Replace(u8"1:45");
  h.Keys({kKeyReturn, kKeyF1});
  Replace(u8"12:20");
  h.Keys({kKeyReturn});
  EXPECT_TRUE(Edit());
  EXPECT_EQ(limit, 24);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(snaps[0].Cells(11, 11, 28), "Nur 2 bis 12 Stunden erlaubt");
  EXPECT_EQ(snaps[0].Attr(11, 11), 0x3F);
  EXPECT_FALSE(h.ScriptRanOut());
}

TEST_F(DailyLimitTest, PlainMinutesAndTheWaysToCancel) {
  Replace(u8"135");
  h.Keys({kKeyReturn});
  EXPECT_TRUE(Edit());
  EXPECT_EQ(limit, 4);
  // Esc in the line, a refused time then the close box (frame row 7).
  Replace(u8"8:00");
  h.Keys({kKeyEsc});
  EXPECT_FALSE(Edit());
  Replace(u8"65660");
  h.Keys({kKeyReturn});
  Then([this] { h.Click(11, 7); });
  EXPECT_FALSE(Edit());
  EXPECT_EQ(limit, 4);
}

// The dialog's shot with the text picture `text` and the cursor `cursor`:
// whatever its field and its message row say, the field is the same yellow
// input line and the hints are the same.
WaitingScreen DialogPicture(std::u8string_view text, std::string cursor) {
  return {Picture(text), R"(
ccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccc
cccccccccccccccccyyyyyycccccccccc
ccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccc
ccccccccccccccccccccccccccccccccc
)",
          Picture(u8R"(
 F1 Hilfe  Esc Abbruch
)"),
          R"(
ggggyyyyyygggggyyyyyyyy---------------------------------------------------------
)",
          std::move(cursor)};
}

TEST_F(DailyLimitTest, ThePictureOfTheDialogAndItsHints) {
  EXPECT_EQ(ScreenWhileWaiting(h, {9, 7, 33, 6}, [&] { Edit(); }), DialogPicture(u8R"(
╔[■]══ Übernachtung ändern ═════╗
║                               ║
║ Tagesfahrzeit: 10:00          ║
║                               ║
║                               ║
╚═══════════════════════════════╝
)", "31,9 17-17"));
}

TEST_F(DailyLimitTest, ThePictureOfARefusedTime) {
  Replace(u8"1:45");
  h.Keys({kKeyReturn});
  EXPECT_EQ(ScreenWhileWaiting(h, {9, 7, 33, 6}, [&] { Edit(); }), DialogPicture(u8R"(
╔[■]══ Übernachtung ändern ═════╗
║                               ║
║ Tagesfahrzeit: 1:45           ║
║                               ║
║ Nur 2 bis 12 Stunden erlaubt  ║
╚═══════════════════════════════╝
)", "30,9 17-17"));
}

}  // namespace
}  // namespace kw::test
