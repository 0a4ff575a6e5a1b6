// Key codes in the form the PC keyboard BIOS reports them: a key that yields
// a character is its CP437 code; every other key is its scan code x 256; the
// keys of the separate cursor block carry 0xE0 in the low byte (kKeyUpE0)
// beside their numeric-pad form (kKeyUp). Every key code the program names
// is defined here and only here.
#pragma once

#include <array>
#include <cstdint>

namespace kw {

// Character keys.
inline constexpr std::uint16_t kKeyBackspace = 8;
inline constexpr std::uint16_t kKeyTab = 9;
inline constexpr std::uint16_t kKeyCtrlReturn = 10;
inline constexpr std::uint16_t kKeyReturn = 13;
inline constexpr std::uint16_t kKeyEsc = 27;
inline constexpr std::uint16_t kKeyCtrlBackspace = 127;

// Ctrl+letter gives the control character 1..26. Ctrl+H, Ctrl+I, Ctrl+J and
// Ctrl+M arrive as Backspace, Tab, Ctrl+Return and Return.
inline constexpr std::uint16_t kKeyCtrlA = 1;
inline constexpr std::uint16_t kKeyCtrlB = 2;
inline constexpr std::uint16_t kKeyCtrlC = 3;
inline constexpr std::uint16_t kKeyCtrlD = 4;
inline constexpr std::uint16_t kKeyCtrlE = 5;
inline constexpr std::uint16_t kKeyCtrlF = 6;
inline constexpr std::uint16_t kKeyCtrlG = 7;
inline constexpr std::uint16_t kKeyCtrlK = 11;
inline constexpr std::uint16_t kKeyCtrlL = 12;
inline constexpr std::uint16_t kKeyCtrlN = 14;
inline constexpr std::uint16_t kKeyCtrlO = 15;
inline constexpr std::uint16_t kKeyCtrlP = 16;
inline constexpr std::uint16_t kKeyCtrlQ = 17;
inline constexpr std::uint16_t kKeyCtrlR = 18;
inline constexpr std::uint16_t kKeyCtrlS = 19;
inline constexpr std::uint16_t kKeyCtrlT = 20;
inline constexpr std::uint16_t kKeyCtrlU = 21;
inline constexpr std::uint16_t kKeyCtrlV = 22;
inline constexpr std::uint16_t kKeyCtrlW = 23;
inline constexpr std::uint16_t kKeyCtrlX = 24;
inline constexpr std::uint16_t kKeyCtrlY = 25;
inline constexpr std::uint16_t kKeyCtrlZ = 26;

// Tab, Return, Esc and Backspace with modifiers.
inline constexpr std::uint16_t kKeyShiftTab = 0x0F00;
inline constexpr std::uint16_t kKeyCtrlTab = 0x9400;
inline constexpr std::uint16_t kKeyAltTab = 0xA500;
inline constexpr std::uint16_t kKeyAltReturn = 0x1C00;
inline constexpr std::uint16_t kKeyAltPadEnter = 0xA600;
inline constexpr std::uint16_t kKeyAltEsc = 0x0100;
inline constexpr std::uint16_t kKeyAltBackspace = 0x0E00;

// Function keys: F1..F10 from 0x3B00, Shift from 0x5400, Ctrl from 0x5E00,
// Alt from 0x6800, one step of 0x100 per key; F11 and F12 apart.
inline constexpr std::uint16_t kKeyF1 = 0x3B00;
inline constexpr std::uint16_t kKeyF2 = 0x3C00;
inline constexpr std::uint16_t kKeyF3 = 0x3D00;
inline constexpr std::uint16_t kKeyF4 = 0x3E00;
inline constexpr std::uint16_t kKeyF5 = 0x3F00;
inline constexpr std::uint16_t kKeyF6 = 0x4000;
inline constexpr std::uint16_t kKeyF7 = 0x4100;
inline constexpr std::uint16_t kKeyF8 = 0x4200;
inline constexpr std::uint16_t kKeyF9 = 0x4300;
inline constexpr std::uint16_t kKeyF10 = 0x4400;
inline constexpr std::uint16_t kKeyF11 = 0x8500;
inline constexpr std::uint16_t kKeyF12 = 0x8600;

inline constexpr std::uint16_t kKeyShiftF1 = 0x5400;
inline constexpr std::uint16_t kKeyShiftF2 = 0x5500;
inline constexpr std::uint16_t kKeyShiftF3 = 0x5600;
inline constexpr std::uint16_t kKeyShiftF4 = 0x5700;
inline constexpr std::uint16_t kKeyShiftF5 = 0x5800;
inline constexpr std::uint16_t kKeyShiftF6 = 0x5900;
inline constexpr std::uint16_t kKeyShiftF7 = 0x5A00;
inline constexpr std::uint16_t kKeyShiftF8 = 0x5B00;
inline constexpr std::uint16_t kKeyShiftF9 = 0x5C00;
inline constexpr std::uint16_t kKeyShiftF10 = 0x5D00;
inline constexpr std::uint16_t kKeyShiftF11 = 0x8700;
inline constexpr std::uint16_t kKeyShiftF12 = 0x8800;

inline constexpr std::uint16_t kKeyCtrlF1 = 0x5E00;
inline constexpr std::uint16_t kKeyCtrlF2 = 0x5F00;
inline constexpr std::uint16_t kKeyCtrlF3 = 0x6000;
inline constexpr std::uint16_t kKeyCtrlF4 = 0x6100;
inline constexpr std::uint16_t kKeyCtrlF5 = 0x6200;
inline constexpr std::uint16_t kKeyCtrlF6 = 0x6300;
inline constexpr std::uint16_t kKeyCtrlF7 = 0x6400;
inline constexpr std::uint16_t kKeyCtrlF8 = 0x6500;
inline constexpr std::uint16_t kKeyCtrlF9 = 0x6600;
inline constexpr std::uint16_t kKeyCtrlF10 = 0x6700;
inline constexpr std::uint16_t kKeyCtrlF11 = 0x8900;
inline constexpr std::uint16_t kKeyCtrlF12 = 0x8A00;

inline constexpr std::uint16_t kKeyAltF1 = 0x6800;
inline constexpr std::uint16_t kKeyAltF2 = 0x6900;
inline constexpr std::uint16_t kKeyAltF3 = 0x6A00;
inline constexpr std::uint16_t kKeyAltF4 = 0x6B00;
inline constexpr std::uint16_t kKeyAltF5 = 0x6C00;
inline constexpr std::uint16_t kKeyAltF6 = 0x6D00;
inline constexpr std::uint16_t kKeyAltF7 = 0x6E00;
inline constexpr std::uint16_t kKeyAltF8 = 0x6F00;
inline constexpr std::uint16_t kKeyAltF9 = 0x7000;
inline constexpr std::uint16_t kKeyAltF10 = 0x7100;
inline constexpr std::uint16_t kKeyAltF11 = 0x8B00;
inline constexpr std::uint16_t kKeyAltF12 = 0x8C00;

// Cursor keys of the numeric pad, and of the separate cursor block (E0).
inline constexpr std::uint16_t kKeyHome = 0x4700;
inline constexpr std::uint16_t kKeyUp = 0x4800;
inline constexpr std::uint16_t kKeyPgUp = 0x4900;
inline constexpr std::uint16_t kKeyLeft = 0x4B00;
inline constexpr std::uint16_t kKeyRight = 0x4D00;
inline constexpr std::uint16_t kKeyEnd = 0x4F00;
inline constexpr std::uint16_t kKeyDown = 0x5000;
inline constexpr std::uint16_t kKeyPgDn = 0x5100;
inline constexpr std::uint16_t kKeyIns = 0x5200;
inline constexpr std::uint16_t kKeyDel = 0x5300;

inline constexpr std::uint16_t kKeyHomeE0 = 0x47E0;
inline constexpr std::uint16_t kKeyUpE0 = 0x48E0;
inline constexpr std::uint16_t kKeyPgUpE0 = 0x49E0;
inline constexpr std::uint16_t kKeyLeftE0 = 0x4BE0;
inline constexpr std::uint16_t kKeyRightE0 = 0x4DE0;
inline constexpr std::uint16_t kKeyEndE0 = 0x4FE0;
inline constexpr std::uint16_t kKeyDownE0 = 0x50E0;
inline constexpr std::uint16_t kKeyPgDnE0 = 0x51E0;
inline constexpr std::uint16_t kKeyInsE0 = 0x52E0;
inline constexpr std::uint16_t kKeyDelE0 = 0x53E0;

// Ctrl with a cursor key, both forms.
inline constexpr std::uint16_t kKeyCtrlHome = 0x7700;
inline constexpr std::uint16_t kKeyCtrlUp = 0x8D00;
inline constexpr std::uint16_t kKeyCtrlPgUp = 0x8400;
inline constexpr std::uint16_t kKeyCtrlLeft = 0x7300;
inline constexpr std::uint16_t kKeyCtrlRight = 0x7400;
inline constexpr std::uint16_t kKeyCtrlEnd = 0x7500;
inline constexpr std::uint16_t kKeyCtrlDown = 0x9100;
inline constexpr std::uint16_t kKeyCtrlPgDn = 0x7600;
inline constexpr std::uint16_t kKeyCtrlIns = 0x9200;
inline constexpr std::uint16_t kKeyCtrlDel = 0x9300;

inline constexpr std::uint16_t kKeyCtrlHomeE0 = 0x77E0;
inline constexpr std::uint16_t kKeyCtrlUpE0 = 0x8DE0;
inline constexpr std::uint16_t kKeyCtrlPgUpE0 = 0x84E0;
inline constexpr std::uint16_t kKeyCtrlLeftE0 = 0x73E0;
inline constexpr std::uint16_t kKeyCtrlRightE0 = 0x74E0;
inline constexpr std::uint16_t kKeyCtrlEndE0 = 0x75E0;
inline constexpr std::uint16_t kKeyCtrlDownE0 = 0x91E0;
inline constexpr std::uint16_t kKeyCtrlPgDnE0 = 0x76E0;
inline constexpr std::uint16_t kKeyCtrlInsE0 = 0x92E0;
inline constexpr std::uint16_t kKeyCtrlDelE0 = 0x93E0;

// Alt with a cursor-block key (the numeric pad types digits with Alt).
inline constexpr std::uint16_t kKeyAltHome = 0x9700;
inline constexpr std::uint16_t kKeyAltUp = 0x9800;
inline constexpr std::uint16_t kKeyAltPgUp = 0x9900;
inline constexpr std::uint16_t kKeyAltLeft = 0x9B00;
inline constexpr std::uint16_t kKeyAltRight = 0x9D00;
inline constexpr std::uint16_t kKeyAltEnd = 0x9F00;
inline constexpr std::uint16_t kKeyAltDown = 0xA000;
inline constexpr std::uint16_t kKeyAltPgDn = 0xA100;
inline constexpr std::uint16_t kKeyAltIns = 0xA200;
inline constexpr std::uint16_t kKeyAltDel = 0xA300;

// Alt+letter: the scan code of the letter key (set 1) x 256; the umlaut keys
// and # of the German layout.
inline constexpr std::uint16_t kKeyAltQ = 0x1000;
inline constexpr std::uint16_t kKeyAltW = 0x1100;
inline constexpr std::uint16_t kKeyAltE = 0x1200;
inline constexpr std::uint16_t kKeyAltR = 0x1300;
inline constexpr std::uint16_t kKeyAltT = 0x1400;
inline constexpr std::uint16_t kKeyAltY = 0x1500;
inline constexpr std::uint16_t kKeyAltU = 0x1600;
inline constexpr std::uint16_t kKeyAltI = 0x1700;
inline constexpr std::uint16_t kKeyAltO = 0x1800;
inline constexpr std::uint16_t kKeyAltP = 0x1900;
inline constexpr std::uint16_t kKeyAltUe = 0x1A00;  // ü
inline constexpr std::uint16_t kKeyAltA = 0x1E00;
inline constexpr std::uint16_t kKeyAltS = 0x1F00;
inline constexpr std::uint16_t kKeyAltD = 0x2000;
inline constexpr std::uint16_t kKeyAltF = 0x2100;
inline constexpr std::uint16_t kKeyAltG = 0x2200;
inline constexpr std::uint16_t kKeyAltH = 0x2300;
inline constexpr std::uint16_t kKeyAltJ = 0x2400;
inline constexpr std::uint16_t kKeyAltK = 0x2500;
inline constexpr std::uint16_t kKeyAltL = 0x2600;
inline constexpr std::uint16_t kKeyAltOe = 0x2700;  // ö
inline constexpr std::uint16_t kKeyAltAe = 0x2800;  // ä
inline constexpr std::uint16_t kKeyAltHash = 0x2B00;
inline constexpr std::uint16_t kKeyAltZ = 0x2C00;
inline constexpr std::uint16_t kKeyAltX = 0x2D00;
inline constexpr std::uint16_t kKeyAltC = 0x2E00;
inline constexpr std::uint16_t kKeyAltV = 0x2F00;
inline constexpr std::uint16_t kKeyAltB = 0x3000;
inline constexpr std::uint16_t kKeyAltN = 0x3100;
inline constexpr std::uint16_t kKeyAltM = 0x3200;

// Alt+digit of the top row: 1..9 from 0x7800, 0 after 9.
inline constexpr std::uint16_t kKeyAlt1 = 0x7800;
inline constexpr std::uint16_t kKeyAlt2 = 0x7900;
inline constexpr std::uint16_t kKeyAlt3 = 0x7A00;
inline constexpr std::uint16_t kKeyAlt4 = 0x7B00;
inline constexpr std::uint16_t kKeyAlt5 = 0x7C00;
inline constexpr std::uint16_t kKeyAlt6 = 0x7D00;
inline constexpr std::uint16_t kKeyAlt7 = 0x7E00;
inline constexpr std::uint16_t kKeyAlt8 = 0x7F00;
inline constexpr std::uint16_t kKeyAlt9 = 0x8000;
inline constexpr std::uint16_t kKeyAlt0 = 0x8100;

// The cursor-block form of a numeric-pad key.
constexpr std::uint16_t CursorBlockForm(std::uint16_t code) { return static_cast<std::uint16_t>(code | 0xE0); }
// The numeric-pad form of a key (drops the 0xE0 prefix of cursor-block keys).
constexpr std::uint16_t PadForm(std::uint16_t code) {
  return (code & 0xFF) == 0xE0 ? static_cast<std::uint16_t>(code & 0xFF00) : code;
}

// Alt+letter keys A..Z in alphabetical order.
inline constexpr std::array<std::uint16_t, 26> kAltLetterKeys = {
    kKeyAltA, kKeyAltB, kKeyAltC, kKeyAltD, kKeyAltE, kKeyAltF, kKeyAltG, kKeyAltH, kKeyAltI,
    kKeyAltJ, kKeyAltK, kKeyAltL, kKeyAltM, kKeyAltN, kKeyAltO, kKeyAltP, kKeyAltQ, kKeyAltR,
    kKeyAltS, kKeyAltT, kKeyAltU, kKeyAltV, kKeyAltW, kKeyAltX, kKeyAltY, kKeyAltZ,
};

// Key code of Alt with the CP437 character c: a letter of either case, or an
// umlaut of the German layout (ä/Ä, ö/Ö, ü/Ü); 0 for any other character.
constexpr std::uint16_t AltLetterKey(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return kAltLetterKeys[c - 'A'];
  if (c >= 'a' && c <= 'z') return kAltLetterKeys[c - 'a'];
  switch (c) {
    case 0x84: case 0x8E: return kKeyAltAe;
    case 0x94: case 0x99: return kKeyAltOe;
    case 0x81: case 0x9A: return kKeyAltUe;
    default: return 0;
  }
}

static_assert(CursorBlockForm(kKeyCtrlPgUp) == kKeyCtrlPgUpE0 && PadForm(kKeyDelE0) == kKeyDel);
static_assert(kKeyF10 - kKeyF1 == 9 * 0x100 && kKeyAltF10 - kKeyAltF1 == 9 * 0x100);

}  // namespace kw
