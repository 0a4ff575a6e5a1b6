#include "ui/terminal/key_parser.h"

#include <array>
#include <optional>

#include "text/cp437.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw {

namespace pckeys {

namespace {
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;

// The unmodified code is not stored, since CursorKey builds it from the scan code.
struct CursorCodes {
  std::uint8_t scan;
  std::uint16_t ctrl;
  std::uint16_t alt;
};
constexpr std::array<CursorCodes, 10> kCursor = {{
    {0x47, kKeyCtrlHomeE0, kKeyAltHome},    // Home
    {0x48, kKeyCtrlUpE0, kKeyAltUp},        // Up
    {0x49, kKeyCtrlPgUpE0, kKeyAltPgUp},    // PgUp
    {0x4B, kKeyCtrlLeftE0, kKeyAltLeft},    // Left
    {0x4D, kKeyCtrlRightE0, kKeyAltRight},  // Right
    {0x4F, kKeyCtrlEndE0, kKeyAltEnd},      // End
    {0x50, kKeyCtrlDownE0, kKeyAltDown},    // Down
    {0x51, kKeyCtrlPgDnE0, kKeyAltPgDn},    // PgDn
    {0x52, kKeyCtrlInsE0, kKeyAltIns},      // Ins
    {0x53, kKeyCtrlDelE0, kKeyAltDel},      // Del
}};
}  // namespace

// Gives 0 for a character without an Alt code; callers then drop the key or fall back to another
// one.
std::uint16_t AltKey(unsigned char c) {
  if (const std::uint16_t letter = AltLetterKey(c); letter != 0) return letter;
  // The codes of the digits lie 0x100 apart, so '3' gives kKeyAlt1 + 0x200.
  if (c >= '1' && c <= '9') return static_cast<std::uint16_t>(kKeyAlt1 + (c - '1') * 0x100);
  switch (c) {
    case '0': return kKeyAlt0;
    case '#': return kKeyAltHash;
    case kKeyReturn: return kKeyAltReturn;
    case kKeyEsc: return kKeyAltEsc;
    case kKeyTab: return kKeyAltTab;
    case kKeyBackspace: case kKeyCtrlBackspace: return kKeyAltBackspace;
    default: return 0;
  }
}

// Just one modifier counts, in the order Alt, Ctrl, Shift. Shift+F3 gives scan code 0x54 + 2 =
// 0x56 and so the key 0x5600. F11 and F12 have scan codes in a range of their own.
std::uint16_t FunctionKey(int n, int mods) {
  if (n < 1 || n > 12) return 0;
  int scan = 0;
  if (n <= 10) {
    if (mods & kAlt) scan = 0x68 + n - 1;
    else if (mods & kCtrl) scan = 0x5E + n - 1;
    else if (mods & kShift) scan = 0x54 + n - 1;
    else scan = 0x3B + n - 1;
  } else {
    const int k = n - 11;
    if (mods & kAlt) scan = 0x8B + k;
    else if (mods & kCtrl) scan = 0x89 + k;
    else if (mods & kShift) scan = 0x87 + k;
    else scan = 0x85 + k;
  }
  return static_cast<std::uint16_t>(scan << 8);
}

std::uint16_t CursorKey(int scan, int mods) {
  for (const auto& k : kCursor) {
    if (k.scan != scan) continue;
    if (mods & kAlt) return k.alt;
    if (mods & kCtrl) return k.ctrl;
    // Shift has no code of its own here, so Shift+Up gives 0x48E0 just as Up does.
    return static_cast<std::uint16_t>((scan << 8) | 0xE0);
  }
  return 0;
}

}  // namespace pckeys

