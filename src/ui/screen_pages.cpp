/*
 * Switches between screen pages and sets up or winds down the toolkit's screen state. Each page
 * remembers its output window, active window, attribute, border and blinking, while the toolkit
 * holds the working copies; a switch saves the old attribute and loads the new page's values.
 * Displaying a page also makes it the write page.
 */
#include "ui/screen.h"

#include "ui/errors.h"
#include "ui/screen_internal.h"

namespace kw {

using namespace screen_detail;

// ---- pages ----

int ActivePage(const Toolkit& tk) { return tk.activePage; }
int WritePage(const Toolkit& tk) { return tk.writePage; }
int MaxPage(const Toolkit& tk) { return MaxPageForMode(tk, tk.screenMode); }

void SetWritePage(Toolkit& tk, int p) {
  // Must run before writePage changes, or the old attribute would be stored in the new page.
  SaveCurrentAttr(tk);
  if (p < 0 || p > MaxPage(tk)) {
    SetToolkitError(tk, tkerr::kBadPage);
  } else {
    tk.writePage = p;
  }
  // A bad page number also gets here; writePage is then unchanged, so the current page's own
  // values are reloaded.
  PageState& ps = tk.WritePageState();
  tk.outputWindow = ps.outputWindow;
  tk.attr = tk.outputWindow ? tk.outputWindow->textAttr : ps.screenAttr;
  CheckToolkitError(tk, kLevelFatal);
}

void SetActivePage(Toolkit& tk, int p) {
  if (p < 0 || p > MaxPage(tk)) {
    SetToolkitError(tk, tkerr::kBadPage);
    CheckToolkitError(tk, kLevelFatal);
    return;
  }
  tk.console.SetDisplayPage(p);
  tk.activePage = p;
  SetWritePage(tk, p);
  PageState& ps = tk.ActivePageState();
  if (ps.activeWindow && ps.SlotOf(ps.activeWindow) >= 0) {
    const bool redraw = tk.redrawEnabled;
    // With redrawing off, activation only updates the window order and pointers; RefreshPage below
    // paints the page if it is marked dirty.
    tk.redrawEnabled = false;
    ActivateWindow(tk, ps.activeWindow);
    tk.redrawEnabled = redraw;
  } else {
    tk.activeWindow = nullptr;
  }
  SetBlinking(tk, ps.blink);
  SetBorderColor(tk, ps.border);
  RefreshPage(tk);
  CheckToolkitError(tk, kLevelFatal);
}

void SetBorderColor(Toolkit& tk, int c) {
  // A terminal has no border; the colour is remembered per page.
  tk.ActivePageState().border = static_cast<std::uint8_t>(c & 0x0F);
  if (!tk.adapter.egaOrVga) SetToolkitError(tk, tkerr::kAdapter);
  CheckToolkitError(tk, kLevelMinor);
}

void DisableBlinking(Toolkit& tk) {
  tk.ActivePageState().blink = false;
  SetBlinking(tk, false);
}

// ---- start and end ----

void InitToolkit(Toolkit& tk) {
  // Windows, controls and key hints go with their page states.
  for (auto& ps : tk.pages) ps = PageState{};
  tk.activePage = 0;
  tk.writePage = 0;
  tk.activeWindow = nullptr;
  tk.outputWindow = nullptr;
  tk.attr = 7;
  tk.contexts.clear();
  tk.maxColumn = MaxColumn(tk);
  tk.maxRow = MaxRow(tk);
  tk.screenMode = CurrentScreenMode(tk);
  DetectAdapter(tk);
  tk.mouse.present = tk.console.HasMouse();
  tk.mouse.driverHideCounter = 1;
  tk.console.SetDisplayPage(0);
}

void ShutdownScreen(Toolkit& tk) {
  if (tk.mouse.hideCounter == 0) HideMouse(tk);
  for (int p = 0; p <= MaxPage(tk); ++p) {
    // CloseAllWindows works on the write page, so each page is selected before its windows are
    // closed.
    SetWritePage(tk, p);
    CloseAllWindows(tk);
    SetActivePage(tk, p);
    KeyHintListHead(tk).reset();
    if (tk.keyHintLineEnabled) BlankBottomRow(tk, kHintRowAttr);
  }
  SetColors(tk, palette::kPlainScreen);
  SetWritePage(tk, 0);
  // Going back to 80 x 25 gives the screen back; it must not fail on a
  // terminal smaller than that.
  const std::int8_t threshold = tk.errorThreshold;
  const std::int8_t error = tk.toolkitError;
  if (ScreenModeSupported(tk, kDefaultScreenMode)) {
    SetScreenMode(tk, kDefaultScreenMode);
  } else {
    // A lowered threshold keeps a failed switch from ending the program, and the saved error code
    // is put back so the attempt does not replace an earlier one.
    tk.errorThreshold = 0;
    SetScreenMode(tk, kDefaultScreenMode);
    tk.errorThreshold = threshold;
    tk.toolkitError = error;
  }
  SetBlinking(tk, true);
}

}  // namespace kw
