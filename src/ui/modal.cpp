/*
 * Runs a modal screen's event loop: each event passes the screen's key translation, the help keys
 * and the screen's handler, and what the handler leaves goes to DispatchEvent.
 */
#include "ui/modal.h"

#include "ui/keys.h"
#include "ui/toolkit.h"

namespace kw {

bool OfferHelpKey(Toolkit& tk, Event& ev, const HelpContext& help) {
  if (ev.kind != evKey) return false;
  switch (ev.code) {
    case kKeyF1:
      if (tk.help) tk.help(tk, ev.code, help.topic, 0);
      break;
    case kKeyAltF1:
      if (tk.help) tk.help(tk, ev.code, "", 0);
      break;
    case kKeyShiftF1:
      if (tk.help) tk.help(tk, ev.code, "", help.section);
      break;
    default: return false;
  }
  // Cleared even when no help hook is installed, so a help key is used up either way.
  ev = Event{};
  return true;
}

void RunModalLoop(Toolkit& tk, const ModalLoop& loop) {
  for (;;) {
    Event ev;
    GetEvent(tk, ev);
    if (loop.prepare) loop.prepare(ev);
    const bool help = loop.help && OfferHelpKey(tk, ev, loop.help());
    if (!help && loop.handle(ev) == EventUse::kPass) DispatchEvent(tk, ev);
    if (loop.settle()) return;
  }
}

}  // namespace kw
