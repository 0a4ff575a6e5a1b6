// Saving and loading the whole configuration, and loading another map: the
// file name prompt or the file selection dialog, then the program's part.
#pragma once

#include "program/program_state.h"
#include "shell/screen_state.h"

namespace kw {

struct Toolkit;

// "Konfiguration speichern": the name asked for (proposing the last one),
// the overwrite question, the route input window's position stored with the
// other settings, and the message when the file cannot be written.
void SaveConfigurationWindow(Toolkit& tk, ProgramState& state, const ScreenState& screen);

// "Konfiguration laden": the file chosen in the configuration directory and
// read with its messages; another map named in it is loaded. Window
// positions that do not fit the screen go back to their defaults.
void LoadConfigurationWindow(Toolkit& tk, ProgramState& state);

// "neue Karte laden": the map chosen in the map directory is loaded when it
// opens and is sound; otherwise a message says so and the map in use stays.
void LoadNewMap(Toolkit& tk, ProgramState& state);

}  // namespace kw
