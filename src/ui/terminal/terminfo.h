// Terminal capabilities from the terminfo database.
#pragma once

namespace kw {

// Number of colours the terminal named by TERM can show (8 when unknown).
// Reads the terminfo entry; TerminfoCursorStyles uses what it read.
int TerminfoColors(int fd);
// Whether the terminal sets cursor styles (DECSCUSR, the Ss capability).
bool TerminfoCursorStyles();

}  // namespace kw