namespace {

using pckeys::CursorKey;
using pckeys::FunctionKey;

// These must equal the bits in pckeys, because the same mods value is handed to FunctionKey and
// CursorKey.
constexpr int kModShift = 1;
constexpr int kModAlt = 2;
constexpr int kModCtrl = 4;

void Key(std::vector<ConsoleInput>& out, std::uint16_t code) {
  // A code of 0 means that no PC key exists, so the results of the lookups can be passed in
  // unchecked.
  if (code != 0) out.push_back(ConsoleInput::Key(code));
}

// Length of the UTF-8 sequence a lead byte starts (0: not a lead byte).
std::size_t Utf8Length(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

// Decodes one typed character at the front of s into its CP437 code.
// Returns the bytes used, 0 when more bytes are needed; `code` stays empty
// for a character that CP437 cannot show (or that would read as a control
// key).
std::size_t TypedChar(std::string_view s, bool flush, std::optional<unsigned char>& code) {
  code.reset();
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) {
    code = b0;
    return 1;
  }
  const std::size_t n = Utf8Length(b0);
  // A stray continuation byte is skipped by itself, so decoding resumes at the next byte.
  if (n == 0) return 1;
  // The sequence is cut short. If a byte already present cannot belong to it, the lead byte is
  // dropped at once; otherwise it waits until the flush.
  if (s.size() < n) {
    for (std::size_t k = 1; k < s.size(); ++k)
      if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return 1;
    return flush ? 1 : 0;
  }
  std::u8string u(n, u8'\0');
  for (std::size_t k = 0; k < n; ++k) u[k] = static_cast<char8_t>(s[k]);
  std::size_t i = 0;
  const char32_t cp = DecodeUtf8(u, i);
  // A decoding error or an overlong form of an ASCII character gives no code. At least one byte is
  // used, or Decode would stop at this place.
  if (cp == 0xFFFD || cp < 0x80) return i == 0 ? 1 : i;
  const auto c = UnicodeToCp437(cp);
  if (c && *c >= 0x20 && *c != 0x7F) code = *c;
  return i;
}

// A plain key as the PC reports a byte from the terminal.
void PlainByte(std::vector<ConsoleInput>& out, unsigned char b) {
  switch (b) {
    case 0x7F: Key(out, kKeyBackspace); return;      // the terminal's Backspace
    case 0x08: Key(out, kKeyCtrlBackspace); return;  // Ctrl+Backspace (also Ctrl+H)
    case 0x00: return;                               // Ctrl+Space has no PC code
    default: Key(out, b); return;
  }
}

// A character key with modifiers, as modifyOtherKeys and the CSI u form
// report it (c is a Unicode code point).
void ModifiedChar(std::vector<ConsoleInput>& out, long c, int mods) {
  const bool ctrl = (mods & kModCtrl) != 0;
  const bool alt = (mods & kModAlt) != 0;
  const bool shift = (mods & kModShift) != 0;
  // These code points come first because the check for control codes below would reject them.
  switch (c) {
    case 9:
      Key(out, ctrl ? kKeyCtrlTab : alt ? kKeyAltTab : shift ? kKeyShiftTab : kKeyTab);
      return;
    case 13:
      Key(out, alt ? kKeyAltReturn : ctrl ? kKeyCtrlReturn : kKeyReturn);
      return;
    case 27:
      Key(out, alt ? kKeyAltEsc : kKeyEsc);
      return;
    case 8: case 127:
      Key(out, alt ? kKeyAltBackspace : ctrl ? kKeyCtrlBackspace : kKeyBackspace);
      return;
    default:
      break;
  }
  if (c <= 0 || c > 0x10FFFF) return;
  const auto cp = UnicodeToCp437(static_cast<char32_t>(c));
  if (!cp || *cp < 0x20 || *cp == 0x7F) return;
  // Alt wins over Ctrl when both are held.
  if (alt) {
    Key(out, pckeys::AltKey(*cp));
    return;
  }
  if (ctrl) {
    // A letter with Ctrl becomes its control code: 'c' is 0x63, and 0x63 & 0x1F is 3. Other
    // characters with Ctrl give nothing.
    if ((*cp >= 'a' && *cp <= 'z') || (*cp >= 'A' && *cp <= 'Z')) Key(out, static_cast<std::uint16_t>(*cp & 0x1F));
    return;
  }
  Key(out, *cp);
}

// The key of "CSI n ~" with modifiers.
void TildeKey(std::vector<ConsoleInput>& out, long n, int mods, bool hasMods) {
  switch (n) {
    case 1: case 7: Key(out, CursorKey(0x47, mods)); return;
    case 2: Key(out, CursorKey(0x52, mods)); return;
    case 3: Key(out, CursorKey(0x53, mods)); return;
    case 4: case 8: Key(out, CursorKey(0x4F, mods)); return;
    case 5: Key(out, CursorKey(0x49, mods)); return;
    case 6: Key(out, CursorKey(0x51, mods)); return;
    case 11: case 12: case 13: case 14: case 15:
      Key(out, FunctionKey(static_cast<int>(n - 10), mods));
      return;
    case 17: case 18: case 19: case 20: case 21:
      Key(out, FunctionKey(static_cast<int>(n - 11), mods));
      return;
    // Unmodified 23~ and 24~ are the Linux console's Shift+F1 and Shift+F2
    // (elsewhere F11 and F12, which the program does not use).
    // rxvt-unicode sends the same codes for Shift+F1..F10, and with its
    // Ctrl suffix (ESC [ 23 ^) for Ctrl+Shift+F1..F10.
    case 23: Key(out, hasMods ? FunctionKey(11, mods) : FunctionKey(1, kModShift | mods)); return;
    case 24: Key(out, hasMods ? FunctionKey(12, mods) : FunctionKey(2, kModShift | mods)); return;
    case 25: case 26: Key(out, FunctionKey(static_cast<int>(n - 22), kModShift | mods)); return;
    case 28: case 29: Key(out, FunctionKey(static_cast<int>(n - 23), kModShift | mods)); return;
    case 31: case 32: case 33: case 34: Key(out, FunctionKey(static_cast<int>(n - 24), kModShift | mods)); return;
    default: return;
  }
}

// The key of a letter final byte (CSI or SS3) with modifiers.
void LetterKey(std::vector<ConsoleInput>& out, char final, int mods) {
  switch (final) {
    case 'A': Key(out, CursorKey(0x48, mods)); return;
    case 'B': Key(out, CursorKey(0x50, mods)); return;
    case 'C': Key(out, CursorKey(0x4D, mods)); return;
    case 'D': Key(out, CursorKey(0x4B, mods)); return;
    case 'H': Key(out, CursorKey(0x47, mods)); return;
    case 'F': Key(out, CursorKey(0x4F, mods)); return;
    case 'P': case 'Q': case 'R': case 'S': Key(out, FunctionKey(final - 'P' + 1, mods)); return;
    case 'Z': Key(out, kKeyShiftTab); return;
    // rxvt-unicode: Shift+arrows as ESC [ a..d.
    case 'a': Key(out, CursorKey(0x48, mods | kModShift)); return;
    case 'b': Key(out, CursorKey(0x50, mods | kModShift)); return;
    case 'c': Key(out, CursorKey(0x4D, mods | kModShift)); return;
    case 'd': Key(out, CursorKey(0x4B, mods | kModShift)); return;
    default: return;
  }
}

// The keys of SS3 finals that only SS3 has: rxvt-unicode's Ctrl+arrows
// (ESC O a..d) and the numeric keypad in application mode. A keypad key
// sends ESC O p..y only while Num Lock is off (with Num Lock the digits
// come as digits), so these are the cursor keys of the numeric pad, in the
// PC's numeric-pad form.
bool Ss3OnlyKey(std::vector<ConsoleInput>& out, char final, int mods) {
  struct PadKey {
    char final;
    std::uint16_t code;
  };
  static constexpr std::array<PadKey, 17> kPad = {{
      {'p', kKeyIns}, {'q', kKeyEnd}, {'r', kKeyDown}, {'s', kKeyPgDn}, {'t', kKeyLeft}, {'v', kKeyRight},
      {'w', kKeyHome}, {'x', kKeyUp}, {'y', kKeyPgUp}, {'n', kKeyDel}, {'M', kKeyReturn}, {'j', '*'},
      {'k', '+'}, {'l', ','}, {'m', '-'}, {'o', '/'}, {'X', '='},
  }};
  switch (final) {
    case 'a': Key(out, CursorKey(0x48, mods | kModCtrl)); return true;
    case 'b': Key(out, CursorKey(0x50, mods | kModCtrl)); return true;
    case 'c': Key(out, CursorKey(0x4D, mods | kModCtrl)); return true;
    case 'd': Key(out, CursorKey(0x4B, mods | kModCtrl)); return true;
    case 'u': return true;  // the keypad's 5, which has no function
    default: break;
  }
  for (const auto& k : kPad) {
    if (k.final != final) continue;
    if ((mods & kModAlt) != 0 && k.code == kKeyReturn) Key(out, kKeyAltReturn);
    else Key(out, k.code);
    return true;
  }
  return false;
}

// st, while the keypad is not in application mode, sends editing
// functions for some keys: ESC [ P Delete, ESC [ 4 h Insert, ESC [ M
// Ctrl+Delete, ESC [ L Ctrl+Insert, ESC [ J Ctrl+End, and for the shifted
// keys ESC [ 2 K, ESC [ 2 J, ESC [ K, ESC [ 4 l (Shift+Delete, Shift+Home,
// Shift+End, Shift+Insert). The program never asks a terminal for these
// functions, so arriving they are keys. Returns false for other finals.
bool StEditingKey(std::vector<ConsoleInput>& out, char final, long p0, std::size_t params, int mods) {
  if (params > 1) return false;
  const long n = params == 0 ? 0 : p0;
  int scan = 0;
  int keyMods = mods;
  switch (final) {
    case 'P': if (n != 0) return false; scan = 0x53; break;
    case 'M': if (n != 0) return false; scan = 0x53; keyMods |= kModCtrl; break;
    case 'L': if (n != 0) return false; scan = 0x52; keyMods |= kModCtrl; break;
    case 'J':
      if (n == 0) {
        scan = 0x4F;
        keyMods |= kModCtrl;
      } else if (n == 2) {
        scan = 0x47;
      } else {
        return false;
      }
      break;
    case 'K':
      if (n != 0 && n != 2) return false;
      scan = n == 2 ? 0x53 : 0x4F;
      break;
    case 'h': case 'l': if (n != 4) return false; scan = 0x52; break;
    default: return false;
  }
  Key(out, CursorKey(scan, keyMods));
  return true;
}

// The three bytes after ESC [ M of an X10 mouse report (button, column
// and row, each offset by 32).
bool X10Report(std::string_view b) {
  for (const char c : b)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// A wheel report's button code: 64 is a notch away from the user, 65 one
// towards the user (modifier bits 4, 8 and 16 aside); 66 and 67, the
// sideways wheel, and reports outside the screen are dropped.
void WheelNotch(std::vector<ConsoleInput>& out, long button, int x, int y) {
  if ((button & 64) == 0 || (button & 128) != 0 || (button & 3) > 1 || x < 0 || y < 0) return;
  out.push_back(ConsoleInput::Wheel(x, y, (button & 1) != 0));
}

// Modifier bits from the xterm parameter (2 Shift, 3 Alt, 5 Ctrl ...).
int Mods(long m) { return m >= 2 && m <= 16 ? static_cast<int>((m - 1) & 7) : 0; }

// The parameters of a CSI sequence: the private prefix byte ('<', '>', '?',
// '=' or 0), up to four numbers (parted by ';' or ':'), how many were given,
// and where the bytes after them begin.
struct CsiParams {
  char prefix = 0;
  std::array<long, 4> p{};
  std::size_t count = 0;
  std::size_t end = 2;
};

CsiParams ReadCsiParams(std::string_view s) {
  CsiParams r;
  std::size_t i = 2;
  if (i < s.size() && (s[i] == '<' || s[i] == '>' || s[i] == '?' || s[i] == '=')) r.prefix = s[i++];
  std::size_t separators = 0;
  bool digits = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (separators < r.p.size() && r.p[separators] < 100000) r.p[separators] = r.p[separators] * 10 + (c - '0');
      digits = true;
      continue;
    }
    if (c == ';' || c == ':') {
      ++separators;
      digits = false;
      continue;
    }
    break;
  }
  r.count = separators + (digits || separators > 0 ? 1 : 0);
  r.end = i;
  return r;
}

