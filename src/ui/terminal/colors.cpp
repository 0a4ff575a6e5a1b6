/*
 * Builds a terminal colour sequence from one attribute byte by appending foreground, background
 * and blinking after a reset.
 */
#include "ui/terminal/colors.h"

namespace kw {

std::string SgrForAttr(std::uint8_t attr, int colors, bool blinking) {
  const int fg = attr & 0x0F;
  int bg = attr >> 4;
  bool blink = false;
  if (blinking) {
    blink = (bg & 8) != 0;
    bg &= 7;
  }
  std::string s = "\x1b[0";
  // Attribute 0x1E without blinking gives ESC[0;93;44m with 16 colours and ESC[0;1;33;44m with 8.
  const bool sixteen = colors >= 16;
  if (fg >= 8) {
    if (sixteen) {
      s += ";" + std::to_string(90 + PcToAnsiColor(fg & 7));
    } else {
      s += ";1;" + std::to_string(30 + PcToAnsiColor(fg & 7));
    }
  } else {
    s += ";" + std::to_string(30 + PcToAnsiColor(fg));
  }
  if (bg >= 8 && sixteen) {
    s += ";" + std::to_string(100 + PcToAnsiColor(bg & 7));
  } else {
    s += ";" + std::to_string(40 + PcToAnsiColor(bg & 7));
  }
  if (blink) s += ";5";
  s += "m";
  return s;
}

}  // namespace kw
