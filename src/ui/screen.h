// Screen, colours and windows: overlapping framed windows on the video pages,
// each keeping a copy of its contents, and every text output operation. All
// positions are relative to the output window (or the screen when there is
// none) unless a name says otherwise.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/palette.h"
#include "ui/toolkit.h"

namespace kw {

// ---- start and end ----
// Empties all page states, caches the screen size, classifies the adapter
// and resets the mouse. The console's screen size is the current mode.
void InitToolkit(Toolkit& tk);
// Closes every window of every page, releases key hints, returns to the
// 80 x 25 mode with blinking on.
void ShutdownScreen(Toolkit& tk);

// ---- windows ----
Window* OpenWindow(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg,
                   std::string_view title);
// In one of the palette's pairs (frame, title and text).
Window* OpenWindow(Toolkit& tk, int x1, int y1, int x2, int y2, ColourPair colours, std::string_view title);
void CloseWindow(Toolkit& tk);
// Screen coordinates; swapped corners are put in order.
Window* CreateWindow(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg,
                     std::string_view title);
Window* CreateWindow(Toolkit& tk, int x1, int y1, int x2, int y2, ColourPair colours, std::string_view title);
void DisposeWindow(Toolkit& tk, Window*& win);
void ActivateWindow(Toolkit& tk, Window* win);
void SelectWindow(Toolkit& tk, Window* win);
Window* ActiveWindow(const Toolkit& tk);
void CloseAllWindows(Toolkit& tk);
void ClearWindow(Toolkit& tk);
void ClearScreen(Toolkit& tk, unsigned char ch);
void Clear(Toolkit& tk);
void DragWindow(Toolkit& tk);
// Moves the active window by (dx, dy) cells, as dragging would (kept on the
// screen, above the key hints and below the menu bar).
void MoveActiveWindow(Toolkit& tk, int dx, int dy);
void RefreshPage(Toolkit& tk);
// Draws win's frame, title, close box and scroll arrows (screen of the write page).
void DrawFrame(Toolkit& tk, const Window& win);
// Copies win's contents to the screen of the write page.
void DrawContents(Toolkit& tk, const Window* win);
// Recomposes one screen cell of the active page from background and windows.
void ComposeCell(Toolkit& tk, int x, int y);

// ---- cursor ----
void GotoXY(Toolkit& tk, int x, int y);
void GetXY(Toolkit& tk, int& x, int& y);
int WhereX(Toolkit& tk);
int WhereY(Toolkit& tk);
void HideCursor(Toolkit& tk);
void ShowCursor(Toolkit& tk);
bool CursorShown(const Toolkit& tk);
// Scan lines on a 0..17 scale: (16, 17) normal, (17, 17) insert, (15, 17) overwrite.
void SetCursorShape(Toolkit& tk, int top, int bottom);

// ---- text (CP437) ----
void WriteAt(Toolkit& tk, int x, int y, std::string_view text);
void WriteText(Toolkit& tk, std::string_view text);
void WriteLine(Toolkit& tk, std::string_view text);
void WriteCentred(Toolkit& tk, std::string_view text);

// ---- colours ----
void SetTextColor(Toolkit& tk, int fg);
void SetBackColor(Toolkit& tk, int bg);
void SetColors(Toolkit& tk, int fg, int bg);
// One of the palette's named pairs.
void SetColors(Toolkit& tk, ColourPair pair);
void InvertColors(Toolkit& tk);
std::uint8_t TextAttr(const Toolkit& tk);
void SetTextAttr(Toolkit& tk, std::uint8_t attr);

// ---- sizes ----
int MaxColumn(const Toolkit& tk);
int MaxRow(const Toolkit& tk);
int WindowWidth(const Toolkit& tk);
int WindowHeight(const Toolkit& tk);
void GetWindowRect(const Toolkit& tk, int& x1, int& y1, int& x2, int& y2);

// ---- window options ----
void EnableCloseBox(Toolkit& tk);
void DisableCloseBox(Toolkit& tk);
void EnableScrollArrows(Toolkit& tk);
void DisableScrollArrows(Toolkit& tk);

// ---- pages ----
void SetActivePage(Toolkit& tk, int p);
void SetWritePage(Toolkit& tk, int p);
int ActivePage(const Toolkit& tk);
int WritePage(const Toolkit& tk);
int MaxPage(const Toolkit& tk);
void SetBorderColor(Toolkit& tk, int c);
void DisableBlinking(Toolkit& tk);

// ---- low-level screen access (write page, screen coordinates) ----
// Stores one character with the current attribute; never scrolls.
void PutCell(Toolkit& tk, int x, int y, unsigned char ch);
// Writes a string with the current attribute; the cursor moves behind it.
void PutString(Toolkit& tk, int x, int y, std::string_view text);
// Bytes of one screen page.
int ScreenBytes(const Toolkit& tk);
// Blanks the bottom row in the key-hint colour (blue background), the last
// cell stored directly so the screen does not scroll.
void BlankBottomRow(Toolkit& tk, std::uint8_t attr);

}  // namespace kw
