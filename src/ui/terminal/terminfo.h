// Terminal capabilities from the terminfo database.
#pragma once

#include <string>

namespace kw {

struct TerminfoCapabilities {
  int colors = 8;             // colours the terminal can show
  bool cursorStyles = false;  // sets cursor styles (DECSCUSR, the Ss capability)
  std::string keypadOn;       // smkx: keypad to application mode
  std::string keypadOff;      // rmkx: and back
};

// What the terminfo entry of the terminal named by TERM says (the defaults
// above when there is none).
TerminfoCapabilities ReadTerminfo(int fd);

}  // namespace kw
