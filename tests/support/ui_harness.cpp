/*
 * Drives the toolkit on a virtual console without a real screen or keyboard. The script methods
 * queue keys and mouse input on the console and return the harness, so calls chain; nothing reacts
 * until one of the running methods fetches an event or a dialog runs its own loop. Poll and Next
 * hand back the raw event, while NextDispatched and DispatchAll also pass it on to the windows.
 */
#include "support/ui_harness.h"

#include "text/cp437.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/screen.h"

namespace kw {

UiHarness::UiHarness(int columns, int rows) : console_(columns, rows), tk_(console_) {
  InitToolkit(tk_);
  InstallToolkitParts(tk_);
  // As after start-up: level -15 checks stop the program, level -20 ones do not.
  tk_.errorThreshold = kLevelFatal;
  tk_.help = [this](Toolkit&, std::uint16_t key, std::string_view topic, int section) {
    helpCalls_.push_back({key, std::string(topic), section});
  };
}

UiHarness::~UiHarness() {
  // Windows still open at the end of a test are released with their controls
  // and hints by the toolkit itself.
  tk_.help = nullptr;
}

UiHarness& UiHarness::Keys(std::initializer_list<std::uint16_t> codes) {
  console_.PushKeys(codes);
  return *this;
}

UiHarness& UiHarness::Type(std::u8string_view text) {
  console_.PushText(text);
  return *this;
}

UiHarness& UiHarness::Click(int x, int y, std::uint8_t buttons) {
  console_.Click(x, y, buttons);
  return *this;
}

UiHarness& UiHarness::Press(int x, int y, std::uint8_t buttons) {
  console_.PushMouse(x, y, buttons);
  return *this;
}

UiHarness& UiHarness::Move(int x, int y, std::uint8_t buttons) {
  console_.PushMouse(x, y, buttons);
  return *this;
}

UiHarness& UiHarness::Wheel(int x, int y, bool down) {
  console_.Wheel(x, y, down);
  return *this;
}

UiHarness& UiHarness::Release(int x, int y) {
  console_.PushMouse(x, y, 0);
  return *this;
}

Event UiHarness::Poll() {
  Event ev;
  PollEvent(tk_, ev);
  return ev;
}

Event UiHarness::Next() {
  Event ev;
  GetEvent(tk_, ev);
  return ev;
}

Event UiHarness::NextDispatched() {
  Event ev = Next();
  DispatchEvent(tk_, ev);
  return ev;
}

std::vector<Event> UiHarness::DispatchAll() {
  std::vector<Event> out;
  // The count may be above zero from an earlier run-out, so a rise is measured, not the value
  // itself.
  const int before = console_.ExhaustedWaits();
  for (;;) {
    Event ev;
    GetEvent(tk_, ev);
    // This event answered an empty script and is not part of it, so it is neither dispatched nor
    // returned.
    if (console_.ExhaustedWaits() > before) break;
    DispatchEvent(tk_, ev);
    if (ev.kind != evNone) out.push_back(ev);
  }
  return out;
}

std::string UiHarness::Cells(int x, int y, int count) const {
  std::string cp;
  for (int i = 0; i < count; ++i) cp.push_back(static_cast<char>(console_.CharAt(x + i, y)));
  return Cp437ToUtf8Bytes(cp);
}

}  // namespace kw
