/*
 * Turns display list entries into the one or two output rows of the itinerary table.
 * WriteItineraryEntry walks the column table in order, takes each shown column's width from
 * ColumnWidth and its text from ColumnText, and lets WriteColumn send both to the screen, printer
 * or file. A position of 80 or more lies on the second row, so position / 80 gives the row and
 * position % 80 the place in it. Entries hold cumulative values, so the leg texts are differences
 * between an entry and the one LegEnd finds.
 */
#include "output/line_layout.h"

#include <algorithm>
#include <cmath>

#include "output/pauses.h"
#include "map/place_names.h"
#include "text/cp437.h"
#include "text/text.h"

namespace kw {

// The rows stand in the order of ColumnKind, so a kind's number is its index here.
const std::array<ColumnKindInfo, kColumnKindCount> ColumnKinds = {{
    {"Ortsname", 37, ""},
    {"km ges", 6, "  km"},
    {"min ges", 7, " h:min"},
    {u8"Straße"_cp, 13, ""},
    {"km", 6, "  km"},
    {"min", 7, " h:min"},
    {"km/h", 6, "km/h"},
    {"Richtung", 37, "Richtung"},
}};

// Positions 0 to 79 are the first row and 80 to 159 the second; anything beyond, or an unknown
// kind, counts as hidden.
bool ColumnShown(const ColumnEntry& column) {
  return column.position != kColumnHidden && column.position < 160 && column.kind < kColumnKindEmpty;
}

bool TwoLineLayout(const ColumnTable& columns) {
  for (const ColumnEntry& c : columns.entries)
    if (ColumnShown(c) && c.position >= 80) return true;
  return false;
}

// Position 38 followed by a shown column at 45 gives width 7; position 118 with nothing after it
// on its row gives 79 - 38 = 41.
int ColumnWidth(const ColumnTable& columns, std::size_t i) {
  const ColumnEntry& c = columns.entries[i];
  const int pos = c.position % 80;
  if (i + 1 >= ColumnTable::kCount) return 79 - pos;
  const ColumnEntry& n = columns.entries[i + 1];
  if (!ColumnShown(n) || n.position / 80 != c.position / 80) return std::max(0, 79 - pos);
  // Positions out of order would give a negative difference; they end as width 0.
  return std::max(0, n.position % 80 - pos);
}

// Without the 100 m precision, 12350 is 123.5 km and is written as 124, because lround rounds
// halves away from zero.
std::string DistanceText(std::int32_t distance, bool precision100m) {
  const double km = distance / 100.0;
  if (precision100m) return RealToStr(km, 6, 1) + "km";
  return LongToStrWidth(static_cast<std::int32_t>(std::lround(km)), 4) + "km";
}

namespace {

// The entry that ends the leg starting at `entry`: the next place, looking
// past one pause (and, for distances, past one overnight stay).
const ItineraryEntry* LegEnd(const ItineraryEntry& entry, bool pastOvernight) {
  const ItineraryEntry* n = entry.next;
  if (n == nullptr) return nullptr;
  if (n->IsPlace()) return n;
  // InsertOvernightStays subtracts the day's time from the places after a stay, so times on its
  // two sides can't be compared. Distances keep adding up across it.
  if (n->IsOvernight() && !pastOvernight) return nullptr;
  // Two markers in a row, or a marker at the end of the list, leave the leg without an end, and
  // its columns stay empty.
  if (n->next == nullptr || n->next->IsMarker()) return nullptr;
  return n->next;
}

}  // namespace

std::string LegDistanceText(const ItineraryEntry& entry, bool precision100m) {
  const ItineraryEntry* end = LegEnd(entry, true);
  if (end == nullptr) return {};
  return DistanceText(end->distance - entry.distance, precision100m);
}

std::string LegTimeText(const ItineraryEntry& entry) {
  const ItineraryEntry* end = LegEnd(entry, false);
  if (end == nullptr) return {};
  return MinutesToClock((end->time - entry.time) / 100);
}

std::string LegSpeedText(const ItineraryEntry& entry) {
  const ItineraryEntry* end = LegEnd(entry, false);
  if (end == nullptr) return {};
  std::int32_t driving = end->time - entry.time;
  // The arrival time after a pause includes the pause, so it is taken off to leave driving time.
  // LegEnd found an end, so entry.next is not null here.
  if (entry.next->IsPause()) driving -= entry.next->time;
  // A leg too short to take a time unit has no speed to show.
  if (driving <= 0) return {};
  // The hundredths cancel, leaving km per minute. For example, 9000 in distance over times 6000 to
  // 13500 with a pause of 1500 is 9000 / 6000 * 60 = 90 km/h.
  const double v = static_cast<double>(end->distance - entry.distance) / driving * 60.0;
  return LongToStrWidth(static_cast<std::int32_t>(std::lround(v)), 4) + "km/h";
}

namespace {

std::string ColumnText(std::uint8_t kind, const ItineraryEntry& e, const LineContext& ctx) {
  switch (kind) {
    case kColumnPlace: return ctx.places.ReadDisplayName(e.place).str();
    case kColumnTotalKm: return DistanceText(e.distance, ctx.options.precision100m);
    case kColumnTotalTime: return MinutesToClock(e.time / 100);
    case kColumnRoad: return e.road.str();
    case kColumnLegKm: return LegDistanceText(e, ctx.options.precision100m);
    case kColumnLegTime: return LegTimeText(e);
    case kColumnLegSpeed: return LegSpeedText(e);
    case kColumnDirection: return FindDirection(e, ctx.places).str();
    default: return {};
  }
}

// The width must not be negative: the cast to size_t would turn it into a huge count.
// WriteItineraryEntry clamps it to 0 or more.
std::string Padded(std::string_view text, int width) {
  std::string s(text.substr(0, static_cast<std::size_t>(width)));
  s.append(static_cast<std::size_t>(width) - s.size(), ' ');
  return s;
}

std::string Blanks(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

constexpr std::array<std::uint8_t, 4> kStyleColour = {0, 15, 1, 9};

void WriteColumn(Output& out, std::string_view text, int width, std::uint8_t style, const PrinterCodes& codes) {
  switch (out.mode) {
    case OutputMode::kScreen:
      // The bound on style keeps a value outside ColumnStyle from indexing past kStyleColour.
      if (style != kStylePlain && style < 4 && out.screen != nullptr) out.screen->SetTextColour(kStyleColour[style]);
      OutText(out, Padded(text, width));
      if (out.screen != nullptr) out.screen->SetTextColour(0);
      break;
    case OutputMode::kPrinter: {
      if (style == kStyleBold) OutText(out, codes.boldOn);
      if (style == kStyleUnderlined) OutText(out, codes.underlineOn);
      if (style == kStyleBoldUnderlined) {
        OutText(out, codes.underlineOn);
        OutText(out, codes.boldOn);
      }
      // The padding is written after the codes are switched off, so an underline ends with the
      // text instead of running on to the next column.
      const std::string_view cut = text.substr(0, static_cast<std::size_t>(width));
      OutText(out, cut);
      if (style == kStyleBold) OutText(out, codes.boldOff);
      if (style == kStyleUnderlined) OutText(out, codes.underlineOff);
      if (style == kStyleBoldUnderlined) {
        OutText(out, codes.underlineOff);
        OutText(out, codes.boldOff);
      }
      OutText(out, Blanks(width - static_cast<int>(cut.size())));
      break;
    }
    case OutputMode::kFile: OutText(out, Padded(text, width)); break;
  }
}

// Ends a screen row at column 78, leaving column 79 to the scroll arrows.
void FillScreenRow(Output& out) {
  if (out.mode != OutputMode::kScreen || out.screen == nullptr) return;
  const int column = out.screen->CursorColumn();
  // From column 70 this writes 8 blanks; at 78 it writes none.
  if (column < 79) OutText(out, Blanks(78 - column));
}

}  // namespace

void WriteItineraryEntry(Output& out, const ItineraryEntry& entry, int& row, const LineContext& ctx) {
  const bool twoLines = TwoLineLayout(ctx.columns);
  if (entry.IsMarker()) {
    const std::string text = entry.IsPause() ? PauseLineText(entry) : OvernightLineText();
    if (out.mode == OutputMode::kScreen) {
      if (out.screen != nullptr) out.screen->GotoXY(1, row + 1);
      OutText(out, text + Spaces(50));
      // On the screen a marker takes both rows of a two-line layout, the second one blank; on the
      // printer and in a file it is one line.
      if (twoLines) {
        if (out.screen != nullptr) out.screen->GotoXY(0, row + 2);
        OutText(out, Spaces(80));
        row += 2;
      } else {
        row += 1;
      }
    } else {
      OutText(out, text);
      OutLine(out, "");
      row += 1;
    }
    return;
  }

  // The cursor is placed only once per entry. The second row is reached through OutLine, which
  // moves to column 0 of the next row.
  if (out.mode == OutputMode::kScreen && out.screen != nullptr) out.screen->GotoXY(0, row + 1);
  // Output column of the line being written. In a table whose positions are
  // in order it is always the position of the next column; it keeps the
  // columns of a damaged table from running past column 79.
  int column = 0;
  const ColumnEntry& first = ctx.columns.entries[0];
  if (ColumnShown(first)) {
    if (first.position >= 80) {
      // Every shown column is on the second line: the first one stays empty.
      FillScreenRow(out);
      OutLine(out, "");
      row += 1;
    }
    column = first.position % 80;
    OutText(out, Blanks(column));
  }
  for (std::size_t i = 0; i < ColumnTable::kCount; ++i) {
    const ColumnEntry& c = ctx.columns.entries[i];
    if (!ColumnShown(c)) continue;
    const int width = std::min(ColumnWidth(ctx.columns, i), std::max(0, 79 - column));
    WriteColumn(out, ColumnText(c.kind, entry, ctx), width, c.style, ctx.printer);
    column += width;
    // The row changes just once, between a first-row column and a shown second-row one directly
    // after it. A next position of 95 then starts with 15 blanks.
    if (c.position < 80 && i + 1 < ColumnTable::kCount) {
      const ColumnEntry& n = ctx.columns.entries[i + 1];
      if (n.position >= 80 && n.position < 255 && ColumnShown(n)) {
        FillScreenRow(out);
        OutLine(out, "");
        row += 1;
        column = n.position - 80;
        if (n.position > 80) OutText(out, Blanks(column));
      }
    }
  }
  FillScreenRow(out);
  OutLine(out, "");
  row += 1;
}

}  // namespace kw
