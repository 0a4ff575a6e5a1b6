// Text modes and the display adapter: the table of the 29 text modes the
// program knows, and switching between them. On a terminal a mode is the size
// of the emulated screen; a mode is supported when the terminal is at least
// that large.
#pragma once

#include <array>
#include <cstdint>

namespace kw {

struct Toolkit;

enum class ModeFont : std::uint8_t { k8x16, k8x14, k8x8, kNone };

struct ModeInfo {
  std::uint8_t columns;
  std::uint8_t rows;
  std::uint8_t biosMode;
  ModeFont font;
  std::uint16_t scanLines;
};

inline constexpr int kModeCount = 29;
// The mode the program starts from and returns to: 80 x 25 colour.
inline constexpr int kDefaultScreenMode = 10;

inline constexpr std::array<ModeInfo, kModeCount> ModeTable = {{
    {40, 12, 0x01, ModeFont::k8x16, 200},  {40, 14, 0x01, ModeFont::k8x14, 200},
    {40, 21, 0x01, ModeFont::k8x16, 350},  {40, 25, 0x01, ModeFont::k8x16, 400},
    {40, 28, 0x01, ModeFont::k8x14, 400},  {40, 43, 0x01, ModeFont::k8x8, 350},
    {40, 50, 0x01, ModeFont::k8x8, 400},   {80, 12, 0x03, ModeFont::k8x16, 200},
    {80, 14, 0x03, ModeFont::k8x14, 200},  {80, 21, 0x03, ModeFont::k8x16, 350},
    {80, 25, 0x03, ModeFont::k8x16, 400},  {80, 28, 0x03, ModeFont::k8x14, 400},
    {80, 30, 0x26, ModeFont::k8x16, 400},  {80, 34, 0x26, ModeFont::k8x14, 400},
    {80, 43, 0x03, ModeFont::k8x8, 350},   {80, 50, 0x03, ModeFont::k8x8, 400},
    {80, 60, 0x26, ModeFont::k8x8, 400},   {100, 37, 0x2A, ModeFont::k8x16, 400},
    {100, 40, 0x2A, ModeFont::kNone, 400}, {100, 42, 0x2A, ModeFont::k8x14, 400},
    {100, 75, 0x2A, ModeFont::k8x8, 400},  {132, 21, 0x23, ModeFont::k8x16, 400},
    {132, 22, 0x24, ModeFont::k8x16, 400}, {132, 25, 0x23, ModeFont::k8x14, 400},
    {132, 26, 0x24, ModeFont::k8x14, 400}, {132, 28, 0x24, ModeFont::kNone, 400},
    {132, 43, 0x23, ModeFont::k8x8, 350},  {132, 44, 0x22, ModeFont::k8x8, 400},
    {132, 45, 0x24, ModeFont::k8x8, 400},
}};

// The adapter as the program sees it. A terminal is reported as a VGA with a
// colour screen.
struct AdapterFlags {
  bool graphics = false;
  bool mcga = false;
  bool egaOrVga = false;
  bool vga = false;
  bool tseng = false;
  bool monochrome = false;
};

// Fills tk.adapter (a VGA colour adapter).
void DetectAdapter(Toolkit& tk);
// Code of the last table entry with exactly these columns and rows, else 10.
int FindScreenMode(int columns, int rows);
// The code of the screen size now in use.
int CurrentScreenMode(const Toolkit& tk);
// True when the terminal is at least as large as the mode.
bool ScreenModeSupported(const Toolkit& tk, int code);
// Closes the windows of the write page and switches to the mode; a mode the
// terminal cannot show sets toolkit error -10, checked at level -15.
void SetScreenMode(Toolkit& tk, int code);
// Re-initialises the toolkit for the mode already on the screen.
void RefreshScreenState(Toolkit& tk, int code);
// Attribute bit 7 means blinking (on) or bright background (off).
void SetBlinking(Toolkit& tk, bool on);
// The largest page number the mode offers.
int MaxPageForMode(const Toolkit& tk, int code);

}  // namespace kw
