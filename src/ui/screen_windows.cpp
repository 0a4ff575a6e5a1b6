/*
 * Manages the stack of windows on each page and rebuilds the screen from a saved background plus
 * each window's stored cells. The page's list runs from bottom to top: creation appends,
 * activation moves a window to the end, and disposal removes it and repaints what it uncovered.
 * Painting either lays whole windows over the background in list order or works out single cells
 * and rectangles, and both must give the same picture. The output window receives text and the
 * active window has the input; they can differ. OpenWindow and CloseWindow wrap creation and
 * disposal with a stack of saved settings, so their calls must nest.
 */
#include "ui/screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/errors.h"
#include "ui/screen_internal.h"

namespace kw {

using namespace screen_detail;

namespace {

// The window drawn with double lines on a page: on the displayed page the
// window that has the input, elsewhere the page's remembered active window.
const Window* FrameActive(const Toolkit& tk, int page) {
  return page == tk.activePage ? tk.activeWindow : tk.pages[static_cast<std::size_t>(page)].activeWindow;
}

// Centres the title over the frame, corners included. For x1 10, x2 29 and 6 characters, the frame
// spans 9 to 30, the offset is (19 - 6 + 3) / 2 = 8 and the title starts at 17, leaving 8 cells on
// either side. FrameCellAt repeats this formula, so the two must change together.
int TitleStart(const Window& w) {
  const int len = static_cast<int>(w.title.size());
  return w.x1 - 1 + (w.x2 - w.x1 - len + 3) / 2;
}

void DrawFrameOn(Toolkit& tk, int page, const Window& w) {
  Console& con = tk.console;
  const bool active = FrameActive(tk, page) == &w;
  const FrameGlyphs& g = active ? kDouble : kSingle;
  const std::uint8_t a = w.frameAttr;
  const int top = w.y1 - 1;
  const int bottom = w.y2 + 1;
  const int left = w.x1 - 1;
  const int right = w.x2 + 1;
  con.PutCell(page, left, top, MakeCell(g.topLeft, a));
  for (int x = w.x1; x <= w.x2; ++x) con.PutCell(page, x, top, MakeCell(g.horizontal, a));
  con.PutCell(page, right, top, MakeCell(g.topRight, a));
  for (int y = w.y1; y <= w.y2; ++y) {
    con.PutCell(page, left, y, MakeCell(g.vertical, a));
    con.PutCell(page, right, y, MakeCell(g.vertical, a));
  }
  con.PutCell(page, left, bottom, MakeCell(g.bottomLeft, a));
  for (int x = w.x1; x <= w.x2; ++x) con.PutCell(page, x, bottom, MakeCell(g.horizontal, a));
  // Cells are stored one by one, so a frame ending in the bottom-right
  // screen corner never scrolls the screen.
  con.PutCell(page, right, bottom, MakeCell(g.bottomRight, a));
  const int start = TitleStart(w);
  for (std::size_t i = 0; i < w.title.size(); ++i)
    con.PutCell(page, start + static_cast<int>(i), top,
                MakeCell(static_cast<unsigned char>(w.title[i]), a));
  // The marks go on after the border and title, so the close box replaces whatever a long title
  // put in those three cells.
  if (active) {
    if (w.closeBox) {
      con.PutCell(page, w.x1, top, MakeCell('[', a));
      con.PutCell(page, w.x1 + 1, top, MakeCell(kCloseBoxMark, a));
      con.PutCell(page, w.x1 + 2, top, MakeCell(']', a));
    }
    // In a window one row high both arrows fall on the same cell, and the down arrow, drawn last,
    // is the one that stays.
    if (w.scrollArrows) {
      con.PutCell(page, right, w.y1, MakeCell(kArrowUp, a));
      con.PutCell(page, right, w.y2, MakeCell(kArrowDown, a));
    }
  }
}

void DrawContentsOn(Toolkit& tk, int page, const Window& w) {
  Console& con = tk.console;
  const int width = w.Width();
  for (int row = 0; row < w.Height(); ++row) {
    const int y = w.y1 + row;
    if (y >= con.Rows()) break;
    // Cells are addressed in one run through the page, so a row that is too long would spill into
    // the next screen row. With 80 columns, x1 70 and width 20, 10 cells are copied, while the
    // source still advances by the full width of 20.
    const int visible = std::min(width, con.Columns() - w.x1);
    if (visible <= 0) break;
    con.CopyCells(page, y * con.Columns() + w.x1,
                  w.contents.data() + static_cast<std::size_t>(row * width), visible);
  }
}

Cell FrameCellAt(const Window& w, int x, int y, const FrameGlyphs& g);

Cell ComposedCell(const Toolkit& tk, int page, int x, int y, bool& covered) {
  const PageState& ps = tk.pages[static_cast<std::size_t>(page)];
  const Window* active = FrameActive(tk, page);
  covered = false;
  // Goes from the top window down, so the first one that covers the cell decides it and those
  // below are not looked at.
  for (auto it = ps.windows.rbegin(); it != ps.windows.rend(); ++it) {
    const Window& w = **it;
    if (!w.Covers(x, y)) continue;
    covered = true;
    const FrameGlyphs& g = (&w == active) ? kDouble : kSingle;
    if (x >= w.x1 && x <= w.x2 && y >= w.y1 && y <= w.y2)
      return w.contents[static_cast<std::size_t>((y - w.y1) * w.Width() + (x - w.x1))];
    return FrameCellAt(w, x, y, g);
  }
  const int cols = tk.console.Columns();
  const std::size_t idx = static_cast<std::size_t>(y * cols + x);
  // The background may have been saved in a smaller text mode; cells beyond its end come out blank
  // instead of being read past the vector.
  return idx < ps.background.size() ? ps.background[idx] : MakeCell(kBlankChar, 7);
}

// The frame cell of w at (x, y), which lies on its frame.
Cell FrameCellAt(const Window& w, int x, int y, const FrameGlyphs& g) {
  const std::uint8_t a = w.frameAttr;
  // The caller guarantees a frame cell, so on a content row it can only be the left or right side,
  // and x need not be tested.
  if (y >= w.y1 && y <= w.y2) return MakeCell(g.vertical, a);
  if (y == w.y1 - 1) {
    if (x == w.x1 - 1) return MakeCell(g.topLeft, a);
    if (x == w.x2 + 1) return MakeCell(g.topRight, a);
    const int len = static_cast<int>(w.title.size());
    // t is the 1-based position in the title. With x1 10, x2 29 and 6 characters, column 17 gives
    // 17 - 10 - 8 + 2 = 1, the first character, matching TitleStart.
    const int t = x - w.x1 - ((w.x2 - w.x1 - len + 3) / 2) + 2;
    if (t >= 1 && t <= len) return MakeCell(static_cast<unsigned char>(w.title[static_cast<std::size_t>(t - 1)]), a);
    return MakeCell(g.horizontal, a);
  }
  if (x == w.x1 - 1) return MakeCell(g.bottomLeft, a);
  if (x == w.x2 + 1) return MakeCell(g.bottomRight, a);
  return MakeCell(g.horizontal, a);
}

// Recomposes every cell of r (screen cells, clipped to the screen) as
// ComposeCell would, painting background and windows bottom-up into a
// scratch area so that each cell is written once.
void ComposeRectOn(Toolkit& tk, int page, Rect r) {
  const PageState& ps = tk.pages[static_cast<std::size_t>(page)];
  if (!ps.HasBackground()) return;
  Console& con = tk.console;
  const int cols = con.Columns();
  // Clipping comes first because the scratch size and the indexes below assume a rectangle that
  // lies on the screen and is not empty. DisposeWindow relies on the early return that follows:
  // bands that vanish arrive here with their edges crossed.
  r.x1 = std::max(r.x1, 0);
  r.y1 = std::max(r.y1, 0);
  r.x2 = std::min(r.x2, cols - 1);
  r.y2 = std::min(r.y2, con.Rows() - 1);
  if (r.x1 > r.x2 || r.y1 > r.y2) return;
  const int width = r.x2 - r.x1 + 1;
  const int height = r.y2 - r.y1 + 1;
  // The buffer keeps its capacity between calls to avoid repeated allocation; assign resets its
  // cells, so nothing carries over from an earlier rectangle.
  thread_local std::vector<Cell> scratch;
  scratch.assign(static_cast<std::size_t>(width * height), MakeCell(kBlankChar, 7));
  for (int y = r.y1; y <= r.y2; ++y) {
    const std::size_t from = static_cast<std::size_t>(y * cols + r.x1);
    // A row that does not fit completely in the stored background keeps the blanks set above.
    if (from + static_cast<std::size_t>(width) <= ps.background.size())
      std::copy_n(ps.background.data() + from, width, scratch.data() + static_cast<std::size_t>((y - r.y1) * width));
  }
  const Window* active = FrameActive(tk, page);
  // Later windows overwrite earlier ones, which gives the same result as ComposedCell's search
  // from the top.
  for (const auto& wp : ps.windows) {
    const Window& w = *wp;
    // The window's rectangle covers its contents only, so it is widened by one on each side to
    // take in the frame before it is cut to r.
    const int fx1 = std::max(r.x1, w.x1 - 1), fx2 = std::min(r.x2, w.x2 + 1);
    const int fy1 = std::max(r.y1, w.y1 - 1), fy2 = std::min(r.y2, w.y2 + 1);
    if (fx1 > fx2 || fy1 > fy2) continue;
    const FrameGlyphs& g = (&w == active) ? kDouble : kSingle;
    for (int y = fy1; y <= fy2; ++y) {
      // Cells of this row of the scratch area, indexed from column r.x1.
      Cell* row = scratch.data() + static_cast<std::size_t>((y - r.y1) * width);
      auto at = [&](int x) -> Cell& { return row[x - r.x1]; };
      if (y >= w.y1 && y <= w.y2) {
        const int cx1 = std::max(fx1, static_cast<int>(w.x1)), cx2 = std::min(fx2, static_cast<int>(w.x2));
        // False when the rectangle touches only a side border of this window, for example a strip
        // one column wide along its left edge.
        if (cx1 <= cx2)
          std::copy_n(w.contents.data() + static_cast<std::size_t>((y - w.y1) * w.Width() + (cx1 - w.x1)),
                      cx2 - cx1 + 1, &at(cx1));
        // After clipping, fx1 equals the frame column only if that column lies inside the
        // rectangle; otherwise it holds content or another column and must not be overwritten.
        if (fx1 == w.x1 - 1) at(fx1) = MakeCell(g.vertical, w.frameAttr);
        if (fx2 == w.x2 + 1) at(fx2) = MakeCell(g.vertical, w.frameAttr);
      } else {
        for (int x = fx1; x <= fx2; ++x) at(x) = FrameCellAt(w, x, y, g);
      }
    }
  }
  for (int y = r.y1; y <= r.y2; ++y)
    con.CopyCells(page, y * cols + r.x1, scratch.data() + static_cast<std::size_t>((y - r.y1) * width), width);
}

}  // namespace

namespace screen_detail {

void ComposeCellOn(Toolkit& tk, int page, int x, int y) {
  const PageState& ps = tk.pages[static_cast<std::size_t>(page)];
  if (!ps.HasBackground()) return;
  // Callers pass frame coordinates, which can be off the screen: a window at column 0 has its left
  // border at column -1.
  if (x < 0 || y < 0 || x >= tk.console.Columns() || y >= tk.console.Rows()) return;
  bool covered = false;
  tk.console.PutCell(page, x, y, ComposedCell(tk, page, x, y, covered));
}

}  // namespace screen_detail

namespace {

void CopyBackgroundToScreen(Toolkit& tk, int page) {
  const PageState& ps = tk.pages[static_cast<std::size_t>(page)];
  // Background and page can differ in size after a change of text mode, so the smaller count
  // limits both the read and the write.
  const int n = std::min(static_cast<int>(ps.background.size()), tk.console.PageCells());
  tk.console.CopyCells(page, 0, ps.background.data(), n);
}

void DrawKeyHintLine(Toolkit& tk) {
  if (tk.hooks.drawKeyHints) tk.hooks.drawKeyHints(tk);
}

void RefreshPageOn(Toolkit& tk, int page) {
  PageState& ps = PageAt(tk, page);
  if (ps.dirty && ps.HasBackground()) {
    MouseHidden hidden(tk);
    CopyBackgroundToScreen(tk, page);
    // List order matters: each window is painted whole over those before it, so the last one ends
    // up on top.
    for (const auto& w : ps.windows) {
      DrawContentsOn(tk, page, *w);
      DrawFrameOn(tk, page, *w);
    }
    // The background copy may have overwritten the hint row, so the hints are drawn last, and only
    // on the displayed page.
    if (page == tk.activePage) DrawKeyHintLine(tk);
  }
  ps.dirty = false;
}

bool HasKeyHintsNow(Toolkit& tk) {
  // An active window hides the desktop's hints: if it has none of its own the answer is false,
  // even when the desktop has some.
  if (tk.activeWindow) return tk.activeWindow->keyHints != nullptr;
  return tk.ActivePageState().desktopKeyHints != nullptr;
}

}  // namespace

// ---- drawing ----

void DrawFrame(Toolkit& tk, const Window& win) {
  MouseHidden hidden(tk);
  DrawFrameOn(tk, tk.writePage, win);
}

void DrawContents(Toolkit& tk, const Window* win) {
  if (!win) return;
  MouseHidden hidden(tk);
  DrawContentsOn(tk, tk.writePage, *win);
}

void ComposeCell(Toolkit& tk, int x, int y) { ComposeCellOn(tk, tk.activePage, x, y); }

void RefreshPage(Toolkit& tk) { RefreshPageOn(tk, tk.activePage); }

// ---- windows ----

Window* CreateWindow(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg, std::string_view title) {
  MouseHidden hidden(tk);
  title = title.substr(0, std::min(title.size(), kMaxTitle));
  if (tk.keyHintLineEnabled && HasKeyHintsNow(tk)) BlankBottomRow(tk, kHintRowAttr);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Coordinates are kept in eight bits. Clamping turns -3 into 0 and 300 into 255, where a plain
  // cast would give 253 and 44.
  auto cellPos = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
  // The previous output window's attribute and cursor must be stored before SetColors replaces the
  // attribute and the output window changes.
  SaveCurrentAttr(tk);
  SaveCursor(tk);
  SetColors(tk, fg, bg);

  RequireMemory(tk, static_cast<std::int64_t>(sizeof(Window)));
  auto win = std::make_unique<Window>();
  win->x1 = cellPos(x1);
  win->y1 = cellPos(y1);
  win->x2 = cellPos(x2);
  win->y2 = cellPos(y2);
  win->frameAttr = win->textAttr = tk.attr;
  win->switchable = tk.options.switchable;
  win->closeBox = tk.options.closeBox;
  win->dragByFrame = tk.options.dragByFrame;
  win->scrollArrows = tk.options.scrollArrows;
  // Contents plus two border cells: x1 10 and x2 29 give 22.
  const std::size_t frameWidth = static_cast<std::size_t>(win->x2 - win->x1 + 3);
  std::string t(title.substr(0, std::min(title.size(), frameWidth)));
  // A blank is added on each side only if both fit. In a frame of 22 cells a 20-character title
  // grows to exactly 22, while one of 21 stays as it is.
  if (!t.empty() && t.size() < frameWidth - 1) t = " " + t + " ";
  win->title = t;

  PageState& ps = tk.WritePageState();
  if (static_cast<int>(ps.windows.size()) >= kWindowsPerPage) {
    SetToolkitError(tk, tkerr::kNoWindowSlot);
    CheckToolkitError(tk, kLevelFatal);
    return nullptr;
  }
  // The first window on a page saves what the console shows, and this is what reappears when
  // windows close. Later windows must not save again, or the picture would include the windows
  // already there.
  if (!ps.HasBackground()) {
    RequireMemory(tk, ScreenBytes(tk));
    const Cell* page = tk.console.PageData(tk.writePage);
    ps.background.assign(page, page + tk.console.PageCells());
  }
  const std::size_t cells = static_cast<std::size_t>(win->Width() * win->Height());
  RequireMemory(tk, static_cast<std::int64_t>(cells * sizeof(Cell)));
  win->contents.assign(cells, MakeCell(kBlankChar, tk.attr));
  // The list owns the window through a unique_ptr, so its address stays the same when the list
  // grows or is reordered. The plain pointers held in the toolkit and page rely on that until the
  // window is disposed of.
  Window* w = win.get();
  ps.windows.push_back(std::move(win));
  // The new window becomes the output window before activation, so when SelectWindow saves the
  // outgoing state it stores the new colours and cursor in this window, not in the previous one.
  tk.outputWindow = w;
  ps.outputWindow = w;
  GotoXY(tk, 0, 0);
  if (tk.writePage == tk.activePage) ActivateWindow(tk, w);
  CheckToolkitError(tk, kLevelFatal);
  return w;
}

void ActivateWindow(Toolkit& tk, Window* win) {
  MouseHidden hidden(tk);
  PageState& ps = tk.ActivePageState();
  const int slot = ps.SlotOf(win);
  if (slot < 0) {
    SetToolkitError(tk, tkerr::kWindowNotInList);
  } else {
    // Moving the window to the end of the list puts it on top; the list is the stacking order.
    auto owned = std::move(ps.windows[static_cast<std::size_t>(slot)]);
    ps.windows.erase(ps.windows.begin() + slot);
    ps.windows.push_back(std::move(owned));
    tk.activeWindow = win;
    // The toolkit's active window has already changed, so this redraws the former one with single
    // lines. It happens before the new window is painted, which then covers the old frame where
    // they overlap.
    if (tk.redrawEnabled && ps.activeWindow && ps.activeWindow != win && ps.SlotOf(ps.activeWindow) >= 0)
      DrawFrameOn(tk, tk.activePage, *ps.activeWindow);
    ps.activeWindow = win;
    if (tk.writePage == tk.activePage) SelectWindow(tk, win);
    // Raising a window uncovers nothing beneath it, so painting this one window is enough.
    if (tk.redrawEnabled) {
      DrawContentsOn(tk, tk.activePage, *win);
      DrawFrameOn(tk, tk.activePage, *win);
    }
  }
  if (tk.activeWindow && tk.activeWindow->keyHints) DrawKeyHintLine(tk);
  CheckToolkitError(tk, kLevelFatal);
}

void SelectWindow(Toolkit& tk, Window* win) {
  PageState& ps = tk.WritePageState();
  // The outgoing target's state is saved first, because the attribute and cursor are about to be
  // replaced. Selecting the window that is already selected therefore keeps its current state.
  if (tk.outputWindow) {
    tk.outputWindow->textAttr = tk.attr;
    int x = 0, y = 0;
    GetXY(tk, x, y);
    tk.outputWindow->cursorX = static_cast<std::int16_t>(x);
    tk.outputWindow->cursorY = static_cast<std::int16_t>(y);
  } else {
    ps.screenAttr = tk.attr;
  }
  if (!win) {
    tk.outputWindow = nullptr;
    tk.attr = ps.screenAttr;
  } else if (ps.SlotOf(win) < 0) {
    // A window not on the write page is refused, and the earlier output window stays selected.
    SetToolkitError(tk, tkerr::kWindowNotInList);
  } else {
    tk.outputWindow = win;
    tk.attr = win->textAttr;
  }
  ps.outputWindow = tk.outputWindow;
  if (tk.outputWindow) GotoXY(tk, tk.outputWindow->cursorX, tk.outputWindow->cursorY);
  CheckToolkitError(tk, kLevelFatal);
}

Window* ActiveWindow(const Toolkit& tk) { return tk.activeWindow; }

void DisposeWindow(Toolkit& tk, Window*& win) {
  MouseHidden hidden(tk);
  PageState& ps = tk.WritePageState();
  const int page = tk.writePage;
  // A window that is not in the page's list is never touched: the reference
  // may be stale.
  const int slot = ps.SlotOf(win);
  if (slot < 0) {
    SetToolkitError(tk, tkerr::kWindowNotInList);
    CheckToolkitError(tk, kLevelMinor);
    return;
  }
  if (win->keyHints) {
    win->keyHints.reset();
    if (tk.keyHintLineEnabled) BlankBottomRow(tk, kHintRowAttr);
  }
  // The local owner keeps the window alive after it leaves the list, because SelectWindow still
  // writes the outgoing attribute and cursor into it and its rectangle is read further down.
  std::unique_ptr<Window> owned = std::move(ps.windows[static_cast<std::size_t>(slot)]);
  ps.windows.erase(ps.windows.begin() + slot);
  Window* newTop = ps.Top();
  owned->controls.reset();
  owned->contents.clear();
  owned->contents.shrink_to_fit();
  if (tk.outputWindow == owned.get()) SelectWindow(tk, newTop);
  // Runs after SelectWindow, so the page's output window is already a remaining one or null, and
  // the page does not keep a pointer to the window being freed.
  if (ps.activeWindow == owned.get()) ps.activeWindow = ps.outputWindow;
  bool newTopDrawn = false;
  if (tk.activeWindow == owned.get()) {
    if (newTop) {
      ActivateWindow(tk, newTop);
      newTopDrawn = tk.redrawEnabled;
    } else {
      tk.activeWindow = nullptr;
      ps.activeWindow = nullptr;
    }
  }
  // The rectangle is copied before the window is freed; the repaint below has nothing else to go
  // by.
  const Rect old = RectOf(*owned);
  owned.reset();
  win = nullptr;
  ps.dirty = true;
  if (tk.redrawEnabled) {
    // The new active window was drawn whole by its activation; the rest of
    // the uncovered area is recomposed.
    const Rect area{old.x1 - 1, old.y1 - 1, old.x2 + 1, old.y2 + 1};
    if (newTopDrawn) {
      // The bands skip cells that activation has just drawn. If the area is columns 9-30, rows
      // 4-15 and the new top's frame is columns 5-20, rows 8-20, then rows 4-7 are composed at
      // full width and columns 21-30 for rows 8-15; the lower and left bands are empty.
      const Rect top{newTop->x1 - 1, newTop->y1 - 1, newTop->x2 + 1, newTop->y2 + 1};
      // Up to four bands of the area around the new top window.
      ComposeRectOn(tk, page, Rect{area.x1, area.y1, area.x2, std::min(area.y2, top.y1 - 1)});
      ComposeRectOn(tk, page, Rect{area.x1, std::max(area.y1, top.y2 + 1), area.x2, area.y2});
      const int my1 = std::max(area.y1, top.y1), my2 = std::min(area.y2, top.y2);
      ComposeRectOn(tk, page, Rect{area.x1, my1, std::min(area.x2, top.x1 - 1), my2});
      ComposeRectOn(tk, page, Rect{std::max(area.x1, top.x2 + 1), my1, area.x2, my2});
    } else {
      ComposeRectOn(tk, page, area);
    }
  }
  if (page == tk.activePage) DrawKeyHintLine(tk);
  // With redrawing off the background is kept, because CloseAllWindows still needs it to put the
  // page back.
  if (tk.redrawEnabled && !ps.outputWindow) ps.background.clear();
  CheckToolkitError(tk, kLevelMinor);
}

void CloseAllWindows(Toolkit& tk) {
  MouseHidden hidden(tk);
  PageState& ps = tk.WritePageState();
  // Redrawing is off during the loop so that the page is painted once at the end, not after each
  // window.
  tk.redrawEnabled = false;
  tk.keyHintLineEnabled = false;
  while (!ps.windows.empty()) {
    // The hint row is enabled again for the last window only, so it is blanked at most once.
    if (ps.windows.size() == 1) tk.keyHintLineEnabled = true;
    // DisposeWindow sets its argument to null, so it gets a local copy and not a pointer the
    // toolkit still uses.
    Window* w = ps.windows.back().get();
    DisposeWindow(tk, w);
  }
  // Both flags end up true whatever they were before the call, so a caller that had turned one off
  // must do so again.
  tk.redrawEnabled = true;
  tk.keyHintLineEnabled = true;
  // The write page is put back from its background, and a page left without
  // windows drops the background, so a later first window saves the screen
  // as it is then.
  RefreshPageOn(tk, tk.writePage);
  if (ps.windows.empty()) ps.background.clear();
}

void ClearWindow(Toolkit& tk) {
  Window* out = tk.outputWindow;
  if (!out) {
    ClearScreen(tk, ' ');
    return;
  }
  MouseHidden hidden(tk);
  std::fill(out->contents.begin(), out->contents.end(), MakeCell(kBlankChar, tk.attr));
  tk.WritePageState().dirty = true;
  // The active window is on top and can be drawn directly. Another one may be partly covered, so
  // the displayed page is repainted in order; a page not displayed just stays marked dirty.
  if (out == tk.activeWindow)
    DrawContentsOn(tk, tk.writePage, *out);
  else if (tk.writePage == tk.activePage)
    RefreshPage(tk);
  GotoXY(tk, 0, 0);
}

void ClearScreen(Toolkit& tk, unsigned char ch) {
  MouseHidden hidden(tk);
  CloseAllWindows(tk);
  tk.WritePageState().background.clear();
  GotoXY(tk, 0, 0);
  // Closing the output window has brought back the bare page's attribute, so the fill uses that
  // one and not the window's colours.
  tk.console.FillCells(tk.writePage, 0, tk.console.PageCells(), MakeCell(ch, tk.attr));
}

void Clear(Toolkit& tk) {
  if (tk.activeWindow)
    ClearWindow(tk);
  else
    ClearScreen(tk, ' ');
}

Window* OpenWindow(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg, std::string_view title) {
  WindowContext ctx;
  // The option is saved and then cleared, so CreateWindow makes this window non-switchable;
  // CloseWindow puts the old value back.
  ctx.switchable = tk.options.switchable;
  tk.options.switchable = false;
  ctx.menuBar = tk.menuBar;
  if (tk.menuBar) {
    if (tk.hooks.removeMenuBar)
      tk.hooks.removeMenuBar(tk);
    else
      tk.menuBar = nullptr;
  }
  ctx.cursorVisible = tk.cursorVisible;
  if (tk.cursorVisible) HideCursor(tk);
  // Read while the previous output window is still selected, since the position is relative to
  // that window.
  GetXY(tk, ctx.cursorX, ctx.cursorY);
  tk.contexts.push_back(ctx);
  return CreateWindow(tk, x1, y1, x2, y2, fg, bg, title);
}

void CloseWindow(Toolkit& tk) {
  Window* win = tk.activeWindow;
  DisposeWindow(tk, win);
  LastEvent(tk).kind = evNone;
  // No saved context remains if the window was made by CreateWindow alone, so there is nothing to
  // restore.
  if (tk.contexts.empty()) return;
  const WindowContext ctx = tk.contexts.back();
  tk.contexts.pop_back();
  tk.options.switchable = ctx.switchable;
  // Disposal has already selected the window below, so the saved position applies to the target it
  // was read from.
  GotoXY(tk, ctx.cursorX, ctx.cursorY);
  if (ctx.menuBar) {
    if (tk.hooks.setMenuBar)
      tk.hooks.setMenuBar(tk, ctx.menuBar);
    else
      tk.menuBar = ctx.menuBar;
  }
  if (ctx.cursorVisible) ShowCursor(tk);
}

namespace {

// Moves a window of the active page by (dx, dy), its frame kept within the
// columns 0..maxCol and the rows upper..lower, and draws what it uncovered
// and the window itself anew.
void ShiftWindow(Toolkit& tk, Window& w, int dx, int dy, int maxCol, int upper, int lower) {
  const int page = tk.activePage;
  MouseHidden hidden(tk);
  bool moved = false;
  // By the time this runs, w has its new coordinates. Old cells it still covers are skipped,
  // because the whole window is redrawn at the end.
  auto recompose = [&](const Rect& before) {
    for (int yy = before.y1 - 1; yy <= before.y2 + 1; ++yy)
      for (int xx = before.x1 - 1; xx <= before.x2 + 1; ++xx)
        if (!w.Covers(xx, yy)) ComposeCellOn(tk, page, xx, yy);
  };
  // Leaves room for the right border: with maxCol 79, x2 70 and dx 20, dx becomes 8, so the
  // contents end at 78 and the frame at 79.
  if (w.x1 + dx > 0 && w.x2 + dx >= maxCol) dx = maxCol - 1 - w.x2;
  // Tested last, so the left limit wins: x1 5 with dx -9 gives dx -4, contents from column 1 and
  // the frame at 0.
  if (w.x1 + dx <= 0) dx = 1 - w.x1;
  if (dx != 0) {
    const Rect before = RectOf(w);
    w.x1 = static_cast<std::uint8_t>(w.x1 + dx);
    w.x2 = static_cast<std::uint8_t>(w.x2 + dx);
    recompose(before);
    moved = true;
  }
  // The same limits for rows. With the menu bar shown, upper is 1, so the frame stops at row 1 and
  // row 0 stays free. The vertical step starts from the already shifted columns and repairs its
  // own uncovered cells.
  if (w.y1 + dy > upper && w.y2 + dy >= lower) dy = lower - 1 - w.y2;
  if (w.y1 + dy <= upper) dy = upper + 1 - w.y1;
  if (dy != 0) {
    const Rect before = RectOf(w);
    w.y1 = static_cast<std::uint8_t>(w.y1 + dy);
    w.y2 = static_cast<std::uint8_t>(w.y2 + dy);
    recompose(before);
    moved = true;
  }
  if (moved) {
    DrawFrameOn(tk, page, w);
    DrawContentsOn(tk, page, w);
    tk.ActivePageState().dirty = true;
  }
}

}  // namespace

void MoveActiveWindow(Toolkit& tk, int dx, int dy) {
  Window* w = tk.activeWindow;
  if (!w) return;
  // With key hints the bottom row is kept free: on 25 rows the lower limit is 23 instead of 24.
  const int lower = w->keyHints ? MaxRow(tk) - 1 : MaxRow(tk);
  ShiftWindow(tk, *w, dx, dy, MaxColumn(tk), tk.menuBarShown ? 1 : 0, lower);
}

void DragWindow(Toolkit& tk) {
  Window* w = tk.activeWindow;
  if (!w) return;
  const bool wasVisible = tk.cursorVisible;
  if (wasVisible) HideCursor(tk);
  int cx = 0, cy = 0;
  // The position is relative to the output window, so setting it again after the drag moves the
  // cursor along if that window was dragged.
  GetXY(tk, cx, cy);
  const int maxCol = MaxColumn(tk);
  const int lower = w->keyHints ? MaxRow(tk) - 1 : MaxRow(tk);
  const int upper = tk.menuBarShown ? 1 : 0;
  const bool relative = tk.mouse.relative;
  tk.mouse.relative = false;
  // The drag starts where the press was seen.
  int x0 = tk.console.Mouse().x;
  int y0 = tk.console.Mouse().y;
  int buttons = tk.console.Mouse().buttons;
  while (buttons != 0) {
    int x = x0, y = y0;
    // Polls until the button is released or the pointer leaves its last cell, and sleeps in
    // between, so an unmoved pointer causes no redrawing.
    for (;;) {
      GetMouse(tk, x, y, buttons);
      if (buttons == 0 || x != x0 || y != y0) break;
      // A key while the button seems held means its release was lost; the
      // drag ends rather than wait behind the key.
      if (tk.console.KeyWaiting()) {
        buttons = 0;
        break;
      }
      tk.console.Wait(-1);
    }
    if (buttons == 0) break;
    ShiftWindow(tk, *w, x - x0, y - y0, maxCol, upper, lower);
    // The reference point follows the pointer even when the window was held at an edge. After
    // pushing 5 columns past the limit, moving back 5 shifts the window 5 columns away from the
    // edge at once.
    x0 = x;
    y0 = y;
  }
  tk.mouse.relative = relative;
  GotoXY(tk, cx, cy);
  if (wasVisible) ShowCursor(tk);
}

Window* OpenWindow(Toolkit& tk, int x1, int y1, int x2, int y2, ColourPair colours, std::string_view title) {
  return OpenWindow(tk, x1, y1, x2, y2, colours.fg, colours.bg, title);
}

Window* CreateWindow(Toolkit& tk, int x1, int y1, int x2, int y2, ColourPair colours, std::string_view title) {
  return CreateWindow(tk, x1, y1, x2, y2, colours.fg, colours.bg, title);
}

}  // namespace kw
