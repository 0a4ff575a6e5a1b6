/*
 * Gives a new Toolkit its default way to report a fatal stop (print, wait for a key, exit) and
 * finds the control and key-hint lists currently in force.
 */
#include "ui/toolkit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/terminal.h"
#include "text/cp437.h"
#include "ui/errors.h"
#include "ui/terminal/colors.h"

namespace kw {

int PageState::SlotOf(const Window* win) const {
  if (!win) return -1;
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (windows[i].get() == win) return static_cast<int>(i);
  return -1;
}

namespace {

void PrintFatalLine(std::string_view cp437, std::uint8_t attr) {
  std::string out;
  // The first line of a toolkit error keeps its colours where standard
  // output is a terminal.
  const bool colour = attr != 0 && IsTerminal(StandardStream::kOutput);
  if (colour) out += SgrForAttr(attr, 16, false);
  out += Cp437ToUtf8Bytes(cp437);
  if (colour) out += "\x1b[0m";
  out += '\n';
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

Toolkit::Toolkit(Console& c) : console(c) {
  fatal.line = PrintFatalLine;
  // Capturing this is sound because a Toolkit can be neither copied nor moved.
  fatal.waitKey = [this] { console.WaitAnyKey(); };
  // std::exit runs the atexit functions but does not destroy objects on the stack.
  fatal.exit = [](int code) { std::exit(code); };
  freeMemory = LargestFreeBlock;
  DetectAdapter(*this);
}

Toolkit::~Toolkit() {
  ForgetFatalHandler(this);
}

// Returns the owning pointer itself, so assigning to it replaces the list's head; the reference
// must not outlive the window or page that holds it.
ControlPtr& ControlListHead(Toolkit& tk) {
  if (tk.activeWindow) return tk.activeWindow->controls;
  return tk.ActivePageState().desktopControls;
}

KeyHintPtr& KeyHintListHead(Toolkit& tk) {
  if (tk.activeWindow) return tk.activeWindow->keyHints;
  return tk.ActivePageState().desktopKeyHints;
}

}  // namespace kw
