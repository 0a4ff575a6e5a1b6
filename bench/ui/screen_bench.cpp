// Screen composition and terminal output on an 80 x 50 screen of
// overlapping windows: a full redraw (composition and the full terminal
// frame), and closing a window over half the screen, which recomposes only
// the cells it uncovers and sends only those. The full recomposition of the
// page after the same close is measured as the baseline.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/errors.h"
#include "ui/screen.h"
#include "ui/terminal/screen_writer.h"
#include "ui/virtual/virtual_console.h"

namespace kw {
namespace {

struct Desk {
  VirtualConsole vc{80, 50};
  Toolkit tk{vc};
  ScreenWriter writer;
  std::string out;

  Desk() {
    InitToolkit(tk);
    tk.errorThreshold = kLevelFatal;
    SetColors(tk, 7, 0);
    ClearScreen(tk, 0xB1);
    for (int i = 0; i < 12; ++i) {
      const int x = 1 + (i * 5) % 50;
      const int y = 1 + (i * 3) % 30;
      CreateWindow(tk, x, y, x + 25, y + 14, 15, i % 8, "Fenster");
      for (int r = 0; r < 15; ++r) WriteAt(tk, 0, r, "Ortsname, Straße und Entfernung 123 km");
    }
    Flush();
  }

  FrameInput Frame() {
    FrameInput f;
    f.cells = vc.PageData(0);
    f.columns = 80;
    f.rows = 50;
    f.visibleColumns = 80;
    f.visibleRows = 50;
    f.cursorHidden = true;
    return f;
  }
  std::size_t Flush() {
    out.clear();
    writer.Render(Frame(), out);
    return out.size();
  }
};

void BM_FullRedraw(benchmark::State& state) {
  Desk d;
  std::size_t bytes = 0;
  for (auto _ : state) {
    d.tk.ActivePageState().dirty = true;
    RefreshPage(d.tk);
    d.writer.Invalidate();
    bytes = d.Flush();
    benchmark::DoNotOptimize(d.out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["cells"] = 80 * 50;
}
BENCHMARK(BM_FullRedraw);

// Closing a window of 80 x 25 cells (frame included) over the others.
void BM_CloseHalfScreenWindow(benchmark::State& state) {
  Desk d;
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Window* w = CreateWindow(d.tk, 1, 1, 78, 23, 14, 1, "Halb");
    WriteAt(d.tk, 0, 0, "Inhalt");
    d.Flush();
    state.ResumeTiming();
    DisposeWindow(d.tk, w);
    bytes = d.Flush();
    benchmark::DoNotOptimize(d.out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["uncovered"] = 80 * 25;
}
BENCHMARK(BM_CloseHalfScreenWindow);

// Baseline: the same close, followed by a recomposition of the whole page
// and a full terminal frame.
void BM_CloseHalfScreenWindowFullRefresh(benchmark::State& state) {
  Desk d;
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Window* w = CreateWindow(d.tk, 1, 1, 78, 23, 14, 1, "Halb");
    d.Flush();
    state.ResumeTiming();
    const bool redraw = d.tk.redrawEnabled;
    d.tk.redrawEnabled = false;
    DisposeWindow(d.tk, w);
    d.tk.redrawEnabled = redraw;
    d.tk.ActivePageState().dirty = true;
    RefreshPage(d.tk);
    d.writer.Invalidate();
    bytes = d.Flush();
    benchmark::DoNotOptimize(d.out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CloseHalfScreenWindowFullRefresh);

// The recomposition alone: closing the window against recomposing the
// whole page.
void BM_ComposeOnClose(benchmark::State& state) {
  Desk d;
  for (auto _ : state) {
    state.PauseTiming();
    Window* w = CreateWindow(d.tk, 1, 1, 78, 23, 14, 1, "Halb");
    state.ResumeTiming();
    DisposeWindow(d.tk, w);
  }
}
BENCHMARK(BM_ComposeOnClose);

void BM_ComposeWholePage(benchmark::State& state) {
  Desk d;
  for (auto _ : state) {
    d.tk.ActivePageState().dirty = true;
    RefreshPage(d.tk);
  }
}
BENCHMARK(BM_ComposeWholePage);

// Flushing with one changed cell: the output stays a few bytes.
void BM_FlushOneChangedCell(benchmark::State& state) {
  Desk d;
  std::size_t bytes = 0;
  unsigned char c = 'a';
  for (auto _ : state) {
    d.vc.PutCell(0, 40, 30, MakeCell(c, 0x1E));
    c = c == 'z' ? 'a' : static_cast<unsigned char>(c + 1);
    bytes = d.Flush();
    benchmark::DoNotOptimize(d.out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FlushOneChangedCell);

}  // namespace
}  // namespace kw
