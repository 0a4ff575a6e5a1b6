// The command shell (Shift+F10, "~DOS Shell"): the program gives the terminal
// and its files back, runs the user's shell, and takes everything back when
// the shell ends.
#pragma once

#include <functional>
#include <string_view>

#include "map/map_file.h"
#include "program/program_state.h"

namespace kw {

struct Toolkit;

// The steps at the program's edges, which tests replace.
struct ShellHooks {
  // Runs the command interpreter and waits for it; one that cannot be
  // started returns at once.
  std::function<void()> runShell;
  // The map file cannot be opened again: true tries again.
  std::function<bool(MapOpenStatus status)> retryMapOpen;
  // The map file opened again but is damaged (its fault line and the
  // reason, CP437): true tries again.
  std::function<bool(std::string_view fault, std::string_view reason)> retryDamagedMap;
};

// The program's own: the shell named by COMSPEC, else SHELL, else /bin/sh,
// and the retry windows.
ShellHooks ProgramShellHooks(Toolkit& tk);

// Runs the shell after the route input screen has taken itself down: frees
// the map's tables, closes the map and the text-substitution file, switches
// to 80 x 25, gives the terminal back with a line on how to return, runs the
// shell, takes the terminal back, opens the map again (its retry windows for
// a map that is gone, locked or damaged now), loads its index and drops the
// last search. Returns false when the user chose "Programm beenden" in a
// retry window: the program has then been shut down and ended with exit
// code 1 (through tk.fatal.exit).
bool DosShell(Toolkit& tk, ProgramState& state, const ShellHooks& hooks);

}  // namespace kw
