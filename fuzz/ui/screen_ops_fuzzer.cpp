// Random sequences of window, text, page and mode operations with random
// arguments (toolkit errors made non-fatal): nothing may crash or touch
// memory outside the screen, the windows or the saved backgrounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/errors.h"
#include "ui/event.h"
#include "ui/screen.h"
#include "ui/virtual/virtual_console.h"

namespace {

// Byte() gives 0 once the input is used up, so an operation cut off in the middle of its arguments
// still gets all of them. Coord() runs from -4 (byte 0) to 135 (byte 139).
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool More() const { return pos < size; }
  int Byte() { return pos < size ? data[pos++] : 0; }
  // A coordinate around the screen, a little outside on both sides.
  int Coord() { return Byte() % 140 - 4; }
};

// The modulo lets any byte pick an existing window: with 3 windows, 200 gives index 2. The list is
// the write page's; null means it is empty.
kw::Window* PickWindow(kw::Toolkit& tk, int n) {
  auto& ws = tk.WritePageState().windows;
  if (ws.empty()) return nullptr;
  return ws[static_cast<size_t>(n) % ws.size()].get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kw::VirtualConsole vc(80, 25, {132, 75});
  kw::Toolkit tk(vc);
  tk.fatal.line = [](std::string_view, std::uint8_t) {};
  // A fatal exit becomes an abort, so the fuzzer sees a crash instead of a normal end of the
  // process.
  tk.fatal.exit = [](int) { std::abort(); };
  tk.freeMemory = [] { return std::int64_t{1} << 40; };
  kw::InitToolkit(tk);
  tk.errorThreshold = 0;
  Reader r{data, size};
  int ops = 0;
  // The cap of 200 operations bounds the work for one input.
  while (r.More() && ops++ < 200) {
    switch (r.Byte() % 16) {
      case 0: case 1: {
        const int x1 = r.Coord(), y1 = r.Coord(), x2 = r.Coord(), y2 = r.Coord();
        const std::string title(static_cast<size_t>(r.Byte() % 50), 'T');
        kw::CreateWindow(tk, x1, y1, x2, y2, r.Byte() & 15, r.Byte() & 15, title);
        break;
      }
      case 2: {
        kw::Window* w = PickWindow(tk, r.Byte());
        if (w) kw::DisposeWindow(tk, w);
        break;
      }
      case 3: {
        kw::Window* w = PickWindow(tk, r.Byte());
        if (r.Byte() & 1) w = nullptr;
        kw::SelectWindow(tk, w);
        break;
      }
      case 4: {
        kw::Window* w = PickWindow(tk, r.Byte());
        // The window was picked from the write page, so it is activated only while that page is
        // also the active one.
        if (w && tk.writePage == tk.activePage) kw::ActivateWindow(tk, w);
        break;
      }
      case 5: {
        const int x = r.Coord(), y = r.Coord();
        // Up to 255 copies of one byte value, control bytes and NUL included, so the text can be
        // longer than a row.
        const std::string text(static_cast<size_t>(r.Byte()), static_cast<char>(r.Byte()));
        kw::WriteAt(tk, x, y, text);
        break;
      }
      case 6: kw::WriteLine(tk, std::string(static_cast<size_t>(r.Byte() % 100), 'L')); break;
      case 7: kw::WriteCentred(tk, std::string(static_cast<size_t>(r.Byte() % 100), 'C')); break;
      case 8: kw::GotoXY(tk, r.Coord(), r.Coord()); break;
      case 9: kw::ClearWindow(tk); break;
      case 10: kw::SetWritePage(tk, r.Byte() % 10); break;
      case 11: kw::SetActivePage(tk, r.Byte() % 10); break;
      case 12: kw::SetScreenMode(tk, r.Byte() % 32); break;
      case 13: {
        const int x0 = r.Coord(), y0 = r.Coord();
        vc.Drag(x0, y0, r.Coord(), r.Coord());
        for (int i = 0; i < 4; ++i) {
          kw::Event ev;
          kw::PollEvent(tk, ev);
          kw::DispatchEvent(tk, ev);
        }
        break;
      }
      case 14: kw::CloseAllWindows(tk); break;
      default: {
        // An odd byte opens a dialog; an even one closes only if tk.contexts has an entry and a
        // window is active, else nothing happens.
        if (r.Byte() & 1) {
          kw::OpenWindow(tk, r.Coord(), r.Coord(), r.Coord(), r.Coord(), 15, 3, "Dialog");
        } else if (!tk.contexts.empty() && tk.activeWindow) {
          kw::CloseWindow(tk);
        }
        break;
      }
    }
  }
  // Runs with whatever windows the sequence left open, so the teardown meets those states too.
  kw::ShutdownScreen(tk);
  return 0;
}
