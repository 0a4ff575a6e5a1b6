// The program-wide settings records: speeds per road type, cost factors, the
// pause table, output and search switches, printer codes, the daily driving
// limit, the screen mode, the remembered window positions, the places on keys
// and the itinerary columns. One instance of `Settings` lives for the whole
// run and is passed by reference; dialogs work on copies.
//
// Every record has a fixed byte layout (see Encode/Decode below), which is how
// the small settings files and the configuration file hold it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "text/short_str.h"
#include "settings/window_slots.h"
#include "text/real48.h"

namespace kw {

// Speed in km/h per road type (index = road type 0..28); 0 means the road
// type is not used.
struct SpeedTable {
  static constexpr std::size_t kFileSize = 29;
  std::array<std::uint8_t, kFileSize> kmh{};
  friend bool operator==(const SpeedTable&, const SpeedTable&) = default;
};

// Index of each cost factor in `CostFactors::factor`.
enum CostFactorIndex : std::size_t {
  kCostPerKm = 0,        // DM per km
  kCostPerMinute = 1,    // DM per minute
  kFuelPrice = 2,        // DM per litre
  kConsumption20 = 3,    // litres per 100 km at 20 km/h; 40, 60, ... 180 follow
  kConsumption180 = 11,
};

struct CostFactors {
  static constexpr std::size_t kCount = 12;
  static constexpr std::size_t kFileSize = kCount * Real48::kSize;  // 72
  std::array<Real48, kCount> factor{};
  double Value(std::size_t index) const { return factor[index].ToDouble(); }
  friend bool operator==(const CostFactors&, const CostFactors&) = default;
};

// One pause slot: duration in minutes (0 = no pause) and the time it is due,
// in half hours after the start of the day.
struct PauseSlot {
  std::uint8_t minutes = 0;
  std::uint8_t dueHalfHours = 0;
  friend bool operator==(const PauseSlot&, const PauseSlot&) = default;
};

// rows[d - 1] applies to a day of d half hours of driving (d = 1..24).
struct PauseTable {
  static constexpr std::size_t kRows = 24;
  static constexpr std::size_t kSlots = 6;
  static constexpr std::size_t kFileSize = kRows * kSlots * 2;  // 288
  std::array<std::array<PauseSlot, kSlots>, kRows> rows{};
  friend bool operator==(const PauseTable&, const PauseTable&) = default;
};

struct OutputOptions {
  bool showPauses = true;
  bool compressPlaces = true;  // the dialog shows it inverted ("all intermediate points")
  bool precision100m = false;
  friend bool operator==(const OutputOptions&, const OutputOptions&) = default;
};

// Switches of every place search, in their stored order.
struct SearchOptions {
  bool useSubstitutionFile = true;
  bool partialWords = true;
  bool errorCorrection = true;
  bool wildcards = true;
  bool streetNames = false;
  bool caseSensitive = false;
  friend bool operator==(const SearchOptions&, const SearchOptions&) = default;
};

// Printer control strings; an empty code sends nothing.
struct PrinterCodes {
  static constexpr std::size_t kFileSize = 20;  // four length-prefixed strings of 4
  ShortStr<4> boldOn;
  ShortStr<4> boldOff;
  ShortStr<4> underlineOn;
  ShortStr<4> underlineOff;
  friend bool operator==(const PrinterCodes&, const PrinterCodes&) = default;
};

// Time %, distance %, cost % of a route search.
struct RouteWeights {
  std::uint8_t timePercent = 100;
  std::uint8_t distancePercent = 0;
  std::uint8_t costPercent = 0;
  friend bool operator==(const RouteWeights&, const RouteWeights&) = default;
};

// One itinerary column: position 0..79 on the first line of an entry,
// 80..159 on the second (position - 80), 255 hidden; style 0 plain, 1 bold,
// 2 underlined, 3 both; kind 0..7, 8 an empty slot.
struct ColumnEntry {
  std::uint8_t position = 255;
  std::uint8_t style = 0;
  std::uint8_t kind = 8;
  friend bool operator==(const ColumnEntry&, const ColumnEntry&) = default;
};

inline constexpr std::uint8_t kColumnHidden = 255;
inline constexpr std::uint8_t kColumnKindEmpty = 8;

struct ColumnTable {
  static constexpr std::size_t kCount = 10;
  static constexpr std::size_t kFileSize = kCount * 3;  // 30
  std::array<ColumnEntry, kCount> entries{};
  friend bool operator==(const ColumnTable&, const ColumnTable&) = default;
};

// The start-up layout (preset key 1): time, total km, place, road.
inline constexpr ColumnTable ColumnLayout1{{{
    {1, 0, 2}, {11, 0, 1}, {20, 0, 0}, {62, 0, 3}, {255, 0, 4},
    {255, 0, 5}, {255, 0, 6}, {255, 0, 7}, {255, 0, 8}, {255, 0, 8},
}}};

// Preset key 2: two lines per entry, legs and direction on the second.
inline constexpr ColumnTable ColumnLayout2{{{
    {1, 1, 0}, {42, 0, 2}, {53, 0, 1}, {63, 0, 3}, {88, 0, 5},
    {99, 0, 4}, {109, 0, 6}, {119, 0, 7}, {255, 0, 8}, {255, 0, 8},
}}};

// Place names stored on the letter keys; names[0] is 'a'.
struct PlaceKeys {
  static constexpr std::size_t kCount = 26;
  static constexpr std::size_t kFileSize = kCount * 41;  // 1066
  std::array<ShortStr<40>, kCount> names{};
  friend bool operator==(const PlaceKeys&, const PlaceKeys&) = default;
};

// Remembered window positions: 26 pairs (column, row), one per slot of
// kWindowSlots, each at its slot's byte offset.
struct WindowLayout {
  static constexpr std::size_t kFileSize = 2 * kWindowSlotCount;
  std::array<std::uint8_t, kFileSize> bytes{};
  std::uint8_t Column(WindowSlot slot) const { return bytes[SlotOffset(slot)]; }
  std::uint8_t Row(WindowSlot slot) const { return bytes[SlotOffset(slot) + 1]; }
  void Store(WindowSlot slot, std::uint8_t column, std::uint8_t row) {
    StoreColumn(slot, column);
    StoreRow(slot, row);
  }
  // For the slots that keep one coordinate only.
  void StoreColumn(WindowSlot slot, std::uint8_t column) { bytes[SlotOffset(slot)] = column; }
  void StoreRow(WindowSlot slot, std::uint8_t row) { bytes[SlotOffset(slot) + 1] = row; }
  friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};
static_assert(WindowLayout::kFileSize == 52);

// Daily driving limit in half hours (4..24 through the dialog).
inline constexpr std::uint8_t kDefaultDailyDrivingLimit = 20;

// Screen mode codes of the text modes (index into the toolkit's mode table).
inline constexpr std::uint8_t kScreenMode80x25 = 10;
inline constexpr std::uint8_t kScreenMode80x28 = 11;
inline constexpr std::uint8_t kScreenMode80x60 = 16;

// The modes the screen mode dialog can offer: 80 columns in 25 to 60 lines.
// A stored mode outside them (40 columns, 12 lines, a code beyond the table)
// is never switched to.
constexpr bool IsOfferedScreenMode(std::uint8_t code) {
  return code >= kScreenMode80x25 && code <= kScreenMode80x60;
}

struct Settings {
  SpeedTable speeds;
  CostFactors costs;
  PauseTable pauses;
  std::uint8_t dailyDrivingLimit = kDefaultDailyDrivingLimit;
  OutputOptions output;
  SearchOptions search;
  bool formFeedAfterPrint = false;
  PrinterCodes printer;
  std::uint8_t screenMode = kScreenMode80x25;
  WindowLayout windows;
  PlaceKeys placeKeys;
  ColumnTable columns = ColumnLayout1;
};

void DefaultSpeedTable(SpeedTable& table);
void DefaultCostFactors(CostFactors& factors);
void DefaultPauseTable(PauseTable& table);
void DefaultPrinterCodes(PrinterCodes& codes);

// All built-in defaults: the three tables above, the output and search
// switches, printer codes, no form feed, the daily driving limit, the first
// column layout and empty place keys. The screen mode and the window layout
// are left alone: they depend on the screen (see DefaultWindowLayout).
void DefaultSettings(Settings& settings);

// The window positions for a screen of `screenRows` rows, as kWindowSlots
// gives them. The bytes no window uses (7, 17 and 32) keep their previous
// value.
void DefaultWindowLayout(WindowLayout& layout, int screenRows);

// Byte layout of each record. Encode writes exactly the record's size;
// Decode reads exactly that many bytes. Decoding takes option bytes as on
// when they are not 0, and cuts a string whose length byte exceeds its
// capacity to that capacity.
void EncodeSpeedTable(const SpeedTable& table, std::span<std::uint8_t, SpeedTable::kFileSize> out);
void DecodeSpeedTable(std::span<const std::uint8_t, SpeedTable::kFileSize> in, SpeedTable& table);
void EncodeCostFactors(const CostFactors& factors, std::span<std::uint8_t, CostFactors::kFileSize> out);
void DecodeCostFactors(std::span<const std::uint8_t, CostFactors::kFileSize> in, CostFactors& factors);
void EncodePauseTable(const PauseTable& table, std::span<std::uint8_t, PauseTable::kFileSize> out);
void DecodePauseTable(std::span<const std::uint8_t, PauseTable::kFileSize> in, PauseTable& table);
void EncodePrinterCodes(const PrinterCodes& codes, std::span<std::uint8_t, PrinterCodes::kFileSize> out);
void DecodePrinterCodes(std::span<const std::uint8_t, PrinterCodes::kFileSize> in, PrinterCodes& codes);
void EncodePlaceKeys(const PlaceKeys& keys, std::span<std::uint8_t, PlaceKeys::kFileSize> out);
void DecodePlaceKeys(std::span<const std::uint8_t, PlaceKeys::kFileSize> in, PlaceKeys& keys);
void EncodeColumnTable(const ColumnTable& table, std::span<std::uint8_t, ColumnTable::kFileSize> out);
void DecodeColumnTable(std::span<const std::uint8_t, ColumnTable::kFileSize> in, ColumnTable& table);

}  // namespace kw