// An SGR mouse report (CSI < b ; x ; y M or m): a wheel notch, or the
// buttons held after a press, a release or a motion; `held` is kept from
// report to report.
void SgrMouse(std::vector<ConsoleInput>& out, std::uint8_t& held, char final, const CsiParams& c) {
  if ((final != 'M' && final != 'm') || c.count < 3) return;
  const long b = c.p[0];
  const int x = static_cast<int>(c.p[1]) - 1;
  const int y = static_cast<int>(c.p[2]) - 1;
  if (b & 64) {
    if (final == 'M') WheelNotch(out, b, x, y);
    return;
  }
  if (x < 0 || y < 0) return;
  std::uint8_t bit = 0;
  switch (b & 3) {
    case 0: bit = kMouseLeft; break;
    case 1: bit = kMouseMiddle; break;
    case 2: bit = kMouseRight; break;
    default: break;
  }
  if (final == 'm') {
    held = static_cast<std::uint8_t>(held & ~bit);
    if (bit == 0) held = 0;
  } else if ((b & 32) == 0) {
    held = static_cast<std::uint8_t>(held | bit);
  } else if (bit == 0) {
    held = 0;  // motion with no button held
  }
  out.push_back(ConsoleInput::Mouse(x, y, held));
}

// A key sent as CSI without a prefix, by its final byte.
void CsiKey(std::vector<ConsoleInput>& out, char final, const CsiParams& c, int extraMods) {
  const std::array<long, 4>& p = c.p;
  const bool hasMods = c.count >= 2;
  const int mods = (hasMods ? Mods(p[1]) : 0) | extraMods;
  if (StEditingKey(out, final, p[0], c.count, mods)) return;
  switch (final) {
    case '~':
      if (p[0] == 27 && c.count >= 3) {
        ModifiedChar(out, p[2], Mods(p[1]) | extraMods);
      } else {
        TildeKey(out, p[0], mods, hasMods);
      }
      break;
    // rxvt-unicode's Ctrl and Ctrl+Shift forms of a "CSI n ~" key.
    case '^':
      TildeKey(out, p[0], kModCtrl | extraMods, false);
      break;
    case '@':
      TildeKey(out, p[0], kModCtrl | kModShift | extraMods, false);
      break;
    case 'u':
      ModifiedChar(out, p[0], mods);
      break;
    default:
      LetterKey(out, final, mods);
      break;
  }
}

}  // namespace

