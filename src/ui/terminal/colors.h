// Colour mapping from PC text attributes to terminal SGR sequences.
#pragma once

#include <cstdint>
#include <string>

namespace kw {

// PC colour numbers are in BGR bit order (1 blue, 4 red), ANSI's in RGB
// order (1 red, 4 blue): bits 0 and 2 change places.
constexpr int PcToAnsiColor(int pc) { return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

// The full SGR sequence (starting with a reset) that shows `attr`. With 16
// colours bright backgrounds use SGR 100-107; with 8 colours bright
// foregrounds are bold and bright backgrounds fall back to the dark variant.
// With blinking on, attribute bit 7 blinks instead of brightening the
// background.
std::string SgrForAttr(std::uint8_t attr, int colors, bool blinking);

}  // namespace kw
