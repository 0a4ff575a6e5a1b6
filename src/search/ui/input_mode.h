// The one-key input modes of the place input lines: after Ctrl+U the next key
// gives a special character, after Ctrl+O a letter key types the place name
// stored on that letter. The mode is marked in the bottom right corner of the
// screen.
#pragma once

#include <cstdint>
#include <functional>

#include "settings/settings.h"
#include "ui/modal.h"

namespace kw {

struct Toolkit;
struct Control;
struct Event;

inline constexpr std::uint8_t kInputModeNormal = 0;
inline constexpr std::uint8_t kInputModeSpecialChar = 10;
inline constexpr std::uint8_t kInputModePlaceKey = 11;

// Draws the mark of the mode (a blank for 0, the character 145 for 10, "O"
// for 11; white on blue) and gives the mode back.
std::uint8_t SetInputMode(Toolkit& tk, std::uint8_t mode);

// For a key event while the place-key mode is on: a letter a..z whose entry
// is not empty becomes the input line's text, and the event is spent (code
// 0xFFFF, character 0). Other keys are left alone.
void InsertPlaceKey(Toolkit& tk, Control* inputLine, Event& ev, const PlaceKeys& keys);

// What a window with a place input line does with an event its commands did
// not take: another key ends the one-key mode and goes on to the line; a
// button is taken; the line left with Return calls `accept`, left with Esc
// (or the close box) sets `closing`.
EventUse PlaceLineEvent(Toolkit& tk, const Event& ev, std::uint8_t& mode, bool& closing,
                        const std::function<void()>& accept);

}  // namespace kw
