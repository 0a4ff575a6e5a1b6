// The window "Bildschirmauflösung": the number of text lines the program
// uses, out of those the screen can show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace kw {

struct Toolkit;

struct ScreenModeEntry {
  std::string text;  // "80 Zeichen in 25 Zeilen"
  std::uint8_t mode = 0;
};

// 80 x 25 always, then each of 80 x 28, 30, 34, 43, 50 and 60 the screen
// can show.
std::vector<ScreenModeEntry> ScreenModeEntries(const Toolkit& tk);

// Lets the user choose a mode; true when the choice differs from
// `screenMode`, which then holds it.
bool ScreenModeDialog(Toolkit& tk, std::uint8_t& screenMode, WindowLayout& layout);

}  // namespace kw
