// The dialog "Übernachtung ändern": the longest driving time of one day,
// after which the itinerary inserts an overnight stay.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kw {

struct Toolkit;

// The daily driving limit a typed text stands for, in half hours: a clock
// ("10:00") or plain minutes ("135"), truncated to whole half hours; nothing
// unless it lies from 2 to 12 hours.
std::optional<std::uint8_t> DailyDrivingLimitFromText(std::string_view text);

// Edits the limit (half hours); it changes only when a valid time is
// accepted with Return. Returns true then.
bool EditDailyDrivingLimit(Toolkit& tk, std::uint8_t& limit);

}  // namespace kw
