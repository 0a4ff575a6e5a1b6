/*
 * Handles the one-key modes of a place input line: a window sets the mode, lets InsertPlaceKey
 * change the next key event, and hands the event to PlaceLineEvent, which resets the mode and
 * passes it on.
 */
#include "search/ui/input_mode.h"

#include "ui/console.h"
#include "ui/controls.h"
#include "ui/event.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

std::uint8_t SetInputMode(Toolkit& tk, std::uint8_t mode) {
  unsigned char mark = 0;
  switch (mode) {
    case kInputModeNormal: mark = ' '; break;
    case kInputModeSpecialChar: mark = 145; break;
    case kInputModePlaceKey: mark = 'O'; break;
    // Any other mode draws nothing, so the mark already on the screen stays.
    default: return mode;
  }
  tk.console.PutCell(tk.writePage, MaxColumn(tk), MaxRow(tk), MakeCell(mark, 0x1F));
  return mode;
}

void InsertPlaceKey(Toolkit& tk, Control* inputLine, Event& ev, const PlaceKeys& keys) {
  if (ev.kind != evKey || inputLine == nullptr) return;
  if (ev.ch < 'a' || ev.ch > 'z') return;
  const auto& name = keys.names[static_cast<std::size_t>(ev.ch - 'a')];
  if (name.empty()) return;
  SetInputText(tk, inputLine, name.view());
  // PlaceLineEvent still passes this event on to the line, so the letter itself must be gone by
  // then.
  ev.code = 0xFFFF;
  ev.ch = 0;
}

EventUse PlaceLineEvent(Toolkit& tk, const Event& ev, std::uint8_t& mode, bool& closing,
                        const std::function<void()>& accept) {
  switch (ev.kind) {
    case evKey: mode = SetInputMode(tk, kInputModeNormal); return EventUse::kPass;
    case evButton: return EventUse::kTaken;
    case evInputDone:
      if (ev.flag != 0) closing = true;
      else accept();
      return EventUse::kTaken;
    case evCloseBox: closing = true; return EventUse::kTaken;
    default: return EventUse::kPass;
  }
}

}  // namespace kw
