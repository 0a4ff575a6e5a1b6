// The program's screens under random keys and clicks: the route input screen,
// the selection list and its restriction, the route search window, the
// "Problem" box, the route display screen with its continuation dialog, its
// output settings and the quit question, all on a small map. Each input byte
// picks a key or, with the next two bytes, a click. When the input is used
// up, the console answers Esc and "j" by turns, which leaves every one of
// these windows and ends the program; a screen that still waits after many of
// them is a hang.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "map/map_file.h"
#include "map/map_writer.h"
#include "program/main_loop.h"
#include "shell/program_screens.h"
#include "shell/program_services.h"
#include "program/program_state.h"
#include "shell/screen_state.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/screen.h"
#include "ui/toolkit.h"
#include "ui/virtual/virtual_console.h"
#include "ui/keys.h"

namespace {

using namespace kw;

// Esc and "j" by turns once the script is used up.
class EndingConsole final : public VirtualConsole {
 public:
  int endingKeys = 0;

 protected:
  void WaitDevice(int timeout_ms) override {
    if (timeout_ms >= 0) {
      VirtualConsole::WaitDevice(timeout_ms);
      return;
    }
    if (++endingKeys > 400) {
      std::fputs("screens fuzzer: the program keeps waiting\n", stderr);
      std::abort();
    }
    PushKey(endingKeys % 2 == 1 ? std::uint16_t{kKeyEsc} : std::uint16_t{'j'});
  }
};

constexpr std::array<std::uint16_t, 56> kKeys = {
    'a', 'b', 'k', 'o', 'n', 'e', 'z', 'j', 'N', 'B', '*', '?', ' ', '1', '3', '0',
    kKeyReturn, kKeyEsc, kKeyTab, kKeyShiftTab, kKeyBackspace, kKeyCtrlO, kKeyCtrlU, kKeyCtrlReturn,
    kKeyF1, kKeyF4, kKeyF9, kKeyCtrlF4, kKeyF5, kKeyF6, kKeyF10, kKeyAltX,
    kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd, kKeyPgUp, kKeyPgDn,
    kKeyDel, kKeyDelE0, kKeyAltUp, kKeyAltDown, kKeyCtrlPgUpE0, kKeyCtrlPgDnE0, kKeyAltS, kKeyAltT,
    // The output settings: pause table, daily driving time, column editor
    // with its preset, style and reset keys, and Alt+Z of the output options.
    kKeyF7, kKeyShiftF7, kKeyShiftF5, '2', 'f', 'u', 'r', kKeyAltZ,
};

// A map of a few places, some of them alike, one of them unreachable.
struct Fixture {
  std::string dir;
  std::string base;
  Fixture() {
    char tmpl[] = "/tmp/kw-screens-fuzz-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    dir = tmpl;
    base = dir + "/fuzz";
    const std::vector<MapWriterPlace> places = {
        {"Aachen", {{2, 7000, 0, "A4"}, {5, 2000, 12, "B1"}}},
        {"Bad Aibling", {{1, 7000, 0, "A4"}, {3, 3000, 10, "B9"}}},
        {"Bad Ems", {{2, 3000, 10, "B9"}, {4, 1500, 25, ""}}},
        {"Bonn", {{3, 1500, 25, ""}}},
        {"Essen", {{1, 2000, 12, "B1"}}},
        {"Zell", {}},
    };
    if (!WriteMapFile(base + ".MAP", places).ok()) std::abort();
  }
  ~Fixture() {
    std::remove((base + ".MAP").c_str());
    rmdir(dir.c_str());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  auto state = std::make_unique<ProgramState>();
  DefaultSettings(state->settings);
  DefaultWindowLayout(state->settings.windows, 25);
  state->mapBaseName = fixture.base;
  if (OpenMapFile(state->map, fixture.base) != MapOpenStatus::kOk) return 0;
  LoadMapIndex(state->map);
  if (size > 0) state->settings.placeKeys.names[0] = "Bonn";
  // An odd first byte opens the input screen with a last search's names, so
  // that any F9 searches a route.
  if (size > 0 && (data[0] & 1) != 0) state->route.lastSearch = LastSearch{1, 4, RouteWeights{50, 50, 0}};

  EndingConsole console;
  Toolkit tk(console);
  InitToolkit(tk);
  InstallToolkitParts(tk);
  tk.errorThreshold = kLevelFatal;

  constexpr std::size_t kMaxEvents = 40;
  std::size_t events = 0;
  for (std::size_t i = 0; i < size && events < kMaxEvents; ++i, ++events) {
    const std::uint8_t b = data[i];
    if (b < 0xC0 || i + 2 >= size) {
      console.PushKey(kKeys[b % kKeys.size()]);
    } else {
      const int x = data[i + 1] % 80;
      const int y = data[i + 2] % 25;
      console.Click(x, y, (b & 1) != 0 ? kMouseRight : kMouseLeft);
      i += 2;
    }
  }

  ScreenState screen;
  ProgramServices services;
  FillProgramServices(services, tk, *state, screen);
  RunMainLoop(*state, ProgramScreens(tk, screen, services));
  FreeMapTables(state->map);
  CloseMapFile(state->map);
  return 0;
}