void KeyParser::Feed(std::string_view bytes, std::int64_t now_ms) {
  // An empty read does not restart the delay, so a pending Esc still runs out in time.
  if (bytes.empty()) return;
  buf_.append(bytes);
  lastFeed_ = now_ms;
}

int KeyParser::TimeoutMs(std::int64_t now_ms) const {
  // With nothing pending there is no deadline, which -1 stands for. Otherwise the result is the
  // rest of the delay, and 0 once it is over.
  if (buf_.empty()) return -1;
  const std::int64_t left = lastFeed_ + kEscDelayMs - now_ms;
  return left <= 0 ? 0 : static_cast<int>(left);
}

void KeyParser::Decode(std::int64_t now_ms, std::vector<ConsoleInput>& out) {
  // Computed once, so one flush setting holds for the whole pass.
  const bool flush = now_ms - lastFeed_ >= kEscDelayMs;
  std::size_t pos = 0;
  while (pos < buf_.size()) {
    const std::size_t used = DecodeOne(std::string_view(buf_).substr(pos), flush, out);
    if (used == 0) break;
    pos += used;
  }
  // Removes what was decoded in one step. An incomplete item stays at the front for the next call.
  buf_.erase(0, pos);
}

std::size_t KeyParser::DecodeOne(std::string_view s, bool flush, std::vector<ConsoleInput>& out) {
  // Decode calls this only with at least one byte left.
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 == 0x1B) return DecodeEscape(s, flush, out);
  if (b0 < 0x80) {
    PlainByte(out, b0);
    return 1;
  }
  std::optional<unsigned char> c;
  const std::size_t used = TypedChar(s, flush, c);
  if (used > 0 && c) Key(out, *c);
  return used;
}

