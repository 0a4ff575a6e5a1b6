// The itinerary line: every entry of the display list becomes one or two text
// lines made of the columns of the column table, each at its position and in
// its style.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "output/itinerary.h"
#include "output/output.h"
#include "settings/settings.h"

namespace kw {

enum ColumnKind : std::uint8_t {
  kColumnPlace = 0,
  kColumnTotalKm = 1,
  kColumnTotalTime = 2,
  kColumnRoad = 3,
  kColumnLegKm = 4,
  kColumnLegTime = 5,
  kColumnLegSpeed = 6,
  kColumnDirection = 7,
};

enum ColumnStyle : std::uint8_t {
  kStylePlain = 0,
  kStyleBold = 1,
  kStyleUnderlined = 2,
  kStyleBoldUnderlined = 3,
};

inline constexpr std::size_t kColumnKindCount = 8;

// Name of each kind in the column editor and the width of its box there.
struct ColumnKindInfo {
  std::string_view label;
  int width;
  // Column title on the route screen; the place column shows WeightsText instead.
  std::string_view header;
};
extern const std::array<ColumnKindInfo, kColumnKindCount> ColumnKinds;

// Whether an entry of the column table is shown.
bool ColumnShown(const ColumnEntry& column);
// Whether any shown column lies on the second line of an entry.
bool TwoLineLayout(const ColumnTable& columns);
// Width of shown column i (0-based): up to the next shown column on the
// same line, or up to column 79.
int ColumnWidth(const ColumnTable& columns, std::size_t i);

// Total or leg distance in 1/100 km as the columns write it.
std::string DistanceText(std::int32_t distance, bool precision100m);

// Texts of the leg columns for a place entry; empty where the leg has no value.
std::string LegDistanceText(const ItineraryEntry& entry, bool precision100m);
std::string LegTimeText(const ItineraryEntry& entry);
std::string LegSpeedText(const ItineraryEntry& entry);

// What the line layout needs besides the entry.
struct LineContext {
  const ColumnTable& columns;
  const OutputOptions& options;
  const PrinterCodes& printer;
  const PlaceReader& places;
};

// Writes one display list entry; row counts output rows and rises by the
// rows written.
void WriteItineraryEntry(Output& out, const ItineraryEntry& entry, int& row, const LineContext& context);

}  // namespace kw
