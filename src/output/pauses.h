// Pauses and overnight stays in the display list: each day of driving ends at
// the daily driving limit with an overnight stay, and each day gets the pauses
// that the pause table prescribes for its driving time.
#pragma once

#include <cstdint>
#include <string>

#include "output/itinerary.h"
#include "settings/settings.h"

namespace kw {

// Minutes to half hours, to the nearest; a quarter hour rounds up.
constexpr std::int32_t HalfHours(std::int32_t minutes) { return (minutes + 15) / 30; }

// Cuts the day segment segStart..segEnd (place entries of the display list)
// into days of at most `dailyLimit` half hours of driving and inserts the
// pauses of each day.
void InsertOvernightStays(Itinerary& it, ItineraryEntry* segStart, ItineraryEntry* segEnd,
                          const PauseTable& pauses, std::uint8_t dailyLimit);

// Inserts the pauses of the day dayStart..dayEnd. A pause of the table is
// left out where the pauses already standing at its place (just before or
// after it) are at least as long.
void InsertPauses(Itinerary& it, ItineraryEntry* dayStart, ItineraryEntry* dayEnd, const PauseTable& pauses);

// The line of a pause entry and of an overnight entry.
std::string PauseLineText(const ItineraryEntry& pause);
std::string OvernightLineText();

}  // namespace kw
