// The check every set of cost factors passes before the program takes it
// over, from the cost dialog, from a ".KOS" file or from a configuration:
// a negative factor would make connections cheaper the longer they are, and
// a huge one would carry route costs past the search's 32-bit range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "text/cp437.h"

namespace kw {

enum class CostCheck : std::uint8_t {
  kValid,
  kNegative,  // a factor below 0
  kTooLarge,  // route costs could pass the search's range
};

// Kilometres of a route that must still fit the search's cost range at the
// worst case: 1 km/h, the largest consumption, and time, distance and cost
// each weighted 100 %.
inline constexpr double kCheckedRouteKm = 10000.0;
// The largest cost the search keeps (its cost range; the values above mark
// places not reached yet).
inline constexpr double kCheckedCostLimit = 2147483645.0;

// The cost weight of one length unit (1/100 km) at the worst case named
// above; every connection the search prices weighs at most this much.
double WorstCostWeight(const CostFactors& factors);

CostCheck CheckCostFactors(const CostFactors& factors);

// The messages of a refused set (code page 437); empty for kValid.
inline constexpr std::string_view kMsgCostNegative = "Fehler!  Kostenfaktor negativ";
inline constexpr std::string_view kMsgCostTooLarge = u8"Fehler!  Kostenfaktor zu groß"_cp;
std::string_view CostCheckMessage(CostCheck check);
// The message with the name of the file the factors came from (its last
// path component): "Fehler!  Kostenfaktor negativ in KW.KOS".
std::string CostRefusedMessage(CostCheck check, std::string_view fileName);

}  // namespace kw
