// Terminal input decoding: bytes from the terminal become BIOS key codes and
// mouse reports. Time is passed in, so the decision between a lone Esc and
// Esc as the start of a sequence (or of Alt+key) is deterministic in tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/console.h"

namespace kw {

class KeyParser {
 public:
  // A lone Esc is reported when nothing follows within this time.
  static constexpr int kEscDelayMs = 25;
  // An unfinished sequence longer than this is dropped as garbage.
  static constexpr std::size_t kMaxSequence = 64;

  // Adds bytes that arrived at time `now_ms`.
  void Feed(std::string_view bytes, std::int64_t now_ms);
  // Appends every item that is complete at `now_ms`; an unfinished prefix
  // older than kEscDelayMs is resolved (a lone Esc) or dropped.
  void Decode(std::int64_t now_ms, std::vector<ConsoleInput>& out);
  // Milliseconds until Decode must run again to resolve a waiting prefix,
  // or -1 when nothing waits.
  int TimeoutMs(std::int64_t now_ms) const;
  bool Pending() const { return !buf_.empty(); }

 private:
  std::string buf_;
  std::int64_t lastFeed_ = 0;
  std::uint8_t held_ = 0;  // mouse buttons held, as reported so far
  friend struct KeyParserAccess;
  // Decodes one item from the front of s. Returns 0 when s may be the start
  // of a longer item and `flush` is false; otherwise the bytes used (> 0).
  std::size_t DecodeOne(std::string_view s, bool flush, std::vector<ConsoleInput>& out);
  std::size_t DecodeEscape(std::string_view s, bool flush, std::vector<ConsoleInput>& out);
  // The sequences after ESC [ and ESC O; extraMods adds modifier bits
  // (Alt for a sequence behind a second Esc).
  std::size_t DecodeCsi(std::string_view s, bool flush, std::vector<ConsoleInput>& out, int extraMods);
  std::size_t DecodeSs3(std::string_view s, bool flush, std::vector<ConsoleInput>& out, int extraMods);
};

// Key codes of the PC keyboard for the keys terminals report.
namespace pckeys {
// Scan code x 256 of Alt with the character (letters of either case,
// digits, ä ö ü #, Return, Esc, Tab, Backspace); 0 when the PC has none.
std::uint16_t AltKey(unsigned char cp437);
// Function key n (1..12) with modifiers (bits 1 Shift, 2 Alt, 4 Ctrl).
std::uint16_t FunctionKey(int n, int mods);
// Cursor-block key by its numeric-pad scan code (0x47 Home .. 0x53 Del),
// with modifiers: plain and Shift in the 0xE0 form, Ctrl and Alt as the PC
// reports them.
std::uint16_t CursorKey(int scan, int mods);
}  // namespace pckeys

}  // namespace kw
