// Terminal capabilities from the terminfo database.
#pragma once

namespace kw {

// Number of colours the terminal named by TERM can show (8 when unknown).
int TerminfoColors(int fd);

}  // namespace kw
