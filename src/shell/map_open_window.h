// The window shown when the map file is found but cannot be opened (another
// program is writing it, the user may not read it, it is no regular file):
// try again, or end the program.
#pragma once

#include <string_view>

#include "map/map_file.h"

namespace kw {

struct Toolkit;
struct Control;

// Opens the window "Fehler" with its message, the reason for `status` below
// it and the two buttons, the focus on "Nochmal versuchen", which it returns.
Control* OpenMapOpenFailureWindow(Toolkit& tk, MapOpenStatus status);

// Runs the open window until the user decides: true for "Nochmal versuchen"
// (the window is closed and the caller opens the map again), false for
// "Programm beenden" or the close box (the window is closed; the caller ends
// the program with exit code 1).
bool RunMapOpenFailureWindow(Toolkit& tk, const Control* retry);

// Both: the hook start-up calls when the map cannot be opened.
bool AskRetryMapOpen(Toolkit& tk, MapOpenStatus status);

// The same window for a map file that opens but is damaged: the fault line
// and its reason (CP437) in place of the message.
Control* OpenDamagedMapWindow(Toolkit& tk, std::string_view fault, std::string_view reason);
bool AskRetryDamagedMap(Toolkit& tk, std::string_view fault, std::string_view reason);

}  // namespace kw