std::size_t KeyParser::DecodeEscape(std::string_view s, bool flush, std::vector<ConsoleInput>& out) {
  if (s.size() == 1) {
    if (!flush) return 0;
    Key(out, kKeyEsc);
    return 1;
  }
  const auto b1 = static_cast<unsigned char>(s[1]);
  if (b1 == '[') return DecodeCsi(s, flush, out, 0);
  if (b1 == 'O') return DecodeSs3(s, flush, out, 0);
  if (b1 == 0x1B) {
    // Esc Esc is Alt+Esc; Esc before a whole key sequence is Alt with that
    // key (rxvt-unicode's Alt+F1 is ESC ESC [ 11 ~).
    if (s.size() == 2 && !flush) return 0;
    if (s.size() > 2 && (s[2] == '[' || s[2] == 'O')) {
      const std::string_view inner = s.substr(1);
      const std::size_t used = s[2] == '[' ? DecodeCsi(inner, flush, out, kModAlt) : DecodeSs3(inner, flush, out, kModAlt);
      return used == 0 ? 0 : used + 1;
    }
    Key(out, kKeyAltEsc);
    return 2;
  }
  if (b1 < 0x20 || b1 == 0x7F) {
    const std::uint16_t alt = pckeys::AltKey(b1 == 0x7F ? 8 : b1);
    if (alt != 0) {
      Key(out, alt);
      return 2;
    }
    Key(out, kKeyEsc);
    return 1;
  }
  std::optional<unsigned char> c;
  const std::size_t used = TypedChar(s.substr(1), flush, c);
  if (used == 0) return 0;
  if (c) {
    const std::uint16_t alt = pckeys::AltKey(*c);
    Key(out, alt != 0 ? alt : *c);
  }
  return 1 + used;
}

