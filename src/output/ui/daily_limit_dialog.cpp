/*
 * Asks for the longest driving time of a day and keeps it in half hours. The limit is shown as a
 * clock time, and the typed text goes back through DailyDrivingLimitFromText, which alone decides
 * what is valid. The caller's value is written only after that check; a refused text leaves both
 * the value and the dialog as they are, apart from a message.
 */
#include "output/ui/daily_limit_dialog.h"

#include "settings/window_slots.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"

namespace kw {

namespace {

constexpr std::int32_t kShortestDay = 4;  // 2 hours
constexpr std::int32_t kLongestDay = 24;  // 12 hours

// kTake has no row of its own; it is the answer DialogAnswer is given for accepting.
enum class Choice { kHelp, kTake, kCancel };

}  // namespace

std::optional<std::uint8_t> DailyDrivingLimitFromText(std::string_view text) {
  // Taken in 32 bits: a large number is refused, not wrapped into the range.
  const std::int32_t halfHours = ClockToMinutes(text) / 30;
  // The range is tested after the division: "1:59" is 119 minutes, gives 3 and is refused, while
  // "12:29" is 749 minutes, gives 24 and counts as 12 hours.
  if (halfHours < kShortestDay || halfHours > kLongestDay) return std::nullopt;
  return static_cast<std::uint8_t>(halfHours);
}

bool EditDailyDrivingLimit(Toolkit& tk, std::uint8_t& limit) {
  // The position is never remembered: the dialog always opens at its slot's
  // default.
  const WindowSlotRow& slot = SlotRow(WindowSlot::kOvernightStay);
  const int x = slot.column->For(MaxRow(tk));
  const int y = slot.row->For(MaxRow(tk));
  OpenWindow(tk, x, y, x + 30, y + 3, palette::kDialog, u8"Übernachtung ändern"_cp);
  const CommandRows<Choice> rows{{HelpRow(Choice::kHelp), CancelRow(Choice::kCancel)}};
  rows.AddHints(tk);
  const CommandTable<Choice> commands = rows.Table();
  SetColors(tk, palette::kDialog);
  WriteAt(tk, 1, 1, "Tagesfahrzeit: ");
  // Digits and the colon only, so no minus sign can be typed.
  Charset clock;
  for (int c = '0'; c <= '9'; ++c) clock.set(static_cast<std::size_t>(c));
  clock.set(':');
  SetColors(tk, palette::kInputField);
  GotoXY(tk, 16, 1);
  // The field starts with the present limit: 20 half hours are 600 minutes.
  Control* line = NewInputLine(tk, 6, 5, clock, MinutesToClock(limit * 30));

  // Empty while the dialog is open; settle passes it on, and the loop ends once it holds true or
  // false.
  std::optional<bool> accepted;
  // A time outside the range keeps the dialog open and says so.
  const auto take = [&] {
    if (const auto h = DailyDrivingLimitFromText(line->Input().text)) {
      limit = *h;
      accepted = true;
      return;
    }
    SetColors(tk, palette::kDialog);
    WriteAt(tk, 1, 3, "Nur 2 bis 12 Stunden erlaubt");
  };
  RunModal<bool>(tk, {.help = [] { return HelpContext{"Tagesfahrzeit", 0}; },
                      .handle =
                          [&](Event& ev) {
                            const std::optional<Choice> choice =
                                DialogAnswer(commands, ev, Choice::kTake, Choice::kCancel);
                            if (!choice) return EventUse::kPass;
                            if (*choice == Choice::kTake) take();
                            else accepted = false;
                            return EventUse::kTaken;
                          },
                      .settle = [&] { return accepted; }});
  DropControl(tk);
  CloseWindow(tk);
  return *accepted;
}

}  // namespace kw
