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
inline constexpr std::size_t kProgramInfoPosition = 0;

// The map's name as the window shows it: the base name with its last path
// component in upper case (directories keep their case), and when that is
// longer than 24 characters "..." followed by its last 22.
std::string InfoMapName(std::string_view mapBaseName);

// A date as day.month.year in local time, each a plain number without
// leading zeros ("5.3.1995"); empty when the date is not known.
std::string InfoDate(std::optional<std::time_t> time);

// Shows the window until a key or a click on it; its position is
// remembered.
void ProgramInfo(Toolkit& tk, ProgramState& state);

}  // namespace kw
