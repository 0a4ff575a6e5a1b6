// The program information window (F10, "KW-~Info"): the program's name and
// version, the map's name, the date of its data and its number of places.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "program/program_state.h"

namespace kw {

struct Toolkit;

// Offset of the window's remembered position in the window layout.

// The map as the window shows it, from the path of its file: the whole path
// when it has at most 24 characters, else the file's name with as many of
// the directories before it as fit behind "..." (".../MAP/kwdata.MAP"); a
// file name longer than 24 characters shows as "..." and its last 21.
std::string InfoMapName(std::string_view mapPath);

// A date as day.month.year in local time, each a plain number without
// leading zeros ("5.3.1995"); empty when the date is not known.
std::string InfoDate(std::optional<std::time_t> time);

// Shows the window until a key or a click on it; its position is
// remembered.
void ProgramInfo(Toolkit& tk, ProgramState& state);

}  // namespace kw
