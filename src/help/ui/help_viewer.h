// The help page viewer: a page in its own window with yellow links that a
// click follows, Alt+F1 back through the history, F1 for help on the
// viewer itself; and the toolkit's help hook for every window's F1 and
// Alt+F1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "help/help_files.h"
#include "ui/palette.h"

namespace kw {

struct Toolkit;

// Colours of a page: black text, yellow links, white highlighted runs on
// light grey, inside a white frame.
inline constexpr int kHelpTextColor = kBlack;
inline constexpr int kHelpLinkColor = kYellow;
inline constexpr int kHelpHighlightColor = kWhite;
inline constexpr int kHelpFrameColor = kWhite;
inline constexpr int kHelpBackground = kLightGrey;

// Shows the page of the topic and lets the user follow links until the
// viewer is left (Esc, the close box, or F4 while the information index is
// open). Missing files show "Hilfe-Datei nicht gefunden". A missing page
// of the program's own help ends the program; one of a map's information
// files is shown as "Hilfsseite ... nicht vorhanden." and the viewer goes
// on.
void ShowHelpPage(Toolkit& tk, HelpState& help, std::string_view topic);
// ShowHelpPage for the newest page of the history, if there is one.
void ReopenLastHelpPage(Toolkit& tk, HelpState& help);
// The "Hilfe zum Informationssystem" window.
void HelpOnHelp(Toolkit& tk, const HelpState& help);
// The "Fehler" window of the viewer with a message, until a key or a click.
void ShowHelpError(Toolkit& tk, std::string_view message);

// The page window of an index entry, fitted to the screen: the frame stays
// off the screen's edges and the key-hint row. Inner rectangle in screen
// cells.
struct HelpWindowRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
HelpWindowRect FitHelpWindow(const Toolkit& tk, const HelpIndexEntry& entry);

// The toolkit's help hook over `help`: F1 shows the topic, Alt+F1 reopens
// the last page; other keys (Shift+F1) are left alone.
std::function<void(Toolkit&, std::uint16_t key, std::string_view topic, int section)> HelpKeyHandler(HelpState& help);

}  // namespace kw
