// What the terminal shows while it is smaller than the program's text mode:
// a message in the cells it has, instead of a screen cut off at the right
// and bottom (where the key hints are).
#pragma once

#include <vector>

#include "ui/console.h"

namespace kw {

// True when the terminal cannot show a text mode of columns x rows.
bool TerminalTooSmall(TerminalSize terminal, int columns, int rows);

// The cells of a terminal of the given size (row-major): blank, with the
// message "Das Terminal ist zu klein: mindestens C x R Zeichen" for the text
// mode of columns x rows, broken at blanks where the terminal is narrower
// and centred.
std::vector<Cell> TooSmallScreen(TerminalSize terminal, int columns, int rows);

}  // namespace kw
