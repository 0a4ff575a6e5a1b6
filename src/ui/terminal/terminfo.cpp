// terminfo is kept to this file: its headers define macros (lines, columns)
// that would clash with ordinary names elsewhere.
#include "ui/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

namespace kw {

namespace {

// A string capability, empty when the entry has none; padding ("$<5>") is
// for slow terminals of old and is left out.
std::string StringCapability(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out = s;
  for (std::size_t at = out.find("$<"); at != std::string::npos; at = out.find("$<", at)) {
    const std::size_t end = out.find('>', at);
    if (end == std::string::npos) break;
    out.erase(at, end + 1 - at);
  }
  return out;
}

}  // namespace

TerminfoCapabilities ReadTerminfo(int fd) {
  TerminfoCapabilities caps;
  int err = 0;
  if (setupterm(nullptr, fd, &err) != OK) return caps;
  const int n = tigetnum(const_cast<char*>("colors"));
  if (n > 0) caps.colors = n;
  caps.cursorStyles = !StringCapability("Ss").empty();
  caps.keypadOn = StringCapability("smkx");
  caps.keypadOff = StringCapability("rmkx");
  del_curterm(cur_term);
  return caps;
}

}  // namespace kw
