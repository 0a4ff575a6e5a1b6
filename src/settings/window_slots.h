// The remembered window positions, one row per slot: where its pair (column,
// row) lies in the 52 bytes the settings files keep, which window owns it,
// and where that window opens by default. A window names its slot
// (WindowSlot::kSpeeds); the offsets are written here and nowhere else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kw {

// One slot per pair, in the order of their bytes.
enum class WindowSlot : std::uint8_t {
  kProgramInfo,
  kAskYesNo,
  kScreenMode,
  kSelectionList,  // the column only; the list's row follows its length
  kSpeeds,
  kPlaceSearch,  // shared: find in the location index, the road connections' search, place information
  kSearchOptions,
  kPauseTable,
  kLocationIndex,  // the column only; the index always starts on row 2
  kNotFound,
  kRouteInput,
  kFileDialog,
  kAskFileName,
  kConfirmOverwrite,
  kPauseMemoryMessage,
  kRestriction,
  kNeighbours,  // the row only; the window always starts in column 1
  kContinueRoute,
  kOvernightStay,  // a default only: the dialog never stores its position
  kCostFactors,
  kConfigurationMenu,
  kCostAnalysis,
  kEditRoadType,
  kOutputOptions,
  kPlaceKeys,
  kPrinterCodes,
};

// A default coordinate for a screen whose last row is R:
// numerator * R / denominator + add (integer division, as written).
struct SlotDefault {
  int add = 0;
  int numerator = 0;
  int denominator = 1;
  constexpr int For(int lastRow) const { return numerator * lastRow / denominator + add; }
};

// A coordinate that only depends on the screen's last row R.
constexpr SlotDefault Fixed(int value) { return {value, 0, 1}; }
constexpr SlotDefault RowsFraction(int numerator, int denominator, int add) { return {add, numerator, denominator}; }

// The inner rectangle of a window, for the check that a remembered position
// still fits the screen.
struct SlotExtent {
  int width;
  int height;
};

struct WindowSlotRow {
  WindowSlot slot;
  std::size_t offset;  // of the column byte; the row byte follows
  std::string_view window;
  // The defaults; nothing for a byte the window does not use, which keeps
  // whatever it held.
  std::optional<SlotDefault> column;
  std::optional<SlotDefault> row;
  // The window's size where a position read from a file is checked against
  // the screen (nothing: it is taken as it is).
  std::optional<SlotExtent> extent = std::nullopt;
  // A slot whose defaults are a copy of another slot's (after that one's
  // defaults are set).
  std::optional<WindowSlot> copyOf = std::nullopt;
};

inline constexpr std::size_t kWindowSlotCount = 26;

inline constexpr std::array<WindowSlotRow, kWindowSlotCount> kWindowSlots = {{
    {WindowSlot::kProgramInfo, 0, "program information", Fixed(23), RowsFraction(1, 2, -6), SlotExtent{33, 11}},
    {WindowSlot::kAskYesNo, 2, "yes/no question", Fixed(19), RowsFraction(3, 4, -2)},
    {WindowSlot::kScreenMode, 4, "screen mode", Fixed(20), RowsFraction(3, 4, -5), SlotExtent{40, 8}},
    {WindowSlot::kSelectionList, 6, "selection list", Fixed(31), std::nullopt},
    {WindowSlot::kSpeeds, 8, "speeds", Fixed(20), Fixed(2), SlotExtent{58, 20}},
    {WindowSlot::kPlaceSearch, 10, "place search", Fixed(30), Fixed(4), SlotExtent{48, 6}},
    {WindowSlot::kSearchOptions, 12, "search options", Fixed(3), Fixed(3), SlotExtent{40, 17}},
    {WindowSlot::kPauseTable, 14, "pause table", Fixed(1), Fixed(2), SlotExtent{77, 20}},
    {WindowSlot::kLocationIndex, 16, "location index", Fixed(1), std::nullopt},
    {WindowSlot::kNotFound, 18, "place not found", Fixed(15), Fixed(16), SlotExtent{60, 2}},
    {WindowSlot::kRouteInput, 20, "route input", Fixed(13), RowsFraction(1, 2, -4), SlotExtent{54, 10}},
    {WindowSlot::kFileDialog, 22, "file selection", Fixed(10), Fixed(4)},
    {WindowSlot::kAskFileName, 24, "file name question", Fixed(10), Fixed(8)},
    {WindowSlot::kConfirmOverwrite, 26, "overwrite question", Fixed(4), Fixed(14)},
    {WindowSlot::kPauseMemoryMessage, 28, "pause table memory message", Fixed(15), RowsFraction(1, 1, -7), SlotExtent{50, 3}},
    {WindowSlot::kRestriction, 30, "selection restriction", Fixed(10), Fixed(15), SlotExtent{50, 5}},
    {WindowSlot::kNeighbours, 32, "road connections", std::nullopt, RowsFraction(1, 1, -11)},
    {WindowSlot::kContinueRoute, 34, "continuation", std::nullopt, std::nullopt, std::nullopt, WindowSlot::kRouteInput},
    {WindowSlot::kOvernightStay, 36, "overnight stay", Fixed(10), RowsFraction(1, 2, -4)},
    {WindowSlot::kCostFactors, 38, "cost factors", Fixed(20), Fixed(3), SlotExtent{58, 18}},
    {WindowSlot::kConfigurationMenu, 40, "configuration menu", Fixed(5), Fixed(4), SlotExtent{53, 14}},
    {WindowSlot::kCostAnalysis, 42, "cost analysis", Fixed(5), Fixed(1)},
    {WindowSlot::kEditRoadType, 44, "road type edit", Fixed(8), Fixed(5)},
    {WindowSlot::kOutputOptions, 46, "output options", Fixed(3), Fixed(10), SlotExtent{50, 10}},
    {WindowSlot::kPlaceKeys, 48, "places on keys", Fixed(4), Fixed(3), SlotExtent{70, 16}},
    {WindowSlot::kPrinterCodes, 50, "printer adaptation", Fixed(8), Fixed(3), SlotExtent{37, 11}},
}};

// The rows stand in the order of the slots, a pair after the other.
constexpr bool SlotsInOrder() {
  for (std::size_t i = 0; i < kWindowSlots.size(); ++i)
    if (static_cast<std::size_t>(kWindowSlots[i].slot) != i || kWindowSlots[i].offset != 2 * i) return false;
  return true;
}
static_assert(SlotsInOrder());

constexpr const WindowSlotRow& SlotRow(WindowSlot slot) { return kWindowSlots[static_cast<std::size_t>(slot)]; }
constexpr std::size_t SlotOffset(WindowSlot slot) { return SlotRow(slot).offset; }

}  // namespace kw
