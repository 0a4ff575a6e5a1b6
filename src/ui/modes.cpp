/*
 * Switches between text modes, where a mode code is an index into ModeTable and switching means
 * resizing the console. SetScreenMode closes windows, resizes, and then has RefreshScreenState
 * bring the toolkit's page, window, mouse and size fields into line with the console. Errors are
 * recorded on the way and checked as the last step, after the mouse pointer is shown again.
 */
#include "ui/modes.h"

#include "ui/errors.h"
#include "ui/event.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {
bool ValidCode(int code) { return code >= 0 && code < kModeCount; }
const ModeInfo& Mode(int code) { return ModeTable[static_cast<std::size_t>(code)]; }
}  // namespace

void DetectAdapter(Toolkit& tk) {
  tk.adapter = AdapterFlags{};
  tk.adapter.graphics = true;
  tk.adapter.egaOrVga = true;
  tk.adapter.vga = true;
}

int FindScreenMode(int columns, int rows) {
  int found = kDefaultScreenMode;
  for (int code = 0; code < kModeCount; ++code)
    if (Mode(code).columns == columns && Mode(code).rows == rows) found = code;
  return found;
}

int CurrentScreenMode(const Toolkit& tk) {
  return FindScreenMode(tk.console.Columns(), tk.console.Rows());
}

bool ScreenModeSupported(const Toolkit& tk, int code) {
  if (!ValidCode(code)) return false;
  // Both dimensions must fit: a 100 x 40 terminal supports 80 x 34 but not 80 x 43.
  const TerminalSize size = tk.console.DeviceSize();
  return size.columns >= Mode(code).columns && size.rows >= Mode(code).rows;
}

void SetScreenMode(Toolkit& tk, int code) {
  HideMouse(tk);
  CloseAllWindows(tk);
  if (ValidCode(code)) tk.screenMode = code;
  if (!ScreenModeSupported(tk, code)) {
    SetToolkitError(tk, tkerr::kAdapter);
  } else {
    tk.console.SetScreenSize(Mode(code).columns, Mode(code).rows);
    // The new size leaves the saved backgrounds of all pages meaningless.
    for (auto& ps : tk.pages)
      if (ps.windows.empty()) ps.background.clear();
    // Must follow SetScreenSize, because it reads maxColumn and maxRow back from the console.
    RefreshScreenState(tk, code);
  }
  ShowMouse(tk);
  CheckToolkitError(tk, kLevelFatal);
}

void RefreshScreenState(Toolkit& tk, int code) {
  if (ValidCode(code)) tk.screenMode = code;
  SetBlinking(tk, tk.ActivePageState().blink);
  tk.mouse.present = tk.console.HasMouse();
  tk.mouse.driverHideCounter = 1;
  tk.activePage = 0;
  tk.writePage = 0;
  tk.console.SetDisplayPage(0);
  // Page 0 becomes both the shown and the written page, so its own windows replace those of the
  // page used before.
  PageState& ps = tk.pages[0];
  tk.outputWindow = ps.outputWindow;
  tk.activeWindow = ps.activeWindow;
  ps.dirty = true;
  tk.maxColumn = MaxColumn(tk);
  tk.maxRow = MaxRow(tk);
}

void SetBlinking(Toolkit& tk, bool on) {
  if (!tk.adapter.egaOrVga) {
    SetToolkitError(tk, tkerr::kAdapter);
  } else {
    tk.console.SetBlinking(on);
  }
  CheckToolkitError(tk, kLevelMinor);
}

// Pages count from 0 and the result is itself a valid page: mode 10 on an EGA or VGA gives 7, so
// pages 0 to 7. Codes outside the table get the default too.
int MaxPageForMode(const Toolkit& tk, int code) {
  const bool ega = tk.adapter.egaOrVga;
  switch (code) {
    case 11: return ega ? 6 : 3;
    case 12: case 13: return ega ? 5 : 3;
    case 14: case 21: case 22: return 4;
    case 15: case 17: case 18: case 23: case 24: case 25: return 3;
    case 16: case 19: return 2;
    case 20: case 26: case 27: case 28: return 1;
    default: return ega ? 7 : 3;
  }
}

}  // namespace kw
