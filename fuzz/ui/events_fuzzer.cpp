// Random terminal input (keys, clicks, drags) into a toolkit with a few
// windows: polling and dispatching must neither crash nor wait for ever, and
// every window must stay within the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/errors.h"
#include "ui/event.h"
#include "ui/screen.h"
#include "ui/virtual/virtual_console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kw::VirtualConsole vc(80, 25);
  kw::Toolkit tk(vc);
  tk.fatal.line = [](std::string_view, std::uint8_t) {};
  tk.fatal.exit = [](int) { std::abort(); };
  kw::InitToolkit(tk);
  tk.errorThreshold = kw::kLevelFatal;
  kw::CreateWindow(tk, 2, 2, 40, 12, 15, 1, "Eins");
  kw::EnableScrollArrows(tk);
  kw::CreateWindow(tk, 20, 8, 70, 20, 14, 4, "Zwei");
  kw::OpenWindow(tk, 30, 3, 50, 6, 15, 3, "Drei");
  vc.PushBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  vc.AdvanceTime(100);
  for (int i = 0; i < 4096; ++i) {
    if (!vc.KeyWaiting() && !vc.MouseWaiting()) break;
    kw::Event ev;
    kw::PollEvent(tk, ev);
    kw::DispatchEvent(tk, ev);
  }
  for (const auto& w : tk.ActivePageState().windows)
    if (w->x1 < 1 || w->y1 < 1 || w->x2 > 78 || w->y2 > 23) std::abort();
  return 0;
}
