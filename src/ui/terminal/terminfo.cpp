// terminfo is kept to this file: its headers define macros (lines, columns)
// that would clash with ordinary names elsewhere.
#include "ui/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

namespace kw {

int TerminfoColors(int fd) {
  int err = 0;
  if (setupterm(nullptr, fd, &err) != OK) return 8;
  const int n = tigetnum(const_cast<char*>("colors"));
  del_curterm(cur_term);
  return n > 0 ? n : 8;
}

}  // namespace kw
