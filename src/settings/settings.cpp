/*
 * Supplies the built-in value of each settings record and converts the records to and from their
 * fixed byte form. The defaults come from constant tables, except the window positions, which are
 * worked out from the number of screen rows. Each Encode has a Decode that walks the same offsets,
 * so a change to one side must be made to the other, or stored files are misread. The functions
 * share no mutable state and write only to the record or buffer passed in.
 */
#include "settings/settings.h"

#include <algorithm>

namespace kw {

namespace {

// Built-in speeds: five road classes of five kinds each (fast, normal, slow,
// in a village, in a town centre), then ferry, cycle path, footpath, closed.
constexpr std::array<std::uint8_t, SpeedTable::kFileSize> kDefaultSpeeds = {
    130, 110, 90, 70, 50,  // motorway
    110, 100, 80, 60, 40,  // expressway
    90,  70,  55, 40, 30,  // federal road
    70,  60,  45, 30, 20,  // country road
    60,  50,  35, 20, 10,  // minor road
    20,  0,   0,  0,
};

// In CostFactorIndex order: per km, per minute, fuel price, then consumption from 20 to 180 km/h
// in steps of 20. Index 7 is therefore 100 km/h, at 6 litres per 100 km.
constexpr std::array<double, CostFactors::kCount> kDefaultCosts = {
    0, 0, 1.5, 12, 9, 7, 6, 6, 8, 9, 10, 12,
};

// Default pauses as (due time in half hours, minutes) per row of driving
// time in half hours; rows not listed have none.
struct DefaultPauseRow {
  // Length of the driving day, 1 to 24; DefaultPauseTable subtracts 1 to get the row index.
  std::uint8_t halfHours;
  std::array<PauseSlot, PauseTable::kSlots> slots;  // {minutes, due}
};

// The row for 9 half hours, {10, 4} and {20, 7}, gives 10 minutes after 2 hours and 20 minutes
// after 3.5 hours. Slots left out of a row are zero, which means no pause.
constexpr std::array<DefaultPauseRow, 20> kDefaultPauses = {{
    {5, {{{5, 3}}}},
    {6, {{{10, 4}}}},
    {7, {{{15, 4}}}},
    {8, {{{20, 4}}}},
    {9, {{{10, 4}, {20, 7}}}},
    {10, {{{10, 4}, {25, 7}}}},
    {11, {{{15, 4}, {30, 8}}}},
    {12, {{{15, 4}, {45, 8}}}},
    {13, {{{10, 4}, {20, 7}, {35, 11}}}},
    {14, {{{15, 4}, {20, 8}, {45, 12}}}},
    {15, {{{15, 4}, {25, 8}, {45, 13}}}},
    {16, {{{15, 4}, {25, 8}, {60, 13}}}},
    {17, {{{10, 4}, {20, 8}, {60, 12}, {10, 17}}}},
    {18, {{{10, 4}, {20, 8}, {60, 12}, {15, 18}}}},
    {19, {{{10, 4}, {20, 8}, {60, 12}, {10, 17}, {10, 20}}}},
    {20, {{{10, 4}, {20, 8}, {60, 12}, {10, 17}, {15, 20}}}},
    {21, {{{10, 4}, {20, 8}, {60, 12}, {10, 18}, {20, 21}}}},
    {22, {{{10, 4}, {20, 8}, {60, 12}, {10, 18}, {30, 22}}}},
    {23, {{{10, 4}, {20, 8}, {60, 12}, {10, 18}, {40, 21}, {10, 25}}}},
    {24, {{{10, 4}, {20, 8}, {60, 12}, {10, 18}, {40, 21}, {20, 25}}}},
}};

// Writes capacity + 1 bytes: the length, the characters, then zeros, so nothing left in the buffer
// survives behind a short string. Two characters at capacity 4 give the length 2, both characters
// and two zeros. The capacity must not exceed 255, as the length is one byte.
void EncodeShortStr(std::string_view s, std::size_t capacity, std::uint8_t* out) {
  const std::size_t n = std::min(s.size(), capacity);
  out[0] = static_cast<std::uint8_t>(n);
  std::fill(out + 1, out + 1 + capacity, std::uint8_t{0});
  std::copy_n(s.data(), n, out + 1);
}

template <std::size_t N>
void DecodeShortStr(const std::uint8_t* in, ShortStr<N>& s) {
  // The clamp keeps the read inside this field: a length byte of 9 with N = 4 takes four
  // characters, not the start of the next field.
  const std::size_t n = std::min<std::size_t>(in[0], N);
  s.assign(std::string_view(reinterpret_cast<const char*>(in + 1), n));
}

std::uint8_t LayoutByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

void DefaultSpeedTable(SpeedTable& table) { table.kmh = kDefaultSpeeds; }

void DefaultCostFactors(CostFactors& factors) {
  for (std::size_t i = 0; i < CostFactors::kCount; ++i) factors.factor[i] = Real48::FromDouble(kDefaultCosts[i]);
}

void DefaultPauseTable(PauseTable& table) {
  // Cleared first, because the loop sets only the listed rows; days of 1 to 4 half hours would
  // otherwise keep their old pauses.
  table = PauseTable{};
  for (const auto& row : kDefaultPauses) table.rows[row.halfHours - 1u] = row.slots;
}

void DefaultPrinterCodes(PrinterCodes& codes) {
  // The literal is split because E and F are hex digits and would be read as part of the \x1b
  // escape.
  codes.boldOn = std::string_view("\x1b" "E", 2);
  codes.boldOff = std::string_view("\x1b" "F", 2);
  codes.underlineOn = std::string_view("\x1b-\x01", 3);
  // The explicit length keeps the final zero byte, which belongs to the code; a view built from
  // the bare literal would stop before it.
  codes.underlineOff = std::string_view("\x1b-\x00", 3);
}

void DefaultSettings(Settings& settings) {
  DefaultSpeedTable(settings.speeds);
  DefaultCostFactors(settings.costs);
  DefaultPauseTable(settings.pauses);
  settings.dailyDrivingLimit = kDefaultDailyDrivingLimit;
  settings.output = OutputOptions{};
  settings.search = SearchOptions{};
  settings.formFeedAfterPrint = false;
  DefaultPrinterCodes(settings.printer);
  settings.placeKeys = PlaceKeys{};
  settings.columns = ColumnLayout1;
}

void DefaultWindowLayout(WindowLayout& layout, int screenRows) {
  // The slot formulas take the index of the last row, so a 25-row screen gives 24.
  const int r = screenRows - 1;
  // A negative position (only on screens of fewer than 13 rows) would wrap
  // around to a row far below the screen; such windows open at the top.
  for (const WindowSlotRow& s : kWindowSlots) {
    if (s.column) layout.bytes[s.offset] = LayoutByte(s.column->For(r));
    if (s.row) layout.bytes[s.offset + 1] = LayoutByte(s.row->For(r));
  }
  // Copies wait for a second pass so that the position they take over is already computed,
  // wherever its slot stands in the table.
  for (const WindowSlotRow& s : kWindowSlots)
    if (s.copyOf) layout.Store(s.slot, layout.Column(*s.copyOf), layout.Row(*s.copyOf));
}

void EncodeSpeedTable(const SpeedTable& table, std::span<std::uint8_t, SpeedTable::kFileSize> out) {
  std::copy(table.kmh.begin(), table.kmh.end(), out.begin());
}

void DecodeSpeedTable(std::span<const std::uint8_t, SpeedTable::kFileSize> in, SpeedTable& table) {
  std::copy(in.begin(), in.end(), table.kmh.begin());
}

// The six bytes of each factor are copied unconverted, so no rounding occurs; the fuel price,
// index 2, fills bytes 12 to 17.
void EncodeCostFactors(const CostFactors& factors, std::span<std::uint8_t, CostFactors::kFileSize> out) {
  for (std::size_t i = 0; i < CostFactors::kCount; ++i)
    std::copy(factors.factor[i].bytes.begin(), factors.factor[i].bytes.end(), out.begin() + 6 * i);
}

void DecodeCostFactors(std::span<const std::uint8_t, CostFactors::kFileSize> in, CostFactors& factors) {
  for (std::size_t i = 0; i < CostFactors::kCount; ++i)
    std::copy_n(in.begin() + 6 * i, 6, factors.factor[i].bytes.begin());
}

// Twelve bytes per row, minutes before due time. The second slot of a 9-half-hour day starts at 12
// x 8 + 2 = 98.
void EncodePauseTable(const PauseTable& table, std::span<std::uint8_t, PauseTable::kFileSize> out) {
  std::size_t at = 0;
  for (const auto& row : table.rows)
    for (const auto& slot : row) {
      out[at++] = slot.minutes;
      out[at++] = slot.dueHalfHours;
    }
}

void DecodePauseTable(std::span<const std::uint8_t, PauseTable::kFileSize> in, PauseTable& table) {
  std::size_t at = 0;
  for (auto& row : table.rows)
    for (auto& slot : row) {
      slot.minutes = in[at++];
      slot.dueHalfHours = in[at++];
    }
}

// Each code takes five bytes, a length and four characters, hence the offsets 0, 5, 10 and 15.
void EncodePrinterCodes(const PrinterCodes& codes, std::span<std::uint8_t, PrinterCodes::kFileSize> out) {
  EncodeShortStr(codes.boldOn, 4, out.data());
  EncodeShortStr(codes.boldOff, 4, out.data() + 5);
  EncodeShortStr(codes.underlineOn, 4, out.data() + 10);
  EncodeShortStr(codes.underlineOff, 4, out.data() + 15);
}

void DecodePrinterCodes(std::span<const std::uint8_t, PrinterCodes::kFileSize> in, PrinterCodes& codes) {
  DecodeShortStr(in.data(), codes.boldOn);
  DecodeShortStr(in.data() + 5, codes.boldOff);
  DecodeShortStr(in.data() + 10, codes.underlineOn);
  DecodeShortStr(in.data() + 15, codes.underlineOff);
}

// A name takes 41 bytes, its length and 40 characters, so the key 'c', index 2, starts at byte 82.
void EncodePlaceKeys(const PlaceKeys& keys, std::span<std::uint8_t, PlaceKeys::kFileSize> out) {
  for (std::size_t i = 0; i < PlaceKeys::kCount; ++i) EncodeShortStr(keys.names[i], 40, out.data() + 41 * i);
}

void DecodePlaceKeys(std::span<const std::uint8_t, PlaceKeys::kFileSize> in, PlaceKeys& keys) {
  for (std::size_t i = 0; i < PlaceKeys::kCount; ++i) DecodeShortStr(in.data() + 41 * i, keys.names[i]);
}

// Three bytes per entry in the order position, style, kind; entry 2 fills bytes 6 to 8.
void EncodeColumnTable(const ColumnTable& table, std::span<std::uint8_t, ColumnTable::kFileSize> out) {
  for (std::size_t i = 0; i < ColumnTable::kCount; ++i) {
    out[3 * i] = table.entries[i].position;
    out[3 * i + 1] = table.entries[i].style;
    out[3 * i + 2] = table.entries[i].kind;
  }
}

void DecodeColumnTable(std::span<const std::uint8_t, ColumnTable::kFileSize> in, ColumnTable& table) {
  for (std::size_t i = 0; i < ColumnTable::kCount; ++i)
    table.entries[i] = ColumnEntry{in[3 * i], in[3 * i + 1], in[3 * i + 2]};
}

}  // namespace kw
