// The colours in one place: the sixteen text-mode colours by name, and the
// foreground/background pairs of the screens, each named for the part of a
// screen it colours. Screens take their colours from here, so a pair is changed once
// and every place that shows it changes with it.
#pragma once

#include <cstdint>

namespace kw {

// The text-mode colours in their attribute order (bit 0 blue, 1 green, 2 red,
// 3 bright).
enum Colour : std::uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

struct ColourPair {
  Colour fg;
  Colour bg;
};

// The attribute byte of a pair.
constexpr std::uint8_t AttrOf(ColourPair pair) { return static_cast<std::uint8_t>((pair.bg << 4) | pair.fg); }

// The pairs, named for what they colour: SetColors(tk, palette::kInputField).
namespace palette {

// ---- the screen as a whole ----
// A screen given back or freshly set up: light grey on black.
inline constexpr ColourPair kPlainScreen{kLightGrey, kBlack};
// A patterned desktop behind the windows.
inline constexpr ColourPair kDesktop{kLightGrey, kBlack};
// A page dimmed under a dialog that covers it.
inline constexpr ColourPair kDimmedPage{kBlack, kDarkGrey};
// A grey row above the key hints.
inline constexpr ColourPair kGreyRow{kLightGrey, kDarkGrey};
// Full pages on light grey: their plain text.
inline constexpr ColourPair kPageText{kBlack, kLightGrey};

// ---- menu bar and key-hint line ----
inline constexpr ColourPair kMenuBarText{kYellow, kBlue};
inline constexpr Colour kMenuHotkeyFg = kLightGreen;
inline constexpr Colour kMenuSelectedBg = kGreen;
inline constexpr Colour kMenuDisabledFg = kDarkGrey;
// A blanked hint row, and the key and text of one hint on it.
inline constexpr ColourPair kHintRow{kBlack, kBlue};
inline constexpr ColourPair kHintKey{kLightGreen, kBlue};
inline constexpr ColourPair kHintText{kYellow, kBlue};

// ---- dialogs (cyan windows) ----
// A dialog: its frame, title and text.
inline constexpr ColourPair kDialog{kWhite, kCyan};
// An input field, in any dialog.
inline constexpr ColourPair kInputField{kYellow, kBlue};
// Windows in blue: frame and text.
inline constexpr ColourPair kBlueWindow{kYellow, kBlue};
// The lists of a file selection (files, folders and drives).
inline constexpr ColourPair kFileList{kYellow, kBlue};
// A list (and its title) or a check box in a dialog.
inline constexpr ColourPair kDialogList{kYellow, kCyan};
// The letter that ticks or picks an item of a list.
inline constexpr ColourPair kChoiceLetter{kLightGreen, kCyan};
// A dialog's warning line.
inline constexpr ColourPair kDialogWarning{kLightRed, kCyan};
// The details beside a list entry that the list does not select.
inline constexpr ColourPair kDialogDetail{kDarkGrey, kCyan};
// An input field whose text was not found.
inline constexpr ColourPair kNotFoundField{kWhite, kRed};
// A button that cannot be used, drawn over its own green.
inline constexpr ColourPair kDisabledButton{kDarkGrey, kGreen};

// ---- messages ----
// A window that reports a problem.
inline constexpr ColourPair kProblemWindow{kYellow, kRed};
// A message of failure in one line.
inline constexpr ColourPair kErrorMessage{kWhite, kRed};

// ---- windows on light grey ----
inline constexpr ColourPair kGreyWindow{kWhite, kLightGrey};

// ---- lists that fill a page ----
// The entries are kPageText; the cursor line, the typed prefix of the
// cursor's entry, and the details of an entry.
inline constexpr ColourPair kPageListCursor{kLightBlue, kLightGrey};
inline constexpr ColourPair kPageListPrefix{kWhite, kLightGrey};
inline constexpr ColourPair kPageListDetail{kBlue, kLightGrey};

// ---- boxes and bands on a page ----
// A green box on a page: its label, and a letter that marks its kind.
inline constexpr ColourPair kGreenBoxLabel{kWhite, kGreen};
inline constexpr ColourPair kGreenBoxLetter{kYellow, kGreen};
// A blue band across a page.
inline constexpr ColourPair kPageBand{kWhite, kBlue};

}  // namespace palette

}  // namespace kw
