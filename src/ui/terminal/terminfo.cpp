// terminfo is kept to this file: its headers define macros (lines, columns)
// that would clash with ordinary names elsewhere.
#include "ui/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

namespace kw {

namespace {
bool g_cursorStyles = false;
}

int TerminfoColors(int fd) {
  int err = 0;
  g_cursorStyles = false;
  if (setupterm(nullptr, fd, &err) != OK) return 8;
  const int n = tigetnum(const_cast<char*>("colors"));
  const char* ss = tigetstr(const_cast<char*>("Ss"));
  g_cursorStyles = ss != nullptr && ss != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  return n > 0 ? n : 8;
}

bool TerminfoCursorStyles() { return g_cursorStyles; }

}  // namespace kw