std::size_t KeyParser::DecodeSs3(std::string_view s, bool flush, std::vector<ConsoleInput>& out, int extraMods) {
  // ESC O final, or konsole's ESC O m final.
  std::size_t i = 2;
  long mod = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i < 6) {
    mod = mod * 10 + (s[i] - '0');
    ++i;
  }
  if (i >= s.size()) {
    if (!flush) return 0;
    // Nothing followed: it was Alt+O.
    if (s.size() == 2) Key(out, pckeys::AltKey('O'));
    return s.size();
  }
  const char final = s[i];
  if (final < 0x40 || final > 0x7E) return i;
  const int mods = Mods(mod) | extraMods;
  if (!Ss3OnlyKey(out, final, mods)) LetterKey(out, final, mods);
  return i + 1;
}

std::size_t KeyParser::DecodeCsi(std::string_view s, bool flush, std::vector<ConsoleInput>& out, int extraMods) {
  // The Linux console's F1..F5: ESC [ [ A..E.
  if (s.size() >= 3 && s[2] == '[') {
    if (s.size() < 4) return flush ? 3 : 0;
    const char f = s[3];
    if (f >= 'A' && f <= 'E') Key(out, FunctionKey(f - 'A' + 1, 0));
    return 4;
  }
  // ESC [ M is st's Ctrl+Delete; with three more bytes of 0x20 or above it
  // is a mouse report in the old X10 form, which only a terminal without
  // SGR reports would send: a wheel notch is taken, buttons are dropped.
  if (s.size() >= 3 && s[2] == 'M') {
    if (s.size() < 6 && !flush) return 0;
    if (s.size() >= 6 && X10Report(s.substr(3, 3))) {
      const auto cell = [&](std::size_t k) { return static_cast<unsigned char>(s[k]) - 33; };
      WheelNotch(out, static_cast<unsigned char>(s[3]) - 32, cell(4), cell(5));
      return 6;
    }
  }
  const CsiParams params = ReadCsiParams(s);
  const std::size_t i = params.end;
  if (i >= s.size()) {
    if (!flush && s.size() < kMaxSequence) return 0;
    return s.size();
  }
  const char final = s[i];
  const std::size_t used = i + 1;
  // rxvt-unicode's Shift form of a "CSI n ~" key ends in '$'.
  if (final == '$' && params.prefix == 0) {
    TildeKey(out, params.p[0], kModShift | extraMods, false);
    return used;
  }
  if (final < 0x40 || final > 0x7E) return i;  // malformed: drop up to the stray byte
  if (params.prefix == '<') SgrMouse(out, held_, final, params);
  else if (params.prefix == 0) CsiKey(out, final, params, extraMods);
  return used;
}

}  // namespace kw
